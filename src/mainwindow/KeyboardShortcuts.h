#pragma once
// The keys the main window handles itself, before the focused control sees them: Ctrl+H,
// the clipboard keys Ctrl+Insert, Shift+Delete and Shift+Insert, Alt+Enter for properties,
// Alt+Left and Alt+Right through the object history, Ctrl or Alt with a digit for the
// project's hot keys, and Delete in the table view's grid.
#include "platform/ui/Keys.h"

namespace mainwindow {

class EditCommands;
class IEditHost;

class KeyboardShortcuts {
public:
    KeyboardShortcuts(IEditHost& host, EditCommands& commands) : m_host(host), m_commands(commands) {}

    // The window's key-down handler: a KeyCode set to 0 is consumed. A failure is shown.
    void Form_KeyDown(platform::ui::KeyArgs& key);

    // Alt was held at the last key-down; the code editor drops a "?" typed meanwhile.
    bool bAltPressed = false;

private:
    void keyDown(platform::ui::KeyArgs& key);
    void hotKey(platform::ui::KeyArgs& key, int n);
    void deleteTableRows();

    IEditHost& m_host;
    EditCommands& m_commands;
};

}  // namespace mainwindow
