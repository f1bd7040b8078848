// "Update Code": entries of the problem list whose object is still in the tree, and jumping
// to them.
#include "FakeTreeLink.h"
#include "relations/frmUpdateInfo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Feeds frmUpdateInfo hand-made problem lists and checks the rows, the selection of tree nodes and
// the layout. A fake tree decides which keys exist and records the clicks passed on to it. The
// window uses the installed link, so it is closed and destroyed before the link is withdrawn.
class UpdateInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.nodes = {QStringLiteral("tId=1"), QStringLiteral("cId=7")};
        relations::installMainTreeLink(&tree);
    }
    void TearDown() override {
        if (frmUpdateInfo::Loaded()) frmUpdateInfo::Loaded()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        relations::installMainTreeLink(nullptr);
    }
    lvtest::FakeTreeLink tree;
};

// Builds the format the reference walk returns: entries joined by NUL, with tabs inside an entry.
// A last empty string gives a trailing separator.
QString list(std::initializer_list<const char*> entries) {
    QStringList parts;
    for (const char* e : entries) parts << QString::fromUtf8(e);
    return parts.join(QChar(0));
}

TEST_F(UpdateInfoTest, ShowsEntriesOfExistingNodesOnly) {
    // Four entries give two rows: tId=99 has no node in the tree and the last entry is empty.
    frmUpdateInfo::Start(list({"tId=1\tHome\tIn use by another user", "tId=99\tGone\tNo write access",
                               "cId=7\tMenu\tExternal object not found", ""}));
    frmUpdateInfo* window = frmUpdateInfo::Loaded();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(frmUpdateInfo::bUpdateInfoShown);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Update Code"));
    ASSERT_EQ(window->lvwObjects->topLevelItemCount(), 2);
    EXPECT_EQ(window->lvwObjects->topLevelItem(0)->text(0), QStringLiteral("Home"));
    EXPECT_EQ(window->lvwObjects->topLevelItem(0)->text(1), QStringLiteral("In use by another user"));
    EXPECT_EQ(window->lvwObjects->topLevelItem(1)->text(0), QStringLiteral("Menu"));
    EXPECT_FALSE(window->lvwObjects->topLevelItem(1)->icon(0).isNull());

    // A second Start keeps the window and shows the new list.
    frmUpdateInfo::Start(list({"cId=7\tMenu\tx"}));
    EXPECT_EQ(frmUpdateInfo::Loaded(), window);
    ASSERT_EQ(window->lvwObjects->topLevelItemCount(), 1);
    EXPECT_EQ(window->lvwObjects->topLevelItem(0)->text(1), QStringLiteral("x"));

    window->butOK->click();
    // The flag drops as soon as OK is clicked, before the queued deletion runs in TearDown.
    EXPECT_FALSE(frmUpdateInfo::bUpdateInfoShown);
}

TEST_F(UpdateInfoTest, ClickSelectsTheNodeWhileItExists) {
    frmUpdateInfo::Start(list({"tId=1\tHome\tp", "cId=7\tMenu\tp"}));
    frmUpdateInfo* window = frmUpdateInfo::Loaded();
    ASSERT_NE(window, nullptr);
    // Emitting the signal directly runs the click handler without mouse events or a position on
    // screen.
    emit window->lvwObjects->itemClicked(window->lvwObjects->topLevelItem(1), 0);
    tree.nodes.remove(QStringLiteral("tId=1"));  // deleted while the window is open
    emit window->lvwObjects->itemClicked(window->lvwObjects->topLevelItem(0), 0);
    // The second click adds nothing, because the handler looks for the node at the time of the
    // click, not when the list was filled.
    EXPECT_EQ(tree.clicked, QStringList{QStringLiteral("cId=7")});
}

TEST_F(UpdateInfoTest, ResizeFollowsTheClientArea) {
    frmUpdateInfo::Start(list({"tId=1\tHome\tp"}));
    frmUpdateInfo* window = frmUpdateInfo::Loaded();
    ASSERT_NE(window, nullptr);
    // A pixel is 15 twips at 96 dpi, so 1460 twips are 97.3 pixels, cut to 97, and the list
    // becomes 503 wide.
    window->resize(600, 300);  // 9000 x 4500 twips at 96 dpi
    EXPECT_EQ(window->lvwObjects->width(), 600 - 97);  // less 1460 twips
    // QRect::right() is the last pixel inside the list, so 1 is added to reach its edge; the gap
    // to the button is 6.
    EXPECT_EQ(window->butOK->x(), window->lvwObjects->geometry().right() + 1 + 6);
    const QSize before = window->lvwObjects->size();
    window->resize(50, 20);  // too small: nothing moves
    EXPECT_EQ(window->lvwObjects->size(), before);
}

}  // namespace
