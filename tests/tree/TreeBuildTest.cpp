// Building the tree from a project: sections, folders in any order, orphans and their move,
// objects with pictures and colours, the expanded state through a save and a rebuild, and
// the content databases with their lazy table lists.
#include "databases/DatabaseTree.h"
#include "platform/dao/DBEngine.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Colors.h"
#include "store/LookupLists.h"
#include "store/MiscInterfaceFunctions.h"
#include "tree/FolderState.h"
#include "tree/TreeFixture.h"
#include "PeerProcess.h"
#include "support/OdbcFixture.h"

#include <QFile>
#include <sqlite3.h>

using namespace lvtest;

namespace {

// Fills a fresh project with rows, builds the tree and compares the node keys, pictures and states
// with what the rows call for. Ids count up from 1 in each table, so the order of the add calls
// decides the keys: the first template added is tId=1. A message that a build or an expansion will
// show has to be expected before that step, together with its answer. Tests that build twice check
// what was carried over through the project file, since the second build reads the rows again.
class TreeBuildTest : public TreeFixture {
protected:
    // Child before parent, a pair naming each other, a missing parent with a folder inside.
    void addFolderFixture() {
        auto f = project().TemplateFolders();
        // FolderId holds the parent's Id, and 0 is the top level. Folder 1 reaches it through 2.
        // Folders 3 and 4 only lead to each other, 5 names the absent 99, and 6 hangs under 5, so
        // four folders have no way up. The Ids in the margin hold only while these calls keep
        // their order.
        add(f, {{"Name", "child"}, {"FolderId", 2}, {"Expanded", true}});  // 1
        add(f, {{"Name", "parent"}, {"FolderId", 0}, {"Expanded", false}});  // 2
        add(f, {{"Name", "one"}, {"FolderId", 4}});                         // 3
        add(f, {{"Name", "other"}, {"FolderId", 3}});                       // 4
        add(f, {{"Name", "lost"}, {"FolderId", 99}});                       // 5
        add(f, {{"Name", "inside lost"}, {"FolderId", 5}});                 // 6
        auto t = project().Templates();
        add(t, {{"Name", "InChild"}, {"FolderId", 1}, {"Type", 0}});
        add(t, {{"Name", "InLost"}, {"FolderId", 6}, {"Type", 0}});
    }
    int parentOf(int folderId) {
        auto f = project().TemplateFolders();
        // The index has to be chosen before Seek, which searches the current index. A fresh
        // recordset is opened on each call, so the value is the stored one.
        f->setIndex("IndexId");
        f->Seek("=", {folderId});
        return f->Fields("FolderId").Value().toInt();
    }
};

TEST_F(TreeBuildTest, SectionsObjectsPicturesAndColours) {
    auto t = project().Templates();
    add(t, {{"Name", "b page"}, {"Type", 0}, {"IsExternal", true}});
    add(t, {{"Name", "A page"}, {"Type", 2}});
    add(t, {{"Name", "Publish all"}, {"Type", 1}, {"IsExternal", true}});
    // A Type with no picture of its own still gets a node, filed among the templates.
    add(t, {{"Name", "Odd"}, {"Type", 7}});
    add(project().Components(), {{"Name", "menu"}, {"IsExternal", true}});
    add(project().Resources(), {{"Name", "logo"}, {"ImageIsExternal", true}});
    ScopedInteraction script;
    ASSERT_TRUE(build());
    EXPECT_EQ(children("project"), (QStringList{"templates", "make", "components", "resources", "databases"}));
    // The order ignores letter case: A page, b page, Odd. Sorting by character code would put Odd
    // before b page. The recycle bin stays last.
    EXPECT_EQ(children("templates"), (QStringList{"tId=2", "tId=1", "tId=4", "deletedtemplates"}));
    EXPECT_EQ(children("make"), (QStringList{"tId=3", "deletedscripts"}));
    // A section without rows still has its recycle bin.
    EXPECT_EQ(children("databases"), QStringList{"deleteddatabases"});
    EXPECT_EQ(tvw.find("tId=1")->Image(), "templateexternal");
    EXPECT_EQ(tvw.find("tId=1")->ForeColor(), platform::ui::RGB(0, 0, 128));
    EXPECT_EQ(tvw.find("tId=2")->Image(), "templateserverscript");
    EXPECT_EQ(tvw.find("tId=2")->ForeColor(), 0u);
    EXPECT_EQ(tvw.find("tId=3")->Image(), "");                   // an external script has no picture
    EXPECT_EQ(tvw.find("tId=3")->ForeColor(), 0x80000008u);      // scripts keep the tree's colour
    EXPECT_EQ(tvw.find("tId=4")->Image(), "");
    EXPECT_EQ(tvw.find("cId=1")->Image(), "componentexternal");
    EXPECT_EQ(tvw.find("pId=1")->Image(), "resourcelinked");
    EXPECT_TRUE(tvw.find("templates")->Bold());
    EXPECT_TRUE(tvw.find("deletedscripts")->Bold());
    // Six objects were added: four templates, one component and one resource.
    EXPECT_EQ(host.lastGauge, 6);
    EXPECT_TRUE(host.calls.contains("syntax Publish all"));
    EXPECT_EQ(tvw.SelectedItem()->Key(), "templates");
    EXPECT_EQ(projectTree->SubSpace(), -3);
    // The tree has to be drawing again when the build is over, or later changes would stay unseen.
    EXPECT_TRUE(tvw.redrawOn());
}

TEST_F(TreeBuildTest, OrphansAnsweredNoLeaveTheOpeningGoingOn) {
    addFolderFixture();
    ScopedInteraction script;
    // The four are folders 3, 4, 5 and 6; being inside an orphan counts as well as being one.
    script->expectMessage("4 folder(s) cannot be displayed", platform::ui::No);
    ASSERT_TRUE(build());
    // The template InLost, tId=2, is filed in the hidden folder 6. It is shown at the top level
    // instead of vanishing with its folder.
    EXPECT_EQ(children("templates"), (QStringList{"mapt2", "tId=2", "deletedtemplates"}));
    EXPECT_EQ(children("mapt2"), QStringList{"mapt1"});
    EXPECT_EQ(children("mapt1"), QStringList{"tId=1"});
    // Only a Yes leads to a backup, as nothing is going to be moved here.
    EXPECT_EQ(host.backups, 0);
    // The inner folder keeps its flag although its parent is collapsed.
    EXPECT_FALSE(tvw.find("mapt2")->Expanded());
    EXPECT_TRUE(tvw.find("mapt1")->Expanded());
}

TEST_F(TreeBuildTest, OrphansMoveOnlyAfterTheBackup) {
    addFolderFixture();
    {
        ScopedInteraction script;
        script->expectMessage("4 folder(s)", platform::ui::Yes);
        // The user agrees, but the backup fails. The build still succeeds, and folder 5 keeps its
        // missing parent 99.
        host.backupSucceeds = false;
        ASSERT_TRUE(build());
        EXPECT_EQ(host.backups, 1);
        EXPECT_EQ(parentOf(5), 99);
        EXPECT_EQ(tvw.find("mapt5"), nullptr);
    }
    {
        ScopedInteraction script;
        script->expectMessage("4 folder(s)", platform::ui::Yes);
        host.backupSucceeds = true;
        // Nothing was moved the first time, so this build finds the same four folders and asks
        // again.
        ASSERT_TRUE(build());
        // Folder 6 had an existing parent, 5, and still goes to 0. All of them are then siblings
        // and sort by name: inside lost, lost, one, other, parent.
        for (int id : {3, 4, 5, 6}) EXPECT_EQ(parentOf(id), 0) << id;
        // Nested orphans move to the top level too; objects filed in them follow their folder.
        EXPECT_EQ(children("templates"), (QStringList{"mapt6", "mapt5", "mapt3", "mapt4", "mapt2", "deletedtemplates"}));
        // InLost was never changed itself; it returns to folder 6 because that folder is shown
        // again.
        EXPECT_EQ(children("mapt6"), QStringList{"tId=2"});
    }
}

TEST_F(TreeBuildTest, AFolderRowLockedByAnotherProcessMovesNothing) {
    addFolderFixture();
    PeerProcess peer(path);
    // The peer takes the write lock before the build, so reading the rows works but moving the
    // folders does not.
    ASSERT_TRUE(peer.sql("BEGIN IMMEDIATE").startsWith("ok"));
    ScopedInteraction script;
    script->expectMessage("4 folder(s)", platform::ui::Yes);
    // The failed move does not fail the build; the project opens with the orphans left out.
    ASSERT_TRUE(build());
    ASSERT_TRUE(peer.sql("ROLLBACK").startsWith("ok"));
    // All four are checked, since a move that stopped halfway would leave some of them at 0.
    for (int id : {3, 4, 5, 6}) EXPECT_NE(parentOf(id), 0) << id;
    EXPECT_EQ(tvw.find("mapt3"), nullptr);
    // The abandoned move has to end its transaction too.
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

TEST_F(TreeBuildTest, FoldersOfAnyNumberNestUnderTheirParents) {
    // Children first, numbered on both sides of 65,536, one small number under a large one,
    // and a large one whose parent is missing.
    const struct {
        int id, parent;
        const char* name;
    } rows[] = {{70001, 70000, "deep"}, {70000, 65536, "past"}, {65536, 65535, "edge"},
                {65535, 0, "top"},      {7, 70001, "small"},    {80000, 90000, "lost"}};
    // The Ids are written by SQL because add takes the number the table hands out. Numbers from
    // 65,536 do not fit in sixteen bits: cut to that size, 65536 would read as 0, the top level,
    // and 70000 as 4464.
    for (const auto& r : rows)
        project().Database()->Execute("INSERT INTO TemplateFolders (Id, FolderId, Name, Expanded) VALUES (?, ?, ?, ?)",
                                      dao::dbSQLPassThrough, {r.id, r.parent, QString(r.name), r.id == 70000});
    add(project().Templates(), {{"Name", "inside"}, {"FolderId", 7}, {"Type", 0}});
    ScopedInteraction script;
    // Only 80000 is counted. 70001 comes before its parent 70000 in the list, but order alone does
    // not make an orphan.
    script->expectMessage("1 folder(s) cannot be displayed", platform::ui::No);
    ASSERT_TRUE(build());
    EXPECT_EQ(children("templates"), (QStringList{"mapt65535", "deletedtemplates"}));
    const std::pair<const char*, const char*> nested[] = {
        {"mapt65535", "mapt65536"}, {"mapt65536", "mapt70000"}, {"mapt70000", "mapt70001"},
        {"mapt70001", "mapt7"},     {"mapt7", "tId=1"}};
    for (const auto& [parent, child] : nested) EXPECT_EQ(children(parent), QStringList{child}) << parent;
    EXPECT_EQ(tvw.find("mapt80000"), nullptr);
    // Each keeps its own flag.
    EXPECT_TRUE(tvw.find("mapt70000")->Expanded());
    for (const char* key : {"mapt65535", "mapt65536", "mapt70001", "mapt7"}) EXPECT_FALSE(tvw.find(key)->Expanded()) << key;
}

TEST_F(TreeBuildTest, ExpandedStateThroughSaveAndRebuild) {
    auto f = project().TemplateFolders();
    add(f, {{"Name", "outer"}, {"FolderId", 0}});
    add(f, {{"Name", "inner"}, {"FolderId", 1}});
    add(project().Templates(), {{"Name", "x"}, {"FolderId", 2}, {"Type", 0}});
    // The row has to exist beforehand, because saving the state does not create it.
    add(project().Settings(), {{"SettingKey", "RootFolderSetting"}, {"Value", QString()}});
    ScopedInteraction script;
    ASSERT_TRUE(build());
    for (const char* k : {"templates", "make", "components", "resources", "databases"})
        EXPECT_FALSE(tvw.find(k)->Expanded()) << k;
    tvw.find("templates")->setExpanded(true);
    tvw.find("components")->setExpanded(true);
    // The inner folder is opened while its parent stays closed, so the two flags must be kept
    // apart.
    tvw.find("mapt2")->setExpanded(true);
    projectTree->SaveTreeState();
    const QString nul(QChar(0));
    // One field for each section, in the order of the list above, with a null character between
    // them: -1 is expanded and 0 collapsed. Folders are not in this text.
    EXPECT_EQ(tree::GetRootFolderSetting(project()), QStringList({"-1", "0", "-1", "0", "0"}).join(nul));
    ASSERT_TRUE(build());
    EXPECT_TRUE(tvw.find("templates")->Expanded());
    EXPECT_FALSE(tvw.find("make")->Expanded());
    EXPECT_TRUE(tvw.find("components")->Expanded());
    EXPECT_FALSE(tvw.find("mapt1")->Expanded());
    EXPECT_TRUE(tvw.find("mapt2")->Expanded());
}

TEST_F(TreeBuildTest, NoSettingRowReadsCollapsedAndIsNeverCreated) {
    ScopedInteraction script;
    ASSERT_TRUE(build());
    tvw.find("templates")->setExpanded(true);
    // Without the settings row the state has nowhere to go and is dropped without a message.
    projectTree->SaveTreeState();
    auto s = project().Settings();
    s->setIndex("IndexKey");
    s->Seek("=", {QStringLiteral("RootFolderSetting")});
    EXPECT_TRUE(s->NoMatch());
    ASSERT_TRUE(build());
    EXPECT_FALSE(tvw.find("templates")->Expanded());
}

// A content database file with a table, a hidden one, a "~" one, a view and a "~" view.
QString makeContentDatabase(const QString& file) {
    // SQLite creates the file when it is not there yet.
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE Orders(Id INTEGER PRIMARY KEY, Name TEXT); CREATE TABLE \"~tmp\"(a); "
                 "CREATE VIEW Big AS SELECT * FROM Orders; CREATE VIEW \"~v\" AS SELECT 1;",
                 nullptr, nullptr, nullptr);
    // The connection is closed before the tree opens the same file.
    sqlite3_close(db);
    return file;
}

TEST_F(TreeBuildTest, DatabasesListTheirTablesOnFirstExpansion) {
    makeContentDatabase(dir.filePath("shop.db"));
    // The bare file name is found in the project's folder, which is where the line above put the
    // file.
    add(project().Databases(), {{"Name", "shop"}, {"Type", 0}, {"Filename", "shop.db"}});
    add(project().Databases(), {{"Name", "gone"}, {"Type", 0}, {"Filename", dir.filePath("missing.db")}});
    add(project().Databases(), {{"Name", "odd"}, {"Type", 4}});
    ScopedInteraction script;
    ASSERT_TRUE(build());
    // Siblings sort by name, gone before shop. The third row, with Type 4, gets no node.
    EXPECT_EQ(children("databases"), (QStringList{"dbId=2", "dbId=1", "deleteddatabases"}));
    // The placeholder child lets the node be expanded before its tables have been read.
    EXPECT_EQ(children("dbId=1"), QStringList{"dbId=1fake"});
    EXPECT_EQ(tvw.find("dbId=1fake")->Tag().toString(), "fake");
    EXPECT_EQ(tvw.find("dbId=1")->Image(), "accessdatabase");
    tvw.find("dbId=1")->setExpanded(true);
    // The first expansion replaces the placeholder with the real list. Tables come before views,
    // and names that begin with "~" are left out.
    EXPECT_EQ(children("dbId=1"), (QStringList{"tbId=1Orders", "tbId=1Big"}));
    // The tag tells the kinds apart: 0 for a table, 1 for a view.
    EXPECT_EQ(tvw.find("tbId=1Orders")->Tag().toInt(), 0);
    EXPECT_EQ(tvw.find("tbId=1Big")->Tag().toInt(), 1);
    EXPECT_EQ(tvw.find("tbId=1Big")->Image(), "query");
    tvw.find("dbId=1")->setExpanded(false);
    tvw.find("dbId=1")->setExpanded(true);  // a second expansion lists nothing again
    EXPECT_EQ(children("dbId=1").size(), 2);
    // The warning is expected once, for the first expansion only. The placeholder goes even though
    // the listing fails.
    script->expectMessage("missing.db cannot be found or is inaccessable.");
    tvw.find("dbId=2")->setExpanded(true);
    EXPECT_TRUE(children("dbId=2").isEmpty());
    tvw.find("dbId=2")->setExpanded(false);
    tvw.find("dbId=2")->setExpanded(true);  // no second warning
}

TEST_F(TreeBuildTest, AnOdbcSourceListsItsTablesWithoutEverPrompting) {
    OdbcFixture odbc;
    makeContentDatabase(odbc.databasePath());
    add(project().Databases(), {{"Name", "source"}, {"Type", 1}, {"DSN", "LumivardeTest"}});
    add(project().Databases(), {{"Name", "nowhere"}, {"Type", 1}, {"DSN", "NoSuchSource"}});
    ScopedInteraction script;
    ASSERT_TRUE(build());
    EXPECT_EQ(tvw.find("dbId=1")->Image(), "odbcdatabase");
    tvw.find("dbId=1")->setExpanded(true);
    // Membership is checked here, not the order or the full list.
    const QStringList listed = children("dbId=1");
    EXPECT_TRUE(listed.contains("tbId=1Orders")) << listed.join(",").toStdString();
    EXPECT_TRUE(listed.contains("tbId=1Big"));
    EXPECT_FALSE(listed.contains("tbId=1~tmp"));
    // A source that cannot be reached is reported, never prompted for, and lists nothing.
    script->expectMessage("An error occurred while adding table names to the Project Tree.");
    tvw.find("dbId=2")->setExpanded(true);
    EXPECT_TRUE(children("dbId=2").isEmpty());
}

TEST_F(TreeBuildTest, DatabaseFileNamesAndThePasswordOfTheProjectFile) {
    // The folder and the name are joined as they stand, so ProjectFolder already ends in a
    // separator.
    EXPECT_EQ(databases::GetDatabaseFilename("shop.db", project()), project().ProjectFolder() + "shop.db");
    EXPECT_EQ(databases::GetDatabaseFilename("/data/shop.db", project()), "/data/shop.db");
    EXPECT_EQ(databases::GetDatabaseFilename("", project()), project().ProjectFolder());
    EXPECT_EQ(databases::GetODBCPointlessName("dbo.Customers"), "Customers");
    EXPECT_EQ(databases::GetODBCPointlessName("Customers"), "Customers");
    // Everything up to the last point is dropped, not just the first part.
    EXPECT_EQ(databases::GetODBCPointlessName("a.b.c"), "c");
    try {
        // The file listed is the project file itself. The password given for it differs from the
        // last argument, and that raises the error.
        databases::ListTables(path, 0, "", "wrong", "", project(), "secret");
        // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
        FAIL() << "listed the project file under another password";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 64003);
        EXPECT_TRUE(e.description().endsWith(" is incorrect.")) << e.description().toStdString();
    }
    // With both passwords equal the project's own tables are listed, again without those that
    // begin with "~".
    const databases::TableList own = databases::ListTables(path, 0, "", "secret", "", project(), "secret");
    EXPECT_TRUE(own.tables.contains("Templates"));
    EXPECT_FALSE(own.tables.contains("~DaoInfo"));
}

}  // namespace
