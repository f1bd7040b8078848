#pragma once
// The data-bound grid bound to a data control: one column per field, one row per record and,
// once every record is known, a last row for a new record while the recordset takes changes.
// The grid shows the records through a RecordsetModel: no cell is held; as the grid paints,
// the records in view are read and held by the data control. A typed cell becomes a pending
// value of its record, which the cell then shows; the record is written when the current cell
// leaves its row (or when the caller updates), and a write the database refuses leaves the
// typed values in the cells. Whole records are selected by their row headers (a click, Ctrl to add or take one away, Shift for a range);
// cells and columns are never selected, and a click into a cell or typing ends the selection.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>

namespace platform::grid {

class DataBoundGrid;
class DataControl;
class RecordsetModel;

class DataGridBinding : public QObject {
    Q_OBJECT
public:
    DataGridBinding(DataBoundGrid& grid, DataControl& data, QObject* parent = nullptr);
    ~DataGridBinding() override;

    // 2 while the new-record row holds pending values (the grid's add-new state), else 0.
    int AddNewMode() const;
    // Rebuilds the grid from the data control.
    void Rebind();
    // Writes the pending record; false after the refusal was reported through dataError.
    bool commit();

    // The selected records (0-based, in order); the new-record row is never among them.
    const QList<int>& SelectedRows() const { return m_selected; }
    void setSelectedRows(QList<int> rows);
    // Deletes the first selected record; the others stay selected.
    void DeleteFirstSelectedRow();

signals:
    // The database refused the pending record: its description.
    void dataError(const QString& description);

private:
    void edited(int row, int col, const QString& text);
    void onCurrentCellChanged(int row, int previousRow);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void pressRowHeader(int row, Qt::KeyboardModifiers modifiers);
    void showSelection();
    void removeFilters();

    DataBoundGrid& m_grid;
    DataControl& m_data;
    RecordsetModel* m_model;
    bool m_filling = false;
    bool m_restoring = false;
    QList<int> m_selected;
    int m_anchor = -1;
    bool m_keepSelection = false;
    QPointer<QWidget> m_viewport;
    QPointer<QWidget> m_headerViewport;
};

}  // namespace platform::grid
