/*
 * Carries a drag from the mouse press to the drop, for nodes of the project tree and for items of
 * its object list. The press handlers record a candidate, and the move handlers turn it into
 * objDragNode and objDragClipboard before calling the drag starter. DragOver and Tick then set the
 * tree's drop highlight, which DragDrop takes as its target instead of the drop position. Nodes
 * are kept between events as keys and looked up again, so one that has gone gives null and not a
 * dangling pointer.
 */
#include "tree/TreeDragDrop.h"

#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "store/FolderPaths.h"
#include "store/ProjectObject.h"
#include "tree/ITreeHost.h"
#include "tree/NodeKeys.h"
#include "tree/ObjectPaste.h"
#include "tree/ProjectTree.h"
#include "tree/TreeHelpers.h"

#include <cmath>
#include <cstdlib>

namespace tree {

namespace {

using commoncontrols::Node;
namespace ui = platform::ui;

// The folder prefix and section key that take a drop of a node of the section.
struct SectionTargets {
    // The number NodeType gives for the section. Its results 4 and -1 have no row here, so nodes
    // of those kinds find no drop target.
    int section;
    // Null, like sectionKey, when nothing but the section's bin takes a drop.
    const char* folderPrefix;
    const char* sectionKey;
};
const SectionTargets kTargets[] = {
    {0, "mapt", "templates"}, {1, "mapm", "make"}, {2, "mapp", "resources"}, {3, "mapc", "components"},
    // Content databases are moved by no routine: only their bin takes them.
    {5, nullptr, nullptr},
};

// Section nodes and recycle bins match none of these prefixes, so they stay where they are.
bool draggable(const QString& key) {
    for (const char* p : {"mapt", "mapm", "mapc", "mapp", "tId=", "cId=", "pId=", "dbId=", "tbId="})
        if (key.startsWith(QLatin1String(p))) return true;
    return false;
}

}  // namespace

TreeDragDrop::TreeDragDrop(ProjectTree& tree, ITreeHost& host) : QObject(&tree), m_tree(tree), m_host(host) {
    tmrDragDrop.setInterval(100);
    connect(&tmrDragDrop, &QTimer::timeout, this, &TreeDragDrop::Tick);
}

// Tests the highlighted candidate, not the whole move. A dragged folder can pass as its own
// target, which DragDrop treats as a click, and a circular move is only reported there, through
// kCircularMove.
bool TreeDragDrop::IsDropTarget(const Node& node) const {
    // Every drop onto the tree moves or deletes: a project open read-only takes none.
    if (GlobalRoutines::ProjectIsReadOnly()) return false;
    Node* dragged = m_tree.tree().find(objDragNode);
    if (!dragged) return false;
    const int section = NodeType(*dragged);
    if (NodeType(node) != section) return false;
    // The direct parent is refused because the object already lies there; a grandparent folder is
    // still accepted.
    if (dragged->Parent() && dragged->Parent()->Key() == node.Key()) return false;
    const QString key = node.Key();
    for (const SectionTargets& t : kTargets) {
        if (t.section != section) continue;
        // Must come before the folderPrefix test, or the row with null keys would refuse its bin
        // as well.
        if (key.startsWith(QLatin1String("deleted"))) return true;
        if (!t.folderPrefix) return false;
        return key.startsWith(QLatin1String(t.folderPrefix)) || key == QLatin1String(t.sectionKey);
    }
    return false;
}

void TreeDragDrop::MouseDown(int button, int, double x, double y) {
    TreeView& tvw = m_tree.tree();
    Node* node = tvw.HitTest(x, y);
    // Cleared before the node is checked, so a press on empty space cannot leave an earlier press
    // armed for MouseMove.
    bMouseDownOnNode = false;
    m_tree.bKeepTreeFocus = true;
    if (!node) return;
    m_tree.setContextNode(node->Key());
    lMouseDownX = static_cast<int>(std::lround(x));
    lMouseDownY = static_cast<int>(std::lround(y));
    bMouseDownOnNode = true;
    // The right button opens the node and shows its pop-up.
    if (button == 2) {
        m_tree.ClickSelectedNode(node->Key(), false, false);
        m_host.ShowPopup(m_tree.objContextNode());
    }
}

void TreeDragDrop::MouseMove(int button, int, double x, double y) {
    TreeView& tvw = m_tree.tree();
    try {
        Node* under = tvw.HitTest(x, y);
        m_tree.SortPending();
        const QString context = m_tree.objContextNode();
        // Each axis counts by itself: after a press at x = 1000, a pointer at 1045 has not moved
        // yet and one at 1046 has.
        const bool moved = std::abs(lMouseDownX - x) > 45 || std::abs(lMouseDownY - y) > 45 || !under;
        if (button == 1 && !m_tree.bJustCollapsed && !m_tree.bDragging && !context.isEmpty() && bMouseDownOnNode &&
            moved) {
            if (m_host.EngineRunning()) return;
            objDragNode = context;
            // An empty objDragListItem is how DragDrop tells a drag begun in the tree from one
            // begun in the list.
            objDragListItem.clear();
            objDragClipboard.Reset();
            if (Node* node = tvw.find(context); node && draggable(context)) {
                m_tree.bDragging = true;
                bDropAllowed = true;
                objDragClipboard.eType = NodeType(*node);
                // Folders and items go into separate sets of the clipboard. A tbId= node enters
                // neither, so its clipboard carries only the section number.
                if (context.startsWith(QLatin1String("map")))
                    objDragClipboard.AddFolder(IdOfKey(context));
                else if (!context.startsWith(QLatin1String("tbId=")))
                    objDragClipboard.AddItem(IdOfKey(context));
                // The drag state is complete before this call, because a QDrag run inside it can
                // deliver the drop before it returns.
                if (m_start) {
                    ui::NodePayload payload = ui::NodePayload::Make(tvw, {context});
                    payload.text = node->Text();
                    payload.parentText = node->Parent() ? node->Parent()->Text() : QString();
                    payload.isQuery = node->Tag().toString() == u"1";
                    m_start(payload);
                }
            } else {
                objDragNode.clear();
            }
        }
        // A collapse holds back one move event only; the next one may start a drag.
        if (m_tree.bJustCollapsed) m_tree.bJustCollapsed = false;
    } catch (const std::exception&) {
    }
    // Stands outside the try block so that it also runs after a failure. A move without a button
    // means the drag is over, and a stale bDragging would block the next one.
    if (button == 0 && m_tree.bDragging) {
        objDragNode.clear();
        objDragClipboard.Reset();
        m_tree.bDragging = false;
    }
}

void TreeDragDrop::ListMouseDown(int, int shift, double x, double y) {
    ListView* list = m_tree.list();
    if (!list) return;
    bMouseDownOnNode = false;
    m_tree.bDragging = false;
    m_tree.bKeepTreeFocus = true;
    commoncontrols::ListItem* item = list->HitTest(x, y);
    if (!item) return;
    if (item->Selected()) {
        // A selection of several items stays, so all of them can be dragged.
        objListPressedItem = item->Key();
    } else if (shift != 2) {
        // The old selection is dropped at the press because ListMouseMove later drags whatever is
        // selected at that moment.
        for (commoncontrols::ListItem* selected : list->selectedListItems()) selected->setSelected(false);
        list->setSelectedItem(item);
        item->setSelected(true);
        objListPressedItem = item->Key();
    }
    // With Ctrl alone the list's own Ctrl-click applies and the candidate stays.
    lMouseDownX = static_cast<int>(std::lround(x));
    lMouseDownY = static_cast<int>(std::lround(y));
    bMouseDownOnNode = true;
}

void TreeDragDrop::ListMouseMove(int button, int, double x, double y) {
    ListView* list = m_tree.list();
    if (!list) return;
    try {
        // No distance is required here, unlike in MouseMove: the first left-button move over an
        // item starts the drag, and bDragging keeps later moves from starting it again.
        if (objListPressedItem.isEmpty() || button != 1 || m_tree.bDragging || !list->HitTest(x, y)) return;
        objDragListItem = objListPressedItem;
        m_tree.bDragging = true;
        m_tree.FillClipboard(true, objDragClipboard);
        // Assigning a list, even an empty one, marks a list drag as running for ListDragOver;
        // endDrag resets it.
        colDragSelection = QStringList();
        for (commoncontrols::ListItem* selected : list->selectedListItems()) *colDragSelection << selected->Key();
        Node* node = m_tree.tree().find(objDragListItem);
        if (!node)
            throw platform::Error(platform::err::InvalidProcedureCall, QStringLiteral("frmMain.lvwRoot_MouseMove"),
                                  QStringLiteral("The list item %1 has no node in the tree.").arg(objDragListItem));
        // The pressed item's node stands for the whole selection from here on: IsDropTarget checks
        // its section and parent alone.
        objDragNode = node->Key();
        bDropAllowed = true;
        if (m_start) {
            ui::NodePayload payload = ui::NodePayload::Make(*list, *colDragSelection);
            // Puts the pressed item first and keeps the others in order: A, B, C with B pressed
            // becomes B, A, C.
            payload.keys.removeAll(objDragListItem);
            payload.keys.prepend(objDragListItem);
            payload.text = node->Text();
            payload.parentText = node->Parent() ? node->Parent()->Text() : QString();
            m_start(payload);
        }
    } catch (const std::exception&) {
        // A failed start ends quietly; without a button held the drag is forgotten.
        if (button == 0 && m_tree.bDragging) {
            objDragListItem.clear();
            m_tree.bDragging = false;
        }
    }
}

void TreeDragDrop::ListDragOver() {
    if (colDragSelection) RestoreMultiSelect();
}

void TreeDragDrop::RestoreMultiSelect() {
    ListView* list = m_tree.list();
    if (!list || !colDragSelection) return;
    for (const QString& key : *colDragSelection)
        if (commoncontrols::ListItem* item = list->find(key)) item->setSelected(true);
}

// Keeps the drag picture and the highlight in step; null clears both.
void TreeDragDrop::setHighlight(Node* node) {
    bDropAllowed = node != nullptr;
    m_tree.tree().setDropHighlight(node);
}

void TreeDragDrop::DragOver(const ui::DragContext& drag) {
    TreeView& tvw = m_tree.tree();
    if (drag.source != &tvw && drag.source != m_tree.list()) return;
    if (objDragNode.isEmpty()) {
        bDropAllowed = false;
        return;
    }
    // Kept for Tick, which runs from the timer and has no pointer position of its own.
    sngDragOverX = drag.xTwips;
    sngDragOverY = drag.yTwips;
    const double height = ui::Twips::fromPxY(tvw.height(), &tvw);
    // The scroll bands are 200 twips at the top and 400 at the bottom. In a tree 6000 high, 150
    // scrolls up, 5700 scrolls down and 3000 stops the timer. Starting a running QTimer restarts
    // its interval, so a tick comes once 100 ms pass without another call here.
    if (drag.yTwips > 0 && drag.yTwips < 200) {
        lAutoScrollDirection = -1;
        tmrDragDrop.start();
    } else if (drag.yTwips > height - 400 && drag.yTwips < height) {
        lAutoScrollDirection = 1;
        tmrDragDrop.start();
    } else {
        tmrDragDrop.stop();
    }
    Node* node = tvw.HitTest(drag.xTwips, drag.yTwips);
    setHighlight(node && IsDropTarget(*node) ? node : nullptr);
}

void TreeDragDrop::WindowDragOver(const ui::DragContext& drag) {
    if (drag.source == &m_tree.tree()) tmrDragDrop.stop();
}

void TreeDragDrop::Tick() {
    TreeView& tvw = m_tree.tree();
    // The lines move while the pointer may rest, so the node under the last known position is
    // looked up afresh on each tick.
    tvw.setDropHighlight(tvw.HitTest(sngDragOverX, sngDragOverY));
    tvw.ScrollLine(lAutoScrollDirection == -1 ? -1 : 1);
}

// Leaves objDragNode and objDragClipboard alone, since DragDrop still reads objDragNode
// afterwards. The timer is not stopped here either; DragDrop does that first.
void TreeDragDrop::endDrag() {
    m_tree.bDragging = false;
    objDragListItem.clear();
    colDragSelection.reset();
    m_tree.tree().setDropHighlight(nullptr);
}

void TreeDragDrop::DragDrop(const ui::DragContext&) {
    TreeView& tvw = m_tree.tree();
    if (objDragNode.isEmpty()) return;
    bMouseDownOnNode = false;
    tmrDragDrop.stop();
    try {
        Node* target = tvw.DropHighlight();
        if (!target) {
            endDrag();
            return;
        }
        if (target->Key() == objDragNode) {
            m_tree.ClickSelectedNode(QString(), true, false);
            endDrag();
            return;
        }
        objDropNode = target->Key();
        const QString key = objDropNode;
        std::int32_t folderId = IdOfKey(key);
        const bool bin = key.startsWith(QLatin1String("deleted"));
        const bool section = key == u"templates" || key == u"make" || key == u"components" || key == u"resources";
        // Tick highlights any node without asking IsDropTarget, so the kind of target is checked
        // again before anything moves.
        if (!bin && !section && !key.startsWith(QLatin1String("map"))) {
            endDrag();
            if (objDragListItem.isEmpty())
                if (Node* n = tvw.find(objDragNode)) m_tree.NodeClick(n, true, false);
            return;
        }
        if (Node* n = tvw.find(objDragNode)) tvw.setSelectedItem(n);
        // Folder id 0 stands for the top level of the section.
        if (section) folderId = 0;
        const int kind = objDragClipboard.eType;
        if (bin) {
            m_tree.EditDeleteObject(&objDragClipboard);
            endDrag();
            m_tree.ClickSelectedNode(key, true, false);
            return;
        }
        if (kind == NodeType(*target)) {
            ObjectPaste paste(m_tree, m_host);
            switch (kind) {
            case 0:
                paste.ProcessPasteTemplate(objDragClipboard, folderId, false, false);
                if (!section) {
                    bool force = false;
                    // Only a real folder is asked for a default path, and its templates are
                    // updated only when force comes back true.
                    const QString path = GlobalRoutines::GetFolderDefaultPath(folderId, &force);
                    if (force) paste.UpdateTemplatesInFolder(folderId, path);
                }
                break;
            // Publication scripts share the template routine, told apart by its last argument.
            case 1: paste.ProcessPasteTemplate(objDragClipboard, folderId, false, true); break;
            case 3: paste.ProcessPasteComponent(objDragClipboard, folderId, false); break;
            case 2: paste.ProcessPasteResource(objDragClipboard, folderId); break;
            default: break;
            }
        }
        // Looked up again by key, as the node may no longer exist after the paste.
        if (Node* drop = tvw.find(key)) {
            SortChildNodes(tvw, drop);
            // SortChildNodes switches drawing off and leaves it off, even with fewer than two
            // children, so it must be switched on again here.
            tvw.SetRedraw(true);
            // Items and folders count together: one template and one folder make 2, which opens
            // the target, while a single object is shown itself.
            if (objDragClipboard.dicItems.Count() + objDragClipboard.dicFolders.Count() > 1) {
                m_tree.NodeClick(drop, true, false);
                m_tree.ClickSelectedNode(key, true, false);
            } else if (Node* dragged = tvw.find(objDragNode)) {
                m_tree.NodeClick(dragged, true, false);
            }
        }
        endDrag();
    } catch (const std::exception&) {
        if (platform::errorFromException(std::current_exception()).number() == kCircularMove)
            ui::MsgBox(QStringLiteral("Cannot make circular references."), ui::mb::Exclamation);
        // endDrag is not used here because it would clear objDragListItem before this test has
        // read it.
        if (objDragListItem.isEmpty()) {
            if (Node* n = tvw.find(objDragNode)) platform::tryStep([&] { m_tree.NodeClick(n, true, false); });
        } else {
            objDragListItem.clear();
            colDragSelection.reset();
        }
        m_tree.bDragging = false;
        tvw.setDropHighlight(nullptr);
    }
}

}  // namespace tree
