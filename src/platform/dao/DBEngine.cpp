#include "platform/dao/DBEngine.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/NoCaseCollation.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Workspace.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

namespace {

const QString kSource = QStringLiteral("DAO.DBEngine");
// How long a compaction waits for a writer that takes no side lock.
constexpr int kCompactionWait = 5000;

// The temporary name a copy is written to before it is renamed into place.
QString temporaryName(const QString& destination) {
    return destination + QStringLiteral(".tmp-%1").arg(QCoreApplication::applicationPid());
}

bool syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Syncs a finished copy and renames it over the destination, then syncs the folder.
bool putInPlace(const QString& temporary, const QString& destination) {
    if (!syncFile(temporary)) return false;
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(destination).constData()) != 0)
        return false;
    syncFile(QFileInfo(destination).absolutePath());
    return true;
}

// A plain connection to a file written by the layer: the collation registered, no side lock.
sqlite3* openPlain(const QString& path, int flags) {
    Connection::prepareLibrary();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    NoCaseCollation::registerOn(db);
    return db;
}

// Makes an empty file with the permission bits of another (its owner's read and write at
// least), before anything is written into it.
bool createWithModeOf(const QString& model, const QString& path) {
    struct stat st {};
    const mode_t mode = ::stat(QFile::encodeName(model).constData(), &st) == 0 ? (st.st_mode & 07777) | S_IRUSR | S_IWUSR
                                                                                : mode_t(0600);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = ::fchmod(fd, mode) == 0;
    ::close(fd);
    return ok;
}

QString pragmaText(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    QString result;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return result;
}

}  // namespace

DBEngine& DBEngine::instance() {
    static DBEngine engine;
    return engine;
}

DBEngine& Engine() { return DBEngine::instance(); }

QString DBEngine::cleanPath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(p));
}

bool DBEngine::OpenInThisProcess(const QString& path) { return Connection::openInThisProcess(cleanPath(path)); }

std::shared_ptr<Workspace> DBEngine::Workspaces(int index) {
    if (m_workspaces.empty()) m_workspaces.push_back(std::make_shared<Workspace>(QStringLiteral("#Default Workspace#")));
    if (index < 0 || index >= int(m_workspaces.size())) DaoError::raise(3265, kSource);
    return m_workspaces[size_t(index)];
}

std::shared_ptr<Workspace> DBEngine::CreateWorkspace(const QString& name, const QString&, const QString&, int type) {
    // The ODBC back end is not part of this build.
    if (type != dbUseJet) DaoError::raise(3251, kSource);
    auto ws = std::make_shared<Workspace>(name);
    std::erase_if(m_created, [](const std::weak_ptr<Workspace>& w) { return w.expired(); });
    m_created.push_back(ws);
    return ws;
}

void DBEngine::recordError(const platform::Error& error) { m_errors = {error}; }

void DBEngine::SetLockDelay(int milliseconds) {
    m_lockDelay = std::max(0, milliseconds);
    for (const auto& ws : m_workspaces) ws->applyLockDelay(m_lockDelay);
    for (const auto& weak : m_created)
        if (auto ws = weak.lock()) ws->applyLockDelay(m_lockDelay);
}

void DBEngine::BeginTrans() { Workspaces(0)->BeginTrans(); }
void DBEngine::CommitTrans(int options) { Workspaces(0)->CommitTrans(options); }
void DBEngine::Rollback() { Workspaces(0)->Rollback(); }
void DBEngine::Idle(int action) { Workspaces(0)->Idle(action); }

std::shared_ptr<Database> DBEngine::OpenDatabase(const QString& name, const QVariant& options, bool readOnly,
                                                 const QString& connect) {
    return Workspaces(0)->OpenDatabase(name, options, readOnly, connect);
}

std::shared_ptr<Database> DBEngine::CreateDatabase(const QString& name, const QString&, int) {
    // Locale and version options are accepted; the file is SQLite whatever its extension.
    auto connection = Connection::open(cleanPath(name), Workspaces(0).get(), false, true);
    return std::make_shared<Database>(connection, false, QString());
}

DBEngine::ExclusiveGuard::~ExclusiveGuard() { std::erase(Engine().m_guards, this); }

std::unique_ptr<DBEngine::ExclusiveGuard> DBEngine::LockFileExclusive(const QString& path, bool holdDatabase) {
    const QString clean = cleanPath(path);
    if (!QFileInfo::exists(clean)) DaoError::raise(3024, kSource, clean);
    std::unique_ptr<ExclusiveGuard> guard(new ExclusiveGuard);
    if (guard->m_lock.acquire(clean, FileLock::Mode::Exclusive) != FileLock::Result::Taken)
        DaoError::raise(3045, kSource, clean);
    if (holdDatabase) {
        guard->m_database = Connection::open(clean, nullptr, true, false, false);
        // Nothing is written: the lock only keeps every other connection out.
        guard->m_database->exec(QStringLiteral("BEGIN EXCLUSIVE"), kSource, 3045);
    }
    m_guards.push_back(guard.get());
    return guard;
}

