#pragma once
// What the code editor's commands ask of the window that hosts the code pane: its code
// editor, the shown object and whether it is in use, the shown section and code tab, the
// run state, the key preview's Alt flag, the pop-up tools and where the editor lies in the
// window. The main window implements it; the code editor's classes take it in tests too.
#include <QPoint>
#include <QString>

class QWidget;
namespace quilltext {
class CQuilltextCtrl;
}

namespace mainwindow {

class ICodeWizards;
class IDatabaseWizards;
class IProjectWizards;

class ICodeEditorHost {
public:
    virtual ~ICodeEditorHost() = default;

    // txtCode, and the window that owns the boxes and help windows.
    virtual quilltext::CQuilltextCtrl* CodeEditorControl() const = 0;
    virtual QWidget* HostWindow() const = 0;
    // The shown object is in use by this run (bObjectInUse); takes it into use for the part
    // eUnlockObject (1: the code), False when it stays read-only (the reasons are told there).
    virtual bool ObjectInUse() const = 0;
    virtual bool UseSelectedObject(int eUnlockObject) = 0;
    // The section of the selected node (SubSpace), and the page showing in tabCode.
    virtual int SelectedSubSpace() const = 0;
    virtual int ShowingCodeTab() const = 0;
    // A publication runs.
    virtual bool PublicationRunning() const = 0;
    // Alt was held at the last key-down the window previewed; the code editor clears it.
    virtual bool AltKeyDown() const = 0;
    virtual void ClearAltKeyDown() = 0;
    // Shows a pop-up tool at x, y twips in the window (negative: at the pointer); returns
    // once it has closed and a chosen item's command has run.
    virtual void ShowPopupMenu(const QString& sId, int x, int y) = 0;
    // The top-left corner of the code editor's text, in twips, as ShowPopupMenu takes a point:
    // a caret position in twips added to it (plus 60) opens a pop-up at the caret.
    virtual QPoint CodeEditorOriginTwips() const = 0;
    // The code editor is the window's active control.
    virtual bool CodeEditorActive() const = 0;
    // Selects the tree node of the key and opens its object (bCodeFocus: the code editor
    // takes the focus); nothing while there is no tree.
    virtual void ClickSelectedNode(const QString& sKey, bool bCodeFocus, bool bSelected) = 0;
    // The properties of the shown object's parameter with the list key sKey ("param" and
    // its name); nothing when the list has no such item.
    virtual void OpenParameterProperties(const QString& sKey) = 0;
    // The text-editing tools and code wizards set for the active control.
    virtual void EnableTemplateTextButtons() = 0;
    // The publication profiles dialog (lMode -1) with the identifier open.
    virtual void ShowProjectSettings(int lMode, const QString& sIdentifier) = 0;
    // The tree key of the object the code pane shows (txtCode's Tag).
    virtual QString CodeTag() const = 0;
    // The search results over the project are shown; the object's node leaves them.
    virtual bool SearchResultsShown() const = 0;
    virtual void RemoveSearchObject(const QString& sKey) = 0;
    // The tab strip, the trees or adding a template had a mouse press (bCodeTabMouseActivated).
    virtual bool CodeTabMouseActivated() const = 0;
    virtual void SetCodeTabMouseActivated() = 0;
    // The comments box of the code pane takes the focus.
    virtual void FocusCommentsBox() = 0;
    // Saves (bSave) and releases the object in use; True on success.
    virtual bool ReleaseCurrentObject(bool bKeepOpen, bool bSave) = 0;
    // The wizards' subsystems; null while one is not there.
    virtual ICodeWizards* CodeWizards() const = 0;
    virtual IDatabaseWizards* DatabaseWizards() const = 0;
    virtual IProjectWizards* ProjectWizards() const = 0;

    // What a drop into the code editor uses of the tree and the tools: the section of a node
    // (NodeType: 0 templates, 1 publication scripts, 2 resources, 3 components, 5 databases,
    // 4 other); the node whose object the panes show selected again when the selection has
    // moved off it (without opening it); the drag ended by a drop here; a pop-up tool's item
    // shown or hidden, and its caption.
    virtual int NodeType(const QString& sKey) const = 0;
    virtual void SelectCurrentNode() = 0;
    virtual void EndDrag() = 0;
    virtual void SetToolVisible(const QString& sId, bool bVisible) = 0;
    virtual void SetToolCaption(const QString& sId, const QString& sCaption) = 0;
};

}  // namespace mainwindow
