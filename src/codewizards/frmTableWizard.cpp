/*
 * Runs a two-page wizard that designs a table and returns its code as text. The first page shows
 * the cells as buttons: the selected cell's properties fill the fields, and the field handlers
 * write changes straight back into m_cells. The second page is read only on Finish, when
 * tableProperties collects it and GetTableCode joins it with the cells. After a change of the
 * counts the order is Resize, InitCells, DrawTable, because the buttons in grpCell must match the
 * model before they are placed. m_updateCells is false while code fills the fields.
 */
#include "codewizards/frmTableWizard.h"

#include "codewizards/frmWizardColor.h"
#include "platform/commoncontrols/ToolBar.h"
#include "platform/commoncontrols/UpDown.h"
#include "platform/ui/Colors.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/modShared.h"

#include <QButtonGroup>
#include <QMouseEvent>

namespace codewizards {

using platform::ui::Twips;
using vellumkit::VellumUtility;

namespace {

constexpr int kLeft = 4560, kField = 6000;
// Gives the top of a field row in twips, 390 apart: row(0) is 1300 and row(10) is 5200. Both pages
// use it, so a change here moves the fields of both.
int row(int i) { return 1300 + 390 * i; }

// Colours are stored in the cells as signed decimal text, so a system colour with its top bit set
// turns negative: 0x8000000F is kept as "-2147483633".
QString colourNumber(std::uint32_t colour) { return QString::number(static_cast<std::int32_t>(colour)); }
// Reverses colourNumber: "-2147483633" is read as a 64-bit number and cut to 32 bits, which gives
// 0x8000000F again. An empty or unreadable text gives 0.
std::uint32_t colourOf(const QString& number) { return static_cast<std::uint32_t>(number.toLongLong()); }

}  // namespace

TableCellButton::TableCellButton(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(1);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    // Sends the initial colour through the setter, so that the widget is painted in the colour
    // BackColor reports.
    setBackColor(m_back);
}

void TableCellButton::setBackColor(std::uint32_t colour) {
    m_back = colour;
    setSwatchColour(this, colour);
}

// Changes only the text role of a copy of the palette, so the background that setBackColor has set
// is kept.
void TableCellButton::setForeColor(std::uint32_t colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, platform::ui::oleToQColor(colour, p));
    setPalette(p);
}

// Reports the press itself, not the release. The base class still works on this object after the
// signal, so a directly connected handler must not delete the button; SelectCell only moves the
// selection.
void TableCellButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit clicked();
    QFrame::mousePressEvent(e);
}

// wire comes last: the values that build puts into the fields then raise no handlers, which would
// otherwise reach for cells that are not set up yet.
frmTableWizard::frmTableWizard() : CodeWizardWindow("frmTableWizard", QStringLiteral("Table Wizard"), 192, 9000, 6900) {
    build();
    finishDesign(wizardframe::wzTop);
    wire();
}

// Builds a check box, a colour swatch and a "..." button in one row. The box and button come back
// through the reference parameters and the swatch as the result. The button starts disabled,
// matching the unticked box; the toggled handlers in wire keep the two in step.
QFrame* frmTableWizard::colourRow(const QString& caption, const char* check, const char* swatchName, const char* button,
                                  int left, int top, QCheckBox*& chk, QPushButton*& but) {
    chk = place(new QCheckBox(caption), check, left, top, 2200, 300);
    auto* swatch = new QFrame;
    swatch->setFrameShape(QFrame::Box);
    swatch->setFrameShadow(QFrame::Sunken);
    place(swatch, swatchName, left + 2300, top, 600, 300);
    setSwatchColour(swatch, 0x8000000Fu);
    but = place(new QPushButton(QStringLiteral("...")), button, left + 3000, top, 400, 300);
    // Push buttons in a dialog are auto-default in Qt, so without this the Enter key could open
    // the colour window.
    but->setAutoDefault(false);
    but->setEnabled(false);
    return swatch;
}

