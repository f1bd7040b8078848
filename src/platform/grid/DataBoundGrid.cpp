/*
 * Lets windows address a table view in spreadsheet terms, counting from 1 with 0 for the headers,
 * while the model beneath counts from 0; the difference of one is taken at this border. Keys reach
 * RaiseKeyEvents by two ways: from the grid itself, and from the open cell editor through the
 * delegate's event filter. The delegate remembers the open editor, and EditMode and commitEditor
 * go by that. An edit is written through setModelData, which alone raises Change.
 */
#include "platform/grid/DataBoundGrid.h"

#include "platform/grid/GridKeys.h"
#include "platform/ui/Error.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>

#include <algorithm>

namespace platform::grid {

// The line editor of a cell: its keys go through the grid's key events, its typing is told,
// and a text committed unchanged is no change.
class DataBoundGridDelegate : public QStyledItemDelegate {
public:
    explicit DataBoundGridDelegate(DataBoundGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const int col = index.column() + 1, row = index.row() + 1;
            connect(line, &QLineEdit::textEdited, m_grid, [g = m_grid, col, row] { emit g->EditChange(col, row); });
        }
        // The filter must be this delegate, whose eventFilter raises the key events; the cast is
        // needed because Qt declares createEditor const.
        if (editor) editor->installEventFilter(const_cast<DataBoundGridDelegate*>(this));
        m_open = editor;
        return editor;
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line) return;
        // The comparison is by text, so a stored number 5 and a typed "5" count as equal. Entering
        // a cell and leaving it untouched thus writes nothing and starts no edit of the record.
        if (line->text() == index.data(Qt::EditRole).toString()) return;
        model->setData(index, line->text(), Qt::EditRole);
        emit m_grid->Change(index.column() + 1, index.row() + 1);
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        // Qt deletes the editor later, so it is forgotten here for EditMode to turn false at once.
        // Another editor may have been opened meanwhile, and that one must stay remembered.
        if (m_open == editor) m_open = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }
    QWidget* openEditor() const { return m_open; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A swallowed key stops here: neither the line edit nor Qt's own handling of Enter, Tab
        // and Escape sees it.
        if (event->type() == QEvent::KeyPress && !RaiseKeyEvents(*m_grid, static_cast<QKeyEvent*>(event))) return true;
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    DataBoundGrid* m_grid;
    mutable QPointer<QWidget> m_open;
};

namespace {
const QString kSource = QStringLiteral("DataBoundGrid");
}

DataBoundGrid::DataBoundGrid(QWidget* parent) : QTableView(parent), m_delegate(new DataBoundGridDelegate(this)) {
    setItemDelegate(m_delegate);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Every row one height: the view places a row by arithmetic, whatever the number of rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit Click(i.column() + 1, i.row() + 1); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit DblClick(i.column() + 1, i.row() + 1); });
}

DataBoundGrid::~DataBoundGrid() = default;

int DataBoundGrid::MaxRows() const { return model() ? model()->rowCount() : 0; }

int DataBoundGrid::MaxCols() const { return model() ? model()->columnCount() : 0; }

// A zero is allowed in one of the two places, not in both. With 3 columns and 10 rows, (0, 10) is
// a row heading and passes, while (0, 0) and (4, 1) raise. Without a model every pair raises, so
// callers may use model() after this check without testing it.
void DataBoundGrid::checkRange(int col, int row) const {
    if (col < 0 || row < 0 || col > MaxCols() || row > MaxRows() || (col == 0 && row == 0))
        throw Error(err::InvalidPropertyValue, kSource, QStringLiteral("Invalid property value"));
}

QString DataBoundGrid::cellText(int col, int row) const {
    checkRange(col, row);
    if (row == 0) return model()->headerData(col - 1, Qt::Horizontal).toString();
    if (col == 0) return model()->headerData(row - 1, Qt::Vertical).toString();
    return model()->index(row - 1, col - 1).data(Qt::DisplayRole).toString();
}

bool DataBoundGrid::Lock() const {
    // A pointer on a header is taken as the first row or column. A grid with no data rows still
    // raises, as row 1 is then out of range.
    const int col = std::max(m_col, 1), row = std::max(m_row, 1);
    checkRange(col, row);
    return !(model()->index(row - 1, col - 1).flags() & Qt::ItemIsEditable);
}

void DataBoundGrid::SetActiveCell(int col, int row) {
    checkRange(col, row);
    // The headers pass checkRange but cannot be the current cell, so they are refused here.
    if (col < 1 || row < 1) throw Error(err::InvalidPropertyValue, kSource, QStringLiteral("Invalid property value"));
    setCurrentCell(row - 1, col - 1);
}

void DataBoundGrid::setCurrentCell(int row, int column) {
    if (!model()) return;
    setCurrentIndex(model()->index(row, column));
}

bool DataBoundGrid::EditMode() const { return m_delegate->openEditor() != nullptr; }

void DataBoundGrid::setEditMode(bool on) {
    if (on) {
        // An editor already open is left alone, so the text being typed in it is kept.
        if (!EditMode() && currentIndex().isValid()) edit(currentIndex());
        return;
    }
    commitEditor();
}

void DataBoundGrid::commitEditor() {
    QWidget* editor = m_delegate->openEditor();
    if (!editor) return;
    // Closing alone would discard the typed text, so the commit comes first. NoHint keeps Qt from
    // moving on to another cell.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataBoundGrid::Refresh() { viewport()->update(); }

void DataBoundGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Qt commits an open editor of the cell being left in this call, so listeners to the signal
    // below find its text already handed to the model.
    QTableView::currentChanged(current, previous);
    emit currentCellChanged(current.row(), current.column(), previous.row(), previous.column());
}

void DataBoundGrid::keyPressEvent(QKeyEvent* e) {
    if (!RaiseKeyEvents(*this, e)) {
        // Accepting keeps a swallowed key from travelling on to the parent widget.
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void DataBoundGrid::changeEvent(QEvent* e) {
    // The event arrives after the state has changed, so isEnabled() is already the new one. Text
    // being typed is committed when the grid is disabled.
    if (e->type() == QEvent::EnabledChange && !isEnabled()) commitEditor();
    QTableView::changeEvent(e);
}

}  // namespace platform::grid
