#pragma once
// The main window's project tree: building it for the open project, its stored state, the
// selection dispatcher that every click and every opening by key ends in, the object list
// beside it, the object and publish histories with the go-to bar, and the per-node cache.
// It serves the main window's tree seam and the relation windows' link to the tree.
#include "mainwindow/IProjectTree.h"
#include "relations/IMainTreeLink.h"
#include "tree/classHistory.h"
#include "tree/classTreeInfo.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

namespace commoncontrols {
class Button;
class ListItem;
class ListView;
class Node;
class ToolBar;
class TreeView;
}  // namespace commoncontrols
namespace lvengine {
class EngineProject;
}
namespace platform::toolbars {
class ToolBarManager;
}

namespace tree {

class ITreeHost;
class TreeDragDrop;
using commoncontrols::ListView;
using commoncontrols::Node;
using commoncontrols::TreeView;

class ProjectTree : public QObject, public mainwindow::IProjectTree, public relations::IMainTreeLink {
    Q_OBJECT
public:
    // The controls belong to the window; the tree only drives them.
    ProjectTree(TreeView& tvwProject, ListView* lvwRoot, ITreeHost& host, QObject* parent = nullptr);
    ~ProjectTree() override;

    // The go-to bar beside the tree: its buttons are made here.
    void attachGotoBar(commoncontrols::ToolBar& tlbGoto);

    // mainwindow::IProjectTree. Served: the object history, the recycle bins, renaming and
    // adding; the commands that open a property dialog once the dialogs' seam serves it.
    QStringList ServedKeys() const override;
    bool InitTreeProject(bool bShowGauge, std::int32_t& lGaugeValue, bool bSyntax) override;
    void SaveTreeState() override;
    bool NodeExists(const QString& key) const override;
    void ClickSelectedNode(const QString& key, bool bCodeFocus, bool bSelected) override;
    QString SelectedKey() const override;
    void EnsureSelectedVisible() override;
    int SubSpace() const override { return m_subSpace; }
    QString SelectedText() const override;
    void NewHistory() override { m_history = std::make_unique<classHistory>(); }
    void AddHistory(const QString& key, const QString& name) override { m_history->AddKey(key, name, false); }
    QString GetBackDump(bool bIncludeCurrent) const override { return m_history->GetBackDump(bIncludeCurrent); }
    QString GetNextDump() const override { return m_history->GetNextDump(); }
    bool FillHistoryButtonMenu(platform::toolbars::ToolBarManager& tools, const QString& popupKey,
                               const QString& sList, const QString& sMenuPrefix, bool bWithFolders) override;
    void ClearTreeInfo() override { m_treeInfo.Clear(); }
    QString NodeText(const QString& key) const override;
    QString NodeTag(const QString& key) const override;
    void SetNodeTag(const QString& key, const QString& tag) override;
    QString NodeImage(const QString& key) const override;
    void SetNodeImage(const QString& key, const QString& image) override;
    QStringList NodeKeys() const override;
    int NodeType(const QString& key) const override;
    bool DatabasesExpanded() const override { return bDatabasesExpanded; }
    void ExpandDatabasesInTree() override;
    void SelectCurrentNode() override;
    void EndDrag() override { bDragging = false; }
    void SetDragging(bool on) override;
    void WindowDragOver(const platform::ui::DragContext& drag) override;
    void AddPublishHistory(const QString& key, const QString& name, bool bShowInBrowser) override {
        m_publishHistory->AddKey(key, name, bShowInBrowser);
    }
    QString LastPublishKey() const override { return m_publishHistory->GetLastKey(); }
    bool LastPublishShowInBrowser() const override { return m_publishHistory->GetLastShowInBrowser(); }
    int PublishHistoryCount() const override { return m_publishHistory->NumKeys(); }
    QString PublishHistoryBackDump() const override { return m_publishHistory->GetBackDump(true); }
    std::shared_ptr<lvengine::ParameterDictionary> RememberedParameters(const QString& key) const override;
    void RememberParameters(const QString& key, std::shared_ptr<lvengine::ParameterDictionary> values) override {
        m_treeInfo.AddInfoItem(key, std::move(values), -1);
    }
    void ForgetRememberedParameters(const QString& key) override { m_treeInfo.RemoveParams(key); }
    int RememberedCaret(const QString& key) const override;
    void RememberCaret(const QString& key, int caret) override { m_treeInfo.AddInfoItem(key, nullptr, caret); }
    QString ExecutionKey() const override;
    void SetExecutionKey(const QString& key) override;
    QString TemplateImageKey(dao::Recordset& row, bool bIgnoreBreakpoints) const override;
    QString ComponentImageKey(dao::Recordset& row, bool bIgnoreBreakpoints) const override;
    void FillClipboard(bool bFromObjectList, classLumivardeClipboard& objClipboard) override;
    // Edit > Paste: a failure part-way is shown with what was pasted before it.
    void ProcessPasteTemplate(const classLumivardeClipboard& objClip, std::int32_t lParentFolder, bool bCopy,
                              bool bScripts) override;
    void ProcessPasteComponent(const classLumivardeClipboard& objClip, std::int32_t lParentFolder, bool bCopy) override;
    bool EditDeleteObject(const classLumivardeClipboard* objItems) override;
    void EditProperties() override;
    void EditSaveAsComponent() override;
    void FileExportResource() override;
    void EditSetMultipleTemplateProperties() override;
    void EditSetMultipleComponentProperties() override;
    void EditSetMultipleResourceProperties() override;
    void RestoreSelection() override;
    void EditRename() override;
    void InsertFolder() override;
    void InsertTemplate(bool bScript) override;
    void InsertComponent() override;
    void AddResource() override;
    // A new template or publication script (eType 0, 2 or 1) with the code and name given, in
    // the folder, with its node and keyword; its id, 0 when nothing was added.
    std::int32_t AddTemplate(int eType, const QString& sCode, const QString& sName, const QString& sParameters,
                             std::int32_t lFolderId, const QString& sFolderKey, bool bEdit, bool bSelect);
    void EmptyRecycleBin() override;
    void EmptyAllRecycleBins() override;
    bool MoveToRecycleBin(dao::Recordset& rsSource, dao::Recordset& rsBin, const QString& sPath) override;
    QString GetFullPath(const QString& sNodeKey) const override;
    void RemoveNode(const QString& sNodeKey) override;
    void Back() override;
    void Forward() override;