const DBEngine::ExclusiveGuard* DBEngine::guardOf(const QString& path) const {
    const auto it =
        std::find_if(m_guards.begin(), m_guards.end(), [&](const ExclusiveGuard* g) { return g->path() == path; });
    return it == m_guards.end() ? nullptr : *it;
}

bool DBEngine::guarded(const QString& path) const { return guardOf(path) != nullptr; }

void DBEngine::RemoveStaleTemporaries(const QString& destination) {
    const QFileInfo target(cleanPath(destination));
    const QString prefix = target.fileName() + QStringLiteral(".tmp-");
    const QDir folder = target.dir();
    for (const QString& name : folder.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        // The copy, and what SQLite keeps beside it while writing it.
        QStringView rest = QStringView(name).mid(prefix.size());
        for (const char* side : {"-journal", "-wal", "-shm"})
            if (rest.endsWith(QLatin1String(side))) {
                rest.chop(qsizetype(qstrlen(side)));
                break;
            }
        bool ok = false;
        const qint64 pid = rest.toLongLong(&ok);
        if (!ok || pid <= 0 || pid == QCoreApplication::applicationPid()) continue;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) QFile::remove(folder.filePath(name));
    }
}

void DBEngine::CompactInPlace(const QString& path) {
    const QString clean = cleanPath(path);
    const ExclusiveGuard* guard = guardOf(clean);
    if (!guard || !guard->holdsDatabase()) DaoError::raise(3045, kSource, clean);
    Connection& connection = *guard->m_database;
    // VACUUM runs outside a transaction and takes SQLite's exclusive lock itself; a writer
    // that takes no side lock may slip in between and is waited for, as for any commit. Such a
    // writer may also have kept the guard from taking its lock again after an earlier step
    // (the copy): then there is no transaction to end.
    if (!sqlite3_get_autocommit(connection.handle())) connection.exec(QStringLiteral("COMMIT"), kSource, 3045);
    const auto relock = qScopeGuard([&] {
        try {
            connection.exec(QStringLiteral("BEGIN EXCLUSIVE"), kSource, 3045);
        } catch (const platform::Error&) {
        }
    });
    connection.setBusyTimeout(std::max(m_lockDelay, kCompactionWait));
    const auto wait = qScopeGuard([&] { connection.setBusyTimeout(m_lockDelay); });
    connection.exec(QStringLiteral("VACUUM"), kSource, 3045);
    if (pragmaText(connection.handle(), "PRAGMA quick_check") != QLatin1String("ok")) DaoError::raise(3049, kSource, clean);
}

bool DBEngine::RestoreInPlace(const QString& copy, const QString& path) {
    const QString clean = cleanPath(path);
    const ExclusiveGuard* guard = guardOf(clean);
    if (!guard || !guard->holdsDatabase()) return false;
    sqlite3* source = openPlain(cleanPath(copy), SQLITE_OPEN_READONLY);
    if (!source) return false;
    const auto closeSource = qScopeGuard([source] { sqlite3_close_v2(source); });
    Connection& connection = *guard->m_database;
    try {
        connection.exec(QStringLiteral("COMMIT"), kSource, 3045);
    } catch (const platform::Error&) {
    }
    sqlite3_backup* backup = sqlite3_backup_init(connection.handle(), "main", source, "main");
    if (!backup) return false;
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    try {
        connection.exec(QStringLiteral("BEGIN EXCLUSIVE"), kSource, 3045);
    } catch (const platform::Error&) {
    }
    return rc == SQLITE_DONE;
}

std::unique_ptr<DBEngine::ExclusiveGuard> DBEngine::exclusiveFor(const QString& path, const QString&) {
    if (guarded(path)) return nullptr;
    return LockFileExclusive(path);
}

void DBEngine::CompactDatabase(const QString& source, const QString& destination, const QString&, int,
                               const QString&) {
    // ";pwd=" in the locale texts has no meaning for an SQLite file and is ignored.
    const QString src = cleanPath(source), dst = cleanPath(destination);
    if (QFileInfo::exists(dst)) DaoError::raise(3204, kSource);
    if (!QFileInfo::exists(src)) DaoError::raise(3024, kSource, src);
    const auto guard = exclusiveFor(src, kSource);
    auto connection = Connection::open(src, nullptr, true, false, false);
    RemoveStaleTemporaries(dst);
    const QString temporary = temporaryName(dst);
    QFile::remove(temporary);
    const auto cleanup = qScopeGuard([&] { QFile::remove(temporary); });
    if (!createWithModeOf(src, temporary)) DaoError::raise(3051, kSource, temporary);
    {
        Statement vacuum(*connection, QStringLiteral("VACUUM INTO ?"), kSource, 3045, src);
        vacuum.bind(1, temporary);
        vacuum.step();
    }
    sqlite3* check = openPlain(temporary, SQLITE_OPEN_READONLY);
    const QString result = check ? pragmaText(check, "PRAGMA quick_check") : QString();
    sqlite3_close_v2(check);
    if (result != QLatin1String("ok")) DaoError::raise(3049, kSource, dst);
    if (!putInPlace(temporary, dst)) DaoError::raise(3043, kSource);
}

