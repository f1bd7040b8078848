/*
 * Turns a one-based cell pointer into reads and writes on the zero-based QTableWidget underneath.
 * Property writes go through forPointed() over the span from pointed() and reach items through
 * cell(), which creates missing ones; reads use cellIfAny(), which creates nothing. Grid
 * properties live in item data roles, and applyFlags() and applyLockColours() turn them into what
 * Qt enforces and paints, so these must run after a type, lock or colour changes. m_fromCode
 * counts the code writes in progress and holds back Change while above zero. Data cells without an
 * item may be answered by a CellSource.
 */
#include "platform/grid/SpreadGrid.h"

#include "platform/grid/GridKeys.h"
#include "platform/grid/SpreadGridDelegate.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace platform::grid {
namespace {

const QString kSource = QStringLiteral("SpreadGrid");

[[noreturn]] void invalidValue() {
    throw Error(err::InvalidPropertyValue, kSource, QStringLiteral("Invalid property value"));
}

}  // namespace

// The delegate is a child of the grid, which matters because setItemDelegate() takes no ownership.
// The lock colours start as the palette's own base and text colours, so locked cells look like the
// rest until a caller sets others.
SpreadGrid::SpreadGrid(QWidget* parent)
    : QTableWidget(parent),
      m_delegate(new SpreadGridDelegate(this)),
      m_lockBackColor(ui::qColorToOle(palette().color(QPalette::Base))),
      m_lockForeColor(ui::qColorToOle(palette().color(QPalette::Text))) {
    setItemDelegate(m_delegate);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Qt reports row first and from 0, while the grid's signals give column first and from 1: a
    // click on Qt's (0, 2) becomes Click(3, 1).
    connect(this, &QTableWidget::cellClicked, this, [this](int r, int c) { emit Click(c + 1, r + 1); });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { emit DblClick(c + 1, r + 1); });
    // itemChanged fires for role, flag and colour changes too, not just for text, so any code that
    // touches an item must raise m_fromCode first or a Change will be reported as if the user had
    // made it.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_fromCode == 0) emit Change(item->column() + 1, item->row() + 1);
    });
}

SpreadGrid::~SpreadGrid() = default;

// The pointer is not moved when rows go away. After shrinking below it, the next cell access
// through it raises the invalid value error.
void SpreadGrid::setMaxRows(int rows) {
    if (rows < 0) invalidValue();
    ++m_fromCode;
    setRowCount(rows);
    --m_fromCode;
}

void SpreadGrid::setMaxCols(int cols) {
    if (cols < 0) invalidValue();
    ++m_fromCode;
    setColumnCount(cols);
    --m_fromCode;
}

// Example: with 4 columns, Col -1 and Row 2 give columns 1 to 4 of row 2. In a grid without rows,
// Row -1 gives 1 to 0, an empty span that loops skip. The pointer itself is not validated here;
// checkRange() does that when a cell is reached.
SpreadGrid::Span SpreadGrid::pointed() const {
    Span s{m_col, m_col, m_row, m_row};
    if (m_col == -1) { s.firstCol = 1; s.lastCol = MaxCols(); }
    if (m_row == -1) { s.firstRow = 1; s.lastRow = MaxRows(); }
    return s;
}

// Zero passes because it names a heading. A raw -1 is refused, so a pointer has to be expanded by
// pointed() before it gets here.
void SpreadGrid::checkRange(int col, int row) const {
    if (col < 0 || row < 0 || col > MaxCols() || row > MaxRows()) invalidValue();
}

// Calls f(column, row) row by row. m_fromCode is a counter rather than a flag because f often
// calls setters that raise it themselves; a flag would be cleared by the first inner setter and
// the remaining cells would report Change.
template <typename F>
void SpreadGrid::forPointed(F&& f) {
    const Span s = pointed();
    ++m_fromCode;
    for (int r = s.firstRow; r <= s.lastRow; ++r)
        for (int c = s.firstCol; c <= s.lastCol; ++c) f(c, r);
    --m_fromCode;
}

