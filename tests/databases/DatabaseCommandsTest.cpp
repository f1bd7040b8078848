// Adding content databases through the properties dialog or by a caller's name, and what a
// cancelled or failing addition leaves behind.
#include "DatabaseFixture.h"
#include "PeerProcess.h"
#include "tree/RecycleBins.h"
#include "dialogs/PropertyDialogs.h"
#include "dialogs/frmDatabaseProperties.h"
#include "store/EditLocks.h"
#include "support/OdbcFixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace lvtest {
namespace {

// Replaces the properties dialog by a function that records its calls and fills in the new row, so
// AddDatabase runs through its real steps without a window.
class DatabaseCommandsTest : public DatabaseFixture {
protected:
    // The dialog's OK: writes the fields into the row, as the properties dialog does.
    void answerDialog(const QString& name, const Fields& fields) {
        // The function runs later, inside AddDatabase, so it holds copies of the name and the
        // fields; references to the arguments would be gone by then.
        databaseHost->properties = [this, name, fields](std::int32_t id, bool bAddNew) {
            dialogCalls << qMakePair(id, bAddNew);
            auto rs = project().DatabasesScan();
            MiscInterfaceFunctions::SeekExistingRecord(*rs, id, false);
            // Read before the row is changed, so it is the name the program proposed and not the
            // answer.
            proposedName = rs->Fields(QStringLiteral("Name")).Value().toString();
            // An empty name plays the cancel button: the row stays untouched and the empty result
            // tells the caller to give up.
            if (name.isEmpty()) return QString();
            rs->Edit();
            rs->Fields(QStringLiteral("Name")).setValue(name);
            for (const auto& [field, value] : fields) rs->Fields(field).setValue(value);
            rs->Update();
            return name;
        };
    }
    QList<QPair<std::int32_t, bool>> dialogCalls;
    QString proposedName;
};

TEST_F(DatabaseCommandsTest, InsertThroughTheDialogAddsTheNodeWithItsTablesAndTheKeyword) {
    makeFile("shop.db", "CREATE TABLE Products(Id INTEGER PRIMARY KEY, Name TEXT); CREATE TABLE Orders(Id);");
    // These two rows take ids 1 and 2 as well as the names DatabaseName and databasename1. The new
    // database therefore gets id 3, and the next free proposal is DatabaseName2.
    add(project().Databases(), {{"Name", "DatabaseName"}, {"Type", 0}, {"Filename", "none.db"}});
    add(project().Databases(), {{"Name", "databasename1"}, {"Type", 0}, {"Filename", "none.db"}});
    ScopedInteraction script;
    ASSERT_TRUE(build());
    answerDialog("Shop", {{"Filename", "shop.db"}});
    QString name;
    // The name is both input and output: it goes in empty and comes back as the one entered in the
    // dialog.
    commands->AddDatabase(name, true, QString());

    ASSERT_EQ(dialogCalls.size(), 1);
    EXPECT_EQ(dialogCalls[0], qMakePair(std::int32_t(3), true));
    EXPECT_EQ(proposedName, "DatabaseName2");  // the name index ignores case
    EXPECT_EQ(name, "Shop");
    EXPECT_EQ(databaseNames(), (QStringList{"DatabaseName", "databasename1", "Shop"}));
    commoncontrols::Node* node = tvw.find("dbId=3");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Text(), "Shop");
    EXPECT_EQ(node->Image(), "accessdatabase");
    EXPECT_EQ(node->Tag().toInt(), 3);
    // A table's key is made of the database id and the table name, so tables of the same name in
    // two databases do not collide.
    EXPECT_EQ(children("dbId=3"), (QStringList{"tbId=3Products", "tbId=3Orders"}));
    // The new node goes in after the other databases but before the bin, which stays last.
    EXPECT_EQ(children("databases"), (QStringList{"dbId=1", "dbId=2", "dbId=3", "deleteddatabases"}));
    EXPECT_EQ(tvw.SelectedItem(), node);
    EXPECT_EQ(projectTree->SubSpace(), 5);
    EXPECT_EQ(databaseHost->databaseSectionShown, 1);
    // The pair holds whether the source is ODBC, false for a file, and the database id.
    EXPECT_EQ((databaseHost->keywords["Shop"]), std::make_pair(false, 3));
    // Back to zero, so the addition has left no transaction open.
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

TEST_F(DatabaseCommandsTest, AnOdbcSourceGetsItsPictureAndItsTablesAtOnce) {
    OdbcFixture odbc;
    makeFile("content.db", "");
    sqlite3* db = nullptr;
    // The table is created directly in the file behind the ODBC source, and the connection is
    // closed before the program lists the tables.
    sqlite3_open(odbc.databasePath().toUtf8().constData(), &db);
    sqlite3_exec(db, "CREATE TABLE Customers(Id INTEGER PRIMARY KEY, Name TEXT);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ScopedInteraction script;
    ASSERT_TRUE(build());
    // Type 1 with a data source name takes the place of type 0 with a file name; the picture and
    // the first half of the keyword pair follow from it.
    answerDialog("Remote", {{"Type", 1}, {"DSN", "LumivardeTest"}});
    QString name;
    commands->AddDatabase(name, true, QString());
    ASSERT_NE(tvw.find("dbId=1"), nullptr);
    EXPECT_EQ(tvw.find("dbId=1")->Image(), "odbcdatabase");
    EXPECT_EQ(children("dbId=1"), QStringList{"tbId=1Customers"});
    EXPECT_EQ((databaseHost->keywords["Remote"]), std::make_pair(true, 1));
}

TEST_F(DatabaseCommandsTest, CancellingTheDialogLeavesNoRowNodeOrKeywordAndSelectsThePreviousNode) {
    ScopedInteraction script;
    ASSERT_TRUE(build());
    // Selects a node outside the databases branch, so that the return to it after the cancel can
    // be seen.
    projectTree->ClickSelectedNode("resources", false, false);
    // While the dialog is open the row is committed: another run writes to the table freely.
    PeerProcess peer(path);
    QString peerAnswer;
    databaseHost->properties = [&](std::int32_t id, bool) {
        // The answer "ok 1" below means one row changed: the other process saw the new row and was
        // not held up by a lock. If the dialog ran inside an open transaction, this update could
        // not get through.
        peerAnswer = peer.sql(QStringLiteral("UPDATE Databases SET Comment = 'seen' WHERE Id = %1").arg(id));
        return QString();
    };
    QString name;
    commands->AddDatabase(name, true, QString());
    EXPECT_EQ(peerAnswer, "ok 1");
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(databaseNames().isEmpty());
    EXPECT_EQ(children("databases"), QStringList{"deleteddatabases"});
    EXPECT_TRUE(databaseHost->keywords.empty());
    EXPECT_EQ(databaseHost->clicks.last(), "");
    EXPECT_EQ(projectTree->SelectedKey(), "resources");
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

// With false as the second argument the name and the file come from the caller. No dialog function
// is set up, and the row, node, tables and keyword still appear.
TEST_F(DatabaseCommandsTest, ACallersNameAndFileAddTheDatabaseWithoutTheDialog) {
    const QString file = makeFile("replace.db", "CREATE TABLE Replacements(Id INTEGER PRIMARY KEY, Source TEXT);");
    ScopedInteraction script;
    ASSERT_TRUE(build());
    QString name = "Replacements";
    commands->AddDatabase(name, false, file);
    EXPECT_EQ(databaseNames(), QStringList{"Replacements"});
    EXPECT_EQ(children("dbId=1"), QStringList{"tbId=1Replacements"});
    EXPECT_EQ(projectTree->SelectedKey(), "dbId=1");
    EXPECT_EQ(databaseHost->keywords.count("Replacements"), 1u);
}

TEST_F(DatabaseCommandsTest, AnObjectThatCannotBeReleasedStopsTheAddition) {
    ScopedInteraction script;
    ASSERT_TRUE(build());
    // The object in use has to be released before anything is added. The release is tried once,
    // and its failure ends the command before a row is written or the dialog is called.
    databaseHost->inUse = true;
    databaseHost->releaseSucceeds = false;
    answerDialog("Never", {});
    QString name;
    commands->AddDatabase(name, true, QString());
    EXPECT_EQ(databaseHost->releases, 1);
    EXPECT_TRUE(dialogCalls.isEmpty());
    EXPECT_TRUE(databaseNames().isEmpty());
}

TEST_F(DatabaseCommandsTest, AProjectLockedByAnotherRunIsToldAndLeavesNothing) {
    ScopedInteraction script;
    ASSERT_TRUE(build());
    PeerProcess peer(path);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first change, so the
    // program cannot add its row until the rollback below.
    ASSERT_TRUE(peer.sql("BEGIN IMMEDIATE").startsWith("ok"));
    answerDialog("Blocked", {});
    // Announced before the command runs, because the message appears during the call.
    script->expectMessage("locked by another process");
    QString name;
    commands->AddDatabase(name, true, QString());
    EXPECT_TRUE(dialogCalls.isEmpty());
    EXPECT_TRUE(databaseHost->keywords.empty());
    EXPECT_EQ(children("databases"), QStringList{"deleteddatabases"});
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
    // The lock is given up before the names are read, and the table then shows that no row was
    // left by the failed attempt.
    peer.sql("ROLLBACK");
    EXPECT_TRUE(databaseNames().isEmpty());
}

// The tables are listed after the row has been saved, so a failure there costs just the table
// nodes: the row, the database node and the keyword remain.
TEST_F(DatabaseCommandsTest, AMissingFileIsToldByTheListingAndTheDatabaseStays) {
    ScopedInteraction script;
    ASSERT_TRUE(build());
    answerDialog("Elsewhere", {{"Filename", "nowhere.db"}});
    script->expectMessage("An error occurred while adding table names to the Project Tree.");
    QString name;
    commands->AddDatabase(name, true, QString());
    EXPECT_EQ(databaseNames(), QStringList{"Elsewhere"});
    ASSERT_NE(tvw.find("dbId=1"), nullptr);
    EXPECT_TRUE(children("dbId=1").isEmpty());
    EXPECT_EQ(databaseHost->keywords.count("Elsewhere"), 1u);
}

// Insert > Database with the program's own properties dialog, confirmed and cancelled.
TEST_F(DatabaseCommandsTest, ThePropertiesDialogNamesTheNewDatabaseOrCancelsIt) {
    makeFile("shop.db", "CREATE TABLE Products(Id INTEGER PRIMARY KEY, Name TEXT);");
    ScopedInteraction script;
    ASSERT_TRUE(build());
    dialogs::PropertyDialogs dialogs;
    // Here the program's own dialog answers, in place of the function that answerDialog would
    // install.
    databaseHost->properties = [&](std::int32_t id, bool bAddNew) { return dialogs.SetDatabaseProperties(id, bAddNew); };
    struct Case {
        bool confirm;
        QStringList rows;
    };
    // Cancelling comes first on purpose. The second round is offered "DatabaseName" again, which
    // shows that the cancelled row is gone and has not used up the name.
    for (const Case& c : {Case{false, {}}, Case{true, {"Catalogue"}}}) {
        script->expectModal("frmDatabaseProperties", [&](platform::ui::Form& f) {
            auto& d = static_cast<frmDatabaseProperties&>(f);
            EXPECT_EQ(d.txtDatabaseName->text(), "DatabaseName");
            d.txtDatabaseName->setText("Catalogue");
            d.txtDatabase->setText("shop.db");
            (c.confirm ? d.butOK : d.butCancel)->click();
        });
        QString name;
        commands->AddDatabase(name, true, QString());
        EXPECT_EQ(databaseNames(), c.rows) << c.confirm;
        EXPECT_EQ(name, c.confirm ? "Catalogue" : "");
        EXPECT_EQ(databaseHost->keywords.count("Catalogue"), c.confirm ? 1u : 0u);
    }
    // The id is taken from the keyword and not assumed, because a cancelled row came before this
    // one. mid(5) cuts off "dbId=", so dbId=2 would give tbId=2Products.
    const QString key = QStringLiteral("dbId=%1").arg(databaseHost->keywords["Catalogue"].second);
    EXPECT_EQ(children(key), QStringList{"tbId=" + key.mid(5) + "Products"});
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

// Starts with two databases, shop with id 1 and stock with id 2, in both the table and the tree.
// The move to the bin is the real one, wrapped to record the path it is given.
class RemoveDatabaseTest : public DatabaseCommandsTest {
protected:
    void SetUp() override {
        DatabaseCommandsTest::SetUp();
        // The rows are added before build(), so that the tree is built with nodes for them.
        add(project().Databases(), {{"Name", "shop"}, {"Type", 0}, {"Filename", "shop.db"}});
        add(project().Databases(), {{"Name", "stock"}, {"Type", 0}, {"Filename", "stock.db"}});
        databaseHost->moveToBin = [this](dao::Recordset& source, dao::Recordset& bin, const QString& sPath) {
            paths << sPath;
            return tree::MoveToRecycleBin(source, bin, sPath);
        };
        ASSERT_TRUE(build());
        // No AddDatabase call has registered these two, so their keywords are entered by hand;
        // otherwise there would be none to remove.
        databaseHost->keywords = {{"shop", {false, 1}}, {"stock", {false, 2}}};
    }
    // An empty recordset has no first record to move to, so it is handled before the loop.
    QStringList binNames() {
        QStringList out;
        auto rs = project().DeletedDatabases();
        if (modShared::IsRecordsetEmpty(*rs)) return out;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) out << rs->Fields(QStringLiteral("Name")).Value().toString();
        return out;
    }
    QStringList paths;
};

TEST_F(RemoveDatabaseTest, TheSelectedDatabaseGoesToTheBinWithItsPathNodeAndKeyword) {
    ScopedInteraction script;
    projectTree->ClickSelectedNode("dbId=1", false, false);
    // Id 0 stands for the database whose node is selected, here the one with id 1.
    commands->RemoveDatabase(0, false, true);
    EXPECT_EQ(databaseNames(), QStringList{"stock"});
    EXPECT_EQ(binNames(), QStringList{"shop"});
    EXPECT_EQ(paths, QStringList{"Databases\\shop"});
    EXPECT_EQ(tvw.find("dbId=1"), nullptr);
    EXPECT_EQ(databaseHost->keywords.count("shop"), 0u);
    EXPECT_EQ(databaseHost->keywords.count("stock"), 1u);
    EXPECT_EQ(databaseHost->clicks.last(), "");
}

TEST_F(RemoveDatabaseTest, DecliningTheConfirmationChangesNothingAndReselectsTheNode) {
    ScopedInteraction script;
    projectTree->ClickSelectedNode("dbId=2", false, false);
    databaseHost->confirm = false;
    // Refusing comes before any change, so the row and the node are untouched and the selection is
    // back where it was.
    commands->RemoveDatabase(0, false, true);
    EXPECT_EQ(databaseNames(), (QStringList{"shop", "stock"}));
    EXPECT_NE(tvw.find("dbId=2"), nullptr);
    EXPECT_EQ(projectTree->SelectedKey(), "dbId=2");
}

// Rows deleted from the list are given by id while their parent node is selected. The tree has to
// lose those nodes without moving the selection.
TEST_F(RemoveDatabaseTest, DeletingFromTheListRemovesExactlyThoseNodesAndKeepsTheSelection) {
    ScopedInteraction script;
    projectTree->ClickSelectedNode("databases", false, false);
    // Forgets the click made just above, so that one caused by the removals would show up in the
    // last check.
    databaseHost->clicks.clear();
    commands->RemoveDatabase(1, true, false);
    commands->RemoveDatabase(2, true, false);
    EXPECT_TRUE(databaseNames().isEmpty());
    EXPECT_EQ(binNames(), (QStringList{"shop", "stock"}));
    EXPECT_EQ(children("databases"), QStringList{"deleteddatabases"});
    EXPECT_EQ(projectTree->SelectedKey(), "databases");
    EXPECT_TRUE(databaseHost->clicks.isEmpty());
}

TEST_F(RemoveDatabaseTest, ARowAnotherRunDeletedFirstIsToldAndItsNodeRemoved) {
    ScopedInteraction script;
    projectTree->ClickSelectedNode("dbId=1", false, false);
    PeerProcess peer(path);
    // The row disappears after its node was selected, so the tree is out of date when the command
    // starts.
    ASSERT_EQ(peer.sql("DELETE FROM Databases WHERE Id = 1"), "ok 1");
    script->expectMessage("This object does no longer exist.");
    commands->RemoveDatabase(0, false, true);
    EXPECT_EQ(tvw.find("dbId=1"), nullptr);
    EXPECT_TRUE(binNames().isEmpty());
    // No path was recorded, so the move to the bin was never tried.
    EXPECT_TRUE(paths.isEmpty());
}

// A move reports refusal by returning false and not by an exception. The node and the keyword may
// go only after a successful move, or the tree would lose a database that still has its row.
TEST_F(RemoveDatabaseTest, ARefusedMoveLeavesTheNodeAndTheKeyword) {
    ScopedInteraction script;
    databaseHost->moveToBin = [](dao::Recordset&, dao::Recordset&, const QString&) { return false; };
    commands->RemoveDatabase(2, false, false);
    EXPECT_NE(tvw.find("dbId=2"), nullptr);
    EXPECT_EQ(databaseHost->keywords.count("stock"), 1u);
}

}  // namespace
}  // namespace lvtest
