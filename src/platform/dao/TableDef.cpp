/*
 * Holds a table's fields and indexes and turns them into CREATE TABLE and CREATE INDEX statements.
 * A definition is in one of two states, told apart by m_database: while it is null the object is a
 * draft that only collects fields and indexes in memory, and once it is set the object mirrors a
 * table in the file. create moves a draft to the second state by running the SQL and then
 * replacing the whole object with what the connection reports. After that, fields can no longer be
 * added, while a new index goes straight to the file.
 */
#include "platform/dao/TableDef.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/NoCaseCollation.h"
#include "platform/dao/Statement.h"

#include <QLocale>
#include <QSet>

namespace dao {

namespace {

const QString kSource = QStringLiteral("DAO.TableDef");

bool sameName(const QString& a, const QString& b) { return NoCaseCollation::compare(a, b) == 0; }

// The default as a literal of the field's type, never as SQL text.
QString defaultLiteral(const ColumnInfo& c) {
    const QVariant& v = c.defaultValue;
    // An empty result tells columnSql to write no DEFAULT clause. A Boolean without a default gets
    // 0, so a row that leaves the column out holds false, not null.
    if (v.isNull()) return c.type == dbBoolean ? QStringLiteral("0") : QString();
    switch (v.typeId()) {
    case QMetaType::QString:
        return SqlText(v.toString());
    case QMetaType::Double:
        // The C locale guarantees a decimal point whatever the user's settings, and 17 significant
        // digits bring back the same double: 0.1 is written as 0.10000000000000001.
        return QLocale::c().toString(v.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        // The bytes 01 and FF become X'01ff', SQLite's blob literal.
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(v.toByteArray().toHex()));
    default:
        return QString::number(v.toLongLong());
    }
}

QString columnSql(const Field& f) {
    const ColumnInfo& c = f.info();
    const QString name = QuoteName(c.name);
    if (c.counter) {
        if (c.type != dbLong) DaoError::raise(3259, kSource);
        // SQLite accepts AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY. The
        // early return skips the NOT NULL, DEFAULT and CHECK parts, and create must not add a
        // second key for this column.
        return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    // SQLite derives a column's affinity from these names. DATETIME gets numeric affinity, yet the
    // date text that Statement binds stays text because it does not look like a number.
    QString declared;
    switch (c.type) {
    case dbBoolean: declared = QStringLiteral("BOOLEAN"); break;
    case dbByte: declared = QStringLiteral("TINYINT"); break;
    case dbInteger: declared = QStringLiteral("SMALLINT"); break;
    case dbLong: declared = QStringLiteral("INTEGER"); break;
    case dbCurrency: declared = QStringLiteral("CURRENCY"); break;
    case dbSingle: declared = QStringLiteral("FLOAT"); break;
    case dbDouble: declared = QStringLiteral("DOUBLE"); break;
    case dbDate: declared = QStringLiteral("DATETIME"); break;
    // SQLite does not enforce the length in VARCHAR(n). The collation on the column also governs
    // its comparisons and the indexes built on it.
    case dbText: declared = QStringLiteral("VARCHAR(%1) COLLATE LVNOCASE").arg(c.size); break;
    case dbLongBinary: declared = QStringLiteral("BLOB"); break;
    case dbMemo: declared = QStringLiteral("LONGTEXT COLLATE LVNOCASE"); break;
    default: DaoError::raise(3259, kSource);
    }
    QString sql = name + QLatin1Char(' ') + declared;
    if (c.required) sql += QStringLiteral(" NOT NULL");
    const QString literal = defaultLiteral(c);
    if (!literal.isEmpty()) sql += QStringLiteral(" DEFAULT ") + literal;
    // Only the empty string is refused: for a null the CHECK yields null, which SQLite lets pass,
    // so nulls are governed by NOT NULL alone. A field called Note gets a constraint named
    // zls:Note.
    if ((c.type == dbText || c.type == dbMemo) && !c.allowZeroLength)
        sql += QStringLiteral(" CONSTRAINT %1 CHECK (%2 <> '')").arg(QuoteName(QStringLiteral("zls:") + c.name), name);
    return sql;
}

}  // namespace

TableDef::TableDef(const QString& name) : m_name(name) {}

// The fields and indexes are built once from the catalogue entry, which must not be null and is
// not kept afterwards.
TableDef::TableDef(std::shared_ptr<Database> database, std::shared_ptr<const TableInfo> table)
    : m_name(table->name), m_database(std::move(database)) {
    for (size_t i = 0; i < table->columns.size(); ++i)
        m_fields.push_back(std::make_shared<Field>(nullptr, int(i), table->columns[i]));
    for (const IndexInfo& ix : table->indexes) m_indexes.push_back(std::make_shared<Index>(ix));
}

qint32 TableDef::Attributes() const {
    const bool system = m_name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
                        sameName(m_name, QStringLiteral("~DaoInfo"));
    return system ? dbSystemObject : 0;
}

int TableDef::RecordCount() const {
    if (!m_database) DaoError::raise(3219, kSource);
    // Counts the rows in the file on each call; nothing is cached. The name is quoted because a
    // table name cannot be a bound parameter.
    Statement count(m_database->connection(), QStringLiteral("SELECT COUNT(*) FROM ") + QuoteName(m_name), kSource,
                    3197, m_name);
    return count.step() ? int(count.int64(0)) : 0;
}

std::shared_ptr<Field> TableDef::Fields(const QString& name) const {
    for (const auto& f : m_fields)
        if (sameName(f->Name(), name)) return f;
    // A missing name raises, so callers never get a null pointer back.
    DaoError::raise(3265, kSource);
}

// The new field belongs to no table until it is passed to AppendField.
std::shared_ptr<Field> TableDef::CreateField(const QString& name, int type, int size) const {
    return std::make_shared<Field>(name, type, size);
}

void TableDef::AppendField(const std::shared_ptr<Field>& field) {
    // Fields exist only as part of CREATE TABLE, so a table already in the file refuses them.
    if (m_database) DaoError::raise(3219, kSource);
    for (const auto& f : m_fields)
        if (sameName(f->Name(), field->Name())) DaoError::raise(3191, kSource);
    m_fields.push_back(field);
}

std::shared_ptr<Index> TableDef::CreateIndex(const QString& name) const { return std::make_shared<Index>(name); }

QString TableDef::indexSql(const Index& index) const {
    const IndexInfo& ix = index.info();
    if (ix.columns.isEmpty()) DaoError::raise(3264, kSource);
    QStringList keys;
    // The descending list runs parallel to columns and must have an entry for each of them.
    for (qsizetype i = 0; i < ix.columns.size(); ++i)
        keys << QuoteName(ix.columns[i]) + (ix.descending[size_t(i)] ? QStringLiteral(" DESC") : QString());
    // SQLite index names are shared by the whole database, so the table's name goes in front:
    // index ByDate on Orders becomes Orders.ByDate. Passing all four strings to a single arg call
    // keeps a %1 inside a name from being replaced in turn.
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), QuoteName(m_name + QLatin1Char('.') + ix.name),
             QuoteName(m_name), keys.join(QStringLiteral(", ")));
}

