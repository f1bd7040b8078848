#include "platform/dao/Connection.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/NoCaseCollation.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Workspace.h"

#include <sqlite3.h>

#include "platform/dao/DBEngine.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QMutex>
#include <QThread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace dao {

namespace {

const QString kSource = QStringLiteral("DAO.Database");

// The bytes of the file mapped into memory: the first page, which holds the change counter.
// Only the header is read from the mapping, so the file's pages are still read as before.
constexpr int kMappedHeader = 4096;
// What a walk over every row maps of the file (MappedReads).
constexpr qint64 kMappedFile = qint64(1) << 30;

bool sameName(const QString& a, const QString& b) { return NoCaseCollation::compare(a, b) == 0; }

// The DAO type and size of a declared column type (the layer's own names first, then SQLite's affinity rules).
std::pair<int, int> typeOf(const QString& declared) {
    const QString t = declared.trimmed().toUpper();
    static const QRegularExpression varchar(QStringLiteral("^(VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)$"));
    if (const auto m = varchar.match(t); m.hasMatch()) return {dbText, m.captured(2).toInt()};
    const QString base = t.section(QLatin1Char('('), 0, 0).trimmed();
    static const QHash<QString, std::pair<int, int>> named = {
        {QStringLiteral("BOOLEAN"), {dbBoolean, 1}}, {QStringLiteral("BIT"), {dbBoolean, 1}},
        {QStringLiteral("TINYINT"), {dbByte, 1}},    {QStringLiteral("SMALLINT"), {dbInteger, 2}},
        {QStringLiteral("INTEGER"), {dbLong, 4}},    {QStringLiteral("CURRENCY"), {dbCurrency, 8}},
        {QStringLiteral("FLOAT"), {dbSingle, 4}},    {QStringLiteral("DOUBLE"), {dbDouble, 8}},
        {QStringLiteral("DATETIME"), {dbDate, 8}},   {QStringLiteral("DATE"), {dbDate, 8}},
        {QStringLiteral("TIME"), {dbDate, 8}},       {QStringLiteral("TIMESTAMP"), {dbDate, 8}},
        {QStringLiteral("LONGTEXT"), {dbMemo, 0}},
        {QStringLiteral("BLOB"), {dbLongBinary, 0}},
    };
    if (const auto it = named.constFind(base); it != named.constEnd()) return *it;
    if (t.isEmpty()) return {dbMemo, 0};
    if (t.contains(QLatin1String("INT"))) return {dbLong, 4};
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return {dbMemo, 0};
    if (t.contains(QLatin1String("BLOB"))) return {dbLongBinary, 0};
    return {dbDouble, 8};
}

}  // namespace

ColumnInfo describeColumn(const QString& name, const QString& declaredType) {
    ColumnInfo c;
    c.name = name;
    c.declaredType = declaredType;
    std::tie(c.type, c.size) = typeOf(declaredType);
    return c;
}

int TableInfo::columnIndex(const QString& n) const {
    // Names are mostly given as stored; the collation's comparison is the costly part.
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == n) return int(i);
    for (size_t i = 0; i < columns.size(); ++i)
        if (sameName(columns[i].name, n)) return int(i);
    return -1;
}

const IndexInfo* TableInfo::index(const QString& n) const {
    for (const IndexInfo& ix : indexes)
        if (sameName(ix.name, n)) return &ix;
    return nullptr;
}

namespace {
// The connections of this process, by file: a file one of them has open is never opened or
// closed by a descriptor of the layer's own, since closing any descriptor of a file drops
// every lock the process holds on it, SQLite's among them.
//
// Both lists outlive every connection: one held by an object of static storage (the project
// a program keeps to its end) is closed while the process exits, after the statics made
// later have gone.
std::vector<const Connection*>& openConnections() {
    static auto* open = new std::vector<const Connection*>;
    return *open;
}

// The first page of each file, mapped once for every connection of this process to it. The
// descriptor the mapping was made through stays open until no connection of this process has
// the file (the same device and inode) open any more: closing it earlier would drop the locks
// the other connections hold.
struct MappedHeader {
    dev_t device;
    ino_t inode;
    int fd;
    const unsigned char* page;
    int users;
};

std::vector<MappedHeader>& mappedHeaders() {
    static auto* mapped = new std::vector<MappedHeader>;
    return *mapped;
}
}  // namespace