// Creates the controls of both pages and connects nothing. The order of the calls matters, since
// what is placed after a beginPage call belongs to that page.
void frmTableWizard::build() {
    beginPage({QStringLiteral("page1"), QStringLiteral("Cell"), true, false, QStringLiteral("wiz")});
    heading(QStringLiteral("Cell Properties"), 240, 820);
    label(QStringLiteral("Set properties for each cell: first select the cell to the left, then set the properties to "
                         "the right."),
          240, 1080, 8500);
    grpTable = place(new QFrame, "grpTable", 240, 1500, 3975, 3150);
    grpTable->setFrameShape(QFrame::StyledPanel);
    grpTable->setFrameShadow(QFrame::Sunken);
    shpSelection = new QFrame(grpTable);
    shpSelection->setObjectName(QStringLiteral("shpSelection"));
    shpSelection->setStyleSheet(QStringLiteral("QFrame#shpSelection { border: 2px dotted palette(highlight); }"));
    // The selection frame lies on top of the selected cell, so it has to let mouse presses through
    // to the button below.
    shpSelection->setAttribute(Qt::WA_TransparentForMouseEvents);

    label(QStringLiteral("Columns"), 240, 4830, 900);
    UpDown1 = place(new commoncontrols::UpDown(nullptr, QStringLiteral("txtCols")), "UpDown1", 1200, 4790, 900, 315);
    txtCols = UpDown1->Buddy();
    tlbColumn = place(new commoncontrols::ToolBar, "tlbColumn", 2250, 4760, 1500, 375);
    label(QStringLiteral("Rows"), 240, 5280, 900);
    UpDown2 = place(new commoncontrols::UpDown(nullptr, QStringLiteral("txtRows")), "UpDown2", 1200, 5240, 900, 315);
    txtRows = UpDown2->Buddy();
    tlbRow = place(new commoncontrols::ToolBar, "tlbRow", 2250, 5210, 1500, 375);
    // Both counts run from 1 to 10, so a table has at least one cell and cell (1, 1), which is
    // selected after a change of the counts, exists.
    for (commoncontrols::UpDown* up : {UpDown1, UpDown2}) {
        up->setMin(1);
        up->setMax(10);
        up->setValue(5);
    }
    tlbColumn->Add(QStringLiteral("removecolumn"), QStringLiteral("\u2190")).setToolTipText(QStringLiteral("Narrower"));
    tlbColumn->Add(QStringLiteral("addcolumn"), QStringLiteral("\u2192")).setToolTipText(QStringLiteral("Wider"));
    tlbRow->Add(QStringLiteral("removerow"), QStringLiteral("\u2191")).setToolTipText(QStringLiteral("Lower"));
    tlbRow->Add(QStringLiteral("addrow"), QStringLiteral("\u2193")).setToolTipText(QStringLiteral("Higher"));

    auto* line = place(new QFrame, "Line1", 4400, 1500, 30, 4300);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    label(QStringLiteral("Width"), kLeft, row(0) + 30, 1400);
    txtWidth = place(new QLineEdit, "txtWidth", kField, row(0), 900, 315);
    // The index of the option is the unit as the cell stores it: 0 for pixels, 1 for percent.
    optWidthUnit[0] = place(new QRadioButton(QStringLiteral("&pixels")), "optWidthUnit", kField + 1000, row(0), 900, 300, 0);
    optWidthUnit[1] = place(new QRadioButton(QStringLiteral("%")), "optWidthUnit", kField + 1950, row(0), 600, 300, 1);
    label(QStringLiteral("Height"), kLeft, row(1) + 30, 1400);
    txtHeight = place(new QLineEdit, "txtHeight", kField, row(1), 900, 315);
    optHeightUnit[0] = place(new QRadioButton(QStringLiteral("p&ixels")), "optHeightUnit", kField + 1000, row(1), 900, 300, 0);
    optHeightUnit[1] = place(new QRadioButton(QStringLiteral("%")), "optHeightUnit", kField + 1950, row(1), 600, 300, 1);
    label(QStringLiteral("Horizontal alignment"), kLeft, row(2) + 30, 1450);
    cmbHorizontal = place(new QComboBox, "cmbHorizontal", kField, row(2), 1800, 315);
    // The cell stores the index of the entry, not its text, with 0 for no alignment. Reordering or
    // inserting entries would change the meaning of the stored numbers.
    cmbHorizontal->addItems({QString(), QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")});
    label(QStringLiteral("Vertical alignment"), kLeft, row(3) + 30, 1450);
    cmbVertical = place(new QComboBox, "cmbVertical", kField, row(3), 1800, 315);
    cmbVertical->addItems({QString(), QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom"),
                           QStringLiteral("baseline")});
    label(QStringLiteral("Id"), kLeft, row(4) + 30, 1400);
    txtId = place(new QLineEdit, "txtId", kField, row(4), 2700, 315);
    label(QStringLiteral("Title"), kLeft, row(5) + 30, 1400);
    txtTitle = place(new QLineEdit, "txtTitle", kField, row(5), 2700, 315);
    grpBackgroundColor = colourRow(QStringLiteral("Bac&kground color"), "chkBackgroundColor", "grpBackgroundColor",
                                   "butBackgroundColor", kLeft, row(6), chkBackgroundColor, butBackgroundColor);
    grpBorderColor = colourRow(QStringLiteral("B&order color"), "chkBorderColor", "grpBorderColor", "butBorderColor",
                               kLeft, row(7), chkBorderColor, butBorderColor);
    grpBorderDark = colourRow(QStringLiteral("Bo&rder color, dark"), "chkBorderColorDark", "grpBorderDark",
                              "butBorderDark", kLeft, row(8), chkBorderColorDark, butBorderDark);
    grpBorderLight = colourRow(QStringLiteral("Bord&er color, light"), "chkBorderColorLight", "grpBorderLight",
                               "butBorderLight", kLeft, row(9), chkBorderColorLight, butBorderLight);
    chkNoWrap = place(new QCheckBox(QStringLiteral("No &wrap")), "chkNoWrap", kLeft, row(10), 2200, 300);

    beginPage({QStringLiteral("page2"), QStringLiteral("General properties"), true, false});
    heading(QStringLiteral("General Properties"), 240, 820);
    label(QStringLiteral("Set the properties for the whole table."), 240, 1080, 8500);
    constexpr int l = 240, f = 1700;
    label(QStringLiteral("Width"), l, row(0) + 30, 1400);
    txtTableWidth = place(new QLineEdit, "txtTableWidth", f, row(0), 900, 315);
    optTableWidthUnit[0] = place(new QRadioButton(QStringLiteral("pi&xels")), "optTableWidthUnit", f + 1000, row(0), 900, 300, 0);
    optTableWidthUnit[1] = place(new QRadioButton(QStringLiteral("%")), "optTableWidthUnit", f + 1950, row(0), 600, 300, 1);
    label(QStringLiteral("Height"), l, row(1) + 30, 1400);
    txtTableHeight = place(new QLineEdit, "txtTableHeight", f, row(1), 900, 315);
    optTableHeightUnit[0] = place(new QRadioButton(QStringLiteral("pixel&s")), "optTableHeightUnit", f + 1000, row(1), 900, 300, 0);
    optTableHeightUnit[1] = place(new QRadioButton(QStringLiteral("%")), "optTableHeightUnit", f + 1950, row(1), 600, 300, 1);
    optTableWidthUnit[0]->setChecked(true);
    optTableHeightUnit[0]->setChecked(true);
    // The table holds the addresses of the member pointers, so one loop can create the three
    // number fields and fill in both the control and its text box.
    const struct {
        const char* caption;
        const char* box;
        const char* up;
        commoncontrols::UpDown** upDown;
        QLineEdit** text;
    } counts[] = {{"Cellpadding", "txtCellPadding", "UpDown3", &UpDown3, &txtCellPadding},
                  {"Cellspacing", "txtCellSpacing", "UpDown4", &UpDown4, &txtCellSpacing},
                  {"Border", "txtBorder", "UpDown5", &UpDown5, &txtBorder}};
    int i = 2;
    for (const auto& c : counts) {
        label(QString::fromLatin1(c.caption), l, row(i) + 30, 1400);
        auto* up = place(new commoncontrols::UpDown(nullptr, QString::fromLatin1(c.box)), c.up, f, row(i), 900, 315);
        // Empty until the arrows first give a number.
        up->setMin(-1);
        up->setMax(30);
        up->setSpecialValueText(QStringLiteral(" "));
        // The value -1 means that no number is given. tableProperties turns it into an empty text,
        // which keeps it apart from a chosen 0.
        up->setValue(-1);
        *c.upDown = up;
        *c.text = up->Buddy();
        ++i;
    }
    label(QStringLiteral("Alignment"), l, row(5) + 30, 1400);
    cmbTableAlign = place(new QComboBox, "cmbTableAlign", f, row(5), 1800, 315);
    // Unlike the cell's alignment, this choice is passed on by its text, so the entries must be
    // spelled as the table code expects them.
    cmbTableAlign->addItems({QString(), QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")});
    label(QStringLiteral("Id"), l, row(6) + 30, 1400);
    txtTableId = place(new QLineEdit, "txtTableId", f, row(6), 2700, 315);
    label(QStringLiteral("Title"), l, row(7) + 30, 1400);
    txtTableTitle = place(new QLineEdit, "txtTableTitle", f, row(7), 2700, 315);
    constexpr int c2 = 4900;
    grpTableBackgroundColor = colourRow(QStringLiteral("B&ackground color"), "chkTableBackgroundColor", "grpTableBackgroundColor",
                                        "butTableBackgroundColor", c2, row(0), chkTableBackgroundColor, butTableBackgroundColor);
    grpTableBorderColor = colourRow(QStringLiteral("Bor&der color"), "chkTableBorderColor", "grpTableBorderColor",
                                    "butTableBorderColor", c2, row(1), chkTableBorderColor, butTableBorderColor);
    grpTableBorderColorDark = colourRow(QStringLiteral("Border co&lor, dark"), "chkTableBorderColorDark", "grpTableBorderColorDark",
                                        "butTableBorderColorDark", c2, row(2), chkTableBorderColorDark, butTableBorderColorDark);
    grpTableBorderColorLight = colourRow(QStringLiteral("Border color, li&ght"), "chkTableBorderColorLight",
                                         "grpTableBorderColorLight", "butTableBorderColorLight", c2, row(3),
                                         chkTableBorderColorLight, butTableBorderColorLight);
    // Each pair of unit options is a choice of its own.
    for (QRadioButton** pair : {optWidthUnit, optHeightUnit, optTableWidthUnit, optTableHeightUnit}) {
        // Qt treats radio buttons with a common parent as one exclusive set, so without a group
        // choosing a height unit could clear the width unit.
        auto* group = new QButtonGroup(this);
        group->addButton(pair[0], 0);
        group->addButton(pair[1], 1);
    }
}

// Connects the fields to the model. Handlers that test m_updateCells stay silent while
// SetCellProperties fills the fields; the text fields and the No wrap box have no such test and
// depend on SetCellProperties putting the whole cell back at the end.
void frmTableWizard::wire() {
    connect(UpDown1, &commoncontrols::UpDown::Change, this, [this] { countsChanged(); });
    connect(UpDown2, &commoncontrols::UpDown::Change, this, [this] { countsChanged(); });
    for (commoncontrols::ToolBar* bar : {tlbColumn, tlbRow})
        connect(bar, &commoncontrols::ToolBar::ButtonClick, this,
                [this](commoncontrols::Button& b) { spanButton(b.Key()); });
    // Only the number that LeadingNumber takes from the text is stored; the unit comes from the
    // option buttons beside it.
    connect(txtWidth, &QLineEdit::textChanged, this, [this](const QString& t) { selected().sWidth = LeadingNumber(t); });
    connect(txtHeight, &QLineEdit::textChanged, this, [this](const QString& t) { selected().sHeight = LeadingNumber(t); });
    for (int i = 0; i < 2; ++i) {
        // toggled fires for the button that goes off as well as for the one that goes on; testing
        // on lets only the new choice write its index.
        connect(optWidthUnit[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && m_updateCells) selected().lWidthUnit = i;
        });
        connect(optHeightUnit[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && m_updateCells) selected().lHeightUnit = i;
        });
    }
    connect(cmbHorizontal, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_updateCells) selected().lHorizontalAlign = i;
    });
    connect(cmbVertical, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_updateCells) selected().lVerticalAlign = i;
    });
    connect(txtId, &QLineEdit::textChanged, this, [this](const QString& t) { selected().sId = t; });
    connect(txtTitle, &QLineEdit::textChanged, this, [this](const QString& t) { selected().sTitle = t; });
    connect(chkBackgroundColor, &QCheckBox::toggled, this, [this](bool on) {
        TableCell& cell = selected();
        cell.bBackgroundColor = on;
        // A cell without a colour gets the button face, so there is always a number to paint and
        // to write. The colour stays stored when the box is unticked, and ticking it again brings
        // it back.
        if (cell.sBackgroundColor.isEmpty()) cell.sBackgroundColor = kButtonFaceText;
        if (TableCellButton* b = CellButton(m_selectedCol, m_selectedRow))
            b->setBackColor(on ? colourOf(cell.sBackgroundColor) : 0x8000000Fu);
        butBackgroundColor->setEnabled(on);
    });
    // The three border colours differ only in the flag they set, which is passed as a pointer to
    // member. They are not shown in the drawn table, so there is no cell button to repaint.
    const auto flag = [this](QCheckBox* box, QPushButton* button, bool TableCell::*member) {
        connect(box, &QCheckBox::toggled, this, [this, button, member](bool on) {
            selected().*member = on;
            button->setEnabled(on);
        });
    };
    flag(chkBorderColor, butBorderColor, &TableCell::bBorderColor);
    flag(chkBorderColorDark, butBorderDark, &TableCell::bBorderColorDark);
    flag(chkBorderColorLight, butBorderLight, &TableCell::bBorderColorLight);
    connect(chkNoWrap, &QCheckBox::toggled, this, [this](bool on) { selected().bNoWrap = on; });
    connect(butBackgroundColor, &QPushButton::clicked, this, [this] {
        // Passes the cell's own colour text by reference, so the choice is written straight into
        // the model. The cell button goes along as well, because the background is the one colour
        // that the drawn table shows.
        ProcessButtonColorClick(selected().sBackgroundColor, grpBackgroundColor, CellButton(m_selectedCol, m_selectedRow));
    });
    connect(butBorderColor, &QPushButton::clicked, this,
            [this] { ProcessButtonColorClick(selected().sBorderColor, grpBorderColor, nullptr); });
    connect(butBorderDark, &QPushButton::clicked, this,
            [this] { ProcessButtonColorClick(selected().sBorderColorDark, grpBorderDark, nullptr); });
    connect(butBorderLight, &QPushButton::clicked, this,
            [this] { ProcessButtonColorClick(selected().sBorderColorLight, grpBorderLight, nullptr); });
    const struct {
        QCheckBox* box;
        QPushButton* button;
        QFrame* swatch;
    } tableColours[] = {{chkTableBackgroundColor, butTableBackgroundColor, grpTableBackgroundColor},
                        {chkTableBorderColor, butTableBorderColor, grpTableBorderColor},
                        {chkTableBorderColorDark, butTableBorderColorDark, grpTableBorderColorDark},
                        {chkTableBorderColorLight, butTableBorderColorLight, grpTableBorderColorLight}};
    // The table's colours have no text of their own: the swatch holds the chosen colour until
    // tableProperties reads it back. The swatch pointer is copied into the handler because this
    // array is gone by the time a button is clicked.
    for (const auto& t : tableColours) {
        connect(t.box, &QCheckBox::toggled, t.button, &QPushButton::setEnabled);
        connect(t.button, &QPushButton::clicked, this, [this, swatch = t.swatch] {
            QString none;
            ProcessButtonColorClick(none, swatch, nullptr);
        });
    }
    connect(Wizard1, &wizardframe::Wizard::FinishClick, this, [this] { Wizard1_FinishClick(); });
    connect(Wizard1, &wizardframe::Wizard::CancelClick, this, [this] {
        // Cleared before the window closes, so Start returns an empty text after Cancel.
        m_tableCode.clear();
        unload(QDialog::Rejected);
    });
}

