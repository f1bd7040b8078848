#pragma once
// The syntax module as the main window reaches it: the program-wide syntax manager programmed
// into the window's code editor, its linked editors and the project's keyword sets.
#include "codeeditor/syntax/EditorObjects.h"
#include "mainwindow/ISyntaxModule.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace mainwindow {
class ICodeEditorHost;
}

namespace codeeditor {

class CodeCompletion;
class CodeDrops;
class CodeHints;
class CodeHyperlinks;
class CodeKeys;
class CodeTabEvents;
class CodeWizardLaunchers;

class SyntaxModule : public QObject, public mainwindow::ISyntaxModule {
    Q_OBJECT
public:
    // Sets the state of a tool of the main window without running its command.
    using SetMenuState = std::function<void(const QString& sId, int lState)>;
    // The module lives as long as the window that hosts it. The code editor's commands and
    // events are served only with the window's code-editor host.
    explicit SyntaxModule(QWidget* mainWindow, SetMenuState setMenuState = nullptr,
                          mainwindow::ICodeEditorHost* host = nullptr);
    ~SyntaxModule() override;

    QStringList ServedKeys() const override;

    void InitGroups(const QString& sDir, QWidget* reQuilltext, commoncontrols::ImageList* imlImages) override;
    void ActivateAll(QLabel* objStatusLabel) override;
    void SetGroupStates() override;
    void AddLinkedEditor(QWidget* editor) override;
    void RemoveLinkedEditor(QWidget* editor) override;
    void EnableSystemIdentifiers() override;
    void DisableSystemIdentifiers() override;
    void UseSpansFrom(QWidget* view, QWidget* codeEditor) override;
    void SetLockColor(QWidget* editor, std::uint32_t color) override;

    void InitLumivardeKeysets() override;
    void SetLumivardeTagDelimiters(const QString& sStart, const QString& sEnd) override;
    void SyncDestinations() override;
    void SyncProfileIdentifiers() override;
    void ReleaseZoomDocuments() override;
    void ZoomDocument(const QString& sText, const QString& sFile, bool bHighLight, int lStart, int lLen, bool bOnTop,
                      QWidget* objForm, bool bDocumentWordWrap) override;
    QString WordWrap(const QString& sCode, int& lWidth, bool bBreakOnlyAtSpace) const override;
    QString ApplyHTMLKeywordCase(const QString& sWord) const override;
    // The Syntax Highlighting window: shown modeless, owned by the main window; unloaded.
    void ViewSyntaxColoring() override;
    void UnloadSyntaxWindow() override;
    QWidget* syntaxWindow() const;

    // The Syntax Coloring dialog; after its OK every code view takes the stored formats.
    void FileSyntaxColoring() override;
    // The code editor's commands and events.
    void EditCompleteCode() override;
    void EditIndentOutdent(bool bIndent) override;
    void GoToCodeDefinition() override;
    void IfCompletion(int n) override;
    void IfEmptyCompletion(int n) override;
    void GetSetCompletionAttributes(int n) override;
    void GetSaveDataCompletionAttributes(int n) override;
    void txtCode_KeyDown(platform::ui::KeyArgs& key) override;
    void txtCode_KeyPress(platform::ui::KeyAsciiArgs& key) override;
    void ProcessHyperlinkClick(QWidget* reText, const QString& sTag) override;
    void txtCode_Change() override;
    void txtCode_Click() override;
    void txtCode_GotFocus() override;
    void tabCode_Click() override;
    void tabCode_MouseDown() override;
    void tabCode_DblClick() override;
    void tabCode_GotFocus() override;
    void txtCode_DblClick() override;
    void InsertColor(QWidget* objTextbox) override;
    void InsertFont(QWidget* objTextbox) override;
    void InsertFormElement(QWidget* objTextbox) override;
    void InsertTable(QWidget* objTextbox) override;
    void InsertGetField(QWidget* objTextbox) override;
    void InsertForEachRecord(QWidget* objTextbox) override;
    void InsertSQL(QWidget* objTextbox) override;
    void InsertStyleTrans(QWidget* objTextbox) override;
    void WizardPublicationScript() override;
    void txtCode_MouseDown(int button) override;
    void txtCode_MouseUp(int button) override;
    mainwindow::DropTexts* PendingDropTexts() override;
    bool txtCode_DragOver(const platform::ui::PayloadDrag& drag) override;
    void txtCode_DragDrop(const platform::ui::PayloadDrag& drag) override;
    bool tabCode_DragOver(const platform::ui::PayloadDrag& drag) override;
    QString GetDropComponent(const QString& sName, bool bComment, const QString& sNodeKey) override;
    // The classes behind them; null without a host.
    CodeHints* hints() const { return m_hints.get(); }
    CodeCompletion* completion() const { return m_completion.get(); }
    CodeKeys* keys() const { return m_keys.get(); }
    CodeHyperlinks* hyperlinks() const { return m_hyperlinks.get(); }
    CodeDrops* drops() const { return m_drops.get(); }

    void ResetLumivardeKeysets() override;
    void AddTemplateScript(const QString& sName, const QString& sDescription, bool bTemplate, bool bServerScript,
                           std::int32_t lId) override;
    void ModifyTemplateScript(const QString& sOldName, const QString& sNewName, const QString& sDescription,
                              bool bTemplate, bool bServerScript, std::int32_t lId) override;
    void RemoveTemplate(const QString& sName, bool bTemplate) override;
    void AddComponent(const QString& sName, bool bExternal, const QString& sParameters, const QString& sDescription,
                      std::int32_t lId) override;
    void ModifyComponent(const QString& sOldName, const QString& sNewName, bool bExternal, const QString& sParameters,
                         const QString& sDescription, std::int32_t lId) override;
    void RemoveComponent(const QString& sName) override;
    void AddResource(const QString& sName, bool bLinked, std::int32_t lId) override;
    void ModifyResource(const QString& sOldName, const QString& sNewName, bool bLinked, std::int32_t lId) override;
    void RemoveResource(const QString& sName) override;
    void AddDatabase(const QString& sName, bool bODBC, std::int32_t lId) override;
    void ModifyDatabase(const QString& sOldName, const QString& sNewName, bool bODBC, std::int32_t lId) override;
    void RemoveDatabase(const QString& sName) override;
    void AddParameters(const QString& sParameters) override;
    void AddParameter(const lvengine::ParameterDefinition& objParam) override;
    void RemoveParameter(const QString& sName) override;
    void ModifyParameter(const QString& sOldParam, const lvengine::ParameterDefinition& objNewParam) override;
    void ApplyDefaultSyntax(std::int32_t lDefaultSyntax) override;

private:
    QWidget* m_main;
    SetMenuState m_setMenuState;
    QPointer<QWidget> m_syntaxWindow;
    // The code editor whose spans the zoom windows share.
    QPointer<QWidget> m_codeEditor;
    commoncontrols::ImageList* m_pictures = nullptr;
    // The window's editors linked to the program-wide manager; they leave it with the window.
    std::vector<IQuilltext> m_linked;
    std::unique_ptr<CodeHints> m_hints;
    std::unique_ptr<CodeCompletion> m_completion;
    std::unique_ptr<CodeKeys> m_keys;
    std::unique_ptr<CodeHyperlinks> m_hyperlinks;
    std::unique_ptr<CodeTabEvents> m_tabEvents;
    std::unique_ptr<CodeWizardLaunchers> m_launchers;
    std::unique_ptr<CodeDrops> m_drops;
};

}  // namespace codeeditor
