// The three-page example wizard on the screen: designed, saved, loaded and stepped through
// by clicking its real buttons.
#include "QtPrinters.h"
#include "ThreePageWizard.h"
#include "support/ScriptedInteraction.h"
#include "wizardframe/WizardErrors.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace wizardframe;
using wizardtest::ThreePageWizard;

namespace {

// The search goes through the whole subtree of the wizard by object name and gives nullptr when no
// push button has that name, so a misspelt name makes the caller dereference null.
QPushButton* button(Wizard* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }

// The mouse event goes to the button widget itself and not to a wizard method, so a disabled
// button swallows it just as it would for a user.
void click(Wizard* w, const char* name) { QTest::mouseClick(button(w, name), Qt::LeftButton); }

// The form data of the example wizard, designed once in design mode.
class WizardOnScreen : public ::testing::Test {
protected:
    // Runs before each test, so every test gets its own directory and file and may rewrite the
    // file freely. A failed ASSERT here ends the set-up and the test body is not run. The design
    // window is destroyed on return; the saved file is what carries the design over to run().
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        formData = dir.filePath(QStringLiteral("frmThreePageWizard.json"));
        ThreePageWizard design(true);
        design.showAndPaint();
        design.designPages();
        design.save(formData);
    }

    // A running wizard with every event logged.
    std::unique_ptr<ThreePageWizard> run() {
        // The handlers are connected after load() but before the host is returned, so events
        // raised by loading are not logged, while the first PageShown from showAndPaint() is. The
        // lambdas hold the fixture, which outlives the host because each test keeps the host in a
        // local variable.
        auto host = std::make_unique<ThreePageWizard>(false);
        host->load(formData);
        Wizard* w = host->Wizard1;
        // The arguments come by reference, so onNext can change the target page or cancel the move
        // before the wizard acts. The log line is written first and therefore shows what the
        // wizard proposed, not where the host redirected it.
        QObject::connect(w, &Wizard::NextClick, w, [this](NextClickArgs& a) {
            log << QStringLiteral("NextClick %1>%2 %3").arg(a.CurrentPage, a.NextPageKey, a.NextPageName);
            if (onNext) onNext(a);
        });
        // NextPageName here is the name of the page being gone back to: Back on page2 logs
        // "PreviousClick page2>page1 Welcome".
        QObject::connect(w, &Wizard::PreviousClick, w, [this](PreviousClickArgs& a) {
            log << QStringLiteral("PreviousClick %1>%2 %3").arg(a.CurrentPage, a.PreviousPageKey, a.NextPageName);
        });
        QObject::connect(w, &Wizard::PageShown, w, [this](PageShownArgs& a) {
            log << QStringLiteral("PageShown %1 %2").arg(a.CurrentPage).arg(a.StepId);
            if (onPageShown) onPageShown(a);
        });
        QObject::connect(w, &Wizard::FinishReached, w, [this](const QString& p) { log << QStringLiteral("FinishReached ") + p; });
        QObject::connect(w, &Wizard::FinishClick, w, [this](const QString& p) { log << QStringLiteral("FinishClick ") + p; });
        QObject::connect(w, &Wizard::CancelClick, w, [this](const QString& p) { log << QStringLiteral("CancelClick ") + p; });
        QObject::connect(w, &Wizard::HelpClick, w, [this](const QString& p) { log << QStringLiteral("HelpClick ") + p; });
        return host;
    }

    // Removes the directory and the saved form data when the fixture is destroyed.
    QTemporaryDir dir;
    QString formData;
    // Holds the events in the order they were raised; tests clear it to look at a later stretch
    // alone.
    QStringList log;
    // Both hooks may stay empty, and calling an empty std::function throws, hence the checks in
    // run(). They are looked up at each event, so a test can set or swap them after run().
    std::function<void(NextClickArgs&)> onNext;
    std::function<void(PageShownArgs&)> onPageShown;
};

}  // namespace