// Blocks until the wizard is closed, then returns the code. An empty result means there is nothing
// to insert, either because the user cancelled or because the code could not be built.
QString frmTableWizard::Start() {
    frmTableWizard dlg;
    dlg.showModal();
    return dlg.m_tableCode;
}

// Returns true and changes lColor only when a colour was chosen. The picker works on a copy, so an
// empty answer or an exception leaves the caller's colour as it was.
bool frmTableWizard::GetColor(std::int32_t& lColor) {
    try {
        QString text;
        std::int32_t chosen = lColor;
        frmWizardColor::Start(text, chosen, false);
        if (text.isEmpty()) return false;
        lColor = chosen;
        return true;
    } catch (...) {
        return false;
    }
}

// The buttons must exist before DrawTable places them and SelectCell marks one. Columns and rows
// count from 1.
void frmTableWizard::Form_Load() {
    VellumUtility::PrepareForm(this);
    m_updateCells = true;
    InitCells();
    DrawTable();
    SelectCell(1, 1);
}

// Finds the button by the cell's element number, so grpCell must be in the same order as the
// model's numbering. A negative number becomes a very large one in the cast and so gives null,
// like any other number beyond the end.
TableCellButton* frmTableWizard::CellButton(int col, int row) const {
    const std::size_t e = static_cast<std::size_t>(m_cells.Element(col, row));
    return e < grpCell.size() ? grpCell[e] : nullptr;
}

