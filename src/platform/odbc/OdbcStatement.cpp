/*
 * Runs SQL and catalog queries and turns the columns of each row into QVariant values. The order
 * is Prepare, Execute, then Fetch for each row and Value for its columns; Tables and PrimaryKeys
 * stand in for the first two. Those that produce results end in describe, which fills m_columns,
 * and Value chooses how to read a column by the type stored there. Failed calls pass through
 * check, which throws with the driver's diagnostics.
 */
#include "platform/odbc/OdbcStatement.h"

#include "platform/odbc/OdbcConnection.h"
#include "platform/ui/Error.h"

#include <QByteArray>
#include <QDateTime>

#include <algorithm>

namespace odbc {

namespace {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

// The size of one chunk of a long value.
constexpr SQLLEN kChunk = 4096;

// Whether a chunk read with this result and length was cut off at the buffer's end.
bool truncated(SQLRETURN rc, SQLLEN length, SQLLEN room) {
    // The result code alone is not enough, as other warnings give it too. With room for 8190
    // bytes, a length of 10000 means cut off, while 100 means the whole value arrived with some
    // warning.
    return rc == SQL_SUCCESS_WITH_INFO && (length == SQL_NO_TOTAL || length > room);
}

}  // namespace

// The connection must be open: on a null handle the allocation fails and raises 3146.
OdbcStatement::OdbcStatement(OdbcConnection& connection)
    : m_stmt(std::make_unique<OdbcHandle>(SQL_HANDLE_STMT, connection.Handle())) {}

OdbcStatement::~OdbcStatement() = default;

void OdbcStatement::fail() const {
    QString description = QStringLiteral("ODBC--call failed.");
    const QString diagnostics = m_stmt->Diagnostics();
    if (!diagnostics.isEmpty()) description += QLatin1Char('\n') + diagnostics;
    throw platform::Error(3146, QStringLiteral("ODBC.OdbcStatement"), description);
}

void OdbcStatement::check(SQLRETURN rc) const {
    // SQL_NO_DATA passes because SQLExecute returns it for an UPDATE or DELETE that touches no
    // rows.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) fail();
}

void OdbcStatement::Prepare(const QString& sql) {
    // A statement cannot be prepared while its cursor is open.
    Close();
    QByteArray text = sql.toUtf8();
    check(SQLPrepare(m_stmt->get(), reinterpret_cast<SQLCHAR*>(text.data()), SQLINTEGER(text.size())));
    // The old columns do not describe the new statement; the list stays empty until Execute.
    m_columns.clear();
}

void OdbcStatement::Execute(const QVariantList& params) {
    Close();
    // SQLBindParameter keeps addresses, not values, and SQLExecute reads through them. So the
    // texts and lengths are members, and both lists get their full size before the first binding:
    // growing them later would move what is already bound.
    m_params.assign(size_t(params.size()), std::u16string());
    m_lengths.assign(size_t(params.size()), 0);
    for (size_t i = 0; i < m_params.size(); ++i) {
        const QVariant& value = params[qsizetype(i)];
        if (value.isNull()) {
            m_lengths[i] = SQL_NULL_DATA;
        } else {
            m_params[i] = value.toString().toStdU16String();
            // The length is in bytes, so "abc" gives 6.
            m_lengths[i] = SQLLEN(m_params[i].size() * sizeof(char16_t));
        }
        // Values go as UTF-16 text for the driver to convert. The column size counts UTF-16 units
        // and the buffer length counts bytes; an empty or null value would give a column size of
        // 0, hence the minimum of 1.
        check(SQLBindParameter(m_stmt->get(), SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                               std::max<SQLULEN>(1, m_params[i].size()), 0, m_params[i].data(), m_lengths[i] > 0 ? m_lengths[i] : 0,
                               &m_lengths[i]));
    }
    check(SQLExecute(m_stmt->get()));
    // A statement without a result set has 0 columns, which leaves m_columns empty.
    describe();
}

void OdbcStatement::PrimaryKeys(const QString& table) {
    Close();
    QByteArray name = table.toUtf8();
    check(SQLPrimaryKeys(m_stmt->get(), nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(name.data()),
                         SQLSMALLINT(name.size())));
    describe();
}

void OdbcStatement::Tables(const QString& types) {
    Close();
    QByteArray kinds = types.toUtf8();
    // "%" matches every table name. With empty types a null pointer is passed, which does not
    // limit the table types.
    QByteArray any("%");
    check(SQLTables(m_stmt->get(), nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(any.data()), SQL_NTS,
                    kinds.isEmpty() ? nullptr : reinterpret_cast<SQLCHAR*>(kinds.data()),
                    kinds.isEmpty() ? 0 : SQL_NTS));
    describe();
}

// A value of 0 means no limit.
void OdbcStatement::SetMaxRows(qulonglong rows) {
    // An optional feature: a driver without it reads every row, which is slower, not wrong.
    SQLSetStmtAttr(m_stmt->get(), SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(SQLULEN(rows)), 0);
}

void OdbcStatement::describe() {
    m_columns.clear();
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(m_stmt->get(), &count));
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(count); ++i) {
        QByteArray name(256, '\0');
        SQLSMALLINT nameLength = 0, digits = 0, nullable = 0;
        Column c;
        check(SQLDescribeCol(m_stmt->get(), i, reinterpret_cast<SQLCHAR*>(name.data()), SQLSMALLINT(name.size()),
                             &nameLength, &c.type, &c.size, &digits, &nullable));
        // nameLength leaves out the terminator, so a name of 256 bytes does not fit in 256. One of
        // 300 bytes is read again into a buffer of 301.
        if (nameLength >= name.size()) {
            name.resize(nameLength + 1);
            check(SQLDescribeCol(m_stmt->get(), i, reinterpret_cast<SQLCHAR*>(name.data()), SQLSMALLINT(name.size()),
                                 &nameLength, &c.type, &c.size, &digits, &nullable));
        }
        c.name = QString::fromUtf8(name.constData(), nameLength);
        m_columns.push_back(c);
    }
}

