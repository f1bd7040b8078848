#include "platform/grid/DaoRecordSource.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Error.h"

#include <optional>

namespace platform::grid {

DaoRecordSource::DaoRecordSource(std::shared_ptr<dao::Recordset> rs, std::shared_ptr<dao::Database> db)
    : m_rs(std::move(rs)), m_db(std::move(db)) {}

QStringList DaoRecordSource::FieldNames() {
    QStringList names;
    for (int i = 0; i < m_rs->FieldCount(); ++i) names << m_rs->Fields(i).Name();
    return names;
}

QList<bool> DaoRecordSource::AutoIncrement() {
    QList<bool> flags;
    for (int i = 0; i < m_rs->FieldCount(); ++i) flags << ((m_rs->Fields(i).Attributes() & dao::dbAutoIncrField) != 0);
    return flags;
}

bool DaoRecordSource::Updatable() { return m_rs->Updatable(); }

namespace {
// The rows of a table known without counting it whole, as many as a dynaset reads at open.
constexpr int kRowsAtOnce = 256;
}  // namespace

bool DaoRecordSource::countsLater() {
    if (m_counted || m_rs->Type() != dao::dbOpenTable) return false;
    if (m_firstRows < 0) m_firstRows = m_rs->RecordCountUpTo(kRowsAtOnce + 1);
    return m_firstRows > kRowsAtOnce;
}

int DaoRecordSource::RecordCount() {
    // A table of no more rows than are known at once was counted by that look.
    const bool first = !m_counted && m_firstRows >= 0 && m_firstRows <= kRowsAtOnce;
    m_counted = true;
    return first ? m_firstRows : m_rs->RecordCount();
}

// A dynaset knows the rows of its keyset read so far, a table its first rows.
int DaoRecordSource::RowsKnown() {
    if (countsLater()) return kRowsAtOnce;
    return m_rs->AllRowsRead() ? RecordCount() : m_rs->RowsRead();
}

bool DaoRecordSource::AllRowsKnown() { return !countsLater() && m_rs->AllRowsRead(); }

QList<QVariantList> DaoRecordSource::Rows(int first, int count) {
    // A table-type recordset walks to the rows one by one: under one read transaction the
    // file's lock is taken once for all of them. A dynaset reads them in one statement.
    std::optional<dao::ReadTransaction> reading;
    if (m_db && m_rs->Type() == dao::dbOpenTable) reading.emplace(*m_db);
    return m_rs->Rows(first, count);
}

void DaoRecordSource::write(const std::map<int, QVariant>& values) {
    try {
        for (const auto& [col, value] : values) m_rs->Fields(col).setValue(value);
        m_rs->Update(dao::dbUpdateRegular, false);
    } catch (const Error&) {
        try {
            if (m_rs->EditMode() != dao::dbEditNone) m_rs->CancelUpdate(dao::dbUpdateRegular);
        } catch (const Error&) {
        }
        throw;
    }
}

void DaoRecordSource::UpdateRow(int row, const std::map<int, QVariant>& values) {
    m_rs->setAbsolutePosition(row);
    m_rs->Edit();
    write(values);
}

int DaoRecordSource::AddRow(const std::map<int, QVariant>& values) {
    m_rs->AddNew();
    write(values);
    const dao::Bookmark mark = m_rs->LastModified();
    m_rs->Requery();
    try {
        m_rs->setBookmark(mark);
        return m_rs->AbsolutePosition();
    } catch (const Error&) {
        return m_rs->RecordCount() - 1;
    }
}

void DaoRecordSource::DeleteRow(int row) {
    m_rs->setAbsolutePosition(row);
    m_rs->Delete();
    m_rs->Requery();
}

void DaoRecordSource::Requery() {
    m_rs->Requery();
    m_firstRows = -1;
    m_counted = false;
}

void DaoRecordSource::Close() {
    auto rs = std::move(m_rs);
    auto db = std::move(m_db);
    if (rs) rs->Close();
    if (db) db->Close();
}

}  // namespace platform::grid