Connection::Connection(sqlite3* db, QString path, Workspace* workspace, bool writable)
    : m_db(db), m_path(std::move(path)), m_workspace(workspace), m_writable(writable),
      m_thread(QThread::currentThread()) {
    openConnections().push_back(this);
}

Connection::~Connection() {
    std::erase(openConnections(), this);
    for (const Cached& cached : std::as_const(m_statements)) sqlite3_finalize(cached.stmt);
    for (const auto& [sql, stmt] : m_recent) sqlite3_finalize(stmt);
    sqlite3_close_v2(m_db);
    if (m_header) releaseHeader(m_header);
    closeUnusedDescriptors();
}

void Connection::releaseHeader(const unsigned char* page) {
    auto& mapped = mappedHeaders();
    const auto it = std::find_if(mapped.begin(), mapped.end(), [&](const MappedHeader& m) { return m.page == page; });
    if (it == mapped.end() || --it->users > 0) return;
    ::munmap(const_cast<unsigned char*>(it->page), kMappedHeader);
    it->page = nullptr;
}

void Connection::closeUnusedDescriptors() {
    // A descriptor closes only once no connection of this process has its file open.
    auto& mapped = mappedHeaders();
    std::erase_if(mapped, [](const MappedHeader& m) {
        if (m.users > 0) return false;
        for (const Connection* c : openConnections())
            if (c->m_device == quint64(m.device) && c->m_inode == quint64(m.inode)) return false;
        ::close(m.fd);
        return true;
    });
}

bool Connection::openInThisProcess(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const Connection* c : openConnections())
        if (c->m_path == path || (!canonical.isEmpty() && QFileInfo(c->m_path).canonicalFilePath() == canonical)) return true;
    return false;
}

sqlite3_stmt* Connection::prepareUncached(const QString& sql, const QString& source, bool* trailing, int busyNumber) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* end = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, &end);
    if (rc != SQLITE_OK) DaoError::raiseSqlite(m_db, rc, source, busyNumber);
    if (trailing) {
        // Anything but blanks and semicolons after the first statement.
        const char* p = end;
        while (p && *p && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ';')) ++p;
        *trailing = p && *p;
    }
    if (!stmt) DaoError::raise(3075, source, QStringLiteral("empty statement"));
    return stmt;
}

sqlite3_stmt* Connection::prepare(const QString& sql, const QString& source) {
    Q_ASSERT_X(QThread::currentThread() == m_thread, "dao::Connection", "used from another thread");
    Cached& cached = m_statements[sql];
    if (cached.stmt && !cached.inUse) {
        cached.inUse = true;
        return cached.stmt;
    }
    if (cached.stmt) return prepareUncached(sql, source);  // another user is stepping the kept one
    try {
        cached.stmt = prepareUncached(sql, source);
    } catch (...) {
        m_statements.remove(sql);
        throw;
    }
    cached.inUse = true;
    return cached.stmt;
}

