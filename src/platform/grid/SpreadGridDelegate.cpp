/*
 * Supplies the editors for a grid's cells and moves values between them and either the item model
 * or the grid's CellSource. The view calls createEditor(), then setEditorData(), later
 * setModelData() to commit and finally destroyEditor(). For cells without an item, sourceOf()
 * decides that text is read from and written to the source, since the model holds nothing for
 * them. m_open tracks the editor so that the grid can commit it from code.
 */
#include "platform/grid/SpreadGridDelegate.h"

#include "platform/grid/SpreadGrid.h"
#include "platform/ui/Colors.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace platform::grid {

SpreadGridDelegate::SpreadGridDelegate(SpreadGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget* SpreadGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    QWidget* editor = nullptr;
    if (index.data(RoleCellType).toInt() == SpreadGrid::TypeComboBox) {
        auto* combo = new QComboBox(parent);
        combo->addItems(index.data(RoleComboList).toString().split(QLatin1Char('\t')));
        combo->setEditable(index.data(RoleComboEditable).toBool());
        // A choice from the list is the cell's new text at once, as the user sees it.
        connect(combo, qOverload<int>(&QComboBox::activated), this,
                [self = const_cast<SpreadGridDelegate*>(this), combo] { emit self->commitData(combo); });
        // The line edit exists only in an editable combo, so this has to follow setEditable().
        // textEdited leaves out text set by code, so filling the editor raises no EditChange.
        if (combo->lineEdit())
            connect(combo->lineEdit(), &QLineEdit::textEdited, m_grid, [g = m_grid, col, row] { emit g->EditChange(col, row); });
        editor = combo;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            connect(line, &QLineEdit::textEdited, m_grid, [g = m_grid, col, row] { emit g->EditChange(col, row); });
    }
    if (editor) editor->installEventFilter(const_cast<SpreadGridDelegate*>(this));
    m_open = editor;
    return editor;
}

void SpreadGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const int col = index.column() + 1, row = index.row() + 1;
    CellSource* source = m_grid->sourceOf(col, row);
    if (!source) return;
    option->text = source->text(col, row);
    // The model has no text for this cell, so the base class leaves this feature unset and the
    // style would not draw the text.
    option->features |= QStyleOptionViewItem::HasDisplay;
    // Shown as a locked cell of its own is.
    if (m_grid->Protect() && source->locked(col, row)) {
        option->backgroundBrush = ui::oleToQColor(m_grid->LockBackColor(), m_grid->palette());
        option->palette.setBrush(QPalette::Text, ui::oleToQColor(m_grid->LockForeColor(), m_grid->palette()));
    }
}

void SpreadGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && m_grid->sourceOf(index.column() + 1, index.row() + 1)) {
        line->setText(m_grid->cellText(index.column() + 1, index.row() + 1));
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const int sel = index.data(RoleComboCurSel).toInt();
        if (combo->isEditable()) combo->setEditText(index.data(Qt::EditRole).toString());
        combo->setCurrentIndex(sel);
        // setCurrentIndex() replaces the edit text with the chosen entry, or clears it for -1, so
        // text that is not in the list has to be put back afterwards.
        if (combo->isEditable()) combo->setEditText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void SpreadGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && m_grid->sourceOf(index.column() + 1, index.row() + 1)) {
        m_grid->sourceEdited(index.column() + 1, index.row() + 1, line->text());
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Both read before either is stored: each change of the cell puts the cell back into
        // the open editor.
        const QString text = combo->currentText();
        // Typing need not move the current index, so an editable combo looks its text up: with the
        // entries A and B, "B" gives 1 and "X" gives -1.
        const int sel = combo->isEditable() ? combo->findText(text, Qt::MatchExactly) : combo->currentIndex();
        model->setData(index, text, Qt::EditRole);
        model->setData(index, sel, RoleComboCurSel);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void SpreadGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // The base class deletes the editor later, so the pointer is cleared now or EditMode() would
    // still report it open. The comparison keeps a different, newer editor.
    if (m_open == editor) m_open = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool SpreadGridDelegate::eventFilter(QObject* watched, QEvent* event) {
    // Returning true stops a swallowed key before the editor sees it and before the base class can
    // treat Enter, Tab or Escape as commit or cancel.
    if (event->type() == QEvent::KeyPress && !m_grid->filterKey(static_cast<QKeyEvent*>(event))) return true;
    return QStyledItemDelegate::eventFilter(watched, event);
}

}  // namespace platform::grid
