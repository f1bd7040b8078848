/*
 * Answers a view's questions straight from the data control, keeping only the row and column
 * counts last announced. A typed text goes out through edited and changes nothing here. sync()
 * must follow a change in the control's records or fields, because the view goes by the old counts
 * until then.
 */
#include "platform/grid/RecordsetModel.h"

#include "platform/grid/DataControl.h"
#include "platform/ui/Error.h"

#include <algorithm>

namespace platform::grid {

RecordsetModel::RecordsetModel(DataControl& data, QObject* parent) : QAbstractTableModel(parent), m_data(data) {}

int RecordsetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int RecordsetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cols; }

bool RecordsetModel::newRecordRow() const { return m_data.Updatable() && m_data.AllRowsKnown(); }

QString RecordsetModel::text(int row, int col) const {
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols) return QString();
    // With 10 records, row 10 is the new record's and has a value to read only while one is being
    // added.
    if (row == m_data.RecordCount() && m_data.EditMode() != DataControl::EditAdd) return QString();
    return DisplayText(m_data.value(row, col));
}

bool RecordsetModel::locked(int col) const { return !m_data.Updatable() || m_data.IsAutoIncrement(col); }

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
    // Painting asks for the cells: a record that cannot be read (the database gone) shows empty.
    try {
        return text(index.row(), index.column());
    } catch (const Error&) {
        return QString();
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Horizontal) return section < m_cols ? QVariant(m_data.FieldName(section)) : QVariant();
    if (section < 0 || section >= m_rows) return QVariant();
    if (section == m_data.RecordCount()) return QStringLiteral("*");
    return section + 1;
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!locked(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    // True means the text was handed on, not that it was stored; no dataChanged is raised here.
    emit edited(index.row(), index.column(), value.toString());
    return true;
}

void RecordsetModel::sync() {
    const int cols = m_data.FieldCount();
    // Ten records that take changes, all known, give 11 rows; without fields there are none.
    const int rows = cols == 0 ? 0 : m_data.RecordCount() + (newRecordRow() ? 1 : 0);
    // Rows leave and join at the end, whichever record changed: deleting one of ten takes 11 rows
    // to 10 and removes row 10. The dataChanged below then repaints the shifted records. Each
    // count changes between its begin and end call, as Qt requires.
    if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    if (cols < m_cols) {
        beginRemoveColumns(QModelIndex(), cols, m_cols - 1);
        m_cols = cols;
        endRemoveColumns();
    }
    if (cols > m_cols) {
        beginInsertColumns(QModelIndex(), m_cols, cols - 1);
        m_cols = cols;
        endInsertColumns();
    }
    if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
    if (m_rows > 0 && m_cols > 0) emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
    if (m_cols > 0) emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
    // The last rows' headings: the new record's mark moves down as records join.
    if (m_rows > 0) emit headerDataChanged(Qt::Vertical, std::max(0, m_rows - 2), m_rows - 1);
}

}  // namespace platform::grid
