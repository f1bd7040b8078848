#pragma once
// What the main window asks of the syntax module and the code editor: loading the syntax
// groups at start-up, the product keyword sets and delimiters of an opened project, the
// spans and colours of the editors, and the commands of the code editor, its wizards and its
// completion and drop pop-ups. The code editor subsystem implements it; until it is there
// the code views keep no product keywords and those commands stay disabled.
#include "mainwindow/ISeam.h"

#include <QString>
#include <cstdint>

class QLabel;
class QWidget;
namespace commoncontrols {
class ImageList;
}
namespace lvengine {
class ParameterDefinition;
}
namespace platform::ui {
struct KeyArgs;
struct KeyAsciiArgs;
struct PayloadDrag;
}  // namespace platform::ui

namespace mainwindow {

// What the drop pop-ups of the code editor leave for the drop that showed them; the main
// window's dispatcher fills them from the entry clicked. An empty text: nothing was chosen.
struct DropTexts {
    QString sDropResourceText;
    QString sDropTableText;
    QString sDropComponentText;
    QString sDropLinkText;
    bool bDropTextHasPlaceholder = false;
    std::int32_t lDropLinkNamePos = 0;
    bool bDropShowParameters = false;
    // The tree key of the node being dropped (a component's "cId=..." for "mnuInsertCode").
    QString sDropNodeKey;
};

class ISyntaxModule : public ISeam {
public:
    static const QStringList& CommandKeys() {
        static const QStringList keys = {
            "mnuSyntaxColoring", "mnuEditCompleteCode", "mnuEditIndent", "mnuEditOutdent", "mnuViewGoToDefinition",
            "mnuViewSyntaxColoring", "mnuWizardColor", "mnuWizardFont", "mnuWizardFormElement", "mnuWizardTable",
            "mnuWizardDatabaseLookup", "mnuWizardDatabaseTable", "mnuWizardPublicationScript", "mnuWizardSQLQuery",
            "mnuWizardStyleTrans", "mnuIfCompletion1", "mnuIfCompletion2", "mnuIfCompletion3", "mnuIfEmpty1",
            "mnuIfEmpty2", "mnuIfEmpty3", "mnuSet1", "mnuSet2", "mnuSet3", "mnuSaveData1", "mnuSaveData2",
            "mnuResource1", "mnuResource2", "mnuResource3", "mnuResource4", "mnuResource5", "mnuInsertComponentRef",
            "mnuInsertCode", "mnuInsertComment", "mnuLink1", "mnuLink2", "mnuLink3", "mnuTable1", "mnuTable2",
            "mnuTable3"};
        return keys;
    }
    // The entries of the drop pop-ups.
    static const QStringList& DropKeys() {
        static const QStringList keys = {"mnuResource1", "mnuResource2", "mnuResource3", "mnuResource4",
                                         "mnuResource5", "mnuInsertComponentRef", "mnuInsertCode", "mnuInsertComment",
                                         "mnuLink1", "mnuLink2", "mnuLink3", "mnuTable1", "mnuTable2", "mnuTable3"};
        return keys;
    }

    // Creates the product's keyword sets afresh for the project.
    virtual void InitLumivardeKeysets() = 0;
    // The tag language's span and comment delimiters.
    virtual void SetLumivardeTagDelimiters(const QString& sStart, const QString& sEnd) = 0;
    // The keyword sets of the profile's destinations and of the profile identifiers, brought
    // up to date with the project.
    virtual void SyncDestinations() = 0;
    virtual void SyncProfileIdentifiers() = 0;
    // Unloads every other loaded window but the main window.
    virtual void ReleaseZoomDocuments() = 0;
    // A new zoom window on the text, "Zoom Document - " and sFile its caption: read-only,
    // coloured like the code, the range lStart, lLen marked in highlight mode, owned by objForm
    // with bOnTop; its word wrap starts as bDocumentWordWrap (the document view's) outside
    // highlight mode. Nothing while the module is not there.
    virtual void ZoomDocument(const QString& /*sText*/, const QString& /*sFile*/, bool /*bHighLight*/,
                              int /*lStart*/, int /*lLen*/, bool /*bOnTop*/, QWidget* /*objForm*/,
                              bool /*bDocumentWordWrap*/) {}
    // Long lines broken to lWidth - 2 characters for display (lWidth lowered for the caller);
    // the text as it is while the module is not there.
    virtual QString WordWrap(const QString& sCode, int& /*lWidth*/, bool /*bBreakOnlyAtSpace*/) const { return sCode; }

