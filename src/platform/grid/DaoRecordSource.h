#pragma once
// The records of a DAO-layer recordset (a dynaset or snapshot of an SQLite content database),
// by their place in the recordset.
#include "platform/grid/RecordSource.h"

#include <memory>

namespace dao {
class Database;
class Recordset;
}  // namespace dao

namespace platform::grid {

class DaoRecordSource : public RecordSource {
public:
    // db, when given, is closed with the recordset.
    DaoRecordSource(std::shared_ptr<dao::Recordset> rs, std::shared_ptr<dao::Database> db);

    QStringList FieldNames() override;
    QList<bool> AutoIncrement() override;
    bool Updatable() override;
    int RecordCount() override;
    int RowsKnown() override;
    bool AllRowsKnown() override;
    QList<QVariantList> Rows(int first, int count) override;
    void UpdateRow(int row, const std::map<int, QVariant>& values) override;
    int AddRow(const std::map<int, QVariant>& values) override;
    void DeleteRow(int row) override;
    void Requery() override;
    void Close() override;

private:
    // Assigns the values and writes them; a refused write leaves nothing pending.
    void write(const std::map<int, QVariant>& values);

    std::shared_ptr<dao::Recordset> m_rs;
    std::shared_ptr<dao::Database> m_db;
};

}  // namespace platform::grid
