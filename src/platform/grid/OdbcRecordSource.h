#pragma once
// The records of a table or view of an ODBC data source. A table with a primary key is read
// as a keyset: its keys in key order at open, each block of records by its keys, and written
// row by row through its key; every value is a bound parameter and every name is quoted by
// the connection. A view, a table without a primary key and a source that takes no changes
// are read-only, their records read once at open.
#include "platform/grid/RecordSource.h"

#include <QHash>
#include <functional>
#include <memory>
#include <vector>

namespace dao {
class OdbcDatabase;
}

namespace platform::grid {

class OdbcRecordSource : public RecordSource {
public:
    // Opens the table or view the source lists under this name (else 3078); db is closed with
    // the source.
    OdbcRecordSource(std::shared_ptr<dao::OdbcDatabase> db, const QString& name);
    // The records an SQL text returns, read once at open and read-only; the text runs as
    // the author wrote it (the connection decides what it may do).
    static std::unique_ptr<OdbcRecordSource> ForStatement(std::shared_ptr<dao::OdbcDatabase> db, const QString& sql);

    QStringList FieldNames() override { return m_names; }
    QList<bool> AutoIncrement() override { return m_autoIncrement; }
    bool Updatable() override { return m_updatable; }
    int RecordCount() override;
    QList<QVariantList> Rows(int first, int count) override;
    void UpdateRow(int row, const std::map<int, QVariant>& values) override;
    int AddRow(const std::map<int, QVariant>& values) override;
    void DeleteRow(int row) override;
    void Requery() override;
    void Close() override;

private:
    OdbcRecordSource() = default;
    // The statement that reads every record.
    QString selectAll() const;
    void describe();
    // The keys of the table in key order, or every record of a read-only one.
    void read();
    void undone(const std::function<void()>& step);
    // "k1 = ? AND k2 = ?" with the key's values of a record.
    QString keyCondition(int row, QVariantList& params) const;
    static QString keyText(const QVariantList& key);

    std::shared_ptr<dao::OdbcDatabase> m_db;
    QString m_table;  // quoted
    QString m_statement;  // an SQL text in place of the table
    QStringList m_names;
    QList<bool> m_autoIncrement;
    QStringList m_keyNames;
    std::vector<int> m_keyFields;  // the key's fields among m_names
    bool m_updatable = false;
    std::vector<QVariantList> m_keys;    // keyed: the keys in order
    std::vector<QVariantList> m_records; // read-only: every record
};

}  // namespace platform::grid
