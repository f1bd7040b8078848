// Restoring from and emptying the recycle bins on a real project file: rows come back with new
// ids, nested as they were, unique and free; the bins are emptied in one go or not at all.
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "store/LookupLists.h"
#include "platform/ui/Twips.h"
#include "tree/BinCommands.h"
#include "tree/NodeKeys.h"
#include "tree/frmConfirmEmptyRecycleBin.h"
#include "tree/TreeFixture.h"
#include "PeerProcess.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace lvtest;

namespace {

using tree::frmConfirmEmptyRecycleBin;

// Fills the live tables, deletes through the tree so that most bin rows come from the real delete
// command, then restores or empties and checks tables, tree and list together. A few tests write
// straight into a bin table to get rows with chosen ids. A bin row keeps its OriginalId and old
// FolderId, and a restore has to turn those into the new ids. Templates and scripts share one
// table and one bin table, with Type 1 marking scripts, so the two bins are told apart by Type.
// Expected messages and dialogs must be queued before the command that raises them.
class BinCommandsTest : public TreeFixture {
protected:
    // Templates: F > S, a template in each; Top at the top. Scripts folder Nightly with Job.
    void SetUp() override {
        TreeFixture::SetUp();
        // Needed by selectInBin, which may mark several rows at once, as the test that restores
        // Top and inF together does.
        lvw.setMultiSelect(true);
        f = add(project().TemplateFolders(), {{"Name", "F"}, {"FolderId", 0}});
        s = add(project().TemplateFolders(), {{"Name", "S"}, {"FolderId", f}});
        add(project().Templates(), {{"Name", "inF"}, {"Type", 0}, {"FolderId", f}});
        // Type 2 and IsExternal give this template its own image and colour, so the restore test
        // can tell that both fields survived the bin.
        add(project().Templates(), {{"Name", "inS"}, {"Type", 2}, {"FolderId", s}, {"IsExternal", true}});
        top = add(project().Templates(), {{"Name", "Top"}, {"Type", 0}, {"FolderId", 0}});
        nightly = add(project().MakeFolders(), {{"Name", "Nightly"}, {"FolderId", 0}});
        add(project().Templates(), {{"Name", "Job"}, {"Type", 1}, {"FolderId", nightly}});
        ASSERT_TRUE(build());
    }
    int count(const QString& sql) {
        return project().Database()->OpenRecordset(sql, dao::dbOpenSnapshot)->Fields(0).AsLong();
    }
    void select(const QString& key) { projectTree->ClickSelectedNode(key, false, false); }
    // Deletes the tree node, answering every question with yes.
    void remove(const QString& key) {
        // This script lives until the end of the call, so the tests call remove before they create
        // their own.
        ScopedInteraction script;
        // A folder is confirmed through a message box, an object through the host's list of
        // answers. Folder keys start with map (mapt, mapm); a template key such as tId=3 does not,
        // and an expectation queued for it would go unmet.
        if (key.startsWith("map")) script->expectMessage("Recycle Bin?", platform::ui::Yes);
        host.confirmAnswers = {true};
        select(key);
        projectTree->EditDeleteObject(nullptr);
    }
    // Shows the bin and selects its rows of these names.
    void selectInBin(const char* bin, const QStringList& names) {
        // The click fills the list from the bin, so it has to come before the rows are marked.
        // Rows count from 1, and a row not named has its mark cleared.
        select(QString::fromLatin1(bin));
        for (int i = 1; i <= lvw.Count(); ++i) lvw.Items(i)->setSelected(names.contains(lvw.Items(i)->Text()));
    }
    QString parentOf(const QString& name) {
        // Takes the first node with this text and follows its parent at once, so use it for names
        // below the root that occur once in the tree.
        for (const QString& k : projectTree->NodeKeys())
            if (projectTree->NodeText(k) == name) return tvw.find(k)->Parent()->Key();
        return "(none)";
    }
    // The live row's field by name.
    QVariant live(const char* table, const QString& name, const char* field) {
        auto rs = project().Database()->OpenRecordset(QStringLiteral("select %1 from %2 where Name='%3'")
                                                          .arg(field, table, name),
                                                      dao::dbOpenSnapshot);
        // The text (none) means no such live row, which a null field could not be told from
        // otherwise.
        return rs->Eof() ? QVariant(QStringLiteral("(none)")) : rs->Fields(0).Value();
    }
    bool restore() { return tree::BinCommands(*projectTree, host).RestoreSelection(); }
    static void answerEmpty(platform::ui::Form& form, bool yes, bool backup) {
        auto& dlg = static_cast<frmConfirmEmptyRecycleBin&>(form);
        // Checked at each showing: the backup box must start empty even if an earlier dialog was
        // left with it ticked.
        EXPECT_FALSE(dlg.chkBackup->isChecked());
        dlg.chkBackup->setChecked(backup);
        (yes ? dlg.butYes : dlg.butNo)->click();
    }
    int f = 0, s = 0, top = 0, nightly = 0;
};

// F was 1 and S was 2. S lies in the bin with FolderId 1 and inS with FolderId 2, so both must be
// pointed at the ids their folders get on return; keeping the old numbers would leave them under
// folders that no longer exist.
TEST_F(BinCommandsTest, AFolderComesBackNestedWithNewIdsAndNoLock) {
    // This run had inS in use when the folder went.
    PeerProcess peer(path);
    // The edit lock carries this run's own id, so it does not stop the delete. It must not come
    // back with the row, or the template would return as one in use.
    ASSERT_TRUE(peer.sql("UPDATE Templates SET UserProcessId='this-run', UserName='Tester' WHERE Name='inS'")
                    .startsWith("ok 1"));
    remove(QStringLiteral("mapt%1").arg(f));
    ASSERT_EQ(count("select count(*) from TemplateFolders"), 0);
    selectInBin("deletedtemplates", {"F"});
    ASSERT_EQ(lvw.Count(), 1);  // the folder stands for everything in it
    ScopedInteraction script;
    EXPECT_TRUE(restore());
    // Type<>1 leaves out scripts, which lie in the same table but belong to the other bin.
    EXPECT_EQ(count("select count(*) from DeletedTemplates where Type<>1"), 0);
    EXPECT_EQ(count("select count(*) from DeletedTemplateFolders"), 0);
    const int newF = live("TemplateFolders", "F", "Id").toInt();
    const int newS = live("TemplateFolders", "S", "Id").toInt();
    EXPECT_NE(newF, f);
    EXPECT_EQ(live("TemplateFolders", "S", "FolderId").toInt(), newF);
    EXPECT_EQ(live("Templates", "inS", "FolderId").toInt(), newS);
    EXPECT_EQ(live("Templates", "inF", "FolderId").toInt(), newF);
    EXPECT_TRUE(live("Templates", "inS", "UserProcessId").isNull());
    EXPECT_EQ(parentOf("S"), QStringLiteral("mapt%1").arg(newF));
    EXPECT_EQ(parentOf("inS"), QStringLiteral("mapt%1").arg(newS));
    EXPECT_EQ(parentOf("F"), "templates");
    const QString inS = QStringLiteral("tId=%1").arg(live("Templates", "inS", "Id").toInt());
    EXPECT_EQ(tvw.find(inS)->ForeColor(), tree::kExternalColor);
    EXPECT_EQ(tvw.find(inS)->Image(), "templateserverscriptexternal");
    EXPECT_TRUE(host.calls.contains("syntax inS"));
    EXPECT_EQ(lvw.Count(), 0);  // the bin list drawn again
}

// Setup uses template ids 1 to 4, the script Top gets 5 and the live top 6. The restored rows
// become 7 and 8, and each clashes with top because case is ignored and both kinds share one set
// of names. They end as Top7 and Top8.
TEST_F(BinCommandsTest, ClashingNamesAreMadeUniqueWithOneMessage) {
    remove(QStringLiteral("tId=%1").arg(top));
    const int again = add(project().Templates(), {{"Name", "Top"}, {"Type", 1}});
    ASSERT_TRUE(build());
    remove(QStringLiteral("tId=%1").arg(again));  // a script of the same name, in the other bin
    add(project().Templates(), {{"Name", "top"}, {"Type", 0}});
    ASSERT_TRUE(build());
    ScopedInteraction script;
    script->expectMessage("The name of the item(s) to restore is(are) made unique");
    selectInBin("deletedtemplates", {"Top"});
    EXPECT_TRUE(restore());
    selectInBin("deletedscripts", {"Top"});
    script->expectMessage("made unique");  // once per command
    EXPECT_TRUE(restore());
    EXPECT_EQ(script->pending(), "");
    auto rs = project().Database()->OpenRecordset("select Id, Name from Templates where Id > 6 order by Id",
                                                  dao::dbOpenSnapshot);
    QStringList names;
    for (; !rs->Eof(); rs->MoveNext())
        EXPECT_EQ(rs->Fields("Name").AsText(), QStringLiteral("Top%1").arg(rs->Fields("Id").AsLong()));
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) names << rs->Fields("Name").AsText();
    // The loop above would pass without checking anything if no row were found, so the number of
    // rows is checked as well.
    EXPECT_EQ(names.size(), 2) << names.join(',').toStdString();
}

