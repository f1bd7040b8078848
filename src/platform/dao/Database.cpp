/*
 * Opens recordsets, runs statements and adds rows through a Connection that several Database
 * objects may share and count themselves in by its `users`. Writes are refused with 3027 on a
 * read-only handle; the others go through beginWrite, the SQLite step and then noteChange, in that
 * order. Recordsets are remembered by weak pointers only, so Close can shut those still alive
 * without prolonging their lives. After Close the connection pointer is empty, which is why public
 * calls start with checkOpen. The two guard classes at the end hold the connection themselves and
 * tidy up in their destructors.
 */
#include "platform/dao/Database.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Field.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/QueryDef.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Workspace.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>

namespace dao {

namespace {
const QString kSource = QStringLiteral("DAO.Database");
// The statements of Execute that stay prepared for the next run of the same text.
const QLatin1String kKeptVerbs[] = {QLatin1String("INSERT"), QLatin1String("UPDATE"), QLatin1String("DELETE"),
                                    QLatin1String("REPLACE")};
// Statements that change neither rows nor the schema (a rollback may undo a schema change).
const QLatin1String kTransactionVerbs[] = {QLatin1String("BEGIN"), QLatin1String("COMMIT"), QLatin1String("END"),
                                           QLatin1String("SAVEPOINT"), QLatin1String("RELEASE")};

// "Templates" or "[Templates]" names an object; anything else is SQL.
QString objectName(const QString& source) {
    // Brackets come off only when they enclose the whole text: "[Templates]" gives "Templates",
    // but "[a].[b]" has a "]" inside and stays as it is.
    const QString s = source.trimmed();
    if (s.size() > 2 && s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']')) &&
        !s.mid(1, s.size() - 2).contains(QLatin1Char(']')))
        return s.mid(1, s.size() - 2);
    return s;
}
}  // namespace

// The parameter is moved from first, so the read-only test must go through m_connection. That
// works because m_connection is declared before m_readOnly. A file that cannot be written makes
// the handle read-only whatever was asked.
Database::Database(std::shared_ptr<Connection> connection, bool readOnly, QString connect)
    : m_connection(std::move(connection)), m_readOnly(readOnly || !m_connection->writable()),
      m_connect(std::move(connect)) {
    // Counted once here and given back once in Close.
    ++m_connection->users;
}

Database::~Database() { Close(); }

void Database::checkOpen() const {
    if (m_closed) DaoError::raise(3420, kSource);
}

// sharedConnection does not check for a closed database, so on a closed one the pointer is null
// and the guard does nothing.
MappedReads::MappedReads(const Database& db) : m_connection(db.sharedConnection()) {
    if (m_connection) m_connection->beginMappedReads();
}

MappedReads::~MappedReads() {
    // An exception leaving a destructor would end the program, so it stops here.
    try {
        if (m_connection) m_connection->endMappedReads();
    } catch (...) {
        // The mapping stays until the connection closes; the reads stay correct.
    }
}

Connection& Database::connection() const {
    checkOpen();
    return *m_connection;
}

QString Database::Name() const {
    checkOpen();
    return m_connection->path();
}

QString Database::Connect() const {
    checkOpen();
    return m_connect;
}

bool Database::Updatable() const {
    checkOpen();
    return !m_readOnly;
}

// A plain table with type 0 or dbOpenTable is opened directly, and params are then not used. A
// view, a table asked for with another type, or SQL text becomes a query; asking for dbOpenTable
// on one of these raises 3219 if no plain table has that name.
std::shared_ptr<Recordset> Database::OpenRecordset(const QString& source, int type, int options,
                                                   const QVariantList& params) {
    checkOpen();
    const bool readOnly = m_readOnly || (options & dbReadOnly);
    std::shared_ptr<Recordset> rs;
    const QString name = objectName(source);
    std::shared_ptr<const TableInfo> table = m_connection->table(name);
    if (table && !table->isView && (type == 0 || type == dbOpenTable)) {
        rs = Recordset::openTable(m_connection, this, table, readOnly);
    } else {
        if (type == dbOpenTable) DaoError::raise(3219, kSource);
        QString sql;
        if (table)
            sql = QStringLiteral("SELECT * FROM ") + QuoteName(table->name);
        else
            sql = (options & dbSQLPassThrough) ? source : m_connection->translated(source);
        rs = Recordset::openQuery(m_connection, this, table ? table->name : source, sql, params,
                                  type == 0 ? dbOpenDynaset : type, options | (m_readOnly ? dbReadOnly : 0));
    }
    // Entries of recordsets already destroyed are dropped at each open, so the list does not grow
    // with every recordset ever opened.
    std::erase_if(m_recordsets, [](const std::weak_ptr<Recordset>& w) { return w.expired(); });
    m_recordsets.push_back(rs);
    return rs;
}

