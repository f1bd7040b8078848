/*
 * Reads a run's content databases through one select interface, whichever kind of source lies
 * behind it. A call finds the connection under the lower-cased database name or opens it from the
 * project's row, builds a statement from quoted names and bound key values, and returns rows or a
 * single value. Whole row sets are cached per database and table text, whereas single-value
 * lookups query each time. Statements that write use a connection of their own and then drop that
 * database's cached rows. Errors caught on the way are raised again with the password masked and
 * the database named.
 */
#include "platform/engine/EngineContentData.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Workspace.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineOdbcSource.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineSqliteSource.h"
#include "platform/odbc/ConnectString.h"
#include "platform/odbc/OdbcStatement.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace lvengine {
namespace {

// Besides naming the origin of an error, this tells fail() that a message already names the
// database, so errors raised here should keep using it.
const QString kSource = QStringLiteral("EngineTemplates.ContentDatabase");

bool isSelect(const QString& table) { return table.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive); }

}  // namespace

int EngineContentData::Rows::column(const QString& field) const { return columns.value(bare(field).toLower(), -1); }

// Fills a cache although the method is const. The outer list gets its full size on the first call
// and a column is converted only once, so the returned reference stays good as long as the Rows
// object. Both indexes must be in range: the -1 that column() gives for an unknown field has to be
// caught before.
const QString& EngineContentData::Rows::text(std::size_t row, int column) const {
    if (m_texts.size() < std::size_t(names.size())) m_texts.resize(std::size_t(names.size()));
    QStringList& texts = m_texts[std::size_t(column)];
    if (texts.isEmpty() && !values.empty()) {
        texts.reserve(qsizetype(values.size()));
        for (const QVariantList& r : values) texts << EngineContentData::text(r[column]);
    }
    return texts[qsizetype(row)];
}

EngineContentData::EngineContentData(EngineProject& project) : m_project(project) {}

EngineContentData::~EngineContentData() = default;

// Blanks are trimmed outside the brackets only, and one pair of brackets is removed: " [Unit
// Price] " gives "Unit Price", while "[Unit Price" stays as it is.
QString EngineContentData::bare(const QString& field) {
    const QString f = field.trimmed();
    if (f.startsWith(u'[') && f.endsWith(u']')) return f.mid(1, f.size() - 2);
    return f;
}

QString EngineContentData::text(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return QString();
    switch (value.typeId()) {
        case QMetaType::Double:
        // Fifteen significant digits hide binary rounding: a stored 0.30000000000000004 is written
        // as 0.3.
        case QMetaType::Float: return QString::number(value.toDouble(), 'g', 15);
        case QMetaType::QDateTime: {
            const QDateTime d = value.toDateTime();
            // A time of exactly midnight counts as a date alone, so 2020-05-01 00:00:00 is written
            // as 2020-05-01.
            return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("yyyy-MM-dd"))
                                           : d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
        case QMetaType::QByteArray: return QString::fromUtf8(value.toByteArray());
        default: return value.toString();
    }
}

EngineContentData::Row EngineContentData::row(const QString& database) {
    const auto rs = m_project.DatabasesLookup();
    // Seek searches by the current index, so the index has to be chosen first.
    rs->setIndex(QStringLiteral("IndexName"));
    rs->Seek(QStringLiteral("="), {database});
    if (rs->NoMatch())
        throw platform::Error(platform::err::ElementNotFound, kSource, QStringLiteral("There is no database called %1").arg(database));
    Row r;
    r.type = rs->Fields(QStringLiteral("Type")).Value().toInt();
    r.dsn = rs->Fields(QStringLiteral("DSN")).Value().toString();
    r.uid = rs->Fields(QStringLiteral("UID")).Value().toString();
    r.password = rs->Fields(QStringLiteral("Password")).Value().toString();
    r.filename = rs->Fields(QStringLiteral("Filename")).Value().toString();
    return r;
}

// The name is looked up in the project only when no connection exists yet. A failed opening stores
// nothing, so the next call tries again. The returned reference survives later openings, since a
// std::map does not move its elements.
EngineContentData::Connection& EngineContentData::open(const QString& database) {
    const QString key = database.toLower();
    if (auto it = m_connections.find(key); it != m_connections.end()) return it->second;
    const Row r = row(database);
    Connection c;
    // Kept with the connection so that later errors can be masked without reading the project row
    // again.
    c.password = r.password;
    try {
        if (r.type != 0) c.source = std::make_unique<EngineOdbcSource>(r.dsn, r.uid, r.password);
        else c.source = openFile(database, r.filename);
    } catch (...) {
        fail(c.password, database, std::current_exception());
    }
    return m_connections.emplace(key, std::move(c)).first->second;
}

