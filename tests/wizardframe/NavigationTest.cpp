// Next, Back, jumps and the step history, and the button states of every page show.
#include "QtPrinters.h"
#include "FakeWizardView.h"
#include "platform/ui/Error.h"
#include "wizardframe/WizardErrors.h"

#include <gtest/gtest.h>

using namespace wizardframe;
using wizardtest::Fixture;

namespace {

// One user or host action: 'N' Next, 'B' Back, 'P' ShowPage(arg), 'C' ShowPage(arg, clean),
// '>' ShowNext, '<' ShowPrevious, 'H' CleanHistory.
struct Step {
    char op;
    // Read only by 'P' and 'C'; the other actions ignore it.
    const char* arg = "";
};

// Errors thrown by the navigation pass through to the caller, and an unknown letter does nothing.
void run(Fixture& f, const Step& s) {
    const QString arg = QString::fromLatin1(s.arg);
    switch (s.op) {
        case 'N': f.nav.Next(); break;
        case 'B': f.nav.Back(); break;
        case 'P': f.nav.ShowPage(arg); break;
        case 'C': f.nav.ShowPage(arg, true); break;
        case '>': f.nav.ShowNext(); break;
        case '<': f.nav.ShowPrevious(); break;
        case 'H': f.nav.CleanHistory(); break;
    }
}

// One row of the step table: the actions to perform, what the host's handlers answer, and the
// state expected after the last action.
struct NavCase {
    const char* name;
    int pages;
    std::vector<Step> steps;
    // Host handlers: a redirect maps the current page to the key the handler puts in;
    // "!" cancels.
    std::map<QString, QString> nextRedirect;
    // Keyed by the page being left, not by the page proposed: {"page4", "page2"} sends Back from
    // page4 to page2.
    std::map<QString, QString> backRedirect;
    const char* current;
    // Keys joined by commas, oldest first, so the last one is where Back would go.
    const char* history;
    // The step number of the last page show, which in these rows equals the number of history
    // entries after it. It stays -1 when no action showed a page, as when the very first Next is
    // cancelled.
    int stepId;
    std::vector<const char*> clicks;  // the NextClick and PreviousClick events raised, in order
};

}  // namespace