    // The main window's load: the group files of sDir with the code editor and the editor
    // pictures, every group activated (progress in objStatusLabel when given), their stored
    // states, the linked editors, and the system identifiers in the syntax pop-ups.
    virtual void InitGroups(const QString& /*sDir*/, QWidget* /*reQuilltext*/, commoncontrols::ImageList* /*imlImages*/) {}
    virtual void ActivateAll(QLabel* /*objStatusLabel*/) {}
    virtual void SetGroupStates() {}
    virtual void AddLinkedEditor(QWidget* /*editor*/) {}
    virtual void EnableSystemIdentifiers() {}
    virtual void DisableSystemIdentifiers() {}

    // Opening a project: a view colours its text with the code editor's spans; an editor's
    // background colour while it is locked (an OLE colour).
    virtual void UseSpansFrom(QWidget* /*view*/, QWidget* /*codeEditor*/) {}
    virtual void SetLockColor(QWidget* /*editor*/, std::uint32_t /*color*/) {}

    // The commands, called only for keys the module serves.
    virtual void FileSyntaxColoring() {}
    virtual void EditCompleteCode() {}
    virtual void EditIndentOutdent(bool /*bIndent*/) {}
    virtual void GoToCodeDefinition() {}
    // The syntax tool window: shown, and unloaded when it is loaded.
    virtual void ViewSyntaxColoring() {}
    virtual void UnloadSyntaxWindow() {}
    virtual void WizardPublicationScript() {}
    // The code wizards, each inserting its result into objTextbox (the code editor).
    virtual void InsertColor(QWidget* /*objTextbox*/) {}
    virtual void InsertFont(QWidget* /*objTextbox*/) {}
    virtual void InsertFormElement(QWidget* /*objTextbox*/) {}
    virtual void InsertTable(QWidget* /*objTextbox*/) {}
    virtual void InsertGetField(QWidget* /*objTextbox*/) {}
    virtual void InsertForEachRecord(QWidget* /*objTextbox*/) {}
    virtual void InsertSQL(QWidget* /*objTextbox*/) {}
    virtual void InsertStyleTrans(QWidget* /*objTextbox*/) {}
    // The completion pop-ups' variants (1 to 3; save-data 1 to 2).
    virtual void IfCompletion(int /*n*/) {}
    virtual void IfEmptyCompletion(int /*n*/) {}
    virtual void GetSetCompletionAttributes(int /*n*/) {}
    virtual void GetSaveDataCompletionAttributes(int /*n*/) {}
    // The code editor's key-down and character events (a code set to 0 is consumed).
    virtual void txtCode_KeyDown(platform::ui::KeyArgs& /*key*/) {}
    virtual void txtCode_KeyPress(platform::ui::KeyAsciiArgs& /*key*/) {}
    // The code editor's text changed (or a key that may change it ran), a click, the focus.
    virtual void txtCode_Change() {}
    virtual void txtCode_Click() {}
    virtual void txtCode_GotFocus() {}
    // The code tab strip: a click or a mouse press on it, a double-click, the focus.
    virtual void tabCode_Click() {}
    virtual void tabCode_MouseDown() {}
    virtual void tabCode_DblClick() {}
    virtual void tabCode_GotFocus() {}
    // The code editor's double-click, and its mouse buttons going down and up (1 left, 2 right).
    virtual void txtCode_DblClick() {}
    virtual void txtCode_MouseDown(int /*button*/) {}
    virtual void txtCode_MouseUp(int /*button*/) {}
    // A hyperlinked keyword with the Tag sTag was clicked in the code view reText.
    virtual void ProcessHyperlinkClick(QWidget* /*reText*/, const QString& /*sTag*/) {}
    // The drop pop-ups' texts, which the dispatcher fills; null while none is kept.
    virtual DropTexts* PendingDropTexts() { return nullptr; }
    // A drag of the tree or the parameter list over the code editor or over its tab strip
    // (the answer: the drop is taken, so the drop-allowed picture shows), and its drop on the
    // code editor, which inserts a reference to the dragged object at the caret.
    virtual bool txtCode_DragOver(const platform::ui::PayloadDrag& /*drag*/) { return false; }
    virtual void txtCode_DragDrop(const platform::ui::PayloadDrag& /*drag*/) {}
    virtual bool tabCode_DragOver(const platform::ui::PayloadDrag& /*drag*/) { return false; }
    // The text a dropped component gives (the component of the tree key sNodeKey named
    // sName): on the comments tab (bComment) its comment as rich text or its code, else a
    // reference tag or its code, as the user picks in the drop pop-up; "" when it was dismissed.
    virtual QString GetDropComponent(const QString& /*sName*/, bool /*bComment*/, const QString& /*sNodeKey*/) {
        return {};
    }
    // An HTML word in the case the HTML keyword set asks for.
    virtual QString ApplyHTMLKeywordCase(const QString& sWord) const { return sWord; }