// Row 0 is the header row and column 0 the row headers; both use the header items.
QTableWidgetItem* SpreadGrid::cell(int col, int row) {
    checkRange(col, row);
    if (row == 0 && col == 0) invalidValue();
    if (row == 0) {
        // Qt numbers a header section that has no item, so the new item starts with the same
        // number and creating it changes nothing on screen.
        if (!horizontalHeaderItem(col - 1)) setHorizontalHeaderItem(col - 1, new QTableWidgetItem(QString::number(col)));
        return horizontalHeaderItem(col - 1);
    }
    if (col == 0) {
        if (!verticalHeaderItem(row - 1)) setVerticalHeaderItem(row - 1, new QTableWidgetItem(QString::number(row)));
        return verticalHeaderItem(row - 1);
    }
    QTableWidgetItem* it = item(row - 1, col - 1);
    if (!it) {
        // Every new cell starts alike, an unlocked edit cell without colours of its own
        // (nothing of the grid changes that): a copy of one made once.
        if (!m_newCell) {
            m_newCell = std::make_unique<QTableWidgetItem>();
            m_newCell->setData(RoleCellType, TypeEdit);
            // An unset role would read as 0, which means the first list entry; -1 says that
            // nothing is chosen.
            m_newCell->setData(RoleComboCurSel, -1);
            applyFlags(m_newCell.get());
        }
        it = m_newCell->clone();
        setItem(row - 1, col - 1, it);
    }
    return it;
}

// The reading counterpart of cell(): null means that the cell has no item, and callers then answer
// with a default or ask the source. The corner at 0, 0 gives null here, where cell() raises an
// error.
const QTableWidgetItem* SpreadGrid::cellIfAny(int col, int row) const {
    checkRange(col, row);
    if (row == 0) return col == 0 ? nullptr : horizontalHeaderItem(col - 1);
    if (col == 0) return verticalHeaderItem(row - 1);
    return item(row - 1, col - 1);
}

bool SpreadGrid::isLocked(const QTableWidgetItem* item) const {
    return item && item->data(RoleLocked).toBool();
}

// The source is held as a plain pointer, and the owner is what guards it: m_sourceOwner turns null
// when the owner is destroyed, and sourceOf() then stops returning the source. A source passed
// with a null owner is therefore never used.
void SpreadGrid::setCellSource(CellSource* source, QObject* owner) {
    m_source = source;
    m_sourceOwner = source ? owner : nullptr;
    viewport()->update();
}

CellSource* SpreadGrid::sourceOf(int col, int row) const {
    if (!m_sourceOwner || row < 1 || col < 1 || item(row - 1, col - 1)) return nullptr;
    return m_source;
}

// Takes the place of the model write for a cell without an item, so itemChanged does not fire and
// Change has to be emitted here.
void SpreadGrid::sourceEdited(int col, int row, const QString& text) {
    CellSource* source = sourceOf(col, row);
    // Committed unchanged, as a cell of its own, it is no change.
    if (!source || source->text(col, row) == text) return;
    source->edited(col, row, text);
    if (m_fromCode == 0) emit Change(col, row);
}

// A locked cell with an item is already refused by Qt through its flags. A source's cell has no
// item to carry flags, so its lock is checked here before an editor can open.
bool SpreadGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (index.isValid() && m_protect) {
        CellSource* source = sourceOf(index.column() + 1, index.row() + 1);
        if (source && source->locked(index.column() + 1, index.row() + 1)) return false;
    }
    return QTableWidget::edit(index, trigger, event);
}

// Works out the flags from type, lock and protection together, so it has to run again when any of
// them changes. A check box gets the checkable flag and never the editable one, so it toggles
// without opening a text editor. Static text and pictures stay read-only even when unlocked.
// Setting flags fires itemChanged, so callers working on an item in the table hold m_fromCode up.
void SpreadGrid::applyFlags(QTableWidgetItem* item) const {
    const int type = item->data(RoleCellType).toInt();
    const bool readOnly = (isLocked(item) && m_protect) || type == TypeStaticText || type == TypePicture;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (type == TypeCheckBox) {
        if (!readOnly) f |= Qt::ItemIsUserCheckable;
    } else if (!readOnly) {
        f |= Qt::ItemIsEditable;
    }
    item->setFlags(f);
    applyLockColours(item);
}

