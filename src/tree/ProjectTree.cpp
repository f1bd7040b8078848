/*
 * Runs the project tree and the object list beside it: fills the tree from the open project and
 * turns a click on a node into tool states, list rows and a loaded object. Mouse clicks, the go-to
 * bar and the histories end in NodeClick, which first has the host release what is in use and then
 * picks a dispatch method by the node's key. That method sets m_subSpace, which the clipboard, bin
 * and list code read afterwards, so they rely on a dispatch having run. Positions are kept between
 * events as keys, not as node pointers, because nodes can be removed in between. Renaming, adding,
 * pasting, deleting and the property commands are handed to helper objects built for a single
 * call.
 */
#include "tree/ProjectTree.h"

#include "databases/DatabaseTree.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/ToolBar.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/toolbars/ToolMenu.h"
#include "platform/ui/Error.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/Keys.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"
#include "tree/BinCommands.h"
#include "tree/IPropertyDialogs.h"
#include "tree/FolderState.h"
#include "tree/ObjectAdding.h"
#include "tree/ObjectPaste.h"
#include "tree/PropertyCommands.h"
#include "tree/Renaming.h"
#include "tree/TreeDragDrop.h"
#include "tree/ITreeHost.h"
#include "tree/NodeKeys.h"
#include "tree/ObjectRemoval.h"
#include "tree/RecycleBins.h"
#include "tree/TreeBuilder.h"
#include "tree/TreeHelpers.h"
#include "tree/classLumivardeClipboard.h"

#include <QWidget>
#include <optional>
#include <utility>