QString EngineContentData::fileOf(const QString& database, QString file) const {
    // Separators are unified before the test for an absolute path. A relative "data\shop.db"
    // becomes "data/shop.db" and is appended directly to the project folder, which therefore has
    // to end with a separator.
    file.replace(u'\\', u'/');
    if (!QDir::isAbsolutePath(file)) file = m_project.ProjectFolder() + file;
    CheckContentFile(database, file);
    return file;
}

void EngineContentData::CheckContentFile(const QString& database, const QString& file) {
    if (!QFileInfo::exists(file))
        throw platform::Error(platform::err::FileNotFound, kSource, QStringLiteral("The file of the database %1 cannot be found.").arg(database));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(platform::err::PathFileAccess, kSource, QStringLiteral("The file of the database %1 cannot be read.").arg(database));
    const QByteArray head = f.read(16);
    // Decided by the file's first bytes and not by its extension; an empty file fails here too.
    if (!head.startsWith("SQLite format 3")) {
        // The length is given because the signature begins with a zero byte, which would otherwise
        // end the literal at once.
        if (head.startsWith(QByteArray("\0\x01\0\0Standard", 12)))
            throw platform::Error(platform::err::InvalidFileFormat, kSource,
                                  QStringLiteral("The database %1 is an Access file; convert it to SQLite or reach it through an ODBC data source.").arg(database));
        throw platform::Error(platform::err::InvalidFileFormat, kSource, QStringLiteral("The file of the database %1 is not an SQLite database.").arg(database));
    }
}

std::unique_ptr<EngineContentSource> EngineContentData::openFile(const QString& database, QString file) {
    // The last argument opens the file read-only; execute() passes false there for its own
    // connection.
    return std::make_unique<EngineSqliteSource>(dao::DBEngine::instance().OpenDatabase(fileOf(database, file), false, true));
}

QStringList EngineContentData::fields(const QString& database, const QString& table) {
    Connection& c = open(database);
    try {
        // A limit of 0 rows fetches the column names alone. The text is always quoted as a name
        // here, so a select statement does not work as the table.
        return c.source->select(QStringLiteral("SELECT * FROM ") + c.source->quoted(bare(table)), {}, 0).names;
    } catch (...) {
        fail(c.password, database, std::current_exception());
    }
}

// Loads the whole table into the cache, so a loop over the same table text afterwards needs no
// second query.
std::size_t EngineContentData::count(const QString& database, const QString& table) { return rows(database, table)->values.size(); }

// Queried anew on each call, past the row cache. A row with an empty Replacement stays in the
// list; only an empty Target drops it.
std::vector<std::pair<QString, QString>> EngineContentData::replacements(const QString& database, const QString& table) {
    Connection& c = open(database);
    try {
        const EngineContentSource::Result r = c.source->select(
            QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4")
                .arg(c.source->quoted(QStringLiteral("Target")), c.source->quoted(QStringLiteral("Replacement")), from(c, table),
                     c.source->quoted(QStringLiteral("Id"))),
            {}, -1);
        std::vector<std::pair<QString, QString>> out;
        for (const QVariantList& row : r.rows)
            if (const QString target = text(row.value(0)); !target.isEmpty()) out.emplace_back(target, text(row.value(1)));
        return out;
    } catch (...) {
        fail(c.password, database, std::current_exception());
    }
}

void EngineContentData::execute(const QString& database, const QString& sql) {
    const Row r = row(database);
    try {
        if (r.type != 0) {
            odbc::OdbcConnection connection;
            connection.OpenSource(r.dsn, r.uid, r.password, odbc::OdbcConnection::Access::ReadWrite);
            odbc::OdbcStatement statement(connection);
            statement.Prepare(sql);
            statement.Execute();
        } else {
            const QString file = fileOf(database, r.filename);
            // Canonical paths resolve links and ".." parts, so another spelling of the project
            // file's path is recognised as well.
            if (QFileInfo(file).canonicalFilePath() == QFileInfo(m_project.ProjectFile().FullPath()).canonicalFilePath())
                throw platform::Error(platform::err::PathFileAccess, kSource,
                                      QStringLiteral("The database %1 is the project database, which a publication does not change.").arg(database));
            // A workspace of its own: the run's log transaction on the default one never holds this write.
            const auto workspace = dao::DBEngine::instance().CreateWorkspace(QStringLiteral("SQLExecute"));
            const auto db = workspace->OpenDatabase(file, false, false);
            // Declared last and so run first on leaving, also when Execute raises: the database is
            // closed before it and its workspace are released.
            const auto close = qScopeGuard([&] { platform::tryStep([&] { db->Close(); }); });
            db->Execute(sql, dao::dbSQLPassThrough);
        }
    } catch (...) {
        fail(r.password, database, std::current_exception());
    }
    const QString key = database.toLower();
    // Reached only after success, since fail() always throws. Entries go for every table text of
    // this database, as the statement may have changed any of them; callers still holding a row
    // set keep their old copy through the shared pointer.
    std::erase_if(m_rows, [&](const auto& entry) { return entry.first.first == key; });
}

