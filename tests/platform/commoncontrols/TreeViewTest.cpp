// The tree view: the node collection, keys and relationships, paths, sorting, drawing off,
// selection without clicks, clicks, collapse moving the selection, label edits.
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/ui/Twips.h"
#include "support/ErrorOf.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using commoncontrols::Node;
using commoncontrols::TreeView;
using lvtest::errorOf;
namespace cc = commoncontrols;

namespace {

// Exercises a tree view whose nodes live in one collection, in order of adding, and at the same
// time in a parent and sibling structure shown through a Qt model. The fixture gives each test an
// empty tree with two named pictures and "|" as path separator. Tests build branches with Add or
// addNode, change them, and then compare three views of the result: key lookup, sibling links and
// model indexes. A holder returned by Add or Nodes keeps a node readable after it has left its
// tree, but asking it for relatives then fails with 35605.
struct TreeFixture : ::testing::Test {
    TreeFixture() {
        QPixmap p(16, 16);
        p.fill(Qt::red);
        images.Add(QStringLiteral("folder"), p);
        images.Add(QStringLiteral("template"), p);
        tree.setImageList(&images);
        tree.setPathSeparator(QStringLiteral("|"));
        tree.resize(300, 400);
    }
    // Follows Child and then Next until null instead of asking for a list, so a broken sibling
    // link shows up as missing or misplaced keys.
    QStringList childKeys(const QString& key) {
        QStringList out;
        for (Node* n = tree.Nodes(key)->Child(); n; n = n->Next()) out << n->Key();
        return out;
    }
    // Declared before the tree so that it is destroyed after it: the tree is given a pointer to
    // this list.
    cc::ImageList images;
    TreeView tree;
};

TEST_F(TreeFixture, AddPlacesNodesByRelationshipAndKeepsInsertionOrder) {
    tree.Add(QString(), cc::tvwLast, "project", "p.lmd");
    tree.Add("project", cc::tvwChild, "b", "B");
    tree.Add("b", cc::tvwPrevious, "a", "A");
    tree.Add("b", cc::tvwNext, "c", "C");
    // tvwFirst and tvwLast place the new node among the siblings of the named node, not among its
    // children: a, b, c becomes first, a, b, c and then first, a, b, c, last.
    tree.Add("a", cc::tvwFirst, "first", "First");
    tree.Add("a", cc::tvwLast, "last", "Last");
    EXPECT_EQ(childKeys("project"), (QStringList{"first", "a", "b", "c", "last"}));
    // The collection keeps the order of adding.
    EXPECT_EQ(tree.Nodes(2)->Key(), "b");
    EXPECT_EQ(tree.Nodes(3)->Key(), "a");
    // Added as project, b, a, c, so c has index 4 although it is the fourth child and a stands
    // before b on screen.
    EXPECT_EQ(tree.Nodes("c")->Index(), 4);
    EXPECT_EQ(tree.Count(), 6);
    EXPECT_EQ(tree.Nodes("c")->Root()->Key(), "project");
    EXPECT_EQ(tree.Nodes("c")->Parent()->Key(), "project");
    EXPECT_EQ(tree.Nodes("c")->FirstSibling()->Key(), "first");
    EXPECT_EQ(tree.Nodes("c")->LastSibling()->Key(), "last");
    EXPECT_EQ(tree.Nodes("a")->Previous()->Key(), "first");
    EXPECT_EQ(tree.Nodes("project")->Children(), 5);
}

TEST_F(TreeFixture, AddAndLookupErrors) {
    tree.Add(QString(), cc::tvwLast, "project", "p");
    struct Case {
        const char* what;
        std::function<void()> step;
        int error;
    };
    // Each step runs against a tree holding just the project node, so index 2 is already past the
    // end. The text in front names the failing case in the test output.
    const Case cases[] = {
        {"duplicate key", [&] { tree.Add("project", cc::tvwChild, "project", "x"); }, 35602},
        {"unknown relative", [&] { tree.Add("nothere", cc::tvwChild, "k", "x"); }, 35601},
        {"key starting with a digit", [&] { tree.Add("project", cc::tvwChild, "1k", "x"); }, 35603},
        {"unknown picture", [&] { tree.Add("project", cc::tvwChild, "k2", "x", "nopicture"); }, 35601},
        {"missing key", [&] { tree.Nodes(QStringLiteral("nothere")); }, 35601},
        {"index 0", [&] { tree.Nodes(0); }, 35600},
        {"index past the end", [&] { tree.Nodes(2); }, 35600},
        {"setting an unknown picture", [&] { tree.Nodes("project")->setImage("nopicture"); }, 35601},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.step), c.error) << c.what;
    // A refused add must leave nothing behind, neither a node nor a counted place.
    EXPECT_EQ(tree.Count(), 1);
    // A picture found in one image list is looked for again in the next.
    const QString folder = QStringLiteral("folder");
    tree.Add("project", cc::tvwChild, "k3", "x", folder);
    cc::ImageList none;
    tree.setImageList(&none);
    EXPECT_EQ(errorOf([&] { tree.Add("project", cc::tvwChild, "k4", "x", folder); }), 35601);
    // The local list dies at the end of this test, before the fixture's tree does, so the tree has
    // to be pointed back at the lasting list.
    tree.setImageList(&images);
}

