#pragma once
// Process-wide start-up state, and the routine that removes the start-up screens before a
// message or dialog of start-up and at every activation of the main window.

// Set by the main window's load; cleared by CloseStartupScreens.
extern bool bStartupScreenShown;
// Set by the main window's load when it fails; never cleared.
extern bool bInitFailed;
// True while the new-project wizard is loaded; cleared by the start-up window's load.
extern bool bNewProjectWizardShown;

namespace GlobalRoutines {

// Busy cursor off (every time); unloads the start-up window while it is shown and closes the
// loading gauge window while it is shown.
void CloseStartupScreens();

}  // namespace GlobalRoutines