void Connection::release(const QString& sql, sqlite3_stmt* stmt) {
    const auto it = m_statements.find(sql);
    if (it == m_statements.end() || it->stmt != stmt) {
        // Prepared for a second user, or dropped with the schema it was prepared for.
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    it->inUse = false;
}

sqlite3_stmt* Connection::takeRecent(const QString& sql) {
    const auto it = std::find_if(m_recent.begin(), m_recent.end(), [&](const auto& r) { return r.first == sql; });
    if (it == m_recent.end()) return nullptr;
    sqlite3_stmt* stmt = it->second;
    m_recent.erase(it);
    return stmt;
}

void Connection::keepRecent(const QString& sql, sqlite3_stmt* stmt, quint64 generation) {
    constexpr std::size_t kRecent = 16;
    if (generation != m_generation) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    m_recent.emplace(m_recent.begin(), sql, stmt);
    if (m_recent.size() > kRecent) {
        sqlite3_finalize(m_recent.back().second);
        m_recent.pop_back();
    }
}

void Connection::exec(const QString& sql, const QString& source, int busyNumber) {
    Statement stmt(*this, sql, source, busyNumber);
    while (stmt.step()) {
    }
}

void Connection::beginMappedReads() {
    if (m_header && m_mappedReads++ == 0) exec(QStringLiteral("PRAGMA mmap_size = %1").arg(kMappedFile), kSource, 3197);
}

void Connection::endMappedReads() {
    if (m_header && m_mappedReads > 0 && --m_mappedReads == 0)
        exec(QStringLiteral("PRAGMA mmap_size = %1").arg(kMappedHeader), kSource, 3197);
}

qint64 Connection::dataVersion() {
    if (headerWord(24, m_lastDataVersion)) return m_lastDataVersion;
    if (m_file) {
        // With a rollback journal every commit moves the file change counter (bytes 24..27 of
        // the header). Reading it takes no lock: a commit still being written counts as not
        // yet made, and a torn value only causes one more read of the row. While the header
        // is mapped the read is a copy from memory.
        unsigned char counter[4] = {};
        if (m_file->pMethods && m_file->pMethods->xRead(m_file, counter, 4, 24) == SQLITE_OK) {
            m_lastDataVersion = (qint64(counter[0]) << 24) | (counter[1] << 16) | (counter[2] << 8) | counter[3];
            return m_lastDataVersion;
        }
    }
    Statement stmt(*this, QStringLiteral("PRAGMA data_version"), kSource, 3197);
    m_lastDataVersion = stmt.step() ? stmt.int64(0) : 0;
    return m_lastDataVersion;
}

void Connection::beginWrite(const QString& source) {
    if (!m_writable) DaoError::raise(3027, source);
    if (m_joinLevel > 0 || !m_workspace || m_workspace->depth() == 0) return;
    exec(QStringLiteral("BEGIN IMMEDIATE"), source, 3218);
    // Commits of others before this point are seen once; from here on none can come.
    dataVersion();
    m_joinLevel = m_workspace->depth();
    m_workspace->join(this);
}

namespace {

// Every table's layout by case-folded name, as read from one file.
using Catalogue = QHash<QString, std::shared_ptr<const TableInfo>>;

// A default that evaluates to the same value whenever it is evaluated: a number, a quoted
// text or blob, NULL, TRUE or FALSE, in parentheses or not.
bool constantDefault(const QString& sql) {
    static const QRegularExpression literal(
        QStringLiteral("^\\(*\\s*([-+]?\\s*[0-9.]+([eE][-+]?[0-9]+)?|'([^']|'')*'|[xX]'[0-9a-fA-F]*'|NULL|TRUE|FALSE)"
                       "\\s*\\)*$"),
        QRegularExpression::CaseInsensitiveOption);
    return sql.isEmpty() || literal.match(sql).hasMatch();
}

// The layouts read from files, by the text of their schema: files of the same schema have
// the same layouts (their columns, types, defaults and indexes all come from that text), so
// a file opened again, or another of the same schema, needs no catalogue read. A schema with
// a default such as the time of day is read for each connection. The last few schemas are kept.
class SharedCatalogues {
public:
    static SharedCatalogues& instance() {
        static SharedCatalogues catalogues;
        return catalogues;
    }
    std::optional<Catalogue> find(const QString& schema) {
        const QMutexLocker locker(&m_mutex);
        const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == schema; });
        if (it == m_entries.end()) return std::nullopt;
        std::rotate(m_entries.begin(), it, it + 1);
        return m_entries.front().second;
    }
    void keep(const QString& schema, const Catalogue& catalogue) {
        const QMutexLocker locker(&m_mutex);
        constexpr std::size_t kKept = 8;
        m_entries.emplace(m_entries.begin(), schema, catalogue);
        if (m_entries.size() > kKept) m_entries.pop_back();
    }

private:
    QMutex m_mutex;  // connections of several threads share the layouts, which none changes
    std::vector<std::pair<QString, Catalogue>> m_entries;  // most recent first
};

}  // namespace

void Connection::readCatalogue() {
    QString schema;
    {
        Statement stmt(*this, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY rowid"),
                       kSource, 3197);
        while (stmt.step())
            for (int c = 0; c < 4; ++c) {
                const QString text = stmt.value(c).toString();
                if (c == 1) m_schemaNames.insert(NoCaseCollation::fold(text));
                schema += text;
                schema += QChar(0);
            }
        m_schemaNamesRead = true;
    }
    if (auto known = SharedCatalogues::instance().find(schema)) {
        m_tables = std::move(*known);
        return;
    }
    // Every table's layout in a few statements; what this cannot read is read by name later.
    Catalogue tables;
    bool constant = true;
    for (const auto& info : readTables(QString())) {
        for (const ColumnInfo& c : info->columns) constant = constant && constantDefault(c.defaultSql);
        if (const QString key = info->name.toCaseFolded(); !tables.contains(key)) tables.insert(key, info);
    }
    m_tables = tables;
    if (constant) SharedCatalogues::instance().keep(schema, tables);
}