TEST_F(TreeFixture, FullPathAndEmptyPicture) {
    tree.Add(QString(), cc::tvwLast, "project", "p.lmd");
    tree.Add("project", cc::tvwChild, "templates", "Templates", "folder");
    // An empty picture name means no picture and is not looked up, so it raises no 35601.
    auto t = tree.Add("templates", cc::tvwChild, "tId=1", "Home", "");
    EXPECT_EQ(t->FullPath(), "p.lmd|Templates|Home");
    EXPECT_FALSE(tree.model()->data(tree.indexOf(t.get()), Qt::DecorationRole).isValid());
    EXPECT_TRUE(tree.model()->data(tree.indexOf(tree.find("templates")), Qt::DecorationRole).isValid());
}

TEST_F(TreeFixture, RemoveTakesTheBranchAndMovesTheSelection) {
    tree.Add(QString(), cc::tvwLast, "project", "p");
    tree.Add("project", cc::tvwChild, "a", "A");
    tree.Add("a", cc::tvwChild, "a1", "A1");
    tree.Add("project", cc::tvwChild, "b", "B");
    // The holder is taken before the removal, since the key can no longer be found afterwards.
    auto a1 = tree.Nodes("a1");
    tree.setSelectedItem(tree.find("a"));
    // The drop highlight sits on a descendant of the node to be removed, so clearing it requires
    // looking at the whole branch and not just at its top.
    tree.setDropHighlight(a1.get());
    tree.Remove("a");
    EXPECT_EQ(tree.Count(), 2);
    EXPECT_EQ(tree.find("a1"), nullptr);
    // The selection passes to the next sibling of the removed node.
    EXPECT_EQ(tree.SelectedItem()->Key(), "b");
    EXPECT_EQ(tree.DropHighlight(), nullptr);
    // A removed node keeps its key for its holder but is no longer part of a tree.
    EXPECT_EQ(a1->Key(), "a1");
    EXPECT_EQ(errorOf([&] { a1->Parent(); }), 35605);
    tree.Add("project", cc::tvwChild, "a", "again");  // the key is free again
    tree.Clear();
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.SelectedItem(), nullptr);
}