namespace tree {

namespace {
using platform::Error;
// The help topic F1 opens while the tree has the focus, see onKeyDown.
constexpr int kHelpContextTree = 1;

// The tools a section, root or recycle bin turns off, in the dispatcher's order.
const char* const kNonObjectTools[] = {"mnuEditProperties",
                                       "mnuFileReleaseCurrent",
                                       "mnuEditRename",
                                       "mnuEditDelete",
                                       "mnuEditCompleteCode",
                                       "mnuEditResetResourceHeightAndWidth",
                                       "mnuFileExportResource",
                                       "mnuFileReleaseWithoutSave",
                                       "mnuFileSaveCurrentObject",
                                       "mnuViewRelationships",
                                       "mnuEditSaveAsComponent"};
}  // namespace

// Wires the tree and, when there is one, the list. lvwRoot may be null, so code that uses m_list
// tests it first; the tree and the host are references and must outlive this object.
ProjectTree::ProjectTree(TreeView& tvwProject, ListView* lvwRoot, ITreeHost& host, QObject* parent)
    : QObject(parent),
      m_tree(tvwProject),
      m_list(lvwRoot),
      m_host(host),
      m_history(std::make_unique<classHistory>()),
      m_publishHistory(std::make_unique<classHistory>()) {
    // Separates the captions in a node's path.
    m_tree.setPathSeparator(QStringLiteral("|"));
    // A single shot of 10 ms: the event loop fires it, so onNodeRestore moves the selection after
    // the click handler that started the timer has returned.
    m_nodeRestore.setInterval(10);
    m_nodeRestore.setSingleShot(true);
    connect(&m_nodeRestore, &QTimer::timeout, this, &ProjectTree::onNodeRestore);
    connect(&m_tree, &TreeView::NodeClick, this, &ProjectTree::onNodeClick);
    connect(&m_tree, &TreeView::Collapse, this, &ProjectTree::onCollapse);
    connect(&m_tree, &TreeView::Expand, this, &ProjectTree::onExpand);
    connect(&m_tree, &TreeView::GotFocus, this, &ProjectTree::onGotFocus);
    // The Renaming helper is built anew for each event, so it can keep nothing of its own between
    // the start and the end of a label edit; what must last belongs in this object or the host.
    // cancel is passed by reference so that the helper can refuse the edit.
    connect(&m_tree, &TreeView::BeforeLabelEdit, this, [this](bool& cancel) { Renaming(*this, m_host).BeforeLabelEdit(cancel); });
    connect(&m_tree, &TreeView::AfterLabelEdit, this, [this](bool& cancel, std::optional<QString>& text) {
        Renaming(*this, m_host).AfterLabelEdit(cancel, text);
    });
    // Has to exist before the connections below, which take it as their receiver, and before the
    // list's lambdas, which call it.
    m_drag = new TreeDragDrop(*this, m_host);
    m_drag->setDragStarter([this](const platform::ui::NodePayload& payload) { platform::ui::BeginDrag(m_tree, payload); });
    connect(&m_tree, &TreeView::MouseMove, m_drag, &TreeDragDrop::MouseMove);
    connect(&m_tree, &TreeView::MouseDown, m_drag, &TreeDragDrop::MouseDown);
    connect(&m_tree, &TreeView::DragOver, m_drag, &TreeDragDrop::DragOver);
    connect(&m_tree, &TreeView::DragDrop, m_drag, &TreeDragDrop::DragDrop);
    // KeyCode goes on as a reference: onKeyDown sets it to 0 to swallow a key, and the sender sees
    // that in its own arguments.
    connect(&m_tree, &TreeView::KeyDown, this, [this](platform::ui::KeyArgs& k) { onKeyDown(k.KeyCode, k.Shift); });
    if (m_list) {
        // Several rows can be selected at once, which is why FillClipboard and ListSelectedKeys
        // collect keys instead of reading one current row.
        m_list->setMultiSelect(true);
        connect(m_list, &ListView::DblClick, this, &ProjectTree::onListDblClick);
        connect(m_list, &ListView::GotFocus, this, &ProjectTree::onListGotFocus);
        connect(m_list, &ListView::ItemClick, this, [this](commoncontrols::ListItem&) { onListItemClick(); });
        connect(m_list, &ListView::MouseDown, m_drag, &TreeDragDrop::ListMouseDown);
        connect(m_list, &ListView::MouseMove, m_drag, &TreeDragDrop::ListMouseMove);
        // The list has no drop handler. The hover callback tells m_drag that the drag is over the
        // list and answers False.
        platform::ui::DropTarget::Install(
            *m_list->viewport(),
            [this](const platform::ui::PayloadDrag&) {
                m_drag->ListDragOver();
                return false;
            },
            nullptr);
        // A released button ends a drag that began in the list and drops the remembered context
        // node, both before the popup opens, so that the popup does not start with a stale node.
        // Button 2 is the right one.
        connect(m_list, &ListView::MouseUp, this, [this](int button, int, double, double) {
            m_drag->objDragNode.clear();
            m_contextNode.clear();
            if (button == 2) m_host.ShowListPopup();
        });
    }
}

ProjectTree::~ProjectTree() = default;

// Null while no project is open, so callers test the pointer. It is borrowed from the global
// holder: don't delete it or keep it beyond the call.
lvengine::EngineProject* ProjectTree::project() const { return GlobalRoutines::objProject().get(); }

bool ProjectTree::engineRuns() const { return m_host.EngineRunning(); }

// ---- building ----

bool ProjectTree::InitTreeProject(bool bShowGauge, std::int32_t& lGaugeValue, bool bSyntax) {
    // Rebuilds the whole tree from the open project and dispatches the templates section.
    // lGaugeValue is handed by reference from one fill to the next, so the gauge runs on across
    // the sections. On an Error the user is told and the result is False; nodes added up to then
    // stay in the tree.
    lvengine::EngineProject* p = project();
    // Keeps onCollapse and onExpand from dispatching or filling nodes while the tree is half
    // built. Both the normal end and the catch below must clear it.
    m_building = true;
    try {
        // Thrown inside the try, so a missing project takes the same way out as a failing fill:
        // the flag and the drawing are put back and the message is shown.
        if (!p) throw Error(platform::err::ObjectNotSet, QStringLiteral("frmMain.InitTreeProject"),
                            QStringLiteral("No project is open."));
        if (bSyntax) m_host.ResetLumivardeKeysets();
        // Drawing stays off for the fill, the sort and the restored state; it has to be switched
        // on again on both ways out, or the tree stays frozen.
        SetRedraw(&m_tree, false);
        ClearTree(m_tree, false);
        m_host.ClearCodeEditor();
        // The root node, with the fixed key "project" that ClickSelectedNodeKey falls back on when
        // nothing is selected. Its caption is the file name of the project.
        auto root = m_tree.Add(QString(), commoncontrols::tvwLast, QStringLiteral("project"),
                               p->ProjectFile().FileName(), QStringLiteral("project"));
        root->setBold(true);
        FillOptions o;
        o.bDisplayGauge = bShowGauge;
        o.bSyntax = bSyntax;
        // The section fills add the recycle bin nodes as well, which NodeClick sends to
        // dispatchRecycleBin.
        o.bRecycleBin = true;
        FillTemplates(m_tree, *p, o, lGaugeValue, true, &m_host);
        FillComponents(m_tree, true, *p, o, lGaugeValue, &m_host);
        FillResources(m_tree, *p, o, lGaugeValue, &m_host);
        // The database code can't call this class directly, so it gets a callback that dispatches
        // whatever node is selected at the moment it is called, not the node selected now.
        databases::DatabaseTreeContext context{&m_host, [this] { NodeClick(m_tree.SelectedItem(), true, false); }};
        databases::FillDatabases(m_tree, *p, bShowGauge, lGaugeValue, true, false, bSyntax, true, context);
        bDatabasesExpanded = false;
        // NodeClick does not select the node it is given, so the selection is set here and the
        // same node is dispatched at the end.
        m_tree.setSelectedItem(m_tree.find(QStringLiteral("templates")));
        // Sorted once, with drawing still off: the view follows when it is switched on.
        SortTree(m_tree, false);
        // Comes after the sort and before drawing is switched on, so the restored state is applied
        // to nodes in their final order and appears in one go.
        RestoreTreeState(m_tree, *p);
        SetRedraw(&m_tree, true);
        // Cleared before the click, so that the handlers work normally again if the dispatch
        // expands or collapses something.
        m_building = false;
        NodeClick(m_tree.find(QStringLiteral("templates")), true, false);
        return true;
    } catch (const Error& e) {
        // Without these two resets a failed fill would leave the expand and collapse handlers
        // switched off and the tree not drawing. The startup screens are closed before the message
        // is shown.
        m_building = false;
        SetRedraw(&m_tree, true);
        m_host.CloseStartupScreens();
        modShared::ShowOperationError(QStringLiteral("An error occurred during Project Tree intialization."),
                                      e.description());
        return false;
    }
}

void ProjectTree::SaveTreeState() {
    // Does nothing when no project is open.
    if (lvengine::EngineProject* p = project()) tree::SaveTreeState(m_tree, *p);
}

// The command keys this tree answers to at the moment. The first nine are fixed; the others depend
// on which property dialogs are served, so the result can differ between calls.
QStringList ProjectTree::ServedKeys() const {
    QStringList keys = {QStringLiteral("mnuViewPrevious"),
                        QStringLiteral("mnuViewNext"),
                        QStringLiteral("mnuRestore"),
                        QStringLiteral("mnuFileEmptyRecycleBin"),
                        QStringLiteral("mnuFileEmptyAllRecycleBins"),
                        QStringLiteral("mnuEditRename"),
                        QStringLiteral("mnuInsertFolder"),
                        QStringLiteral("mnuInsertPublicationScript"),
                        QStringLiteral("mnuInsertComponent")};
    // Named through their dialogs, a new template and a new resource wait for them.
    if (servesPropertyDialog(IPropertyDialogs::Entry::Template)) keys << QStringLiteral("mnuInsertTemplate");
    if (servesPropertyDialog(IPropertyDialogs::Entry::Resource)) keys << QStringLiteral("mnuInsertResource");
    keys << QStringLiteral("mnuFileExportResource");
    using Entry = IPropertyDialogs::Entry;
    // Edit > Properties once a dialog of one of its kinds is there; the kinds without one do nothing.
    for (const Entry e : {Entry::Template, Entry::Script, Entry::Component, Entry::Resource, Entry::Database, Entry::Folder})
        if (servesPropertyDialog(e)) {
            // One dialog is enough for the shared Properties command; the break keeps its key from
            // being listed once per kind.
            keys << QStringLiteral("mnuEditProperties");
            break;
        }
    // Commands tied to one dialog each. With a dialog for SaveAsComponent and MultipleResources,
    // for example, two keys are added and the two in between are left out.
    const std::pair<Entry, const char*> windows[] = {
        {Entry::SaveAsComponent, "mnuEditSaveAsComponent"},
        {Entry::MultipleTemplates, "mnuEditSetMultipleTemplateProperties"},
        {Entry::MultipleComponents, "mnuEditSetMultipleComponentProperties"},
        {Entry::MultipleResources, "mnuEditSetMultipleResourceProperties"}};
    for (const auto& [entry, key] : windows)
        if (servesPropertyDialog(entry)) keys << QString::fromLatin1(key);
    return keys;
}

QString ProjectTree::NodeText(const QString& key) const {
    // The lookups by key treat a missing node as a normal case: the getters give an empty string,
    // the setters do nothing. A caller that must tell a missing node from an empty caption asks
    // NodeExists.
    Node* n = m_tree.find(key);
    return n ? n->Text() : QString();
}

QString ProjectTree::NodeTag(const QString& key) const {
    Node* n = m_tree.find(key);
    return n ? n->Tag().toString() : QString();
}

void ProjectTree::SetNodeTag(const QString& key, const QString& tag) {
    if (Node* n = m_tree.find(key)) n->setTag(tag);
}

QString ProjectTree::NodeImage(const QString& key) const {
    Node* n = m_tree.find(key);
    return n ? n->Image() : QString();
}

void ProjectTree::SetNodeImage(const QString& key, const QString& image) {
    if (Node* n = m_tree.find(key)) platform::tryStep([&] { n->setImage(image); });
}

QStringList ProjectTree::NodeKeys() const {
    QStringList keys;
    // Nodes are counted from 1, so the last index is Count() itself. The keys are copied, so the
    // result stays usable when the tree changes.
    for (int i = 1; i <= m_tree.Count(); ++i) keys << m_tree.Nodes(i)->Key();
    return keys;
}

int ProjectTree::NodeType(const QString& key) const {
    Node* n = m_tree.find(key);
    // 4 stands for a key that is not in the tree; dispatchObject handles 0 template, 1 script, 2
    // resource and 3 component.
    return n ? tree::NodeType(*n) : 4;
}

std::shared_ptr<lvengine::ParameterDictionary> ProjectTree::RememberedParameters(const QString& key) const {
    // The dictionary is shared, not copied: a change made through the result is seen by the other
    // holders. Null when nothing is remembered for the key.
    auto item = m_treeInfo.GetInfoItem(key);
    return item ? item->dicParameters : nullptr;
}

int ProjectTree::RememberedCaret(const QString& key) const {
    auto item = m_treeInfo.GetInfoItem(key);
    // -1 says that no caret is remembered, which keeps it apart from position 0.
    return item ? item->lCursorInfo : -1;
}

QString ProjectTree::ExecutionKey() const { return sExecutionKey; }

void ProjectTree::SetExecutionKey(const QString& key) { sExecutionKey = key; }

QString ProjectTree::TemplateImageKey(dao::Recordset& row, bool bIgnoreBreakpoints) const {
    // Without an engine there is no breakpoint list and a null goes on in its place. The row must
    // already be positioned, since its fields are read where the cursor rests.
    lvengine::EngineTemplates* engine = m_host.Engine();
    // IsExternal can be Null in the row; it then counts as False, as the isNull test comes before
    // the conversion.
    const QVariant external = row.Fields(QStringLiteral("IsExternal")).Value();
    return GetTemplateImageKey(row.Fields(QStringLiteral("Type")).Value().toInt(),
                               !external.isNull() && external.toBool(), row.Fields(QStringLiteral("Id")).Value().toInt(),
                               bIgnoreBreakpoints, engine ? &engine->Breakpoints() : nullptr);
}

QString ProjectTree::ComponentImageKey(dao::Recordset& row, bool bIgnoreBreakpoints) const {
    lvengine::EngineTemplates* engine = m_host.Engine();
    const QVariant external = row.Fields(QStringLiteral("IsExternal")).Value();
    return GetComponentImageKey(!external.isNull() && external.toBool(), row.Fields(QStringLiteral("Id")).Value().toInt(),
                                bIgnoreBreakpoints, engine ? &engine->Breakpoints() : nullptr);
}

QString ProjectTree::SelectedText() const {
    // There may be no selection, for instance in an empty tree; the caption is then an empty
    // string.
    Node* n = m_tree.SelectedItem();
    return n ? n->Text() : QString();
}

bool ProjectTree::NodeExists(const QString& key) const { return m_tree.find(key) != nullptr; }

QString ProjectTree::SelectedKey() const {
    Node* n = m_tree.SelectedItem();
    return n ? n->Key() : QString();
}

void ProjectTree::EnsureSelectedVisible() {
    if (Node* n = m_tree.SelectedItem()) n->EnsureVisible();
}

// Fills objClipboard from the list's selected rows or from the tree's selected node. The kind
// comes from m_subSpace, not from the keys, so the last dispatched node decides it. eType is 0 for
// templates, 1 for scripts, 2 for resources, 3 for components and 5 for databases.
void ProjectTree::FillClipboard(bool bFromObjectList, classLumivardeClipboard& objClipboard) {
    if (!bFromObjectList) {
        Node* n = m_tree.SelectedItem();
        if (!n) return;
        // With no node selected the clipboard keeps its content; from here on the old content is
        // gone, even if the switch below then returns because the kind can't be taken from the
        // tree.
        objClipboard.Reset();
        const QString key = n->Key();
        lvengine::EngineProject* p = project();
        switch (m_subSpace) {
        case subspace::Template:
        case subspace::TemplateFolder: objClipboard.eType = 0; break;
        case subspace::Script:
        case subspace::ScriptFolder: objClipboard.eType = 1; break;
        case subspace::Component:
        case subspace::ComponentFolder: objClipboard.eType = 3; break;
        default: return;
        }
        // Folder keys begin with "map" in each section, so one test covers template, script and
        // component folders; IdOfKey takes the folder's number out of the key.
        if (key.startsWith(QLatin1String("map"))) {
            objClipboard.AddFolder(IdOfKey(key));
        } else if (p) {
            // The dispatcher left the main cursor on the selected object's row.
            const auto rs = m_subSpace == subspace::Component ? p->Components() : p->Templates();
            // Scripts are read through the templates recordset too, so components are the one kind
            // that needs another source here.
            objClipboard.AddItem(rs->Fields(QStringLiteral("Id")).AsLong());
        }
        return;
    }
    // An empty selection leaves the clipboard as it was, because the reset comes after this test.
    if (!m_list || m_list->selectedListItems().empty()) return;
    objClipboard.Reset();
    // Sections are accepted here and not in the tree branch above: clicking a section fills the
    // list with its children, so its rows can be selected while m_subSpace still names the
    // section.
    switch (m_subSpace) {
    case subspace::Template:
    case subspace::TemplateFolder:
    case subspace::TemplatesSection: objClipboard.eType = 0; break;
    case subspace::Script:
    case subspace::ScriptFolder:
    case subspace::ScriptsSection: objClipboard.eType = 1; break;
    case subspace::Resource:
    case subspace::ResourceFolder:
    case subspace::ResourcesSection: objClipboard.eType = 2; break;
    case subspace::Component:
    case subspace::ComponentFolder:
    case subspace::ComponentsSection: objClipboard.eType = 3; break;
    case subspace::Database:
    case subspace::DatabasesSection: objClipboard.eType = 5; break;
    default: break;
    }
    // Walks the rows by index, counted from 1, so folders and objects are added in the order the
    // list shows them. Rows whose key is neither a folder, an object nor a database are passed
    // over.
    for (int i = 1; i <= m_list->Count(); ++i) {
        commoncontrols::ListItem* item = m_list->Items(i);
        if (!item->Selected()) continue;
        const QString key = item->Key();
        if (key.startsWith(QLatin1String("map")))
            objClipboard.AddFolder(IdOfKey(key));
        else if (KindOfKey(key) == KeyKind::Object || KindOfKey(key) == KeyKind::Database)
            objClipboard.AddItem(IdOfKey(key));
    }
}

QPixmap ProjectTree::NodeImage(const QString& sKey) {
    Node* n = m_tree.find(sKey);
    commoncontrols::ImageList* images = m_tree.imageList();
    // The picture is fetched only after the image list is known to hold the node's key. A missing
    // node, image list or image gives a null pixmap, which the caller has to expect.
    if (!n || !images || n->Image().isEmpty() || !images->contains(n->Image())) return QPixmap();
    return images->Picture(n->Image());
}

QWidget* ProjectTree::Window() { return m_tree.window(); }

// ---- the dispatcher ----

void ProjectTree::disableObjectTools() {
    // The state shared by sections, the root and recycle bins, where no single object is selected.
    // A caller that wants a tool on must enable it after this call, as dispatchRecycleBin does for
    // the two empty commands.
    for (const char* id : kNonObjectTools) m_host.DisableMenu(QString::fromLatin1(id));
    m_host.DisableParamButtons();
    m_host.DisableGenerate();
    m_host.DisableMenu(QStringLiteral("mnuEditCut"));
}

// The one way from a node to the screen. It can stop early: while a release is running, when the
// database or the object in use is not released, or when there is no node of this tree. A null
// objNode means the first node. bCheckRelease False skips the database release but not that of the
// object in use.
void ProjectTree::NodeClick(Node* objNode, bool bCheckRelease, bool bSuspendMessages) {
    // The flag is cleared on every way out.
    struct InClick {
        bool& flag;
        explicit InClick(bool& f) : flag(f) { flag = true; }
        ~InClick() { flag = false; }
    } inClick(m_inNodeClick);
    bNewObjectLabelEdit = false;
    // Releasing can itself cause clicks; they are ignored here, so a release is not started inside
    // another one.
    if (m_host.ReleaseInProgress()) return;
    // The database view refused to let go. The tree has already moved its selection, so the timer
    // puts it back on the table node after this handler has ended.
    if (bCheckRelease && !m_host.ReleaseDatabase()) {
        m_nodeRestore.start();
        return;
    }
    if (!objNode) objNode = m_tree.Count() > 0 ? m_tree.Nodes(1).get() : nullptr;
    // A node of another tree is refused, since the key lookups below search m_tree.
    if (!objNode || objNode->tree() != &m_tree) return;
    // Copied before anything is released: releasing may change the tree, and the key is what finds
    // the node again.
    const QString key = objNode->Key();
    if (m_host.ObjectInUse()) {
        const QString inUse = m_host.ObjectInUseKey();
        if (!m_host.ReleaseCurrentObject(false, true)) {
            // The object stays in use: its node is selected again and nothing else loads.
            if (Node* n = m_tree.find(inUse)) m_tree.setSelectedItem(n);
            return;
        }
        // The pointer from before the release may no longer be valid, so the node is looked up
        // again; if it has gone, the click ends here.
        objNode = m_tree.find(key);
        if (!objNode) return;
    }
    m_host.ClearPanel(QStringLiteral("published"));
    // The toolbar is not redrawn during the many tool changes that follow. The guard's destructor
    // switches redrawing on again on each return and also when an exception leaves the method.
    m_host.SetToolbarRedraw(false);
    struct Redraw {
        ITreeHost& host;
        ~Redraw() { host.SetToolbarRedraw(true); }
    } redraw{m_host};
    // Starts from a common state: these tools are turned off for whichever node follows, and the
    // dispatch methods turn on again what fits their kind. A tool enabled before this point would
    // be lost if it is in this list.
    m_host.DisableWizards(false);
    for (const char* id : {"mnuEditReplace", "mnuInsertFolder", "mnuEditParameterProperties", "mnuEditDeleteParameter",
                           "mnuViewGoToDefinition", "mnuEditIndent", "mnuEditOutdent", "mnuInsertParameter",
                           "mnuEditSelectAll"})
        m_host.DisableMenu(QString::fromLatin1(id));
    m_host.DisableFormattingButtons();
    m_host.DisableMenu(QStringLiteral("mnuFileEmptyRecycleBin"));
    m_host.DisableMenu(QStringLiteral("mnuFileEmptyAllRecycleBins"));
    if (!m_host.DatacontrolDisconnected()) m_host.DisconnectDatacontrol();
    // Set once the release has succeeded, so it names the node whose content is loaded.
    // SelectCurrentNode goes back to it, and onCollapse compares the selection with it.
    m_lastClicked = key;

    // Sections, the root and bins are settled first, because Rename and Delete are switched on
    // below for the remaining kinds and must not be on for these.
    switch (KindOfKey(key)) {
    case KeyKind::Root:
    case KeyKind::Section: dispatchSectionOrRoot(*objNode, key); return;
    case KeyKind::RecycleBin: dispatchRecycleBin(*objNode, key); return;
    default: break;
    }
    // While the engine runs the host's publish mode decides the tools, so nothing for editing is
    // enabled here.
    if (engineRuns()) {
        m_host.PutInterfaceInPublishMode();
    } else {
        m_host.EnableMenu(QStringLiteral("mnuEditRename"), true);
        m_host.EnableMenu(QStringLiteral("mnuEditDelete"), true);
    }
    switch (KindOfKey(key)) {
    case KeyKind::Folder: dispatchFolder(*objNode, key); return;
    case KeyKind::Database: dispatchDatabase(*objNode, key); return;
    case KeyKind::Table: dispatchTable(key); return;
    default: dispatchObject(*objNode, key, bSuspendMessages); return;
    }
}

void ProjectTree::dispatchSectionOrRoot(Node& node, const QString& key) {
    // Set before ProcessRootClick, so the list's handlers already work with the new section when
    // its rows appear.
    m_subSpace = SubSpaceOfKey(key);
    if (engineRuns()) {
        m_host.PutInterfaceInPublishMode();
    } else {
        disableObjectTools();
        m_host.EnableCopyPaste(key);
        // Folders can be added to sections but not directly below the project root or in the
        // databases section.
        m_host.EnableMenu(QStringLiteral("mnuInsertFolder"), key != u"databases" && key != u"project");
    }
    ProcessRootClick(node);
    m_host.EnableCopyPaste(key);
}

void ProjectTree::dispatchRecycleBin(Node& node, const QString& key) {
    // Has to come before ProcessRecycleBinClick, which finds its bin through m_subSpace.
    m_subSpace = SubSpaceOfKey(key);
    ProcessRecycleBinClick(node);
    disableObjectTools();
    m_host.EnableCopyPaste(key);
    m_host.EnableMenu(QStringLiteral("mnuFileEmptyRecycleBin"), true);
    m_host.EnableMenu(QStringLiteral("mnuFileEmptyAllRecycleBins"), true);
    m_host.DisableMenu(QStringLiteral("mnuInsertFolder"));
}

void ProjectTree::ProcessRecycleBinClick(Node& objNode) {
    m_host.ShowRootSection();
    if (m_list) {
        // The list is shared with ProcessRootClick, which uses a single column. The headers are
        // therefore dropped along with the rows and built again.
        m_list->Clear();
        m_list->ClearColumnHeaders();
        m_list->AddColumnHeader(QStringLiteral("Name"), 3000);
        m_list->AddColumnHeader(QStringLiteral("Location"), 4400);
        m_list->AddColumnHeader(QStringLiteral("Deleted"), 3000);
    }
    m_host.ClearPanel(QStringLiteral("user"));
    // Null for a subspace that has no bin; the list then stays empty with its three headers.
    const RecycleBinSection* bin = RecycleBinSectionOf(m_subSpace);
    lvengine::EngineProject* p = project();
    if (m_list && bin && p) {
        // The fill asks this callback for the icon of each row, with the cursor on it. Bins 200
        // and 201 both use the template icons, 202 the component icons and 203 the resource icons;
        // the remaining bin picks by Type, where 0 gives "accessdatabase" and another value
        // "odbcdatabase".
        FillRecycleBinList(*m_list, *bin, *p, [this, bin](dao::Recordset& row) -> QString {
            switch (bin->subSpace) {
            case 200:
            case 201: return TemplateImageKey(row, true);
            case 202: return ComponentImageKey(row, true);
            case 203:
                return GetResourceImageKey(row.Fields(QStringLiteral("IsExternal")).Value(),
                                           row.Fields(QStringLiteral("ImageIsExternal")).Value());
            default:
                return row.Fields(QStringLiteral("Type")).AsLong() == 0 ? QStringLiteral("accessdatabase")
                                                                        : QStringLiteral("odbcdatabase");
            }
        });
    }
    m_history->AddKey(objNode.Key(), objNode.Text(), false);
}

// These commands build their helper for the one call and drop it afterwards. State that must
// survive the command is kept in this object or the host, never in the helper.
void ProjectTree::EditRename() { Renaming(*this, m_host).EditRename(); }
void ProjectTree::InsertFolder() { ObjectAdding(*this, m_host).InsertFolder(); }
void ProjectTree::InsertTemplate(bool bScript) { ObjectAdding(*this, m_host).InsertTemplate(bScript); }
void ProjectTree::InsertComponent() { ObjectAdding(*this, m_host).InsertComponent(); }
void ProjectTree::AddResource() { ObjectAdding(*this, m_host).AddResource(); }
std::int32_t ProjectTree::AddTemplate(int eType, const QString& sCode, const QString& sName, const QString& sParameters,
                                      std::int32_t lFolderId, const QString& sFolderKey, bool bEdit, bool bSelect) {
    // The helper takes the name as a variable it can write to; the copy keeps the caller's sName
    // unchanged.
    QString name = sName;
    return ObjectAdding(*this, m_host).AddTemplate(eType, nullptr, sCode, name, sParameters, lFolderId, sFolderKey, bEdit, bSelect);
}
void ProjectTree::EditProperties() { PropertyCommands(*this, m_host).EditProperties(); }
void ProjectTree::EditSaveAsComponent() { PropertyCommands(*this, m_host).EditSaveAsComponent(); }
void ProjectTree::FileExportResource() { PropertyCommands(*this, m_host).FileExportResource(); }
void ProjectTree::EditSetMultipleTemplateProperties() {
    PropertyCommands(*this, m_host).EditSetMultipleProperties(IPropertyDialogs::Entry::MultipleTemplates);
}
void ProjectTree::EditSetMultipleComponentProperties() {
    PropertyCommands(*this, m_host).EditSetMultipleProperties(IPropertyDialogs::Entry::MultipleComponents);
}
void ProjectTree::EditSetMultipleResourceProperties() {
    PropertyCommands(*this, m_host).EditSetMultipleProperties(IPropertyDialogs::Entry::MultipleResources);
}

void ProjectTree::SortPending() {
    // Sorting waits for the mouse, so an edited caption keeps its place while it is typed.
    if (m_pendingSort.isEmpty()) return;
    // The key is taken out before the lookup, so one request sorts at most once, even when the
    // parent has been removed in the meantime.
    const QString key = std::exchange(m_pendingSort, QString());
    if (Node* n = m_tree.find(key)) {
        SortChildNodes(m_tree, n);
        m_tree.SetRedraw(true);
    }
}

// Notes whose children SortPending will sort. An empty key means the parent of the selected node;
// with nothing selected, or the root, an earlier request stays as it is. A second request replaces
// the first.
void ProjectTree::SetPendingSort(const QString& sParentKey) {
    if (!sParentKey.isEmpty()) {
        m_pendingSort = sParentKey;
    } else if (Node* n = m_tree.SelectedItem(); n && n->Parent()) {
        m_pendingSort = n->Parent()->Key();
    }
}

namespace {
// Shows a paste that failed part-way, with what it did before.
void reportPasteFailure(int done) {
    // Reads the exception being handled, so this function may be called from inside a catch block
    // only. With done at 0 the message says that nothing was pasted; with 3 it says that 3 objects
    // and folders were pasted before the error.
    const QString description = platform::errorFromException(std::current_exception()).description();
    platform::ui::MsgBox(QStringLiteral("An error occurred while pasting.\r\n") + description +
                             (done == 0 ? QStringLiteral("\r\nNothing was pasted.")
                                        : QStringLiteral("\r\n%1 of the objects and folders were pasted before this.")
                                              .arg(done)),
                         platform::ui::mb::Exclamation);
}
}  // namespace

void ProjectTree::ProcessPasteTemplate(const classLumivardeClipboard& objClip, std::int32_t lParentFolder, bool bCopy,
                                       bool bScripts) {
    // Declared outside the try so that the catch can still ask it how much was done. What was
    // pasted before the error is reported, not undone here.
    ObjectPaste paste(*this, m_host);
    try {
        paste.ProcessPasteTemplate(objClip, lParentFolder, bCopy, bScripts);
    } catch (const std::exception&) {
        reportPasteFailure(paste.Done());
    }
}

void ProjectTree::ProcessPasteComponent(const classLumivardeClipboard& objClip, std::int32_t lParentFolder, bool bCopy) {
    // Built the same way as for templates: Done() is needed after the exception, so the helper
    // must outlive the try block.
    ObjectPaste paste(*this, m_host);
    try {
        paste.ProcessPasteComponent(objClip, lParentFolder, bCopy);
    } catch (const std::exception&) {
        reportPasteFailure(paste.Done());
    }
}

void ProjectTree::RestoreSelection() { BinCommands(*this, m_host).RestoreSelection(); }
void ProjectTree::EmptyRecycleBin() { BinCommands(*this, m_host).EmptyRecycleBin(); }
void ProjectTree::EmptyAllRecycleBins() { BinCommands(*this, m_host).EmptyAllRecycleBins(); }

bool ProjectTree::EditDeleteObject(const classLumivardeClipboard* objItems) {
    // A null objItems means the selected node, otherwise the objects of the clipboard are deleted;
    // the result comes straight from the helper.
    return ObjectRemoval(*this, m_host).EditDeleteObject(objItems);
}

bool ProjectTree::MoveToRecycleBin(dao::Recordset& rsSource, dao::Recordset& rsBin, const QString& sPath) {
    return tree::MoveToRecycleBin(rsSource, rsBin, sPath);
}

QString ProjectTree::GetFullPath(const QString& sNodeKey) const {
    // An empty path means that the key has no node.
    Node* n = m_tree.find(sNodeKey);
    return n ? tree::GetFullPath(*n) : QString();
}

void ProjectTree::RemoveNode(const QString& sNodeKey) {
    // Tested first, so callers may pass the key of a node that has already gone.
    if (m_tree.find(sNodeKey)) m_tree.Remove(sNodeKey);
}

void ProjectTree::dispatchFolder(Node& node, const QString& key) {
    // In publish mode a folder changes neither m_subSpace nor the list; the method ends with the
    // host's tool state.
    if (engineRuns()) {
        m_host.PutInterfaceInPublishMode();
        return;
    }
    // The kind of folder decides three things: Properties is enabled for template folders alone,
    // the running buttons are set for template and script folders, and for other folders the
    // generate tools are turned off instead.
    const int kind = SubSpaceOfKey(key);
    switch (kind) {
    case subspace::TemplateFolder:
        m_host.EnableMenu(QStringLiteral("mnuEditProperties"), true);
        m_subSpace = kind;
        m_host.SetRunningButtons(0, false);
        break;
    case subspace::ScriptFolder:
        m_host.SetRunningButtons(0, false);
        m_host.DisableMenu(QStringLiteral("mnuEditProperties"));
        m_subSpace = kind;
        break;
    default:
        m_host.DisableMenu(QStringLiteral("mnuEditProperties"));
        m_subSpace = kind;
        m_host.DisableGenerate();
        break;
    }
    m_host.EnableMenu(QStringLiteral("mnuInsertFolder"), true);
    for (const char* id : {"mnuEditCompleteCode", "mnuEditResetResourceHeightAndWidth", "mnuFileExportResource",
                           "mnuFileReleaseCurrent", "mnuFileReleaseWithoutSave", "mnuFileSaveCurrentObject",
                           "mnuViewRelationships", "mnuEditSaveAsComponent"})
        m_host.DisableMenu(QString::fromLatin1(id));
    m_host.DisableParamButtons();
    m_host.EnableMenu(QStringLiteral("mnuEditDelete"), true);
    // A folder is shown like a section: its direct children become the rows of the list. The copy
    // and paste tools are set after that, from the folder's own key.
    ProcessRootClick(node);
    m_host.EnableCopyPaste(key);
}

// Shows a database and its tables. The row is checked first, because another process may have
// deleted it while its node was still in the tree.
void ProjectTree::dispatchDatabase(Node& node, const QString& key) {
    m_subSpace = subspace::Database;
    lvengine::EngineProject* p = project();
    const std::int32_t id = IdOfKey(key);
    try {
        if (p && !MiscInterfaceFunctions::SeekExistingRecord(*p->Databases(), id, true)) {
            // The node is destroyed here, and with it the reference this method was given, so
            // nothing may touch node afterwards. The tree's new selection is dispatched in its
            // place and the method returns.
            m_tree.Remove(&node);
            m_host.DisableResourceButtons();
            NodeClick(m_tree.SelectedItem(), true, false);
            return;
        }
        m_history->AddKey(key, node.Text(), false);
        if (!engineRuns()) m_host.DisableGenerate();
    } catch (const Error& e) {
        // A failure while looking up the row is shown, but does not end the click: the tools and
        // the list are still set up below.
        platform::ui::MsgBox(e.description(), platform::ui::mb::Exclamation, platform::ui::ProductTitle());
    }
    m_host.DisableResourceButtons();
    // Ends the click when the selection is no longer on this node, so the list is not filled for a
    // node the user is not on.
    if (m_tree.SelectedItem() != &node) return;
    ProcessRootClick(node);
    if (engineRuns()) {
        m_host.PutInterfaceInPublishMode();
    } else {
        m_host.EnableMenu(QStringLiteral("mnuEditProperties"), true);
        for (const char* id2 : {"mnuFileReleaseCurrent", "mnuFileReleaseWithoutSave", "mnuFileSaveCurrentObject",
                                "mnuInsertFolder"})
            m_host.DisableMenu(QString::fromLatin1(id2));
        m_host.DisableGenerate();
    }
    m_host.DisableParamButtons();
    for (const char* id2 : {"mnuEditCompleteCode", "mnuEditResetResourceHeightAndWidth", "mnuFileExportResource",
                            "mnuFileReleaseCurrent"})
        m_host.DisableMenu(QString::fromLatin1(id2));
    m_host.EnableMenu(QStringLiteral("mnuViewRelationships"), true);
    for (const char* id2 : {"mnuEditIndent", "mnuEditOutdent", "mnuEditCopy"}) m_host.DisableMenu(QString::fromLatin1(id2));
    // A database goes to its bin through the table view only.
    m_host.EnableMenu(QStringLiteral("mnuEditDelete"), m_host.ServesRemoveDatabase());
    m_host.DisableMenu(QStringLiteral("mnuEditSaveAsComponent"));
}

// Sets the tools for a table before the host opens it, so they are already right while the table
// loads.
void ProjectTree::dispatchTable(const QString& key) {
    m_subSpace = subspace::Table;
    if (engineRuns()) {
        m_host.PutInterfaceInPublishMode();
    } else {
        for (const char* id : {"mnuEditProperties", "mnuFileReleaseCurrent", "mnuFileReleaseWithoutSave",
                               "mnuFileSaveCurrentObject", "mnuEditRename", "mnuEditDelete"})
            m_host.DisableMenu(QString::fromLatin1(id));
        m_host.DisableResourceButtons();
        m_host.DisableParamButtons();
        m_host.DisableGenerate();
        for (const char* id : {"mnuViewRelationships", "mnuInsertFolder", "mnuEditCopy", "mnuEditSaveAsComponent"})
            m_host.DisableMenu(QString::fromLatin1(id));
    }
    // A False from the host means that the table was not settled there: it goes into the history,
    // and its key is noted in sTableKey, the node onNodeRestore selects again when a later click
    // can't release the database.
    if (!m_host.ProcessTableClick(key)) {
        Node* n = m_tree.find(key);
        m_history->AddKey(key, n ? n->Text() : QString(), false);
        sTableKey = key;
    }
}

bool ProjectTree::ObjectRowExists(const QString& key, int kind) {
    // Tells whether the row behind an object node still exists. When it does, the recordset rests
    // on it, and dispatchObject and FillClipboard read the current row from there. When it
    // doesn't, the node is removed as well, so a caller must not use its node pointer or reference
    // after a False.
    lvengine::EngineProject* p = project();
    if (!p) return false;
    // Scripts share the templates recordset, so each kind other than component and resource ends
    // up there.
    std::shared_ptr<dao::Recordset> rs = kind == subspace::Component  ? p->Components()
                                         : kind == subspace::Resource ? p->Resources()
                                                                      : p->Templates();
    if (MiscInterfaceFunctions::SeekExistingRecord(*rs, IdOfKey(key), true)) return true;
    // Another process removed the row: its node goes, and so does a breakpoint on it.
    if (Node* n = m_tree.find(key)) m_tree.Remove(n);
    // The engine may be absent. Breakpoints of components are filed under 1, those of templates
    // and scripts under 0; nothing is removed for resources.
    if (lvengine::EngineTemplates* engine = m_host.Engine()) {
        if (kind == subspace::Component)
            engine->Breakpoints().Remove(1, IdOfKey(key));
        else if (kind != subspace::Resource)
            engine->Breakpoints().Remove(0, IdOfKey(key));
    }
    return false;
}

void ProjectTree::dispatchObject(Node& node, const QString& key, bool bSuspendMessages) {
    // Which of the four kinds an object is comes from where its node stands in the tree; another
    // value ends the click without loading anything.
    const int section = tree::NodeType(node);
    const std::int32_t id = IdOfKey(key);
    lvengine::EngineProject* p = project();
    // Puts the object into the history under the name in its row, which can be newer than the
    // caption. A Null name gives an empty string; if the field can't be read, the node's caption
    // is used.
    auto recordName = [&](const std::shared_ptr<dao::Recordset>& rs) {
        QString name = node.Text();
        try {
            const QVariant v = rs->Fields(QStringLiteral("Name")).Value();
            name = v.isNull() ? QString() : v.toString();
        } catch (const Error&) {
        }
        m_history->AddKey(key, name, false);
    };
    // The kind, the clipboard tools and the row check of every object; a row another process
    // removed takes its node with it and the node the tree selects instead is dispatched.
    auto rowOfKind = [&](int kind) {
        m_subSpace = kind;
        m_host.EnableCopyPaste(key);
        // Also False without an open project, so code after a True may use p without testing it.
        // After a False the caller must return at once: node may be gone and another node has been
        // dispatched.
        if (ObjectRowExists(key, kind)) return true;
        NodeClick(m_tree.SelectedItem(), true, false);
        return false;
    };
    switch (section) {
    case 0:
    case 1: {
        const bool script = section == 1;
        if (!rowOfKind(script ? subspace::Script : subspace::Template)) return;
        // The parameter keeps the two uses apart: for scripts the search scope, kind 3, is set in
        // here, while templates get theirs, kind 1, after loading.
        auto enableObjectTools = [&](bool templateTools) {
            for (const char* t : {"mnuViewPrevious", "mnuEditProperties", "mnuFileReleaseCurrent",
                                  "mnuFileReleaseWithoutSave", "mnuFileSaveCurrentObject"})
                m_host.EnableMenu(QString::fromLatin1(t), true);
            m_host.EnablePublishAgain();
            m_host.DisableMenu(QStringLiteral("mnuViewGoToDefinition"));
            m_host.DisableResourceButtons();
            for (const char* t : {"mnuEditDelete", "mnuViewRelationships"}) m_host.EnableMenu(QString::fromLatin1(t), true);
            if (!templateTools) m_host.ResetSearchScope(3, id);
            for (const char* t : {"mnuInsertParameter", "mnuInsertFolder", "mnuEditCopy"})
                m_host.EnableMenu(QString::fromLatin1(t), true);
        };
        // Templates get their tools before they are loaded, scripts after, so for a script these
        // settings have the last word over what loading changed.
        if (!script) {
            if (engineRuns())
                m_host.PutInterfaceInPublishMode();
            else
                enableObjectTools(true);
        }
        // The host loads the object from the row the recordset rests on, so nothing may move the
        // cursor between the row check and this call. When it answers False, the history entry is
        // made here.
        if (!m_host.ProcessTemplateComponentClick(key, p->Templates(), bSuspendMessages)) recordName(p->Templates());
        if (!script) m_host.ResetSearchScope(1, id);
        m_host.SetRunningButtons(0, true);
        if (script) {
            if (engineRuns())
                m_host.PutInterfaceInPublishMode();
            else
                enableObjectTools(false);
        }
        return;
    }
    case 2:
        if (!rowOfKind(subspace::Resource)) return;
        // Resources have no running buttons and no search scope: the resource tools are enabled,
        // or in publish mode unlocking the edit pane is turned off.
        if (engineRuns()) {
            m_host.PutInterfaceInPublishMode();
            m_host.DisableMenu(QStringLiteral("mnuEditUnlockEditPane"));
        } else {
            m_host.EnableResourceButtons();
            m_host.DisableGenerate();
        }
        if (!m_host.ProcessResourcesClick(key)) recordName(p->Resources());
        return;
    case 3:
        if (!rowOfKind(subspace::Component)) return;
        // Running buttons are set for a component only while the engine runs; otherwise generating
        // is turned off, and the breakpoint tools are turned on with the editing ones.
        if (engineRuns()) {
            m_host.PutInterfaceInPublishMode();
            m_host.SetRunningButtons(0, true);
        } else {
            m_host.DisableGenerate();
            for (const char* t : {"mnuDebugBreakpoint", "mnuDebugClearBreakpoints", "mnuEditDelete", "mnuViewPrevious",
                                  "mnuEditProperties", "mnuFileReleaseCurrent", "mnuFileReleaseWithoutSave",
                                  "mnuFileSaveCurrentObject"})
                m_host.EnableMenu(QString::fromLatin1(t), true);
            m_host.DisableMenu(QStringLiteral("mnuViewGoToDefinition"));
            for (const char* t : {"mnuViewRelationships", "mnuInsertParameter", "mnuInsertFolder", "mnuEditCopy"})
                m_host.EnableMenu(QString::fromLatin1(t), true);
        }
        // Scope kind 2 is the component, set before loading and in both modes.
        m_host.ResetSearchScope(2, id);
        if (!m_host.ProcessTemplateComponentClick(key, p->Components(), bSuspendMessages)) recordName(p->Components());
        return;
    default: return;
    }
}

// Selects a node in code and dispatches it as if it had been clicked. An empty key, or bSelected,
// means the node already selected, or the project root when there is none. The result is the key
// that was asked for or found, even when its node is missing or an Error cut the click short.
QString ProjectTree::ClickSelectedNodeKey(const QString& key, bool bCodeFocus, bool bSelected) {
    QString sKey = key;
    try {
        if (!sKey.isEmpty() && !bSelected) {
            Node* n = m_tree.find(sKey);
            // An unknown key changes nothing: the selection stays and no click is made.
            if (!n) return sKey;
            m_tree.setSelectedItem(n);
        } else {
            if (!m_tree.SelectedItem()) m_tree.setSelectedItem(m_tree.find(QStringLiteral("project")));
            if (!m_tree.SelectedItem()) return sKey;
            sKey = m_tree.SelectedItem()->Key();
        }
        m_inNodeClick = true;
        // Looked up by key rather than taken from the selection, because setting the selection
        // need not have left it on this node.
        NodeClick(m_tree.find(sKey), true, false);
        m_inNodeClick = false;
        // Read again after the click, which can end on another node, for instance when the
        // object's row had been deleted. The context node follows what is really selected.
        if (Node* sel = m_tree.SelectedItem()) {
            sel->EnsureVisible();
            m_contextNode = sel->Key();
        }
        if (bCodeFocus) {
            m_host.EnableTemplateTextButtons();
            m_host.FocusCodeEditor();
        }
    } catch (const Error&) {
        m_inNodeClick = false;
    }
    return sKey;
}

void ProjectTree::ClickSelectedNode(const QString& key, bool bCodeFocus, bool bSelected) {
    ClickSelectedNodeKey(key, bCodeFocus, bSelected);
}

void ProjectTree::MakeSubspaceVisible(Node* objNode) {
    if (!objNode) return;
    try {
        // The last child is scrolled into view first and the node itself second, so when they
        // don't fit together the node wins. The test for children protects back(), which needs a
        // list that is not empty.
        if (objNode->Expanded() && objNode->Children() > 0) objNode->childNodes().back()->EnsureVisible();
        objNode->EnsureVisible();
    } catch (const Error&) {
    }
}

// ---- the tree's handlers ----

void ProjectTree::SelectCurrentNode() {
    Node* selected = m_tree.SelectedItem();
    // Brings the selection back to the node whose content is loaded. Nothing is dispatched, as
    // that content is already on the screen.
    if (selected && selected->Key() == m_lastClicked) return;
    if (Node* current = m_tree.find(m_lastClicked)) m_tree.setSelectedItem(current);
}

void ProjectTree::WindowDragOver(const platform::ui::DragContext& drag) { m_drag->WindowDragOver(drag); }

void ProjectTree::SetDragging(bool on) {
    bDragging = on;
    // A new drag starts without a node from an earlier one; ending a drag leaves the node for
    // whoever handles the drop.
    if (on) m_drag->objDragNode.clear();
}

void ProjectTree::onNodeClick(Node& node) {
    NodeClick(&node, true, false);
    bKeepTreeFocus = false;
}

void ProjectTree::onCollapse(Node&) {
    // Set even while the tree is being built; only the dispatch below is held back then.
    bJustCollapsed = true;
    if (m_building) return;
    Node* sel = m_tree.SelectedItem();
    // Collapsing a branch can move the selection from a hidden child to the collapsed node without
    // a click. The comparison with m_lastClicked finds that case and loads the new node; a
    // collapse elsewhere in the tree loads nothing.
    if (sel && sel->Key() != m_lastClicked) NodeClick(sel, true, false);
}

void ProjectTree::onExpand(Node& node) {
    // Database nodes are filled when they are opened, not when the tree is built, so only keys
    // beginning with "dbId=" need work here.
    if (m_building || !node.Key().startsWith(u"dbId=")) return;
    if (lvengine::EngineProject* p = project()) {
        databases::DatabaseTreeContext context{&m_host, [this] { NodeClick(m_tree.SelectedItem(), true, false); }};
        databases::FillDelayedDatabase(node, m_tree, *p, context);
    }
}

void ProjectTree::ExpandDatabasesInTree() {
    lvengine::EngineProject* p = project();
    if (!p) return;
    databases::DatabaseTreeContext context{&m_host, [this] { NodeClick(m_tree.SelectedItem(), true, false); }};
    // The result is remembered in bDatabasesExpanded, which InitTreeProject sets back to False for
    // a new tree.
    bDatabasesExpanded = databases::ExpandDatabasesInTree(m_tree, *p, context);
}

void ProjectTree::onGotFocus() {
    // With an object's code on screen the focus goes on to the editor, unless bKeepTreeFocus asked
    // for it to stay. That flag counts for one focus change and is cleared either way.
    if (!bKeepTreeFocus && m_host.TemplatePaneVisible()) m_host.FocusCodeEditor();
    bKeepTreeFocus = false;
}

void ProjectTree::onKeyDown(int& keyCode, int) {
    if (keyCode == platform::ui::vbKey::F1) {
        modShared::ShowHelp(kHelpContextTree, m_tree.window());
    } else if (keyCode == platform::ui::vbKey::Tab) {
        // Tab leaves the tree for the code editor when it is visible, otherwise for the object
        // list. Setting the key to 0 keeps it from being handled a second time.
        if (m_host.TemplatePaneVisible())
            m_host.FocusCodeEditor();
        else
            m_host.FocusObjectList();
        keyCode = 0;
    }
}

void ProjectTree::onNodeRestore() {
    m_nodeRestore.stop();
    // Goes back to the last table opened after a click that could not release the database. If its
    // node has gone the selection stays where it is.
    if (Node* n = m_tree.find(sTableKey)) m_tree.setSelectedItem(n);
}

// ---- the object list ----

void ProjectTree::ProcessRootClick(Node& objNode) {
    // Shows the direct children of a section, folder, database or the root in the list. Each row
    // takes the key of its node, so a row can later be opened, copied or deleted by that key.
    m_host.ShowRootSection();
    if (m_list) {
        m_list->Clear();
        m_list->ClearColumnHeaders();
        m_list->AddColumnHeader(QStringLiteral("Name"), 3000);
        for (Node* child : objNode.childNodes()) {
            try {
                m_list->Add(0, child->Key(), child->Text(), child->Image());
            } catch (const Error&) {
                // An icon the list doesn't know must not lose the row, so it is added again
                // without one.
                m_list->Add(0, child->Key(), child->Text());
            }
        }
    }
    m_host.ClearPanel(QStringLiteral("user"));
    m_history->AddKey(objNode.Key(), objNode.Text(), false);
}

QStringList ProjectTree::ListSelectedKeys() const {
    QStringList keys;
    if (!m_list) return keys;
    // The keys are copied, so they stay good when a command changes the list while working through
    // them.
    for (commoncontrols::ListItem* item : m_list->selectedListItems()) keys << item->Key();
    return keys;
}

void ProjectTree::onListDblClick() {
    // The rows of a recycle bin can't be opened; the bins' subspaces lie from DeletedTemplates
    // upwards.
    if (!m_list || m_subSpace >= subspace::DeletedTemplates) return;
    commoncontrols::ListItem* item = m_list->SelectedItem();
    // In a list with multiple selection the current row may be unselected, so both are tested
    // before it is opened.
    if (!item || !item->isSelected()) return;
    ClickSelectedNode(item->Key(), true, false);
}

void ProjectTree::onListGotFocus() {
    // These tools act on the tree's node, so they go off when the user turns to the list.
    for (const char* id : {"mnuEditProperties", "mnuFileReleaseCurrent", "mnuEditRename", "mnuEditDelete"})
        m_host.DisableMenu(QString::fromLatin1(id));
}

void ProjectTree::onListItemClick() { m_host.EnableCopyPasteList(); }

// ---- histories and the go-to bar ----

void ProjectTree::ResetHistories() {
    // Both histories and the remembered parameters and carets hold keys of nodes; they are dropped
    // together so that none points into another project.
    m_history = std::make_unique<classHistory>();
    m_publishHistory = std::make_unique<classHistory>();
    m_treeInfo.Clear();
}

void ProjectTree::Back() {
    // The entry may name a node that has since been removed; ClickSelectedNodeKey then leaves the
    // selection alone.
    if (m_history->BackPossible()) ClickSelectedNode(m_history->Back(), true, false);
}

void ProjectTree::Forward() {
    if (m_history->ForwardPossible()) ClickSelectedNode(m_history->Forward(), true, false);
}

void ProjectTree::GoToHistoryEntry(const QString& sEntry) {
    const QString key = classHistory::EntryKey(sEntry);
    const std::int32_t position = classHistory::EntryPosition(sEntry);
    // The click below would otherwise add the entry as a new one. Adding is switched on again
    // before the position is set, and also when the node no longer exists.
    m_history->bIgnoreAdds = true;
    if (NodeExists(key)) {
        ClickSelectedNode(key, true, false);
        m_history->bIgnoreAdds = false;
        m_history->SetCurrent(position);
    } else {
        m_history->bIgnoreAdds = false;
    }
}

void ProjectTree::ClearHistoryObjects(platform::toolbars::ToolBarManager& tools, const QString& sMenuPrefix) {
    // The ids are gathered first and removed afterwards, because removing a tool while counting
    // through them would shift the ones behind it and skip some.
    QStringList ids;
    for (int i = 1; i <= tools.ToolCount(); ++i) {
        const QString& id = tools.ToolItem(i).ID();
        if (id.startsWith(sMenuPrefix, Qt::CaseSensitive)) ids << id;
    }
    for (const QString& id : ids) tools.RemoveTool(id);
}

// Rebuilds a history button's menu from entries separated by a zero character. True when at least
// one item was added, so the caller knows whether there is anything to show; False also when an
// Error occurred, and the menu may then be partly filled.
bool ProjectTree::FillHistoryButtonMenu(platform::toolbars::ToolBarManager& tools, const QString& popupKey,
                                        const QString& sList, const QString& sMenuPrefix, bool bWithFolders) {
    try {
        tools.Tools(popupKey).Menu().Clear();
        ClearHistoryObjects(tools, QStringLiteral("mnuObject"));
        const QStringList entries = sList.isEmpty() ? QStringList() : sList.split(QChar(0));
        // The limit of 25 counts the entries looked at, not the items placed: with 40 entries, 25
        // are read, and skipped ones are not made up for by later ones.
        const int n = std::min<int>(25, static_cast<int>(entries.size()));
        QStringList placed;
        bool added = false;
        for (int i = 1; i <= n; ++i) {
            const QString& entry = entries[i - 1];
            const QString key = classHistory::EntryKey(entry);
            Node* node = m_tree.find(key);
            // Entries of removed nodes are left out, and an object visited several times is listed
            // once, at its first place in the list.
            if (!node || placed.contains(key)) continue;
            // Templates, scripts or components, databases and tables are told by their key prefix;
            // folders beginning with "mapt" or "mapm" count only when bWithFolders asks for them.
            const bool rightKind = key.startsWith(u"tId=") || key.startsWith(u"cId=") || key.startsWith(u"pId=") ||
                                   key.startsWith(u"dbId=") || key.startsWith(u"tbId=") ||
                                   (bWithFolders && (key.startsWith(u"mapt") || key.startsWith(u"mapm")));
            if (!rightKind) continue;
            // Numbered by the entry's place, so gaps are normal: if entry 2 is skipped, the ids
            // end in 1 and 3.
            const QString id = sMenuPrefix + QString::number(i);
            platform::toolbars::Tool& tool = tools.AddTool(id, platform::toolbars::ToolKind::Button);
            if (m_tree.imageList() && !node->Image().isEmpty()) tool.setPicture(m_tree.imageList()->Picture(node->Image()));
            tool.setCaption(node->Text());
            // The whole entry goes into the tag, not just the key, because GoToHistoryEntry also
            // reads the position from it.
            tool.setTag(entry);
            tools.Tools(popupKey).Menu().Add(id);
            placed << key;
            added = true;
        }
        return added;
    } catch (const Error&) {
        return false;
    }
}

void ProjectTree::attachGotoBar(commoncontrols::ToolBar& tlbGoto) {
    struct Def {
        const char* key;
        const char* tip;
        const char* image;
    };
    const Def defs[] = {{"templates", "Go To Templates Section", "gototemplates"},
                        {"scripts", "Go To Publication Scripts Section", "gotoscripts"},
                        {"components", "Go To Components Section", "gotocomponents"},
                        {"resources", "Go To Resources Section", "gotoresources"},
                        {"databases", "Go To Database Section", "gotodatabases"},
                        {nullptr, nullptr, nullptr},
                        {"findintree", "Find An Object In The Project Tree", "findintree"},
                        {"collapse", "Collapse The Project Tree", "collapse"}};
    for (const Def& d : defs) {
        // The row without a key stands for a separator; it has to be caught before its null texts
        // are used.
        if (!d.key) {
            tlbGoto.Add(QString(), QString(), commoncontrols::tbrSeparator);
            continue;
        }
        commoncontrols::Button& b = tlbGoto.Add(QString::fromLatin1(d.key), QString::fromLatin1(d.tip));
        b.setToolTipText(QString::fromLatin1(d.tip));
        // A picture missing from the image list is no reason to lose the button; it stays usable
        // with its caption and tip.
        try {
            b.setImage(QString::fromLatin1(d.image));
        } catch (const Error&) {
        }
    }
    connect(&tlbGoto, &commoncontrols::ToolBar::ButtonClick, this,
            [this](commoncontrols::Button& b) { GotoButtonClick(b.Key()); });
}

void ProjectTree::GotoButtonClick(const QString& sKey) {
    QString node;
    // The buttons carry the names of their sections, but the scripts section has the node key
    // "make", so the names are mapped here. A key that is neither a section, findintree nor
    // collapse does nothing.
    if (sKey == u"templates")
        node = QStringLiteral("templates");
    else if (sKey == u"scripts")
        node = QStringLiteral("make");
    else if (sKey == u"components")
        node = QStringLiteral("components");
    else if (sKey == u"resources")
        node = QStringLiteral("resources");
    else if (sKey == u"databases")
        node = QStringLiteral("databases");
    if (!node.isEmpty()) {
        // The section's children are scrolled into view before it is clicked; the click then makes
        // sure that the selected node itself is visible.
        MakeSubspaceVisible(m_tree.find(node));
        ClickSelectedNode(node, true, false);
    } else if (sKey == u"findintree") {
        const QString key = m_host.FindObject(true);
        // An empty key means that the search gave no object, and the selection stays. Passing it
        // on would click the selected node again.
        if (!key.isEmpty()) ClickSelectedNode(key, true, false);
    } else if (sKey == u"collapse") {
        CollapseProjectTree(m_tree);
    }
}

}  // namespace tree
