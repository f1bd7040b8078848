/*
 * Drives a small spreadsheet grid through its direct methods, its numbered dispatch ids and
 * simulated typing, and checks the texts, flags, signals and pixels that result. Many calls work
 * on a current cell chosen beforehand with setCol and setRow, so the order of calls within a test
 * matters. Index 0 addresses the headers, data cells count from 1, and -1 in both stands for all
 * data cells. The last test puts a cell source behind the grid, which supplies texts and locks and
 * receives the edits.
 */
#include "platform/grid/SpreadGrid.h"
#include "platform/ui/Error.h"
#include "support/TypeIntoCell.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

using platform::grid::SpreadGrid;
using automation::Invoke;
using automation::Variant;

namespace {

// A fresh grid of 2 columns by 5 data rows for every test; the row loops and the out-of-range
// checks rely on these sizes.
struct GridFixture : ::testing::Test {
    SpreadGrid grid;
    void SetUp() override {
        grid.setMaxCols(2);
        grid.setMaxRows(5);
        grid.resize(400, 300);
    }
    // Writes a property by id the way an automation caller does, with the new value as the only
    // argument; get passes no arguments and returns the result.
    void put(std::int32_t id, Variant v) {
        std::vector<Variant> args{std::move(v)};
        grid.invoke(id, Invoke::Put, args);
    }
    Variant get(std::int32_t id) {
        std::vector<Variant> args;
        return grid.invoke(id, Invoke::Get, args);
    }
};

}  // namespace

TEST_F(GridFixture, PointerAddressesCellsAndHeaders) {
    grid.setCol(2);
    grid.setRow(3);
    grid.setText("b3");
    EXPECT_EQ(grid.cellText(2, 3), "b3");
    // Only the row changes, so the column is still 2 and the text lands in that column's header.
    grid.setRow(0);
    grid.setText("Location\nof file");
    EXPECT_EQ(grid.cellText(2, 0), "Location\nof file");
    grid.setCol(0);
    grid.setRow(1);
    grid.setText("first");
    EXPECT_EQ(grid.cellText(0, 1), "first");
    EXPECT_EQ(grid.cellText(1, 1), "");
    // Column 3 is one past the two columns of the fixture.
    EXPECT_THROW(grid.cellText(3, 1), platform::Error);
    EXPECT_THROW(grid.setMaxRows(-1), platform::Error);
}

TEST_F(GridFixture, ClearingAllCellsKeepsHeadings) {
    grid.setCellText(1, 0, "Name");
    for (int r = 1; r <= 5; ++r) grid.setCellText(1, r, QString::number(r));
    grid.setCellText(2, 4, "x");
    // Column and row both at -1 make the action cover all the data cells instead of one.
    grid.setCol(-1);
    grid.setRow(-1);
    grid.setAction(SpreadGrid::ActionClearText);
    EXPECT_EQ(grid.DataRowCnt(), 0);
    EXPECT_EQ(grid.cellText(1, 0), "Name");
    EXPECT_EQ(grid.MaxRows(), 5);
}

TEST_F(GridFixture, DeleteRowMovesRowsUpAndKeepsCount) {
    for (int r = 1; r <= 5; ++r) grid.setCellText(1, r, QString::number(r));
    grid.setRow(2);
    grid.setAction(SpreadGrid::ActionDeleteRow);
    EXPECT_EQ(grid.MaxRows(), 5);
    // With row 2 gone, 3, 4 and 5 move up one place and an empty row fills the end, which is why
    // MaxRows stays 5.
    const QStringList expected{"1", "3", "4", "5", ""};
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid.cellText(1, r), expected[r - 1]) << r;
}

TEST_F(GridFixture, DataRowCountSkipsGapsAndEmptyTexts) {
    struct Case { std::vector<int> filledRows; int expected; };
    // The count is the number of the last row holding text, not how many are filled: rows 1 and 4
    // give 4. Going from {5} to {2, 3} also shows that a cleared text no longer counts.
    const Case cases[] = {{{}, 0}, {{1}, 1}, {{1, 4}, 4}, {{5}, 5}, {{2, 3}, 3}};
    for (const auto& c : cases) {
        grid.setCol(-1);
        grid.setRow(-1);
        grid.setAction(SpreadGrid::ActionClearText);
        for (int r : c.filledRows) grid.setCellText(2, r, "x");
        EXPECT_EQ(grid.DataRowCnt(), c.expected);
    }
}