TEST_F(TreeFixture, HeldNodesOutliveRemovalClearAndTheTreeAmongManyOthers) {
    // Enough nodes to fill several blocks of storage; keys removed and added again.
    tree.Add(QString(), cc::tvwLast, "project", "p");
    for (int i = 0; i < 600; ++i) tree.Add("project", cc::tvwChild, QStringLiteral("k%1").arg(i), QStringLiteral("N%1").arg(i));
    auto held = tree.Nodes("k10");
    // Removes the 300 even keys, which leaves the project and 300 odd ones, 301 in all. k1 moves
    // up to index 2 and k599, the last one, to 301.
    for (int i = 0; i < 600; i += 2) tree.Remove(QStringLiteral("k%1").arg(i));
    EXPECT_EQ(tree.Count(), 301);
    // The order of adding closes over the removed nodes.
    EXPECT_EQ(tree.Nodes("k599")->Index(), 301);
    EXPECT_EQ(tree.Nodes(2)->Key(), "k1");
    EXPECT_EQ(tree.allNodes().size(), 301u);
    for (int i = 0; i < 600; ++i)
        EXPECT_EQ(tree.find(QStringLiteral("k%1").arg(i)) != nullptr, i % 2 == 1) << i;
    EXPECT_EQ(held->Text(), "N10");
    EXPECT_EQ(errorOf([&] { held->Next(); }), 35605);
    for (int i = 0; i < 600; i += 2) tree.Add("project", cc::tvwChild, QStringLiteral("k%1").arg(i), QStringLiteral("M%1").arg(i));
    // The key now leads to a new node, while the held one keeps its old text N10: the two share a
    // key but are different nodes.
    EXPECT_EQ(tree.Nodes("k10")->Text(), "M10");
    EXPECT_EQ(tree.Nodes("k599")->Index(), 301);
    EXPECT_EQ(tree.Nodes("project")->Children(), 600);
    // The odd keys fill places 0 to 299, with k599 last. The even ones were added again behind
    // them, so place 300 is k0 and its next sibling is k2.
    EXPECT_EQ(tree.Nodes("project")->childNodes()[299]->Key(), "k599");
    EXPECT_EQ(tree.Nodes("project")->childNodes()[300]->Next()->Key(), "k2");
    // Removed and added again many times over: the key index makes its list of nodes compact.
    for (int round = 0; round < 10; ++round)
        for (int i = 0; i < 600; i += 2) {
            tree.Remove(QStringLiteral("k%1").arg(i));
            tree.Add("project", cc::tvwChild, QStringLiteral("k%1").arg(i), QStringLiteral("R%1").arg(round));
        }
    for (int i = 0; i < 600; ++i) ASSERT_NE(tree.find(QStringLiteral("k%1").arg(i)), nullptr) << i;
    // The rounds run from 0 to 9, so the text comes from the last one. k11 is odd and was never
    // removed, so it still has its first text.
    EXPECT_EQ(tree.Nodes("k10")->Text(), "R9");
    EXPECT_EQ(tree.Nodes("k11")->Text(), "N11");
    auto kept = tree.Nodes("k11");
    tree.Clear();
    EXPECT_EQ(tree.find("k11"), nullptr);
    EXPECT_EQ(kept->Key(), "k11");
    EXPECT_EQ(errorOf([&] { kept->Parent(); }), 35605);
    {
        TreeView other;
        other.Add(QString(), cc::tvwLast, "root", "r");
        // Assigning here lets go of k11 and takes a node of the inner tree, which is destroyed at
        // the closing brace while the holder lives on.
        kept = other.Add("root", cc::tvwChild, "child", "c");
    }
    EXPECT_EQ(kept->Text(), "c");
    EXPECT_EQ(errorOf([&] { kept->Root(); }), 35605);
}

TEST_F(TreeFixture, KeysEndingInNumbersAreTheirOwnWhateverTheirDigits) {
    // Keys that differ in their last digit share a group of the key index's slots: each is
    // still its own key, and the same digits after another text or with leading zeros are
    // other keys, however long the number.
    tree.Add(QString(), cc::tvwLast, "project", "p");
    // The long numbers lie around the limit of a signed 64-bit integer: 9223372036854775807 is the
    // largest that fits, and 12345678901234567890 no longer does. The texts with no digits, with a
    // minus sign or with no equals sign cover the other ways a key can end.
    const QStringList keys = {"tId=7",  "tId=07", "tId=007", "cId=7",  "t7",     "tId7",
                              "tId=0",  "tId=8",  "tId=15",  "tId=16", "x",      "tId=",
                              "tId=123456789012345678", "tId=1234567890123456789", "tId=12345678901234567890",
                              "tId=-7", "tId=9223372036854775807", "mapt7"};
    for (const QString& k : keys) tree.Add("project", cc::tvwChild, k, k);
    for (const QString& k : keys) {
        ASSERT_NE(tree.find(k), nullptr) << qPrintable(k);
        EXPECT_EQ(tree.find(k)->Text(), k);
        EXPECT_EQ(errorOf([&] { tree.Add("project", cc::tvwChild, k, "again"); }), 35602) << qPrintable(k);
    }
    // These are near misses of listed keys. The long one differs from a listed key only in its
    // last digit, 8 instead of 9, so it falls in the same group without being there.
    for (const char* missing : {"tId=70", "tId=9", "cId=07", "tId=1234567890123456788", "t07"})
        EXPECT_EQ(tree.find(QString::fromLatin1(missing)), nullptr) << missing;
    // Thousands of ids in a row, every third removed and added again under its old key.
    for (int i = 1; i <= 5000; ++i) tree.Add("project", cc::tvwChild, QStringLiteral("rId=%1").arg(i), QString());
    // Takes out 1666 ids, leaving gaps spread evenly over the run, so lookups of the neighbours
    // have to work past removed entries.
    for (int i = 3; i <= 5000; i += 3) tree.Remove(QStringLiteral("rId=%1").arg(i));
    for (int i = 1; i <= 5000; ++i) EXPECT_EQ(tree.find(QStringLiteral("rId=%1").arg(i)) != nullptr, i % 3 != 0) << i;
    for (int i = 3; i <= 5000; i += 3) tree.Add("project", cc::tvwChild, QStringLiteral("rId=%1").arg(i), QStringLiteral("again"));
    for (int i = 1; i <= 5000; ++i) ASSERT_NE(tree.find(QStringLiteral("rId=%1").arg(i)), nullptr) << i;
    // The refused duplicates count for nothing, and the ids removed have all come back: 1 project,
    // 18 special keys and 5000 ids make 5019.
    EXPECT_EQ(tree.Count(), 1 + keys.size() + 5000);
}

