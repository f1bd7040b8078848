#pragma once
// What the menu and tool-bar state reads of the rest of the main window: the engine's run
// state, the focused control, the search object, the object clipboard, the selection in the
// project tree and the object list, and the publish history. The main window implements it
// over the subsystems that own these.
#include <QString>
#include <QStringList>

namespace mainwindow {

// The main window's controls whose focus decides the text-editing tools and where the Edit
// commands act: the code editor, the template and resource comments, the description, the
// parameter list, the project tree, the object list, the info pane's line-number box, the
// table view's grid and the publication-log tree.
enum class ActiveControl {
    Other,
    CodeEditor,
    Comments,
    ResourceComments,
    Description,
    Parameters,
    ProjectTree,
    ObjectList,
    LineNumber,
    TableGrid,
    PublicationLog
};

class IToolStateContext {
public:
    virtual ~IToolStateContext() = default;

    // The engine object exists, and a publication is in progress.
    virtual bool engineExists() const = 0;
    virtual bool engineRunning() const = 0;

    virtual ActiveControl activeControl() const = 0;

    // The search object has opened its recordsets in this session.
    virtual bool searchInitialized() const = 0;

    // The object clipboard: empty, and the kind of the copied objects (0 templates,
    // 1 publication scripts, 2 resources, 3 components, 5 databases).
    virtual bool clipboardEmpty() const = 0;
    virtual int clipboardKind() const = 0;

    // SubSpace of the selected tree node; the keys of the selected items of the object list;
    // selecting a node of the project tree.
    virtual int subSpace() const = 0;
    virtual QStringList listSelectedKeys() const = 0;
    virtual void selectTreeNode(const QString& key) = 0;

    // The number of keys in the publish history.
    virtual int publishHistoryCount() const = 0;
};

}  // namespace mainwindow
