#pragma once
// What the main window asks of the project tree: building it for a project, its stored
// folder state, the selection, the object clipboard's copy, paste and delete, properties,
// the object operations of the menus and the object history. The tree subsystem implements
// it; until it is there the main window skips these steps and keeps the tree's tools
// disabled.
#include "mainwindow/ISeam.h"
#include "platform/engine/EngineParameterList.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace dao {
class Recordset;
}
namespace platform::toolbars {
class ToolBarManager;
}
namespace platform::ui {
struct DragContext;
}
namespace tree {
class classLumivardeClipboard;
}

namespace mainwindow {

class IProjectTree : public ISeam {
public:
    // Every command key of the tree. "mnuViewPrevious" and "mnuViewNext" also stand for
    // their history pop-ups (FillHistoryButtonMenu, GoToHistoryEntry).
    static const QStringList& CommandKeys() {
        static const QStringList keys = {
            "mnuFileExportResource", "mnuFileEmptyRecycleBin", "mnuFileEmptyAllRecycleBins", "mnuEditSaveAsComponent",
            "mnuEditSetMultipleTemplateProperties", "mnuEditSetMultipleComponentProperties",
            "mnuEditSetMultipleResourceProperties", "mnuEditProperties", "mnuEditRename", "mnuViewPrevious",
            "mnuViewNext", "mnuInsertFolder", "mnuInsertTemplate", "mnuInsertPublicationScript",
            "mnuInsertComponent", "mnuInsertResource", "mnuRestore"};
        return keys;
    }

    // Clears and rebuilds the whole tree; with bShowGauge every object node adds 1 to
    // lGaugeValue and moves the loading gauge. False after the tree has shown its message.
    virtual bool InitTreeProject(bool bShowGauge, std::int32_t& lGaugeValue, bool bSyntax) = 0;
    // Stores which folders are expanded.
    virtual void SaveTreeState() = 0;
    virtual bool NodeExists(const QString& key) const = 0;
    // Opens the node of the key; an empty key reopens the current selection.
    virtual void ClickSelectedNode(const QString& key, bool bCodeFocus, bool bSelected) = 0;
    // The key of the selected node, "" when none is selected.
    virtual QString SelectedKey() const = 0;
    virtual void EnsureSelectedVisible() = 0;
    // The kind code of the selected node (SubSpace).
    virtual int SubSpace() const = 0;
    // The text (the object's name) of the selected node.
    virtual QString SelectedText() const { return {}; }
    // The keys of the selected items of the object list (lvwRoot).
    virtual QStringList ListSelectedKeys() const { return {}; }

    // Empties the clipboard and fills it from the selection of the tree or of the object list.
    virtual void FillClipboard(bool bFromObjectList, tree::classLumivardeClipboard& objClipboard) = 0;
    // Copies (bCopy) the clipboard's templates or publication scripts (bScripts), or its
    // components, into the folder (0: the section root).
    virtual void ProcessPasteTemplate(const tree::classLumivardeClipboard& objClip, std::int32_t lParentFolder,
                                      bool bCopy, bool bScripts) = 0;
    virtual void ProcessPasteComponent(const tree::classLumivardeClipboard& objClip, std::int32_t lParentFolder,
                                       bool bCopy) = 0;
    // Sends the clipboard's objects and folders (null: the tree's selected node) to the
    // recycle bin after confirmation; True when something was deleted.
    virtual bool EditDeleteObject(const tree::classLumivardeClipboard* objItems) = 0;
    // The property dialog of the selected object or folder.
    virtual void EditProperties() = 0;
    // Moves the current row of rsSource into its recycle-bin twin rsBin (a new Id there, the
    // old one kept as OriginalId, the time and sPath stamped) and deletes it from rsSource, in
    // one transaction; True when the live row is gone. Nothing is shown.
    virtual bool MoveToRecycleBin(dao::Recordset& /*rsSource*/, dao::Recordset& /*rsBin*/, const QString& /*sPath*/) {
        return false;
    }
    // The path stored with a deleted row: the texts of the node's ancestors from its section
    // down to the node, joined by "\"; "" for a key the tree does not hold.
    virtual QString GetFullPath(const QString& /*sNodeKey*/) const { return {}; }
    // Removes the node of the key and its children; nothing for a key the tree does not hold.
    virtual void RemoveNode(const QString& /*sNodeKey*/) {}
    // One step back or forward in the object history.
    virtual void Back() = 0;
    virtual void Forward() = 0;

    // The commands of the menus, called only for keys the tree serves.
    virtual void FileExportResource() {}
    virtual void EmptyRecycleBin() {}
    virtual void EmptyAllRecycleBins() {}
    virtual void EditSaveAsComponent() {}
    virtual void EditSetMultipleTemplateProperties() {}
    virtual void EditSetMultipleComponentProperties() {}
    virtual void EditSetMultipleResourceProperties() {}
    virtual void EditRename() {}
    virtual void InsertFolder() {}
    virtual void InsertTemplate(bool /*bScript*/) {}
    virtual void InsertComponent() {}
    virtual void AddResource() {}
    virtual void RestoreSelection() {}

