/*
 * Keeps one line edit per field in step with the data control in both directions. Signals from the
 * control lead to showCurrent, which fills the editors; typing leads to onEdited, which opens an
 * edit if none is open and stores the text as a pending value. There are no fields until Rebind
 * has run, and the constructor leaves that first build to the reset signal or the caller.
 */
#include "platform/grid/FormView.h"

#include "platform/grid/DataControl.h"
#include "platform/ui/Error.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace platform::grid {

bool FormView::Field::Locked() const { return m_edit->isReadOnly(); }
void FormView::Field::setLocked(bool locked) { m_edit->setReadOnly(locked); }
QString FormView::Field::RawText() const { return m_edit->text(); }
void FormView::Field::setRawText(const QString& text) { m_edit->setText(text); }

FormView::FormView(DataControl& data, QWidget* parent) : QScrollArea(parent), m_data(data), m_panel(new QWidget) {
    setWidgetResizable(true);
    setWidget(m_panel);
    new QFormLayout(m_panel);
    connect(&m_data, &DataControl::reset, this, &FormView::Rebind);
    connect(&m_data, &DataControl::currentChanged, this, &FormView::showCurrent);
    connect(&m_data, &DataControl::rowChanged, this, [this](int row) {
        if (row == m_data.CurrentRow()) showCurrent();
    });
    connect(&m_data, &DataControl::editModeChanged, this, &FormView::showCurrent);
}

FormView::Field& FormView::Fields(int index) {
    if (index < 0 || index >= Count()) throw Error(err::IndexOutOfBounds, QStringLiteral("FormView"), QStringLiteral("Invalid index"));
    return m_fields[static_cast<size_t>(index)];
}

void FormView::Rebind() {
    auto* layout = static_cast<QFormLayout*>(m_panel->layout());
    while (layout->rowCount() > 0) layout->removeRow(0);
    // removeRow deletes the row's label and editor, so the old entries can no longer be used; a
    // Field reference taken earlier ends here too.
    m_fields.clear();
    for (int c = 0; c < m_data.FieldCount(); ++c) {
        Field f;
        f.m_column = c;
        f.m_dataField = m_data.FieldName(c);
        f.m_label = new QLabel(f.m_dataField, m_panel);
        f.m_edit = new QLineEdit(m_panel);
        f.m_edit->setObjectName(f.m_dataField);
        // textEdited comes from typing only, not from setText, so filling an editor in code starts
        // no edit.
        connect(f.m_edit, &QLineEdit::textEdited, this, [this, c](const QString& text) { onEdited(c, text); });
        layout->addRow(f.m_label, f.m_edit);
        m_fields.push_back(f);
    }
    showCurrent();
    emit RequestUnboundFields();
}

void FormView::showCurrent() {
    m_showing = true;
    const bool adding = m_data.EditMode() == DataControl::EditAdd;
    const int row = adding ? m_data.PendingRow() : m_data.CurrentRow();
    for (Field& f : m_fields) {
        if (static_cast<int>(f.m_column) >= m_data.FieldCount()) continue;
        const QVariant v = row >= 0 ? m_data.value(row, f.m_column) : QVariant();
        // Setting equal text would still move the cursor to the end, which would disturb someone
        // typing in the middle of a field.
        if (f.m_edit->text() != DisplayText(v)) f.m_edit->setText(DisplayText(v));
    }
    m_showing = false;
}

void FormView::onEdited(int column, const QString& text) {
    if (m_showing) return;
    try {
        if (m_data.EditMode() == DataControl::EditNone) m_data.Edit(m_data.CurrentRow());
        // An emptied field is stored as Null, not as an empty string.
        m_data.setPendingValue(column, text.isEmpty() ? QVariant() : QVariant(text));
    } catch (const Error&) {
        // Nothing to edit: the field shows the record again.
        showCurrent();
    }
}

}  // namespace platform::grid