// The lock colours win while the lock is in force, but the cell's own colours stay in their roles
// and come back when protection goes off. A colour role that was never set gives an empty brush,
// which leaves the cell without a colour of its own.
void SpreadGrid::applyLockColours(QTableWidgetItem* item) const {
    const bool shownLocked = isLocked(item) && m_protect;
    const QVariant back = item->data(RoleBackColor);
    const QVariant fore = item->data(RoleForeColor);
    if (shownLocked) {
        item->setBackground(ui::oleToQColor(m_lockBackColor, palette()));
        item->setForeground(ui::oleToQColor(m_lockForeColor, palette()));
        return;
    }
    item->setBackground(back.isValid() ? QBrush(ui::oleToQColor(back.toUInt(), palette())) : QBrush());
    item->setForeground(fore.isValid() ? QBrush(ui::oleToQColor(fore.toUInt(), palette())) : QBrush());
}

// The source is asked only when there is no item. A check box keeps its value in the check state
// and not in its text, hence the translation to "1" or "0"; headings are left out of that and give
// their text.
QString SpreadGrid::cellText(int col, int row) const {
    const QTableWidgetItem* it = cellIfAny(col, row);
    if (!it) {
        CellSource* source = sourceOf(col, row);
        return source ? source->text(col, row) : QString();
    }
    if (it->data(RoleCellType).toInt() == TypeCheckBox && row > 0 && col > 0)
        return it->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    return it->text();
}

