/*
 * Keeps the wizard's grid and turns it into HTML. The cells lie in one vector, column by column,
 * and Resize rebuilds it when the counts change. Before any row is written, GetTableCode runs
 * DetermineVisibility, which trims the spans to fit and hides the cells they cover; the loop then
 * skips hidden cells. Because of that step, producing the code also changes the spans stored in
 * the model.
 */
#include "codewizards/TableModel.h"

#include "codeeditor/syntax/HtmlKeywordCase.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace codewizards {

using GlobalRoutines::AppendHTMLAttribute;
using GlobalRoutines::ApplyHTMLKeywordCase;
using vellumkit::VellumUtility;

namespace {

QString K(const char* literal) { return ApplyHTMLKeywordCase(QString::fromLatin1(literal)); }
// Puts the attribute name in the chosen keyword case itself, where forced hands the name over as
// written and passes true as the last argument.
void typed(QString& tag, const char* name, const QString& value) {
    AppendHTMLAttribute(tag, ApplyHTMLKeywordCase(QString::fromLatin1(name)), value, false);
}
void forced(QString& tag, const char* name, const QString& value) {
    AppendHTMLAttribute(tag, QString::fromLatin1(name), value, true);
}
// The colour is decimal text and may be negative, so it is read as a signed 64-bit number and cut
// to its low 32 bits: -2147483633 becomes 0x8000000F. When the flag is off the text is not read.
void colour(QString& tag, const char* name, bool on, const QString& number) {
    if (on) typed(tag, name, VellumUtility::ColorToHex(static_cast<std::uint32_t>(number.toLongLong())));
}

}  // namespace

// Both arguments count from 1. With 5 rows, column 2, row 3 is element (2 - 1) * 5 + 2 = 7. The
// result depends on m_rows, so a changed row count moves every column after the first.
std::size_t TableModel::index(int col, int row) const {
    return static_cast<std::size_t>((col - 1) * m_rows + (row - 1));
}

void TableModel::Resize(int cols, int rows) {
    // Counts below 1 become 1, so the table has at least one cell and the span limits never fall
    // below 1.
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
    std::vector<TableCell> cells(static_cast<std::size_t>(cols * rows));
    // Cell still works with the old row count here, while the target index uses the new one; the
    // members may change only after this copy. On construction both old counts are 0 and nothing
    // is copied.
    for (int c = 1; c <= std::min(cols, m_cols); ++c)
        for (int r = 1; r <= std::min(rows, m_rows); ++r)
            cells[static_cast<std::size_t>((c - 1) * rows + (r - 1))] = Cell(c, r);
    m_cells = std::move(cells);
    m_cols = cols;
    m_rows = rows;
}

// Hides the cells under one span and relies on the order DetermineVisibility keeps. Earlier spans
// start in a higher row, or further left in the same row, so a clash shows at the top cell of a
// column, before anything in that column is hidden. A span 3 wide from column 2 that meets a
// covered cell in column 4 is cut to 4 - 2 = 2.
void TableModel::SetCellVisibility(int col, int row) {
    TableCell& cell = Cell(col, row);
    for (int i = col; i <= col + cell.lColSpan - 1 && i <= m_cols; ++i)
        for (int j = row; j <= row + cell.lRowSpan - 1 && j <= m_rows; ++j) {
            // The cell that owns the span stays visible.
            if (i == col && j == row) continue;
            TableCell& covered = Cell(i, j);
            if (!covered.bVisible) {
                cell.lColSpan = std::max(1, i - col);
                return;
            }
            covered.bVisible = false;
        }
}

void TableModel::DetermineVisibility() {
    // Starting with all cells visible lets the result follow from the present spans alone, not
    // from an earlier run.
    for (TableCell& c : m_cells) c.bVisible = true;
    for (int r = 1; r <= m_rows; ++r)
        for (int c = 1; c <= m_cols; ++c) {
            TableCell& cell = Cell(c, r);
            // The covering cell comes earlier in this order, so the mark is already set. The reset
            // is lasting: if the covering span shrinks later, this cell returns as a single one.
            if (!cell.bVisible) {
                cell.lColSpan = 1;
                cell.lRowSpan = 1;
                continue;
            }
            // A span kept from a larger table ends at the table's edge.
            cell.lColSpan = std::clamp(cell.lColSpan, 1, MaxColSpan(c));
            cell.lRowSpan = std::clamp(cell.lRowSpan, 1, MaxRowSpan(r));
            if (cell.lColSpan > 1 || cell.lRowSpan > 1) SetCellVisibility(c, r);
        }
}

