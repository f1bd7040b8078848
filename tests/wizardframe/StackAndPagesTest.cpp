// The step history, the page collection's order and keys, and how a page records and shows
// its contained controls.
#include "support/ErrorOf.h"
#include "QtPrinters.h"
#include "FakeWizardView.h"
#include "platform/ui/Error.h"
#include "support/ScriptedInteraction.h"
#include "wizardframe/WizardErrors.h"
#include "wizardframe/classStackWizard.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace wizardframe;
using wizardtest::Fixture;

namespace {
using lvtest::errorOf;

// Lists the history from the oldest step to the newest, parted by commas; an empty history gives
// an empty text.
QString joined(const classStackWizard& s) {
    QStringList keys;
    for (const QString& k : s.entries()) keys << k;
    return keys.join(QLatin1Char(','));
}
}  // namespace

// Pop takes off the newest step and returns it. When the host chose the target itself, the history
// is then cut at that key, and the key goes too: from p1,p2,p3 with "p2", p3 is popped, p2 is cut
// and p1 remains. The key "p3" cuts nothing more since it has just been popped, and without the
// flag the key is ignored.
TEST(StepHistory, PopCutsBackToTheKeyTheHostChose) {
    const struct {
        bool userIntervention;
        const char* key;
        const char* left;
    } cases[] = {
        {false, "", "p1,p2"},     {false, "p1", "p1,p2"}, {true, "p2", "p1"},
        {true, "p1", ""},         {true, "p3", "p1,p2"},  {true, "p9", "p1,p2"},
        {true, "P2", "p1,p2"},  // exact comparison
    };
    for (const auto& c : cases) {
        classStackWizard s;
        for (const char* k : {"p1", "p2", "p3"}) s.Push(QString::fromLatin1(k));
        // The returned key is the popped step p3 in each case, whatever the host chose; the choice
        // affects only what stays behind.
        EXPECT_EQ(s.Pop(c.userIntervention, QString::fromLatin1(c.key)), QStringLiteral("p3"));
        EXPECT_EQ(joined(s), QString::fromLatin1(c.left)) << c.key;
        EXPECT_EQ(s.Size(), static_cast<int>(s.entries().size()));
    }
}

TEST(StepHistory, EmptyAndOffsetErrors) {
    classStackWizard s;
    EXPECT_TRUE(s.IsEmpty());
    try {
        s.Pop(false, QString());
        // Reached only if Pop returned normally, so a missing exception fails the test instead of
        // slipping past the handler.
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), err::StackEmpty);
        EXPECT_EQ(e.source(), QStringLiteral("classStackWizard.Pop"));
        EXPECT_EQ(e.description(), QStringLiteral("Stack is empty"));
    }
    s.Push(QStringLiteral("a"));
    s.Push(QStringLiteral("b"));
    // The offset counts back from the newest step and Peek removes nothing. With two steps, 0 and
    // 1 are valid and 2 is the first offset refused.
    EXPECT_EQ(s.Peek(0), QStringLiteral("b"));
    EXPECT_EQ(s.Peek(1), QStringLiteral("a"));
    try {
        s.Peek(2);
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), err::OffsetTooFar);
        EXPECT_EQ(e.source(), QStringLiteral("classStackWizard.Peek"));
        EXPECT_EQ(e.description(), QStringLiteral("Offset too far"));
    }
    s.Reset();
    EXPECT_EQ(s.Size(), 0);
}

TEST(PageCollection, KeysOrdersAndRemoval) {
    Fixture f(3);
    classPageCollection& pages = f.nav.Pages();
    EXPECT_EQ(pages.KeyNumber(), 3);
    // Removing the middle page closes the gap; keys of removed pages are never given again.
    pages.RemovePage(QStringLiteral("page2"));
    EXPECT_EQ(pages.GetPageOrder(QStringLiteral("page1")), 1);
    EXPECT_EQ(pages.GetPageOrder(QStringLiteral("page3")), 2);
    // Key and name are numbered differently. The key follows the last number given, 3, and becomes
    // page4; the name follows the number of pages, 2 after the removal, and becomes Page3.
    const QString added = f.nav.AddNewPage();
    EXPECT_EQ(added, QStringLiteral("page4"));
    EXPECT_EQ(pages.GetPageName(added), QStringLiteral("Page3"));
    EXPECT_EQ(pages.GetPageOrder(added), 3);
    EXPECT_EQ(f.nav.CurrentPage(), added);
    // Unknown keys fail with the lookup failure.
    EXPECT_EQ(errorOf([&] { pages.GetPageName(QStringLiteral("page2")); }), err::NoSuchKey);
    EXPECT_EQ(errorOf([&] { pages.RemovePage(QStringLiteral("page2")); }), err::NoSuchKey);
}

