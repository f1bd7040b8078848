#pragma once
// What the relationship view and windows need of the main window: its code editor's text,
// the object in use, the tree's selection, the info pane and enabling the window. The main
// window implements it; tests fake it.
#include <QString>

class QWidget;

namespace relations {

class IRelationsHost {
public:
    virtual ~IRelationsHost() = default;
    // The main window, owner of the Relationships windows.
    virtual QWidget* Window() = 0;
    virtual void EnableWindow(bool bEnabled) = 0;
    // The text of the code editor txtCode.
    virtual QString CodeText() = 0;
    virtual bool ObjectInUse() = 0;
    virtual bool ReleaseCurrentObject(bool bKeepOpen, bool bSave) = 0;
    // The project tree's selected node and its kind.
    virtual QString SelectedKey() = 0;
    virtual QString SelectedText() = 0;
    virtual int SubSpace() = 0;
    // The Type of the template the template pane stands on (its main cursor's row).
    virtual int SelectedTemplateType() = 0;
    virtual void ClickSelectedNode(const QString& sKey, bool bCodeFocus, bool bSelected) = 0;
    // Opens the info pane; then shows the diagram as its view ("network").
    virtual void ShowDebugPane() = 0;
    virtual void ShowNetworkView(QWidget* netWork) = 0;
    virtual void ShowHelp(int lContextId) = 0;
};

}  // namespace relations