// inS is deleted alone and keeps FolderId 2 in the bin. The other process then removes folder 2
// from the live table, so the restore finds neither a live folder nor one in the bin and falls
// back to 0.
TEST_F(BinCommandsTest, ARowWhoseFolderIsGoneComesBackAtTheTop) {
    {
        ScopedInteraction script;
        host.confirmAnswers = {true};
        select("tId=2");  // inS
        projectTree->EditDeleteObject(nullptr);
    }
    PeerProcess peer(path);
    ASSERT_TRUE(peer.sql(QStringLiteral("DELETE FROM TemplateFolders WHERE Id=%1").arg(s)).startsWith("ok 1"));
    ASSERT_TRUE(build());
    ScopedInteraction script;
    selectInBin("deletedtemplates", {"inS"});
    ASSERT_EQ(lvw.Count(), 1);
    EXPECT_TRUE(restore());
    EXPECT_EQ(live("Templates", "inS", "FolderId").toInt(), 0);
    EXPECT_EQ(parentOf("inS"), "templates");
}

// Nightly has id 1 in MakeFolders, and the stray template has FolderId 1 meaning a template
// folder. Matching by number alone would bring it back with Job, so Type has to be compared too.
TEST_F(BinCommandsTest, AScriptFolderBringsBackScriptsOnly) {
    remove(QStringLiteral("mapm%1").arg(nightly));
    // A template deleted from a template folder carrying the same number.
    add(project().DeletedTemplates(), {{"Name", "stray"}, {"Type", 0}, {"FolderId", nightly}, {"OriginalId", 99}});
    ScopedInteraction script;
    selectInBin("deletedscripts", {"Nightly"});
    EXPECT_TRUE(restore());
    EXPECT_EQ(live("Templates", "Job", "FolderId").toInt(), live("MakeFolders", "Nightly", "Id").toInt());
    EXPECT_EQ(count("select count(*) from DeletedTemplates where Name='stray'"), 1);
}

