/*
 * Stands between the views and a RecordSource: reads go through a cache of row runs, and the
 * values of one edited or new record lie over it until Update hands them to the source. Every new
 * binding, close and requery passes through load, which resets all state before it tells the
 * views. Row places are the keys of the cache, so whatever can shift them drops all of it. Signals
 * go out after the state is settled, since handlers read back from here.
 */
#include "platform/grid/DataControl.h"

#include "platform/grid/DaoRecordSource.h"
#include "platform/ui/Error.h"

#include <QTimer>

#include <algorithm>

namespace platform::grid {

namespace {
// A read takes the row asked for and up to a block of the rows not held next to it; past the
// most rows held, all of them are dropped before the next read.
constexpr int kBlock = 64;
// The limit is tested before a read, so the rows held can pass it by less than one block: 4095
// held and 64 read make 4159.
constexpr int kMaxRows = 4096;
const QString kSource = QStringLiteral("DataControl");
}  // namespace

QString DisplayText(const QVariant& v) {
    // Null is tested first, as a null Boolean would otherwise show as False.
    if (v.isNull()) return QString();
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

DataControl::DataControl(QObject* parent) : QObject(parent) {}

DataControl::~DataControl() {
    // The views may be gone already: nothing is told any more.
    blockSignals(true);
    // An exception leaving a destructor would end the program, so a failing Close of the source
    // stops here.
    try {
        close();
    } catch (const std::exception&) {
    }
}

void DataControl::setSource(std::unique_ptr<RecordSource> source, bool readOnly) {
    m_source = std::move(source);
    m_readOnly = readOnly;
    load();
}

void DataControl::setRecordset(std::shared_ptr<dao::Recordset> rs, std::shared_ptr<dao::Database> db, bool readOnly) {
    setSource(rs ? std::make_unique<DaoRecordSource>(std::move(rs), std::move(db)) : nullptr, readOnly);
}

void DataControl::close() {
    // The source is taken out first, so the views are emptied before it closes and their handlers
    // find nothing bound. If Close raises, the control is already unbound.
    auto source = std::move(m_source);
    m_source.reset();
    load();
    if (source) source->Close();
}

void DataControl::load() {
    dropRows();
    m_pending.clear();
    m_pendingRow = -1;
    m_editMode = EditNone;
    m_names.clear();
    m_autoIncrement.clear();
    m_count = 0;
    m_allKnown = true;
    // Raised on every load, even one without a source, so that a timer left from an earlier
    // binding finds another number and does nothing.
    ++m_generation;
    m_current = -1;
    m_updatable = false;
    if (m_source) {
        m_names = m_source->FieldNames();
        m_autoIncrement = m_source->AutoIncrement();
        m_updatable = !m_readOnly && m_source->Updatable();
        m_allKnown = m_source->AllRowsKnown();
        m_count = m_allKnown ? m_source->RecordCount() : m_source->RowsKnown();
        m_current = m_count > 0 ? 0 : -1;
        if (!m_allKnown) {
            // The rest is read once the first screen is shown.
            const int generation = ++m_generation;
            QTimer::singleShot(0, this, [this, generation] {
                if (generation == m_generation) ReadAllRows();
            });
        }
    }
    emit reset();
    emit editModeChanged(m_editMode);
    emit currentChanged(m_current);
}

// Takes the full count, not the values, which rowValues reads on demand. With 100 rows known of
// 250, rowsAdded(100) tells that rows 100 to 249 follow. The flag is set before the signal, so a
// handler that calls this again returns at once.
void DataControl::ReadAllRows() {
    if (m_allKnown || !m_source) return;
    const int first = m_count;
    m_count = m_source->RecordCount();
    m_allKnown = true;
    emit rowsAdded(first);
}

bool DataControl::Updatable() const { return m_source && m_updatable; }

// The reference holds only until rows are dropped, which the next call may do; storedValue copies
// from it at once. A row out of range gives an empty list, and so an invalid value for any column.
const QVariantList& DataControl::rowValues(int row) {
    static const QVariantList none;
    if (!m_source || row < 0 || row >= m_count) return none;
    // A view reads a row's fields one after another.
    if (row == m_lastRow) return *m_lastValues;
    // Runs do not overlap, so only the last one starting at or before the row can hold it. With
    // runs 0 to 63 and 200 to 263, row 70 finds the first run too short and is read with the rows
    // up to 133.
    auto next = m_runs.upper_bound(row);
    if (next != m_runs.begin()) {
        const auto run = std::prev(next);
        if (row - run->first < run->second.size()) {
            m_lastRow = row;
            m_lastValues = &run->second.at(row - run->first);
            return *m_lastValues;
        }
    }
    if (m_rowsHeld >= kMaxRows) {
        dropRows();
        // Clearing the map ended the life of the iterator.
        next = m_runs.end();
    }
    // The rows not held around this one: after it while the rows after it are not held (a
    // view moving down, or to a new place), else before it (a view moving up).
    const int after = next == m_runs.end() ? m_count : std::min(m_count, next->first);
    int first = row, count = std::min(kBlock, after - row);
    // A count of 1 here means the next row is already held. With runs 0 to 63 and 200 to 263, row
    // 199 is read as 136 to 199, never reaching back into the first run. The last record, with
    // nothing held after it, is read alone.
    if (count == 1 && after < m_count) {
        const int before = next == m_runs.begin() ? 0 : std::prev(next)->first + int(std::prev(next)->second.size());
        first = std::max(before, row - kBlock + 1);
        count = row + 1 - first;
    }
    QList<QVariantList> read = m_source->Rows(first, count);
    // The source may return fewer rows than asked for. If the wanted one is not among them nothing
    // is kept, and the next call asks again.
    if (read.size() <= row - first) return none;
    m_rowsHeld += int(read.size());
    m_lastRow = row;
    // The pointer stays good while other runs are added, because a map does not move its entries.
    m_lastValues = &m_runs.emplace(first, std::move(read)).first->second.at(row - first);
    return *m_lastValues;
}

void DataControl::dropRows(int row) {
    // m_lastValues may point into a run about to go, and this row number is what keeps it from
    // being used. It is cleared before anything is erased.
    m_lastRow = -1;
    if (row < 0) {
        m_runs.clear();
        m_rowsHeld = 0;
        return;
    }
    auto next = m_runs.upper_bound(row);
    if (next == m_runs.begin()) return;
    const auto run = std::prev(next);
    if (row - run->first >= run->second.size()) return;
    m_rowsHeld -= int(run->second.size());
    m_runs.erase(run);
}

void DataControl::ReadRows(int first, int last) {
    // The first row not held brings in a block, so the rows after it are mostly found without
    // another read.
    for (int row = std::max(first, 0); row <= last && row < m_count; ++row) rowValues(row);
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
    // Setting the same row again is silent, so a view answering currentChanged with that row does
    // not start a loop.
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
    // Pending values still held are discarded here, without a write; DataGridBinding commits them
    // before it calls this.
    m_pending.clear();
    m_pendingRow = row;
    setEditMode(EditInProgress);
}

void DataControl::AddNew() {
    if (!Updatable()) throw Error(3027, kSource, QStringLiteral("Cannot update. Database or object is read-only."));
    // The new record follows every record.
    ReadAllRows();
    m_pending.clear();
    m_pendingRow = -1;
    setEditMode(EditAdd);
    // The new record takes the place after the last one, so PendingRow() is now the record count
    // and the views must make room for it.
    emit reset();
}

void DataControl::setPendingValue(int col, const QVariant& value) {
    if (m_editMode == EditNone) return;
    m_pending[col] = value;
    if (m_editMode == EditInProgress) emit rowChanged(m_pendingRow);
}

void DataControl::Update() {
    if (m_editMode == EditNone || !m_source) return;
    const bool adding = m_editMode == EditAdd;
    const int row = m_pendingRow;
    // A refused write raises here and leaves the pending record as it was.
    int position = row;
    if (adding) position = m_source->AddRow(m_pending);
    else m_source->UpdateRow(row, m_pending);
    m_pending.clear();
    m_pendingRow = -1;
    // Set directly rather than through setEditMode, so that the views hear of the rows first and
    // of the mode last.
    m_editMode = EditNone;
    if (adding) {
        // The new record joins the rows; it becomes the current one.
        dropRows();
        m_count = m_source->RecordCount();
        // A place the source cannot give, or one outside the rows, falls back to the last record:
        // with 10 rows and a position of -1, row 9 becomes current.
        m_current = position >= 0 && position < m_count ? position : m_count - 1;
        emit reset();
        emit currentChanged(m_current);
    } else {
        // An edit leaves the other rows in their places, so only the run read with this row is
        // dropped.
        dropRows(row);
        emit rowChanged(row);
    }
    emit editModeChanged(m_editMode);
}

void DataControl::CancelUpdate() {
    if (m_editMode == EditNone) return;
    // The mode and row are noted before they are cleared, as they decide which signal is sent.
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
    m_source->DeleteRow(row);
    // The rows after the deleted one have moved up, so every cached place may be wrong.
    dropRows();
    m_count = m_source->RecordCount();
    // The record that moved up becomes current, or the new last one: of 5 records, deleting row 2
    // leaves row 2 current, deleting row 4 leaves row 3.
    m_current = m_count == 0 ? -1 : std::min(row, m_count - 1);
    emit reset();
    emit currentChanged(m_current);
}

void DataControl::Refresh() {
    if (!m_source) {
        load();
        return;
    }
    m_source->Requery();
    // Kept before load sets the current row to the first. What is restored is the place, not the
    // record, and only within the rows known at once: with 100 known, place 300 is not restored
    // and the first row stays current.
    const int current = m_current;
    load();
    if (current >= 0 && current < m_count) setCurrentRow(current);
}

}  // namespace platform::grid
