#pragma once
// A grid cell typed into as the user does (1-based column and row): the cell made current and
// its editor opened, the text typed over what the cell showed, and the editor closed. For the
// spreadsheet grid and the data-bound grid alike.
#include "platform/grid/DataBoundGrid.h"
#include "platform/grid/SpreadGrid.h"

#include <QLineEdit>
#include <QString>
#include <QTest>

namespace lvtest {

// The cell's line editor, open; null when the cell takes no typing (locked, or the current
// cell held on another row).
template <typename Grid>
QLineEdit* OpenCellEditor(Grid& grid, int col, int row) {
    grid.setCurrentCell(row - 1, col - 1);
    if (grid.currentRow() != row - 1 || grid.currentColumn() != col - 1) return nullptr;
    grid.setEditMode(true);
    return qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
}

// False when the cell took no typing.
template <typename Grid>
bool TypeIntoCell(Grid& grid, int col, int row, const QString& text) {
    QLineEdit* line = OpenCellEditor(grid, col, row);
    if (!line) return false;
    line->selectAll();
    if (text.isEmpty()) QTest::keyClick(line, Qt::Key_Backspace);
    else QTest::keyClicks(line, text);
    grid.setEditMode(false);
    return true;
}

}  // namespace lvtest
