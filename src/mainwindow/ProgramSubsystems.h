#pragma once
// The subsystems the program hosts: the main window's installer (tree, syntax module,
// publishing, object panes, set before the window loads) and the tree's property dialogs.

namespace mainwindow {

void InstallProgramSubsystems();

}  // namespace mainwindow
