// The Table wizard: spans, the cell geometry and the table's HTML under the three HTML case
// settings, then the window worked with the mouse (cells, span buttons, counts, colours).
#include "WizardTestSupport.h"
#include "codewizards/TableModel.h"
#include "codewizards/frmTableWizard.h"
#include "codewizards/frmWizardColor.h"
#include "platform/commoncontrols/ToolBar.h"
#include "platform/commoncontrols/UpDown.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QToolButton>

using namespace codewizards;
using lvtest::clickButton;
using lvtest::clickWizard;

namespace {

// Checks the table wizard from its model up to its window: spans and visibility, cell sizes,
// number parsing and the HTML, then the same results reached by mouse and keyboard. TableModel
// holds one record per cell, addressed by column and row from 1. DetermineVisibility() settles
// which cells a span covers, and GetTableCode() writes the visible ones. The window tests queue a
// script and any Color wizard answers before Start() opens the window, and compare the HTML it
// returns. Expected HTML is joined with CR LF and has no line break at the end.
QString lines(std::initializer_list<const char*> parts) {
    QStringList l;
    for (const char* p : parts) l << QString::fromLatin1(p);
    return l.join(QStringLiteral("\r\n"));
}

// The HTML case setting lives in the program-wide syntax model, so a value set here would carry
// over into later tests. TearDown puts it back to 0 even after a failed check.
class TableCode : public ::testing::Test {
protected:
    // The shipped groups load once per process and later calls return at once. Without them
    // setHtmlCase would find no HTML keywords and silently change nothing.
    void SetUp() override { lvtest::loadShippedSyntax(); }
    void TearDown() override { lvtest::setHtmlCase(0); }
};

TEST_F(TableCode, TheWorkedExampleUnderEveryCase) {
    struct Case { int force; QString html; };
    // Settings 0 and 1 give the same text here. Under 2 the names turn to lower case, while the
    // opening TD stays as it is.
    const Case cases[] = {
        {0, lines({"<TABLE>", "\t<TR>", "\t\t<TD COLSPAN=\"2\" WIDTH=\"50%\"></TD>", "\t</TR>", "\t<TR>", "\t\t<TD></TD>",
                   "\t\t<TD></TD>", "\t</TR>", "</TABLE>"})},
        {1, lines({"<TABLE>", "\t<TR>", "\t\t<TD COLSPAN=\"2\" WIDTH=\"50%\"></TD>", "\t</TR>", "\t<TR>", "\t\t<TD></TD>",
                   "\t\t<TD></TD>", "\t</TR>", "</TABLE>"})},
        {2, lines({"<table>", "\t<tr>", "\t\t<TD colspan=\"2\" width=\"50%\"></td>", "\t</tr>", "\t<tr>", "\t\t<TD></td>",
                   "\t\t<TD></td>", "\t</tr>", "</table>"})},
    };
    for (const Case& c : cases) {
        lvtest::setHtmlCase(c.force);
        TableModel t(2, 2);
        // A span of 2 in a table of two columns covers cell (2,1), so the first row writes a
        // single TD. Unit 1 adds the percent sign: "50" becomes WIDTH="50%".
        t.Cell(1, 1).lColSpan = 2;
        t.Cell(1, 1).sWidth = "50";
        t.Cell(1, 1).lWidthUnit = 1;
        EXPECT_EQ(GetTableCode({}, t), c.html) << c.force;
    }
}

TEST_F(TableCode, EveryAttributeOfCellsAndTable) {
    TableModel t(1, 1);
    TableCell& cell = t.Cell(1, 1);
    cell.sHeight = "20";
    // The alignments are stored as numbers and written as words: 2 gives ALIGN="CENTER" and 4
    // gives VALIGN="BASELINE".
    cell.lHorizontalAlign = 2;
    cell.lVerticalAlign = 4;
    cell.sId = "Main";
    cell.sTitle = "The Cell";
    cell.bBackgroundColor = true;  // never chosen: the button face
    cell.bBorderColor = true;
    // Colours in a cell record are decimal text with red in the lowest byte. "255" is 0x0000FF and
    // becomes #FF0000; "16711680" is 0xFF0000 and becomes #0000FF.
    cell.sBorderColor = "255";
    cell.bBorderColorLight = true;
    cell.sBorderColorLight = "16711680";
    cell.bNoWrap = true;
    TableProperties table;
    table.border = "1";
    table.width = "100";
    table.widthPercent = true;
    table.height = "40";
    table.cellPadding = "2";
    table.cellSpacing = "0";
    // The upper-case setting reaches this value too, which comes out as CENTER. The id and title
    // are free text and keep their own case.
    table.align = "center";
    table.id = "T1";
    table.title = "Prices";
    // The table's colours are numbers in the same byte order, so 0x00FFFF is written as #FFFF00
    // and 0x000080 as #800000.
    table.backgroundColor = 0x00FFFF;
    table.borderColorDark = 0x000080;
    // The button face is a system colour, so the expected text takes it from the same conversion
    // rather than from a fixed hex value.
    const QString face = vellumkit::VellumUtility::ColorToHex(0x8000000F);
    lvtest::setHtmlCase(1);
    EXPECT_EQ(GetTableCode(table, t),
              lines({"<TABLE BORDER=\"1\" WIDTH=\"100%\" HEIGHT=\"40\" CELLPADDING=\"2\" CELLSPACING=\"0\" ALIGN=\"CENTER\" "
                     "ID=\"T1\" TITLE=\"Prices\" BGCOLOR=\"#FFFF00\" BORDERCOLORDARK=\"#800000\">",
                     "\t<TR>"}) +
                  "\r\n\t\t<TD HEIGHT=\"20\" ALIGN=\"CENTER\" VALIGN=\"BASELINE\" ID=\"Main\" TITLE=\"The Cell\" BGCOLOR=\"" +
                  face + "\" BORDERCOLOR=\"#FF0000\" BORDERCOLORLIGHT=\"#0000FF\" NOWRAP></TD>\r\n\t</TR>\r\n</TABLE>");
}

TEST(TableSpans, CoveredCellsEarlierSpansAndTheTablesEdge) {
    struct Span { int col, row, colSpan, rowSpan; };
    struct Case {
        const char* what;
        int cols, rows;
        std::vector<Span> spans;
        std::vector<Span> after;      // the spans as drawn
        std::vector<std::pair<int, int>> hidden;
    };
    // Spans are settled against the cells already covered and the table's edge. In the 3 by 2
    // case, (2,1) reaches down over (2,2), so the three-column span at (1,2) stops after one
    // column. In the last case a 4 by 3 span at (2,1) of a 2 by 2 table has one column and two
    // rows left, giving 1 by 2.
    const Case cases[] = {
        {"a block of two by two", 3, 3, {{1, 1, 2, 2}}, {{1, 1, 2, 2}}, {{2, 1}, {1, 2}, {2, 2}}},
        {"the earlier span wins", 3, 3, {{1, 1, 1, 2}, {2, 1, 1, 1}, {2, 2, 1, 1}, {3, 1, 1, 1}, {1, 3, 1, 1}},
         {{1, 1, 1, 2}}, {{1, 2}}},
        {"a later span meets a cell already covered", 3, 2, {{2, 1, 1, 2}, {1, 2, 3, 1}}, {{2, 1, 1, 2}, {1, 2, 1, 1}},
         {{2, 2}}},
        {"a covered cell loses its span", 3, 1, {{1, 1, 3, 1}, {2, 1, 2, 1}}, {{1, 1, 3, 1}, {2, 1, 1, 1}}, {{2, 1}, {3, 1}}},
        {"a span kept from a larger table is cut to fit", 2, 2, {{2, 1, 4, 3}}, {{2, 1, 1, 2}}, {{2, 2}}},
    };
    for (const Case& c : cases) {
        TableModel t(c.cols, c.rows);
        for (const Span& s : c.spans) {
            t.Cell(s.col, s.row).lColSpan = s.colSpan;
            t.Cell(s.col, s.row).lRowSpan = s.rowSpan;
        }
        // This call changes the records themselves: it cuts spans as well as setting bVisible, so
        // the spans are read back only after it.
        t.DetermineVisibility();
        for (const Span& s : c.after) {
            EXPECT_EQ(t.Cell(s.col, s.row).lColSpan, s.colSpan) << c.what;
            EXPECT_EQ(t.Cell(s.col, s.row).lRowSpan, s.rowSpan) << c.what;
        }
        // The total is compared as well as the listed cells, so a cell hidden without being listed
        // also fails the case.
        int hidden = 0;
        for (int col = 1; col <= c.cols; ++col)
            for (int row = 1; row <= c.rows; ++row) hidden += t.Cell(col, row).bVisible ? 0 : 1;
        EXPECT_EQ(hidden, static_cast<int>(c.hidden.size())) << c.what;
        for (const auto& [col, row] : c.hidden) EXPECT_FALSE(t.Cell(col, row).bVisible) << c.what << " " << col << "," << row;
    }
}

TEST(TableSpans, ResizingKeepsTheRecordsBothSizesHave) {
    TableModel t(3, 3);
    t.Cell(2, 2).sId = "kept";
    t.Cell(3, 3).sId = "dropped";
    t.Cell(1, 1).lColSpan = 3;
    // Resizing must move records, because the position depends on the number of rows. Cell (2,2)
    // sits at 1 x 3 + 1 = 4 with three rows and at 1 x 4 + 1 = 5 with four.
    t.Resize(2, 4);
    EXPECT_EQ(t.Cell(2, 2).sId, "kept");
    EXPECT_EQ(t.Cell(2, 4).sId, "");
    // Resize leaves the span of 3 alone although two columns remain; it is cut to 2 when
    // visibility is next worked out.
    EXPECT_EQ(t.Cell(1, 1).lColSpan, 3);
    t.DetermineVisibility();
    EXPECT_EQ(t.Cell(1, 1).lColSpan, 2);
    EXPECT_EQ(t.Element(1, 1), 0);
    EXPECT_EQ(t.Element(2, 3), 6);  // (c - 1) x rows + (r - 1)
    t.Resize(3, 3);
    // Growing back to 3 by 3 gives an empty record, not the one dropped before.
    EXPECT_EQ(t.Cell(3, 3).sId, "");
}

TEST(TableGeometry, CellsInMultiplesOfThirtyTwips) {
    struct Case { int count; int rowCell, rowArea, colCell, colArea; };
    // The sizes round down to a multiple of 30, and the area adds 60 to the cells. For three rows
    // 3090 / 3 = 1030 gives 1020, and 3 x 1020 + 60 = 3120; for three columns 3900 / 3 = 1300
    // gives 1290, and 3 x 1290 + 60 = 3930.
    const Case cases[] = {{1, 3090, 3150, 3900, 3960}, {2, 1530, 3120, 1950, 3960}, {3, 1020, 3120, 1290, 3930},
                          {4, 750, 3060, 960, 3900},   {5, 600, 3060, 780, 3960},   {6, 510, 3120, 630, 3840},
                          {10, 300, 3060, 390, 3960}};
    for (const Case& c : cases) {
        EXPECT_EQ(TableModel::RowExtent(c.count).cell, c.rowCell) << c.count;
        EXPECT_EQ(TableModel::RowExtent(c.count).area, c.rowArea) << c.count;
        EXPECT_EQ(TableModel::ColExtent(c.count).cell, c.colCell) << c.count;
        EXPECT_EQ(TableModel::ColExtent(c.count).area, c.colArea) << c.count;
    }
}

TEST(TableNumbers, TypedWidthsKeepTheirLeadingNumber) {
    struct Case { const char* typed; const char* stored; };
    // An empty entry stays empty, so "not given" remains distinct from zero, while text without a
    // leading number becomes "0". Leading blanks are skipped.
    const Case cases[] = {{"", ""}, {"50", "50"}, {"50px", "50"}, {"wide", "0"}, {"12.5%", "12.5"}, {" 7", "7"}};
    for (const Case& c : cases) EXPECT_EQ(LeadingNumber(c.typed), c.stored) << c.typed;
}

class TableWizard : public lvtest::WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        lvtest::loadShippedSyntax();
        lvtest::setHtmlCase(0);
    }
    // Expectations made in inner are in place before Start() opens the window. The result is the
    // HTML, or an empty string when the window is cancelled or closed.
    QString run(const std::function<void(frmTableWizard&)>& script, const std::function<void()>& inner = {}) {
        ui->expectModal("frmTableWizard", [&](platform::ui::Form& f) {
            auto& w = static_cast<frmTableWizard&>(f);
            lvtest::showWizard(w);
            script(w);
        });
        if (inner) inner();
        return frmTableWizard::Start();
    }
    static void clickCell(frmTableWizard& w, int col, int row) {
        QTest::mouseClick(w.CellButton(col, row), Qt::LeftButton, {}, QPoint(4, 4));
    }
    // The toolbar's action has no area of its own to click, so the click goes to the widget the
    // bar shows for it.
    static void tool(commoncontrols::ToolBar* bar, const char* key) {
        QAction* a = bar->Buttons(QString::fromLatin1(key)).action();
        QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
    }
    // The Color wizard opened from the table wizard: the web cell chosen and Finish.
    void expectColour(int col, int row) {
        ui->expectModal("frmWizardColor", [col, row](platform::ui::Form& f) {
            auto& c = static_cast<frmWizardColor&>(f);
            lvtest::showWizard(c);
            clickWizard(c, "butNext");
            // Column 0 stands for no choice: no palette cell is clicked and the Color wizard is
            // cancelled.
            if (col) lvtest::clickCell(c.ssWeb, col, row);
            clickWizard(c, col ? "butFinish" : "butCancel");
        });
    }
    lvtest::ScopedInteraction ui;
};