void DBEngine::RepairDatabase(const QString& path) {
    const QString clean = cleanPath(path);
    // Under a guard that holds the file, its own connection reads it: another would wait for it.
    const ExclusiveGuard* guard = guardOf(clean);
    auto connection = guard && guard->holdsDatabase() ? guard->m_database : Connection::open(clean, nullptr, false, false, !guard);
    Statement check(*connection, QStringLiteral("PRAGMA integrity_check"), kSource, 3197, clean);
    if (!check.step() || check.value(0).toString() != QLatin1String("ok")) DaoError::raise(3049, kSource, clean);
}

QStringList DBEngine::QuickCheck(const QString& path, int milliseconds) {
    sqlite3* db = openPlain(cleanPath(path), SQLITE_OPEN_READONLY);
    if (!db) return {};
    const auto close = qScopeGuard([db] { sqlite3_close_v2(db); });
    sqlite3_busy_timeout(db, m_lockDelay);
    // The check is cut short on a large file: a partial answer finds nothing.
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = milliseconds;
    struct Budget {
        QElapsedTimer* clock;
        qint64 limit;
    } budget{&clock, limit};
    sqlite3_progress_handler(
        db, 10000, [](void* p) { auto* b = static_cast<Budget*>(p); return b->clock->elapsed() > b->limit ? 1 : 0; },
        &budget);
    QStringList problems;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(5)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            problems << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    switch (rc & 0xff) {
    case SQLITE_DONE:
        break;
    case SQLITE_CORRUPT:
        problems = QStringList{QString::fromUtf8(sqlite3_errstr(rc))};
        break;
    default:
        // Interrupted, busy, or not a database at all: the opening itself tells what is wrong.
        return {};
    }
    if (problems == QStringList{QStringLiteral("ok")}) return {};
    return problems;
}

bool DBEngine::CopyDatabase(const QString& source, const QString& destination) {
    const QString src = cleanPath(source), dst = cleanPath(destination);
    RemoveStaleTemporaries(dst);
    const QString temporary = temporaryName(dst);
    try {
        QFile::remove(temporary);
        const ExclusiveGuard* guard = guardOf(src);
        // Under a guard that holds the file, its own connection reads it: a descriptor of the
        // file opened and closed beside it would drop the guard's lock. SQLite copies only
        // outside a write transaction, so the guard holds the file by a read lock meanwhile,
        // which lets no writer commit.
        const bool held = guard && guard->holdsDatabase();
        auto connection = held ? guard->m_database : Connection::open(src, nullptr, false, false, !guard);
        const auto relock = qScopeGuard([&] {
            if (!held) return;
            try {
                if (!sqlite3_get_autocommit(connection->handle())) connection->exec(QStringLiteral("COMMIT"), kSource, 3045);
                connection->exec(QStringLiteral("BEGIN EXCLUSIVE"), kSource, 3045);
            } catch (const platform::Error&) {
            }
        });
        if (held) {
            connection->exec(QStringLiteral("COMMIT"), kSource, 3045);
            connection->exec(QStringLiteral("BEGIN"), kSource, 3197);
            connection->exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"), kSource, 3197);
        }
        // The copy is never more readable than the file: it is made with the file's mode.
        if (!createWithModeOf(src, temporary)) DaoError::raise(3051, kSource, temporary);
        sqlite3* target = openPlain(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!target) DaoError::raise(3051, kSource, temporary);
        auto closeTarget = qScopeGuard([target] { sqlite3_close_v2(target); });
        // One step under one read lock, so the copy is consistent even while others commit.
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", connection->handle(), "main");
        if (!backup) DaoError::raiseSqlite(target, sqlite3_errcode(target), kSource, 3197, dst);
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) DaoError::raiseSqlite(target, rc, kSource, 3197, dst);
        sqlite3_close_v2(target);
        closeTarget.dismiss();
        if (!putInPlace(temporary, dst)) DaoError::raise(3043, kSource);
        return true;
    } catch (const platform::Error&) {
        QFile::remove(temporary);
        return false;
    }
}

}  // namespace dao