qint64 Connection::schemaCookie() {
    if (qint64 cookie = 0; headerWord(40, cookie)) return cookie;
    if (m_file && m_file->pMethods) {
        // Bytes 40..43 of the header, moved by every commit that changed the schema. Read
        // without a lock, as the change counter is: a commit still being written counts as not
        // yet made. A file too short to hold a header has no schema yet.
        unsigned char cookie[4] = {};
        const int rc = m_file->pMethods->xRead(m_file, cookie, 4, 40);
        if (rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ)
            return (qint64(cookie[0]) << 24) | (cookie[1] << 16) | (cookie[2] << 8) | cookie[3];
    }
    Statement stmt(*this, QStringLiteral("PRAGMA schema_version"), kSource, 3197);
    return stmt.step() ? stmt.int64(0) : 0;
}

void Connection::checkSchema() {
    // The transaction that changed the schema has ended, committed or rolled back.
    if (m_schemaWritten && sqlite3_get_autocommit(m_db)) {
        m_schemaWritten = false;
        schemaChanged();
    }
    const qint64 cookie = schemaCookie();
    if (cookie == m_schemaCookie) return;
    if (m_schemaCookie >= 0) schemaChanged();
    m_schemaCookie = cookie;
}

std::shared_ptr<const TableInfo> Connection::table(const QString& name) {
    checkSchema();
    if (!m_catalogueRead) {
        m_catalogueRead = true;
        try {
            readCatalogue();
        } catch (const platform::Error&) {
        }
    }
    const QString key = name.toCaseFolded();
    if (auto it = m_tables.constFind(key); it != m_tables.constEnd()) return *it;
    // Statements given as sources are looked up as names too: each is looked up once, and
    // not in the file when the catalogue names nothing of that name.
    if (m_missing.contains(key)) return nullptr;
    if (m_schemaNamesRead && !m_schemaNames.contains(NoCaseCollation::fold(name))) {
        m_missing.insert(key);
        return nullptr;
    }
    const auto found = readTables(name);
    if (found.empty()) {
        m_missing.insert(key);
        return nullptr;
    }
    m_tables.insert(key, found.front());
    return found.front();
}

const QStringList& Connection::tableNames(bool views) {
    checkSchema();
    std::optional<QStringList>& names = m_tableNames[views ? 1 : 0];
    if (!names) {
        Statement stmt(*this,
                       QStringLiteral("SELECT name FROM sqlite_schema WHERE type = ? ORDER BY rowid"), kSource, 3197);
        stmt.bind(1, views ? QStringLiteral("view") : QStringLiteral("table"));
        QStringList read;
        while (stmt.step()) read << stmt.value(0).toString();
        names = std::move(read);
    }
    return *names;
}

const QString& Connection::translated(const QString& jet) {
    constexpr std::size_t kKept = 16;
    const auto it = std::find_if(m_translations.begin(), m_translations.end(), [&](const auto& t) { return t.first == jet; });
    if (it != m_translations.end()) {
        std::rotate(m_translations.begin(), it, it + 1);
    } else {
        m_translations.emplace(m_translations.begin(), jet, JetSql::Translate(jet));
        if (m_translations.size() > kKept) m_translations.pop_back();
    }
    return m_translations.front().second;
}

std::shared_ptr<const QueryShape> Connection::queryShape(const QString& sql) {
    checkSchema();
    const auto it = std::find_if(m_shapes.begin(), m_shapes.end(), [&](const auto& s) { return s.first == sql; });
    if (it == m_shapes.end()) return nullptr;
    std::rotate(m_shapes.begin(), it, it + 1);
    return m_shapes.front().second;
}