TEST_F(TreeFixture, ANodeAddedWithoutAHolderTakesItsTextsAndIsFound) {
    tree.Add(QString(), cc::tvwLast, "project", "p");
    // addNode returns a plain pointer and takes the related node itself instead of its key, so no
    // holder is made and no key lookup is needed for the parent.
    Node* folder = tree.addNode(tree.find("project"), cc::tvwChild, "mapt1", "Folder", "folder");
    Node* item = tree.addNode(folder, cc::tvwChild, "tId=1", "Home", "template");
    EXPECT_EQ(tree.find("tId=1"), item);
    EXPECT_EQ(item->Parent(), folder);
    EXPECT_EQ(item->FullPath(), "p|Folder|Home");
    EXPECT_EQ(item->Image(), "template");
    EXPECT_EQ(errorOf([&] { tree.addNode(folder, cc::tvwChild, "tId=1", "Again"); }), 35602);
    TreeView other;
    // A relative that belongs to another tree is treated like an unknown one, and neither tree
    // gains a node.
    EXPECT_EQ(errorOf([&] { other.addNode(folder, cc::tvwChild, "k", "x"); }), 35601);
    EXPECT_EQ(tree.Count(), 3);
    // A node's picture reads as set, also once the node has outlived its tree.
    cc::NodePtr held;
    {
        TreeView gone;
        gone.setImageList(&images);
        // The name is put together at run time, so it does not share its characters with the
        // literal used in the fixture; the picture must be matched by text.
        held = gone.Add(QString(), cc::tvwLast, "root", "r", QString::fromUtf8("fold") + QStringLiteral("er"));
        EXPECT_EQ(held->Image(), "folder");
        // Changed just before the tree goes away, so the name read afterwards must be the newly
        // set one and must not depend on the tree.
        held->setImage(QStringLiteral("template"));
    }
    EXPECT_EQ(held->Image(), "template");
}

TEST_F(TreeFixture, SortChildrenIsStableAndKeepsTheSelection) {
    tree.Add(QString(), cc::tvwLast, "project", "p");
    const char* texts[] = {"c", "B", "a", "b", "A"};
    int i = 0;
    for (const char* t : texts) tree.Add("project", cc::tvwChild, QStringLiteral("k%1").arg(i++), t);
    tree.setSelectedItem(tree.find("k3"));
    // The comparison returns a negative, zero or positive number. Ignoring case makes a and A
    // equal, and likewise B and b, and equal nodes keep their order of adding: k2, k4, then k1,
    // k3, then k0.
    tree.SortChildren(tree.find("project"), [](const Node& x, const Node& y) {
        return QString::compare(x.Text().toLower(), y.Text().toLower());
    });
    QStringList texts2;
    for (Node* n = tree.Nodes("project")->Child(); n; n = n->Next()) texts2 << n->Key();
    EXPECT_EQ(texts2, (QStringList{"k2", "k4", "k1", "k3", "k0"}));
    EXPECT_EQ(tree.SelectedItem()->Key(), "k3");
    // Sorting changes the rows, so the view's current index has to be brought in line with the
    // selected node as well.
    EXPECT_EQ(tree.currentIndex(), tree.indexOf(tree.find("k3")));
}