    // The object history. A new project starts with an empty one (NewHistory); the dumps
    // are entries "key<TAB>name<TAB>index" joined by NUL characters.
    virtual void NewHistory() {}
    // Records a visit of the node in the object history.
    virtual void AddHistory(const QString& /*key*/, const QString& /*name*/) {}
    virtual QString GetBackDump(bool /*bIncludeCurrent*/) const { return {}; }
    virtual QString GetNextDump() const { return {}; }
    // Replaces the entries of the pop-up tool popupKey by one tool per dump entry whose key
    // is in the tree (key: sMenuPrefix + the entry's position); True when it added one.
    virtual bool FillHistoryButtonMenu(platform::toolbars::ToolBarManager& /*tools*/, const QString& /*popupKey*/,
                                       const QString& /*sList*/, const QString& /*sMenuPrefix*/,
                                       bool /*bWithFolders*/) {
        return false;
    }
    // Opens the node of a history entry and makes that entry current.
    virtual void GoToHistoryEntry(const QString& /*sText*/) {}
    // The per-object editor state is emptied for the new project.
    virtual void ClearTreeInfo() {}

    // Publishing and debugging.
    // A node's text, Tag (a break mark) and image key, by node key; nothing for a missing node.
    virtual QString NodeText(const QString& /*key*/) const { return {}; }
    virtual QString NodeTag(const QString& /*key*/) const { return {}; }
    virtual void SetNodeTag(const QString& /*key*/, const QString& /*tag*/) {}
    virtual QString NodeImage(const QString& /*key*/) const { return {}; }
    virtual void SetNodeImage(const QString& /*key*/, const QString& /*image*/) {}
    // The keys of every node, in the order of the node collection.
    virtual QStringList NodeKeys() const { return {}; }
    // The section of a node (NodeType): 0 templates, 1 publication scripts, 2 resources,
    // 3 components, 5 databases, 4 other, -1 the root.
    virtual int NodeType(const QString& /*key*/) const { return 4; }
    // Lists the tables of every content database in the tree; bDatabasesExpanded holds from
    // a listing that succeeded until the tree is built again.
    virtual bool DatabasesExpanded() const { return false; }
    virtual void ExpandDatabasesInTree() {}

    // Drags that end or pass outside the tree: when the selection has moved off the node
    // last opened (objCurrentNode), that node is selected again without being opened; a drop
    // elsewhere ended the drag (bDragging); a drag over the window's own surface (a tree
    // drag stops the tree's scrolling).
    virtual void SelectCurrentNode() {}
    virtual void EndDrag() {}
    // The window's drag state (bDragging) for a drag that is not the tree's own: set when a
    // parameter is dragged out of the parameter list (no tree node is dragged then, so
    // objDragNode is cleared), cleared when that drag ends.
    virtual void SetDragging(bool /*bDragging*/) {}
    virtual void WindowDragOver(const platform::ui::DragContext& /*drag*/) {}
    // The publication history (objPublishHistory): a run adds its key, Publish Again replays
    // the last entry.
    virtual void AddPublishHistory(const QString& /*key*/, const QString& /*name*/, bool /*bShowInBrowser*/) {}
    virtual QString LastPublishKey() const { return {}; }
    virtual bool LastPublishShowInBrowser() const { return false; }
    virtual int PublishHistoryCount() const { return 0; }
    // Its entries from the last run back, as GetBackDump gives them.
    virtual QString PublishHistoryBackDump() const { return {}; }
    // The parameter values the tree information cache remembers for a key (null when none),
    // and remembering them (the caret position stays).
    virtual std::shared_ptr<lvengine::ParameterDictionary> RememberedParameters(const QString& /*key*/) const {
        return {};
    }
    virtual void RememberParameters(const QString& /*key*/, std::shared_ptr<lvengine::ParameterDictionary> /*values*/) {}
    // Forgets the parameter values remembered for a key; its caret stays.
    virtual void ForgetRememberedParameters(const QString& /*key*/) {}
    // The caret in a key's code that the cache keeps (-1 when it keeps none), and keeping one
    // (the remembered values stay).
    virtual int RememberedCaret(const QString& /*key*/) const { return -1; }
    virtual void RememberCaret(const QString& /*key*/, int /*caret*/) {}
    // The node at which the engine is paused (sExecutionKey), and the image keys of a
    // template or component row (GetTemplateImageKey, GetComponentImageKey).
    virtual QString ExecutionKey() const { return {}; }
    virtual void SetExecutionKey(const QString& /*key*/) {}
    virtual QString TemplateImageKey(dao::Recordset& /*row*/, bool /*bIgnoreBreakpoints*/) const { return {}; }
    virtual QString ComponentImageKey(dao::Recordset& /*row*/, bool /*bIgnoreBreakpoints*/) const { return {}; }
};

}  // namespace mainwindow
