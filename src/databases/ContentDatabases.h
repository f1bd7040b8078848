#pragma once
// The content databases in the main window: adding and removing them, and the table view of
// their tables, over the window's tree, panes, syntax keywords and dialogs.
class frmMain;

namespace databases {

// Makes the commands over the window and sets them as its table-view seam; they go with the
// window.
void InstallContentDatabases(frmMain& window);
// Sets the database wizards as the window's seam for them; they go with the window.
void InstallDatabaseWizards(frmMain& window);

}  // namespace databases
