#pragma once
// Sets the project wizards into a main window, over the window's pictures and tree.
class frmMain;

namespace projectwizards {

void InstallProjectWizards(frmMain& window);

}  // namespace projectwizards