TEST_F(TreeFixture, SortChildrenByKeepsEqualKeysInOrderForFewAndManyChildren) {
    for (const int count : {5, 40}) {
        SCOPED_TRACE(count);
        tree.Clear();
        tree.Add(QString(), cc::tvwLast, "project", "p");
        QStringList expected;
        for (int i = 0; i < count; ++i)
            tree.Add("project", cc::tvwChild, QStringLiteral("k%1").arg(i), QString::number(i * 7 % 5));
        // Builds the expected order by collecting one digit after another, each in order of
        // adding. With 40 children each digit occurs eight times; with 5 the digits are 0, 2, 4,
        // 1, 3, which gives k0, k3, k1, k4, k2.
        for (int digit = 0; digit < 5; ++digit)
            for (int i = 0; i < count; ++i)
                if (i * 7 % 5 == digit) expected << QStringLiteral("k%1").arg(i);
        // Unlike SortChildren, this takes a function that gets the sort key from a node and a
        // less-than on those keys.
        tree.SortChildrenBy(
            tree.find("project"), [](const Node& n) { return n.Text().toInt(); }, [](int a, int b) { return a < b; });
        EXPECT_EQ(childKeys("project"), expected);
    }
}

TEST_F(TreeFixture, DrawingOffDefersTheViewAndKeepsExpansion) {
    tree.SetRedraw(false);
    EXPECT_FALSE(tree.redrawOn());
    tree.Add(QString(), cc::tvwLast, "project", "p");
    tree.Add("project", cc::tvwChild, "f", "F", "folder");
    tree.Add("f", cc::tvwChild, "g", "G", "folder");
    tree.Add("g", cc::tvwChild, "x", "X");
    tree.Nodes("project")->setExpanded(true);
    tree.Nodes("g")->setExpanded(true);  // inside a collapsed folder
    tree.setSelectedItem(tree.find("f"));
    // Expansion and selection set while drawing was off must reach the view now. The state of g
    // has to be kept although its parent f is collapsed.
    tree.SetRedraw(true);
    EXPECT_TRUE(tree.isExpanded(tree.indexOf(tree.find("project"))));
    EXPECT_FALSE(tree.isExpanded(tree.indexOf(tree.find("f"))));
    EXPECT_TRUE(tree.isExpanded(tree.indexOf(tree.find("g"))));
    EXPECT_EQ(tree.currentIndex(), tree.indexOf(tree.find("f")));
    EXPECT_EQ(tree.model()->rowCount(tree.indexOf(tree.find("project"))), 1);
}

TEST_F(TreeFixture, CodeSelectionRaisesNoClickButTheMouseAndKeysDo) {
    tree.Add(QString(), cc::tvwLast, "project", "p");
    tree.Add("project", cc::tvwChild, "a", "A");
    tree.Add("project", cc::tvwChild, "b", "B");
    tree.Nodes("project")->setExpanded(true);
    tree.show();
    QStringList clicks;
    QObject::connect(&tree, &TreeView::NodeClick, [&](Node& n) { clicks << n.Key(); });
    tree.setSelectedItem(tree.find("a"));
    tree.Nodes("b")->setSelected(true);
    EXPECT_TRUE(clicks.isEmpty());
    // Needs the tree shown and the project expanded, otherwise the row of a has no place in the
    // viewport to click on.
    const QRect r = tree.visualRect(tree.indexOf(tree.find("a")));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(clicks, QStringList{"a"});
    EXPECT_EQ(tree.SelectedItem()->Key(), "a");
    // A click on the node already selected raises it again.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(clicks.size(), 2);
    // A node without a key (a search hit) is clicked as well.
    tree.Add("project", cc::tvwChild, QString(), "hit");
    // With no key to look it up by, the node is reached as the third child, after a and b.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(tree.indexOf(tree.Nodes("project")->Child()->Next()->Next())).center());
    EXPECT_EQ(clicks.size(), 3);
    EXPECT_EQ(tree.SelectedItem()->Text(), "hit");
    tree.setSelectedItem(tree.find("a"));
    tree.setFocus();
    // Setting the selection back to a raised nothing, so the last click recorded can only be b,
    // from the arrow key.
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(clicks.last(), "b");
    // The rectangle measured at the start still holds, because the later node was added below a.
    // HitTest wants twips, so the pixels are converted first.
    EXPECT_EQ(tree.HitTest(platform::ui::Twips::fromPxX(r.center().x(), &tree),
                           platform::ui::Twips::fromPxY(r.center().y(), &tree))->Key(),
              "a");
}

