// The table view on real content databases, an SQLite file and an ODBC source of the SQLite
// driver on the same file: the grid and the form view over one data control, edits written to
// the file, the navigator, the guards and what a refused write keeps.
#include "DatabaseFixture.h"
#include "support/OdbcFixture.h"
#include "support/TypeIntoCell.h"
#include "platform/odbc/OdbcConnectDialog.h"
#include "databases/TableView.h"
#include "mainwindow/TransPicOCX.h"
#include "platform/commoncontrols/ToolBar.h"
#include "platform/grid/DataControl.h"
#include "platform/grid/DataGridBinding.h"
#include "platform/grid/FormView.h"
#include "platform/grid/DataBoundGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QLineEdit>
#include <QTabWidget>

namespace lvtest {
namespace {

// A host that only records what the view asks of it, so a test can read shown, history and help
// after a call instead of needing the main window.
class TableHost : public databases::ITableViewHost {
public:
    explicit TableHost(commoncontrols::TreeView& tree) : m_tree(tree) {}
    commoncontrols::TreeView& MainTree() override { return m_tree; }
    void ShowTableSection() override { shown = true; }
    void HideTableSection() override { shown = false; }
    // Takes the key and drops the second argument. The entries stay in call order, which the tests
    // compare as a whole list, failed opens included.
    void AddHistory(const QString& sKey, const QString&) override { history << sKey; }
    // Answers false throughout, so these tests cover the view only while no engine is running.
    bool EngineRunning() const override { return false; }
    void DisableGenerate() override {}
    // The image is not null, but its pixels are left uninitialised. A test may check that a
    // picture arrived, never what it looks like.
    QImage NodePicture(const QString&) override { return QImage(16, 16, QImage::Format_ARGB32); }
    void ShowHelp(int lContextId) override { help << lContextId; }