TEST_F(BinCommandsTest, ADatabaseComesBackUnderItsSection) {
    // FolderId 4 names no folder in this project, so the database belongs directly under its
    // section.
    add(project().DeletedDatabases(), {{"Name", "shop"}, {"Type", 1}, {"FolderId", 4}, {"OriginalId", 3}});
    ScopedInteraction script;
    selectInBin("deleteddatabases", {"shop"});
    EXPECT_TRUE(restore());
    const QString key = QStringLiteral("dbId=%1").arg(live("Databases", "shop", "Id").toInt());
    ASSERT_NE(tvw.find(key), nullptr);
    EXPECT_EQ(tvw.find(key)->Parent()->Key(), "databases");
    EXPECT_EQ(tvw.find(key)->Image(), "odbcdatabase");
    // A restored database must have one child whose key is its own with fake added, such as
    // dbId=1fake.
    EXPECT_EQ(children(key), QStringList{key + "fake"});
}

// The bin rows form a chain by old ids: Archive is 7, Old is 8 inside 7, orders lies in 7 and
// legacy in 8. Selecting Archive must bring back all four, with each FolderId changed to the new
// id of the same folder.
TEST_F(BinCommandsTest, ADatabaseFolderBringsItsDatabasesBackUnderTheSection) {
    add(project().DeletedDatabaseFolders(), {{"Name", "Archive"}, {"FolderId", 0}, {"OriginalId", 7}});
    add(project().DeletedDatabaseFolders(), {{"Name", "Old"}, {"FolderId", 7}, {"OriginalId", 8}});
    add(project().DeletedDatabases(), {{"Name", "orders"}, {"Type", 0}, {"FolderId", 7}, {"OriginalId", 3}});
    add(project().DeletedDatabases(), {{"Name", "legacy"}, {"Type", 1}, {"FolderId", 8}, {"OriginalId", 4}});
    ScopedInteraction script;
    selectInBin("deleteddatabases", {"Archive"});
    EXPECT_TRUE(restore());
    const int archive = live("DatabaseFolders", "Archive", "Id").toInt();
    EXPECT_EQ(live("DatabaseFolders", "Old", "FolderId").toInt(), archive);
    EXPECT_EQ(live("Databases", "orders", "FolderId").toInt(), archive);
    EXPECT_EQ(live("Databases", "legacy", "FolderId").toInt(), live("DatabaseFolders", "Old", "Id").toInt());
    // The section lists databases only: the folders keep their rows, the databases show at its top.
    for (const char* name : {"orders", "legacy"}) EXPECT_EQ(parentOf(QString::fromLatin1(name)), "databases") << name;
    for (const QString& k : projectTree->NodeKeys()) EXPECT_FALSE(k.startsWith("mapd")) << k.toStdString();
    EXPECT_EQ(count("select count(*) from DeletedDatabaseFolders"), 0);
    EXPECT_EQ(count("select count(*) from DeletedDatabases"), 0);
}