void SpreadGrid::setCellText(int col, int row, const QString& text) {
    ++m_fromCode;
    QTableWidgetItem* it = cell(col, row);
    // For a check box only the exact text "1" ticks; "0", an empty text and anything else untick.
    if (it->data(RoleCellType).toInt() == TypeCheckBox && row > 0 && col > 0)
        it->setCheckState(text == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
    else
        it->setText(text);
    // Keeps the stored choice in step with the text. With the entries Red, Green and Blue, the
    // text "Green" stores 1, and "Pink" stores -1 while still being shown.
    if (it->data(RoleCellType).toInt() == TypeComboBox)
        it->setData(RoleComboCurSel, it->data(RoleComboList).toString().split(QLatin1Char('\t')).indexOf(text));
    --m_fromCode;
}

int SpreadGrid::cellType(int col, int row) const {
    const QTableWidgetItem* it = cellIfAny(col, row);
    return it ? it->data(RoleCellType).toInt() : TypeEdit;
}

void SpreadGrid::setCellType(int col, int row, int type) {
    if (type < TypeEdit || type > TypeComboBox) invalidValue();
    ++m_fromCode;
    QTableWidgetItem* it = cell(col, row);
    const bool wasCheck = it->data(RoleCellType).toInt() == TypeCheckBox;
    it->setData(RoleCellType, type);
    // A cell that becomes a check box loses its text, which would otherwise be drawn beside the
    // box, and starts unticked. One that is a check box already keeps its tick.
    if (type == TypeCheckBox && !wasCheck) {
        it->setText(QString());
        it->setCheckState(Qt::Unchecked);
    } else if (type != TypeCheckBox && wasCheck) {
        // Qt draws a box wherever a check state is stored, so an invalid value is put in to remove
        // it; Unchecked would leave an empty box in the cell.
        it->setData(Qt::CheckStateRole, QVariant());
    }
    applyFlags(it);
    --m_fromCode;
}

QString SpreadGrid::Text() const {
    const Span s = pointed();
    // An empty span has no first cell, and going on would make checkRange() raise an error for
    // reading a grid without rows or columns.
    if (s.firstCol > s.lastCol || s.firstRow > s.lastRow) return QString();
    return cellText(s.firstCol, s.firstRow);
}

void SpreadGrid::setText(const QString& text) {
    forPointed([&](int c, int r) { setCellText(c, r, text); });
}

int SpreadGrid::CellType() const {
    const Span s = pointed();
    // A pointer at a heading reads the nearest data cell: row 0, column 3 answers with the type of
    // row 1, column 3.
    return cellType(std::max(s.firstCol, 1), std::max(s.firstRow, 1));
}

void SpreadGrid::setCellType(int type) {
    forPointed([&](int c, int r) { setCellType(c, r, type); });
}

QString SpreadGrid::Value() const { return Text(); }
void SpreadGrid::setValue(const QString& value) { setText(value); }

QString SpreadGrid::TypeComboBoxList() const {
    const Span s = pointed();
    const QTableWidgetItem* it = cellIfAny(s.firstCol, s.firstRow);
    return it ? it->data(RoleComboList).toString() : QString();
}

void SpreadGrid::setTypeComboBoxList(const QString& tabSeparated) {
    forPointed([&](int c, int r) { cell(c, r)->setData(RoleComboList, tabSeparated); });
}

bool SpreadGrid::TypeComboBoxEditable() const {
    const Span s = pointed();
    const QTableWidgetItem* it = cellIfAny(s.firstCol, s.firstRow);
    return it && it->data(RoleComboEditable).toBool();
}

void SpreadGrid::setTypeComboBoxEditable(bool editable) {
    forPointed([&](int c, int r) { cell(c, r)->setData(RoleComboEditable, editable); });
}

int SpreadGrid::TypeComboBoxCurSel() const {
    const Span s = pointed();
    const QTableWidgetItem* it = cellIfAny(s.firstCol, s.firstRow);
    return it ? it->data(RoleComboCurSel).toInt() : -1;
}

void SpreadGrid::setTypeComboBoxCurSel(int index) {
    // The index is checked against each cell's own list, from -1 to one less than the number of
    // entries. Index and text are stored directly because setCellText() would look the text up
    // again: with the entries A, B, A and index 2 it would store 0.
    forPointed([&](int c, int r) {
        QTableWidgetItem* it = cell(c, r);
        const QStringList entries = it->data(RoleComboList).toString().split(QLatin1Char('\t'));
        if (index < -1 || index >= entries.size()) invalidValue();
        it->setData(RoleComboCurSel, index);
        it->setText(index < 0 ? QString() : entries.at(index));
    });
}

QImage SpreadGrid::TypePictPicture() const {
    const Span s = pointed();
    const QTableWidgetItem* it = cellIfAny(s.firstCol, s.firstRow);
    return it ? it->data(Qt::DecorationRole).value<QImage>() : QImage();
}

void SpreadGrid::setTypePictPicture(const QImage& picture) {
    forPointed([&](int c, int r) { cell(c, r)->setData(Qt::DecorationRole, picture); });
}

bool SpreadGrid::Lock() const {
    const Span s = pointed();
    // Headings are read as the nearest data cell, as in CellType(). The source's answer is used
    // only when the cell has no item.
    const int col = std::max(s.firstCol, 1), row = std::max(s.firstRow, 1);
    const QTableWidgetItem* it = cellIfAny(col, row);
    if (CellSource* source = it ? nullptr : sourceOf(col, row)) return source->locked(col, row);
    return isLocked(it);
}

void SpreadGrid::setLock(bool locked) {
    forPointed([&](int c, int r) {
        QTableWidgetItem* it = cell(c, r);
        it->setData(RoleLocked, locked);
        applyFlags(it);
    });
}

// Gives the cell's own colour, or the palette's base colour when none was set, even while the lock
// colour is what the cell shows.
std::uint32_t SpreadGrid::BackColor() const {
    const Span s = pointed();
    const QTableWidgetItem* it = cellIfAny(s.firstCol, s.firstRow);
    const QVariant v = it ? it->data(RoleBackColor) : QVariant();
    return v.isValid() ? v.toUInt() : ui::qColorToOle(palette().color(QPalette::Base));
}

void SpreadGrid::setBackColor(std::uint32_t ole) {
    forPointed([&](int c, int r) {
        QTableWidgetItem* it = cell(c, r);
        it->setData(RoleBackColor, ole);
        applyLockColours(it);
    });
}

std::uint32_t SpreadGrid::ForeColor() const {
    const Span s = pointed();
    const QTableWidgetItem* it = cellIfAny(s.firstCol, s.firstRow);
    const QVariant v = it ? it->data(RoleForeColor) : QVariant();
    return v.isValid() ? v.toUInt() : ui::qColorToOle(palette().color(QPalette::Text));
}

void SpreadGrid::setForeColor(std::uint32_t ole) {
    forPointed([&](int c, int r) {
        QTableWidgetItem* it = cell(c, r);
        it->setData(RoleForeColor, ole);
        applyLockColours(it);
    });
}

// Flags and colours are stored in the items, so each existing item has to be worked out again.
// Cells without one need only the repaint, because their lock is looked up while painting and when
// an edit starts.
void SpreadGrid::setProtect(bool on) {
    m_protect = on;
    ++m_fromCode;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c)) applyFlags(it);
    --m_fromCode;
    viewport()->update();  // the source's locked cells
}