TEST_F(GridFixture, ComboListWithEmptyEntryAndPickIndex) {
    grid.setCol(1);
    grid.setRow(2);
    grid.setCellType(SpreadGrid::TypeComboBox);
    // Tabs separate the entries, so the leading tab makes an empty entry at index 0, with A at 1
    // and B at 2. Index 3 is therefore out of range, while -1 is accepted and leaves the text
    // empty.
    grid.setTypeComboBoxList("\tA\tB");
    grid.setTypeComboBoxCurSel(2);
    EXPECT_EQ(grid.Text(), "B");
    grid.setTypeComboBoxCurSel(0);
    EXPECT_EQ(grid.Text(), "");
    EXPECT_EQ(grid.TypeComboBoxCurSel(), 0);
    grid.setText("A");
    EXPECT_EQ(grid.TypeComboBoxCurSel(), 1);
    grid.setTypeComboBoxCurSel(-1);
    EXPECT_EQ(grid.Text(), "");
    EXPECT_THROW(grid.setTypeComboBoxCurSel(3), platform::Error);
}

TEST_F(GridFixture, CheckBoxValues) {
    grid.setCol(2);
    grid.setRow(1);
    grid.setCellType(SpreadGrid::TypeCheckBox);
    EXPECT_EQ(grid.Value(), "0");
    grid.setValue("1");
    EXPECT_EQ(grid.Value(), "1");
    // An empty value reads back as "0", the same as a box never set.
    grid.setValue("");
    EXPECT_EQ(grid.Value(), "0");
}

TEST_F(GridFixture, LockedCellsRefuseEditingOnlyWhileProtected) {
    grid.setCol(1);
    grid.setRow(1);
    grid.setLock(true);
    // Qt's item() counts from 0, so this is the cell at column 1, row 1. The pointer is kept
    // through the calls below, which must update the flags of this same item.
    QTableWidgetItem* it = grid.item(0, 0);
    ASSERT_NE(it, nullptr);
    EXPECT_FALSE(it->flags() & Qt::ItemIsEditable);
    grid.setProtect(false);
    EXPECT_TRUE(it->flags() & Qt::ItemIsEditable);
    grid.setProtect(true);
    // Static text refuses editing by its type, so removing the lock afterwards does not make the
    // cell editable.
    grid.setCellType(SpreadGrid::TypeStaticText);
    grid.setLock(false);
    EXPECT_FALSE(it->flags() & Qt::ItemIsEditable);
}

TEST_F(GridFixture, DispatchIdsReachTheMembers) {
    put(SpreadGrid::DispCol, std::int32_t{2});
    put(SpreadGrid::DispRow, std::int32_t{4});
    put(SpreadGrid::DispText, QString("via id"));
    EXPECT_EQ(grid.cellText(2, 4), "via id");
    EXPECT_EQ(automation::toString(get(SpreadGrid::DispText)), "via id");
    EXPECT_EQ(automation::toInt32(get(SpreadGrid::DispMaxRows)), 5);
    put(SpreadGrid::DispMaxRows, std::int32_t{500});
    EXPECT_EQ(grid.MaxRows(), 500);
    put(SpreadGrid::DispMaxCols, std::int32_t{3});
    EXPECT_EQ(automation::toInt32(get(SpreadGrid::DispMaxCols)), 3);
    put(SpreadGrid::DispColHeaderValue, QString("key"));
    EXPECT_EQ(automation::toString(get(SpreadGrid::DispColHeaderValue)), "key");
    put(SpreadGrid::DispCol, std::int32_t{-1});
    put(SpreadGrid::DispRow, std::int32_t{-1});
    // Sent with column and row at -1, action 12 empties the text put at column 2, row 4 above.
    put(SpreadGrid::DispAction, std::int32_t{12});
    EXPECT_EQ(grid.cellText(2, 4), "");
    std::vector<Variant> none;
    EXPECT_THROW(grid.invoke(999, Invoke::Get, none), platform::Error);
}