TEST_F(TableWizard, FinishRightAwayGivesFiveByFive) {
    const QString html = run([](frmTableWizard& w) {
        EXPECT_EQ(w.txtCols->text(), "5");
        EXPECT_EQ(w.txtRows->text(), "5");
        EXPECT_TRUE(w.txtCols->isReadOnly());
        EXPECT_TRUE(w.txtCellPadding->text().trimmed().isEmpty());
        clickWizard(w, "butFinish");
    });
    // An untouched table has no attributes at all, since its empty fields write nothing.
    const QString row = "\t<TR>\r\n" + QString("\t\t<TD></TD>\r\n").repeated(5) + "\t</TR>\r\n";
    EXPECT_EQ(html, "<TABLE>\r\n" + row.repeated(5) + "</TABLE>");
}

TEST_F(TableWizard, MergingCellsAndSettingTheirProperties) {
    const QString html = run([this](frmTableWizard& w) {
        // The count starts at 5 and each Down key takes one off, so three presses leave 2.
        QTest::keyClick(w.UpDown1, Qt::Key_Down);
        QTest::keyClick(w.UpDown1, Qt::Key_Down);
        QTest::keyClick(w.UpDown1, Qt::Key_Down);  // 2 columns
        for (int i = 0; i < 3; ++i) QTest::keyClick(w.UpDown2, Qt::Key_Down);  // 2 rows
        ASSERT_EQ(w.cells().Cols(), 2);
        ASSERT_EQ(w.cells().Rows(), 2);
        clickCell(w, 1, 1);
        // Only the first click can widen the cell, from 1 to 2; the other two find no column left
        // and must leave the span alone.
        for (int i = 0; i < 3; ++i) tool(w.tlbColumn, "addcolumn");  // stops at the last column
        EXPECT_EQ(w.cells().Cell(1, 1).lColSpan, 2);
        EXPECT_FALSE(w.CellButton(2, 1)->isVisible());
        // With two columns a cell is 1950 twips wide, so the merged button has to measure 3900
        // twips, converted to pixels for this window.
        EXPECT_EQ(w.CellButton(1, 1)->width(), platform::ui::Twips::toPxX(2 * 1950, &w));
        QTest::keyClicks(w.txtWidth, "50px");
        // The record takes the number from the typed text as the keys arrive, without the cell
        // losing its selection.
        EXPECT_EQ(w.cells().Cell(1, 1).sWidth, "50");
        clickButton(w.optWidthUnit[1]);
        clickCell(w, 2, 2);
        // Selecting another cell loads that cell's record into the fields, so the width typed for
        // (1,1) must not show here.
        EXPECT_EQ(w.txtWidth->text(), "");
        QTest::keyClicks(w.txtTitle, "Total Sum");
        w.cmbVertical->setCurrentIndex(2);
        clickButton(w.chkBackgroundColor);
        QTest::mouseClick(w.butBackgroundColor, Qt::LeftButton);
        EXPECT_EQ(w.CellButton(2, 2)->BackColor(), 0x00FFFFu);
        clickButton(w.chkNoWrap);
        clickCell(w, 1, 1);
        // Coming back shows the stored "50", not the "50px" that was typed, and the percent unit
        // with it.
        EXPECT_EQ(w.txtWidth->text(), "50");
        EXPECT_TRUE(w.optWidthUnit[1]->isChecked());
        clickWizard(w, "butNext");
        QTest::keyClick(w.UpDown5, Qt::Key_Up);
        QTest::keyClick(w.UpDown5, Qt::Key_Up);
        EXPECT_EQ(w.txtBorder->text(), "1");
        clickButton(w.chkTableBackgroundColor);
        QTest::mouseClick(w.butTableBackgroundColor, Qt::LeftButton);  // cancelled
        clickWizard(w, "butFinish");
    }, [this] {
        // The two answers are used in order: the first gives the cell yellow (#FFFF00), the second
        // cancels the table's colour. Its box is still ticked, so the table is written with the
        // button face.
        expectColour(7, 7);
        expectColour(0, 0);
    });
    const QString face = vellumkit::VellumUtility::ColorToHex(0x8000000F);
    EXPECT_EQ(html, "<TABLE BORDER=\"1\" BGCOLOR=\"" + face + "\">\r\n" +
                        lines({"\t<TR>", "\t\t<TD COLSPAN=\"2\" WIDTH=\"50%\"></TD>", "\t</TR>", "\t<TR>", "\t\t<TD></TD>",
                               "\t\t<TD VALIGN=\"middle\" TITLE=\"Total Sum\" BGCOLOR=\"#FFFF00\" NOWRAP></TD>", "\t</TR>",
                               "</TABLE>"}));
}

