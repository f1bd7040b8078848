// The renamed-objects window beside the main window: its rows, clicks and Relationships.
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/ui/Twips.h"
#include "projectwizards/IWizardsHost.h"
#include "projectwizards/frmRenamedObjects.h"

#include <QApplication>
#include <QMap>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace lvtest {
namespace {

using projectwizards::frmRenamedObjects;

// Checks the window that lists renamed objects, which stays open beside the main window instead of
// running as a modal one. Start takes one string of entries parted by null characters, each with
// four fields parted by tabs, and Shown gives the current window or null. TreeHost plays the main
// window's part: it answers questions about tree nodes from a map and logs the window's requests
// in clicks, which the tests compare as text.
class TreeHost : public projectwizards::IWizardsHost {
public:
    // Registers a picture under each name that the nodes map can return. The pictures are all
    // alike, since the tests compare names and not pixels.
    TreeHost() {
        QPixmap p(16, 16);
        p.fill(Qt::gray);
        for (const char* k : {"template", "script", "component", "resource", "accessdatabase"})
            images.Add(QString::fromLatin1(k), p);
    }
    commoncontrols::ImageList* MainImages() override { return &images; }
    // A key that is not in the map gives an empty string and is not added.
    QString NodeImage(const QString& key) override { return nodes.value(key); }
    bool NodeExists(const QString& key) override { return nodes.contains(key); }
    void ClickSelectedNode(const QString& key, bool bCodeFocus, bool bSelected) override {
        // The flags are written as 1 or 0, so "cId=17 1 0" means code focus asked for and
        // bSelected false.
        clicks << QStringLiteral("%1 %2 %3").arg(key).arg(bCodeFocus).arg(bSelected);
    }
    bool RelationshipsServed() override { return served; }
    void ViewRelationships() override { clicks << "relationships"; }
    QWidget* MainWindow() override { return &main; }
    void EditRefresh() override {}
    void FillProfiles() override {}