// Replaces all cell buttons to match the model's counts. They are added column by column: with 5
// rows, cell (1, 5) is at index 4 and cell (2, 1) at index 5.
void frmTableWizard::InitCells() {
    // The selection frame is a child of the selected button and would be deleted with it, so it is
    // moved to the table first. Changing the parent also hides it until SetSelectionBox shows it
    // again.
    shpSelection->setParent(grpTable);
    for (TableCellButton* b : grpCell) delete b;
    grpCell.clear();
    for (int c = 1; c <= m_cells.Cols(); ++c)
        for (int r = 1; r <= m_cells.Rows(); ++r) {
            auto* b = new TableCellButton(grpTable);
            b->setObjectName(QStringLiteral("grpCell"));
            b->setProperty("Index", m_cells.Element(c, r));
            // Column and row are joined by a NUL character and split again in the click handler,
            // so cell (2, 3) has "2" as field 1 and "3" as field 2.
            b->setProperty("Tag", QString::number(c) + QChar(0) + QString::number(r));
            connect(b, &TableCellButton::clicked, this, [this, b] {
                const QString tag = b->property("Tag").toString();
                SelectCell(VellumUtility::Field(tag, 1, QString(QChar(0))).toInt(),
                           VellumUtility::Field(tag, 2, QString(QChar(0))).toInt());
            });
            grpCell.push_back(b);
        }
}

