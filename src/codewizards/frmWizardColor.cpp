/*
 * Runs a modal dialog in which the user picks one colour and gets it back as text and as a number.
 * The first page sends the user to a web palette, a colour dialog or an imported palette, and each
 * of these leads to a last page that sets the encoding. The pages share m_colour, a number with
 * red in its low byte: the pick handlers store it and then call SetColor, which refreshes the
 * swatches and text boxes of all those pages. Finish turns m_colour into text, and Start copies
 * the result to its caller after the dialog closes.
 */
#include "codewizards/frmWizardColor.h"

#include "codewizards/WebPalette.h"
#include "platform/dao/Recordset.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include <QButtonGroup>
#include <QHeaderView>

namespace codewizards {

using platform::ui::oleToQColor;
using platform::ui::qColorToOle;
using vellumkit::VellumUtility;

namespace {

constexpr int kCell = 180;   // twips of a palette cell
constexpr int kMargin = 60;  // the web grid's narrow margins

// Builds a bare grid of square cells with 1-based columns and rows. The unit type has to be set
// before the sizes, because kCell is in twips: at 96 dpi, 180 twips come to 12 pixels. The grid is
// returned without a parent, and the constructor hands it to place().
platform::grid::SpreadGrid* paletteGrid(int cols, int rows) {
    auto* g = new platform::grid::SpreadGrid;
    g->setMaxCols(cols);
    g->setMaxRows(rows);
    g->setDisplayColHeaders(false);
    g->setDisplayRowHeaders(false);
    g->setUnitType(platform::grid::SpreadGrid::UnitTwips);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's headers have a minimum section size of their own, which could widen cells as small as
    // these; 1 lets the requested sizes through.
    g->horizontalHeader()->setMinimumSectionSize(1);
    g->verticalHeader()->setMinimumSectionSize(1);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setShowGrid(true);
    for (int c = 1; c <= cols; ++c) g->setColWidth(c, kCell);
    for (int r = 1; r <= rows; ++r) g->setRowHeight(r, kCell);
    return g;
}

// Moves the grid's current cell to (col, row) and leaves it there, so a colour call that follows
// acts on the same cell.
void paintCell(platform::grid::SpreadGrid* g, int col, int row, std::uint32_t colour) {
    g->setCol(col);
    g->setRow(row);
    g->setBackColor(colour);
}

}  // namespace

// A plain QFrame does not fill its own background, so setting the palette's Window colour shows
// nothing until autoFillBackground is on as well.
void setSwatchColour(QWidget* swatch, std::uint32_t colour) {
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, oleToQColor(colour, swatch->palette()));
    swatch->setPalette(p);
    swatch->setAutoFillBackground(true);
}

// Reads red from the lowest byte, then green, then blue: 0x00C08040 gives rgb(64,128,192). The
// bits above the lower 24 are ignored.
QString frmWizardColor::RgbText(std::uint32_t colour) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(colour & 0xFF).arg((colour >> 8) & 0xFF).arg((colour >> 16) & 0xFF);
}