TEST_F(GridFixture, WidthsInCharactersAndTwips) {
    grid.setColWidth(1, 10);
    EXPECT_NEAR(grid.ColWidth(1), 10.0, 0.2);
    grid.setUnitType(SpreadGrid::UnitTwips);
    grid.setColWidth(2, 1500);
    // The tolerance of 15 twips is one pixel at 96 dpi (1440 twips to the inch), which leaves room
    // for rounding to whole pixels.
    EXPECT_NEAR(grid.ColWidth(2), 1500.0, 15.0);
    // Width 0 hides the column, and the width then reads back as exactly 0.
    grid.setColWidth(2, 0);
    EXPECT_TRUE(grid.ColHidden(2));
    EXPECT_EQ(grid.ColWidth(2), 0.0);
}

// A row's height concerns that row alone: the headings stay as they are, and a height of
// nought hides the row itself and shows it again with a height.
TEST_F(GridFixture, RowHeightsConcernTheirOwnRowOnly) {
    grid.setUnitType(SpreadGrid::UnitTwips);
    grid.setDisplayColHeaders(false);
    grid.show();
    const struct {
        int row;
        double height;
        std::vector<bool> hidden;  // rows 1 to 5 afterwards
    } steps[] = {
        {1, 300, {false, false, false, false, false}},
        {2, 0, {false, true, false, false, false}},
        {1, 0, {true, true, false, false, false}},
        {2, 300, {true, false, false, false, false}},
        {5, 0, {true, false, false, false, true}},
    };
    // The steps build on each other, so each list gives the state after all steps so far: the
    // fourth shows row 2 again while row 1 stays hidden from the third.
    for (const auto& s : steps) {
        grid.setRowHeight(s.row, s.height);
        EXPECT_FALSE(grid.DisplayColHeaders()) << "row " << s.row;
        for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid.RowHidden(r), s.hidden[r - 1]) << "row " << s.row << ", row " << r;
    }
    grid.setRowHeight(3, 450);
    EXPECT_NEAR(grid.RowHeight(3), 450.0, 15.0);
}

TEST_F(GridFixture, UserEditsRaiseChangeButCodeDoesNot) {
    QSignalSpy change(&grid, &SpreadGrid::Change);
    QSignalSpy typing(&grid, &SpreadGrid::EditChange);
    grid.setCellText(1, 1, "from code");
    EXPECT_EQ(change.count(), 0);
    grid.show();
    grid.SetActiveCell(1, 2);
    grid.setEditMode(true);
    ASSERT_TRUE(grid.EditMode());
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "ab");
    // EditChange comes once per keystroke, two for "ab", whereas Change waits until leaving edit
    // mode commits the text.
    EXPECT_EQ(typing.count(), 2);
    grid.setEditMode(false);
    EXPECT_FALSE(grid.EditMode());
    EXPECT_EQ(grid.cellText(1, 2), "ab");
    ASSERT_EQ(change.count(), 1);
    // Change carries the column first and then the row, in the same order as SetActiveCell(1, 2).
    EXPECT_EQ(change.at(0).at(0).toInt(), 1);
    EXPECT_EQ(change.at(0).at(1).toInt(), 2);
}

TEST_F(GridFixture, KeyHandlersMaySwallowKeys) {
    grid.show();
    grid.SetActiveCell(1, 1);
    int seenDown = 0;
    // The handlers get a pointer to the key code, so they can alter it; writing 0 to it in
    // KeyPress drops the character.
    QObject::connect(&grid, &SpreadGrid::KeyDown, [&](int* code, int) { seenDown = *code; });
    QObject::connect(&grid, &SpreadGrid::KeyPress, [&](int* ascii) {
        if (*ascii == 'x') *ascii = 0;
    });
    QTest::keyClick(&grid, Qt::Key_Delete);
    // 46 is the Windows virtual key code for Delete, not the value of Qt::Key_Delete.
    EXPECT_EQ(seenDown, 46);
    grid.setEditMode(true);
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Keys typed into the cell's editor pass through the grid's KeyPress as well, so the x never
    // arrives.
    QTest::keyClicks(editor, "axb");
    EXPECT_EQ(editor->text(), "ab");
}

