#pragma once
// The publishing subsystem in the main window: the info pane's band controls under their
// design names (the window places them), the status bar's animation and progress timer, and
// the hub set as the window's publishing seam; all go with the window.
class frmMain;

namespace publishing {

void InstallPublishing(frmMain& window);

}  // namespace publishing