// Builds the pages in turn, with the controls created after a beginPage call filling that page.
// The page keys given here are the strings that Wizard1_NextClick and Wizard1_PageShown compare,
// so a key has to be changed in all these places together. ssWeb is filled once here, while
// ssCustom waits until its page is chosen.
frmWizardColor::frmWizardColor() : CodeWizardWindow("frmWizardColor", QStringLiteral("Color Wizard"), 189, 7200, 6300) {
    beginPage({QStringLiteral("page1"), QStringLiteral("Introduction"), false, false, QStringLiteral("wiz")});
    heading(QStringLiteral("Color Wizard"), 240, 900);
    label(QStringLiteral("This wizard will help you select a color and insert it into your code."), 240, 1350, 6600, 450);
    label(QStringLiteral("How would you like to select your color?"), 240, 1950, 6600);
    // The order of the rows is the order on screen, and index is the place in optHowToSelect that
    // Wizard1_NextClick tests. The exact RGB choice is therefore shown second but is element 2.
    const struct {
        int index;
        const char* caption;
    } options[] = {{0, "By &selecting from the 216 color web palette"},
                   {2, "B&y setting the exact RGB values"},
                   {1, "By s&electing from a custom palette"}};
    int top = 2400;
    for (const auto& o : options) {
        optHowToSelect[o.index] =
            place(new QRadioButton(QString::fromLatin1(o.caption)), "optHowToSelect", 480, top, 5500, 300, o.index);
        top += 360;
    }
    optHowToSelect[0]->setChecked(true);
    // The group makes the three buttons exclusive, so Wizard1_NextClick can test two of them and
    // take the third for granted.
    auto* howToSelect = new QButtonGroup(this);
    for (QRadioButton* o : optHowToSelect) howToSelect->addButton(o);

    beginPage({QStringLiteral("page2"), QStringLiteral("216Web")});
    heading(QStringLiteral("216 Color web palette"), 240, 900);
    label(QStringLiteral("Most web browsers will display these 216 colors without dithering on 256 color computers. "),
          240, 1150, 6700, 440);
    label(QStringLiteral("To be sure colors will be displayed as you plan, choose them from this palette."), 240, 1570,
          6700, 230);
    // The width holds 31 full columns and the two narrow margin columns: 31 x 180 + 2 x 60 + 30 =
    // 5730 twips. The height holds 16 full rows and one margin row: 16 x 180 + 60 + 30 = 2970.
    ssWeb = place(paletteGrid(WebPalette::kCols, WebPalette::kRows), "ssWeb", 240, 1800,
                  31 * kCell + 2 * kMargin + 30, 16 * kCell + kMargin + 30);
    // Hiding row 1 takes it out of view but keeps the row numbers equal to those that
    // fillWebPalette passes to WebPalette::cell.
    ssWeb->setRowHidden(1, true);
    ssWeb->setColWidth(1, kMargin);
    ssWeb->setColWidth(WebPalette::kCols, kMargin);
    ssWeb->setRowHeight(WebPalette::kRows, kMargin);
    label(QStringLiteral("Selected color"), 240, 4900, 1200);
    grpWebColor = swatch("grpWebColor", 1440, 4830);
    label(QStringLiteral("Hexadecimal"), 2400, 4900, 1000);
    txtHexWeb = colourText("txtHexWeb", 3420, 4860);
    label(QStringLiteral("RGB"), 4800, 4900, 500);
    txtRGBWeb = colourText("txtRGBWeb", 5280, 4860, 1800);

    beginPage({QStringLiteral("page4"), QStringLiteral("Exact")});
    heading(QStringLiteral("Exact color"), 240, 900);
    label(QStringLiteral("Click the Set Color button to choose a RGB color"), 240, 1350, 6600);
    butSetColor = place(new QPushButton(QStringLiteral("Se&t Color...")), "butSetColor", 240, 1800, 1500, 375);
    label(QStringLiteral("Selected color"), 240, 2600, 1200);
    grpRGBColor = swatch("grpRGBColor", 1440, 2530);
    label(QStringLiteral("Hexadecimal"), 240, 3200, 1000);
    txtHexExact = colourText("txtHexExact", 1440, 3160);
    label(QStringLiteral("RGB"), 240, 3650, 1000);
    txtRGBExact = colourText("txtRGBExact", 1440, 3610, 1800);

    beginPage({QStringLiteral("page7"), QStringLiteral("Custom palette")});
    heading(QStringLiteral("Custom palette"), 240, 900);
    label(QStringLiteral("First import a palette by clicking Set Palette... Then choose your color from this palette."),
          240, 1260, 6700, 450);
    ssCustom = place(paletteGrid(16, 16), "ssCustom", 240, 1800, 16 * kCell + 30, 16 * kCell + 30);
    butSelect = place(new QPushButton(QStringLiteral("Set &Palette...")), "butSelect", 3600, 1800, 1500, 375);
    label(QStringLiteral("Selected color"), 3600, 2600, 1200);
    grpCustomColor = swatch("grpCustomColor", 4800, 2530);
    label(QStringLiteral("Hexadecimal"), 3600, 3200, 1100);
    txtHexCustom = colourText("txtHexCustom", 4800, 3160);
    label(QStringLiteral("RGB"), 3600, 3650, 1100);
    txtRGBCustom = colourText("txtRGBCustom", 4800, 3610, 1800);

    beginPage({QStringLiteral("page6"), QStringLiteral("Finish"), true});
    heading(QStringLiteral("Formatting"), 240, 900);
    label(QStringLiteral("Choose the desired color encoding"), 240, 1350, 6600);
    label(QStringLiteral("Selected color"), 240, 1850, 1500);
    grpFinalColor = swatch("grpFinalColor", 1800, 1780);
    label(QStringLiteral("Hexadecimal value:"), 240, 2450, 1500);
    txtHex = colourText("txtHex", 1800, 2410);
    label(QStringLiteral("RGB value:"), 240, 2900, 1500);
    txtRGB = colourText("txtRGB", 1800, 2860, 1800);
    label(QStringLiteral("Click how the color must be inserted"), 240, 3450, 6600);
    optHex = place(new QRadioButton(QStringLiteral("&As a hexadecimal value")), "optHex", 480, 3850, 4000, 300);
    optRGB = place(new QRadioButton(QStringLiteral("As a &RGB value")), "optRGB", 480, 4200, 4000, 300);
    // This default also decides the encoding when the last page is skipped, so the text is then
    // hexadecimal.
    optHex->setChecked(true);
    auto* encoding = new QButtonGroup(this);
    encoding->addButton(optHex);
    encoding->addButton(optRGB);
    // Naming the colour is designed but never offered.
    optName = new QRadioButton(QStringLiteral("As the na&me of the color"), this);
    // optName and txtName belong to the dialog itself and are freed with it. They are neither
    // placed on a page nor added to the encoding group, so they have no part in the choice.
    optName->setObjectName(QStringLiteral("optName"));
    optName->hide();
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->hide();

    finishDesign(wizardframe::wzTop);
    fillWebPalette();

    connect(Wizard1, &wizardframe::Wizard::NextClick, this, &frmWizardColor::Wizard1_NextClick);
    connect(Wizard1, &wizardframe::Wizard::PageShown, this, &frmWizardColor::Wizard1_PageShown);
    connect(Wizard1, &wizardframe::Wizard::FinishClick, this, &frmWizardColor::Wizard1_FinishClick);
    connect(Wizard1, &wizardframe::Wizard::CancelClick, this, &frmWizardColor::Wizard1_CancelClick);
    connect(butSetColor, &QPushButton::clicked, this, &frmWizardColor::butSetColor_Click);
    connect(butSelect, &QPushButton::clicked, this, &frmWizardColor::butSelect_Click);
    connect(ssWeb, &platform::grid::SpreadGrid::Click, this, [this](int c, int r) { gridClick(ssWeb, c, r); });
    connect(ssCustom, &platform::grid::SpreadGrid::Click, this, [this](int c, int r) { gridClick(ssCustom, c, r); });
}

