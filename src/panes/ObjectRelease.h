#pragma once
// Saving and releasing the object in use, the code backup of a save that cannot be written,
// and the File menu's release commands. A save seeks the object by its key (never trusting
// where the shared cursor stands), checks the row inside its edit and writes nothing over
// another run's lock or change without the user's word; what loses goes to a backup file.
#include "panes/ObjectInUse.h"

namespace panes {

class ObjectRelease {
public:
    explicit ObjectRelease(ObjectInUse& inUse) : m_inUse(inUse), m_host(inUse.host()) {}

    // bKeepOpen keeps the object in use; bSave stores the pane (*bSaveOut receives False when
    // the user kept the stored version). True when the row was written or a release was
    // already running.
    bool ReleaseCurrentObject(bool bKeepOpen, bool bSave, bool* bSaveOut = nullptr);

    // Writes the code to a new file beside the project file and says where; the path, or ""
    // when it could not be written (that is said too).
    static QString BackupCode(const QString& sCode, int lId, const QString& sName);
    // The message of a release whose write failed, with the store layer's reason.
    static QString FailedWriteMessage();

    void FileReleaseCurrent();
    void FileReleaseWithoutSave();
    void FileReleaseAll();
    void EditUnlockEditPane();

    bool InProgress() const { return m_inProgress; }

private:
    bool releaseTemplate(bool bKeepOpen, bool& bSave, const QString& key, const std::shared_ptr<dao::Recordset>& rs);
    bool releaseResource(bool bKeepOpen, bool bSave, const QString& key, const std::shared_ptr<dao::Recordset>& rs);
    bool deletedRow(const QString& key, bool resource, const QString& backup);
    bool failed(int lockResult, dao::Recordset& rs, bool resource, bool backedUp, const QString& description, int id,
                const QString& name);
    bool failedByException(dao::Recordset& rs, bool resource, bool editing, bool backedUp, int id, const QString& name);

    ObjectInUse& m_inUse;
    IPaneHost& m_host;
    bool m_inProgress = false;
};

}  // namespace panes