TEST(WizardNavigation, StepsThroughPagesAndHistory) {
    // The fake view logs a click before it calls the handler, so the expected clicks name the
    // proposed page even when it is redirected. With history page1,page2,page3, Back from page4
    // sent to page2 cuts the history at page2 and leaves page1. Sent to page5, which is not in the
    // history, it removes only page3 and leaves page1,page2.
    const NavCase cases[] = {
        {"two presses of Next", 3, {{'N'}, {'N'}}, {}, {}, "page3", "page1,page2", 2,
         {"NextClick:page1>page2(Page2)", "NextClick:page2>page3(Page3)"}},
        {"Next on the last page raises nothing", 2, {{'N'}, {'N'}, {'N'}}, {}, {}, "page2", "page1", 1,
         {"NextClick:page1>page2(Page2)"}},
        {"one Back after two Next", 3, {{'N'}, {'N'}, {'B'}}, {}, {}, "page2", "page1", 1,
         {"NextClick:page1>page2(Page2)", "NextClick:page2>page3(Page3)", "PreviousClick:page3>page2(Page2)"}},
        {"Back on the first page raises nothing", 3, {{'B'}}, {}, {}, "page1", "", -1, {}},
        {"Next redirected to page 4; Back returns to page 1", 4, {{'N'}, {'B'}}, {{"page1", "page4"}}, {}, "page1", "",
         0, {"NextClick:page1>page2(Page2)", "PreviousClick:page4>page1(Page1)"}},
        {"Next with the key emptied changes nothing", 3, {{'N'}}, {{"page1", ""}}, {}, "page1", "", -1,
         {"NextClick:page1>page2(Page2)"}},
        {"Next cancelled changes nothing", 3, {{'N'}}, {{"page1", "!"}}, {}, "page1", "", -1,
         {"NextClick:page1>page2(Page2)"}},
        {"Back cancelled changes nothing", 3, {{'N'}, {'B'}}, {}, {{"page2", "!"}}, "page2", "page1", 1,
         {"NextClick:page1>page2(Page2)", "PreviousClick:page2>page1(Page1)"}},
        {"Back sent into the history cuts it there", 5, {{'N'}, {'N'}, {'N'}, {'B'}}, {}, {{"page4", "page2"}}, "page2",
         "page1", 1,
         {"NextClick:page1>page2(Page2)", "NextClick:page2>page3(Page3)", "NextClick:page3>page4(Page4)",
          "PreviousClick:page4>page3(Page3)"}},
        {"Back sent outside the history removes the top only", 5, {{'N'}, {'N'}, {'N'}, {'B'}}, {},
         {{"page4", "page5"}}, "page5", "page1,page2", 2,
         {"NextClick:page1>page2(Page2)", "NextClick:page2>page3(Page3)", "NextClick:page3>page4(Page4)",
          "PreviousClick:page4>page3(Page3)"}},
        {"ShowPage with a clean history", 3, {{'N'}, {'N'}, {'C', "page2"}}, {}, {}, "page2", "", 0,
         {"NextClick:page1>page2(Page2)", "NextClick:page2>page3(Page3)"}},
        {"ShowPage keeps the history and makes no entry", 3, {{'N'}, {'P', "page3"}}, {}, {}, "page3", "page1", 1,
         {"NextClick:page1>page2(Page2)"}},
        {"Back after ShowNext goes by page order", 3, {{'>'}, {'B'}}, {}, {}, "page1", "", 0,
         {"PreviousClick:page2>page1(Page1)"}},
        {"Back after a clean ShowPage goes by page order", 3, {{'N'}, {'C', "page3"}, {'B'}}, {}, {}, "page2", "", 0,
         {"NextClick:page1>page2(Page2)", "PreviousClick:page3>page2(Page2)"}},
        {"ShowPrevious takes the history's top", 3, {{'N'}, {'N'}, {'<'}}, {}, {}, "page2", "page1", 1,
         {"NextClick:page1>page2(Page2)", "NextClick:page2>page3(Page3)"}},
        {"CleanHistory empties the history", 3, {{'N'}, {'N'}, {'H'}, {'B'}}, {}, {}, "page2", "", 0,
         {"NextClick:page1>page2(Page2)", "NextClick:page2>page3(Page3)", "PreviousClick:page3>page2(Page2)"}},
    };
    for (const NavCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts on page1 with an empty history, an empty log and a step number of -1.
        Fixture f(c.pages);
        QStringList clicks;
        // Plays the host's part in both click events. A page without an entry leaves the proposal
        // as it is, an empty entry clears the key, and "!" sets only the cancel flag.
        const auto redirect = [](const std::map<QString, QString>& map, const QString& current, QString& key,
                                 bool& cancel) {
            const auto it = map.find(current);
            if (it == map.end()) return;
            if (it->second == QLatin1String("!")) cancel = true;
            else key = it->second;
        };
        // The event arguments are taken by reference because the navigation reads the key and the
        // cancel flag back after the handler returns.
        f.view.onNext = [&](NextClickArgs& a) { redirect(c.nextRedirect, a.CurrentPage, a.NextPageKey, a.Cancel); };
        f.view.onPrevious = [&](PreviousClickArgs& a) {
            redirect(c.backRedirect, a.CurrentPage, a.PreviousPageKey, a.Cancel);
        };
        for (const Step& s : c.steps) run(f, s);
        // The log also holds picture requests and page shows, which other tests check, so only the
        // click events are picked out.
        for (const QString& e : f.view.log)
            if (e.contains(QLatin1String("Click"))) clicks << e;
        EXPECT_EQ(f.nav.CurrentPage(), QString::fromLatin1(c.current));
        EXPECT_EQ(f.history(), QString::fromLatin1(c.history));
        EXPECT_EQ(f.view.lastStepId, c.stepId);
        QStringList expected;
        for (const char* e : c.clicks) expected << QString::fromLatin1(e);
        EXPECT_EQ(clicks, expected);
    }
}

TEST(WizardNavigation, CurrentPageSeenInsidePageShown) {
    // Next and ShowPage change the current page before the show, Back, ShowNext and
    // ShowPrevious after it.
    const struct {
        // Actions that bring the navigation to its starting point before the handler is attached,
        // so that only the show made by the tested step is observed.
        std::vector<Step> before;
        Step step;
        const char* seen;
    } cases[] = {
        {{}, {'N'}, "page2"},
        {{}, {'P', "page3"}, "page3"},
        {{{'N'}}, {'B'}, "page2"},
        {{}, {'>'}, "page1"},
        {{{'>'}}, {'<'}, "page2"},
    };
    for (const auto& c : cases) {
        Fixture f(3);
        for (const Step& s : c.before) run(f, s);
        QString seen;
        // For Back from page2 the handler runs while page1 is being shown, but CurrentPage() still
        // gives page2. A host that asks the navigation here gets a different answer depending on
        // how the page was reached.
        f.view.onPageShown = [&](PageShownArgs& a) {
            seen = f.nav.CurrentPage();
            a.CurrentPage = QStringLiteral("changed");  // has no effect
        };
        run(f, c.step);
        EXPECT_EQ(seen, QString::fromLatin1(c.seen)) << c.step.op;
        EXPECT_NE(f.nav.CurrentPage(), QStringLiteral("changed"));
    }
}