void Connection::keepShape(const QString& sql, std::shared_ptr<const QueryShape> shape) {
    constexpr std::size_t kKept = 16;
    m_shapes.emplace(m_shapes.begin(), sql, std::move(shape));
    if (m_shapes.size() > kKept) m_shapes.pop_back();
}

void Connection::schemaChanged() {
    ++m_generation;
    m_schemaCookie = -1;
    m_schemaWritten = m_schemaWritten || !sqlite3_get_autocommit(m_db);
    m_tables.clear();
    m_missing.clear();
    m_schemaNames.clear();
    m_schemaNamesRead = false;
    m_catalogueRead = false;
    m_tableNames[0].reset();
    m_tableNames[1].reset();
    m_shapes.clear();
    for (const auto& [sql, stmt] : m_recent) sqlite3_finalize(stmt);
    m_recent.clear();
    // Statements out with a user are finalised when they come back.
    for (const Cached& cached : std::as_const(m_statements))
        if (!cached.inUse) sqlite3_finalize(cached.stmt);
    m_statements.clear();
}

void Connection::rolledBack() {
    // A layout read after this connection changed the schema may be one the rollback undid.
    if (m_schemaWritten) schemaChanged();
}

// The layout of the table or view of that name (the first of names equal but for case), or
// with an empty name of every table.
std::vector<std::shared_ptr<TableInfo>> Connection::readTables(const QString& name) {
    const bool one = !name.isEmpty();
    const QString filter = one ? QStringLiteral("m.type IN ('table', 'view') AND m.name = ? COLLATE LVNOCASE")
                               : QStringLiteral("m.type = 'table'");
    std::vector<std::shared_ptr<TableInfo>> tables;
    QHash<QString, TableInfo*> byName;
    QHash<TableInfo*, int> pkCounts;
    {
        Statement stmt(*this,
                       QStringLiteral("SELECT m.type, m.name, m.sql, c.name, c.type, c.\"notnull\", c.dflt_value, c.pk "
                                      "FROM sqlite_schema m, pragma_table_xinfo(m.name) c WHERE %1 AND c.hidden = 0 "
                                      "ORDER BY m.rowid, c.cid")
                           .arg(filter),
                       kSource, 3197);
        if (one) stmt.bind(1, name);
        while (stmt.step()) {
            const QString table = stmt.value(1).toString();
            TableInfo*& info = byName[table];
            if (!info) {
                if (one && !tables.empty()) break;
                tables.push_back(std::make_shared<TableInfo>());
                info = tables.back().get();
                info->isView = stmt.value(0).toString() == QLatin1String("view");
                info->name = table;
                info->sql = stmt.value(2).toString();
                info->autoIncrement = info->sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
            }
            ColumnInfo c = describeColumn(stmt.value(3).toString(), stmt.value(4).toString());
            c.required = stmt.int64(5) != 0;
            c.defaultSql = stmt.value(6).toString();
            c.primaryKey = stmt.int64(7) != 0;
            pkCounts[info] += c.primaryKey ? 1 : 0;
            if ((c.type == dbText || c.type == dbMemo) &&
                info->sql.contains(QStringLiteral("\"zls:%1\"").arg(c.name), Qt::CaseInsensitive))
                c.allowZeroLength = false;
            info->columns.push_back(c);
        }
    }
    QStringList defaults;
    std::vector<ColumnInfo*> withDefault;
    for (const auto& info : tables) {
        for (size_t i = 0; i < info->columns.size(); ++i) {
            ColumnInfo& c = info->columns[i];
            if (c.primaryKey && pkCounts.value(info.get()) == 1 &&
                c.declaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
                c.counter = true;
                info->counterColumn = int(i);
                static const QRegularExpression descendingKey(QStringLiteral("PRIMARY\\s+KEY\\s+DESC"),
                                                              QRegularExpression::CaseInsensitiveOption);
                info->counterIsRowid = !info->sql.contains(descendingKey);
            }
            if (!c.defaultSql.isEmpty()) {
                defaults << QLatin1Char('(') + c.defaultSql + QLatin1Char(')');
                withDefault.push_back(&c);
            }
        }
    }
    if (!defaults.isEmpty()) {
        // The defaults are schema text, evaluated once as SQLite would, all in one statement.
        sqlite3_stmt* stmt = prepareUncached(QStringLiteral("SELECT ") + defaults.join(QStringLiteral(", ")), kSource);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            for (size_t i = 0; i < withDefault.size(); ++i) withDefault[i]->defaultValue = Statement::columnValue(stmt, int(i));
        sqlite3_finalize(stmt);
    }
    QHash<TableInfo*, std::vector<IndexInfo>> lists;
    {
        Statement stmt(*this,
                       QStringLiteral("SELECT m.name, l.name, l.\"unique\", l.origin, x.name, x.\"desc\" "
                                      "FROM sqlite_schema m, pragma_index_list(m.name) l, pragma_index_xinfo(l.name) x "
                                      "WHERE %1 AND x.key = 1 ORDER BY m.rowid, l.seq, x.seqno")
                           .arg(filter),
                       kSource, 3197);
        if (one) stmt.bind(1, name);
        while (stmt.step()) {
            TableInfo* info = byName.value(stmt.value(0).toString());
            if (!info || info->isView) continue;
            std::vector<IndexInfo>& list = lists[info];
            const QString sqliteName = stmt.value(1).toString();
            if (list.empty() || list.back().sqliteName != sqliteName) {
                IndexInfo ix;
                ix.sqliteName = sqliteName;
                ix.unique = stmt.int64(2) != 0;
                const QString origin = stmt.value(3).toString();
                const QString prefix = info->name + QLatin1Char('.');
                if (origin == QLatin1String("pk"))
                    ix.name = QStringLiteral("Primary");
                else if (ix.sqliteName.size() > prefix.size() && sameName(ix.sqliteName.left(prefix.size()), prefix))
                    ix.name = ix.sqliteName.mid(prefix.size());
                else
                    ix.name = ix.sqliteName;
                list.push_back(ix);
            }
            list.back().columns << stmt.value(4).toString();
            list.back().descending.push_back(stmt.int64(5) != 0);
        }
    }
    for (const auto& info : tables) {
        if (info->isView) continue;
        QStringList pkColumns;
        for (const ColumnInfo& c : info->columns)
            if (c.primaryKey) pkColumns << c.name;
        std::vector<IndexInfo> list = lists.take(info.get());
        for (IndexInfo& ix : list)
            ix.primary = !pkColumns.isEmpty() && ix.columns.size() == pkColumns.size() &&
                         std::equal(ix.columns.begin(), ix.columns.end(), pkColumns.begin(), sameName);
        // SQLite lists its indexes newest first; the Jet order is the order they were made.
        std::reverse(list.begin(), list.end());
        if (info->counterColumn >= 0 &&
            std::none_of(list.begin(), list.end(), [&](const IndexInfo& ix) { return ix.primary; })) {
            IndexInfo key;
            key.name = QStringLiteral("PrimaryKey");
            key.columns << info->columns[size_t(info->counterColumn)].name;
            key.descending.push_back(false);
            key.unique = key.primary = true;
            list.insert(list.begin(), key);
        }
        info->indexes = std::move(list);
    }
    return tables;
}