// Works out which cells are covered, sizes the frame and places the buttons. InitCells must have
// run since the last change of the counts, because a button is expected for each cell of the
// model.
void frmTableWizard::DrawTable() {
    m_cells.DetermineVisibility();
    const TableModel::Extent rows = TableModel::RowExtent(m_cells.Rows());
    const TableModel::Extent cols = TableModel::ColExtent(m_cells.Cols());
    const QPoint at = grpTable->pos();
    // The position is read back in twips and set again unchanged, so only the size of the frame
    // follows the number of rows and columns.
    Twips::setGeometryTwips(grpTable, Twips::fromPxX(at.x(), grpTable), Twips::fromPxY(at.y(), grpTable), cols.area,
                            rows.area);
    for (int c = 1; c <= m_cells.Cols(); ++c)
        for (int r = 1; r <= m_cells.Rows(); ++r) {
            TableCellButton* b = CellButton(c, r);
            const TableCell& cell = m_cells.Cell(c, r);
            if (!cell.bVisible) {
                b->hide();
                continue;
            }
            // Cell (3, 1) with a column span of 2 starts at 30 plus two cell widths and is two
            // cell widths wide. The 30 twips leave room for the edge of the frame.
            Twips::setGeometryTwips(b, 30 + cols.cell * (c - 1), 30 + rows.cell * (r - 1), cols.cell * cell.lColSpan,
                                    rows.cell * cell.lRowSpan);
            b->show();
        }
    // Selecting again fits the frame to the cell's new size and refreshes the span limits on the
    // toolbar buttons, both of which may have changed with the spans.
    if (CellButton(m_selectedCol, m_selectedRow)) SelectCell(m_selectedCol, m_selectedRow);
}

