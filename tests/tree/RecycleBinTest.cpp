// The recycle bins on a real project file: the stored path of a node, moving a row into its
// twin and back (one transaction, also against another process's lock), the folder path of a
// deleted row, and the bin lists the object list shows.
#include "platform/commoncontrols/ListView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "store/LookupLists.h"
#include "tree/RecycleBins.h"
#include "tree/TreeFixture.h"
#include "PeerProcess.h"

#include <QDateTime>

using namespace lvtest;

namespace {

// Each test works on rows that SetUp files in a real project, so the ids depend on the order of
// the adds. Home, Top and Job share the Templates table and get 1, 2 and 3; their Type (0, 2, 1)
// decides which section shows them. A new template belongs after these three, because later tests
// count on the numbers.
class RecycleBinTest : public TreeFixture {
protected:
    // Templates: Pages(1) > Site(2) > Home; Top at the top. Scripts: Nightly(1) > Job.
    void SetUp() override {
        TreeFixture::SetUp();
        // A folder must exist before anything is filed in it, since its new id becomes the
        // FolderId of the next row. FolderId 0 means directly under the section.
        pages = add(project().TemplateFolders(), {{"Name", "Pages"}, {"FolderId", 0}});
        site = add(project().TemplateFolders(), {{"Name", "Site"}, {"FolderId", pages}});
        nightly = add(project().MakeFolders(), {{"Name", "Nightly"}, {"FolderId", 0}});
        home = add(project().Templates(), {{"Name", "Home"}, {"Type", 0}, {"FolderId", site}});
        top = add(project().Templates(), {{"Name", "Top"}, {"Type", 2}, {"FolderId", 0}});
        job = add(project().Templates(), {{"Name", "Job"}, {"Type", 1}, {"FolderId", nightly}});
        pic = add(project().Resources(), {{"Name", "pic"}});
        // The tree is built only after the last row is in: GetFullPath looks nodes up by key, so a
        // row added later has no path until another build.
        ASSERT_TRUE(build());
    }
    // The query has to be an aggregate such as count or max: it returns one row even for an empty
    // table, so the first field is read without an Eof check.
    int count(const QString& sql) {
        auto rs = project().Database()->OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Fields(0).AsLong();
    }
    // Moves the template by id into the bin with the path of its node.
    bool binTemplate(int id) {
        // Seek works on the index chosen just before it and makes the found row current.
        // MoveToRecycleBin takes that current row, so the three steps must stay in this order on
        // the same recordset.
        auto rs = project().Templates();
        rs->setIndex("IndexId");
        rs->Seek("=", {id});
        return tree::MoveToRecycleBin(*rs, *project().DeletedTemplates(), projectTree->GetFullPath(QStringLiteral("tId=%1").arg(id)));
    }
    // The caller supplies the path and both tables, so template and script folders can share this
    // helper. The twin must be the bin table that matches the folders.
    bool binFolder(const std::shared_ptr<dao::Recordset>& folders, const std::shared_ptr<dao::Recordset>& twin, int id,
                   const QString& path) {
        folders->setIndex("IndexId");
        folders->Seek("=", {id});
        return tree::MoveToRecycleBin(*folders, *twin, path);
    }
    // Flattens each list row to "key text path" with single spaces, so a whole row can be compared
    // as one string. List items count from 1, not 0.
    QStringList listRows() {
        QStringList rows;
        for (int i = 1; i <= lvw.Count(); ++i) {
            commoncontrols::ListItem* item = lvw.Items(i);
            rows << item->Key() + " " + item->Text() + " " + item->SubItems(1);
        }
        return rows;
    }
    int pages = 0, site = 0, nightly = 0, home = 0, top = 0, job = 0, pic = 0;
};

TEST_F(RecycleBinTest, TheStoredPathStartsAtTheSection) {
    // Covers objects at two depths, a folder, a section alone and an unknown key. The section's
    // caption comes first, there is no trailing backslash, and a key without a node gives an empty
    // path instead of an error.
    const struct {
        QString key;
        const char* path;
    } cases[] = {
        {QStringLiteral("tId=%1").arg(home), "Templates\\Pages\\Site\\Home"},
        {QStringLiteral("tId=%1").arg(top), "Templates\\Top"},
        {QStringLiteral("tId=%1").arg(job), "Publication scripts\\Nightly\\Job"},
        {QStringLiteral("pId=%1").arg(pic), "Resources\\pic"},
        {QStringLiteral("mapt%1").arg(site), "Templates\\Pages\\Site"},
        {QStringLiteral("templates"), "Templates"},
        {QStringLiteral("tId=999"), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(projectTree->GetFullPath(c.key), QString::fromLatin1(c.path)) << c.key.toStdString();
}

TEST_F(RecycleBinTest, AMovedRowIsStampedAndGoneFromItsTable) {
    // The second of slack lets a stored time without fractions pass: a move at 10:00:05.7 saved as
    // 10:00:05 is still later than 10:00:04.7.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(binTemplate(home));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Templates where Id=%1").arg(home)), 0);
    auto bin = project().Database()->OpenRecordset("select * from DeletedTemplates", dao::dbOpenSnapshot);
    ASSERT_FALSE(bin->Eof());
    EXPECT_EQ(bin->Fields("OriginalId").AsLong(), home);
    EXPECT_EQ(bin->Fields("FolderId").AsLong(), site);
    EXPECT_EQ(bin->Fields("Name").AsText(), "Home");
    EXPECT_EQ(bin->Fields("OriginalPath").AsText(), "Templates\\Pages\\Site\\Home");
    EXPECT_GE(bin->Fields("DeletionDate").Value().toDateTime(), before);
}

TEST_F(RecycleBinTest, AMoveMetByAnotherProcessesLockLeavesNoCopyInTheBin) {
    PeerProcess peer(path);
    // BEGIN IMMEDIATE takes SQLite's write lock at once although the peer changes nothing. The
    // move must then report false, and the copy and the delete must both be absent afterwards.
    ASSERT_TRUE(peer.sql("BEGIN IMMEDIATE").startsWith("ok"));
    EXPECT_FALSE(binTemplate(home));
    ASSERT_TRUE(peer.sql("COMMIT").startsWith("ok"));
    EXPECT_EQ(count("select count(*) from DeletedTemplates"), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Templates where Id=%1").arg(home)), 1);
    // Free again, the same move succeeds.
    EXPECT_TRUE(binTemplate(home));
    EXPECT_EQ(count("select count(*) from DeletedTemplates"), 1);
}

TEST_F(RecycleBinTest, ARestoredRowIsFiledFreedAndMadeUniqueInOneStep) {
    // Deleted while this run had it in use; a live row took its name meanwhile.
    {
        // The inner block closes this recordset before the move starts. The two user fields are
        // copied to the bin with the row, so the restore has something to clear.
        auto rs = project().Templates();
        rs->setIndex("IndexId");
        rs->Seek("=", {home});
        rs->Edit();
        rs->Fields("UserProcessId").setValue("this-run");
        rs->Fields("UserName").setValue("Tester");
        rs->Update();
    }
    ASSERT_TRUE(binTemplate(home));
    // The new Home takes id 4 and the name while the old one is in the bin, which sets up the
    // clash for the restore.
    const int again = add(project().Templates(), {{"Name", "Home"}, {"Type", 0}});
    auto bin = project().DeletedTemplates();
    ASSERT_FALSE(modShared::IsRecordsetEmpty(*bin));
    // The braces hold the target folder and the switch for making the name unique. Pages is chosen
    // instead of the original Site, so the FolderId check below proves that the argument wins over
    // the stored folder.
    const int newId = tree::MoveFromRecycleBin(*bin, *project().Templates(), {pages, true});
    ASSERT_NE(newId, 0);
    EXPECT_NE(newId, home);
    EXPECT_NE(newId, again);
    auto rs = project().Database()->OpenRecordset(QStringLiteral("select * from Templates where Id=%1").arg(newId),
                                                  dao::dbOpenSnapshot);
    // The restored row gets a fresh id, and that id is appended to the taken name: after ids 1 to
    // 4 it becomes 5, so Home turns into Home5.
    EXPECT_EQ(rs->Fields("Name").AsText(), QStringLiteral("Home%1").arg(newId));
    EXPECT_EQ(rs->Fields("FolderId").AsLong(), pages);
    EXPECT_TRUE(rs->Fields("UserProcessId").Value().isNull());
    EXPECT_TRUE(rs->Fields("UserName").Value().isNull());
    EXPECT_EQ(count("select count(*) from DeletedTemplates"), 0);
}

TEST_F(RecycleBinTest, ANameMadeUniqueThatIsTakenTooGetsAFurtherNumber) {
    ASSERT_TRUE(binTemplate(home));
    add(project().Templates(), {{"Name", "Home"}, {"Type", 0}});
    // The id the restored row will get, taken by name beforehand.
    const int expected = count("select max(Id) from Templates") + 1;
    // With ids up to 4 in use, expected is 5 and goes to this blocking row itself, so the restored
    // row gets 6. The blocker is therefore called home6; its lower case and its other Type show
    // that neither keeps it from clashing with Home6.
    add(project().Templates(), {{"Name", QStringLiteral("home%1").arg(expected + 1)}, {"Type", 1}});
    auto bin = project().DeletedTemplates();
    ASSERT_FALSE(modShared::IsRecordsetEmpty(*bin));
    const int newId = tree::MoveFromRecycleBin(*bin, *project().Templates(), {0, true});
    ASSERT_EQ(newId, expected + 1);
    auto rs = project().Database()->OpenRecordset(QStringLiteral("select Name from Templates where Id=%1").arg(newId),
                                                  dao::dbOpenSnapshot);
    // Home is taken and so is Home6, so a counter starting at 2 follows: Home6_2.
    EXPECT_EQ(rs->Fields("Name").AsText(), QStringLiteral("Home%1_2").arg(newId));
}

TEST_F(RecycleBinTest, ARestoreMetByAnotherProcessesLockLeavesTheRowInTheBinOnly) {
    ASSERT_TRUE(binTemplate(home));
    PeerProcess peer(path);
    ASSERT_TRUE(peer.sql("BEGIN IMMEDIATE").startsWith("ok"));
    auto bin = project().DeletedTemplates();
    ASSERT_FALSE(modShared::IsRecordsetEmpty(*bin));
    // A failed restore answers 0, which is no valid id. The count below looks for the name,
    // because a restored row would not carry its old id.
    EXPECT_EQ(tree::MoveFromRecycleBin(*bin, *project().Templates(), {0, false}), 0);
    ASSERT_TRUE(peer.sql("COMMIT").startsWith("ok"));
    EXPECT_EQ(count("select count(*) from DeletedTemplates"), 1);
    EXPECT_EQ(count("select count(*) from Templates where Name='Home'"), 0);
}

TEST_F(RecycleBinTest, TheOriginalPathWalksDeletedThenLiveFolders) {
    auto deleted = project().DeletedTemplateFolders();
    auto live = project().TemplateFolders();
    // A deleted folder is found by OriginalId, the number its children still hold in FolderId, and
    // not by its own Id in the bin. Hence 500 and 501 can be chosen freely here.
    const auto deletedFolder = [&](const char* name, int originalId, int folderId) {
        add(deleted, {{"Name", name}, {"OriginalId", originalId}, {"FolderId", folderId}});
    };
    deletedFolder("Gone", 500, pages);  // deleted from the live Pages
    deletedFolder("Deeper", 501, 500);
    deletedFolder("LoopA", 600, 601);   // two deleted folders naming each other
    deletedFolder("LoopB", 601, 600);
    const int liveLoop1 = add(live, {{"Name", "L1"}, {"FolderId", 0}});
    const int liveLoop2 = add(live, {{"Name", "L2"}, {"FolderId", liveLoop1}});
    // L1 can point at L2 only once L2 has an id, so the loop is closed by an edit afterwards.
    live->setIndex("IndexId");
    live->Seek("=", {liveLoop1});
    live->Edit();
    live->Fields("FolderId").setValue(liveLoop2);
    live->Update();
    // The walk goes upwards and puts each name in front: 501 gives Deeper, then Gone, then the
    // live Pages. A loop ends at the first folder met twice, so 600 gives LoopA, then LoopB, and
    // stops. These paths lack the section and end in a backslash.
    const struct {
        int folderId;
        const char* path;
    } cases[] = {
        {0, ""},
        {site, "Pages\\Site\\"},
        {501, "Pages\\Gone\\Deeper\\"},
        {777, ""},  // neither deleted nor live
        {600, "LoopB\\LoopA\\"},
        {liveLoop2, "L1\\L2\\"},
    };
    for (const auto& c : cases) {
        // A one-row query stands in for a deleted object, since FolderId is the field the walk
        // starts from.
        auto item = project().Database()->OpenRecordset(
            QStringLiteral("select %1 as FolderId").arg(c.folderId), dao::dbOpenSnapshot);
        EXPECT_EQ(tree::GetOriginalPath(*item, *deleted, *live), QString::fromLatin1(c.path)) << c.folderId;
    }
}

TEST_F(RecycleBinTest, TheBinListsShowWhatCanBeRestoredByItself) {
    // Site's template first, then Site itself: only Site is listed, under the live Pages.
    ASSERT_TRUE(binTemplate(home));
    // Home is now hidden from the list because its folder is in the bin as well; it could not be
    // put back in place without Site. Top and Job have no deleted folder above them.
    ASSERT_TRUE(binFolder(project().TemplateFolders(), project().DeletedTemplateFolders(), site, "Templates\\Pages\\Site"));
    ASSERT_TRUE(binTemplate(top));
    ASSERT_TRUE(binTemplate(job));
    projectTree->ClickSelectedNode("deletedtemplates", false, false);
    const QStringList rows = listRows();
    ASSERT_EQ(rows.size(), 2) << rows.join('\n').toStdString();
    // The folder comes before the object. Job is in the same bin table but is missing here, as its
    // Type 1 belongs to the scripts list.
    EXPECT_TRUE(rows[0].startsWith("mapt")) << rows[0].toStdString();
    EXPECT_TRUE(rows[0].endsWith(" Site Templates\\Pages\\"));
    EXPECT_TRUE(rows[1].endsWith(" Top Templates\\"));
    EXPECT_EQ(lvw.Items(2)->SmallIcon(), "templateserverscript");
    EXPECT_FALSE(lvw.Items(1)->SubItems(2).isEmpty());
    EXPECT_EQ(lvw.ColumnHeaderCount(), 3);

    projectTree->ClickSelectedNode("deletedscripts", false, false);
    // The 3 holds because Job is the third template added and the third one moved; another
    // template put before it would change the key.
    ASSERT_EQ(listRows(), QStringList{QStringLiteral("tId=3 Job Publication scripts\\Nightly\\")});

    projectTree->ClickSelectedNode("deletedcomponents", false, false);
    // An empty bin must clear the rows of the list shown before, yet still set up its three
    // columns.
    EXPECT_EQ(lvw.Count(), 0);
    EXPECT_EQ(lvw.ColumnHeaderCount(), 3);
}

TEST_F(RecycleBinTest, DeletedDatabasesShowTheirKind) {
    // These rows go straight into the bin table without a folder, so the path shown is just the
    // section. Type 0 has an icon of its own, while 1 and 3 share the other one.
    add(project().DeletedDatabases(), {{"Name", "access"}, {"Type", 0}, {"OriginalId", 7}});
    add(project().DeletedDatabases(), {{"Name", "odbc"}, {"Type", 1}, {"OriginalId", 8}});
    add(project().DeletedDatabases(), {{"Name", "other"}, {"Type", 3}, {"OriginalId", 9}});
    projectTree->ClickSelectedNode("deleteddatabases", false, false);
    ASSERT_EQ(lvw.Count(), 3);
    EXPECT_EQ(lvw.Items(1)->SmallIcon(), "accessdatabase");
    EXPECT_EQ(lvw.Items(2)->SmallIcon(), "odbcdatabase");
    EXPECT_EQ(lvw.Items(3)->SmallIcon(), "odbcdatabase");
    EXPECT_EQ(lvw.Items(1)->SubItems(1), "Databases\\");
}

}  // namespace