// For 5 rows, 3090 / 5 = 618 is cut to 600, and the area becomes 600 * 5 + 60 = 3060. A size that
// is already a multiple of 30 keeps the designed area. The count must not be 0.
TableModel::Extent TableModel::extent(int total, int count, int designed) {
    const int size = static_cast<int>(std::nearbyint(static_cast<double>(total) / count));
    if (size % 30 == 0) return {size, designed};
    const int cut = size - size % 30;
    return {cut, cut * count + 60};
}

QString LeadingNumber(const QString& typed) {
    if (typed.isEmpty()) return {};
    // Takes leading blanks, a sign and a decimal number, but no exponent: "12.50px" gives "12.5",
    // ".5" gives "0.5" and "1e3" gives "1".
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(typed);
    if (!m.hasMatch()) return QStringLiteral("0");
    return QString::number(m.captured(0).trimmed().toDouble(), 'g', 15);
}

QString GetTableStartTag(const TableProperties& t) {
    QString tag = K("<TABLE");
    forced(tag, "BORDER", t.border);
    // The test is on the bare text, since an empty width with the per cent sign added would no
    // longer be empty.
    if (!t.width.isEmpty()) forced(tag, "WIDTH", t.width + (t.widthPercent ? QStringLiteral("%") : QString()));
    if (!t.height.isEmpty()) forced(tag, "HEIGHT", t.height + (t.heightPercent ? QStringLiteral("%") : QString()));
    forced(tag, "CELLPADDING", t.cellPadding);
    forced(tag, "CELLSPACING", t.cellSpacing);
    forced(tag, "ALIGN", t.align);
    typed(tag, "ID", t.id);
    typed(tag, "TITLE", t.title);
    const auto add = [&](const char* name, const std::optional<std::uint32_t>& c) {
        // Tests whether a colour was given, not its value, so black (0) is written too.
        if (c) typed(tag, name, VellumUtility::ColorToHex(*c));
    };
    add("BGCOLOR", t.backgroundColor);
    add("BORDERCOLOR", t.borderColor);
    add("BORDERCOLORDARK", t.borderColorDark);
    add("BORDERCOLORLIGHT", t.borderColorLight);
    return tag + QStringLiteral(">");
}

QString GetTableCode(const TableProperties& table, TableModel& cells) {
    static const char* const horizontal[] = {"", "left", "center", "right"};
    static const char* const vertical[] = {"", "top", "middle", "bottom", "baseline"};
    cells.DetermineVisibility();
    QString code = GetTableStartTag(table) + QStringLiteral("\r\n");
    for (int r = 1; r <= cells.Rows(); ++r) {
        code += QStringLiteral("\t") + K("<TR>") + QStringLiteral("\r\n");
        for (int c = 1; c <= cells.Cols(); ++c) {
            const TableCell& cell = cells.Cell(c, r);
            // A covered cell writes no tag, because the spanning cell already fills its place in
            // the row.
            if (!cell.bVisible) continue;
            QString td = QStringLiteral("\t\t<TD");
            if (cell.lColSpan > 1) forced(td, "COLSPAN", QString::number(cell.lColSpan));
            if (cell.lRowSpan > 1) forced(td, "ROWSPAN", QString::number(cell.lRowSpan));
            if (!cell.sWidth.isEmpty())
                forced(td, "WIDTH", cell.sWidth + (cell.lWidthUnit == 1 ? QStringLiteral("%") : QString()));
            if (!cell.sHeight.isEmpty())
                forced(td, "HEIGHT", cell.sHeight + (cell.lHeightUnit == 1 ? QStringLiteral("%") : QString()));
            // The range test keeps the index inside the array; 0 or an unknown value leaves the
            // attribute out.
            if (cell.lHorizontalAlign >= 1 && cell.lHorizontalAlign <= 3)
                forced(td, "ALIGN", QString::fromLatin1(horizontal[cell.lHorizontalAlign]));
            if (cell.lVerticalAlign >= 1 && cell.lVerticalAlign <= 4)
                forced(td, "VALIGN", QString::fromLatin1(vertical[cell.lVerticalAlign]));
            typed(td, "ID", cell.sId);
            typed(td, "TITLE", cell.sTitle);
            colour(td, "BGCOLOR", cell.bBackgroundColor, cell.sBackgroundColor);
            colour(td, "BORDERCOLOR", cell.bBorderColor, cell.sBorderColor);
            colour(td, "BORDERCOLORDARK", cell.bBorderColorDark, cell.sBorderColorDark);
            colour(td, "BORDERCOLORLIGHT", cell.bBorderColorLight, cell.sBorderColorLight);
            if (cell.bNoWrap) td += K(" NOWRAP");
            code += td + QStringLiteral(">") + K("</TD>") + QStringLiteral("\r\n");
        }
        code += QStringLiteral("\t") + K("</TR>") + QStringLiteral("\r\n");
    }
    // No line break follows the end tag.
    return code + K("</TABLE>");
}

}  // namespace codewizards
