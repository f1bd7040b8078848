#pragma once
// The spreadsheet grid of the panes, dialogs and wizards. Callers point at cells by
// setting Row and Col, then read or set a cell property; -1 addresses every data row or
// column (from 1, so headings survive a clear). Row 0 is the header row, column 0 the
// row headers; data rows and columns count from 1. Typed accessors serve new code.
// A grid may take the data cells it holds no cell of its own for from a CellSource, which
// paints and edits them without a cell object per cell.
#include "platform/automation/IDispatchById.h"
#include "platform/grid/CellSource.h"

#include <QImage>
#include <QPointer>
#include <QTableWidget>
#include <cstdint>
#include <map>
#include <memory>

namespace platform::grid {

class SpreadGridDelegate;

class SpreadGrid : public QTableWidget, public automation::IDispatchById {
    Q_OBJECT
public:
    enum CellTypes { TypeEdit = 0, TypeStaticText = 1, TypePicture = 2, TypeCheckBox = 3, TypeComboBox = 4 };
    enum Actions { ActionActiveCell = 0, ActionDeleteRow = 5, ActionClearText = 12 };
    enum UnitTypes { UnitNormal = 0, UnitTwips = 2 };
    // Dispatch ids of the members reached by late binding.
    enum DispatchIds : std::int32_t {
        DispAction = 1, DispCol = 22, DispMaxRows = 34, DispMaxCols = 67, DispRow = 102, DispColHeaderValue = 168,
        DispText = -517
    };

    explicit SpreadGrid(QWidget* parent = nullptr);
    ~SpreadGrid() override;

    int MaxRows() const { return rowCount(); }
    void setMaxRows(int rows);
    int MaxCols() const { return columnCount(); }
    void setMaxCols(int cols);

    // The pointer.
    int Row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    int Col() const { return m_col; }
    void setCol(int col) { m_col = col; }

    // Properties of the pointed cells (reads take the first pointed cell).
    QString Text() const;
    void setText(const QString& text);
    int CellType() const;
    void setCellType(int type);
    // Check boxes: "1" ticked, "0" or "" not; other cells: their text.
    QString Value() const;
    void setValue(const QString& value);
    QString TypeComboBoxList() const;
    void setTypeComboBoxList(const QString& tabSeparated);
    bool TypeComboBoxEditable() const;
    void setTypeComboBoxEditable(bool editable);
    int TypeComboBoxCurSel() const;
    void setTypeComboBoxCurSel(int index);
    QImage TypePictPicture() const;
    void setTypePictPicture(const QImage& picture);
    bool Lock() const;
    void setLock(bool locked);
    std::uint32_t BackColor() const;
    void setBackColor(std::uint32_t ole);
    std::uint32_t ForeColor() const;
    void setForeColor(std::uint32_t ole);

    // Grid-wide: locked cells are uneditable only while Protect is on.
    bool Protect() const { return m_protect; }
    void setProtect(bool on);
    std::uint32_t LockBackColor() const { return m_lockBackColor; }
    void setLockBackColor(std::uint32_t ole);
    std::uint32_t LockForeColor() const { return m_lockForeColor; }
    void setLockForeColor(std::uint32_t ole);

    // Widths in characters of the grid font, or twips with UnitType 2; 0 hides.
    int UnitType() const { return m_unitType; }
    void setUnitType(int unitType) { m_unitType = unitType; }
    double ColWidth(int col) const;
    void setColWidth(int col, double width);
    double RowHeight(int row) const;
    void setRowHeight(int row, double height);
    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    bool RowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    bool DisplayColHeaders() const;
    void setDisplayColHeaders(bool shown);
    bool DisplayRowHeaders() const;
    void setDisplayRowHeaders(bool shown);

    int ActiveRow() const;
    int ActiveCol() const;
    void SetActiveCell(int col, int row);
    // First and last row of the selected block, -1 when none.
    int SelBlockRow() const;
    int SelBlockRow2() const;
    bool IsBlockSelected() const;

    // 0 makes the pointed cell active, 5 deletes the pointed row (the rows below move up,
    // the count stays), 12 clears the texts of the pointed cells.
    void setAction(int action);
    // The last row holding any text, 0 when none.
    int DataRowCnt() const;
    // True while a cell editor is open; setting False commits it, True opens one.
    bool EditMode() const;
    void setEditMode(bool on);
    // A value stored per column without visible effect.
    automation::Variant ColumnHeaderValue(int col) const;
    void setColumnHeaderValue(int col, const automation::Variant& value);
    void Refresh() { viewport()->update(); }

    // The source of the data cells without a cell of their own, for as long as owner lives
    // (null for none); a cell set from code keeps its own text.
    void setCellSource(CellSource* source, QObject* owner);
    using QTableWidget::edit;

    // Typed access to one cell.
    QString cellText(int col, int row) const;
    void setCellText(int col, int row, const QString& text);
    int cellType(int col, int row) const;
    void setCellType(int col, int row, int type);

    automation::Variant invoke(std::int32_t id, automation::Invoke kind, std::vector<automation::Variant>& args) override;

signals:
    void Click(int col, int row);
    void DblClick(int col, int row);
    // An edit committed by the user or a combo choice.
    void Change(int col, int row);
    // Typing in an open cell editor.
    void EditChange(int col, int row);
    // A handler may set *keyCode or *keyAscii to 0 to swallow the key.
    void KeyDown(int* keyCode, int shift);
    void KeyPress(int* keyAscii);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class SpreadGridDelegate;
    struct Span { int firstCol, lastCol, firstRow, lastRow; };
    Span pointed() const;
    template <typename F>
    void forPointed(F&& f);
    QTableWidgetItem* cell(int col, int row);
    const QTableWidgetItem* cellIfAny(int col, int row) const;
    void applyFlags(QTableWidgetItem* item) const;
    void applyLockColours(QTableWidgetItem* item) const;
    bool isLocked(const QTableWidgetItem* item) const;
    // The source answering for a data cell (1-based), or null when the cell is its own.
    CellSource* sourceOf(int col, int row) const;
    // A user's edit of a source's cell.
    void sourceEdited(int col, int row, const QString& text);
    void checkRange(int col, int row) const;
    // Runs a key through the handlers; false when a handler swallowed it.
    bool filterKey(QKeyEvent* e);
    void commitEditor();

    SpreadGridDelegate* m_delegate;
    int m_row = 1;
    int m_col = 1;
    bool m_protect = true;
    std::uint32_t m_lockBackColor;
    std::uint32_t m_lockForeColor;
    int m_unitType = UnitNormal;
    int m_fromCode = 0;
    std::map<int, automation::Variant> m_columnHeaderValues;
    std::unique_ptr<QTableWidgetItem> m_newCell;  // what a new data cell is made from
    CellSource* m_source = nullptr;
    QPointer<QObject> m_sourceOwner;
};

}  // namespace platform::grid