// Takes a column counted from 0, while ODBC counts from 1. A driver that cannot answer gives
// false.
bool OdbcStatement::AutoIncrement(int column) const {
    SQLLEN answer = SQL_FALSE;
    if (!SQL_SUCCEEDED(SQLColAttribute(m_stmt->get(), SQLUSMALLINT(column + 1), SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0,
                                       nullptr, &answer)))
        return false;
    return answer == SQL_TRUE;
}

// Drivers may report -1 when they do not know the count, so a caller must not take the result as a
// size unchecked.
qint64 OdbcStatement::RowCount() const {
    SQLLEN rows = 0;
    check(SQLRowCount(m_stmt->get(), &rows));
    return qint64(rows);
}

bool OdbcStatement::Fetch() {
    const SQLRETURN rc = SQLFetch(m_stmt->get());
    // Tested before check, which lets SQL_NO_DATA through and would make the end look like another
    // row.
    if (rc == SQL_NO_DATA) return false;
    check(rc);
    return true;
}

// Closes the cursor but keeps the prepared SQL and the parameter bindings, so Execute can run
// again. Without an open cursor it has no effect.
void OdbcStatement::Close() { SQLFreeStmt(m_stmt->get(), SQL_CLOSE); }

std::optional<QString> OdbcStatement::text(SQLUSMALLINT column) {
    // Starts empty but not null, so that a stored empty text stays distinct from a database null,
    // which returns nullopt.
    QString out(0, QChar());
    std::vector<SQLWCHAR> chunk(kChunk);
    // 4096 units of 2 bytes less the terminator leave 8190 bytes, or 4095 units, for each call.
    const SQLLEN room = SQLLEN(chunk.size() * sizeof(SQLWCHAR)) - SQLLEN(sizeof(SQLWCHAR));  // less the terminator
    for (;;) {
        SQLLEN length = 0;
        const SQLRETURN rc = SQLGetData(m_stmt->get(), column, SQL_C_WCHAR, chunk.data(), room + SQLLEN(sizeof(SQLWCHAR)), &length);
        if (rc == SQL_NO_DATA) break;  // the last chunk was read
        check(rc);
        if (length == SQL_NULL_DATA) return std::nullopt;
        const bool more = truncated(rc, length, room);
        // A cut-off chunk is full, whatever length says, since that counts all that was left. For
        // 5000 units the first call reports 10000 bytes and 4095 units are taken; the second
        // reports 1810 and the last 905 follow.
        out.append(reinterpret_cast<const QChar*>(chunk.data()), more ? room / SQLLEN(sizeof(SQLWCHAR)) : length / SQLLEN(sizeof(SQLWCHAR)));
        if (!more) break;
    }
    return out;
}

