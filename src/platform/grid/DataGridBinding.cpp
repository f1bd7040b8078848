#include "platform/grid/DataGridBinding.h"

#include "platform/grid/DataBoundGrid.h"
#include "platform/grid/DataControl.h"
#include "platform/grid/RecordsetModel.h"
#include "platform/ui/Error.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace platform::grid {

DataGridBinding::DataGridBinding(DataBoundGrid& grid, DataControl& data, QObject* parent)
    : QObject(parent), m_grid(grid), m_data(data), m_model(new RecordsetModel(data, this)) {
    m_grid.setModel(m_model);
    m_grid.setSelectionMode(QAbstractItemView::NoSelection);
    connect(m_model, &RecordsetModel::edited, this, &DataGridBinding::edited);
    connect(&m_data, &DataControl::reset, this, &DataGridBinding::Rebind);
    connect(&m_data, &DataControl::rowsAdded, this, [this] {
        const bool was = m_filling;
        m_filling = true;
        m_model->sync();
        m_filling = was;
    });
    connect(&m_data, &DataControl::rowChanged, this, [this] { m_grid.viewport()->update(); });
    connect(&m_grid, &DataBoundGrid::currentCellChanged, this,
            [this](int row, int, int previousRow, int) { onCurrentCellChanged(row, previousRow); });
    connect(&m_grid, &DataBoundGrid::EditChange, this, [this] { setSelectedRows({}); });
    connect(m_grid.verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // While the rows are rebuilt the scroll bar only follows them (a position past the
        // new rows falls back to their end): that is no scroll by the user.
        if (m_filling) return;
        // Scrolled to the end of the records known so far: the rest follows them.
        if (!m_data.AllRowsKnown() && value == m_grid.verticalScrollBar()->maximum()) m_data.ReadAllRows();
    });
    m_viewport = m_grid.viewport();
    m_headerViewport = m_grid.verticalHeader()->viewport();
    m_viewport->installEventFilter(this);
    m_headerViewport->installEventFilter(this);
    // The grid may go first: its viewports then stop being watched at once.
    connect(&m_grid, &QObject::destroyed, this, [this] { removeFilters(); });
    Rebind();
}

DataGridBinding::~DataGridBinding() { removeFilters(); }

void DataGridBinding::removeFilters() {
    if (m_viewport) m_viewport->removeEventFilter(this);
    if (m_headerViewport) m_headerViewport->removeEventFilter(this);
    m_viewport = nullptr;
    m_headerViewport = nullptr;
}

int DataGridBinding::AddNewMode() const { return m_data.EditMode() == DataControl::EditAdd ? 2 : 0; }

void DataGridBinding::Rebind() {
    if (!m_keepSelection) {
        m_selected.clear();
        m_anchor = -1;
    }
    m_filling = true;
    m_model->sync();
    m_filling = false;
    showSelection();
}

void DataGridBinding::setSelectedRows(QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](int r) { return r < 0 || r >= m_data.RecordCount(); });
    // Sizes first: the element comparison of two empty lists hands memcmp no data at all.
    if (rows.size() == m_selected.size() && std::equal(rows.cbegin(), rows.cend(), m_selected.cbegin())) return;
    m_selected = rows;
    if (m_selected.isEmpty()) m_anchor = -1;
    showSelection();
}

void DataGridBinding::showSelection() {
    QItemSelectionModel* model = m_grid.selectionModel();
    if (!model) return;
    QItemSelection selection;
    const int lastColumn = m_model->columnCount() - 1;
    for (int r : m_selected)
        if (lastColumn >= 0) selection.select(m_model->index(r, 0), m_model->index(r, lastColumn));
    model->select(selection, QItemSelectionModel::ClearAndSelect);
}

