// The list view and the tool bar: keyed items, columns in twips, selection, clicks.
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/ToolBar.h"
#include "platform/ui/Twips.h"
#include "support/ErrorOf.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

using commoncontrols::ListItem;
using commoncontrols::ListView;
using lvtest::errorOf;
namespace cc = commoncontrols;

namespace {

// Checks a keyed list view and tool bar from outside, through lookups, counts and raised errors.
// Items and buttons are found by key or by an index counted from 1, and pictures by name in an
// image list that has to be attached to the control before a picture is named. errorOf turns a
// failing call into its number: 35600 for an index out of range, 35601 for an unknown key or
// picture, 35602 for a key already in use. Clicks are gathered through connected lambdas, so a
// test can tell user input from changes made by code.
TEST(ListViewTest, ItemsColumnsAndErrors) {
    cc::ImageList images;
    QPixmap p(16, 16);
    p.fill(Qt::blue);
    images.Add("template", p);
    ListView list;
    list.setSmallIcons(&images);
    list.AddColumnHeader("Name", 3000);
    list.AddColumnHeader("Location", 4400);
    EXPECT_EQ(list.ColumnHeaderCount(), 2);
    // Widths are given in twips but shown in whole pixels, so a width read back may be off by up
    // to one pixel's worth of twips.
    EXPECT_NEAR(list.ColumnWidth(1), 3000, platform::ui::Twips::twipsPerPixelX(&list));
    // Index 0 adds at the end, while a real index inserts there: tId=2 added at 1 pushes tId=1
    // from index 1 to 2.
    ListItem* a = list.Add(0, "tId=1", "Home", "template");
    a->setSubItems(1, "Templates");
    list.Add(1, "tId=2", "About");
    EXPECT_EQ(list.Items(1)->Key(), "tId=2");
    EXPECT_EQ(list.Items("tId=1")->SubItems(1), "Templates");
    EXPECT_EQ(list.Items("tId=1")->Index(), 2);
    EXPECT_EQ(errorOf([&] { list.Add(0, "tId=1", "again"); }), 35602);
    // The picture is checked as part of the add, and a failed add leaves no item behind: the count
    // after the removal below is 1, not 2 or more.
    EXPECT_EQ(errorOf([&] { list.Add(0, "k", "x", "nopicture"); }), 35601);
    EXPECT_EQ(errorOf([&] { list.Items("nothere"); }), 35601);
    EXPECT_EQ(errorOf([&] { list.Items(3); }), 35600);
    list.Remove("tId=2");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.find("tId=2"), nullptr);
    list.Clear();
    list.ClearColumnHeaders();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ColumnHeaderCount(), 0);
    // Adding under a key used before Clear fails with 35602 if Clear empties the rows but leaves
    // the key index filled.
    list.Add(0, "tId=2", "again after clearing");
}

// Many items in one step: made whole, then listed at the end together; a key clash within
// the batch or with a listed item adds none of them.
TEST(ListViewTest, ItemsAddedInOneStep) {
    cc::ImageList images;
    QPixmap p(16, 16);
    p.fill(Qt::red);
    images.Add("parameter", p);
    ListView list;
    list.setSmallIcons(&images);
    list.setCheckboxes(true);
    list.AddColumnHeader("Parameters", 1800);
    list.AddColumnHeader("Description", 1800);
    list.Add(0, "paramFirst", " First");
    // The unique_ptrs own the items until AddItems takes the vector, so a batch that is refused is
    // not left in the list.
    const auto batch = [&](std::initializer_list<const char*> keys) {
        std::vector<std::unique_ptr<ListItem>> items;
        for (const char* key : keys) {
            items.emplace_back(list.MakeItem(key, QStringLiteral(" ") + key, "parameter"));
            items.back()->setSubItems(1, QStringLiteral("about ") + key);
            items.back()->setTag(QString::fromLatin1(key));
        }
        return items;
    };
    EXPECT_EQ(errorOf([&] { list.AddItems(batch({"paramA", "paramB", "paramA"})); }), 35602);
    // MakeItem itself refuses a key that is already listed, as checked below, so here the error
    // comes up while the batch is still being built.
    EXPECT_EQ(errorOf([&] { list.AddItems(batch({"paramC", "paramFirst"})); }), 35602);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.find("paramA"), nullptr);
    EXPECT_EQ(list.find("paramC"), nullptr);
    EXPECT_EQ(list.find("paramFirst"), list.Items(1));
    EXPECT_EQ(errorOf([&] { list.MakeItem("paramFirst", "again"); }), 35602);
    EXPECT_EQ(errorOf([&] { list.MakeItem("k", "x", "nopicture"); }), 35601);
    list.AddItems(batch({"paramA", "paramB"}));
    ASSERT_EQ(list.Count(), 3);
    ListItem* b = list.Items("paramB");
    EXPECT_EQ(b->Index(), 3);
    EXPECT_EQ(b->Text(), " paramB");
    EXPECT_EQ(b->SubItems(1), "about paramB");
    EXPECT_EQ(b->Tag().toString(), "paramB");
    EXPECT_EQ(b->SmallIcon(), "parameter");
    EXPECT_FALSE(b->icon(0).isNull());
    EXPECT_FALSE(b->Checked());
    EXPECT_EQ(b->checkState(0), Qt::Unchecked);  // a check box like Add's
    // Removing the item at index 2 closes the gap, so paramB moves from 3 to 2.
    list.Remove("paramA");
    EXPECT_EQ(list.find("paramA"), nullptr);
    EXPECT_EQ(list.Items(2)->Key(), "paramB");
}