void SpreadGrid::setLockBackColor(std::uint32_t ole) {
    m_lockBackColor = ole;
    // Setting protection to its present value recolours the locked items with the new colour.
    setProtect(m_protect);
}

void SpreadGrid::setLockForeColor(std::uint32_t ole) {
    m_lockForeColor = ole;
    setProtect(m_protect);
}

// Column 0 measures the row headers. A hidden column reads as 0, the same value that hides it in
// setColWidth().
double SpreadGrid::ColWidth(int col) const {
    checkRange(col, 0);
    const int px = col == 0 ? (verticalHeader()->isVisible() ? verticalHeader()->width() : 0)
                            : (isColumnHidden(col - 1) ? 0 : columnWidth(col - 1));
    if (m_unitType == UnitTwips) return ui::Twips::fromPxX(px, this);
    return static_cast<double>(px) / fontMetrics().averageCharWidth();
}

void SpreadGrid::setColWidth(int col, double width) {
    checkRange(col, 0);
    if (width < 0) invalidValue();
    // Adding 0.5 before the cast rounds to the nearest pixel: 2.5 characters of 7 pixels are 17.5
    // and become 18. A small width that comes out as 0 pixels hides the column.
    const int px = m_unitType == UnitTwips ? ui::Twips::toPxX(width, this)
                                           : static_cast<int>(width * fontMetrics().averageCharWidth() + 0.5);
    if (col == 0) {
        verticalHeader()->setFixedWidth(px);
        verticalHeader()->setVisible(px > 0);
        return;
    }
    setColumnHidden(col - 1, px == 0);
    // A hidden column is not resized to 0, so it keeps its last width for when setColHidden()
    // shows it again.
    if (px > 0) setColumnWidth(col - 1, px);
}

double SpreadGrid::RowHeight(int row) const {
    checkRange(0, row);
    const int px = row == 0 ? (horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0)
                            : (isRowHidden(row - 1) ? 0 : rowHeight(row - 1));
    if (m_unitType == UnitTwips) return ui::Twips::fromPxY(px, this);
    return static_cast<double>(px) / fontMetrics().lineSpacing();
}

// Heights count in lines of text: 1.5 lines at a spacing of 16 pixels give 24. Row 0 sets the
// column header.
void SpreadGrid::setRowHeight(int row, double height) {
    checkRange(0, row);
    if (height < 0) invalidValue();
    const int px = m_unitType == UnitTwips ? ui::Twips::toPxY(height, this)
                                           : static_cast<int>(height * fontMetrics().lineSpacing() + 0.5);
    if (row == 0) {
        horizontalHeader()->setFixedHeight(px);
        horizontalHeader()->setVisible(px > 0);
        return;
    }
    // The base class is named because this class has methods of the same names that count rows
    // from 1; without it the calls would land on those with a row one too low.
    QTableWidget::setRowHidden(row - 1, px == 0);
    if (px > 0) QTableWidget::setRowHeight(row - 1, px);
}