TEST_F(BinCommandsTest, ARestoreMetByALockSaysWhatCameBack) {
    remove(QStringLiteral("tId=%1").arg(top));
    remove(QStringLiteral("tId=1"));  // inF
    selectInBin("deletedtemplates", {"Top", "inF"});
    // The lock is taken after both deletes, which need to write themselves. The restore then fails
    // at its write, so both rows must still be in the bin and Top must not be live.
    PeerProcess peer(path);
    ASSERT_TRUE(peer.sql("BEGIN IMMEDIATE").startsWith("ok"));
    ScopedInteraction script;
    script->expectMessage("An error occured while restoring deleted items\r\nNothing was restored.");
    EXPECT_FALSE(restore());
    ASSERT_TRUE(peer.sql("COMMIT").startsWith("ok"));
    EXPECT_EQ(count("select count(*) from DeletedTemplates"), 2);
    EXPECT_EQ(live("Templates", "Top", "Id"), QVariant("(none)"));
}

// Top and the script Job both lie in DeletedTemplates, hence the count of 2. Emptying the
// templates bin takes Top and must leave Job and its folder Nightly.
TEST_F(BinCommandsTest, EmptyingAsksAndDeletesOnlyTheSelectedBin) {
    remove(QStringLiteral("tId=%1").arg(top));
    remove(QStringLiteral("mapm%1").arg(nightly));
    select("deletedtemplates");
    ScopedInteraction script;
    // The backup box is ticked but the answer is No, so no backup may be made either.
    script->expectModal("frmConfirmEmptyRecycleBin", [](platform::ui::Form& f) { answerEmpty(f, false, true); });
    script->expectModal("frmConfirmEmptyRecycleBin");  // the close box
    projectTree->EmptyRecycleBin();
    projectTree->EmptyRecycleBin();
    EXPECT_EQ(count("select count(*) from DeletedTemplates"), 2);
    EXPECT_FALSE(host.calls.contains("FileBackupProject"));

    script->expectModal("frmConfirmEmptyRecycleBin", [](platform::ui::Form& f) { answerEmpty(f, true, false); });
    projectTree->EmptyRecycleBin();
    EXPECT_EQ(count("select count(*) from DeletedTemplates where Type<>1"), 0);
    EXPECT_EQ(count("select count(*) from DeletedTemplates where Type=1"), 1);
    EXPECT_EQ(count("select count(*) from DeletedMakeFolders"), 1);
    EXPECT_EQ(lvw.Count(), 0);
    EXPECT_EQ(lvw.ColumnHeaderCount(), 3);
}

