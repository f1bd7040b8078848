// The debugger: stepping from the first tag, breakpoints, Step Into and Step Over, Continue,
// Pause, Stop while paused, Debug tags, the call stack and the identifiers at each break,
// all driven from the Break handler.
#include "EngineRunFixture.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

using namespace lvengine;
using lvtest::EngineRecorder;
using lvtest::EngineSample;

namespace {

// What the engine shows at one break.
struct Seen {
    // 0 where the break lies in the template's own code and 1 where it lies inside a component, as
    // the tests below expect.
    int kind;
    QString element;  // the text of the element at the break
    // Outermost first, names only: ["About", "PageHeader"] means that the template About called
    // PageHeader.
    QStringList stack;
    // One "Name=Value" string per identifier; stays empty when the break offers no identifiers, as
    // at a syntax error.
    QStringList identifiers;
};

// The publishing call returns only when the run has ended. Each break is therefore handled inside
// that call, by the handler set in SetUp, and a test can check seen and rec.events straight
// afterwards.
struct Debugging : ::testing::Test {
    EngineSample s{"Samples/HelloWorld.lmd", "Local"};
    // Built from s.engine, so it has to stay declared after s.
    EngineRecorder rec{s.engine};
    std::vector<Seen> seen;
    // One resume command per break, in order; Continue once they run out.
    std::vector<std::function<bool()>> script;

    void SetUp() override {
        rec.onBreak = [this] {
            EXPECT_TRUE(s.engine.IsPaused());
            EXPECT_TRUE(s.engine.DebugMode());
            const auto info = s.engine.BreakInfo();
            // A break without a parse element is recorded with an empty text, and the position
            // check further down then compares two empty strings.
            Seen v{info->ObjectKind(), info->ParseElement() ? info->ParseElement()->Text() : QString(), {}, {}};
            // The call stack counts from 1. Each entry is tab-separated text, and section index 2,
            // counted from 0, is the third field, which holds the name.
            for (int i = 1; i <= s.engine.CallStack().Count(); ++i) v.stack << s.engine.CallStack().Item(i).section('\t', 2, 2);
            if (info->Identifiers())
                for (const auto& p : info->Identifiers()->Dictionary()->Items()) v.identifiers << p->Name() + "=" + p->Value();
            // Position() is an offset from 0 into Code(). In the Dbg template below, the Set tag
            // takes 29 characters, so the Debug tag must be found at 29.
            EXPECT_EQ(info->Code().mid(info->Position(), v.element.size()), v.element);
            // Recorded before the command is chosen, because the index into script is derived from
            // the size of seen. Clearing seen in a test therefore also restarts script at its
            // first command.
            seen.push_back(v);
            const std::size_t n = seen.size() - 1;
            // The resume command is called while the engine is still paused, so a script entry can
            // read BreakInfo() itself. It must return true, or the break counts as a failure.
            EXPECT_TRUE(n < script.size() ? script[n]() : s.engine.ContinuePublication());
        };
    }
    QStringList elements() const {
        QStringList out;
        for (const auto& v : seen) out << v.element;
        return out;
    }
};

}  // namespace

TEST_F(Debugging, SteppingStartsBeforeTheFirstTagAndStepIntoEntersTheComponent) {
    // Two commands for three breaks: the third break finds the script used up and continues to the
    // end.
    script = {[&] { return s.engine.StepInto(); }, [&] { return s.engine.StepInto(); }};
    s.engine.StartStepping(s.id("About"), "tester", true, nullptr);
    // Fatal on purpose, since the lines below index up to seen[2].
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, 0);
    EXPECT_EQ(seen[0].element, "{{PageHeader Title='About us'}}");
    EXPECT_EQ(seen[0].stack, QStringList{"About"});
    EXPECT_EQ(seen[1].kind, 1);
    EXPECT_EQ(seen[1].element, "{{Resource Name='Logo'}}");
    EXPECT_EQ(seen[1].stack, (QStringList{"About", "PageHeader"}));
    EXPECT_TRUE(seen[1].identifiers.contains("Title=About us")) << seen[1].identifiers.join(",").toStdString();
    // Subtitle is not given in the PageHeader tag, yet the component still sees it, with an empty
    // value.
    EXPECT_TRUE(seen[1].identifiers.contains("Subtitle="));
    EXPECT_EQ(seen[2].element, "{{ResourceWidth Name='Logo'}}");
    EXPECT_EQ(seen.size(), 3u);
    // The hyperlink check closes a run that was allowed to finish; compare the test that stops
    // while paused.
    EXPECT_EQ(rec.events.last(), "CheckHyperlinks");
    EXPECT_FALSE(s.engine.IsRunning());
    EXPECT_TRUE(QFileInfo::exists(s.site + "/pages/About.html"));
}