void Connection::attach(Recordset* rs) { m_recordsets.push_back(rs); }

void Connection::detach(Recordset* rs) { std::erase(m_recordsets, rs); }

void Connection::refreshRecordsets() {
    for (Recordset* rs : m_recordsets) rs->dropCachedRow();
}

void Connection::resetStatements() {
    for (sqlite3_stmt* stmt = sqlite3_next_stmt(m_db, nullptr); stmt; stmt = sqlite3_next_stmt(m_db, stmt))
        if (sqlite3_stmt_busy(stmt)) sqlite3_reset(stmt);
}

}  // namespace dao

namespace dao {

namespace {

const QString kOpenSource = QStringLiteral("DAO.DBEngine");
constexpr const char* kLayerVersion = "1";

// "NFS" or "SMB" for a file on a network file system, else null.
const char* networkFileSystem(const QString& path);

// The file's first page mapped read-only, null where the file is shorter or cannot be mapped.
const unsigned char* mapHeader(const QString& path);

// The page cache of a connection, in KiB as a negative number (SQLite's own is 2,000 KiB).
constexpr int kPageCacheKiB = -16384;

}  // namespace

void Connection::prepareLibrary() {
    // Only possible before SQLite initialises itself; once it has, the call changes nothing.
    static const bool prepared = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(prepared);
}

std::shared_ptr<Connection> Connection::open(const QString& path, Workspace* workspace, bool exclusive, bool create,
                                             bool sideLock) {
    prepareLibrary();
    const QFileInfo file(path);
    if (!create && !file.exists()) DaoError::raise(3024, kOpenSource, path);
    if (create && file.exists()) DaoError::raise(3204, kOpenSource);
    if (!create && (!file.isFile() || !file.isReadable())) DaoError::raise(3051, kOpenSource, path);

    FileLock lock;
    bool writable = true;
    switch (sideLock ? lock.acquire(path, exclusive ? FileLock::Mode::Exclusive : FileLock::Mode::Shared)
                     : FileLock::Result::Taken) {
    case FileLock::Result::Taken:
        break;
    case FileLock::Result::HeldElsewhere:
        DaoError::raise(exclusive ? 3045 : 3006, kOpenSource, path);
    case FileLock::Result::Unavailable:
        if (create) DaoError::raise(3051, kOpenSource, path);
        writable = false;
        break;
    }
    sqlite3* db = nullptr;
    // One thread uses a connection (checked in debug builds), so SQLite need not lock it at each call.
    const int flags = (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | (create ? SQLITE_OPEN_CREATE : 0) |
                      SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        DaoError::raise((rc & 0xff) == SQLITE_CANTOPEN ? 3051 : 3049, kOpenSource, path);
    }
    writable = writable && !sqlite3_db_readonly(db, "main");
    auto connection = std::make_shared<Connection>(db, path, workspace, writable);
    if (struct stat st {}; ::stat(QFile::encodeName(path).constData(), &st) == 0) {
        connection->m_device = quint64(st.st_dev);
        connection->m_inode = quint64(st.st_ino);
    }
    connection->m_exclusive = exclusive;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_busy_timeout(db, Engine().LockDelay());
    NoCaseCollation::registerOn(db);
    {
        // A file that is not SQLite (a Jet file too) fails here.
        sqlite3_stmt* stmt = nullptr;
        int vrc = sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &stmt, nullptr);
        if (vrc == SQLITE_OK) vrc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if ((vrc & 0xff) == SQLITE_NOTADB) DaoError::raise(3343, kOpenSource, path);
        if (vrc != SQLITE_ROW && vrc != SQLITE_DONE) DaoError::raiseSqlite(db, vrc, kOpenSource, 3197, path);
    }
    if (create) {
        connection->exec(QStringLiteral("PRAGMA encoding = 'UTF-8'"), kOpenSource, 3218);
    }
    if (writable) {
        // A WAL file goes back to a rollback journal when this is its only user; else it stays as it is.
        try {
            connection->exec(QStringLiteral("PRAGMA journal_mode = DELETE"), kOpenSource, 3218);
        } catch (const platform::Error&) {
        }
    }
    bool rollbackJournal = false;
    {
        Statement mode(*connection, QStringLiteral("PRAGMA journal_mode"), kOpenSource, 3197);
        rollbackJournal = mode.step() && mode.value(0).toString() == QLatin1String("delete");
    }
    const char* network = networkFileSystem(path);
    if (network)
        qInfo("Database %s lies on a network file system (%s); it needs working byte-range locks.",
              qUtf8Printable(path), network);
    if (rollbackJournal) {
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK) connection->m_file = file;
        // Freshness checks read the change counter before every use of a cached row; a mapped
        // header answers them without a system call. A network file system's mapping may lag.
        if (!network) {
            connection->exec(QStringLiteral("PRAGMA mmap_size = %1").arg(kMappedHeader), kOpenSource, 3197);
            connection->m_header = mapHeader(path);
        }
    }
    {
        Statement encoding(*connection, QStringLiteral("PRAGMA encoding"), kOpenSource, 3197);
        connection->m_utf8Texts = encoding.step() && encoding.value(0).toString() == QLatin1String("UTF-8");
    }
    connection->exec(QStringLiteral("PRAGMA synchronous = FULL"), kOpenSource, 3197);
    connection->exec(QStringLiteral("PRAGMA foreign_keys = OFF"), kOpenSource, 3197);
    connection->exec(QStringLiteral("PRAGMA temp_store = MEMORY"), kOpenSource, 3197);
    connection->exec(QStringLiteral("PRAGMA trusted_schema = OFF"), kOpenSource, 3197);
    // Room for the pages of the large rows the user moves between (a template's code can
    // take megabytes), so showing one again reads no page from the file while no other
    // process has changed it; the pages are taken only as rows are read.
    connection->exec(QStringLiteral("PRAGMA cache_size = %1").arg(kPageCacheKiB), kOpenSource, 3197);
    connection->m_lock.adopt(lock);
    if (create) {
        connection->exec(QStringLiteral("CREATE TABLE \"~DaoInfo\" (\"Key\" VARCHAR(64) COLLATE LVNOCASE PRIMARY KEY, "
                                        "\"Value\" VARCHAR(255) COLLATE LVNOCASE)"),
                         kOpenSource, 3218);
        Statement put(*connection, QStringLiteral("INSERT INTO \"~DaoInfo\" (\"Key\", \"Value\") VALUES (?, ?), (?, ?)"),
                      kOpenSource, 3218);
        put.bindAll({QStringLiteral("LayerVersion"), QString::fromLatin1(kLayerVersion),
                     QStringLiteral("UnicodeVersion"), NoCaseCollation::unicodeVersion()});
        put.step();
    } else if (writable && connection->table(QStringLiteral("~DaoInfo"))) {
        connection->refoldIfNeeded();
    }
    return connection;
}