namespace {

// Texts "c<col>r<row>", column 1 locked; edits are recorded and then shown.
struct Source : platform::grid::CellSource {
    // Keyed by column, then row. text() looks here before making up a text, so an edit stored by
    // edited() is what the grid shows next.
    std::map<std::pair<int, int>, QString> typed;
    QStringList edits;
    QString text(int col, int row) override {
        const auto it = typed.find({col, row});
        return it != typed.end() ? it->second : QStringLiteral("c%1r%2").arg(col).arg(row);
    }
    bool locked(int col, int) override { return col == 1; }
    void edited(int col, int row, const QString& text) override {
        edits << QStringLiteral("%1,%2:%3").arg(col).arg(row).arg(text);
        typed[{col, row}] = text;
    }
};

}  // namespace

// The cells of a source are shown, locked and edited as cells of their own would be.
TEST_F(GridFixture, ACellSourceAnswersForTheCellsWithoutTheirOwn) {
    Source source;
    // The grid keeps the source only as long as this object lives. Declared after the source, it
    // is destroyed first.
    QObject owner;
    grid.setCellSource(&source, &owner);
    // A text set on the grid itself wins over the source for that cell; its neighbours still ask
    // the source.
    grid.setCellText(2, 3, "own");
    EXPECT_EQ(grid.cellText(2, 2), "c2r2");
    EXPECT_EQ(grid.cellText(2, 3), "own");
    EXPECT_EQ(grid.cellText(1, 0), "");  // the headers stay the grid's
    grid.setCol(1);
    grid.setRow(4);
    EXPECT_TRUE(grid.Lock());
    EXPECT_EQ(grid.Text(), "c1r4");

    QSignalSpy change(&grid, &SpreadGrid::Change);
    grid.show();
    QLineEdit* editor = lvtest::OpenCellEditor(grid, 2, 1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "c2r1");  // the editor starts from the cell's text
    grid.setEditMode(false);
    EXPECT_TRUE(source.edits.isEmpty());  // committed unchanged: no edit
    // TypeIntoCell returns whether the cell could be edited, so the locked column gives false
    // until protection is switched off below.
    EXPECT_TRUE(lvtest::TypeIntoCell(grid, 2, 1, "x"));
    EXPECT_EQ(source.edits, QStringList{"2,1:x"});
    EXPECT_EQ(grid.cellText(2, 1), "x");
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.at(0).at(1).toInt(), 1);
    EXPECT_FALSE(lvtest::TypeIntoCell(grid, 1, 2, "y"));  // locked: no editor
    EXPECT_FALSE(grid.EditMode());
    grid.setProtect(false);
    EXPECT_TRUE(lvtest::TypeIntoCell(grid, 1, 2, "y"));
    grid.setProtect(true);
    EXPECT_EQ(source.edits, QStringList({"2,1:x", "1,2:y"}));
    EXPECT_EQ(change.count(), 2);

    // Locked cells are painted in the lock colours.
    grid.setLockBackColor(0x0000FFu);  // red
    const QImage shot = grid.grab().toImage();
    // Model indexes count from 0, so this is column 1, row 5. visualRect is relative to the
    // viewport but the picture is of the whole widget, hence the shift by the viewport's position.
    const QRect locked = grid.visualRect(grid.model()->index(4, 0)).translated(grid.viewport()->pos());
    const QRect open = grid.visualRect(grid.model()->index(4, 1)).translated(grid.viewport()->pos());
    // The colour was given as 0x0000FF and must paint red: the low byte holds red, where a QRgb
    // would hold blue.
    EXPECT_EQ(shot.pixelColor(locked.topLeft() + QPoint(2, 2)), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(open.topLeft() + QPoint(2, 2)), QColor(Qt::red));

    // Gone with its owner.
    {
        // Only the owner dies at the end of this block. The source still exists, so the empty text
        // below shows that the grid let go of it because of the owner.
        QObject shortLived;
        grid.setCellSource(&source, &shortLived);
    }
    EXPECT_EQ(grid.cellText(2, 2), "");
}
