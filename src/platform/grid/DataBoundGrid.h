#pragma once
// The grid of the data-bound views: a table view over the records of a data control (a
// RecordsetModel, set by the DataGridBinding), with the members of the spreadsheet grid its
// windows use. Row 0 is the header row and column 0 the row headers; data rows and columns
// count from 1. Rows are one height, so a table of any size costs only its rows in view.
#include <QTableView>

namespace platform::grid {

class DataBoundGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataBoundGrid(QWidget* parent = nullptr);
    ~DataBoundGrid() override;

    int MaxRows() const;
    int MaxCols() const;
    // The text of a cell as shown; row 0 the field's name, column 0 the row's heading.
    QString cellText(int col, int row) const;

    // The pointer, and whether the pointed cell refuses typing.
    int Row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    int Col() const { return m_col; }
    void setCol(int col) { m_col = col; }
    bool Lock() const;

    // The current cell, 1-based (0 when none).
    int ActiveRow() const { return currentRow() + 1; }
    int ActiveCol() const { return currentColumn() + 1; }
    void SetActiveCell(int col, int row);
    // The current cell as the view counts (from 0; -1 when none).
    int currentRow() const { return currentIndex().row(); }
    int currentColumn() const { return currentIndex().column(); }
    void setCurrentCell(int row, int column);

    // True while a cell editor is open; setting False commits it, True opens one.
    bool EditMode() const;
    void setEditMode(bool on);
    void Refresh();

signals:
    void Click(int col, int row);
    void DblClick(int col, int row);
    // An edit committed by the user.
    void Change(int col, int row);
    // Typing in an open cell editor.
    void EditChange(int col, int row);
    // A handler may set *keyCode or *keyAscii to 0 to swallow the key.
    void KeyDown(int* keyCode, int shift);
    void KeyPress(int* keyAscii);
    // The current cell moved (from 0; -1 for none).
    void currentCellChanged(int row, int column, int previousRow, int previousColumn);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void checkRange(int col, int row) const;
    void commitEditor();

    class DataBoundGridDelegate* m_delegate;
    int m_row = 1;
    int m_col = 1;
};

}  // namespace platform::grid