TEST_F(WizardOnScreen, BackNextAndFinishStepThroughThePages) {
    auto host = run();
    Wizard* w = host->Wizard1;
    host->showAndPaint();
    EXPECT_EQ(w->CurrentPage(), QStringLiteral("page1"));
    EXPECT_TRUE(ThreePageWizard::onPage(host->txtName));
    // The focus policy is a set of flags, so the Tab bit is tested alone. Controls of pages that
    // are not shown lose this bit; otherwise Tab could move the focus to a control the user cannot
    // see.
    EXPECT_TRUE(host->txtName->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(host->optKind0->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(ThreePageWizard::onPage(host->optKind0));
    EXPECT_FALSE(ThreePageWizard::onPage(host->chkOpen));
    // Page 1 has nothing before it and is not the last page, so Next alone is enabled among these
    // three.
    EXPECT_FALSE(w->BackEnabled());
    EXPECT_TRUE(w->NextEnabled());
    EXPECT_FALSE(w->FinishEnabled());
    EXPECT_FALSE(w->editor()->isVisible());  // never opened in run mode

    click(w, "butNext");
    EXPECT_EQ(w->CurrentPage(), QStringLiteral("page2"));
    EXPECT_TRUE(ThreePageWizard::onPage(host->optKind0));
    EXPECT_TRUE(ThreePageWizard::onPage(host->optKind1));
    EXPECT_FALSE(ThreePageWizard::onPage(host->txtName));
    EXPECT_FALSE(host->txtName->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(host->optKind1->focusPolicy() & Qt::TabFocus);
    click(w, "butPrevious");
    EXPECT_EQ(w->CurrentPage(), QStringLiteral("page1"));
    click(w, "butNext");
    click(w, "butNext");
    EXPECT_EQ(w->CurrentPage(), QStringLiteral("page3"));
    EXPECT_TRUE(ThreePageWizard::onPage(host->chkOpen));
    EXPECT_TRUE(w->FinishEnabled());
    EXPECT_FALSE(w->NextEnabled());
    // On the last page the default moves from Next to Finish, so Enter does not stay tied to a
    // disabled button.
    EXPECT_TRUE(button(w, "butFinish")->isDefault());
    EXPECT_FALSE(button(w, "butNext")->isDefault());
    click(w, "butNext");  // disabled: nothing
    click(w, "butFinish");

    // Each click event comes before the PageShown it leads to, and FinishReached falls between the
    // two when page3 is entered. The first entry comes from showing the window, and the click on
    // the disabled Next leaves no entry.
    const QStringList expected{
        "PageShown page1 0",
        "NextClick page1>page2 Kind of site", "PageShown page2 1",
        "PreviousClick page2>page1 Welcome", "PageShown page1 0",
        "NextClick page1>page2 Kind of site", "PageShown page2 1",
        "NextClick page2>page3 Ready", "FinishReached page3", "PageShown page3 2",
        "FinishClick page3",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(WizardOnScreen, HostRedirectsAndCancels) {
    auto host = run();
    Wizard* w = host->Wizard1;
    // Page 1 proposes page2; the handler replaces the key, so page2 is skipped.
    onNext = [](NextClickArgs& a) {
        if (a.CurrentPage == QLatin1String("page1")) a.NextPageKey = QStringLiteral("page3");
    };
    host->showAndPaint();
    click(w, "butNext");
    EXPECT_EQ(w->CurrentPage(), QStringLiteral("page3"));
    log.clear();
    // Back follows the path taken, not the page order: page3 was reached from page1, so it returns
    // to page1 and not to page2.
    click(w, "butPrevious");
    EXPECT_EQ(log.value(0), QStringLiteral("PreviousClick page3>page1 Welcome"));
    EXPECT_EQ(w->CurrentPage(), QStringLiteral("page1"));

    // Swapping the hook also ends the redirect; with Cancel set, the page stays as it was.
    onNext = [](NextClickArgs& a) { a.Cancel = true; };
    click(w, "butNext");
    EXPECT_EQ(w->CurrentPage(), QStringLiteral("page1"));

    // Cancel and Help only tell the host; Esc presses Cancel while it is enabled.
    log.clear();
    click(w, "butCancel");
    click(w, "butHelp");
    // The key goes to the text field, not to the button, so the press has to reach Cancel through
    // the window.
    QTest::keyClick(host->txtName, Qt::Key_Escape);
    w->setCancelEnabled(false);
    QTest::keyClick(host->txtName, Qt::Key_Escape);
    // Four actions give three entries: the last Esc finds Cancel disabled. The page is page1
    // throughout, since neither event moves the wizard.
    EXPECT_EQ(log, (QStringList{"CancelClick page1", "HelpClick page1", "CancelClick page1"}));
}

TEST_F(WizardOnScreen, EnterPressesTheDefaultButton) {
    auto host = run();
    host->showAndPaint();
    host->txtName->setFocus();
    // On page 1 the default button is Next, so Return in the text field moves on to page2.
    QTest::keyClick(host->txtName, Qt::Key_Return);
    EXPECT_EQ(host->Wizard1->CurrentPage(), QStringLiteral("page2"));
}

TEST_F(WizardOnScreen, FailedNextShowsABoxAndTheHostGoesOn) {
    lvtest::ScopedInteraction ui;
    auto host = run();
    // None of the three pages has this key, so the move fails when the wizard tries to show it.
    onNext = [](NextClickArgs& a) { a.NextPageKey = QStringLiteral("page7"); };
    host->showAndPaint();
    // The expectation has to be in place before the click, because the box comes up while the
    // click is being handled.
    ui->expectMessage(QStringLiteral("Cannot display page page7"));
    click(host->Wizard1, "butNext");
    EXPECT_EQ(ui.script().messages().value(0).title, QStringLiteral("Wizard"));
    // After the failed show the host can still jump to a page.
    host->Wizard1->ShowPage(QStringLiteral("page2"));
    // The hook still sends Next to page7, so seeing page 2 shows that ShowPage() is not diverted
    // by it.
    EXPECT_TRUE(ThreePageWizard::onPage(host->optKind0));
}

TEST_F(WizardOnScreen, ButtonStatesTheHostSets) {
    auto host = run();
    Wizard* w = host->Wizard1;
    // States set while the window loads are replaced by the first page show; Cancel and Help stay.
    w->setNextEnabled(false);
    w->setFinishEnabled(true);
    w->setCancelEnabled(false);
    w->setHelpEnabled(false);
    // Page 2 is not the last page, so the wizard itself would leave Finish disabled. The button
    // states are worked out before PageShown is raised, which is why a value set in this handler
    // survives.
    onPageShown = [w](PageShownArgs& a) {
        if (a.CurrentPage == QLatin1String("page2")) w->setFinishEnabled(true);
    };
    host->showAndPaint();
    EXPECT_TRUE(w->NextEnabled());
    EXPECT_FALSE(w->FinishEnabled());
    EXPECT_FALSE(w->CancelEnabled());
    EXPECT_FALSE(w->HelpEnabled());
    click(w, "butNext");
    EXPECT_TRUE(w->FinishEnabled());  // set in PageShown: it stands
    // Back and Previous are one button.
    w->setPreviousEnabled(false);
    EXPECT_FALSE(w->BackEnabled());
    w->setBackEnabled(true);
    EXPECT_TRUE(w->PreviousEnabled());
}

TEST_F(WizardOnScreen, CaptionsPicturesAndRangeChecks) {
    auto host = run();
    Wizard* w = host->Wizard1;
    host->showAndPaint();
    w->setNextCaption(QStringLiteral("&Onward"));
    EXPECT_EQ(button(w, "butNext")->text(), QStringLiteral("&Onward"));
    // Resizing both widgets and switching the images on forces new layouts, which must not bring
    // back the stored caption.
    host->resize(host->width() + 50, host->height() + 20);
    w->resize(w->width() + 50, w->height() + 20);
    w->setImagesVisible(true);
    EXPECT_EQ(button(w, "butNext")->text(), QStringLiteral("&Onward"));

    // Each case sets a value outside the permitted range and expects the old one to remain:
    // setImageWidth(0) leaves 2070, and border styles 2 and -1 both leave 1.
    const struct {
        std::function<void()> set;
        std::function<int()> get;
        int kept;
    } ignored[] = {
        {[w] { w->setImageBorderstyle(2); }, [w] { return w->ImageBorderstyle(); }, 1},
        {[w] { w->setImageBorderstyle(-1); }, [w] { return w->ImageBorderstyle(); }, 1},
        {[w] { w->setImageWidth(0); }, [w] { return w->ImageWidth(); }, 2070},
        {[w] { w->setImageHeight(-5); }, [w] { return w->ImageHeight(); }, 3720},
    };
    for (const auto& c : ignored) {
        c.set();
        EXPECT_EQ(c.get(), c.kept);
    }

    // Page pictures come from the host's image list; "(none)" keeps the picture shown before.
    auto* picture = w->findChild<QLabel*>(QStringLiteral("picPageImage"));
    // Pixmaps have no equality operator, so both sides are turned into images and compared by
    // content.
    const QImage welcome = host->imlPictures->Picture(QStringLiteral("welcome")).toImage();
    EXPECT_EQ(picture->pixmap().toImage(), welcome);
    // Changed while page 1 is on the screen; the picture is picked when a page is shown, so the
    // effect appears with the clicks below.
    w->navigation().Pages().SetImage(QStringLiteral("page2"), QStringLiteral("(none)"));
    w->navigation().Pages().SetImage(QStringLiteral("page3"), QString());
    click(w, "butNext");
    EXPECT_EQ(picture->pixmap().toImage(), welcome);
    click(w, "butNext");
    EXPECT_TRUE(picture->pixmap().isNull());
    // An image list the window does not hold: no picture.
    w->setImageList(QStringLiteral("imlMissing"));
    // Page 1 had a picture at the start of the test, so a null pixmap now comes from the missing
    // list.
    w->ShowPage(QStringLiteral("page1"));
    EXPECT_TRUE(picture->pixmap().isNull());
}

TEST_F(WizardOnScreen, ContainedControlsAreTheHostsOnly) {
    auto host = run();
    QStringList names;
    for (const auto& c : platform::ui::Form::containedControls(host->Wizard1)) names << c.Name();
    // optKind appears twice because two option buttons share the name; the wizard's own buttons
    // and picture boxes are not listed.
    EXPECT_EQ(names, (QStringList{"labWelcome", "labName", "txtName", "labKind", "optKind", "optKind", "labDone",
                                  "chkOpen"}));
    EXPECT_EQ(host->control(QStringLiteral("imlPictures")), host->imlPictures);
    EXPECT_EQ(host->control(QStringLiteral("butNext")), nullptr);  // a part of the wizard control
    // Asking for a shared name gives the element with index 0.
    EXPECT_EQ(host->control(QStringLiteral("optKind"))->property("Index").toInt(), 0);
}

TEST_F(WizardOnScreen, LaidOutInTwipsFromTheImageList) {
    auto host = run();
    Wizard* w = host->Wizard1;
    host->showAndPaint();
    using platform::ui::Twips;
    // Positions are converted from pixels to twips, 1/1440 inch, and rounded because the
    // conversion can give fractions. At 96 dpi a pixel is 15 twips, so a width of 2055 is 137
    // pixels.
    const auto place = [w](const char* name) {
        const QWidget* c = w->findChild<QWidget*>(QString::fromLatin1(name));
        return QRect(qRound(Twips::left(c)), qRound(Twips::top(c)), qRound(Twips::width(c)), qRound(Twips::height(c)));
    };
    EXPECT_EQ(place("picPageImage"), QRect(0, 60, 2055, 3765));
    EXPECT_EQ(place("picButtons").topLeft(), QPoint(1785, 3975));
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("shpBox"))->isVisible());  // never in run mode
    w->setButtonsVisible(false);
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("picButtons"))->isVisible());
    // The dividing line is hidden together with the button row.
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("Line2"))->isVisible());
}

