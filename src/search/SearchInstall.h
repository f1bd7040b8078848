#pragma once
// Find and replace in the main window: the seam the window reaches it through, the Find
// Object dialog over the window's project tree.
class frmMain;

namespace search {

// Makes the search's part of the window and sets its seam; they go with the window.
void InstallSearch(frmMain& window);

}  // namespace search
