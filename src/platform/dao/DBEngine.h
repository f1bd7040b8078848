#pragma once
// The engine object: the default workspace, the last error, the lock delay, and the file
// operations (create, compact, repair, copy, exclusive lock).
#include "platform/dao/FileLock.h"
#include "platform/ui/Error.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace dao {

class Workspace;
class Database;
class Connection;

class DBEngine {
public:
    static DBEngine& instance();

    std::shared_ptr<Workspace> Workspaces(int index);
    std::shared_ptr<Workspace> CreateWorkspace(const QString& name, const QString& user = QString(),
                                               const QString& password = QString(), int type = 2);

    // The last failing call (one entry; empty before the first failure).
    const std::vector<platform::Error>& Errors() const { return m_errors; }
    void recordError(const platform::Error& error);

    // The busy wait inside one call, 500 ms unless set.
    void SetLockDelay(int milliseconds);
    int LockDelay() const { return m_lockDelay; }

    // On the default workspace.
    void BeginTrans();
    void CommitTrans(int options = 0);
    void Rollback();
    void Idle(int action = 0);
    std::shared_ptr<Database> OpenDatabase(const QString& name, const QVariant& options = false, bool readOnly = false,
                                           const QString& connect = QString());

    std::shared_ptr<Database> CreateDatabase(const QString& name, const QString& locale = QString(), int options = 0);
    void CompactDatabase(const QString& source, const QString& destination, const QString& locale = QString(),
                         int options = 0, const QString& sourceLocale = QString());
    void RepairDatabase(const QString& path);
    // What SQLite's quick check finds wrong in a file (at most a few lines; empty when it
    // finds nothing, or when the check runs out of its time on a large file). Read-only,
    // through SQLite; a file SQLite cannot read as a database gives its reason.
    QStringList QuickCheck(const QString& path, int milliseconds);
    bool CopyDatabase(const QString& source, const QString& destination);

    // The exclusive side lock of a file, held while the guard lives; copy, compaction and
    // repair of that path run under it. With holdDatabase also SQLite's own exclusive lock
    // (waiting up to the lock delay for a writer that takes no side lock), so that nobody
    // reads or writes the file until the guard ends; a copy of the path is then a plain copy
    // of the file. 3045 when another run has the file open.
    class ExclusiveGuard {
    public:
        ~ExclusiveGuard();
        ExclusiveGuard(const ExclusiveGuard&) = delete;
        ExclusiveGuard& operator=(const ExclusiveGuard&) = delete;
        const QString& path() const { return m_lock.databasePath(); }
        bool holdsDatabase() const { return m_database != nullptr; }

    private:
        friend class DBEngine;
        ExclusiveGuard() = default;
        FileLock m_lock;
        std::shared_ptr<Connection> m_database;  // ends before the side lock
    };
    std::unique_ptr<ExclusiveGuard> LockFileExclusive(const QString& path, bool holdDatabase = false);

    // Compacts a file held by a guard with its database where it stands (VACUUM through the
    // guard's connection, then quick_check: 3049), so that every connection to it, also of a
    // program that takes no side lock, keeps its file and waits as for any commit. Without
    // such a guard 3045; disk full 3026, the file as it was.
    void CompactInPlace(const QString& path);
    // Writes a copy back into a file held by such a guard, through SQLite (the backup API):
    // the way back when a compaction in place went wrong. False on any failure.
    bool RestoreInPlace(const QString& copy, const QString& path);

    // Removes the temporary copies (destination + ".tmp-" + process id, and their journals)
    // that runs which no longer exist left beside a destination.
    static void RemoveStaleTemporaries(const QString& destination);

    // Whether a connection of this process has the file open: then no descriptor of the
    // caller's own may open and close it, since closing one drops the process's locks on it.
    static bool OpenInThisProcess(const QString& path);

    // The absolute cleaned form of a local path ("\" turned into "/").
    static QString cleanPath(const QString& path);

private:
    DBEngine() = default;
    bool guarded(const QString& path) const;
    const ExclusiveGuard* guardOf(const QString& path) const;
    // Takes the exclusive side lock for the operation unless a guard of this process holds it.
    std::unique_ptr<ExclusiveGuard> exclusiveFor(const QString& path, const QString& source);

    std::vector<std::shared_ptr<Workspace>> m_workspaces;
    std::vector<std::weak_ptr<Workspace>> m_created;
    std::vector<platform::Error> m_errors;
    std::vector<const ExclusiveGuard*> m_guards;
    int m_lockDelay = 500;
};

// The engine object ("DBEngine").
DBEngine& Engine();

}  // namespace dao