TEST(WizardNavigation, FailedShowsReportTheirErrors) {
    {
        // Next sent to a page that does not exist: 60000; the history keeps the entry and the
        // current page keeps the key.
        Fixture f(3);
        f.view.onNext = [](NextClickArgs& a) { a.NextPageKey = QStringLiteral("page9"); };
        try {
            f.nav.Next();
            // Reached only when nothing was thrown; it fails the test and leaves it, so the checks
            // on the error cannot be skipped unnoticed.
            FAIL() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), err::CannotDisplayPage);
            EXPECT_EQ(e.source(), QStringLiteral("Wizard"));
            EXPECT_EQ(e.description(), QStringLiteral("Cannot display page page9"));
        }
        // Next records page1 and changes the current page before it tries the show, and neither is
        // undone when the show fails.
        EXPECT_EQ(f.history(), QStringLiteral("page1"));
        EXPECT_EQ(f.nav.CurrentPage(), QStringLiteral("page9"));
        // Next from a page that does not exist fails with the collection's lookup failure; Back still works.
        EXPECT_THROW(f.nav.Next(), platform::Error);
        f.view.onNext = nullptr;
        // Back takes its target from the top of the history, so it does not need the current key
        // to be a real page: it pops page1 and shows it.
        f.nav.Back();
        EXPECT_EQ(f.nav.CurrentPage(), QStringLiteral("page1"));
    }
    {
        // Back with the key emptied: the top goes, then 60000 with an empty key; the page stays.
        Fixture f(3);
        f.nav.Next();
        f.nav.Next();
        // Unlike Next, where an emptied key quietly changes nothing, Back goes on and tries to
        // show the empty key. By then page2 has been taken off the history page1,page2, so page1
        // remains. The current page is still page3 because Back changes it only after a successful
        // show.
        f.view.onPrevious = [](PreviousClickArgs& a) { a.PreviousPageKey.clear(); };
        try {
            f.nav.Back();
            FAIL() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), err::CannotDisplayPage);
            EXPECT_EQ(e.description(), QStringLiteral("Cannot display page "));
        }
        EXPECT_EQ(f.history(), QStringLiteral("page1"));
        EXPECT_EQ(f.nav.CurrentPage(), QStringLiteral("page3"));
    }
    {
        // ShowPage of an unknown key: 60001, nothing shown, the key kept; a later jump to a page works.
        Fixture f(3);
        try {
            f.nav.ShowPage(QStringLiteral("nopage"));
            FAIL() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), err::CannotShowPage);
            EXPECT_EQ(e.source(), QStringLiteral("classPageCollection.ShowPage"));
            EXPECT_EQ(e.description(), QStringLiteral("Cannot show page"));
        }
        // The empty log shows that the key is checked before a picture is requested or an event
        // raised.
        EXPECT_TRUE(f.view.log.isEmpty());
        EXPECT_EQ(f.nav.CurrentPage(), QStringLiteral("nopage"));
        // ShowNext works from the place of the current page in the page order, and "nopage" has
        // none. ShowPage goes straight to its key and so gets the navigation out of this state.
        EXPECT_THROW(f.nav.ShowNext(), platform::Error);
        f.nav.ShowPage(QStringLiteral("page2"));
        EXPECT_EQ(f.nav.CurrentPage(), QStringLiteral("page2"));
    }
}

