#pragma once
// The Table wizard's table: a grid of cell records indexed (column, row) from 1, with spans
// that merge cells, the geometry of the cell buttons in twips, and the HTML of the table.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace codewizards {

// The decimal text of the button-face system colour (&H8000000F as a signed number).
inline const QString kButtonFaceText = QStringLiteral("-2147483633");

struct TableCell {
    int lRowSpan = 1;
    int lColSpan = 1;
    bool bVisible = true;
    QString sWidth;
    int lWidthUnit = 0;  // 0 pixels, 1 per cent
    QString sHeight;
    int lHeightUnit = 0;
    int lHorizontalAlign = 0;  // 0 none, 1 left, 2 center, 3 right
    int lVerticalAlign = 0;    // 0 none, 1 top, 2 middle, 3 bottom, 4 baseline
    QString sId;
    QString sTitle;
    QString sBackgroundColor = kButtonFaceText;
    bool bBackgroundColor = false;
    QString sBorderColor = kButtonFaceText;
    bool bBorderColor = false;
    QString sBorderColorDark = kButtonFaceText;
    bool bBorderColorDark = false;
    QString sBorderColorLight = kButtonFaceText;
    bool bBorderColorLight = false;
    bool bNoWrap = false;
};

class TableModel {
public:
    TableModel(int cols = 5, int rows = 5) { Resize(cols, rows); }

    int Cols() const { return m_cols; }
    int Rows() const { return m_rows; }
    TableCell& Cell(int col, int row) { return m_cells[index(col, row)]; }
    const TableCell& Cell(int col, int row) const { return m_cells[index(col, row)]; }

    // New counts: the positions both sizes have keep their records, new ones are new cells.
    void Resize(int cols, int rows);
    // Marks the cells that other cells' spans cover: top row first, left to right; a covered
    // cell loses its own span, a span meeting a cell an earlier span covers stops before it,
    // and a span reaching past the last column or row is cut to the table.
    void DetermineVisibility();

    // The widest and highest span the cell may take.
    int MaxColSpan(int col) const { return m_cols - col + 1; }
    int MaxRowSpan(int row) const { return m_rows - row + 1; }
    // The cell button of a position: element (c - 1) x rows + (r - 1).
    int Element(int col, int row) const { return (col - 1) * m_rows + (row - 1); }

    // A cell's size and the table area's for a count: total / count rounded (halves to
    // even), cut down to a multiple of 30 twips, the area then size x count + 60.
    struct Extent {
        int cell;
        int area;
    };
    static Extent RowExtent(int rows) { return extent(3090, rows, 3150); }
    static Extent ColExtent(int cols) { return extent(3915, cols, 3975); }

private:
    static Extent extent(int total, int count, int designed);
    std::size_t index(int col, int row) const;
    void SetCellVisibility(int col, int row);

    int m_cols = 0;
    int m_rows = 0;
    std::vector<TableCell> m_cells;  // column by column
};

// The whole table's properties from the wizard's second page; a colour is written when given.
struct TableProperties {
    QString border, width;
    bool widthPercent = false;
    QString height;
    bool heightPercent = false;
    QString cellPadding, cellSpacing, align, id, title;
    std::optional<std::uint32_t> backgroundColor, borderColor, borderColorDark, borderColorLight;
};

QString GetTableStartTag(const TableProperties& table);
// The table start tag, a line per row start and end and one per visible cell.
QString GetTableCode(const TableProperties& table, TableModel& cells);
// The number at the start of a typed width or height, written back; "" stays "", text that
// does not start with a number gives "0".
QString LeadingNumber(const QString& typed);

}  // namespace codewizards
