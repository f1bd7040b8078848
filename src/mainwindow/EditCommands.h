#pragma once
// The Edit menu's Cut, Copy, Paste, Delete and Select All: each looks at the focused control
// of the main window and hands the work to it or to the subsystem that owns it.
#include <QString>

namespace mainwindow {

class IEditHost;

class EditCommands {
public:
    explicit EditCommands(IEditHost& host) : m_host(host) {}

    // The unlock reason of a change of code, given to the panes when Cut or Paste takes
    // the selected object into use.
    static constexpr int kUnlockCode = 1;

    void EditCut();
    // Drops every failure.
    void EditCopy();
    void EditPaste();
    void EditDelete();
    void EditSelectAll();

private:
    // True when an object is in use, or the selected one could be taken into use.
    bool objectInUseForChange();
    void pasteObjects();
    // The folder a paste into the selected node targets.
    int pasteFolder(const QString& key, int subSpace) const;

    IEditHost& m_host;
};

}  // namespace mainwindow