// Makes a cell the current one, which the field handlers then write to. The position is stored
// first because the calls below work from it.
void frmTableWizard::SelectCell(int col, int row) {
    m_selectedCol = col;
    m_selectedRow = row;
    SetSelectionBox();
    if (TableCellButton* b = CellButton(col, row)) b->setForeColor(VellumUtility::ContrastColor(b->BackColor()));
    // The largest span possible from this column is kept on the button, where spanButton reads it
    // as its limit. The row button works the same way.
    tlbColumn->Buttons(QStringLiteral("addcolumn")).setTag(m_cells.MaxColSpan(col));
    tlbRow->Buttons(QStringLiteral("addrow")).setTag(m_cells.MaxRowSpan(row));
    SetCellProperties();
}

void frmTableWizard::SetSelectionBox() {
    TableCellButton* b = CellButton(m_selectedCol, m_selectedRow);
    if (!b) return;
    shpSelection->setParent(b);
    // Starts 15 twips inside the button and is 45 smaller than it: in a button 600 wide the frame
    // runs from 15 to 570.
    Twips::setGeometryTwips(shpSelection, 15, 15, Twips::fromPxX(b->width(), b) - 45, Twips::fromPxY(b->height(), b) - 45);
    shpSelection->show();
    // Brings the selected button in front of its neighbours, so that they do not cover its edge.
    b->raise();
}