void DataGridBinding::DeleteFirstSelectedRow() {
    if (m_selected.isEmpty()) return;
    const int row = m_selected.takeFirst();
    for (int& r : m_selected)
        if (r > row) --r;
    // The rows after it move up, and so do their marks.
    m_keepSelection = true;
    try {
        m_data.Delete(row);
    } catch (...) {
        m_keepSelection = false;
        showSelection();
        throw;
    }
    m_keepSelection = false;
    showSelection();
}

void DataGridBinding::pressRowHeader(int row, Qt::KeyboardModifiers modifiers) {
    if (row < 0 || row >= m_model->rowCount()) return;
    QList<int> selected = m_selected;
    const int anchor = m_anchor;
    m_grid.setFocus(Qt::MouseFocusReason);
    // The record becomes the current one, as a click into it makes it; a pending record that
    // cannot be written keeps the current cell on its own row.
    m_grid.setCurrentCell(row, std::max(0, m_grid.currentColumn()));
    if (m_data.EditMode() != DataControl::EditNone || row >= m_data.RecordCount()) {
        setSelectedRows({});
        return;
    }
    if (modifiers & Qt::ControlModifier) {
        if (selected.contains(row)) selected.removeAll(row);
        else selected << row;
        m_anchor = row;
    } else if ((modifiers & Qt::ShiftModifier) && anchor >= 0) {
        selected.clear();
        for (int r = std::min(anchor, row); r <= std::max(anchor, row); ++r) selected << r;
        m_anchor = anchor;
    } else {
        selected = {row};
        m_anchor = row;
    }
    setSelectedRows(selected);
}

void DataGridBinding::edited(int record, int col, const QString& text) {
    if (m_filling) return;
    try {
        if (record == m_data.RecordCount()) {
            if (m_data.EditMode() != DataControl::EditAdd) {
                if (m_data.EditMode() != DataControl::EditNone && !commit()) return;
                m_data.AddNew();
            }
        } else if (m_data.EditMode() == DataControl::EditNone || m_data.PendingRow() != record) {
            if (m_data.EditMode() != DataControl::EditNone && !commit()) return;
            m_data.Edit(record);
        }
        m_data.setPendingValue(col, text.isEmpty() ? QVariant() : QVariant(text));
    } catch (const Error& e) {
        emit dataError(e.description());
    }
    // The cell shows what its record holds now: the typed value once it is pending.
    m_grid.viewport()->update();
}

bool DataGridBinding::commit() {
    if (m_data.EditMode() == DataControl::EditNone) return true;
    const int pending = m_data.PendingRow();
    try {
        m_data.Update();
        return true;
    } catch (const Error& e) {
        emit dataError(e.description());
        // The typed values stay in their cells; the current cell goes back to their row.
        m_restoring = true;
        if (pending >= 0 && pending < m_model->rowCount())
            m_grid.setCurrentCell(pending, std::max(0, m_grid.currentColumn()));
        m_restoring = false;
        return false;
    }
}

void DataGridBinding::onCurrentCellChanged(int row, int previousRow) {
    if (m_restoring || m_filling || m_keepSelection) return;
    setSelectedRows({});
    if (row == previousRow) return;
    if (m_data.EditMode() != DataControl::EditNone && row != m_data.PendingRow()) {
        commit();
        return;
    }
    if (row >= 0 && row < m_data.RecordCount()) m_data.setCurrentRow(row);
}

bool DataGridBinding::eventFilter(QObject* watched, QEvent* event) {
    // Only the presses the binding acts on, and only from the two viewports it watches, as they
    // were at the start: the filter also sees the events of a grid being destroyed, whose
    // members are no longer there to be asked.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return QObject::eventFilter(watched, event);
    if (watched != m_viewport && watched != m_headerViewport) return QObject::eventFilter(watched, event);
    if (watched == m_viewport) {
        if (type == QEvent::MouseButtonPress) setSelectedRows({});
        return QObject::eventFilter(watched, event);
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton)
        pressRowHeader(m_grid.verticalHeader()->logicalIndexAt(mouse->position().toPoint()), mouse->modifiers());
    return true;
}

}  // namespace platform::grid