bool SpreadGrid::ColHidden(int col) const {
    checkRange(col, 0);
    return col == 0 ? !verticalHeader()->isVisible() : isColumnHidden(col - 1);
}

void SpreadGrid::setColHidden(int col, bool hidden) {
    checkRange(col, 0);
    if (col == 0) verticalHeader()->setVisible(!hidden);
    else setColumnHidden(col - 1, hidden);
}

bool SpreadGrid::RowHidden(int row) const {
    checkRange(0, row);
    return row == 0 ? !horizontalHeader()->isVisible() : isRowHidden(row - 1);
}

void SpreadGrid::setRowHidden(int row, bool hidden) {
    checkRange(0, row);
    if (row == 0) horizontalHeader()->setVisible(!hidden);
    else QTableWidget::setRowHidden(row - 1, hidden);
}

bool SpreadGrid::DisplayColHeaders() const { return horizontalHeader()->isVisible(); }
void SpreadGrid::setDisplayColHeaders(bool shown) { horizontalHeader()->setVisible(shown); }
bool SpreadGrid::DisplayRowHeaders() const { return verticalHeader()->isVisible(); }
void SpreadGrid::setDisplayRowHeaders(bool shown) { verticalHeader()->setVisible(shown); }

int SpreadGrid::ActiveRow() const { return currentRow() + 1; }
int SpreadGrid::ActiveCol() const { return currentColumn() + 1; }

void SpreadGrid::SetActiveCell(int col, int row) {
    checkRange(col, row);
    // checkRange() lets headings through, but they cannot be the current cell.
    if (col < 1 || row < 1) invalidValue();
    setCurrentCell(row - 1, col - 1);
}

// A selection can consist of several ranges in no promised order, so the lowest top row is
// searched for. Ranges over rows 4 to 6 and 2 to 3 give 2 here and 6 in SelBlockRow2().
int SpreadGrid::SelBlockRow() const {
    const auto ranges = selectedRanges();
    if (ranges.isEmpty()) return -1;
    int first = ranges.first().topRow();
    for (const auto& r : ranges) first = std::min(first, r.topRow());
    return first + 1;
}

int SpreadGrid::SelBlockRow2() const {
    const auto ranges = selectedRanges();
    if (ranges.isEmpty()) return -1;
    int last = ranges.first().bottomRow();
    for (const auto& r : ranges) last = std::max(last, r.bottomRow());
    return last + 1;
}

bool SpreadGrid::IsBlockSelected() const {
    const auto ranges = selectedRanges();
    return ranges.size() > 1 || (ranges.size() == 1 && (ranges.first().rowCount() > 1 || ranges.first().columnCount() > 1));
}

void SpreadGrid::setAction(int action) {
    switch (action) {
        case ActionActiveCell:
            SetActiveCell(std::max(m_col, 1), std::max(m_row, 1));
            return;
        case ActionDeleteRow: {
            const Span s = pointed();
            if (s.firstRow < 1) invalidValue();
            ++m_fromCode;
            // Goes from the bottom up so that a removal does not shift the rows still to be
            // removed. An empty row is added at the end each time to keep the count: deleting row
            // 2 of 5 moves 3 to 5 up and leaves row 5 empty.
            for (int r = s.lastRow; r >= s.firstRow; --r) {
                removeRow(r - 1);
                insertRow(rowCount());
            }
            --m_fromCode;
            return;
        }
        case ActionClearText:
            forPointed([&](int c, int r) {
                // A data cell without an item is skipped, as setCellText() would create one just
                // to hold an empty text and take the cell away from its source. Headings do go on,
                // because a missing heading item shows a number that only an item with empty text
                // can blank.
                if (r > 0 && c > 0 && !cellIfAny(c, r)) return;
                setCellText(c, r, QString());
            });
            return;
        default:
            invalidValue();
    }
}

