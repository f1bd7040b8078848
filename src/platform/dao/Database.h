#pragma once
// An open database: a handle on a shared connection, read-only or writable, with its
// recordsets, statements and catalogue.
#include "platform/dao/Connection.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

namespace dao {

class Recordset;
class TableDef;
class QueryDef;
class Field;
class Index;

class Database : public std::enable_shared_from_this<Database> {
public:
    Database(std::shared_ptr<Connection> connection, bool readOnly, QString connect);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString Name() const;
    QString Connect() const;
    bool Updatable() const;

    // type 0: table type for a table name, dynaset for a view or SQL.
    std::shared_ptr<Recordset> OpenRecordset(const QString& source, int type = 0, int options = 0,
                                             const QVariantList& params = {});
    void Execute(const QString& sql, int options = 0, const QVariantList& params = {});
    int RecordsAffected() const;
    // Adds one row to a table in one statement: each value is converted and checked as a
    // table-type recordset's field would take it (type, text size), columns left out take
    // their defaults. Returns the new row's counter (its rowid).
    qint64 AddRow(const QString& table, const std::vector<std::pair<QString, QVariant>>& values);

    std::vector<std::shared_ptr<TableDef>> TableDefs();
    std::shared_ptr<TableDef> TableDefs(const QString& name);
    std::vector<std::shared_ptr<QueryDef>> QueryDefs();
    std::shared_ptr<TableDef> CreateTableDef(const QString& name);
    void AppendTableDef(const std::shared_ptr<TableDef>& table);

    void Close();

    // For the layer's objects.
    Connection& connection() const;
    std::shared_ptr<Connection> sharedConnection() const { return m_connection; }
    void forget(Recordset* rs);

private:
    void checkOpen() const;

    std::shared_ptr<Connection> m_connection;
    bool m_readOnly;
    QString m_connect;
    bool m_closed = false;
    int m_recordsAffected = 0;
    std::vector<std::weak_ptr<Recordset>> m_recordsets;
    // The statement of the last AddRow: its table, the names given and their columns.
    struct AddedRow {
        std::shared_ptr<const TableInfo> table;
        QStringList names;
        std::vector<int> columns;
        QString sql;
    };
    AddedRow m_added;
};

// While it lives, the database's file is read through a memory mapping of it rather than by
// a system call per page, where that is sound (a local file with a rollback journal): for
// a walk that reads every row of large tables once. Guards may nest.
class MappedReads {
public:
    explicit MappedReads(const Database& db);
    ~MappedReads();
    MappedReads(const MappedReads&) = delete;
    MappedReads& operator=(const MappedReads&) = delete;

private:
    std::shared_ptr<Connection> m_connection;
};

// One read transaction around a run of reads of a file, so the file's lock is taken once for
// all of them; nothing is begun where a transaction is open already. Nothing may be written
// to the file while it lives (the snapshots' copies may be made).
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    std::shared_ptr<Connection> m_connection;  // set when this began the transaction
};

}  // namespace dao
