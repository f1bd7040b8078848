/*
 * Runs one SQL statement on a connection: the constructor takes a prepared handle, values are
 * bound by position, step moves row by row, and the readers look at the current row. The column
 * readers need a step that has just returned true. Values pass through two static converters that
 * work on a bare sqlite3_stmt, so code holding only a handle gets the same mapping between
 * QVariant and SQLite's storage classes.
 */
#include "platform/dao/Statement.h"

#include "platform/dao/Connection.h"
#include "platform/dao/DaoError.h"

#include <sqlite3.h>

#include <QDateTime>

namespace dao {

Statement::Statement(Connection& connection, const QString& sql, const QString& source, int busyNumber,
                     const QString& object)
    : m_connection(connection), m_sql(sql), m_stmt(connection.prepare(sql, source)), m_source(source), m_object(object),
      m_busyNumber(busyNumber) {}

// The handle goes back under the SQL text it was prepared with, which is why m_sql is kept. The
// connection is held by reference and must outlive this object.
Statement::~Statement() { m_connection.release(m_sql, m_stmt); }

void Statement::bindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    // In Qt 6 a null QString inside a variant does not count as null here; it reaches the default
    // case and is bound as empty text.
    if (value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True is stored as -1, so SQL that compares such a column with 1 finds nothing.
        sqlite3_bind_int(stmt, index, value.toBool() ? -1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case QMetaType::Float:
    case QMetaType::Double:
        sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // The local byte array dies at the end of this case, so SQLITE_TRANSIENT makes SQLite take
        // its own copy.
        sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        // Fixed-width text sorts in time order. A plain date gets midnight, as in 2024-03-05
        // 00:00:00, and fractions of a second are dropped.
        const QByteArray text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
}

QVariant Statement::columnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(stmt, column);
        // The variant's type depends on the value: 2147483647 comes back as a 32-bit integer,
        // 2147483648 as a 64-bit one.
        return v >= INT32_MIN && v <= INT32_MAX ? QVariant(qint32(v)) : QVariant(qlonglong(v));
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                          sqlite3_column_bytes(stmt, column));
    default:
        return QVariant();
    }
}

Statement& Statement::bind(int index, const QVariant& value) {
    bindValue(m_stmt, index, value);
    return *this;
}

// With first = 3, two values fill parameters 3 and 4.
Statement& Statement::bindAll(const QVariantList& values, int first) {
    for (int i = 0; i < values.size(); ++i) bindValue(m_stmt, first + i, values[i]);
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The reset ends the failed run before the raise leaves this method; rc was saved beforehand,
    // so the error still reports the step's own code.
    sqlite3_reset(m_stmt);
    DaoError::raiseSqlite(m_connection.handle(), rc, m_source, m_busyNumber, m_object);
}

qint64 Statement::int64(int column) const { return sqlite3_column_int64(m_stmt, column); }

QVariant Statement::value(int column) const { return columnValue(m_stmt, column); }

bool Statement::bytes(int column, QByteArrayView& out) const {
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        // A null gives a view without data and still returns true. A zero-length blob looks the
        // same, because sqlite3_column_blob returns a null pointer for it.
        out = QByteArrayView();
        return true;
    case SQLITE_TEXT:
        out = QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                             sqlite3_column_bytes(m_stmt, column));
        return true;
    case SQLITE_BLOB:
        out = QByteArrayView(static_cast<const char*>(sqlite3_column_blob(m_stmt, column)),
                             sqlite3_column_bytes(m_stmt, column));
        return true;
    default:
        return false;
    }
}

}  // namespace dao