void Database::Execute(const QString& sql, int options, const QVariantList& params) {
    checkOpen();
    const QString text = (options & dbSQLPassThrough) ? sql : m_connection->translated(sql);
    bool trailing = false;
    // Read before the statement is fetched or prepared, so keepRecent is told the schema
    // generation from before the run.
    const quint64 generation = m_connection->schemaGeneration();
    sqlite3_stmt* stmt = m_connection->takeRecent(text);
    if (!stmt) stmt = m_connection->prepareUncached(text, kSource, &trailing, 3218);
    // Stays false until the statement has succeeded, so the guard finalizes it when anything below
    // raises.
    bool keep = false;
    const auto done = qScopeGuard([&] {
        if (keep) m_connection->keepRecent(text, stmt, generation);
        else sqlite3_finalize(stmt);
    });
    if (trailing) DaoError::raise(3142, kSource);
    // Turns away statements that only return rows, such as a SELECT. BEGIN passes because it has
    // no columns, and INSERT ... RETURNING because it writes. As this comes before the read-only
    // test, a SELECT gives 3065 on a read-only handle too.
    if (sqlite3_column_count(stmt) > 0 && sqlite3_stmt_readonly(stmt)) DaoError::raise(3065, kSource);
    if (m_readOnly) DaoError::raise(3027, kSource);
    // SQLite numbers parameters from 1, so params[0] is bound to parameter 1.
    for (int i = 0; i < params.size(); ++i) Statement::bindValue(stmt, i + 1, params[i]);
    m_connection->beginWrite(kSource);
    int rc;
    // Returned rows are discarded, but the statement must be stepped to its end to complete.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    // Noted before the result is looked at, so a failed statement counts as well: with SQLite's OR
    // FAIL, the rows changed before the failure stay changed.
    m_connection->noteChange();
    if (rc != SQLITE_DONE) {
        sqlite3_reset(stmt);
        DaoError::raiseSqlite(m_connection->handle(), rc, kSource, 3218);
    }
    // SQLite counts the rows of the last finished INSERT, UPDATE or DELETE on the connection,
    // without those changed by triggers.
    m_recordsAffected = sqlite3_changes(m_connection->handle());
    const QStringView trimmed = QStringView(text).trimmed();
    // Without a space the whole text is the verb, so "COMMIT" matches the list while "COMMIT;"
    // does not.
    const QStringView verb = trimmed.left(trimmed.indexOf(u' '));
    const auto among = [&](const auto& verbs) {
        return std::any_of(std::begin(verbs), std::end(verbs),
                           [&](QLatin1String v) { return verb.compare(v, Qt::CaseInsensitive) == 0; });
    };
    keep = among(kKeptVerbs);
    // Any verb in neither list, CREATE and ROLLBACK included, is treated as a schema change. An
    // unfamiliar text therefore costs a catalogue refresh rather than leaving old table
    // information in use.
    if (!keep && !among(kTransactionVerbs)) m_connection->schemaChanged();
}