void TableDef::AppendIndex(const std::shared_ptr<Index>& index) {
    for (const auto& ix : m_indexes)
        if (sameName(ix->Name(), index->Name())) DaoError::raise(3284, kSource);
    if (!m_database) {
        if (index->info().columns.isEmpty()) DaoError::raise(3264, kSource);
        m_indexes.push_back(index);
        return;
    }
    // The reload that follows replaces all the Field and Index objects, so pointers fetched
    // earlier, including the one passed in, are no longer part of this definition.
    m_database->Execute(indexSql(*index), dbSQLPassThrough);
    *this = TableDef(m_database, m_database->connection().table(m_name));
}

void TableDef::create(std::shared_ptr<Database> database) {
    if (m_database) DaoError::raise(3219, kSource);
    if (database->connection().table(m_name)) DaoError::raise(3010, kSource, m_name);
    if (m_fields.empty()) DaoError::raise(3264, kSource);
    QStringList parts;
    // columnSql raises on an unsupported type before anything has been executed, so such a draft
    // leaves the file untouched.
    for (const auto& f : m_fields) parts << columnSql(*f);
    // A primary index on other fields than the counter is the table's key.
    for (const auto& ix : m_indexes) {
        if (!ix->Primary()) continue;
        // A counter column already declares itself PRIMARY KEY, and SQLite refuses a table with
        // two. A primary index on the counter Id alone therefore adds no clause, while one on
        // OrderId and Line adds PRIMARY KEY over both.
        const bool onCounter = ix->info().columns.size() == 1 &&
                               std::any_of(m_fields.begin(), m_fields.end(), [&](const auto& f) {
                                   return f->info().counter && sameName(f->Name(), ix->info().columns[0]);
                               });
        if (!onCounter) {
            QStringList keys;
            for (const QString& c : ix->info().columns) keys << QuoteName(c);
            parts << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QStringLiteral(", ")));
        }
    }
    // The table has to exist before its indexes can be made. The final assignment sets m_database,
    // so a second create on this object raises 3219.
    database->Execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteName(m_name), parts.join(QStringLiteral(", "))),
                      dbSQLPassThrough);
    // Every Jet index, the primary one too, is an SQLite index of its own.
    for (const auto& ix : m_indexes) database->Execute(indexSql(*ix), dbSQLPassThrough);
    *this = TableDef(database, database->connection().table(m_name));
}

}  // namespace dao