    // The project's objects in the keyword sets of the template language (names as shown in
    // the tree, record ids for the hyperlinks): built anew with the tree, kept in step when an
    // object is created, restored, renamed, edited or removed.
    virtual void ResetLumivardeKeysets() {}
    virtual void AddTemplateScript(const QString& /*sName*/, const QString& /*sDescription*/, bool /*bTemplate*/,
                                   bool /*bServerScript*/, std::int32_t /*lId*/) {}
    virtual void ModifyTemplateScript(const QString& /*sOldName*/, const QString& /*sNewName*/,
                                      const QString& /*sDescription*/, bool /*bTemplate*/, bool /*bServerScript*/,
                                      std::int32_t /*lId*/) {}
    virtual void RemoveTemplate(const QString& /*sName*/, bool /*bTemplate*/) {}
    virtual void AddComponent(const QString& /*sName*/, bool /*bExternal*/, const QString& /*sParameters*/,
                              const QString& /*sDescription*/, std::int32_t /*lId*/) {}
    virtual void ModifyComponent(const QString& /*sOldName*/, const QString& /*sNewName*/, bool /*bExternal*/,
                                 const QString& /*sParameters*/, const QString& /*sDescription*/, std::int32_t /*lId*/) {}
    virtual void RemoveComponent(const QString& /*sName*/) {}
    virtual void AddResource(const QString& /*sName*/, bool /*bLinked*/, std::int32_t /*lId*/) {}
    virtual void ModifyResource(const QString& /*sOldName*/, const QString& /*sNewName*/, bool /*bLinked*/,
                                std::int32_t /*lId*/) {}
    virtual void RemoveResource(const QString& /*sName*/) {}
    virtual void AddDatabase(const QString& /*sName*/, bool /*bODBC*/, std::int32_t /*lId*/) {}
    virtual void ModifyDatabase(const QString& /*sOldName*/, const QString& /*sNewName*/, bool /*bODBC*/,
                                std::int32_t /*lId*/) {}
    virtual void RemoveDatabase(const QString& /*sName*/) {}
    // The parameters of the template or component shown.
    virtual void AddParameters(const QString& /*sParameters*/) {}
    virtual void AddParameter(const lvengine::ParameterDefinition& /*objParam*/) {}
    virtual void RemoveParameter(const QString& /*sName*/) {}
    virtual void ModifyParameter(const QString& /*sOldParam*/, const lvengine::ParameterDefinition& /*objNewParam*/) {}
    // The code editor's plain text in the language of a template or component (0 to 7).
    virtual void ApplyDefaultSyntax(std::int32_t /*lDefaultSyntax*/) {}
    // An editor that followed the general editor settings goes (a zoom window closing).
    virtual void RemoveLinkedEditor(QWidget* /*editor*/) {}
};

}  // namespace mainwindow
