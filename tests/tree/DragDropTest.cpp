// Dragging in the tree, driven through its handlers with drag contexts on a shown tree over a
// real project file: the start threshold, the nodes that take a drop, the scrolling zones,
// drops into folders, onto a bin and below the dragged folder itself.
#include "mainwindow/IProjectTree.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/ui/Twips.h"
#include "tree/TreeDragDrop.h"
#include "tree/TreeFixture.h"

#include <QMimeData>
#include <QTest>

using namespace lvtest;
using platform::ui::DragContext;
using platform::ui::Twips;

namespace {

// Every gesture here calls the drag handlers directly, with positions in twips, and no real drag
// loop is run. SetUp fills the tables and builds the tree; pressAndMove, over and dropOn then play
// the three stages of a drag in that order. The starter put in place in SetUp notes what would
// have been dragged, so a test can tell a started drag from a refused one.
class DragDropTest : public TreeFixture {
protected:
    // Templates: A (forced to \a) > C; T1, T2 at the top. Components folder Lib.
    void SetUp() override {
        // The base fixture comes first because project() is used right after it. The rows go in
        // before build(), which makes the nodes out of them; FolderId 0 puts an object at the top
        // of its section.
        TreeFixture::SetUp();
        a = add(project().TemplateFolders(), {{"Name", "A"}, {"FolderId", 0}, {"DefaultPath", "\\a"}, {"ForceMembers", true}});
        c = add(project().TemplateFolders(), {{"Name", "C"}, {"FolderId", a}});
        t1 = add(project().Templates(), {{"Name", "T1"}, {"Type", 0}, {"FolderId", 0}});
        t2 = add(project().Templates(), {{"Name", "T2"}, {"Type", 0}, {"FolderId", 0}});
        lib = add(project().ComponentFolders(), {{"Name", "Lib"}, {"FolderId", 0}});
        ASSERT_TRUE(build());
        // Tall enough to give every row of this small project a place on screen, so that at()
        // finds a real rectangle without scrolling.
        tvw.resize(400, 2000);
        tvw.show();
        // A child of a collapsed node has no row and its visual rectangle is empty. C lies inside
        // A, so at() could not aim at it unless everything is expanded. Keys without a node in the
        // widget are passed over.
        for (const QString& k : projectTree->NodeKeys())
            if (commoncontrols::Node* n = tvw.find(k)) n->setExpanded(true);
        // Lets the pending show and layout events run before row positions are read.
        QCoreApplication::processEvents();
        drag = &projectTree->dragDrop();
        // Replaces the blocking drag with a note: one entry per drag started, its keys joined by
        // commas. A drag of two objects is thus one entry, not two.
        drag->setDragStarter([this](const platform::ui::NodePayload& p) { started << p.keys.join(','); });
    }
    // The middle of the node's row, in twips.
    QPointF at(const QString& key) {
        // The key must belong to a node present in the tree, since the result of find is used
        // unchecked. Qt gives the rectangle in pixels, while the handlers take twips.
        const QRect r = tvw.visualRect(tvw.indexOf(tvw.find(key)));
        return {Twips::fromPxX(r.center().x(), &tvw), Twips::fromPxY(r.center().y(), &tvw)};
    }
    // Presses on the node (the tree remembers it as the context node) and moves by dx, dy.
    void pressAndMove(const QString& key, double dx, double dy, int button = 1) {
        // The position is taken once, before the press, so dx and dy are exact distances from the
        // pressed point whatever the press does to the tree.
        const QPointF p = at(key);
        tvw.MouseDown(button, 0, p.x(), p.y());
        tvw.MouseMove(button, 0, p.x() + dx, p.y() + dy);
    }
    // Leaves its verdict behind in bDropAllowed and in the tree's drop highlight, where the tests
    // and a following DragDrop find it.
    void over(const QString& key) {
        const QPointF p = at(key);
        drag->DragOver({&tvw, p.x(), p.y(), DragContext::Over});
    }
    // DragDrop is given 0, 0 on purpose: the target is the one the preceding drag-over settled on,
    // not a node looked up at the drop position. Dropping without over() would therefore use
    // whatever target was left before.
    void dropOn(const QString& key) {
        over(key);
        drag->DragDrop({&tvw, 0, 0, DragContext::Over});
    }
    // Asks the database instead of the tree, so a node that was moved on screen without its row
    // being stored would be noticed. The id must exist; 0 means the top of the section.
    int folderOf(int id) {
        return project().Database()->OpenRecordset(QStringLiteral("select FolderId from Templates where Id=%1").arg(id),
                                                   dao::dbOpenSnapshot)->Fields(0).AsLong();
    }
    // Node keys are a prefix plus the row id: template 5 is "tId=5", template folder 5 is "mapt5".
    QString tId(int id) { return QStringLiteral("tId=%1").arg(id); }
    QString mapt(int id) { return QStringLiteral("mapt%1").arg(id); }
    // Belongs to projectTree and is set late in SetUp, so it is null until then and must not be
    // deleted here.
    tree::TreeDragDrop* drag = nullptr;
    QStringList started;
    int a = 0, c = 0, t1 = 0, t2 = 0, lib = 0;
};

// The limit is exclusive and holds for each axis and direction by itself: 45 does not start a
// drag, 46 to the right or 46 upwards does. The last two cases go 60 twips, well past the limit,
// so only their button can be what holds them back.
TEST_F(DragDropTest, ADragStartsPastFortyFiveTwipsWithTheLeftButtonAlone) {
    ScopedInteraction script;
    const struct {
        double dx, dy;
        int button;
        bool starts;
    } cases[] = {{45, 0, 1, false}, {0, 45, 1, false}, {46, 0, 1, true}, {0, -46, 1, true},
                 {60, 0, 2, false}, {60, 0, 3, false}};
    for (const auto& k : cases) {
        // A case that starts a drag leaves the flag set and an entry in started. Without this
        // reset the fourth case would begin in the middle of the third one's drag.
        projectTree->bDragging = false;
        started.clear();
        pressAndMove(tId(t1), k.dx, k.dy, k.button);
        EXPECT_EQ(projectTree->bDragging, k.starts) << k.dx << "," << k.dy << " button " << k.button;
        EXPECT_EQ(started.size(), k.starts ? 1 : 0);
    }
    EXPECT_EQ(drag->objDragClipboard.eType, 0);
    // The clipboard holds the bare row id, while the starter was given the node key.
    EXPECT_EQ(drag->objDragClipboard.dicItems.Items(), std::vector<std::int32_t>{t1});
    // A button-less move forgets a drag that ended elsewhere.
    drag->MouseMove(0, 0, 0, 0);
    EXPECT_FALSE(projectTree->bDragging);
}

// A parameter dragged out of the pane's list holds the window's drag state through the tree's
// seam: no node is dragged then, no tree drag starts over it, and a drop on the tree moves
// nothing; its end leaves the tree free to drag again.
TEST_F(DragDropTest, AParameterDragHoldsTheDragStateAndNoNode) {
    ScopedInteraction script;
    // The calls go through the interface, as from a caller that knows nothing of the tree's class.
    mainwindow::IProjectTree& seam = *projectTree;
    pressAndMove(tId(t1), 100, 0);
    // A node has to be remembered first; otherwise the empty objDragNode checked below would prove
    // nothing.
    ASSERT_EQ(drag->objDragNode, tId(t1));
    seam.EndDrag();
    seam.SetDragging(true);
    EXPECT_TRUE(projectTree->bDragging);
    EXPECT_TRUE(drag->objDragNode.isEmpty());
    // The drag of T1 above has already left an entry.
    started.clear();
    // 100 twips would be enough to start a drag, so the held drag state is what prevents it.
    pressAndMove(tId(t2), 100, 0);
    EXPECT_TRUE(started.isEmpty());
    dropOn(mapt(a));
    // Both are checked because T1 was the node dragged last and T2 the one pressed last; either
    // could be moved by a drop that trusted a stale node.
    EXPECT_EQ(folderOf(t1), 0);
    EXPECT_EQ(folderOf(t2), 0);
    seam.SetDragging(false);
    EXPECT_FALSE(projectTree->bDragging);
    // The same gesture that was refused above now starts, which shows that releasing the state is
    // all it takes.
    pressAndMove(tId(t2), 100, 0);
    EXPECT_EQ(started, QStringList{tId(t2)});
}

TEST_F(DragDropTest, NoDragAfterACollapseOrWhilePublishingOrFromFixedNodes) {
    ScopedInteraction script;
    // The flag costs one gesture: the move that meets it starts nothing and clears it, so the next
    // press and move is an ordinary one again.
    projectTree->bJustCollapsed = true;
    pressAndMove(tId(t1), 100, 0);
    EXPECT_FALSE(projectTree->bDragging);
    EXPECT_FALSE(projectTree->bJustCollapsed);
    // FakeTreeHost returns this from EngineRunning.
    host.running = true;
    pressAndMove(tId(t1), 100, 0);
    EXPECT_FALSE(projectTree->bDragging);
    // Switched back so that the fixed nodes below are refused for what they are and not because of
    // the running engine.
    host.running = false;
    for (const char* k : {"project", "templates", "deletedtemplates"}) {
        pressAndMove(QString::fromLatin1(k), 100, 0);
        EXPECT_FALSE(projectTree->bDragging) << k;
    }
}

// T1 lies at the top of Templates, so that section is already its parent and is refused, while A,
// the nested C and the bin are accepted. Lib is a folder too, but of another section.
TEST_F(DragDropTest, OnlyFoldersSectionAndBinOfTheSameSectionTakeADrop) {
    ScopedInteraction script;
    pressAndMove(tId(t1), 100, 0);
    ASSERT_TRUE(projectTree->bDragging);
    const struct {
        QString key;
        bool target;
    } cases[] = {{mapt(a), true},          {mapt(c), true},   {"templates", false},  // its own parent
                 {"deletedtemplates", true}, {tId(t2), false}, {QStringLiteral("mapc%1").arg(lib), false},
                 {"project", false},         {"databases", false}};
    for (const auto& k : cases) {
        // Nothing is reset between the cases, so a drag-over has to take back the verdict and the
        // highlight of the one before: "templates" follows an accepted folder and must end with
        // both cleared.
        over(k.key);
        EXPECT_EQ(drag->bDropAllowed, k.target) << k.key.toStdString();
        EXPECT_EQ(tvw.DropHighlight() != nullptr, k.target) << k.key.toStdString();
    }
}

TEST_F(DragDropTest, TheDragShowsTheDropAllowedPictureOnlyOverAHighlightedTarget) {
    ScopedInteraction script;
    pressAndMove(tId(t1), 100, 0);
    QMimeData data;
    // The payload is made from the tree itself in this process, as Decode refuses one that carries
    // another process id.
    data.setData(platform::ui::NodePayload::MimeType(), platform::ui::NodePayload::Make(tvw, {tId(t1)}).Encode());
    // The handler's verdict, as the drag-over of a real drag (whose source is the tree) gives it.
    for (const auto& [key, taken] : {std::pair{mapt(a), true}, std::pair{tId(t2), false}}) {
        const QPointF p = at(key);
        // Connected anew for each key with its own p copied in, and disconnected at the end of the
        // round. If the first connection stayed, the verdict for A would also be given while T2 is
        // being tested.
        const auto verdict = QObject::connect(&tvw, &commoncontrols::TreeView::DragOver, drag, [&, p] {
            drag->DragOver({&tvw, p.x(), p.y(), DragContext::Over});
        });
        const QRect r = tvw.visualRect(tvw.indexOf(tvw.find(key)));
        // The enter event is accepted for both keys; the verdict on a single node shows in the
        // move event that follows. These events take pixels, the handler above takes twips.
        QDragEnterEvent enter(r.center(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tvw.viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent e(r.center(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tvw.viewport(), &e);
        EXPECT_EQ(e.isAccepted(), taken) << key.toStdString();
        QObject::disconnect(verdict);
    }
}

TEST_F(DragDropTest, TheTreeScrollsNearItsEdges) {
    ScopedInteraction script;
    pressAndMove(tId(t1), 100, 0);
    // The lower zone is measured from the bottom, so the height is needed in the unit of y. At 96
    // dpi a pixel is 15 twips and 2000 pixels are 30000, which leaves the middle far from both
    // zones.
    const double height = Twips::fromPxY(tvw.height(), &tvw);
    const struct {
        double y;
        bool runs;
        int direction;
    } cases[] = {{100, true, -1}, {199, true, -1}, {height - 100, true, 1}, {height / 2, false, 0}, {0, false, 0}};
    // The order matters: the timer is running when the middle is reached, so that case shows that
    // leaving a zone stops it. A y of exactly 0 does not count as the upper zone.
    for (const auto& k : cases) {
        drag->DragOver({&tvw, 50, k.y, DragContext::Over});
        EXPECT_EQ(drag->tmrDragDrop.isActive(), k.runs) << k.y;
        // The direction means something while the timer runs; for the stopped cases it is left
        // unchecked.
        if (k.runs) {
            EXPECT_EQ(drag->lAutoScrollDirection, k.direction) << k.y;
        }
    }
    EXPECT_EQ(drag->tmrDragDrop.interval(), 100);
    // The last case left the timer stopped. It is started again so that the check after
    // WindowDragOver can fail if the window's handler does not stop it.
    drag->DragOver({&tvw, 50, 100, DragContext::Over});
    drag->WindowDragOver({&tvw, 0, 0, DragContext::Over});
    EXPECT_FALSE(drag->tmrDragDrop.isActive());
}

TEST_F(DragDropTest, ADropMovesIntoTheFolderAndTakesItsForcedLocation) {
    // A has ForceMembers set and DefaultPath \a, so the drop has two effects on the row of T1:
    // FolderId goes from 0 to A's id, and Path becomes \a.
    ScopedInteraction script;
    pressAndMove(tId(t1), 100, 0);
    dropOn(mapt(a));
    EXPECT_EQ(folderOf(t1), a);
    EXPECT_EQ(project().Database()->OpenRecordset(QStringLiteral("select Path from Templates where Id=%1").arg(t1),
                                                  dao::dbOpenSnapshot)->Fields(0).AsText(),
              "\\a");
    // The tree has to follow the stored change, with the node now hanging below A.
    EXPECT_EQ(tvw.find(tId(t1))->Parent()->Key(), mapt(a));
    EXPECT_EQ(tvw.SelectedItem()->Key(), tId(t1));  // one object: shown in its new place
    EXPECT_FALSE(projectTree->bDragging);
    EXPECT_EQ(tvw.DropHighlight(), nullptr);
}

TEST_F(DragDropTest, ADropOnTheBinDeletesAfterTheQuestion) {
    ScopedInteraction script;
    // Scripted before the drop because the question comes up inside DragDrop. An empty pending()
    // afterwards means it was really asked.
    script->expectMessage("Are you sure you want to send the selected object(s) to the Recycle Bin?", platform::ui::Yes);
    pressAndMove(tId(t2), 100, 0);
    dropOn("deletedtemplates");
    EXPECT_EQ(script->pending(), "");
    // The deleted template is found as a row of DeletedTemplates, so the count goes to one.
    EXPECT_EQ(project().Database()->OpenRecordset("select count(*) from DeletedTemplates", dao::dbOpenSnapshot)->Fields(0).AsLong(), 1);
    EXPECT_EQ(tvw.SelectedItem()->Key(), "deletedtemplates");
    // A new drag can start at once.
    pressAndMove(tId(t1), 100, 0);
    EXPECT_TRUE(projectTree->bDragging);
}

TEST_F(DragDropTest, AFolderDroppedBelowItselfIsRefused) {
    ScopedInteraction script;
    // C lies in A, so putting A into C would make each the parent of the other. The row of A must
    // keep FolderId 0, and the refusal must end the drag as a successful drop does.
    script->expectMessage("Cannot make circular references.");
    pressAndMove(mapt(a), 100, 0);
    dropOn(mapt(c));
    EXPECT_EQ(script->pending(), "");
    EXPECT_EQ(project().Database()->OpenRecordset(QStringLiteral("select FolderId from TemplateFolders where Id=%1").arg(a),
                                                  dao::dbOpenSnapshot)->Fields(0).AsLong(),
              0);
    EXPECT_FALSE(projectTree->bDragging);
}

TEST_F(DragDropTest, ADropOnItselfMovesNothing) {
    ScopedInteraction script;
    pressAndMove(mapt(c), 100, 0);
    // The highlight is set by hand, past the drag-over, so that DragDrop itself has to notice that
    // the target is the dragged node. C must still lie in A afterwards.
    tvw.setDropHighlight(tvw.find(mapt(c)));
    drag->DragDrop({&tvw, 0, 0, DragContext::Over});
    EXPECT_EQ(project().Database()->OpenRecordset(QStringLiteral("select FolderId from TemplateFolders where Id=%1").arg(c),
                                                  dao::dbOpenSnapshot)->Fields(0).AsLong(),
              a);
    EXPECT_FALSE(projectTree->bDragging);
}

// The object list of the Templates section: its items' rows in the list, pressed with the
// list's own mouse handling.
class ListDragTest : public DragDropTest {
protected:
    // Clicking the section fills the list with its top objects, so the tree of the base SetUp must
    // exist first. The final assertion guards the tests, which use the found items unchecked.
    void SetUp() override {
        DragDropTest::SetUp();
        projectTree->NodeClick(tvw.find("templates"), false, false);
        lvw.resize(400, 600);
        lvw.show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(lvw.find(tId(t1)) && lvw.find(tId(t2)) && lvw.find(mapt(a)));
    }
    // In viewport pixels, as QTest wants them; calls to ListMouseMove need them converted to
    // twips.
    QPoint rowOf(const QString& key) { return lvw.visualItemRect(lvw.find(key)).center(); }
    void press(const QString& key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mousePress(lvw.viewport(), Qt::LeftButton, modifiers, rowOf(key));
        QTest::mouseRelease(lvw.viewport(), Qt::LeftButton, modifiers, rowOf(key));
    }
    // Presses on the item and moves over it with the left button: the drag starts there.
    void pressAndDrag(const QString& key) {
        // There is no release, since a drag begins with the button held. The move goes to the very
        // point of the press: unlike in the tree, the list needs no minimum distance.
        QTest::mousePress(lvw.viewport(), Qt::LeftButton, Qt::NoModifier, rowOf(key));
        const QPoint p = rowOf(key);
        drag->ListMouseMove(1, 0, Twips::fromPxX(p.x(), &lvw), Twips::fromPxY(p.y(), &lvw));
    }
    QStringList selected() {
        QStringList keys;
        for (auto* item : lvw.selectedListItems()) keys << item->Key();
        return keys;
    }
};

TEST_F(ListDragTest, APressKeepsTheSelectionItBelongsToAndTheDragMovesAllOfIt) {
    ScopedInteraction script;
    press(tId(t1));
    press(tId(t2), Qt::ControlModifier);
    // Ctrl-pressing an unselected item adds it and leaves the drag candidate.
    EXPECT_EQ(drag->objListPressedItem, tId(t1));
    EXPECT_EQ(selected(), QStringList({tId(t1), tId(t2)}));
    pressAndDrag(tId(t2));
    EXPECT_EQ(selected(), QStringList({tId(t1), tId(t2)}));
    ASSERT_TRUE(projectTree->bDragging);
    // The pressed item leads in the payload although T1 was selected first, while the clipboard
    // below lists T1 before T2.
    EXPECT_EQ(started, QStringList{tId(t2) + "," + tId(t1)});
    EXPECT_EQ(drag->objDragListItem, tId(t2));
    EXPECT_EQ(drag->objDragNode, tId(t2));
    EXPECT_EQ(drag->objDragClipboard.eType, 0);
    EXPECT_EQ(drag->objDragClipboard.dicItems.Items(), (std::vector<std::int32_t>{t1, t2}));
    // Over the list the dragged items show selected again.
    lvw.clearSelection();
    drag->ListDragOver();
    EXPECT_EQ(selected(), QStringList({tId(t1), tId(t2)}));
    // Dropped on a folder of the tree: both move there and the list drag is over.
    const QPointF target = at(mapt(a));
    // The context names the list as the source, but the position is one in the tree, which is
    // where the objects are dropped.
    drag->DragOver({&lvw, target.x(), target.y(), DragContext::Over});
    EXPECT_TRUE(drag->bDropAllowed);
    drag->DragDrop({&lvw, 0, 0, DragContext::Over});
    EXPECT_EQ(folderOf(t1), a);
    EXPECT_EQ(folderOf(t2), a);
    EXPECT_FALSE(projectTree->bDragging);
    // A leftover item or selection here would be taken into the next drag.
    EXPECT_TRUE(drag->objDragListItem.isEmpty());
    EXPECT_FALSE(drag->colDragSelection);
}

TEST_F(ListDragTest, APressOnAnUnselectedItemSelectsItAloneAndOnlyALeftMoveDrags) {
    ScopedInteraction script;
    // These two presses leave T1 and T2 selected, so the plain press on A has something to clear.
    press(tId(t1));
    press(tId(t2), Qt::ControlModifier);
    QTest::mousePress(lvw.viewport(), Qt::LeftButton, Qt::NoModifier, rowOf(mapt(a)));
    EXPECT_EQ(selected(), QStringList{mapt(a)});
    EXPECT_EQ(drag->objListPressedItem, mapt(a));
    QTest::mouseRelease(lvw.viewport(), Qt::LeftButton, Qt::NoModifier, rowOf(mapt(a)));
    // Only the left button alone starts a drag, and only over an item.
    const QPoint p = rowOf(mapt(a));
    const double x = Twips::fromPxX(p.x(), &lvw), y = Twips::fromPxY(p.y(), &lvw);
    for (int button : {2, 3}) drag->ListMouseMove(button, 0, x, y);
    // Two pixels above the bottom of the list, below its few rows, so there is no item under the
    // mouse.
    drag->ListMouseMove(1, 0, x, Twips::fromPxY(lvw.viewport()->height() - 2, &lvw));
    EXPECT_FALSE(projectTree->bDragging);
    EXPECT_TRUE(started.isEmpty());
    // Same point as the refused buttons 2 and 3, so the button alone makes the difference.
    drag->ListMouseMove(1, 0, x, y);
    EXPECT_EQ(started, QStringList{mapt(a)});
    // Folders are kept apart from objects: the id of A is in dicFolders, not in dicItems.
    EXPECT_EQ(drag->objDragClipboard.dicFolders.Items(), std::vector<std::int32_t>{a});
}

}  // namespace

namespace {

TEST(NodePayload, CarriesTheNodeAndRefusesAnotherProcess) {
    QObject source;
    source.setObjectName("tvwProject");
    // The source is remembered by its object name, which is how sourceName comes back as
    // "tvwProject".
    platform::ui::NodePayload p = platform::ui::NodePayload::Make(source, {"tbId=1Orders", "x"});
    p.text = "Orders";
    p.parentText = "shop";
    p.isQuery = true;
    std::unique_ptr<QMimeData> data(p.ToMimeData());
    const auto back = platform::ui::NodePayload::Decode(*data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sourceName, "tvwProject");
    EXPECT_EQ(back->keys, QStringList({"tbId=1Orders", "x"}));
    EXPECT_EQ(back->parentText, "shop");
    EXPECT_TRUE(back->isQuery);
    // Everything else stays as in the payload decoded above, so the process id is the one reason
    // left to refuse it.
    p.processId += 1;
    data.reset(p.ToMimeData());
    EXPECT_FALSE(platform::ui::NodePayload::Decode(*data));
    // Plain text that looks like a node key is no payload; Decode wants its own format.
    QMimeData other;
    other.setText("tId=1");
    EXPECT_FALSE(platform::ui::NodePayload::Decode(other));
}

}  // namespace