    commoncontrols::ImageList images;
    QMap<QString, QString> nodes{{"cId=17", "component"}, {"tId=4", "template"}, {"tId=5", "script"},
                                 {"pId=2", "resource"}, {"dbId=3", "accessdatabase"}};
    QStringList clicks;
    // A test that wants the view unserved clears this before Start.
    bool served = true;
    QWidget main;
};

class RenamedObjectsTest : public ::testing::Test {
protected:
    // The window is reached through static functions and is a child of host.main, so it is
    // unloaded here, while the host still exists and before the next test starts.
    void TearDown() override { frmRenamedObjects::Unload(); }
    // entry(3, "menu", "menu_1", 17) gives the fields 3, menu, menu_1 and 17 with tabs between
    // them.
    static QString entry(int kind, const QString& from, const QString& to, int id) {
        return QStringLiteral("%1\t%2\t%3\t%4").arg(kind).arg(from, to).arg(id);
    }
    TreeHost host;
};

TEST_F(RenamedObjectsTest, EachEntryIsARowWithTheObjectsKeyPictureAndId) {
    const QChar sep(0);
    // The kind picks the key's prefix: 3 gives cId=, 2 gives pId= and 5 gives dbId=, while 0 and 1
    // both give tId= because templates and scripts share their keys.
    frmRenamedObjects::Start(host, entry(3, "menu", "menu_1", 17) + sep + entry(0, "Home", "Home_1", 4) + sep +
                                       entry(1, "Build", "Build_1", 5) + sep + entry(2, "logo", "logo_1", 2) + sep +
                                       entry(5, "Shop", "Shop_1", 3));
    frmRenamedObjects* w = frmRenamedObjects::Shown();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(projectwizards::bRenamedObjectsShown);
    EXPECT_EQ(w->parentWidget(), &host.main);
    ASSERT_EQ(w->lvwObjects->Count(), 5);
    const struct {
        const char* key;
        const char* from;
        const char* to;
        const char* image;
        int id;
    } rows[] = {{"cId=17", "menu", "menu_1", "component", 17}, {"tId=4", "Home", "Home_1", "template", 4},
                {"tId=5", "Build", "Build_1", "script", 5},    {"pId=2", "logo", "logo_1", "resource", 2},
                {"dbId=3", "Shop", "Shop_1", "accessdatabase", 3}};
    // The list counts its items from 1, the array from 0.
    for (int i = 0; i < 5; ++i) {
        const auto* item = w->lvwObjects->Items(i + 1);
        EXPECT_EQ(item->Key(), rows[i].key);
        EXPECT_EQ(item->Text(), rows[i].from);
        EXPECT_EQ(item->SubItems(1), rows[i].to);
        EXPECT_EQ(item->SmallIcon(), rows[i].image);
        EXPECT_EQ(item->Tag().toInt(), rows[i].id);
    }
    // A second list replaces the first window.
    frmRenamedObjects::Start(host, entry(3, "nav", "nav_1", 17));
    EXPECT_NE(frmRenamedObjects::Shown(), nullptr);
    // One row and not six: the new list is not appended to the old one.
    EXPECT_EQ(frmRenamedObjects::Shown()->lvwObjects->Count(), 1);
    frmRenamedObjects::Unload();
    EXPECT_EQ(frmRenamedObjects::Shown(), nullptr);
    EXPECT_FALSE(projectwizards::bRenamedObjectsShown);
}

TEST_F(RenamedObjectsTest, AClickSelectsTheObjectAndRelationshipsShowsWhatRefersToIt) {
    // No node has the key tId=99, so the second row stands for an object that no longer exists.
    frmRenamedObjects::Start(host, entry(3, "menu", "menu_1", 17) + QChar(0) + entry(0, "Gone", "Gone_1", 99));
    frmRenamedObjects* w = frmRenamedObjects::Shown();
    ASSERT_NE(w, nullptr);
    auto* list = w->lvwObjects;
    // visualItemRect is in viewport coordinates, so the click has to go to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->Items(1)).center());
    EXPECT_EQ(host.clicks, (QStringList{"cId=17 1 0"}));
    QTest::mouseClick(w->butRelationships, Qt::LeftButton);
    // The button selects the row's object again before it asks for the view, hence the repeated
    // entry.
    EXPECT_EQ(host.clicks, (QStringList{"cId=17 1 0", "cId=17 1 0", "relationships"}));
    EXPECT_TRUE(w->isEnabled());
    // The object of the second row is gone: neither a click nor Relationships does anything.
    host.clicks.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->Items(2)).center());
    QTest::mouseClick(w->butRelationships, Qt::LeftButton);
    EXPECT_TRUE(host.clicks.isEmpty());
    QTest::mouseClick(w->butOK, Qt::LeftButton);
    // No event loop is running here, so the pending deletion is delivered by hand before Shown is
    // asked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmRenamedObjects::Shown(), nullptr);
}

TEST_F(RenamedObjectsTest, RelationshipsIsOffWhileTheViewIsNotServedAndTheButtonsFollowTheList) {
    host.served = false;
    frmRenamedObjects::Start(host, entry(3, "menu", "menu_1", 17));
    frmRenamedObjects* w = frmRenamedObjects::Shown();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->butRelationships->isEnabled());
    w->resize(platform::ui::Twips::toPxX(5000, w), platform::ui::Twips::toPxY(3000, w));
    const int gap = platform::ui::Twips::toPxX(90, w);
    // QRect::right() is the last column inside the rectangle, so 1 is added to get past it. At 96
    // dpi 90 twips are 6 pixels: a list ending at column 205 puts the button at 212.
    EXPECT_EQ(w->butOK->x(), w->lvwObjects->geometry().right() + 1 + gap);
    EXPECT_EQ(w->butRelationships->x(), w->butOK->x());
    EXPECT_EQ(w->lvwObjects->geometry().bottom() + 1, w->height() - platform::ui::Twips::toPxY(90, w));
}

}  // namespace
}  // namespace lvtest
