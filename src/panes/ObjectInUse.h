#pragma once
// Bringing the selected template, publication script, component or resource into use: the
// checks of its external file, the engine, the row and another run's edit lock, then this
// run's lock on the row and the pane made editable. The global bObjectInUse and
// sObjectInUseKey tell which object is in use; the stored fields taken with it are kept, so a
// save can tell another run's change from this run's.
#include "panes/IPaneHost.h"

#include <QString>
#include <memory>

namespace dao {
class Recordset;
}

namespace panes {

// What gestures are about to change.
enum UnlockObject : int {
    UnlockName = 0,
    UnlockCode = 1,
    UnlockComments = 2,
    UnlockParameters = 4,
    UnlockDescription = 7,
    UnlockPane = 10,
    UnlockWidth = 11,
    UnlockHeight = 12,
    UnlockTooltip = 13,
};

// The stored version of the object in use as it was when it was taken into use.
struct TakenFields {
    QString key;
    QString name;
    QString code, commentRTF, description;  // templates, scripts and components
    QString width, height, tooltip;         // resources (commentRTF too)
};

// The table of a tree key's kind ("tId=", "cId=", "pId="); null for any other key. The id is
// the key from its fifth character on.
std::shared_ptr<dao::Recordset> MainCursorOfKey(const QString& key);
int IdOfKey(const QString& key);
// Frees this run's lock on the current row again after a failure past taking it; errors are
// ignored.
void FreeOwnLock(dao::Recordset& rs);

class ObjectInUse;

// A character typed into a read-only field while no object is in use: with any-key unlocking
// it takes the object into use and goes on into the field; otherwise only Enter does, and is
// swallowed (keyAscii becomes 0). Nothing happens while an object is in use.
void UnlockOnKeyPress(ObjectInUse& inUse, bool unlockWithAnyKey, int eUnlockObject, int& keyAscii);

class ObjectInUse {
public:
    explicit ObjectInUse(IPaneHost& host) : m_host(host) {}

    // By the tree's SubSpace; True when the selected object is (now) the object in use.
    bool UseSelectedObject(int eUnlockObject);
    bool UseSelectedTemplate(int eUnlockObject);
    bool UseSelectedComponent(int eUnlockObject);
    bool UseSelectedResource(int eUnlockObject);

    // Whether the selected node's row still exists; a stale node is dropped from the tree.
    bool IsInTemplatesTable();
    bool IsInComponentsTable();
    bool IsInResourcesTable();
    bool NodeIsInTable(dao::Recordset& rs, int idPos);

    // Takes the lock for the selected object; the outcome is bObjectInUse.
    void BringInToUse();

    void LockInput();
    void LockResourceInput();
    void CancelUnlock(bool bPrompt);
    void CancelResourceUnlock(bool bPrompt);
    void SetBringIntoUseImage();

    const TakenFields& Taken() const { return m_taken; }
    // After a save that keeps the object: the stored version is now what the pane holds.
    void setTaken(TakenFields fields) { m_taken = std::move(fields); }
    void clearTaken() { m_taken = {}; }

    IPaneHost& host() { return m_host; }
    // The pane of this key was not filled whole: it is not taken into use until filled again.
    void setUnusable(const QString& key) { m_unusableKey = key; }

private:
    bool useSelected(int eUnlockObject, bool resource);
    bool dropStaleNode(int breakpointKind);
    void resetTool();

    IPaneHost& m_host;
    TakenFields m_taken;
    QString m_unusableKey;
};

}  // namespace panes