TEST(WizardNavigation, ButtonStatesOfAPageShow) {
    struct Case {
        const char* name;
        bool design;
        // Flags set on the page before it is shown. They are independent: a page can offer Finish
        // while Next is held back.
        bool enableFinish, disableNext;
        const char* page;  // of three pages, after one press of Next in run mode ("page2")
        bool finish, next, back;
        const char* defaultButton;
        const char* events;
    };
    // Next is the default button whenever it is enabled, even beside Finish; Finish takes over
    // only when Next is off, and with both off there is no default. Back is enabled on page3
    // although ShowPage left the history empty, because a page precedes it in the page order.
    const Case cases[] = {
        {"a plain first page", false, false, false, "page1", false, true, false, "next", "PageShown:page1/0"},
        {"a middle page after Next", false, false, false, "page2", false, true, true, "next", "PageShown:page2/1"},
        {"the last page", false, false, false, "page3", false, false, true, "", "PageShown:page3/0"},
        {"Finish with a page following", false, true, false, "page1", true, true, false, "next",
         "FinishReached:page1 PageShown:page1/0"},
        {"Finish on the last page", false, true, false, "page3", true, false, true, "finish",
         "FinishReached:page3 PageShown:page3/0"},
        {"Next held back", false, false, true, "page1", false, false, false, "", "PageShown:page1/0"},
        {"Next held back on a Finish page", false, true, true, "page1", true, false, false, "finish",
         "FinishReached:page1 PageShown:page1/0"},
        {"design mode: Back by page order", true, false, false, "page3", false, false, true, "", "PageShown:page3/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(3, c.design);
        const QString key = QString::fromLatin1(c.page);
        // The fixture has already shown page1, so the flags have no effect on the buttons until
        // the show below.
        f.nav.Pages().SetEnableFinishButton(key, c.enableFinish);
        f.nav.Pages().SetDisableNextButton(key, c.disableNext);
        // Page2 is reached with Next so that the history holds page1 and the step number is 1. The
        // other pages are reached with ShowPage, which adds no entry, so their step number is 0.
        if (key == QLatin1String("page2")) f.nav.Next();
        else f.nav.ShowPage(key);
        EXPECT_EQ(f.view.finish, c.finish);
        EXPECT_EQ(f.view.next, c.next);
        EXPECT_EQ(f.view.back, c.back);
        EXPECT_EQ(f.view.defaultButton, QString::fromLatin1(c.defaultButton));
        QStringList events;
        for (const QString& e : f.view.log)
            if (e.startsWith(QLatin1String("PageShown")) || e.startsWith(QLatin1String("FinishReached"))) events << e;
        // Joining the events checks their order too: FinishReached has to come before PageShown.
        EXPECT_EQ(events.join(QLatin1Char(' ')), QString::fromLatin1(c.events));
    }
}

TEST(WizardNavigation, NextHeldBackOnTheFirstShowOnlyInRunMode) {
    for (const bool design : {false, true}) {
        Fixture f(2, design);
        f.nav.Pages().SetDisableNextButton(QStringLiteral("page1"), true);
        // This show is the first to see the flag, since the fixture showed page1 before the flag
        // was set. Next is held back in both modes.
        f.nav.ShowPage(QStringLiteral("page1"));
        EXPECT_FALSE(f.view.next) << design;
        f.nav.ShowPage(QStringLiteral("page1"));
        // In run mode the first show cleared the flag, so the second enables Next. In design mode
        // the flag is still set and Next stays off.
        EXPECT_EQ(f.view.next, !design) << design;
        EXPECT_EQ(f.nav.Pages().GetDisableNextButton(QStringLiteral("page1")), design);
    }
}

TEST(WizardNavigation, BecomingVisible) {
    // No page: "Page1" under the next key number, shown; run mode always starts on the first page.
    {
        Fixture f(0);
        // Uses up key number 1, so the page added below gets the key page2. Its name is still
        // "Page1", which shows that names and keys are numbered separately.
        f.nav.Pages().NewPageKey();  // key numbers already used by removed pages
        f.nav.BecomeVisible();
        EXPECT_EQ(f.nav.CurrentPage(), QStringLiteral("page2"));
        EXPECT_EQ(f.nav.Pages().GetPageName(QStringLiteral("page2")), QStringLiteral("Page1"));
        // The added page has no picture, so the picture request carries an empty key; it comes
        // before the page show, and the step number is 0 because the history is empty.
        EXPECT_EQ(f.view.log, QStringList{QStringLiteral("image:")} << QStringLiteral("PageShown:page2/0"));
    }
    for (const bool design : {false, true}) {
        Fixture f(3, design);
        // Moves to page2 first, so that staying on the current page and returning to the first one
        // give different results.
        f.nav.Next();
        f.nav.BecomeVisible();
        EXPECT_EQ(f.nav.CurrentPage(), design ? QStringLiteral("page2") : QStringLiteral("page1"));
        EXPECT_EQ(f.history(), QStringLiteral("page1"));  // not changed by becoming visible
    }
    // After a failed read the current page is empty: the first page is shown.
    Fixture f(2, true);
    // Design mode normally keeps the current page, so this covers the one case there in which it
    // has to fall back to the first page.
    f.nav.setCurrentPage(QString());
    f.nav.BecomeVisible();
    EXPECT_EQ(f.nav.CurrentPage(), QStringLiteral("page1"));
}