// A new swatch starts at colour 0, black, the same value that m_colour is given when the user
// leaves the first page.
QFrame* frmWizardColor::swatch(const char* name, int left, int top) {
    auto* f = new QFrame;
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    QFrame* placed = place(f, name, left, top, 735, 375);
    setSwatchColour(placed, 0);
    return placed;
}

// The box displays text that SetColor writes. It refuses typing and takes no focus, so the Tab key
// passes over it.
QLineEdit* frmWizardColor::colourText(const char* name, int left, int top, int width) {
    auto* box = new QLineEdit;
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    box->setStyleSheet(QStringLiteral("background-color: palette(button);"));
    return place(box, name, left, top, width, 315);
}

// Goes over the grid with the same 1-based column and row that WebPalette uses. Positions for
// which WebPalette has no cell are skipped and keep the grid's own look.
void frmWizardColor::fillWebPalette() {
    for (int r = 1; r <= WebPalette::kRows; ++r)
        for (int c = 1; c <= WebPalette::kCols; ++c) {
            const auto cell = WebPalette::cell(c, r);
            if (!cell) continue;
            paintCell(ssWeb, c, r, cell->colour);
            if (!cell->text.isEmpty()) {
                // The text colour goes to the current cell, which paintCell has just set to (c,
                // r).
                ssWeb->setForeColor(0xFFFFFF);
                ssWeb->setCellText(c, r, cell->text);
            }
        }
}