    bool shown = false;
    QStringList history;
    QList<int> help;

private:
    // Not owned: this is the fixture's tree, which has to outlive the host.
    commoncontrols::TreeView& m_tree;
};

// Sets up one shop.db that the project knows twice, as database 1 by file name and as database 2
// through ODBC, with a view on a host of its own. A table's tree key is "tbId=", the database id
// and the table name, so tbId=2Products is Products read through the data source.
class TableViewTest : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        // The ids come out as Apple 1, Pear 2 and Plum 3, and later tests count on a fourth record
        // getting 4. The NOT NULL and the CHECK are there to be violated. Cheap holds Apple and
        // Pear, as 1.5 and 2 lie below 2.5 and 3 does not.
        shop = makeFile("shop.db",
                        "CREATE TABLE Products(Id INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT NOT NULL, Price REAL CHECK (Price >= 0));"
                        "INSERT INTO Products(Name, Price) VALUES ('Apple', 1.5), ('Pear', 2), ('Plum', 3);"
                        "CREATE TABLE Empty(Id INTEGER PRIMARY KEY, Note TEXT);"
                        "CREATE VIEW Cheap AS SELECT Name FROM Products WHERE Price < 2.5;");
        add(project().Databases(), {{"Name", "shop"}, {"Type", 0}, {"Filename", "shop.db"}});
        // The same file as a data source, with a login the driver does not need.
        odbc.addSource("Shop", shop);
        add(project().Databases(),
            {{"Name", "shopsource"}, {"Type", 1}, {"DSN", "Shop"}, {"UID", "jane"}, {"Password", "TopSecret"}});
        // Both database records must exist before the tree is built, since the nodes dbId=1 and
        // dbId=2 are looked up and used right after it. A failed build therefore ends the setup
        // here.
        ASSERT_TRUE(build());
        tvw.find("dbId=1")->setExpanded(true);
        tvw.find("dbId=2")->setExpanded(true);
        // The view works through a reference to the host, so the host is made first. It is also
        // declared before the view, so that it is destroyed after it.
        tableHost = std::make_unique<TableHost>(tvw);
        view = std::make_unique<databases::TableView>(window, *tableHost, &images);
        // Only one test shows the window. The sizes are therefore set by hand, so that the grid
        // has room for its cells without a show.
        window.resize(800, 600);
        view->contTables->resize(780, 560);
        view->dbTable->resize(760, 400);
    }
    void TearDown() override {
        // The view holds the base fixture's images and reaches its tree through the host, so it
        // has to go before the base class tears those down.
        view.reset();
        DatabaseFixture::TearDown();
    }
    // Selects the node before telling the view, as a click in the tree would. The selection
    // matters later, because a refused ReleaseDatabase has to put it back on the open table.
    void open(const QString& key) {
        tvw.setSelectedItem(tvw.find(key));
        view->ProcessTableClick(key);
    }
    platform::grid::DataBoundGrid& grid() { return *view->dbTable; }
    // The grid and the form sit on this one data control, so its EditMode tells of a pending
    // change whichever of the two it was made in.
    platform::grid::DataControl& data() { return *view->dcTable; }
    // Types into a grid cell as the user does (1-based column and row).
    void type(int col, int row, const QString& text) { EXPECT_TRUE(TypeIntoCell(grid(), col, row, text)); }
    // Takes a 1-based row and turns it into Qt's 0-based one. Moving to another row is also what
    // writes a pending record, so the tests use this as their save step. With three records,
    // moveTo(4) goes to the new-record row.
    void moveTo(int row) { grid().setCurrentCell(row - 1, 1); }
    // The content file's rows, read by SQLite itself.
    QStringList rows(const char* sql) {
        // Uses a connection of its own, so it sees only what has really been committed to the
        // file. Each record becomes one string with its columns joined by a bar, as in
        // "4|Cherry|7.0".
        QStringList out;
        sqlite3* db = nullptr;
        sqlite3_open(shop.toUtf8().constData(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        // A statement without result rows, such as the DELETE one test passes in, is carried out
        // by the first step and gives an empty list. A statement that fails to prepare gives an
        // empty list too, so compare with a non-empty one where that matters.
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList cols;
            // An SQL NULL comes back as a null pointer, which fromUtf8 turns into an empty string.
            // NULL and '' therefore look the same in the result.
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            out << cols.join('|');
        }
        // The statement has to be finalized first: sqlite3_close refuses to close a connection
        // that still has one.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

    OdbcFixture odbc;
    QString shop;
    QWidget window;
    std::unique_ptr<TableHost> tableHost;
    std::unique_ptr<databases::TableView> view;
};

// The same records through both kinds of database: database 1 is the file, 2 the data source.
class BothKinds : public TableViewTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Puts the database id from the test parameter between prefix and table name: "2" and Products
    // give tbId=2Products.
    QString key(const char* table) { return QStringLiteral("tbId=") + GetParam() + QLatin1String(table); }
};

// One script with one set of expected values for both kinds of database. A difference in counters,
// number texts or refusals between the two fails one of the runs.
TEST_P(BothKinds, RecordsAreReadEditedAddedAndDeletedInTheFile) {
    ScopedInteraction script;
    open(key("Products"));
    ASSERT_EQ(grid().MaxCols(), 3);
    // Three records and the row for a new one.
    EXPECT_EQ(grid().MaxRows(), 4);
    // cellText takes the column first and then the row, both from 1, with 0 for the headers. The
    // form counts its fields from 0, so Name is column 2 here and Fields(1) below.
    EXPECT_EQ(grid().cellText(2, 3), "Plum");
    EXPECT_EQ(view->dvwTable->Fields(1).RawText(), "Apple");
    EXPECT_TRUE(view->dvwTable->Fields(0).Locked());  // the counter

    moveTo(1);
    // Holds both kinds of quote and a statement separator. Reading the same text back from a table
    // that still exists shows that it was stored as a value and not run as SQL.
    type(2, 1, "O'Brien's \"apple\"; DROP TABLE Products");
    moveTo(2);
    EXPECT_EQ(rows("SELECT Name FROM Products WHERE Id = 1"), QStringList{"O'Brien's \"apple\"; DROP TABLE Products"});

    // Row 4 is the new-record row. No Id is typed; the database gives 4, the next after 1 to 3,
    // and the grid has to show it once the row is left. Price is a REAL column, so the typed 7
    // reads back as 7.0.
    moveTo(4);
    type(2, 4, "Cherry");
    type(3, 4, "7");
    moveTo(1);
    EXPECT_EQ(rows("SELECT Id, Name, Price FROM Products WHERE Name = 'Cherry'"), QStringList{"4|Cherry|7.0"});
    EXPECT_EQ(grid().MaxRows(), 5);
    EXPECT_EQ(grid().cellText(1, 4), "4");

    // Refused by the database: its words, and the typed value stays.
    moveTo(2);
    type(3, 2, "-5");
    // Shorter than the text in the file-only test, "CHECK constraint failed", because this one
    // expectation has to fit the messages of both kinds.
    script->expectMessage("constraint failed");
    moveTo(3);
    EXPECT_EQ(grid().cellText(3, 2), "-5");
    // 1 stands for a changed record not yet written. Elsewhere these tests expect 0 when nothing
    // is pending and 2 for a new record.
    EXPECT_EQ(data().EditMode(), 1);
    // Without this the edit would stay pending and the switch to the form tab below would be
    // refused.
    data().CancelUpdate();

    view->tabTable->setCurrentIndex(1);
    view->NavButtonClick("dblast");
    EXPECT_EQ(view->dvwTable->Fields(1).RawText(), "Cherry");
    script->expectMessage("Are you sure you want to delete this record?", platform::ui::Yes);
    view->Nav2ButtonClick("delete");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Products"), QStringList{"3"});
    // Cherry was the last record, so after its deletion the form falls back to the one before it.
    EXPECT_EQ(view->dvwTable->Fields(1).RawText(), "Plum");
}

// Runs the test twice; the values are the database ids that go into the tree key.
INSTANTIATE_TEST_SUITE_P(TableView, BothKinds, ::testing::Values("1", "2"));

TEST_F(TableViewTest, AnOdbcTableIsTitledAndNamesNeedingQuotesAreWritten) {
    // The statements run on the shop.db that SetUp made, so its tables remain, and Cheap, opened
    // further down, still comes from there. The doubled quotes are SQL escaping: the column is
    // really called Note "x", which the header check below expects.
    makeFile("shop.db", "CREATE TABLE \"Order Items\"(\"No\" INTEGER PRIMARY KEY, \"Note \"\"x\"\"\" TEXT);"
                        "INSERT INTO \"Order Items\" VALUES (7, 'first');"
                        "CREATE TABLE Log(At TEXT, Line TEXT);"
                        "INSERT INTO Log VALUES ('now', 'started');");
    // The tree from SetUp does not know the new tables. It is built again, and the node has to be
    // expanded again as well.
    ASSERT_TRUE(build());
    tvw.find("dbId=2")->setExpanded(true);
    ScopedInteraction script;
    open("tbId=2Order Items");
    // Four leading blanks for a table of the data source; the title of a file table is expected
    // with five.
    EXPECT_EQ(view->labTableTitle->text(), "    Order Items");
    EXPECT_EQ(grid().cellText(2, 0), "Note \"x\"");
    moveTo(1);
    type(2, 1, "changed");
    moveTo(2);
    EXPECT_EQ(rows("SELECT * FROM \"Order Items\""), QStringList{"7|changed"});

    // A view, and a table without a primary key (its records cannot be told apart): read-only.
    const struct {
        const char* table;
        int records;
        const char* second;
    } readOnly[] = {{"Cheap", 2, "Pear"}, {"Log", 1, "started"}};
    for (const auto& r : readOnly) {
        open(QStringLiteral("tbId=2") + r.table);
        EXPECT_FALSE(data().Updatable()) << r.table;
        EXPECT_EQ(grid().MaxRows(), r.records) << r.table;  // no new-record row
        // Cheap has Name as its only column, so its text is in column 1, while Line is the second
        // column of Log. The row is the last record: Pear in row 2, "started" in row 1.
        EXPECT_EQ(grid().cellText(r.records == 2 ? 1 : 2, r.records), r.second) << r.table;
        // Messages have to be announced before the call that raises them. Delete must answer with
        // this refusal and not with the question whether to delete.
        script->expectMessage("The table or query is read-only");
        view->Nav2ButtonClick("delete");
    }
}

TEST_F(TableViewTest, AnUnreachableSourceIsToldWithoutItsPasswordAndTheViewStaysUsable) {
    // The path leads through shop.db as though it were a folder. As that is a file, nothing below
    // it can be opened or created, and the connection has to fail.
    odbc.addSource("Gone", QDir(shop).filePath("no such folder/shop.db"));
    add(project().Databases(), {{"Name", "gone"}, {"Type", 1}, {"DSN", "Gone"}, {"Password", "TopSecret"}});
    add(project().Databases(), {{"Name", "unknown"}, {"Type", 1}, {"DSN", "NoSuchSource"}, {"Password", "TopSecret"}});
    ScopedInteraction script;
    // SetUp built the tree before these two databases were added, so their nodes are put in by
    // hand. Their ids follow on from 1 and 2.
    for (const QString id : {"3", "4"}) {
        tvw.Add("databases", commoncontrols::tvwChild, "dbId=" + id, id, "odbcdatabase");
        tvw.Add("dbId=" + id, commoncontrols::tvwChild, "tbId=" + id + "Products", "Products", "table");
    }
    // A table that works is opened first, so that the failures after it have a bound grid to
    // clear. Otherwise the checks for an unbound control and a hidden grid would prove little.
    open("tbId=1Products");
    script->expectMessage("ODBC--connection to 'Gone' failed.");
    open("tbId=3Products");
    // A source the driver manager does not know: the connect dialog asks, and Cancel is told.
    script->expectModal("OdbcConnectDialog", [](platform::ui::Form& f) {
        static_cast<odbc::OdbcConnectDialog&>(f).butCancel->click();
    });
    script->expectMessage("Operation canceled by user.");
    open("tbId=4Products");
    for (const auto& m : script->messages()) EXPECT_FALSE(m.text.contains("TopSecret")) << m.text.toStdString();
    EXPECT_FALSE(data().bound());
    EXPECT_TRUE(grid().isHidden());
    // An open that fails still leaves its entry in the history.
    EXPECT_EQ(tableHost->history, QStringList({"tbId=1Products", "tbId=3Products", "tbId=4Products"}));

    // The same view must recover from the failures: the grid comes back and shows data again.
    open("tbId=2Products");
    EXPECT_FALSE(grid().isHidden());
    EXPECT_EQ(grid().cellText(2, 1), "Apple");
}

TEST_F(TableViewTest, ATableShowsItsRowsWithANewRecordRowAndTheTitle) {
    ScopedInteraction script;
    open("tbId=1Products");
    EXPECT_TRUE(tableHost->shown);
    EXPECT_EQ(tableHost->history, QStringList{"tbId=1Products"});
    EXPECT_FALSE(view->bDatacontrolDisconnected);
    EXPECT_EQ(view->labTableTitle->text(), "     Products");
    EXPECT_FALSE(view->tpTitle->TransPicture().isNull());
    ASSERT_EQ(grid().MaxCols(), 3);
    EXPECT_EQ(grid().MaxRows(), 4);
    EXPECT_EQ(grid().cellText(2, 0), "Name");
    EXPECT_EQ(grid().cellText(2, 2), "Pear");
    // Column 0 is the row header, where the asterisk marks the row for a new record.
    EXPECT_EQ(grid().cellText(0, 4), "*");
    EXPECT_EQ(view->dvwTable->Count(), 3);
    EXPECT_EQ(view->dvwTable->Fields(1).RawText(), "Apple");
    EXPECT_TRUE(view->dvwTable->Fields(0).Locked());  // the counter
    EXPECT_FALSE(view->dvwTable->Fields(1).Locked());
}

TEST_F(TableViewTest, GridEditsAreWrittenWhenTheRowIsLeftAndNewRowsAdded) {
    ScopedInteraction script;
    open("tbId=1Products");
    moveTo(1);
    type(2, 1, "Green apple");
    // Typing alone only starts the edit; nothing reaches the file until the row is left.
    EXPECT_EQ(data().EditMode(), 1);
    moveTo(2);
    EXPECT_EQ(data().EditMode(), 0);
    EXPECT_EQ(rows("SELECT Name FROM Products WHERE Id = 1"), QStringList{"Green apple"});

    moveTo(4);
    type(2, 4, "Cherry");
    type(3, 4, "7");
    // 2 is the state expected once something has been typed into the new-record row, before the
    // record is written.
    EXPECT_EQ(view->gridBinding->AddNewMode(), 2);
    // What was typed into the new record shows in its cells, the first value too.
    EXPECT_EQ(grid().cellText(2, 4), "Cherry");
    EXPECT_EQ(grid().cellText(3, 4), "7");
    moveTo(1);
    EXPECT_EQ(rows("SELECT Name, Price FROM Products WHERE Id = 4"), QStringList{"Cherry|7.0"});
    // The new record has become an ordinary row, and another empty row follows it: four records
    // and one more.
    EXPECT_EQ(grid().MaxRows(), 5);
}

TEST_F(TableViewTest, ARefusedWriteShowsTheDatabasesWordsAndKeepsWhatWasTyped) {
    ScopedInteraction script;
    open("tbId=1Products");
    moveTo(2);
    type(3, 2, "-5");
    script->expectMessage("CHECK constraint failed");
    moveTo(3);
    EXPECT_EQ(grid().cellText(3, 2), "-5");
    // currentRow counts from 0, so 1 is the row that moveTo(2) chose. The move to the third row
    // was taken back when the write failed.
    EXPECT_EQ(grid().currentRow(), 1);
    EXPECT_EQ(data().EditMode(), 1);
    // The file keeps the old price, although the cell still shows -5.
    EXPECT_EQ(rows("SELECT Price FROM Products WHERE Id = 2"), QStringList{"2.0"});
    // Put right, the same row goes through.
    type(3, 2, "5");
    moveTo(3);
    EXPECT_EQ(rows("SELECT Price FROM Products WHERE Id = 2"), QStringList{"5.0"});
}

TEST_F(TableViewTest, LeavingTheTableWritesThePendingRecordOrKeepsTheTableSelected) {
    ScopedInteraction script;
    open("tbId=1Products");
    moveTo(1);
    type(2, 1, "Crab apple");
    // ReleaseDatabase writes what is pending and answers whether the table may be left. It is
    // called here without a row change, so the write is its own doing.
    EXPECT_TRUE(view->ReleaseDatabase());
    EXPECT_EQ(rows("SELECT Name FROM Products WHERE Id = 1"), QStringList{"Crab apple"});

    moveTo(1);
    type(2, 1, "");
    // The selection has already moved to another node, as after a click in the tree. When the
    // release fails, the view has to bring it back to the table whose record is still open.
    tvw.setSelectedItem(tvw.find("templates"));
    script->expectMessage("Cannot close the record. ");
    EXPECT_FALSE(view->ReleaseDatabase());
    EXPECT_EQ(tvw.SelectedItem()->Key(), "tbId=1Products");
    EXPECT_EQ(rows("SELECT Name FROM Products WHERE Id = 1"), QStringList{"Crab apple"});

    // Dropping the edit clears the way, and the second release succeeds without a message.
    data().CancelUpdate();
    EXPECT_TRUE(view->ReleaseDatabase());
    view->DisconnectDatacontrol();
    EXPECT_TRUE(view->bDatacontrolDisconnected);
    EXPECT_FALSE(data().bound());
    // Unbound, the grid has no rows left, not even the one for a new record.
    EXPECT_EQ(grid().MaxRows(), 0);
}

TEST_F(TableViewTest, TheTabsRefuseToSwitchWhileARecordIsPending) {
    ScopedInteraction script;
    view->tabTable->setCurrentIndex(1);  // nothing bound: allowed
    EXPECT_EQ(view->tabTable->currentIndex(), 1);
    view->tabTable->setCurrentIndex(0);
    open("tbId=1Products");
    moveTo(1);
    type(2, 1, "Quince");
    script->expectMessage("before going to the form view.");
    view->tabTable->setCurrentIndex(1);
    EXPECT_EQ(view->tabTable->currentIndex(), 0);
    // Leaving the row writes Quince, and with nothing pending the tab may change. The form then
    // stands on Pear, the second record.
    moveTo(2);
    view->tabTable->setCurrentIndex(1);
    EXPECT_EQ(view->tabTable->currentIndex(), 1);
    // setText does not emit textEdited, which Qt sends only for typing by the user. The signal is
    // therefore sent by hand, or the form would not take the change for an edit.
    view->dvwTable->Fields(1).editor()->setText("Pearl");
    emit view->dvwTable->Fields(1).editor()->textEdited("Pearl");
    script->expectMessage("before going to the table view.");
    view->tabTable->setCurrentIndex(0);
    EXPECT_EQ(view->tabTable->currentIndex(), 1);
}

TEST_F(TableViewTest, TheNavigatorMovesAddsSavesAndDeletesRecords) {
    ScopedInteraction script;
    open("tbId=1Products");
    view->tabTable->setCurrentIndex(1);
    const struct {
        const char* button;
        const char* name;
    } moves[] = {{"dblast", "Plum"}, {"dbprevious", "Pear"}, {"dbfirst", "Apple"}, {"dbnext", "Pear"},
                 {"dbprevious", "Apple"}, {"dbprevious", "Apple"}};
    // Each move starts where the one before ended. From the last record, Plum, it goes back to
    // Pear, to the first, Apple, on to Pear and back to Apple. The final dbprevious is pressed on
    // the first record and has to stay there.
    for (const auto& m : moves) {
        view->NavButtonClick(m.button);
        EXPECT_EQ(view->dvwTable->Fields(1).RawText(), m.name) << m.button;
    }
    view->NavButtonClick("dbnew");
    EXPECT_EQ(data().EditMode(), 2);
    EXPECT_EQ(view->dvwTable->Fields(1).RawText(), "");
    EXPECT_TRUE(view->dvwTable->Fields(0).Locked());
    QLineEdit* nameField = view->dvwTable->Fields(1).editor();
    nameField->setText("Fig");
    emit nameField->textEdited("Fig");
    view->Nav2ButtonClick("save");
    EXPECT_EQ(rows("SELECT Id, Name FROM Products WHERE Name = 'Fig'"), QStringList{"4|Fig"});
    // After the save the form stays on the new record and shows the counter the database gave it.
    EXPECT_EQ(view->dvwTable->Fields(0).RawText(), "4");

    script->expectMessage("Are you sure you want to delete this record?", platform::ui::No);
    view->Nav2ButtonClick("delete");
    // No keeps all four records, Fig among them; only the second question, answered Yes, removes
    // it.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Products"), QStringList{"4"});
    script->expectMessage("Are you sure you want to delete this record?", platform::ui::Yes);
    view->Nav2ButtonClick("delete");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Products WHERE Name = 'Fig'"), QStringList{"0"});

    nameField = view->dvwTable->Fields(1).editor();
    // The signal alone starts an edit, even though the text in the field was not changed. Delete
    // then has to refuse before it asks its own question.
    emit nameField->textEdited("Changed");
    script->expectMessage("An edit operation is pending. Cancel it first.");
    view->Nav2ButtonClick("delete");
    view->Nav2ButtonClick("cancel");
    EXPECT_EQ(data().EditMode(), 0);
}

TEST_F(TableViewTest, AnEmptyTableLocksTheFormUntilANewRecordIsStarted) {
    ScopedInteraction script;
    open("tbId=1Empty");
    // Without a record there is nothing to edit, so the fields are locked and of the buttons
    // checked here only dbnew is enabled.
    view->tabTable->setCurrentIndex(1);
    EXPECT_TRUE(view->dvwTable->Fields(1).Locked());
    EXPECT_FALSE(view->tlbTableNav->Buttons("dbnext").Enabled());
    EXPECT_FALSE(view->tlbTableNav2->Buttons("save").Enabled());
    EXPECT_TRUE(view->tlbTableNav->Buttons("dbnew").Enabled());
    view->NavButtonClick("dbnew");
    EXPECT_FALSE(view->dvwTable->Fields(1).Locked());
    // Id stays locked even for the new record: an INTEGER PRIMARY KEY is filled in by SQLite, also
    // without AUTOINCREMENT.
    EXPECT_TRUE(view->dvwTable->Fields(0).Locked());
    EXPECT_TRUE(view->tlbTableNav2->Buttons("save").Enabled());
}

TEST_F(TableViewTest, AQueryIsReadOnly) {
    ScopedInteraction script;
    open("tbId=1Cheap");
    EXPECT_EQ(grid().MaxRows(), 2);  // no new-record row
    EXPECT_FALSE(data().Updatable());
    script->expectMessage("The table or query is read-only");
    view->Nav2ButtonClick("delete");
}

TEST_F(TableViewTest, TheProjectFileItselfIsShownReadOnly) {
    // The project database named as a content database: shown, never written.
    add(project().Databases(), {{"Name", "self"}, {"Type", 0}, {"Filename", path}});
    ScopedInteraction script;
    ASSERT_TRUE(build());
    tvw.find("dbId=3")->setExpanded(true);
    ASSERT_NE(tvw.find("tbId=3Templates"), nullptr);
    open("tbId=3Templates");
    EXPECT_TRUE(view->dcTable->bound());
    EXPECT_FALSE(data().Updatable());
    // As many rows as records, so there is no new-record row.
    EXPECT_EQ(grid().MaxRows(), data().RecordCount());
    // The data control itself refuses the edit, so the protection does not rest on the grid alone.
    EXPECT_THROW(data().Edit(0), platform::Error);
}

TEST_F(TableViewTest, AMissingFileOrTableIsToldAndTheViewStaysUsable) {
    ScopedInteraction script;
    QFile::remove(shop);
    script->expectMessage("shop.db cannot be found.");
    // The failed open never shows the table section, yet the key still goes into the history.
    open("tbId=1Products");
    EXPECT_FALSE(tableHost->shown);
    EXPECT_EQ(tableHost->history, QStringList{"tbId=1Products"});

    // The file exists again, but without Products, while the tree still has the node from SetUp.
    // The open thus gets past the check for the file and fails on the table.
    makeFile("shop.db", "CREATE TABLE Other(a);");
    script->expectMessage("cannot find the input table or query 'Products'");
    open("tbId=1Products");
    // The window is not shown here. isVisibleTo asks whether the grid would appear if it were.
    EXPECT_FALSE(grid().isVisibleTo(&window));
    EXPECT_FALSE(data().bound());
}

TEST_F(TableViewTest, RowHeadersSelectWholeRecordsWhichAreDeletedOneByOne) {
    ScopedInteraction script;
    // The clicks below are aimed by header positions, so the window is shown to have the header
    // laid out.
    window.show();
    open("tbId=1Products");
    QHeaderView* header = grid().verticalHeader();
    // Takes a 0-based record, as SelectedRows gives them, and clicks the middle of its row header.
    auto press = [&](int record, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                          QPoint(header->width() / 2, header->sectionViewportPosition(record) + header->sectionSize(record) / 2));
    };
    const struct {
        int record;
        Qt::KeyboardModifiers modifiers;
        QList<int> selected;
    } clicks[] = {{0, {}, {0}},
                  {2, Qt::ControlModifier, {0, 2}},
                  {0, Qt::ControlModifier, {2}},
                  {2, Qt::ShiftModifier, {0, 1, 2}},
                  {1, {}, {1}},
                  {3, {}, {}}};  // the new-record row is no record
    // Each click acts on the selection the last one left. Ctrl adds record 2 and then takes record
    // 0 out again. Shift extends from record 0, the one clicked last, and so gives 0 to 2. A plain
    // click replaces everything.
    for (const auto& c : clicks) {
        press(c.record, c.modifiers);
        EXPECT_EQ(view->gridBinding->SelectedRows(), c.selected) << c.record;
    }
    press(0);
    press(2, Qt::ControlModifier);
    EXPECT_TRUE(grid().selectionModel()->isRowSelected(2, QModelIndex()));
    // Record 1 lies between the two selected ones and must not be drawn as selected.
    EXPECT_FALSE(grid().selectionModel()->isRowSelected(1, QModelIndex()));
    // A click into a cell ends the selection.
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(grid().model()->index(1, 1)).center());
    EXPECT_TRUE(view->gridBinding->SelectedRows().isEmpty());
    EXPECT_FALSE(grid().selectionModel()->hasSelection());

    // Deleting the first: the others stay selected on their records, which moved up.
    press(0);
    press(2, Qt::ControlModifier);
    // Records 0 and 2 are selected and Apple, record 0, is deleted. Plum moves from 2 to 1 and the
    // selection has to follow it there; the grid shows it in row 2, counted from 1.
    view->DeleteFirstSelectedRow();
    EXPECT_EQ(view->gridBinding->SelectedRows(), QList<int>{1});
    EXPECT_EQ(grid().cellText(2, 2), "Plum");
    EXPECT_TRUE(grid().selectionModel()->isRowSelected(1, QModelIndex()));
    // A record another user deleted meanwhile: told, and the selection ends.
    rows("DELETE FROM Products WHERE Name = 'Plum'");
    script->expectMessage("Record is deleted.");
    view->DeleteFirstSelectedRow();
    EXPECT_TRUE(view->gridBinding->SelectedRows().isEmpty());
    // Apple went through the view and Plum through the test's own connection, so only Pear is
    // left.
    EXPECT_EQ(rows("SELECT Name FROM Products"), QStringList{"Pear"});
}

TEST_F(TableViewTest, F1InTheGridOpensItsHelp) {
    ScopedInteraction script;
    open("tbId=1Products");
    // The key code as the grid's KeyDown signal passes it, by pointer; the test takes it for F1.
    int key = 112;
    emit grid().KeyDown(&key, 0);
    // The view does not open the help itself; it hands the context id of the grid to its host.
    EXPECT_EQ(tableHost->help, QList<int>{176});
}

}  // namespace
}  // namespace lvtest