// Call it from a catch block with the current exception. The error number is kept, so callers can
// still tell failures apart, while the description is masked before anything is added to it.
void EngineContentData::fail(const QString& password, const QString& database, const std::exception_ptr& e) const {
    const platform::Error error = platform::errorFromException(e, kSource);
    const QString text = odbc::ConnectString::Masked(error.description(), password);
    // A failure of this layer already names the database.
    if (error.source() == kSource) throw platform::Error(error.number(), kSource, text);
    throw platform::Error(error.number(), kSource, QStringLiteral("The database %1: %2").arg(database, text));
}

QString EngineContentData::from(const Connection& c, const QString& table) const {
    // A derived table needs a name in most SQL dialects.
    return isSelect(table) ? u'(' + table + QStringLiteral(") lv_source") : c.source->quoted(bare(table));
}

std::shared_ptr<const EngineContentData::Rows> EngineContentData::rows(const QString& database, const QString& table) {
    // The database name ignores letter case but the table text does not: "Items" and "items" are
    // read and cached separately.
    const std::pair<QString, QString> key{database.toLower(), table};
    if (auto it = m_rows.find(key); it != m_rows.end()) return it->second;
    Connection& c = open(database);
    try {
        EngineContentSource::Result result =
            c.source->select(isSelect(table) ? table : QStringLiteral("SELECT * FROM ") + from(c, table), {}, -1);
        auto out = std::make_shared<Rows>();
        out->names = std::move(result.names);
        // When a select returns the same name twice the later column wins: Id, Name, Id maps "id"
        // to 2. The values of the first Id are still there by position.
        for (int i = 0; i < out->names.size(); ++i) out->columns.insert(out->names[i].toLower(), i);
        out->values = std::move(result.rows);
        // Stored only once it is complete, so a failed read leaves no entry behind.
        return m_rows[key] = out;
    } catch (...) {
        fail(c.password, database, std::current_exception());
    }
}

// Tries the given key field, then the remembered default, then the primary key, then the first
// column. A select text has no primary key and goes straight to its first column. Only the
// defaults are remembered, which saves asking the source again on each lookup.
QString EngineContentData::keyOf(Connection& c, const QString& table, const QString& keyField) {
    if (!keyField.trimmed().isEmpty()) return bare(keyField);
    if (auto it = c.keys.find(table); it != c.keys.end()) return it->second;
    QString key = isSelect(table) ? QString() : c.source->primaryKey(bare(table));
    if (key.isEmpty()) key = c.source->select(QStringLiteral("SELECT * FROM ") + from(c, table), {}, 0).names.value(0);
    return c.keys[table] = key;
}

std::optional<QVariant> EngineContentData::first(Connection& c, const QString& sql, const QVariantList& params) {
    const EngineContentSource::Result r = c.source->select(sql, params, 1);
    // No row gives nullopt, whereas a row holding Null gives a null QVariant; callers can tell the
    // two apart.
    if (r.rows.empty()) return std::nullopt;
    return r.rows.front().front();
}

std::optional<QVariant> EngineContentData::lookup(const QString& database, const QString& table, const QString& field,
                                                  const QString& keyField, const QString& keyValue) {
    Connection& c = open(database);
    try {
        const QString key = c.source->quoted(keyOf(c, table, keyField));
        // If several rows share the key value, the database decides which one comes back, as the
        // statement sets no order.
        return first(c, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(c.source->quoted(bare(field)), from(c, table), key),
                     {keyValue});
    } catch (...) {
        fail(c.password, database, std::current_exception());
    }
}

std::optional<QVariant> EngineContentData::ordered(const QString& database, const QString& table, const QString& field,
                                                   const QString& keyField, const QString& keyValue, Order order) {
    Connection& c = open(database);
    try {
        const QString key = c.source->quoted(keyOf(c, table, keyField));
        QString where;
        QVariantList params;
        // Previous sorts downwards so that the nearest smaller key comes first: with keys 1, 3 and
        // 7, Previous from 7 selects those below 7, sorts them 3, 1 and takes 3. The comparison is
        // strict, so rows with the same key are skipped, and Next from 7 finds nothing.
        bool descending = order == Order::Last || order == Order::Previous;
        if (order == Order::Next || order == Order::Previous) {
            where = QStringLiteral(" WHERE %1 %2 ?").arg(key, order == Order::Next ? QStringLiteral(">") : QStringLiteral("<"));
            params << keyValue;
        }
        return first(c, QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4%5")
                            .arg(c.source->quoted(bare(field)), from(c, table), where, key,
                                 descending ? QStringLiteral(" DESC") : QString()),
                     params);
    } catch (...) {
        fail(c.password, database, std::current_exception());
    }
}

}  // namespace lvengine