// Both output arguments are written only after Finish. On Cancel they keep what the caller put in
// them, so a caller that needs to tell the two apart must set them beforehand.
void frmWizardColor::Start(QString& sColor, std::int32_t& lClr, bool bShowFinal) {
    frmWizardColor dlg;
    // Has to be set before showModal, because Wizard1_PageShown reads it while the dialog is
    // running.
    dlg.m_showFinal = bShowFinal;
    dlg.showModal();
    if (dlg.m_ok) {
        sColor = dlg.m_result;
        lClr = static_cast<std::int32_t>(dlg.m_colour);
    }
}

void frmWizardColor::Form_Load() { VellumUtility::PrepareForm(this); }

// Chooses the next page by key, since the path branches after the first page and joins again at
// page6.
void frmWizardColor::Wizard1_NextClick(wizardframe::NextClickArgs& a) {
    if (a.CurrentPage == QLatin1String("page1")) {
        // Each time the user moves on from the first page the earlier pick is dropped. Finishing
        // without a new pick yields colour 0, which is rgb(0,0,0) in the RGB form.
        m_colour = 0;
        if (optHowToSelect[0]->isChecked()) {
            setSwatchColour(grpWebColor, 0);
            a.NextPageKey = QStringLiteral("page2");
        } else if (optHowToSelect[2]->isChecked()) {
            setSwatchColour(grpRGBColor, 0);
            a.NextPageKey = QStringLiteral("page4");
        } else {
            setSwatchColour(grpCustomColor, 0);
            a.NextPageKey = QStringLiteral("page7");
            // Reads the project's palette before the page appears, so colours imported earlier are
            // there without a new import.
            FillCustomPalette();
        }
    } else if (a.CurrentPage == QLatin1String("page2") || a.CurrentPage == QLatin1String("page4") ||
               a.CurrentPage == QLatin1String("page7")) {
        a.NextPageKey = QStringLiteral("page6");
    }
}

// When the caller does not want the last page, the choosing pages become the end of the path: Next
// is turned off, so page6 is not reached, and Finish is turned on in its place.
void frmWizardColor::Wizard1_PageShown(wizardframe::PageShownArgs& a) {
    const bool choosing = a.CurrentPage == QLatin1String("page2") || a.CurrentPage == QLatin1String("page4") ||
                          a.CurrentPage == QLatin1String("page7");
    if (choosing && !m_showFinal) {
        Wizard1->setNextEnabled(false);
        Wizard1->setFinishEnabled(true);
    }
}

// Serves both palette grids. A column or row below 1 is not a palette cell and is ignored.
void frmWizardColor::gridClick(platform::grid::SpreadGrid* g, int col, int row) {
    if (col < 1 || row < 1) return;
    g->SetActiveCell(col, row);
    // BackColor reads the cell set by setCol and setRow, so these must come before it;
    // SetActiveCell moves the visible selection.
    g->setCol(col);
    g->setRow(row);
    m_colour = g->BackColor();
    SetColor();
}

void frmWizardColor::butSetColor_Click() {
    try {
        // The dialog opens on the present colour. If it returns no colour, value_or supplies the
        // present one again, and the steps below merely redraw it.
        const QColor chosen =
            platform::ui::interaction().colorDialog(this, oleToQColor(m_colour), 3).value_or(oleToQColor(m_colour));
        m_colour = qColorToOle(chosen);
        setSwatchColour(grpRGBColor, m_colour);
        SetColor();
    } catch (...) {
        // the colour stays
    }
}

// Call this after each change of m_colour. It updates the controls of all the pages, shown or not,
// so page6 already displays the pick when the user gets there.
void frmWizardColor::SetColor() {
    for (QFrame* f : {grpFinalColor, grpCustomColor, grpRGBColor, grpWebColor}) setSwatchColour(f, m_colour);
    const QString hex = VellumUtility::ColorToHex(m_colour);
    for (QLineEdit* t : {txtHex, txtHexCustom, txtHexWeb, txtHexExact}) t->setText(hex);
    const QString rgb = RgbText(m_colour);
    for (QLineEdit* t : {txtRGB, txtRGBExact, txtRGBCustom, txtRGBWeb}) t->setText(rgb);
}

