#pragma once
// The records of a DAO-layer recordset (a table, dynaset or snapshot of an SQLite content
// database), by their place in the recordset. A dynaset knows the first rows of its keyset at
// open and a table its first rows; the rest of either is read or counted when asked for, so a
// table of any size is shown as soon as a small one.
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
    // A table-type recordset of more rows than it shows at once, not counted yet.
    bool countsLater();
    // Assigns the values and writes them; a refused write leaves nothing pending.
    void write(const std::map<int, QVariant>& values);

    std::shared_ptr<dao::Recordset> m_rs;
    std::shared_ptr<dao::Database> m_db;
    int m_firstRows = -1;  // a table's rows counted up to one more than it shows at once
    bool m_counted = false;
};

}  // namespace platform::grid