// Direction 0 swaps a page with the one before it and 1 with the one after it. At either end, or
// with another number such as 7, nothing moves. The orders are listed by key, so "2,1,3" means
// that page2 now stands first.
TEST(PageCollection, MovingPages) {
    const struct {
        const char* key;
        int direction;
        const char* orders;  // of page1, page2, page3
    } cases[] = {
        {"page1", 0, "1,2,3"}, {"page3", 1, "1,2,3"}, {"page2", 0, "2,1,3"},
        {"page2", 1, "1,3,2"}, {"page1", 1, "2,1,3"}, {"page2", 7, "1,2,3"},
    };
    for (const auto& c : cases) {
        // Each case gets new pages, because a move changes the orders the next case would start
        // from.
        Fixture f(3);
        f.nav.Pages().MovePage(QString::fromLatin1(c.key), c.direction);
        QStringList orders;
        for (const char* k : {"page1", "page2", "page3"})
            orders << QString::number(f.nav.Pages().GetPageOrder(QString::fromLatin1(k)));
        EXPECT_EQ(orders.join(QLatin1Char(',')), QString::fromLatin1(c.orders)) << c.key << " " << c.direction;
    }
    // Page order decides first, next and previous.
    Fixture f(3);
    f.nav.Pages().MovePage(QStringLiteral("page3"), 0);  // orders 1, 3, 2
    f.nav.Pages().MovePage(QStringLiteral("page3"), 0);  // orders 2, 3, 1
    // After the two moves page3 has order 1, page1 order 2 and page2 order 3. The walk runs page3,
    // page1, page2, which differs from key order, so following the keys would fail here.
    EXPECT_EQ(f.nav.Pages().GetFirstPage(), QStringLiteral("page3"));
    QString name;
    EXPECT_EQ(f.nav.Pages().GetNextPage(QStringLiteral("page3"), &name), QStringLiteral("page1"));
    EXPECT_EQ(name, QStringLiteral("Page1"));
    EXPECT_EQ(f.nav.Pages().GetPreviousPage(QStringLiteral("page2")), QStringLiteral("page1"));
    // The empty text marks the end: page2 is last and has no next page.
    EXPECT_EQ(f.nav.Pages().GetNextPage(QStringLiteral("page2")), QString());
}

TEST(PageCollection, DeletingPagesInTheEditor) {
    lvtest::ScopedInteraction ui;
    Fixture f(2, true);
    // The contained controls are looked at only while the view is visible; otherwise the label
    // below would go unnoticed and page1 would count as empty.
    f.view.visible = true;
    auto* label = new QLabel(&f.view.container);
    label->setObjectName(QStringLiteral("labInfo"));
    label->move(30, 10);
    // A page with a control cannot be removed.
    ui->expectMessage(QStringLiteral("This page is not empty. Remove all the controls on this page first."));
    // The result is the key of the page that is current afterwards, not of one removed. Here the
    // deletion is refused, so page1 stays and is returned.
    EXPECT_EQ(f.nav.DeleteCurrentPage(), QStringLiteral("page1"));
    EXPECT_EQ(f.nav.Pages().Count(), 2);
    EXPECT_EQ(ui.script().messages().back().title, QStringLiteral("Wizard"));
    // An empty page goes; the first page becomes current.
    f.nav.ShowPage(QStringLiteral("page2"));
    EXPECT_EQ(f.nav.DeleteCurrentPage(), QStringLiteral("page1"));
    EXPECT_EQ(f.nav.Pages().Count(), 1);
    // Removing the only page leaves a new "Page1" under the next key number.
    Fixture g(1, true);
    EXPECT_EQ(g.nav.DeleteCurrentPage(), QStringLiteral("page2"));
    EXPECT_EQ(g.nav.Pages().GetPageName(QStringLiteral("page2")), QStringLiteral("Page1"));
}

namespace {
// Contained controls of a page fixture: widgets with names, arrays and tab stops.
struct Controls {
    // The widgets are made in a fixed order, which is also the order of the records expected
    // later. The two option buttons share a name and are told apart by index alone, and labKind
    // has index 2 without 0 or 1, so an array may have gaps. The container is their parent and
    // owns them.
    explicit Controls(QWidget* container) {
        name = add(new QLineEdit(container), "txtName", -1, 1200);
        caption = add(new QLabel(container), "labName", -1, 90);
        option0 = add(new QRadioButton(container), "optKind", 0, 300);
        option1 = add(new QRadioButton(container), "optKind", 1, 1500);
        arrayLabel = add(new QLabel(container), "labKind", 2, 2400);
        check = add(new QCheckBox(container), "chkSure", -1, 600);
    }
    // A negative index leaves the "Index" property unset, which marks a control outside any array.
    // The left is given in twips; the values used are multiples of 15, so at 96 dpi they are whole
    // pixels and read back without rounding.
    template <typename W>
    W* add(W* w, const char* objectName, int index, int leftTwips) {
        w->setObjectName(QString::fromLatin1(objectName));
        if (index >= 0) w->setProperty("Index", index);
        platform::ui::ContainedControl(w).setLeft(leftTwips);
        return w;
    }
    static int left(QWidget* w) { return platform::ui::ContainedControl(w).Left(); }
    QLineEdit* name;
    QLabel* caption;
    QRadioButton* option0;
    QRadioButton* option1;
    QLabel* arrayLabel;
    QCheckBox* check;
};
}  // namespace