// Imports a palette file into the project and then redraws the grid from the project. The colour
// already picked is not changed by this. If the import throws, the redraw is skipped and the grid
// keeps its cells.
void frmWizardColor::butSelect_Click() {
    try {
        bool cancelled = false;
        const QString path = VellumUtility::OpenFileDialog(this, objApplicationSettings->LastFileDialogDir(),
                                                           QStringLiteral("*.pal;*.act"), QStringLiteral("Select a palette"),
                                                           QStringLiteral("Palette files|(*.pal;*.act)"), &cancelled);
        if (cancelled || path.isEmpty()) return;
        const vellumkit::VellumFileName file(path);
        // The folder is remembered before the extension is checked, so even a refused file sets
        // where the next file dialog starts.
        objApplicationSettings->setLastFileDialogDir(file.Folder());
        // Palette files come with upper-case extensions as often as not.
        const QString extension = file.Extension().toLower();
        // Tells ImportPalette the format: 0 for pal, 1 for act. A file named COLORS.ACT is lowered
        // to act and gives 1.
        int kind = 0;
        if (extension == QLatin1String("act")) kind = 1;
        else if (extension != QLatin1String("pal")) {
            platform::ui::MsgBox(QStringLiteral("Only .PAL and .ACT files can be read."), platform::ui::mb::Exclamation,
                                 platform::ui::ProductTitle());
            return;
        }
        GlobalRoutines::projectObject().ImportPalette(file, kind);
        FillCustomPalette();
    } catch (const platform::Error& e) {
        platform::ui::MsgBox(QStringLiteral("An error occured while reading the palette file: ") + e.description(),
                             platform::ui::mb::Exclamation, platform::ui::ProductTitle());
    } catch (const std::exception& e) {
        platform::ui::MsgBox(QStringLiteral("An error occured while reading the palette file: ") + QString::fromUtf8(e.what()),
                             platform::ui::mb::Exclamation, platform::ui::ProductTitle());
    }
}

// Shows the first 256 records of the project's palette in record order, and ignores those beyond.
void frmWizardColor::FillCustomPalette() {
    const auto rs = GlobalRoutines::projectObject().Palette();
    const bool rows = rs->RecordCount() > 0;
    // In DAO, MoveFirst on an empty recordset is an error, so it is called only when there are
    // records.
    if (rows) rs->MoveFirst();
    // A palette of fewer rows leaves the rest of the cells in the grid's own background.
    for (int n = 1; n <= 256; ++n) {
        // Fills row by row, 16 to a row: n = 16 is column 16 of row 1, n = 17 is column 1 of row
        // 2, and n = 256 is column 16 of row 16.
        const int col = (n - 1) % 16 + 1;
        const int row = (n - 1) / 16 + 1;
        ssCustom->setCol(col);
        ssCustom->setRow(row);
        // Cells past the last record are painted too, not skipped, so a short palette leaves no
        // colours behind from a longer one shown before. Testing rows first keeps Eof from being
        // asked of an empty recordset.
        if (!rows || rs->Eof()) {
            ssCustom->setBackColor(qColorToOle(ssCustom->palette().color(QPalette::Base)));
            continue;
        }
        ssCustom->setBackColor(platform::ui::RGB(rs->Fields("Red").AsLong(), rs->Fields("Green").AsLong(),
                                                 rs->Fields("Blue").AsLong()));
        rs->MoveNext();
    }
}

// The result and m_ok have to be set before unload ends the modal run, because Start reads them
// straight afterwards. As the two encoding buttons are exclusive and one starts checked, the text
// is normally one of the two forms.
void frmWizardColor::Wizard1_FinishClick() {
    if (optHex->isChecked()) m_result = VellumUtility::ColorToHex(m_colour);
    else if (optRGB->isChecked()) m_result = RgbText(m_colour);
    else m_result.clear();
    m_ok = true;
    unload(QDialog::Accepted);
}

void frmWizardColor::Wizard1_CancelClick() {
    // With m_ok false, Start leaves its caller's values alone, whatever colour was picked before.
    m_ok = false;
    unload(QDialog::Rejected);
}

}  // namespace codewizards