// With the backup asked for and failing, the delete must not start. The second round lets the
// backup succeed and then finds the listed tables empty.
TEST_F(BinCommandsTest, AFailedBackupLeavesTheBinsFull) {
    remove(QStringLiteral("tId=%1").arg(top));
    select("deletedtemplates");
    ScopedInteraction script;
    host.backupSucceeds = false;
    script->expectModal("frmConfirmEmptyRecycleBin", [](platform::ui::Form& f) { answerEmpty(f, true, true); });
    projectTree->EmptyAllRecycleBins();
    EXPECT_TRUE(host.calls.contains("FileBackupProject"));
    EXPECT_EQ(count("select count(*) from DeletedTemplates"), 1);

    host.backupSucceeds = true;
    script->expectModal("frmConfirmEmptyRecycleBin", [](platform::ui::Form& f) {
        auto& dlg = static_cast<frmConfirmEmptyRecycleBin&>(f);
        EXPECT_EQ(dlg.label1->text(), "Are you sure you want to empty all Recycle Bins permanently?");
        answerEmpty(f, true, true);
    });
    projectTree->EmptyAllRecycleBins();
    for (const char* t : {"DeletedTemplates", "DeletedTemplateFolders", "DeletedMakeFolders", "DeletedComponents",
                          "DeletedResources", "DeletedDatabases"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(t)), 0) << t;
}

// Emptying covers several tables, so after a refused write both the two template rows and the
// scripts folder must still be there.
TEST_F(BinCommandsTest, EmptyingMetByALockDeletesNothing) {
    remove(QStringLiteral("tId=%1").arg(top));
    remove(QStringLiteral("mapm%1").arg(nightly));
    select("deletedtemplates");
    PeerProcess peer(path);
    ASSERT_TRUE(peer.sql("BEGIN IMMEDIATE").startsWith("ok"));
    ScopedInteraction script;
    script->expectModal("frmConfirmEmptyRecycleBin", [](platform::ui::Form& f) { answerEmpty(f, true, false); });
    script->expectMessage("Nothing was deleted.");
    projectTree->EmptyAllRecycleBins();
    ASSERT_TRUE(peer.sql("COMMIT").startsWith("ok"));
    EXPECT_EQ(count("select count(*) from DeletedTemplates"), 2);
    EXPECT_EQ(count("select count(*) from DeletedMakeFolders"), 1);
}

TEST(ConfirmEmptyRecycleBin, LaidOutWithNoAsTheDefault) {
    frmConfirmEmptyRecycleBin dlg;
    EXPECT_EQ(dlg.windowTitle(), "Empty Recycle Bin");
    // With No as the default button, pressing Enter does not empty the bin.
    EXPECT_TRUE(dlg.butNo->isDefault());
    EXPECT_FALSE(dlg.butYes->isDefault());
    EXPECT_EQ(dlg.chkBackup->text(), "Create backup first");
    EXPECT_EQ(dlg.label1->text(), "Are you sure you want to empty the Recycle Bin permanently?");
    // At 96 dpi one pixel is 15 twips, so 2940 is pixel 196 and the tolerance allows for rounding
    // by one pixel.
    EXPECT_NEAR(platform::ui::Twips::fromPxX(dlg.butNo->x(), &dlg), 2940, 15);
}

TEST(ConfirmEmptyRecycleBin, EscAnswersNo) {
    ScopedInteraction script;
    script->expectModal("frmConfirmEmptyRecycleBin", [](platform::ui::Form& f) {
        static_cast<frmConfirmEmptyRecycleBin&>(f).chkBackup->setChecked(true);
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    // Starts as true so that the last check proves GoAhead resets it: after Esc the ticked box
    // must not reach the caller as a wish for a backup.
    bool backup = true;
    EXPECT_FALSE(frmConfirmEmptyRecycleBin::GoAhead(false, backup));
    EXPECT_FALSE(backup);
}

}  // namespace