TEST(PageControls, RecordedAndBroughtBack) {
    Fixture f(2, true);
    Controls c(&f.view.container);
    f.view.visible = true;
    // The move is in pixels: at 15 twips each, -4000 is -60000 twips.
    c.check->move(-4000, c.check->y());  // moved out by the host: on no page
    f.nav.Pages().StorePageControls(QStringLiteral("page1"));
    const classPage& page1 = f.nav.Pages().page(QStringLiteral("page1"));
    QStringList records;
    for (const classControl& r : page1.controls())
        records << QStringLiteral("%1/%2/%3/%4").arg(r.Name).arg(r.Index).arg(r.Left).arg(int(r.TabStop));
    // Each record reads name/index/left/tab stop. The labels have 0 as the tab key does not reach
    // them, and chkSure is missing since it stood on no page when the recording was made.
    EXPECT_EQ(records, (QStringList{"txtName/-1/1200/1", "labName/-1/90/0", "optKind/0/300/1", "optKind/1/1500/1",
                                    "labKind/2/2400/0"}));
    EXPECT_FALSE(page1.IsEmpty());

    // Another page hides them all, out of the tab order; showing the page brings each back.
    f.nav.ShowPage(QStringLiteral("page2"));
    for (QWidget* w : std::initializer_list<QWidget*>{c.name, c.caption, c.option0, c.option1, c.arrayLabel, c.check}) {
        EXPECT_EQ(Controls::left(w), classPage::kHiddenLeft) << w->objectName().toStdString();
        EXPECT_FALSE(platform::ui::ContainedControl(w).TabStop());
    }
    // Controls that were moved out must not be taken for page2's own, or they would show up on
    // both pages.
    EXPECT_TRUE(f.nav.Pages().page(QStringLiteral("page2")).IsEmpty());
    f.nav.ShowPage(QStringLiteral("page1"));
    EXPECT_EQ(Controls::left(c.name), 1200);
    EXPECT_EQ(Controls::left(c.option0), 300);
    EXPECT_EQ(Controls::left(c.option1), 1500);
    EXPECT_EQ(Controls::left(c.arrayLabel), 2400);
    // Showing a page brings back only what its record lists. The check box was in no record, so it
    // stays hidden.
    EXPECT_EQ(Controls::left(c.check), classPage::kHiddenLeft);
    EXPECT_TRUE(platform::ui::ContainedControl(c.name).TabStop());
    // The caption was recorded without a tab stop, so bringing it back must not give it one.
    EXPECT_FALSE(c.caption->focusPolicy() & Qt::TabFocus);

    // A control removed from the host is passed over and disappears at the next recording.
    delete c.option1;
    f.nav.ShowPage(QStringLiteral("page2"));
    f.nav.ShowPage(QStringLiteral("page1"));
    EXPECT_EQ(Controls::left(c.option0), 300);
    f.nav.ShowPage(QStringLiteral("page2"));
    // Five controls were recorded at first; without the deleted option button, txtName, labName,
    // optKind 0 and labKind remain. c.option1 now dangles and must not be used.
    EXPECT_EQ(f.nav.Pages().page(QStringLiteral("page1")).controls().size(), 4u);
}

TEST(PageControls, NothingRecordedBeforeTheControlIsVisible) {
    Fixture f(2, true);
    Controls c(&f.view.container);
    f.view.visible = true;
    // A first recording while the view is visible, so there are six records that could be lost.
    f.nav.Pages().StorePageControls(QStringLiteral("page1"));
    f.view.visible = false;
    // With no list to work from, the earlier records must stay. Replacing them with an empty list
    // would make page1 forget its controls.
    f.nav.ShowPage(QStringLiteral("page2"));  // records page1 with no list of contained controls
    EXPECT_EQ(f.nav.Pages().page(QStringLiteral("page1")).controls().size(), 6u);
}

TEST(PageControls, PagePictures) {
    // An empty image still asks for a picture, with an empty name, while "(none)" makes no request
    // at all. The null pointer stands for that second case.
    const struct {
        const char* image;
        const char* shown;  // the picture request, or none
    } cases[] = {{"", "image:"}, {"one", "image:one"}, {"(none)", nullptr}};
    for (const auto& c : cases) {
        Fixture f(2);
        f.nav.Pages().SetImage(QStringLiteral("page2"), QString::fromLatin1(c.image));
        f.nav.ShowPage(QStringLiteral("page2"));
        // The whole log is searched, so a second picture request, even one made before page2 is
        // shown, fails the comparison.
        QStringList pictures = f.view.log.filter(QStringLiteral("image:"));
        // The null test is needed: fromLatin1 turns a null pointer into an empty string, which
        // would give a list of one empty entry instead of an empty list.
        EXPECT_EQ(pictures, c.shown ? QStringList{QString::fromLatin1(c.shown)} : QStringList()) << c.image;
    }
}
