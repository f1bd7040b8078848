#pragma once
// One statement on an open ODBC connection: a prepared statement whose "?" parameters are
// bound at each execution, or a catalogue query; its rows are fetched one at a time and
// read as typed values. Failures raise 3146 "ODBC--call failed." with the driver's
// diagnostics on the next lines.
#include "platform/odbc/OdbcHandle.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace odbc {

class OdbcConnection;

class OdbcStatement {
public:
    explicit OdbcStatement(OdbcConnection& connection);
    ~OdbcStatement();
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    void Prepare(const QString& sql);
    // Runs the prepared statement. Each parameter is bound as a text (Null as Null), so a
    // value never becomes part of the statement.
    void Execute(const QVariantList& params = {});
    // The primary key of a table (SQLPrimaryKeys): one row per column in key order, the
    // column's name in column 3.
    void PrimaryKeys(const QString& table);
    // The tables of the data source (SQLTables) of the comma-separated types ("" for all):
    // catalogue, schema, name, type and remarks.
    void Tables(const QString& types);
    // Asks the driver for at most this many rows (0: all); drivers may ignore it.
    void SetMaxRows(qulonglong rows);

    // The columns of the result (0-based).
    int ColumnCount() const { return int(m_columns.size()); }
    QString ColumnName(int column) const { return m_columns.at(size_t(column)).name; }
    // Whether the driver numbers the column itself (SQL_DESC_AUTO_UNIQUE_VALUE).
    bool AutoIncrement(int column) const;
    // The rows the executed UPDATE, INSERT or DELETE changed.
    qint64 RowCount() const;
    // Moves to the next row; false after the last.
    bool Fetch();
    // A column of the current row, read once and in column order: Null is QVariant();
    // whole numbers qint64, SQL_REAL float, other numbers double (decimals of more than 15
    // digits as their text), Booleans bool, dates QDate, times QTime, time stamps QDateTime
    // (local), binary columns QByteArray, everything else QString.
    QVariant Value(int column);
    // Ends the result, so the statement can be executed again.
    void Close();

private:
    struct Column {
        QString name;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
    };
    [[noreturn]] void fail() const;
    void check(SQLRETURN rc) const;
    void describe();
    // The whole value read in chunks as wide text or bytes; nothing for Null.
    std::optional<QString> text(SQLUSMALLINT column);
    std::optional<QByteArray> bytes(SQLUSMALLINT column);
    template <typename T>
    std::optional<T> fixed(SQLUSMALLINT column, SQLSMALLINT cType);

    std::unique_ptr<OdbcHandle> m_stmt;
    std::vector<Column> m_columns;
    // The parameter buffers, kept until the next execution.
    std::vector<std::u16string> m_params;
    std::vector<SQLLEN> m_lengths;
};

// The tables and views of a data source (SQLTables), in the driver's order.
struct CatalogTable {
    QString name;
    bool view = false;
};
std::vector<CatalogTable> TablesAndViews(OdbcConnection& connection);

}  // namespace odbc
