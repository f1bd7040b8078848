#pragma once
// The cell editors of a SpreadGrid: a line editor for text cells, a combo box for combo
// cells; both pass their keys through the grid's key events and report typing. The cells of
// the grid's CellSource are painted, edited and locked from the source.
#include <QPointer>
#include <QStyledItemDelegate>

namespace platform::grid {

class SpreadGrid;

// Item data roles that hold a cell's grid properties.
enum CellRole {
    RoleCellType = Qt::UserRole + 1,
    RoleComboList,
    RoleComboEditable,
    RoleComboCurSel,
    RoleLocked,
    RoleBackColor,
    RoleForeColor,
};

class SpreadGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SpreadGridDelegate(SpreadGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // The editor open now, or null.
    QWidget* openEditor() const { return m_open; }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SpreadGrid* m_grid;
    mutable QPointer<QWidget> m_open;
};

}  // namespace platform::grid