TEST_F(Debugging, StepOverStaysAtTheSameLevel) {
    // The third command is given at {{PageFooter}}, the last tag of About, so the run ends there
    // without another break.
    script = {[&] { return s.engine.StepOver(); }, [&] { return s.engine.StepOver(); }, [&] { return s.engine.StepOver(); }};
    s.engine.StartStepping(s.id("About"), "tester", true, nullptr);
    EXPECT_EQ(elements(), (QStringList{"{{PageHeader Title='About us'}}", "{{Link Template='Home'}}", "{{PageFooter}}"}));
    // PageHeader and PageFooter are carried out without a break inside them, so the stack never
    // grows beyond the template.
    for (const auto& v : seen) EXPECT_EQ(v.stack, QStringList{"About"});
}

TEST_F(Debugging, ABreakpointOnAComponentBreaksOnEntryInDebugRunsOnly) {
    // The breakpoint is keyed by kind and id; 1 is the same component kind that BreakInfo reports.
    s.engine.Breakpoints().Add(1, s.componentId("PageFooter"));
    // The second argument makes the difference: with 0 the breakpoint is ignored, with -1 the run
    // is a debug run and stops at it.
    s.engine.PublishObject(s.id("About"), 0, "tester", true, nullptr, true, true);
    EXPECT_TRUE(seen.empty());
    s.engine.PublishObject(s.id("About"), -1, "tester", true, nullptr, true, true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, 1);
    // PageFooter is already on the stack, so the break comes inside the component and not at the
    // tag that calls it.
    EXPECT_EQ(seen[0].stack, (QStringList{"About", "PageFooter"}));
    // The recorder covers both runs, so a single Break event also shows that the plain run raised
    // none.
    EXPECT_EQ(rec.only("Break").size(), 1);
    s.engine.Breakpoints().Remove(1, s.componentId("PageFooter"));
    EXPECT_EQ(s.engine.Breakpoints().Count(), 0);
}

TEST_F(Debugging, StopWhilePausedWritesNoFileAndNoHyperlinkCheck) {
    script = {[&] { return s.engine.StopPublication(); }};
    s.engine.StartStepping(s.id("About"), "tester", true, nullptr);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(s.site + "/pages/About.html"));
    EXPECT_TRUE(rec.only("CheckHyperlinks").isEmpty());
    EXPECT_TRUE(rec.only("LogAdded").isEmpty());
    EXPECT_EQ(rec.events.last(), "Message 2 Publication stopped by the user.");
    EXPECT_FALSE(s.engine.IsPaused());
    // Once the run has been stopped there is nothing left to resume, and the step command reports
    // that by returning false.
    EXPECT_FALSE(s.engine.StepInto());
}

TEST_F(Debugging, PauseBreaksBeforeTheNextElementOfADebugRunOnly) {
    bool paused = false;
    QObject::connect(&s.engine, &EngineTemplates::CodeCompleted, [&](int kind, int) {
        // The flag is set only when the pause is accepted. In the plain run it is refused, so the
        // flag stays false and is still usable for the debug run; there it prevents a second
        // pause.
        if (kind == 0 && !paused) paused = s.engine.PausePublication();
    });
    s.engine.PublishTemplate(s.id("About"), 0, nullptr);
    EXPECT_FALSE(paused);
    s.engine.PublishObject(s.id("About"), -1, "tester", true, nullptr, true, true);
    EXPECT_TRUE(paused);
    ASSERT_EQ(seen.size(), 1u);
    // The pause is requested when PageHeader completes, so the break comes at the next tag of the
    // template.
    EXPECT_EQ(seen[0].element, "{{Link Template='Home'}}");
}

