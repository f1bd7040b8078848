#pragma once
// One open SQLite file: the connection, its side lock, its statement cache and the table
// layouts read from its catalogue. Shared by every Database opened on the file in one workspace.
#include "platform/dao/FileLock.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtEndian>
#include <memory>
#include <optional>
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
    // The counter is the rowid under its own name (not after "INTEGER PRIMARY KEY DESC",
    // where SQLite keeps it as a column of its own).
    bool counterIsRowid = false;
    int columnIndex(const QString& name) const;  // ignoring case, -1 when missing
    const IndexInfo* index(const QString& name) const;
};

// What a SELECT's text gives for as long as the schema stands: its fields and, where every
// field is a column of one base table, that table and the statements a dynaset over it runs.
struct QueryShape {
    std::vector<ColumnInfo> fields;  // each named by its label
    std::vector<int> baseColumns;    // field -> column of table, -1 for none
    std::shared_ptr<const TableInfo> table;  // the one table all fields come from; null for none
    bool plainSelect = false;  // "SELECT ", not DISTINCT, every field a column of table
    QString quotedTable;       // for plainSelect: the table's quoted name,
    QString readSql;           // one row by rowid,
    QString keysetSql;         // and the selection with the rowid in front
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
    // Whether a connection of this process has the file open.
    static bool openInThisProcess(const QString& path);
    // Closes the descriptors of header mappings whose files no connection of this process
    // has open any more.
    static void closeUnusedDescriptors();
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
    // The file keeps its texts as UTF-8 (as every file this engine makes does): a text's
    // stored bytes are then read as they lie, without SQLite making a terminated copy.
    bool utf8Texts() const { return m_utf8Texts; }
    FileLock& sideLock() { return m_lock; }

    // A prepared statement from the cache (reset, no bindings) for one user at a time: while
    // it is out, the same text is prepared anew for another user. release() hands it back.
    sqlite3_stmt* prepare(const QString& sql, const QString& source);
    void release(const QString& sql, sqlite3_stmt* stmt);
    // Statements stepped by the caller only: prepared anew, finalised by the caller.
    // trailing: set when text other than blanks and ";" follows the first statement.
    sqlite3_stmt* prepareUncached(const QString& sql, const QString& source, bool* trailing = nullptr,
                                  int busyNumber = 3197);
    // The statements of Database::Execute: the last few texts that changed rows stay prepared,
    // since callers run the same statement again with other parameters. take() hands one out
    // (null when none is kept); keep() takes it back, reset and without bindings.
    // A recordset's query statements stay prepared the same way. A statement taken before the
    // schema changed (generation) is finalised when it comes back.
    sqlite3_stmt* takeRecent(const QString& sql);
    void keepRecent(const QString& sql, sqlite3_stmt* stmt, quint64 generation);
    // Runs statements that return nothing the caller needs (pragmas, savepoints).
    void exec(const QString& sql, const QString& source, int busyNumber);
    // Reads through a memory mapping of the whole file while the count of such requests is
    // above 0 (MappedReads), where the header is mapped too: a local file with a rollback
    // journal. Otherwise reads go through a system call per page.
    void beginMappedReads();
    void endMappedReads();

    // Data version as commits move it (own commits too); the own change counter as own
    // writes and rollbacks move it. Together they stamp a cached row.
    qint64 dataVersion();
    // The data version last read; while this connection holds the write lock nobody else can move it.
    qint64 lastDataVersion() const { return m_lastDataVersion; }
    // The data version as it stands: the last one read while the write lock is held, else read now.
    qint64 currentVersion() {
        if (m_joinLevel > 0) return m_lastDataVersion;
        return headerWord(24, m_lastDataVersion) ? m_lastDataVersion : dataVersion();
    }
    quint64 changeCounter() const { return m_changes; }
    void noteChange() { ++m_changes; }

    // Called before every write: joins the workspace's open transaction (BEGIN IMMEDIATE).
    void beginWrite(const QString& source);
    int joinLevel() const { return m_joinLevel; }
    void setJoinLevel(int level) { m_joinLevel = level; }

    // The schema as this connection knows it. Its generation moves when this connection's own
    // statements change the schema (and when a rollback undoes such a change), and when another
    // connection's commit changed it: checkSchema() reads the file's schema cookie without a
    // lock, as the change counter is read. Everything kept from the schema is kept for one
    // generation: layouts, the names found missing, the table lists, query shapes, statements.
    void checkSchema();
    quint64 schemaGeneration() const { return m_generation; }
    void schemaChanged();
    void rolledBack();

    // The table or view layout, read once; null when there is none of that name.
    std::shared_ptr<const TableInfo> table(const QString& name);
    const QStringList& tableNames(bool views);
    // The translation of a Jet statement, the last few kept.
    const QString& translated(const QString& jet);
    // The shape of a SELECT's text read before in this generation, else null; keepShape keeps one.
    std::shared_ptr<const QueryShape> queryShape(const QString& sql);
    void keepShape(const QString& sql, std::shared_ptr<const QueryShape> shape);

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
    bool m_utf8Texts = false;
    FileLock m_lock;
    qint64 schemaCookie();

    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    QHash<QString, Cached> m_statements;
    std::vector<std::pair<QString, sqlite3_stmt*>> m_recent;  // most recent first
    QHash<QString, std::shared_ptr<const TableInfo>> m_tables;  // by case-folded name
    QSet<QString> m_missing;       // case-folded names of neither table nor view
    QSet<QString> m_schemaNames;   // every name of the catalogue, folded as the collation folds
    bool m_schemaNamesRead = false;
    bool m_catalogueRead = false;  // every table's layout read into m_tables
    std::optional<QStringList> m_tableNames[2];  // tables, views
    std::vector<std::pair<QString, QString>> m_translations;  // most recent first
    std::vector<std::pair<QString, std::shared_ptr<const QueryShape>>> m_shapes;  // most recent first
    quint64 m_generation = 0;
    qint64 m_schemaCookie = -1;    // as last read; -1: adopt the next one read
    bool m_schemaWritten = false;  // by this connection in its open transaction
    std::vector<Recordset*> m_recordsets;
    quint64 m_changes = 0;
    int m_joinLevel = 0;
    bool m_exclusive = false;
    qint64 m_lastDataVersion = -1;
    int m_mappedReads = 0;
    sqlite3_file* m_file = nullptr;  // the main file, whose change counter moves at each commit; null in WAL mode
    // The first page of that file mapped read-only here, where it can be: the change counter
    // and the schema cookie read as plain memory. Null where they are read through m_file.
    const unsigned char* m_header = nullptr;
    static void releaseHeader(const unsigned char* page);
    quint64 m_device = 0, m_inode = 0;  // the file's, as it was opened
    bool headerWord(int offset, qint64& value) const {
        if (!m_header) return false;
        // One aligned load: the word is never seen half written.
        value = qFromBigEndian(__atomic_load_n(reinterpret_cast<const quint32*>(m_header + offset), __ATOMIC_RELAXED));
        return true;
    }
    const void* m_thread;  // the one thread that may use the connection
};

}  // namespace dao
