#pragma once
// The engine's run state, worked out afresh from the engine at each question, and the
// publish and debug tools that follow from it.
namespace lvengine {
class EngineTemplates;
}
namespace mainwindow {
class MenuState;
}

namespace publishing {

class RunState {
public:
    enum State { Idle = 1, Running = 2, Paused = 3, Debugging = 4 };

    // 1 idle (also without an engine), 2 running, 3 paused at a break, 4 running in debug mode.
    static int GetEngineState(const lvengine::EngineTemplates* engine);

    // Publish, Pause and Stop by the state (0: ask the engine); the two step tools only
    // with bDebug; Breakpoint and Clear Breakpoints enabled with bDebug in every state and
    // the four debug tools disabled without it.
    static void SetRunningButtons(mainwindow::MenuState& menus, const lvengine::EngineTemplates* engine,
                                  int eForcedState, bool bDebug);
};

}  // namespace publishing