TEST_F(Debugging, DebugTagsAndErrorsBreakWithTheirMessage) {
    const int id = lvtest::addTemplate(s.engine, "Dbg", "{{Set Varname='v' Value='1'}}{{Debug Message='here'}}{{Missing}}end");
    std::vector<QString> messages;
    // Each entry reads the message during its own break, before continuing.
    script = {[&] {
                  messages.push_back(s.engine.BreakInfo()->Message()->Message());
                  return s.engine.ContinuePublication();
              },
              [&] {
                  messages.push_back(s.engine.BreakInfo()->Message()->Message());
                  return s.engine.ContinuePublication();
              }};
    s.engine.PublishObject(id, -1, "tester", true, nullptr, true, true);
    // The Set tag before them runs without a break.
    EXPECT_EQ(elements(), (QStringList{"{{Debug Message='here'}}", "{{Missing}}"}));
    EXPECT_EQ(messages, (std::vector<QString>{"here", "There is no component called Missing"}));
    EXPECT_TRUE(seen[0].identifiers.contains("v=1"));
    // Neither breaking tag leaves anything in the page, and the text after the unknown component
    // is still published.
    EXPECT_EQ(s.read("Dbg.html"), "end");
    // A plain run shows the Debug message but does not break.
    seen.clear();
    s.engine.PublishTemplate(id, 0, nullptr);
    EXPECT_TRUE(seen.empty());
}

TEST_F(Debugging, ASyntaxErrorBreaksAtItsPositionAndTheCodeIsNotRun) {
    const int id = lvtest::addTemplate(s.engine, "Broken", "ok {{Print Value='x}}");
    // Starts at -1 so that the check after the run also fails if the break never came.
    qsizetype position = -1;
    script = {[&] {
        position = s.engine.BreakInfo()->Position();
        EXPECT_TRUE(s.engine.BreakInfo()->Message()->Message().startsWith("Syntax error in Broken"));
        EXPECT_FALSE(s.engine.BreakInfo()->Identifiers());
        return s.engine.ContinuePublication();
    }};
    s.engine.PublishObject(id, -1, "tester", true, nullptr, true, true);
    // The text "ok " fills offsets 0 to 2, so the faulty tag begins at 3.
    EXPECT_GE(position, 3);
    // Even the text before the faulty tag is missing, because the code is parsed as a whole before
    // any of it runs.
    EXPECT_EQ(s.read("Broken.html"), "");
    EXPECT_EQ(rec.only("MessageEx 0").size(), 1);
}

TEST_F(Debugging, ASyntaxErrorInAComponentBreaksOnceInsideIt) {
    lvtest::addComponent(s.engine, "Bad", "{{Print Value='x}}");
    const int id = lvtest::addTemplate(s.engine, "UsesBad", "a{{Bad}}b");
    s.engine.PublishObject(id, -1, "tester", true, nullptr, true, true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, 1);
    EXPECT_EQ(seen[0].stack, (QStringList{"UsesBad", "Bad"}));
    // The broken component yields nothing, while the template around it is completed.
    EXPECT_EQ(s.read("UsesBad.html"), "ab");
}

TEST_F(Debugging, StepOverAtALoopsEndTagGoesToTheNextPass) {
    const int id = lvtest::addTemplate(s.engine, "Loop", "{{For Varname='i' From='1' To='2'}}{{Print Value='&(i)'}}{{EndFor}}end");
    // More commands than the five breaks expected. A surplus break would be recorded too, instead
    // of being skipped by the Continue that follows an exhausted script.
    script.assign(8, [&] { return s.engine.StepOver(); });
    s.engine.StartStepping(id, "tester", true, nullptr);
    // The For tag is met once. Stepping over the first EndFor leads back to Print with i=2;
    // stepping over the second leaves the loop, and "end" is text without a tag, so no sixth break
    // follows.
    EXPECT_EQ(elements(), (QStringList{"{{For Varname='i' From='1' To='2'}}", "{{Print Value='&(i)'}}", "{{EndFor}}",
                                       "{{Print Value='&(i)'}}", "{{EndFor}}"}));
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_TRUE(seen[1].identifiers.contains("i=1")) << seen[1].identifiers.join(",").toStdString();
    EXPECT_TRUE(seen[3].identifiers.contains("i=2"));
    EXPECT_EQ(s.read("Loop.html"), "12end");
}

