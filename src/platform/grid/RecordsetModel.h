#pragma once
// The records of a data control as a table model: one column per field, one row per record
// known and, once every record is known and the records take changes, a last row for a new
// record (headed "*"). No cell is held: the rows are read from the data control as the view
// paints them, so the number of records costs nothing but the header's sections.
#include <QAbstractTableModel>
#include <QString>

namespace platform::grid {

class DataControl;

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(DataControl& data, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A typed text: handed on through edited, never written here.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The cell's text as shown: "" for Null, and for the new-record row until a new record is
    // being added.
    QString text(int row, int col) const;
    bool locked(int col) const;
    // Whether the last row is the new record's.
    bool newRecordRow() const;
    // Brings the rows and columns to the data control's: rows and columns that stay keep their
    // place (and the view its current cell, its column widths and its scroll position), those
    // gone are removed, new ones added, and every cell is painted anew.
    void sync();

signals:
    // The user committed a changed text into a cell (0-based).
    void edited(int row, int col, const QString& text);

private:
    DataControl& m_data;
    int m_rows = 0;
    int m_cols = 0;
};

}  // namespace platform::grid
