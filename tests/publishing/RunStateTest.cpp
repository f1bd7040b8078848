// The run state asked of the real engine inside its runs, the tools that follow each
// state, and the Publish, Pause, Stop and Publish Again commands.
#include "PublishingFixture.h"

#include "publishing/RunState.h"

using namespace lvtest;
using publishing::RunState;

namespace {

const QStringList kRunTools = {"mnuPublishPublish",  "mnuPublishPause",    "mnuPublishStop",
                               "mnuDebugStepInto",   "mnuDebugStepOver",   "mnuDebugBreakpoint",
                               "mnuDebugClearBreakpoints"};

}  // namespace

TEST(RunState, ToolsFollowTheStateAndTheDebugFlag) {
    PublishingFixture f;
    struct Case {
        int state;
        bool debug;
        const char* expected;  // Publish, Pause, Stop, Step Into, Step Over, Breakpoint, Clear: 1 enabled
    } cases[] = {
        {1, true, "1001111"}, {2, true, "0010011"}, {3, true, "1011111"}, {4, true, "0110011"},
        {7, true, "0000011"}, {1, false, "1000000"}, {3, false, "1010000"}, {4, false, "0110000"},
    };
    for (const Case& c : cases) {
        for (const QString& key : kRunTools) f.menus.EnableMenu(key, c.state % 2 == 0);
        f.hub.SetRunningButtons(c.state, c.debug);
        QString got;
        for (const QString& key : kRunTools) got += f.enabled(key) ? '1' : '0';
        EXPECT_EQ(got, QString::fromLatin1(c.expected)) << c.state << " " << c.debug;
    }
    // 0 asks the engine: idle.
    f.hub.SetRunningButtons(0, false);
    EXPECT_TRUE(f.enabled("mnuPublishPublish"));
    EXPECT_FALSE(f.enabled("mnuPublishStop"));
}

TEST(RunState, TheEngineAnswersDuringItsRuns) {
    PublishingFixture f;
    EXPECT_EQ(f.hub.GetEngineState(), RunState::Idle);
    EXPECT_EQ(RunState::GetEngineState(nullptr), RunState::Idle);
    QList<int> seen;
    f.rec.onPublished = [&](const QString&) { seen << f.hub.GetEngineState(); };
    f.rec.onBreak = [&] {
        seen << f.hub.GetEngineState();
        f.sample.engine.ContinuePublication();
    };
    const int about = f.sample.id("About");
    f.sample.engine.PublishObject(about, 0, "tester", true, nullptr, true, true);   // a plain run
    f.sample.engine.PublishObject(about, -1, "tester", true, nullptr, true, true);  // a debug run
    f.sample.engine.StartStepping(about, "tester", true, nullptr);                  // paused first
    EXPECT_EQ(seen, (QList<int>{RunState::Running, RunState::Debugging, RunState::Paused, RunState::Debugging}));
}

TEST(RunState, CommandsActOnlyInTheirStates) {
    PublishingFixture f;
    // Idle: Stop calls nothing on the engine but sets the flag; Pause does nothing.
    f.hub.PublishStop();
    EXPECT_TRUE(f.hub.bStopRequested);
    f.hub.PublishPause();
    EXPECT_FALSE(f.sample.engine.IsRunning());

    // Paused: Publish continues, Pause does nothing; the tools go to the debug run's state.
    const int about = f.sample.id("About");
    QStringList seen;
    int breaks = 0;
    f.rec.onBreak = [&] {
        if (++breaks > 1) return f.hub.PublishStop();
        f.hub.PublishPause();
        seen << QString::number(f.hub.GetEngineState());
        f.hub.PublishPublish(false);
        seen << QString::number(f.enabled("mnuPublishPause")) + QString::number(f.enabled("mnuPublishPublish"));
    };
    // Running in debug mode: Publish does nothing, Pause breaks before the next element.
    f.rec.onPublished = nullptr;
    QObject::connect(&f.sample.engine, &lvengine::EngineTemplates::CodeCompleted, [&](int kind, int) {
        if (kind == 0 && breaks == 1) {
            f.hub.PublishPublish(false);
            f.hub.PublishPause();
        }
    });
    f.sample.engine.StartStepping(about, "tester", true, nullptr);
    EXPECT_EQ(seen, (QStringList{"3", "10"}));
    EXPECT_EQ(breaks, 2);
    EXPECT_TRUE(f.rec.events.contains("Message 2 Publication stopped by the user."))
        << f.rec.events.join("\n").toStdString();
}

TEST(RunState, PublishAgainReplaysTheLastEntryWhileItsNodeExists) {
    PublishingFixture f;
    const int id = f.addTemplate("Again", "again");
    const QString key = "tId=" + QString::number(id);
    f.hub.PublishAgain();  // empty history: nothing
    EXPECT_TRUE(f.tree.history.isEmpty());

    f.tree.history.append({key, "Again", false});
    f.tree.selected = "project";  // the forced key, not the selection, is published
    f.hub.PublishAgain();
    EXPECT_EQ(f.rec.only("TemplatePublished"), QStringList{"TemplatePublished Again"});
    ASSERT_EQ(f.tree.history.size(), 2);
    EXPECT_EQ(f.tree.history.last().key, key);

    f.tree.nodes.remove(key);  // deleted: nothing
    f.hub.PublishAgain();
    EXPECT_EQ(f.rec.only("TemplatePublished").size(), 1);
}

TEST(RunState, TheCommandsAreServedOnceTheTreeAndTheEngineAreThere) {
    PublishingFixture f;
    EXPECT_TRUE(f.hub.Serves("mnuPublishPublish"));
    EXPECT_FALSE(f.hub.Serves("mnuViewInfoPane"));  // no info pane
    EXPECT_FALSE(f.hub.Serves("mnuFileProfiles"));
    f.hub.setProjectTree(nullptr);
    EXPECT_FALSE(f.hub.Serves("mnuPublishPublish"));
}
