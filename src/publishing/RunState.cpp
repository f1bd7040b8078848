/*
 * Folds the engine's running, debug and paused flags into one state number, looks up the tools
 * that state allows and passes them to the menus. No state is kept between calls, so the menus
 * match the engine only as of the latest SetRunningButtons call.
 */
#include "publishing/RunState.h"

#include "mainwindow/MenuState.h"
#include "platform/engine/EngineTemplates.h"

namespace publishing {

namespace {

// What each state enables: Publish, Pause, Stop and the two step tools.
struct ToolRow {
    bool publish, pause, stop, step;
};

ToolRow toolsFor(int state) {
    switch (state) {
    case RunState::Idle: return {true, false, false, true};
    case RunState::Running: return {false, false, true, false};
    case RunState::Paused: return {true, false, true, true};
    case RunState::Debugging: return {false, true, true, false};
    // A forced state outside 1 to 4 ends here and turns all four tools off.
    default: return {false, false, false, false};
    }
}

}  // namespace

int RunState::GetEngineState(const lvengine::EngineTemplates* engine) {
    if (!engine || !engine->IsRunning()) return Idle;
    if (!engine->DebugMode()) return Running;
    return engine->IsPaused() ? Paused : Debugging;
}

void RunState::SetRunningButtons(mainwindow::MenuState& menus, const lvengine::EngineTemplates* engine,
                                 int eForcedState, bool bDebug) {
    const int state = eForcedState == 0 ? GetEngineState(engine) : eForcedState;
    // The row knows nothing of bDebug: a paused engine gives step = true, yet with bDebug false
    // both step tools stay disabled.
    const ToolRow row = toolsFor(state);
    menus.EnableMenu(QStringLiteral("mnuPublishPublish"), row.publish);
    menus.EnableMenu(QStringLiteral("mnuPublishPause"), row.pause);
    menus.EnableMenu(QStringLiteral("mnuPublishStop"), row.stop);
    menus.EnableMenu(QStringLiteral("mnuDebugStepInto"), bDebug && row.step);
    menus.EnableMenu(QStringLiteral("mnuDebugStepOver"), bDebug && row.step);
    menus.EnableMenu(QStringLiteral("mnuDebugBreakpoint"), bDebug);
    menus.EnableMenu(QStringLiteral("mnuDebugClearBreakpoints"), bDebug);
}

}  // namespace publishing