TEST_F(WizardOnScreen, StoredControlsTheHostNoLongerHas) {
    // The stored set names a control of page 1 that the window no longer holds: it is passed over.
    auto bags = automation::PropertyBag::readFormData(formData);
    // Must be a reference: the writes below have to land in the set that is written back to the
    // file.
    automation::PropertyBag& bag = bags.at(QStringLiteral("Wizard1"));
    // Keys end in the page number and then the control's number on that page, counted from 1. The
    // count has to cover entry 4, or the added control would not be read at all.
    bag.WriteProperty(QStringLiteral("NumControls-1"), 4);
    bag.WriteProperty(QStringLiteral("ControlName-1-4"), QStringLiteral("txtGone"));
    bag.WriteProperty(QStringLiteral("ControlLeft-1-4"), 2400);
    bag.WriteProperty(QStringLiteral("ControlTabStop-1-4"), true);
    bag.WriteProperty(QStringLiteral("ControlIndex-1-4"), -1);
    automation::PropertyBag::writeFormData(formData, bags);
    // Loading comes after the rewrite, so the host meets the altered set.
    auto host = run();
    host->showAndPaint();
    EXPECT_TRUE(ThreePageWizard::onPage(host->txtName));
    EXPECT_FALSE(ThreePageWizard::onPage(host->labKind));
    click(host->Wizard1, "butNext");
    EXPECT_EQ(host->Wizard1->CurrentPage(), QStringLiteral("page2"));
}

TEST_F(WizardOnScreen, AliveOnlyInsideAHostWindow) {
    auto host = run();
    EXPECT_TRUE(host->Wizard1->Alive());
    EXPECT_FALSE(host->Wizard1->DesignTime());
    // Built without a parent, so it has no host to find. Inside a host editor() gives an object
    // even in run mode; here it is null, while the page list can still be asked and is empty.
    Wizard orphan;
    EXPECT_FALSE(orphan.Alive());
    EXPECT_EQ(orphan.editor(), nullptr);
    EXPECT_EQ(orphan.navigation().Pages().Count(), 0);
}
