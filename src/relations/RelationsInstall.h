#pragma once
// The relationships subsystem in the main window: the diagram NetWork1 of the info pane, the
// relationship view over the window's code editor, tree and info pane, and the seam.
class frmMain;

namespace relations {

// Makes NetWork1 under its name in the window's client area, the view and the seam, and sets
// the seam; they go with the window.
void InstallRelations(frmMain& window);

}  // namespace relations
