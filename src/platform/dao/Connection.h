#pragma once
// One open SQLite file: the connection, its side lock, its statement cache and the table
// layouts read from its catalogue. Shared by every Database opened on the file in one workspace.
#include "platform/dao/FileLock.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_file;
struct sqlite3_stmt;

namespace dao {

class Workspace;
class Recordset;

struct ColumnInfo {
    QString name;
    QString declaredType;
    int type = 0;  // dbBoolean ... dbMemo
    int size = 0;
    bool required = false;
    bool allowZeroLength = true;
    bool counter = false;
    bool primaryKey = false;
    QString defaultSql;     // the column's DEFAULT as SQLite stores it, "" for none
    QVariant defaultValue;  // the same, evaluated
    bool untyped = false;   // an expression: values read as SQLite stores them
};

// A column of the given declared type, by the layer's type rules.
ColumnInfo describeColumn(const QString& name, const QString& declaredType);

struct IndexInfo {
    QString name;         // the Jet name ("IndexId")
    QString sqliteName;   // "Templates.IndexId"; empty for the rowid key
    QStringList columns;  // in key order
    std::vector<bool> descending;
    bool unique = false;
    bool primary = false;
};

struct TableInfo {
    QString name;  // as stored
    QString sql;   // the CREATE statement
    bool isView = false;
    bool autoIncrement = false;
    std::vector<ColumnInfo> columns;
    std::vector<IndexInfo> indexes;
    int counterColumn = -1;
    int columnIndex(const QString& name) const;  // ignoring case, -1 when missing
    const IndexInfo* index(const QString& name) const;
};

class Connection {
public:
    // Opens (or, with create, makes) the file at an absolute clean path with the layer's settings;
    // read-only where the side lock cannot be made or the file refuses writes.
    // Without sideLock the caller holds the side lock already (an exclusive guard).
    static std::shared_ptr<Connection> open(const QString& path, Workspace* workspace, bool exclusive, bool create,
                                            bool sideLock = true);
    // Sets SQLite up before the process first uses it: without memory statistics, which
    // nothing here reads and which take a lock at every allocation SQLite makes.
    static void prepareLibrary();
    void setBusyTimeout(int milliseconds);
    bool exclusive() const { return m_exclusive; }
    Connection(sqlite3* db, QString path, Workspace* workspace, bool writable);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return m_db; }
    const QString& path() const { return m_path; }
    Workspace* workspace() const { return m_workspace; }
    void setWorkspace(Workspace* workspace) { m_workspace = workspace; }
    bool writable() const { return m_writable; }
    FileLock& sideLock() { return m_lock; }

    // A prepared statement from the cache (reset, no bindings); the cache owns it.
    sqlite3_stmt* prepare(const QString& sql, const QString& source);
    // Statements stepped by the caller only: prepared anew, finalised by the caller.
    // trailing: set when text other than blanks and ";" follows the first statement.
    sqlite3_stmt* prepareUncached(const QString& sql, const QString& source, bool* trailing = nullptr,
                                  int busyNumber = 3197);
    // The statements of Database::Execute: the last few texts that changed rows stay prepared,
    // since callers run the same statement again with other parameters. take() hands one out
    // (null when none is kept); keep() takes it back, reset and without bindings.
    sqlite3_stmt* takeRecent(const QString& sql);
    void keepRecent(const QString& sql, sqlite3_stmt* stmt);
    // Runs statements that return nothing the caller needs (pragmas, savepoints).
    void exec(const QString& sql, const QString& source, int busyNumber);

    // Data version as commits move it (own commits too); the own change counter as own
    // writes and rollbacks move it. Together they stamp a cached row.
    qint64 dataVersion();
    // The data version last read; while this connection holds the write lock nobody else can move it.
    qint64 lastDataVersion() const { return m_lastDataVersion; }
    // The data version as it stands: the last one read while the write lock is held, else read now.
    qint64 currentVersion() { return m_joinLevel > 0 ? m_lastDataVersion : dataVersion(); }
    quint64 changeCounter() const { return m_changes; }
    void noteChange() { ++m_changes; }

    // Called before every write: joins the workspace's open transaction (BEGIN IMMEDIATE).
    void beginWrite(const QString& source);
    int joinLevel() const { return m_joinLevel; }
    void setJoinLevel(int level) { m_joinLevel = level; }

    // The table or view layout, read once; null when there is none of that name.
    std::shared_ptr<const TableInfo> table(const QString& name);
    QStringList tableNames(bool views);
    void schemaChanged();

    void attach(Recordset* rs);
    void detach(Recordset* rs);
    void refreshRecordsets();  // drops every cached row
    void resetStatements();

    // Databases opened on this connection; the last one's Close closes it.
    int users = 0;

private:
    void refoldIfNeeded();
    void readCatalogue();
    std::vector<std::shared_ptr<TableInfo>> readTables(const QString& name);

    sqlite3* m_db;
    QString m_path;
    Workspace* m_workspace;
    bool m_writable;
    FileLock m_lock;
    QHash<QString, sqlite3_stmt*> m_statements;
    std::vector<std::pair<QString, sqlite3_stmt*>> m_recent;  // most recent first
    QHash<QString, std::shared_ptr<const TableInfo>> m_tables;  // by case-folded name
    bool m_catalogueRead = false;  // every table's layout read into m_tables
    std::vector<Recordset*> m_recordsets;
    quint64 m_changes = 0;
    int m_joinLevel = 0;
    bool m_exclusive = false;
    qint64 m_lastDataVersion = -1;
    sqlite3_file* m_file = nullptr;  // the main file, whose change counter moves at each commit; null in WAL mode
    const void* m_thread;  // the one thread that may use the connection
};

}  // namespace dao