int SpreadGrid::DataRowCnt() const {
    for (int r = rowCount(); r >= 1; --r)
        for (int c = 1; c <= columnCount(); ++c) {
            const QTableWidgetItem* it = item(r - 1, c - 1);
            if (it && !it->text().isEmpty()) return r;
        }
    return 0;
}

bool SpreadGrid::EditMode() const { return m_delegate->openEditor() != nullptr; }

void SpreadGrid::setEditMode(bool on) {
    if (on) {
        // Opening goes through edit(), so a locked cell stays closed. Without a current cell
        // nothing happens.
        if (!EditMode() && currentIndex().isValid()) edit(currentIndex());
        return;
    }
    commitEditor();
}

// The commit has to come before the close, since closing alone drops what was typed. m_fromCode is
// not raised, so the user's pending text is still reported through Change. NoHint keeps the view
// from moving on to another cell.
void SpreadGrid::commitEditor() {
    QWidget* editor = m_delegate->openEditor();
    if (!editor) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

automation::Variant SpreadGrid::ColumnHeaderValue(int col) const {
    const auto it = m_columnHeaderValues.find(col);
    return it == m_columnHeaderValues.end() ? automation::Variant() : it->second;
}

void SpreadGrid::setColumnHeaderValue(int col, const automation::Variant& value) { m_columnHeaderValues[col] = value; }

bool SpreadGrid::filterKey(QKeyEvent* e) { return RaiseKeyEvents(*this, e); }

void SpreadGrid::keyPressEvent(QKeyEvent* e) {
    if (!filterKey(e)) {
        // Accepting a swallowed key keeps Qt from passing it on to the parent widget.
        e->accept();
        return;
    }
    QTableWidget::keyPressEvent(e);
}

void SpreadGrid::changeEvent(QEvent* e) {
    // Disabling the grid stores an edit in progress instead of leaving its editor open.
    if (e->type() == QEvent::EnabledChange && !isEnabled()) commitEditor();
    QTableWidget::changeEvent(e);
}

// A put must carry exactly one argument, checked up front so that the cases can read args[0]. Puts
// return an empty Variant. The text and header value members act on the current pointer, so the
// caller sets Col and Row first.
automation::Variant SpreadGrid::invoke(std::int32_t id, automation::Invoke kind, std::vector<automation::Variant>& args) {
    using automation::Invoke;
    const bool put = kind == Invoke::Put;
    if (put && args.size() != 1)
        throw Error(err::WrongArgumentCount, kSource, QStringLiteral("Wrong number of arguments or invalid property assignment"));
    switch (id) {
        case DispAction:
            // The action can only be written; reading it leaves the switch and ends in the not
            // supported error.
            if (!put) break;
            setAction(automation::toInt32(args[0]));
            return {};
        case DispCol:
            if (put) { setCol(automation::toInt32(args[0])); return {}; }
            return std::int32_t{Col()};
        case DispRow:
            if (put) { setRow(automation::toInt32(args[0])); return {}; }
            return std::int32_t{Row()};
        case DispMaxRows:
            if (put) { setMaxRows(automation::toInt32(args[0])); return {}; }
            return std::int32_t{MaxRows()};
        case DispMaxCols:
            if (put) { setMaxCols(automation::toInt32(args[0])); return {}; }
            return std::int32_t{MaxCols()};
        case DispText:
            if (put) { setText(automation::toString(args[0])); return {}; }
            return Text();
        case DispColHeaderValue:
            if (put) { setColumnHeaderValue(m_col, args[0]); return {}; }
            return ColumnHeaderValue(m_col);
        default:
            break;
    }
    throw Error(err::NotSupported, kSource, QStringLiteral("Object doesn't support this property or method"));
}

}  // namespace platform::grid