    // relations::IMainTreeLink
    bool NodeExists(const QString& sKey) override { return static_cast<const ProjectTree*>(this)->NodeExists(sKey); }
    QPixmap NodeImage(const QString& sKey) override;  // the picture itself
    QWidget* Window() override;

    // The dispatcher, with the key of the dispatched node returned through ClickSelectedNode.
    void NodeClick(Node* objNode, bool bCheckRelease, bool bSuspendMessages);
    QString ClickSelectedNodeKey(const QString& key, bool bCodeFocus, bool bSelected);
    void MakeSubspaceVisible(Node* objNode);

    // The object list of a root, section, folder or database.
    void ProcessRootClick(Node& objNode);
    // Whether the object's row (kind: SubSpace 0, 1, 2 or 3) is still there; when another
    // process removed it, its node and a breakpoint on it go, after the notice.
    bool ObjectRowExists(const QString& key, int kind);
    // The object list as the list of the selected bin (SubSpace 200 to 204).
    void ProcessRecycleBinClick(Node& objNode);
    // The keys of the object list's selected items.
    QStringList ListSelectedKeys() const override;
    // Removes every tool of the manager whose key begins with the prefix.
    static void ClearHistoryObjects(platform::toolbars::ToolBarManager& tools, const QString& sMenuPrefix);

    classHistory& objHistory() { return *m_history; }
    classHistory& objPublishHistory() { return *m_publishHistory; }
    classTreeInfo& objTreeInfo() { return m_treeInfo; }
    // New empty histories and an empty cache, as at every opening of a project.
    void ResetHistories();
    // Opens a chosen entry of the object history's pop-ups without adding to it.
    void GoToHistoryEntry(const QString& sEntry) override;
    // The go-to bar's buttons.
    void GotoButtonClick(const QString& sKey);

    // The dispatcher's state.
    bool bInNodeClick() const { return m_inNodeClick; }
    bool bNewObjectLabelEdit = false;
    bool bDragging = false;
    // The node whose caption is being edited in place.
    QString sLabelEditKey;
    // The node whose children are sorted at the next mouse movement over the tree: the given
    // key, or the parent of the selected node.
    void SetPendingSort(const QString& sParentKey = QString());
    // Sorts the pending node's children (the tree's mouse movement).
    void SortPending();
    // The drags of the tree and its handlers.
    TreeDragDrop& dragDrop() { return *m_drag; }
    bool bKeepTreeFocus = false;
    bool bJustCollapsed = false;
    bool bDatabasesExpanded = false;
    QString sTableKey;
    QString objLastClickedNode() const { return m_lastClicked; }
    QString objContextNode() const { return m_contextNode; }
    void setContextNode(const QString& sKey) { m_contextNode = sKey; }
    QTimer& tmrNodeRestore() { return m_nodeRestore; }

    TreeView& tree() { return m_tree; }
    ListView* list() { return m_list; }

private:
    void onNodeClick(Node& node);
    void onCollapse(Node& node);
    void onExpand(Node& node);
    void onGotFocus();
    void onKeyDown(int& keyCode, int shift);
    void onNodeRestore();
    void onListDblClick();
    void onListGotFocus();
    void onListItemClick();
    bool engineRuns() const;
    // The steps of one dispatch by kind; false when the dispatch stopped early.
    void dispatchSectionOrRoot(Node& node, const QString& key);
    void dispatchRecycleBin(Node& node, const QString& key);
    void dispatchFolder(Node& node, const QString& key);
    void dispatchDatabase(Node& node, const QString& key);
    void dispatchTable(const QString& key);
    void dispatchObject(Node& node, const QString& key, bool bSuspendMessages);
    void disableObjectTools();
    lvengine::EngineProject* project() const;

    TreeView& m_tree;
    ListView* m_list;
    ITreeHost& m_host;
    int m_subSpace = 4;
    bool m_inNodeClick = false;
    bool m_building = false;
    QString m_lastClicked;
    QString m_contextNode;
    QTimer m_nodeRestore;
    QString m_pendingSort;
    TreeDragDrop* m_drag = nullptr;  // a child of this object
    std::unique_ptr<classHistory> m_history;
    std::unique_ptr<classHistory> m_publishHistory;
    classTreeInfo m_treeInfo;
};

}  // namespace tree
