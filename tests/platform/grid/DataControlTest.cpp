// The data control and the grid bound to it over a content table of more rows than a
// dynaset reads at open: the first screen at once, the rest when the event loop next runs
// or when a move or a new record needs it.
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/grid/DataControl.h"
#include "platform/grid/DataGridBinding.h"
#include "platform/grid/DataBoundGrid.h"
#include "support/TypeIntoCell.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using platform::grid::DataControl;

namespace {

constexpr int kRows = 1000;

struct LargeTable : ::testing::Test {
    QTemporaryDir dir;
    platform::grid::DataBoundGrid grid;
    DataControl data;
    platform::grid::DataGridBinding binding{grid, data};

    void SetUp() override {
        const QString path = dir.filePath(QStringLiteral("rows.db"));
        auto db = dao::Engine().CreateDatabase(path);
        db->Execute(QStringLiteral("CREATE TABLE Products (Id INTEGER PRIMARY KEY, Name TEXT)"), dao::dbSQLPassThrough);
        dao::Engine().BeginTrans();
        for (int i = 1; i <= kRows; ++i)
            db->Execute(QStringLiteral("INSERT INTO Products (Name) VALUES (?)"), dao::dbSQLPassThrough,
                        {QStringLiteral("Product %1").arg(i)});
        dao::Engine().CommitTrans();
        db->Close();
        grid.resize(600, 400);
        grid.show();
        open();
    }
    void open() {
        auto content = dao::Engine().OpenDatabase(dir.filePath(QStringLiteral("rows.db")));
        data.setRecordset(content->OpenRecordset(QStringLiteral("Products"), dao::dbOpenDynaset), content, false);
    }
    // The grid's last row: the new record's "*" once every record is known.
    QString lastRowMark() { return grid.cellText(0, grid.MaxRows()); }
    // A change by another user of the same file.
    void execute(const QString& sql) {
        auto other = dao::Engine().CreateWorkspace(QStringLiteral("other"));
        auto db = other->OpenDatabase(dir.filePath(QStringLiteral("rows.db")));
        db->Execute(sql);
        db->Close();
    }
};

TEST_F(LargeTable, TheFirstScreenComesAtOnceAndTheRestWhenTheEventLoopRuns) {
    EXPECT_FALSE(data.AllRowsKnown());
    EXPECT_LT(data.RecordCount(), kRows);
    EXPECT_EQ(grid.MaxRows(), data.RecordCount());  // no new-record row yet
    EXPECT_EQ(grid.cellText(2, 1), "Product 1");
    QApplication::processEvents();
    EXPECT_TRUE(data.AllRowsKnown());
    EXPECT_EQ(data.RecordCount(), kRows);
    EXPECT_EQ(grid.MaxRows(), kRows + 1);
    EXPECT_EQ(lastRowMark(), "*");
    grid.scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(grid.cellText(2, kRows), QStringLiteral("Product %1").arg(kRows));
}

TEST_F(LargeTable, TheLastRecordANewRecordOrTheEndOfTheScrollReadTheRestFirst) {
    struct Case { const char* what; std::function<void(LargeTable&)> step; int current; int pending; };
    const Case cases[] = {
        {"MoveLast", [](LargeTable& t) { t.data.MoveLast(); }, kRows - 1, -1},
        {"AddNew", [](LargeTable& t) { t.data.AddNew(); }, 0, kRows},
        {"the end of the scroll", [](LargeTable& t) {
             t.grid.doItemsLayout();  // the scroll range of the rows known, as a shown grid has it
             t.grid.verticalScrollBar()->setValue(t.grid.verticalScrollBar()->maximum());
         }, 0, -1},
    };
    for (const Case& c : cases) {
        open();
        ASSERT_FALSE(data.AllRowsKnown()) << c.what;
        c.step(*this);
        EXPECT_TRUE(data.AllRowsKnown()) << c.what;
        EXPECT_EQ(data.RecordCount(), kRows) << c.what;
        EXPECT_EQ(data.CurrentRow(), c.current) << c.what;
        EXPECT_EQ(data.PendingRow(), c.pending) << c.what;
        EXPECT_EQ(grid.MaxRows(), kRows + 1) << c.what;
        data.CancelUpdate();
    }
}

// A table read in its own order (a table-type recordset, as the Lookup wizard binds a table)
// shows its first rows without being counted whole; the count comes when the event loop next
// runs. A table of no more rows than a screenful or two is counted at once.
TEST_F(LargeTable, ATableShowsItsFirstRowsAtOnceAndIsCountedWhenTheEventLoopRuns) {
    const struct {
        const char* what;
        int rows;
        bool countedLater;
    } cases[] = {{"a large table", kRows, true}, {"a small table", 100, false}};
    for (const auto& c : cases) {
        execute(QStringLiteral("DELETE FROM Products WHERE Id > %1").arg(c.rows));
        auto content = dao::Engine().OpenDatabase(dir.filePath(QStringLiteral("rows.db")));
        data.setRecordset(content->OpenRecordset(QStringLiteral("Products"), dao::dbOpenTable, dao::dbReadOnly), content, true);
        EXPECT_EQ(data.AllRowsKnown(), !c.countedLater) << c.what;
        if (c.countedLater) EXPECT_LT(grid.MaxRows(), c.rows) << c.what;
        else EXPECT_EQ(grid.MaxRows(), c.rows) << c.what;
        EXPECT_EQ(grid.cellText(2, 1), "Product 1") << c.what;
        QApplication::processEvents();
        EXPECT_TRUE(data.AllRowsKnown()) << c.what;
        EXPECT_EQ(data.RecordCount(), c.rows) << c.what;
        EXPECT_EQ(grid.MaxRows(), c.rows) << c.what;  // read-only: no new-record row
        grid.scrollToBottom();
        EXPECT_EQ(grid.cellText(2, c.rows), QStringLiteral("Product %1").arg(c.rows)) << c.what;
    }
}

// Another table opened (or the same one again) while the grid shows the last rows of the one
// before: the old scroll position is gone with the old rows, the new table shows its first
// rows, and the rest of it follows when the event loop runs.
TEST_F(LargeTable, AnotherTableOpenedAtTheEndOfTheLastOneShowsItsFirstRows) {
    QApplication::processEvents();
    grid.scrollToBottom();
    QApplication::processEvents();
    ASSERT_EQ(grid.cellText(2, kRows), QStringLiteral("Product %1").arg(kRows));
    data.close();
    // Meanwhile another user renamed the first record: the new binding shows it, no text of
    // the old one.
    execute(QStringLiteral("UPDATE Products SET Name = 'Renamed' WHERE Id = 1"));
    ASSERT_NO_THROW(open());
    EXPECT_FALSE(data.AllRowsKnown());
    EXPECT_EQ(grid.MaxRows(), data.RecordCount());
    EXPECT_EQ(grid.rowAt(0), 0);
    EXPECT_EQ(grid.cellText(2, 1), "Renamed");
    QApplication::processEvents();
    EXPECT_TRUE(data.AllRowsKnown());
    EXPECT_EQ(grid.MaxRows(), kRows + 1);
    EXPECT_EQ(lastRowMark(), "*");
    grid.scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(grid.cellText(2, kRows), QStringLiteral("Product %1").arg(kRows));
}

// Rows another user deletes or changes after the open: a deleted one shows empty and the
// others what they hold when first read; rows read before the change show it after Refresh.
TEST_F(LargeTable, RowsOthersDeleteShowEmptyAndChangedRowsShowTheirChangeOnceRead) {
    QApplication::processEvents();
    ASSERT_EQ(data.value(1, 1).toString(), "Product 2");
    execute(QStringLiteral("DELETE FROM Products WHERE Id = 501"));
    execute(QStringLiteral("UPDATE Products SET Name = 'changed' WHERE Id IN (2, 502)"));
    grid.scrollTo(grid.model()->index(500, 1), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    EXPECT_EQ(grid.cellText(2, 503), "Product 503");
    EXPECT_EQ(grid.cellText(1, 501), "");
    EXPECT_EQ(grid.cellText(2, 501), "");
    EXPECT_EQ(grid.cellText(2, 502), "changed");
    EXPECT_TRUE(data.value(500, 1).isNull());
    EXPECT_EQ(data.value(1, 1).toString(), "Product 2");
    data.Refresh();
    QApplication::processEvents();
    EXPECT_EQ(data.RecordCount(), kRows - 1);
    EXPECT_EQ(data.value(1, 1).toString(), "changed");
    EXPECT_EQ(data.value(500, 1).toString(), "changed");
}

// Numbered records (each its place and ten times it), counting the rows each read asks for.
class CountingSource : public platform::grid::RecordSource {
public:
    CountingSource(int records, std::vector<std::pair<int, int>>& reads) : m_records(records), m_reads(reads) {}
    QStringList FieldNames() override { return {QStringLiteral("Place"), QStringLiteral("Tens")}; }
    QList<bool> AutoIncrement() override { return {false, false}; }
    bool Updatable() override { return false; }
    int RecordCount() override { return m_records; }
    QList<QVariantList> Rows(int first, int count) override {
        m_reads.emplace_back(first, count);
        QList<QVariantList> rows;
        for (int r = first; r < std::min(m_records, first + count); ++r) rows << QVariantList{r, r * 10};
        return rows;
    }
    void UpdateRow(int, const std::map<int, QVariant>&) override {}
    int AddRow(const std::map<int, QVariant>&) override { return 0; }
    void DeleteRow(int) override {}
    void Requery() override {}
    void Close() override {}

private:
    int m_records;
    std::vector<std::pair<int, int>>& m_reads;
};

// However a view moves over the records, each row is read once, and a read takes a block of
// the rows next to the one asked for on the side the view moves to.
TEST(DataControlReads, EachRowIsReadOnceAndInBlocksWhicheverWayTheViewMoves) {
    constexpr int kRecords = 1000;
    const auto span = [](int from, int to) {
        std::vector<int> rows;
        for (int r = from; r != to; r += from < to ? 1 : -1) rows.push_back(r);
        return rows;
    };
    const auto join = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* what;
        std::vector<int> visits;
    } cases[] = {
        {"down from the top", span(0, 300)},
        {"up from the middle", span(299, -1)},
        {"the last screen, then up", join(span(981, kRecords), span(980, 800))},
        {"a page up, then down again", join(join(span(500, 520), span(480, 500)), span(520, 700))},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int, int>> reads;
        DataControl data;
        data.setSource(std::make_unique<CountingSource>(kRecords, reads), true);
        for (int r : c.visits) {
            ASSERT_EQ(data.value(r, 0).toInt(), r) << c.what;
            ASSERT_EQ(data.value(r, 1).toInt(), r * 10) << c.what;
        }
        std::vector<int> times(kRecords, 0);
        for (const auto& [first, count] : reads)
            for (int r = first; r < std::min(kRecords, first + count); ++r) ++times[size_t(r)];
        EXPECT_EQ(*std::max_element(times.begin(), times.end()), 1) << c.what;
        EXPECT_LE(reads.size(), c.visits.size() / 64 + 2) << c.what;
    }
}

// A cell being edited stays with its record while the grid scrolls away and back: the rows
// at the end are read and shown, the typed text becomes the record's pending value.
TEST_F(LargeTable, AScrollWhileACellIsEditedKeepsTheEditOnItsRecord) {
    QApplication::processEvents();
    QLineEdit* editor = lvtest::OpenCellEditor(grid, 2, 3);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Product 3");
    editor->selectAll();
    QTest::keyClicks(editor, "Typed");
    grid.scrollToBottom();
    EXPECT_TRUE(grid.EditMode());
    EXPECT_EQ(grid.cellText(2, kRows), QStringLiteral("Product %1").arg(kRows));
    EXPECT_EQ(grid.cellText(2, 3), "Product 3");  // not committed yet
    grid.setEditMode(false);
    EXPECT_EQ(data.EditMode(), DataControl::EditInProgress);
    EXPECT_EQ(data.PendingRow(), 2);
    EXPECT_EQ(grid.cellText(2, 3), "Typed");
    EXPECT_EQ(grid.cellText(2, 4), "Product 4");
    grid.scrollToTop();
    EXPECT_EQ(grid.cellText(2, 3), "Typed");
    data.CancelUpdate();
    EXPECT_EQ(grid.cellText(2, 3), "Product 3");
}

// Read-only records stay locked wherever they are scrolled to: shown, never edited.
TEST_F(LargeTable, ALockedGridScrolledToTheEndRefusesEditing) {
    auto content = dao::Engine().OpenDatabase(dir.filePath(QStringLiteral("rows.db")));
    data.setRecordset(content->OpenRecordset(QStringLiteral("Products"), dao::dbOpenDynaset), content, true);
    QApplication::processEvents();
    EXPECT_EQ(grid.MaxRows(), kRows);  // no new-record row
    grid.scrollToBottom();
    EXPECT_EQ(grid.cellText(2, kRows), QStringLiteral("Product %1").arg(kRows));
    grid.setCol(2);
    grid.setRow(kRows);
    EXPECT_TRUE(grid.Lock());
    EXPECT_EQ(lvtest::OpenCellEditor(grid, 2, kRows), nullptr);
    EXPECT_FALSE(grid.EditMode());
    EXPECT_EQ(data.EditMode(), DataControl::EditNone);
    // The counter of an updatable table is locked too, the other fields not.
    open();
    QApplication::processEvents();
    grid.scrollToBottom();
    EXPECT_EQ(lvtest::OpenCellEditor(grid, 1, kRows), nullptr);
    ASSERT_NE(lvtest::OpenCellEditor(grid, 2, kRows), nullptr);
    grid.setEditMode(false);
}

}  // namespace