TEST_F(TreeFixture, CollapsingAnAncestorSelectsItAndRaisesCollapse) {
    tree.Add(QString(), cc::tvwLast, "project", "p");
    tree.Add("project", cc::tvwChild, "f", "F");
    tree.Add("f", cc::tvwChild, "x", "X");
    tree.Nodes("project")->setExpanded(true);
    tree.Nodes("f")->setExpanded(true);
    tree.setSelectedItem(tree.find("x"));
    QStringList events;
    // Recording the selection inside the handler fixes the order: by the time Collapse is raised,
    // the selection has already moved from the hidden x to f.
    QObject::connect(&tree, &TreeView::Collapse, [&](Node& n) { events << "collapse " + n.Key() + " sel " + tree.SelectedItem()->Key(); });
    QObject::connect(&tree, &TreeView::Expand, [&](Node& n) { events << "expand " + n.Key(); });
    tree.collapse(tree.indexOf(tree.find("f")));  // as the user does
    tree.Nodes("f")->setExpanded(true);
    tree.Nodes("f")->setExpanded(true);  // no change, no event
    EXPECT_EQ(events, (QStringList{"collapse f sel f", "expand f"}));
}

TEST_F(TreeFixture, LabelEditReportsTheNewTextOrNoneAfterEscape) {
    tree.Add(QString(), cc::tvwLast, "project", "old");
    tree.show();
    tree.setSelectedItem(tree.find("project"));
    std::vector<std::optional<QString>> edits;
    bool refuse = false;
    // The flag is captured by reference, so setting it later in the test changes the answer of
    // this same handler.
    QObject::connect(&tree, &TreeView::BeforeLabelEdit, [&](bool& cancel) { cancel = refuse; });
    QObject::connect(&tree, &TreeView::AfterLabelEdit,
                     [&](bool&, std::optional<QString>& s) { edits.push_back(s); });
    tree.StartLabelEdit();
    auto* editor = tree.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("new");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits queued
    // The closed editor is deleted only by a deferred delete event. Sending those now keeps the
    // next findChild from returning the old editor.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].value_or("?"), "new");
    EXPECT_EQ(tree.find("project")->Text(), "new");
    tree.StartLabelEdit();
    editor = tree.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(edits.size(), 2u);
    // Escape still raises AfterLabelEdit, but with no text, which is different from an empty one.
    EXPECT_FALSE(edits[1].has_value());
    refuse = true;
    tree.StartLabelEdit();
    // A cancelled start opens no edit to finish, so AfterLabelEdit is not raised a third time.
    EXPECT_EQ(edits.size(), 2u);
}

TEST_F(TreeFixture, SetParentMovesTheBranchAndRefusesACircle) {
    tree.Add(QString(), cc::tvwLast, "project", "p");
    tree.Add("project", cc::tvwChild, "a", "A");
    tree.Add("a", cc::tvwChild, "a1", "A1");
    tree.Add("project", cc::tvwChild, "b", "B");
    // a1 lies below a, so making it the parent of a would cut the branch off in a circle; this is
    // refused with 35614.
    EXPECT_EQ(errorOf([&] { tree.Nodes("a")->setParent(tree.find("a1")); }), 35614);
    tree.Nodes("a")->setParent(tree.find("b"));
    // The child comes along with its parent, and its path is built from the new ancestors.
    EXPECT_EQ(tree.Nodes("a1")->FullPath(), "p|B|A|A1");
    EXPECT_EQ(childKeys("project"), QStringList{"b"});
}

}  // namespace