TEST_F(Debugging, PauseAndStopReachALongLoop) {
    // The loop has no body, so EndFor is the one tag that keeps running and the pause must land
    // there.
    const int id = lvtest::addTemplate(s.engine, "Long", "{{For Varname='i' From='1' To='2000000000'}}{{EndFor}}never");
    // Pause from a timer breaks inside the loop; Stop there ends the run.
    QTimer::singleShot(20, [&] { EXPECT_TRUE(s.engine.PausePublication()); });
    script = {[&] { return s.engine.StopPublication(); }};
    // The timer can fire only if the engine handles events while the loop runs, as this call does
    // not return before the loop is left.
    s.engine.PublishObject(id, -1, "tester", true, nullptr, true, true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].element, "{{EndFor}}");
    EXPECT_EQ(rec.events.last(), "Message 2 Publication stopped by the user.");
    // Stop from a timer in a plain run.
    const int w = lvtest::addTemplate(s.engine, "LongPlain", "{{For Varname='i' From='1' To='2000000000'}}{{Print Value='x'}}{{EndFor}}");
    QTimer::singleShot(20, [&] { EXPECT_TRUE(s.engine.StopPublication()); });
    s.engine.PublishTemplate(w, 0, nullptr);
    EXPECT_EQ(rec.events.last(), "Message 2 Publication stopped by the user.");
    EXPECT_FALSE(QFileInfo::exists(s.site + "/LongPlain.html"));
}

TEST_F(Debugging, StopAndPauseReachEveryLoopWhereverItStands) {
    // Nothing in the loop sets o, so its condition stays true and only the engine's pass limit
    // ends it. It stands in an attribute, which is evaluated before Print can output anything.
    lvtest::addComponent(s.engine, "Spin", "{{Print Value=\"{{WhileIsNothing Object='o'}}{{Increase Varname='n'}}{{Loop}}\"}}");
    // The name serves as template name and page name. The nested loops make 99999 x 99999, about
    // 10 billion passes, and Spin called 99999 times with 100000 passes each makes about as many.
    struct Where {
        const char* name;
        const char* code;
    };
    // Endless in effect: a While loop is ended after its 100000th pass, so these count far beyond.
    const Where cases[] = {
        {"InText", "{{For Varname='i' From='1' To='9000000000000'}}{{EndFor}}"},
        {"InAttribute", "{{Print Value=\"{{For Varname='i' From='1' To='99999'}}{{For Varname='j' From='1' To='99999'}}"
                        "{{EndFor}}{{EndFor}}\"}}"},
        {"InComponent", "{{For Varname='k' From='1' To='99999'}}{{Spin}}{{EndFor}}"},
    };
    for (const Where& c : cases) {
        const int id = lvtest::addTemplate(s.engine, c.name, c.code);
        // Stop in a plain run.
        QElapsedTimer clock;
        // The clock starts inside the callback, so it measures the time from Stop until the
        // publishing call returns, without the 50 ms of waiting.
        QTimer::singleShot(50, [&] {
            clock.start();
            EXPECT_TRUE(s.engine.StopPublication());
        });
        s.engine.PublishTemplate(id, 0, nullptr);
        EXPECT_LT(clock.elapsed(), 2000) << c.name;
        EXPECT_EQ(rec.events.last(), "Message 2 Publication stopped by the user.") << c.name;
        EXPECT_FALSE(QFileInfo::exists(s.site + "/" + c.name + ".html")) << c.name;
        // Pause in a debug run breaks at the outermost tag that runs; Stop there ends the run.
        seen.clear();
        QTimer::singleShot(50, [&] { EXPECT_TRUE(s.engine.PausePublication()); });
        script = {[&] { return s.engine.StopPublication(); }};
        s.engine.PublishObject(id, -1, "tester", true, nullptr, true, true);
        ASSERT_EQ(seen.size(), 1u) << c.name;
        // Which tag is outermost differs between the cases, so only the presence of one is
        // required.
        EXPECT_FALSE(seen[0].element.isEmpty()) << c.name;
        EXPECT_EQ(rec.events.last(), "Message 2 Publication stopped by the user.") << c.name;
        EXPECT_FALSE(s.engine.IsRunning());
    }
}