qint64 Database::AddRow(const QString& table, const std::vector<std::pair<QString, QVariant>>& values) {
    checkOpen();
    if (m_readOnly) DaoError::raise(3027, kSource);
    const auto info = m_connection->table(table);
    if (!info || info->isView) DaoError::raise(3265, kSource);
    // Rows added one after another mostly give the same columns: their statement text is kept.
    const bool same = m_added.table == info && std::equal(m_added.names.begin(), m_added.names.end(), values.begin(),
                                                          values.end(), [](const QString& n, const auto& v) { return n == v.first; });
    // The names must agree in order and case as well. m_added keeps its TableInfo alive, so an
    // equal pointer really means the same catalogue entry and not a new one at a reused address.
    if (!same) {
        AddedRow added{info, {}, {}, {}};
        QStringList names, marks;
        for (const auto& [name, value] : values) {
            const int column = info->columnIndex(name);
            if (column < 0) DaoError::raise(3265, kSource);
            if (info->columns[size_t(column)].counter) DaoError::raise(3164, kSource);
            added.names << name;
            added.columns.push_back(column);
            names << QuoteName(info->columns[size_t(column)].name);
            marks << QStringLiteral("?");
        }
        // An AUTOINCREMENT table takes the counter past both its sequence and its largest
        // rowid, as a recordset's AddNew does.
        added.sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteName(info->name))
                                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(QuoteName(info->name), names.join(QStringLiteral(", ")),
                                               marks.join(QStringLiteral(", ")));
        // Stored only once complete: an unknown column (3265) or a counter column (3164) raises
        // earlier and leaves the previous statement usable.
        m_added = std::move(added);
    }
    // All values are converted before beginWrite, so one that does not fit raises before a write
    // is begun.
    QVariantList stored;
    stored.reserve(qsizetype(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        stored << Field::toStorage(info->columns[size_t(m_added.columns[i])], values[i].second, kSource);
    m_connection->beginWrite(kSource);
    {
        Statement insert(*m_connection, m_added.sql, kSource, 3218, info->name);
        insert.bindAll(stored);
        insert.step();
    }
    m_connection->noteChange();
    // The rowid belongs to the shared connection, so it must be read before any other insert runs
    // on it.
    return sqlite3_last_insert_rowid(m_connection->handle());
}

int Database::RecordsAffected() const {
    checkOpen();
    return m_recordsAffected;
}

// Each TableDef receives shared_from_this(), so the database must itself be owned by a shared_ptr.
std::vector<std::shared_ptr<TableDef>> Database::TableDefs() {
    checkOpen();
    std::vector<std::shared_ptr<TableDef>> tables;
    const QStringList names = m_connection->tableNames(false);
    for (const QString& name : names)
        tables.push_back(std::make_shared<TableDef>(shared_from_this(), m_connection->table(name)));
    return tables;
}

std::shared_ptr<TableDef> Database::TableDefs(const QString& name) {
    checkOpen();
    const auto table = m_connection->table(name);
    if (!table || table->isView) DaoError::raise(3265, kSource);
    return std::make_shared<TableDef>(shared_from_this(), table);
}

std::vector<std::shared_ptr<QueryDef>> Database::QueryDefs() {
    checkOpen();
    std::vector<std::shared_ptr<QueryDef>> queries;
    const QStringList names = m_connection->tableNames(true);
    for (const QString& name : names) {
        const auto view = m_connection->table(name);
        std::vector<std::shared_ptr<Field>> fields;
        // These fields have no recordset, but their index of 0 or more makes
        // Field::checkDefinition refuse changes to them.
        for (size_t i = 0; i < view->columns.size(); ++i)
            fields.push_back(std::make_shared<Field>(nullptr, int(i), view->columns[i]));
        // The stored text is "CREATE VIEW name AS select...": the select is the query's SQL.
        static const QRegularExpression as(QStringLiteral("\\bAS\\b"), QRegularExpression::CaseInsensitiveOption);
        // The first whole word AS is the cut: "CREATE VIEW v AS SELECT a AS b" gives "SELECT a AS
        // b". Without a match the full text is returned.
        const auto m = as.match(view->sql);
        queries.push_back(std::make_shared<QueryDef>(
            view->name, m.hasMatch() ? view->sql.mid(m.capturedEnd()).trimmed() : view->sql, std::move(fields)));
    }
    return queries;
}

std::shared_ptr<TableDef> Database::CreateTableDef(const QString& name) {
    checkOpen();
    return std::make_shared<TableDef>(name);
}

void Database::AppendTableDef(const std::shared_ptr<TableDef>& table) {
    checkOpen();
    if (m_readOnly) DaoError::raise(3027, kSource);
    table->create(shared_from_this());
}

// A recordset already being destroyed no longer locks, so its entry goes through the `!r` test
// rather than by address.
void Database::forget(Recordset* rs) {
    std::erase_if(m_recordsets, [rs](const std::weak_ptr<Recordset>& w) {
        auto r = w.lock();
        return !r || r.get() == rs;
    });
}

void Database::Close() {
    if (m_closed) return;
    // Walks a copy, so a call to forget during the loop may erase entries from the real list.
    for (const auto& weak : std::vector<std::weak_ptr<Recordset>>(m_recordsets))
        if (auto rs = weak.lock()) rs->Close();
    m_recordsets.clear();
    // Set only after the recordsets are closed, because connection() raises from here on.
    m_closed = true;
    // The last user has the workspace drop the connection. m_connection is released afterwards, so
    // the address passed to forget is still valid.
    if (--m_connection->users == 0 && m_connection->workspace()) m_connection->workspace()->forget(m_connection.get());
    m_connection.reset();
}

ReadTransaction::ReadTransaction(Database& db) {
    Connection& connection = db.connection();
    // SQLite transactions do not nest, so inside an open one m_connection stays empty and the
    // destructor ends nothing.
    if (!sqlite3_get_autocommit(connection.handle()) || connection.joinLevel() > 0) return;
    try {
        connection.exec(QStringLiteral("BEGIN"), kSource, 3197);
        // Set only after BEGIN succeeded: it marks the transaction as this object's to end.
        m_connection = db.sharedConnection();
    } catch (const platform::Error&) {
        // The reads then take the lock each.
    }
}

ReadTransaction::~ReadTransaction() {
    // Only read: ending it gives the lock back and keeps nothing.
    if (m_connection && !sqlite3_get_autocommit(m_connection->handle()))
        sqlite3_exec(m_connection->handle(), "COMMIT", nullptr, nullptr, nullptr);
}

}  // namespace dao