TEST(ListViewTest, MultipleSelectionAndClicks) {
    ListView list;
    list.setMultiSelect(true);
    list.AddColumnHeader("Name", 3000);
    for (int i = 1; i <= 3; ++i) list.Add(0, QStringLiteral("k%1").arg(i), QStringLiteral("Item %1").arg(i));
    list.resize(300, 200);
    list.show();
    QStringList clicks;
    QObject::connect(&list, &ListView::ItemClick, [&](ListItem& item) { clicks << item.Key(); });
    list.setSelectedItem(list.Items(2));
    // With multiple selection on, setSelected adds to the selection instead of replacing it, so k2
    // stays selected.
    list.Items(1)->setSelected(true);
    list.Items(3)->setSelected(true);
    EXPECT_TRUE(clicks.isEmpty());
    std::vector<ListItem*> sel = list.selectedListItems();
    ASSERT_EQ(sel.size(), 3u);
    // The selected items come in list order, not in the order of selecting: k2 was selected first,
    // yet k1 leads.
    EXPECT_EQ(sel[0]->Key(), "k1");
    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the list itself.
    const QRect r = list.visualItemRect(list.Items(2));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(clicks, QStringList{"k2"});
    EXPECT_EQ(list.SelectedItem()->Key(), "k2");
    EXPECT_EQ(list.HitTest(platform::ui::Twips::fromPxX(r.center().x(), &list),
                           platform::ui::Twips::fromPxY(r.center().y(), &list))->Key(),
              "k2");
}

TEST(ToolBarTest, KeyedButtonsAndTheirClick) {
    cc::ImageList images;
    QPixmap p(16, 16);
    p.fill(Qt::green);
    images.Add("collapse", p);
    cc::ToolBar bar;
    bar.setImageList(&images);
    bar.Add("templates", "Templates");
    // A separator takes a place in the collection, so it counts towards the three buttons, and it
    // needs no key.
    bar.Add(QString(), QString(), cc::tbrSeparator);
    cc::Button& b = bar.Add("collapse", QString(), cc::tbrDefault, "collapse");
    b.setToolTipText("Collapse The Project Tree");
    EXPECT_EQ(bar.Count(), 3);
    EXPECT_EQ(bar.Buttons("collapse").ToolTipText(), "Collapse The Project Tree");
    EXPECT_EQ(bar.Buttons(1).Key(), "templates");
    EXPECT_EQ(errorOf([&] { bar.Buttons("nothere"); }), 35601);
    EXPECT_EQ(errorOf([&] { bar.Add("collapse"); }), 35602);
    EXPECT_EQ(errorOf([&] { b.setImage("nopicture"); }), 35601);
    QStringList clicks;
    QObject::connect(&bar, &cc::ToolBar::ButtonClick, [&](cc::Button& button) { clicks << button.Key(); });
    bar.Buttons("collapse").action()->trigger();
    bar.Buttons("templates").setEnabled(false);
    // QAction ignores trigger() while disabled, so templates adds nothing to clicks.
    bar.Buttons("templates").action()->trigger();
    EXPECT_EQ(clicks, QStringList{"collapse"});
}

}  // namespace
