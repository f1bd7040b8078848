#pragma once
// The data control of the data-bound views: it holds the records the grid, the form view and
// the navigator show (a RecordSource: a DAO-layer recordset or an ODBC table), reads them as
// the views ask for them (each read the row asked for and a block of the rows not held next
// to it, at once), keeps the current record, and keeps the values of one record being edited
// or added apart from the source until Update writes them in one step (so no lock is held
// while the user types).
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <map>
#include <memory>

#include "platform/grid/RecordSource.h"

namespace dao {
class Database;
class Recordset;
}  // namespace dao

namespace platform::grid {

// A field value as the views show it: "" for Null, True or False for a Boolean.
QString DisplayText(const QVariant& value);

class DataControl : public QObject {
    Q_OBJECT
public:
    // 0 no edit, 1 editing the record PendingRow(), 2 adding a new record.
    enum EditModes { EditNone = 0, EditInProgress = 1, EditAdd = 2 };

    explicit DataControl(QObject* parent = nullptr);
    ~DataControl() override;

    // What the control was told to open (kept as given, never shown).
    QString Connect;
    QString DatabaseName;
    int Options = 0;

    // Binds the records of a source; readOnly refuses every change even where the source
    // could take it. A source bound before is dropped without being closed.
    void setSource(std::unique_ptr<RecordSource> source, bool readOnly);
    // Binds a recordset (and the database it lives in, closed with it).
    void setRecordset(std::shared_ptr<dao::Recordset> rs, std::shared_ptr<dao::Database> db, bool readOnly);
    bool bound() const { return m_source != nullptr; }
    // Closes the source and its database; the views show nothing.
    void close();

    bool Updatable() const;
    // The records known so far: a dynaset's or a table's first rows at once, the rest when the
    // event loop next runs (or when a move to the last record or a new record needs them), and
    // rowsAdded tells the views.
    int RecordCount() const { return m_count; }
    bool AllRowsKnown() const { return m_allKnown; }
    void ReadAllRows();
    int FieldCount() const { return static_cast<int>(m_names.size()); }
    QString FieldName(int col) const { return m_names.value(col); }
    bool IsAutoIncrement(int col) const { return m_autoIncrement.value(col); }
    // The stored value of a record (0-based), or the pending value of the record in edit.
    QVariant value(int row, int col);
    // The stored value only.
    QVariant storedValue(int row, int col);
    // Has the records first to last (0-based) read and held, as a view about to show them.
    void ReadRows(int first, int last);

    // The current record of the form view and the navigator; -1 when there is none.
    int CurrentRow() const { return m_current; }
    void setCurrentRow(int row);
    void MoveFirst() { setCurrentRow(m_count > 0 ? 0 : -1); }
    void MoveLast() {
        ReadAllRows();
        setCurrentRow(m_count - 1);
    }
    void MoveNext() { if (m_current + 1 < m_count) setCurrentRow(m_current + 1); }
    void MovePrevious() { if (m_current > 0) setCurrentRow(m_current - 1); }

    int EditMode() const { return m_editMode; }
    // The record the pending values belong to (RecordCount() while adding).
    int PendingRow() const { return m_editMode == EditAdd ? m_count : m_editMode == EditInProgress ? m_pendingRow : -1; }
    bool hasPendingValue(int col) const { return m_pending.count(col) > 0; }
    // Starts editing a record (a pending edit of another record must have ended).
    void Edit(int row);
    void AddNew();
    void setPendingValue(int col, const QVariant& value);
    // Writes the pending record. On failure the pending values stay and the database's
    // description is raised (a platform::Error).
    void Update();
    void CancelUpdate();
    // Deletes a record; the rows after it move up.
    void Delete(int row);
    // Reads the recordset again (rows of other users included).
    void Refresh();

signals:
    // The rows, the fields or the binding changed: the views read everything again.
    void reset();
    // The records from first on were read after the others: they follow them.
    void rowsAdded(int first);
    void rowChanged(int row);
    void currentChanged(int row);
    void editModeChanged(int mode);

private:
    void load();
    void setEditMode(int mode);
    const QVariantList& rowValues(int row);

    std::unique_ptr<RecordSource> m_source;
    bool m_updatable = false;
    bool m_readOnly = false;
    int m_count = 0;
    bool m_allKnown = true;
    int m_generation = 0;  // of the binding: a later read of the rest belongs to it
    QStringList m_names;
    QList<bool> m_autoIncrement;
    int m_current = -1;
    int m_editMode = EditNone;
    int m_pendingRow = -1;
    std::map<int, QVariant> m_pending;
    // Drops the values held of a row (and of those read with it), or of every row.
    void dropRows(int row = -1);

    // The values of the rows read, in runs of places read at once by their first place, and
    // the row found last (none once a row is dropped).
    std::map<int, QList<QVariantList>> m_runs;
    int m_rowsHeld = 0;
    int m_lastRow = -1;
    const QVariantList* m_lastValues = nullptr;
};

}  // namespace platform::grid
