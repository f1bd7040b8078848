#pragma once
// The file that keeps the user's arrangement of the main window's tool bars: "lmvmnu."
// followed by the program's major, minor and revision numbers. It is read from the per-user
// data folder, else from a file of that name shipped in the program folder, and written to the
// per-user data folder only.
#include <QString>

namespace platform::toolbars {
class ToolBarManager;
}

namespace mainwindow::MenuLayoutFile {

QString FileName();
// The file a restore reads: the user's, else the shipped one (which may be missing too).
QString ReadPath();
// The file a save writes.
QString WritePath();

// Loads the arrangement; a missing, unreadable or older file leaves the tool bars as designed.
void Restore(platform::toolbars::ToolBarManager& tools);
// Saves the arrangement through the manager's save operation (dispatch id 1068); raises 75
// when the file cannot be written.
void Save(platform::toolbars::ToolBarManager& tools);

}  // namespace mainwindow::MenuLayoutFile
