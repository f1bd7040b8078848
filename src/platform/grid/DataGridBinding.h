#pragma once
// The spreadsheet grid bound to a data control: one column per field, one row per record and,
// once every record is known, a last row for a new record while the recordset takes changes.
// The binding is the grid's CellSource: no cell object is made per cell; as the grid scrolls,
// the records coming into view are read and held by the data control, and the cells are
// painted from their values. A typed cell becomes a pending value of its record, which the
// cell then shows; the record is written when the current cell leaves its row (or when the
// caller updates), and a write the database refuses leaves the typed values in the cells. Whole records are
// selected by their row headers (a click, Ctrl to add or take one away, Shift for a range);
// cells and columns are never selected, and a click into a cell or typing ends the selection.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>

#include "platform/grid/CellSource.h"

namespace platform::grid {

class DataControl;
class SpreadGrid;

class DataGridBinding : public QObject, private CellSource {
    Q_OBJECT
public:
    DataGridBinding(SpreadGrid& grid, DataControl& data, QObject* parent = nullptr);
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
    void readVisible();
    bool newRecordRow() const;
    void appendRows(int first);
    QString text(int col, int row) override;
    bool locked(int col, int row) override;
    void edited(int col, int row, const QString& text) override;
    void onCurrentCellChanged(int row, int previousRow);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void pressRowHeader(int row, Qt::KeyboardModifiers modifiers);
    void showSelection();
    void removeFilters();

    SpreadGrid& m_grid;
    DataControl& m_data;
    bool m_filling = false;
    bool m_restoring = false;
    QList<int> m_selected;
    int m_anchor = -1;
    bool m_keepSelection = false;
    QPointer<QWidget> m_viewport;
    QPointer<QWidget> m_headerViewport;
};

}  // namespace platform::grid