std::optional<QByteArray> OdbcStatement::bytes(SQLUSMALLINT column) {
    // Empty but not null, as in text().
    QByteArray out(0, '\0');
    QByteArray chunk(kChunk, '\0');
    for (;;) {
        SQLLEN length = 0;
        const SQLRETURN rc = SQLGetData(m_stmt->get(), column, SQL_C_BINARY, chunk.data(), chunk.size(), &length);
        if (rc == SQL_NO_DATA) break;
        check(rc);
        if (length == SQL_NULL_DATA) return std::nullopt;
        const bool more = truncated(rc, length, chunk.size());
        // Binary data has no terminator, so a cut-off chunk fills the whole buffer: 5000 bytes
        // come as 4096 and 904.
        out.append(chunk.constData(), more ? chunk.size() : length);
        if (!more) break;
    }
    return out;
}

// Reads a value of fixed size in one call. T must have the layout that cType names, because the
// driver writes straight into it.
template <typename T>
std::optional<T> OdbcStatement::fixed(SQLUSMALLINT column, SQLSMALLINT cType) {
    T value{};
    SQLLEN length = 0;
    check(SQLGetData(m_stmt->get(), column, cType, &value, sizeof value, &length));
    if (length == SQL_NULL_DATA) return std::nullopt;
    return value;
}

// Takes an index from 0 and throws for one outside the described columns. Read each column once
// per row and from left to right: SQLGetData hands out a value once, and many drivers refuse to go
// back to an earlier column.
QVariant OdbcStatement::Value(int index) {
    const Column& c = m_columns.at(size_t(index));
    const auto n = SQLUSMALLINT(index + 1);
    const auto variant = [](const auto& v) { return v ? QVariant(*v) : QVariant(); };
    switch (c.type) {
    case SQL_BIT: {
        // Read as text: Booleans stored as -1 read as 0 through SQL_C_BIT in some drivers.
        const auto t = text(n);
        if (!t) return QVariant();
        bool number = false;
        const double d = t->trimmed().toDouble(&number);
        // "-1" and "1" give true and "0" gives false; text that is not a number is true just when
        // it reads "true" in any case.
        return number ? d != 0 : t->trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: return variant(fixed<qint64>(n, SQL_C_SBIGINT));
    case SQL_REAL: return variant(fixed<float>(n, SQL_C_FLOAT));
    case SQL_FLOAT:
    case SQL_DOUBLE: return variant(fixed<double>(n, SQL_C_DOUBLE));
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        // A double keeps 15 significant decimal digits. Wider numbers come back as text so that no
        // digit is lost, and callers must expect a string for them.
        if (c.size <= 15) return variant(fixed<double>(n, SQL_C_DOUBLE));
        return variant(text(n));
    case SQL_TYPE_DATE: {
        const auto d = fixed<SQL_DATE_STRUCT>(n, SQL_C_TYPE_DATE);
        return d ? QVariant(QDate(d->year, d->month, d->day)) : QVariant();
    }
    case SQL_TYPE_TIME: {
        const auto t = fixed<SQL_TIME_STRUCT>(n, SQL_C_TYPE_TIME);
        return t ? QVariant(QTime(t->hour, t->minute, t->second)) : QVariant();
    }
    case SQL_TYPE_TIMESTAMP: {
        const auto s = fixed<SQL_TIMESTAMP_STRUCT>(n, SQL_C_TYPE_TIMESTAMP);
        if (!s) return QVariant();
        // The fraction is in nanoseconds: 123000000 / 1000000 gives 123 milliseconds. Finer parts
        // are dropped.
        return QDateTime(QDate(s->year, s->month, s->day), QTime(s->hour, s->minute, s->second, int(s->fraction / 1000000)));
    }
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return variant(bytes(n));
    default: return variant(text(n));
    }
}

std::vector<CatalogTable> TablesAndViews(OdbcConnection& connection) {
    std::vector<CatalogTable> out;
    OdbcStatement st(connection);
    // An empty list asks for all types; the choice of tables and views is made below.
    st.Tables(QString());
    while (st.Fetch()) {
        // The first two columns are read and dropped, which keeps the reads in column order. In a
        // SQLTables result, index 2 is the table name and index 3 its type.
        st.Value(0);
        st.Value(1);
        const QString name = st.Value(2).toString();
        const QString type = st.Value(3).toString().toUpper();
        // Other types, such as system tables, are left out. The second field is true for a view.
        if (type == u"TABLE" || type == u"VIEW") out.push_back({name, type == u"VIEW"});
    }
    return out;
}

}  // namespace odbc
