#include "platform/grid/DataControl.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Error.h"

namespace platform::grid {

namespace {
constexpr int kBlock = 64;
constexpr int kMaxBlocks = 64;
const QString kSource = QStringLiteral("DataControl");
}  // namespace

QString DisplayText(const QVariant& v) {
    if (v.isNull()) return QString();
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

DataControl::DataControl(QObject* parent) : QObject(parent) {}

DataControl::~DataControl() {
    // The views may be gone already: nothing is told any more.
    blockSignals(true);
    try {
        close();
    } catch (const std::exception&) {
    }
}

void DataControl::setRecordset(std::shared_ptr<dao::Recordset> rs, std::shared_ptr<dao::Database> db, bool readOnly) {
    m_rs = std::move(rs);
    m_db = std::move(db);
    m_readOnly = readOnly;
    load();
}

void DataControl::close() {
    auto rs = std::move(m_rs);
    auto db = std::move(m_db);
    m_rs.reset();
    m_db.reset();
    load();
    if (rs) rs->Close();
    if (db) db->Close();
}

void DataControl::load() {
    m_blocks.clear();
    m_pending.clear();
    m_pendingRow = -1;
    m_editMode = EditNone;
    m_names.clear();
    m_autoIncrement.clear();
    m_count = 0;
    m_current = -1;
    if (m_rs) {
        for (int i = 0; i < m_rs->FieldCount(); ++i) {
            dao::Field& f = m_rs->Fields(i);
            m_names << f.Name();
            m_autoIncrement << ((f.Attributes() & dao::dbAutoIncrField) != 0);
        }
        m_count = m_rs->RecordCount();
        m_current = m_count > 0 ? 0 : -1;
    }
    emit reset();
    emit editModeChanged(m_editMode);
    emit currentChanged(m_current);
}

bool DataControl::Updatable() const { return m_rs && !m_readOnly && m_rs->Updatable(); }

const QVariantList& DataControl::rowValues(int row) {
    static const QVariantList none;
    if (!m_rs || row < 0 || row >= m_count) return none;
    const int start = row - row % kBlock;
    auto it = m_blocks.find(start);
    if (it == m_blocks.end()) {
        if (m_blocks.size() >= kMaxBlocks) m_blocks.clear();
        QList<QVariantList> rows;
        m_rs->setAbsolutePosition(start);
        for (int r = start; r < start + kBlock && r < m_count && !m_rs->Eof(); ++r) {
            QVariantList values;
            values.reserve(m_names.size());
            for (int c = 0; c < m_names.size(); ++c) values << m_rs->Fields(c).Value();
            rows << values;
            m_rs->MoveNext();
        }
        it = m_blocks.insert(start, rows);
    }
    const int offset = row - start;
    return offset < it->size() ? (*it)[offset] : none;
}

QVariant DataControl::storedValue(int row, int col) { return rowValues(row).value(col); }

QVariant DataControl::value(int row, int col) {
    if (row == PendingRow()) {
        auto p = m_pending.find(col);
        if (p != m_pending.end()) return p->second;
        if (m_editMode == EditAdd) return QVariant();
    }
    return storedValue(row, col);
}

void DataControl::setCurrentRow(int row) {
    if (row < -1 || row >= m_count || row == m_current) return;
    m_current = row;
    emit currentChanged(row);
}

void DataControl::setEditMode(int mode) {
    if (mode == m_editMode) return;
    m_editMode = mode;
    emit editModeChanged(mode);
}

void DataControl::Edit(int row) {
    if (!Updatable()) throw Error(3027, kSource, QStringLiteral("Cannot update. Database or object is read-only."));
    if (row < 0 || row >= m_count) throw Error(3021, kSource, QStringLiteral("No current record."));
    m_pending.clear();
    m_pendingRow = row;
    setEditMode(EditInProgress);
}

void DataControl::AddNew() {
    if (!Updatable()) throw Error(3027, kSource, QStringLiteral("Cannot update. Database or object is read-only."));
    m_pending.clear();
    m_pendingRow = -1;
    setEditMode(EditAdd);
    emit reset();
}

void DataControl::setPendingValue(int col, const QVariant& value) {
    if (m_editMode == EditNone) return;
    m_pending[col] = value;
    if (m_editMode == EditInProgress) emit rowChanged(m_pendingRow);
}

void DataControl::Update() {
    if (m_editMode == EditNone || !m_rs) return;
    const bool adding = m_editMode == EditAdd;
    try {
        if (adding) {
            m_rs->AddNew();
        } else {
            m_rs->setAbsolutePosition(m_pendingRow);
            m_rs->Edit();
        }
        for (const auto& [col, value] : m_pending) m_rs->Fields(col).setValue(value);
        m_rs->Update(dao::dbUpdateRegular, false);
    } catch (const Error&) {
        try {
            if (m_rs->EditMode() != dao::dbEditNone) m_rs->CancelUpdate(dao::dbUpdateRegular);
        } catch (const Error&) {
        }
        throw;
    }
    const int row = m_pendingRow;
    m_pending.clear();
    m_pendingRow = -1;
    m_editMode = EditNone;
    if (adding) {
        // The new record joins the rows; it becomes the current one.
        const dao::Bookmark mark = m_rs->LastModified();
        m_rs->Requery();
        m_blocks.clear();
        m_count = m_rs->RecordCount();
        int position = m_count - 1;
        try {
            m_rs->setBookmark(mark);
            position = m_rs->AbsolutePosition();
        } catch (const Error&) {
        }
        m_current = position;
        emit reset();
        emit currentChanged(m_current);
    } else {
        m_blocks.remove(row - row % kBlock);
        emit rowChanged(row);
    }
    emit editModeChanged(m_editMode);
}

void DataControl::CancelUpdate() {
    if (m_editMode == EditNone) return;
    const bool adding = m_editMode == EditAdd;
    const int row = m_pendingRow;
    m_pending.clear();
    m_pendingRow = -1;
    m_editMode = EditNone;
    if (adding) emit reset();
    else emit rowChanged(row);
    emit editModeChanged(m_editMode);
}

void DataControl::Delete(int row) {
    if (!Updatable()) throw Error(3027, kSource, QStringLiteral("Cannot update. Database or object is read-only."));
    if (row < 0 || row >= m_count) throw Error(3021, kSource, QStringLiteral("No current record."));
    m_rs->setAbsolutePosition(row);
    m_rs->Delete();
    m_rs->Requery();
    m_blocks.clear();
    m_count = m_rs->RecordCount();
    m_current = m_count == 0 ? -1 : std::min(row, m_count - 1);
    emit reset();
    emit currentChanged(m_current);
}

void DataControl::Refresh() {
    if (!m_rs) {
        load();
        return;
    }
    m_rs->Requery();
    const int current = m_current;
    load();
    if (current >= 0 && current < m_count) setCurrentRow(current);
}

}  // namespace platform::grid
