#pragma once
// The Table wizard: a grid of cell buttons on which the user sets the counts, merges cells and
// gives each cell its properties, a page of the whole table's properties, and the table's HTML.
#include "codewizards/CodeWizardWindow.h"
#include "codewizards/TableModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

namespace commoncontrols {
class ToolBar;
class UpDown;
}  // namespace commoncontrols

namespace codewizards {

// A cell button of the table area: a raised box the user clicks to select its cell.
class TableCellButton : public QFrame {
    Q_OBJECT
public:
    explicit TableCellButton(QWidget* parent);
    std::uint32_t BackColor() const { return m_back; }
    void setBackColor(std::uint32_t colour);
    void setForeColor(std::uint32_t colour);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    std::uint32_t m_back = 0x8000000Fu;
};

class frmTableWizard : public CodeWizardWindow {
    Q_OBJECT
public:
    frmTableWizard();

    // The table's HTML after Finish; "" after Cancel or the close box.
    static QString Start();
    // The Color wizard without its last page; true with the colour chosen.
    static bool GetColor(std::int32_t& lColor);

    TableModel& cells() { return m_cells; }
    TableCellButton* CellButton(int col, int row) const;
    int SelectedCol() const { return m_selectedCol; }
    int SelectedRow() const { return m_selectedRow; }
    // Selects the cell as a click on its button does.
    void SelectCell(int col, int row);

    QFrame* grpTable;
    QFrame* shpSelection;
    QLineEdit* txtCols;
    QLineEdit* txtRows;
    commoncontrols::UpDown* UpDown1;
    commoncontrols::UpDown* UpDown2;
    commoncontrols::ToolBar* tlbColumn;
    commoncontrols::ToolBar* tlbRow;
    QLineEdit* txtWidth;
    QLineEdit* txtHeight;
    QRadioButton* optWidthUnit[2];
    QRadioButton* optHeightUnit[2];
    QComboBox* cmbHorizontal;
    QComboBox* cmbVertical;
    QLineEdit* txtId;
    QLineEdit* txtTitle;
    QCheckBox* chkBackgroundColor;
    QCheckBox* chkBorderColor;
    QCheckBox* chkBorderColorDark;
    QCheckBox* chkBorderColorLight;
    QFrame* grpBackgroundColor;
    QFrame* grpBorderColor;
    QFrame* grpBorderDark;
    QFrame* grpBorderLight;
    QPushButton* butBackgroundColor;
    QPushButton* butBorderColor;
    QPushButton* butBorderDark;
    QPushButton* butBorderLight;
    QCheckBox* chkNoWrap;

    QLineEdit* txtTableWidth;
    QLineEdit* txtTableHeight;
    QRadioButton* optTableWidthUnit[2];
    QRadioButton* optTableHeightUnit[2];
    QLineEdit* txtCellPadding;
    QLineEdit* txtCellSpacing;
    QLineEdit* txtBorder;
    commoncontrols::UpDown* UpDown3;
    commoncontrols::UpDown* UpDown4;
    commoncontrols::UpDown* UpDown5;
    QComboBox* cmbTableAlign;
    QLineEdit* txtTableId;
    QLineEdit* txtTableTitle;
    QCheckBox* chkTableBackgroundColor;
    QCheckBox* chkTableBorderColor;
    QCheckBox* chkTableBorderColorDark;
    QCheckBox* chkTableBorderColorLight;
    QFrame* grpTableBackgroundColor;
    QFrame* grpTableBorderColor;
    QFrame* grpTableBorderColorDark;
    QFrame* grpTableBorderColorLight;
    QPushButton* butTableBackgroundColor;
    QPushButton* butTableBorderColor;
    QPushButton* butTableBorderColorDark;
    QPushButton* butTableBorderColorLight;

protected:
    void Form_Load() override;

private:
    void build();
    void wire();
    void InitCells();
    void DrawTable();
    void SetSelectionBox();
    void SetCellProperties();
    void countsChanged();
    void spanButton(const QString& key);
    TableCell& selected() { return m_cells.Cell(m_selectedCol, m_selectedRow); }
    void ProcessButtonColorClick(QString& sColor, QFrame* swatch, TableCellButton* cell);
    TableProperties tableProperties() const;
    void Wizard1_FinishClick();
    QFrame* colourRow(const QString& caption, const char* check, const char* swatchName, const char* button, int left,
                      int top, QCheckBox*& chk, QPushButton*& but);

    TableModel m_cells;
    std::vector<TableCellButton*> grpCell;  // element (c - 1) x rows + (r - 1)
    int m_selectedCol = 1;
    int m_selectedRow = 1;
    bool m_updateCells = true;
    QString m_tableCode;
};

}  // namespace codewizards