void Connection::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(m_db, milliseconds); }

void Connection::refoldIfNeeded() {
    QString stored;
    {
        Statement get(*this, QStringLiteral("SELECT \"Value\" FROM \"~DaoInfo\" WHERE \"Key\" = 'UnicodeVersion'"),
                      kOpenSource, 3197);
        if (get.step()) stored = get.value(0).toString();
    }
    if (stored == NoCaseCollation::unicodeVersion()) return;
    // Indexes sorted by another folding are rebuilt; a busy file is left for the next open.
    try {
        exec(QStringLiteral("BEGIN IMMEDIATE"), kOpenSource, 3218);
        exec(QStringLiteral("REINDEX LVNOCASE"), kOpenSource, 3218);
        Statement put(*this, QStringLiteral("INSERT OR REPLACE INTO \"~DaoInfo\" (\"Key\", \"Value\") VALUES (?, ?)"),
                      kOpenSource, 3218);
        put.bindAll({QStringLiteral("UnicodeVersion"), NoCaseCollation::unicodeVersion()});
        put.step();
        exec(QStringLiteral("COMMIT"), kOpenSource, 3046);
    } catch (const platform::Error&) {
        if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

namespace {

const unsigned char* mapHeader(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) return nullptr;
    for (MappedHeader& m : mappedHeaders())
        if (m.device == st.st_dev && m.inode == st.st_ino) {
            if (!m.page && st.st_size >= kMappedHeader) {
                void* page = ::mmap(nullptr, kMappedHeader, PROT_READ, MAP_SHARED, m.fd, 0);
                if (page != MAP_FAILED) m.page = static_cast<const unsigned char*>(page);
            }
            if (!m.page) return nullptr;
            ++m.users;
            return m.page;
        }
    // A file shorter than the mapping would fault where the mapping passes its end.
    if (st.st_size < kMappedHeader) return nullptr;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    void* page = ::mmap(nullptr, kMappedHeader, PROT_READ, MAP_SHARED, fd, 0);
    struct stat opened {};
    if (page == MAP_FAILED || ::fstat(fd, &opened) != 0) {
        // Not closed: another connection of this process may hold locks on the file.
        if (page != MAP_FAILED) ::munmap(page, kMappedHeader);
        mappedHeaders().push_back({st.st_dev, st.st_ino, fd, nullptr, 0});
        return nullptr;
    }
    mappedHeaders().push_back({opened.st_dev, opened.st_ino, fd, static_cast<const unsigned char*>(page), 1});
    return static_cast<const unsigned char*>(page);
}

const char* networkFileSystem(const QString& path) {
    struct statfs fs {};
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0) return nullptr;
    constexpr long kNfs = 0x6969, kSmb = 0x517B, kCifs = 0xFF534D42, kSmb2 = 0xFE534D42;
    const long type = long(fs.f_type);
    if (type == kNfs) return "NFS";
    if (type == kSmb || type == kCifs || type == kSmb2) return "SMB";
    return nullptr;
}

}  // namespace

}  // namespace dao