TEST_F(TableWizard, LoweringACountKeepsTheCellsThatStay) {
    const QString html = run([](frmTableWizard& w) {
        clickCell(w, 4, 1);
        tool(w.tlbColumn, "addcolumn");
        tool(w.tlbColumn, "addcolumn");  // the fifth column is the last
        EXPECT_EQ(w.cells().Cell(4, 1).lColSpan, 2);
        clickCell(w, 2, 2);
        QTest::keyClicks(w.txtId, "b");
        // Removing row 2 takes away the selected cell (2,2) and its id, so the selection has to
        // move to a cell that exists.
        for (int i = 0; i < 4; ++i) QTest::keyClick(w.UpDown2, Qt::Key_Down);  // one row
        QTest::keyClick(w.UpDown1, Qt::Key_Down);                              // four columns
        EXPECT_EQ(w.SelectedCol(), 1);
        tool(w.tlbRow, "addrow");  // nothing below
        EXPECT_EQ(w.cells().Cell(1, 1).lRowSpan, 1);
        clickWizard(w, "butFinish");
    });
    // The span of 2 on cell (4,1) no longer fits in four columns and is cut to 1, so no COLSPAN is
    // written.
    EXPECT_EQ(html, "<TABLE>\r\n\t<TR>\r\n\t\t<TD></TD>\r\n\t\t<TD></TD>\r\n\t\t<TD></TD>\r\n\t\t<TD></TD>\r\n\t</TR>\r\n</TABLE>");
}

TEST_F(TableWizard, CancelCloseAndHelp) {
    EXPECT_EQ(run([](frmTableWizard& w) { clickWizard(w, "butCancel"); }), "");
    EXPECT_EQ(run([](frmTableWizard& w) { w.close(); }), "");
    EXPECT_EQ(run([](frmTableWizard& w) {
                  QTest::keyClick(w.txtId, Qt::Key_F1);
                  clickWizard(w, "butCancel");
              },
                  [this] { ui->expectMessage("help files"); }),
              "");
}

}  // namespace
