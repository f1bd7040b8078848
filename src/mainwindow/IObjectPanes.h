#pragma once
// What the main window asks of the object panes: releasing the object in use (saving it)
// and locking the edit pane. The panes subsystem implements it; until it is there no object
// is ever brought into use.
namespace mainwindow {

class IObjectPanes {
public:
    virtual ~IObjectPanes() = default;

    // Saves (bSave) and releases the object in use; bKeepOpen keeps it in use after saving.
    // False when the object could not be saved (the panes have told the user why).
    virtual bool ReleaseCurrentObject(bool bKeepOpen, bool bSave) = 0;
    // The edit pane becomes read-only until an object is brought into use.
    virtual void LockInput() = 0;
};

}  // namespace mainwindow