// Fills the fields from the selected cell without changing it. Handlers that are not held back
// write into the cell meanwhile, so the work is done from a copy, which is put back as the last
// step before updates are allowed again.
void frmTableWizard::SetCellProperties() {
    m_updateCells = false;
    const TableCell cell = selected();  // the fields' handlers write back as they are filled
    txtWidth->setText(cell.sWidth);
    txtHeight->setText(cell.sHeight);
    // A unit other than 1 counts as pixels, so one button of each pair is always ticked.
    optHeightUnit[cell.lHeightUnit == 1 ? 1 : 0]->setChecked(true);
    optWidthUnit[cell.lWidthUnit == 1 ? 1 : 0]->setChecked(true);
    cmbHorizontal->setCurrentIndex(cell.lHorizontalAlign);
    cmbVertical->setCurrentIndex(cell.lVerticalAlign);
    txtId->setText(cell.sId);
    txtTitle->setText(cell.sTitle);
    const struct {
        QCheckBox* box;
        QFrame* swatch;
        QPushButton* button;
        bool on;
        QString colour;
    } colours[] = {{chkBackgroundColor, grpBackgroundColor, butBackgroundColor, cell.bBackgroundColor, cell.sBackgroundColor},
                   {chkBorderColor, grpBorderColor, butBorderColor, cell.bBorderColor, cell.sBorderColor},
                   {chkBorderColorDark, grpBorderDark, butBorderDark, cell.bBorderColorDark, cell.sBorderColorDark},
                   {chkBorderColorLight, grpBorderLight, butBorderLight, cell.bBorderColorLight, cell.sBorderColorLight}};
    for (const auto& c : colours) {
        // The toggled handlers would write into the cell and repaint its button. With the signals
        // blocked they do not run, which is why the "..." button is enabled or disabled by hand
        // below.
        const QSignalBlocker quiet(c.box);
        c.box->setChecked(c.on);
        setSwatchColour(c.swatch, colourOf(c.colour));
        c.button->setEnabled(c.on);
    }
    chkNoWrap->setChecked(cell.bNoWrap);
    selected() = cell;
    m_updateCells = true;
}

// Resizes the model first, since InitCells creates one button for each cell of it. The selection
// goes back to (1, 1) before drawing, because DrawTable selects the stored cell again and the old
// one may be gone.
void frmTableWizard::countsChanged() {
    m_cells.Resize(txtCols->text().toInt(), txtRows->text().toInt());
    InitCells();
    m_selectedCol = m_selectedRow = 1;
    DrawTable();
    SelectCell(1, 1);
}

// Widens or narrows the selected cell by one step, never below 1 and never above the limit that
// SelectCell left on the button. With a limit of 3, a span of 2 becomes 3 and a further click
// changes nothing.
void frmTableWizard::spanButton(const QString& key) {
    TableCell& cell = selected();
    if (key == QLatin1String("addcolumn")) {
        if (cell.lColSpan < tlbColumn->Buttons(key).Tag().toInt()) ++cell.lColSpan;
    } else if (key == QLatin1String("removecolumn")) {
        if (cell.lColSpan > 1) --cell.lColSpan;
    } else if (key == QLatin1String("addrow")) {
        if (cell.lRowSpan < tlbRow->Buttons(key).Tag().toInt()) ++cell.lRowSpan;
    } else if (key == QLatin1String("removerow")) {
        if (cell.lRowSpan > 1) --cell.lRowSpan;
    }
    // Needed after a change of span because other cells may become covered or free, and because
    // the limits are worked out again along the way.
    DrawTable();
}

// Opens the colour window on the stored colour and, if one is chosen, updates the text, the swatch
// and, where given, the cell button. sColor refers into the model, so that cell must stay in place
// while the colour window is open.
void frmTableWizard::ProcessButtonColorClick(QString& sColor, QFrame* swatch, TableCellButton* cell) {
    std::int32_t colour = static_cast<std::int32_t>(sColor.toLongLong());
    if (!GetColor(colour)) return;
    sColor = colourNumber(static_cast<std::uint32_t>(colour));
    setSwatchColour(swatch, static_cast<std::uint32_t>(colour));
    if (cell) {
        cell->setBackColor(static_cast<std::uint32_t>(colour));
        // The text colour is chosen again to stand out against the new background.
        cell->setForeColor(VellumUtility::ContrastColor(static_cast<std::uint32_t>(colour)));
    }
}

// Gathers the second page for GetTableCode. Fields left empty are passed on as empty texts, and
// colours whose box is not ticked as no value.
TableProperties frmTableWizard::tableProperties() const {
    TableProperties t;
    const auto count = [](commoncontrols::UpDown* up) { return up->Value() < 0 ? QString() : QString::number(up->Value()); };
    t.border = count(UpDown5);
    t.width = txtTableWidth->text();
    t.widthPercent = optTableWidthUnit[1]->isChecked();
    t.height = txtTableHeight->text();
    t.heightPercent = optTableHeightUnit[1]->isChecked();
    t.cellPadding = count(UpDown3);
    t.cellSpacing = count(UpDown4);
    t.align = cmbTableAlign->currentText();
    t.id = txtTableId->text();
    t.title = txtTableTitle->text();
    // The swatch's palette is the only place where the table's colours are kept, so this relies on
    // setSwatchColour painting through the Window role. A box that is ticked without choosing a
    // colour gives the one colourRow painted at the start.
    const auto swatchColour = [](const QCheckBox* box, const QFrame* swatch) -> std::optional<std::uint32_t> {
        if (!box->isChecked()) return std::nullopt;
        return platform::ui::qColorToOle(swatch->palette().color(QPalette::Window));
    };
    t.backgroundColor = swatchColour(chkTableBackgroundColor, grpTableBackgroundColor);
    t.borderColor = swatchColour(chkTableBorderColor, grpTableBorderColor);
    t.borderColorDark = swatchColour(chkTableBorderColorDark, grpTableBorderColorDark);
    t.borderColorLight = swatchColour(chkTableBorderColorLight, grpTableBorderColorLight);
    return t;
}

// Builds the code from both pages and closes the wizard. It closes after a failure too; the
// cleared text then tells the caller of Start that there is nothing to insert.
void frmTableWizard::Wizard1_FinishClick() {
    try {
        m_tableCode = GetTableCode(tableProperties(), m_cells);
    } catch (const std::exception&) {
        // Nothing goes into the code; the user learns why.
        m_tableCode.clear();
        modShared::ShowErrorBox(QString());
    }
    unload(QDialog::Accepted);
}

}  // namespace codewizards
