// Copy, paste and moves of the object clipboard on a real project file: copies named as
// copies, folders copied whole and never into themselves, moves refused for another run's
// lock and for a folder below itself.
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/ui/Error.h"
#include "tree/ObjectPaste.h"
#include "tree/classLumivardeClipboard.h"
#include "tree/TreeFixture.h"
#include "PeerProcess.h"

#include <QRegularExpression>

using namespace lvtest;

namespace {

// Runs the paste code against folders, templates and components that SetUp stores in a project
// file before the tree is built from them. A test fills a clipboard with clip, hands it to a fresh
// ObjectPaste bound to the fixture's tree and host, then compares the rows, read through snapshot
// queries, with the nodes in tvw. The flag after the target folder is true for a copy and false
// for a move. Messages are queued on a ScopedInteraction before the paste, and an empty pending()
// shows that they came up. Where another run matters, a PeerProcess writes to the same file.
class PasteTest : public TreeFixture {
protected:
    // Templates: A > B > C with a template on every level (one of Type 2 in B); Other at the top;
    // a script in a script folder with A's number. Components: Lib > Sub, one component each.
    void SetUp() override {
        // The base fixture comes first because project() is used right after it. Rows go in from
        // the top down, as a child needs the Id that add returned for its parent.
        TreeFixture::SetUp();
        a = add(project().TemplateFolders(), {{"Name", "A"}, {"FolderId", 0}, {"DefaultPath", "\\a"}});
        b = add(project().TemplateFolders(), {{"Name", "B"}, {"FolderId", a}});
        c = add(project().TemplateFolders(), {{"Name", "C"}, {"FolderId", b}});
        other = add(project().TemplateFolders(), {{"Name", "Other"}, {"FolderId", 0}});
        inA = add(project().Templates(), {{"Name", "inA"}, {"Type", 0}, {"FolderId", a}, {"Path", "\\mine"},
                                          {"IsExternal", true}, {"ExternalFilename", "inA.lmvt"}, {"Code", "<b>x</b>"}});
        inB = add(project().Templates(), {{"Name", "inB"}, {"Type", 2}, {"FolderId", b}});
        inC = add(project().Templates(), {{"Name", "inC"}, {"Type", 0}, {"FolderId", c}});
        nightly = add(project().MakeFolders(), {{"Name", "Nightly"}, {"FolderId", 0}});
        // Job carries A's number in FolderId but has Type 1, so a query by FolderId alone would
        // take it for a member of A. The folder tests below depend on this overlap.
        job = add(project().Templates(), {{"Name", "Job"}, {"Type", 1}, {"FolderId", a}});
        lib = add(project().ComponentFolders(), {{"Name", "Lib"}, {"FolderId", 0}});
        sub = add(project().ComponentFolders(), {{"Name", "Sub"}, {"FolderId", lib}});
        add(project().Components(), {{"Name", "c1"}, {"FolderId", lib}});
        add(project().Components(), {{"Name", "c2"}, {"FolderId", sub}});
        // The tree is built once the rows exist, so the nodes that tests look up by key are there.
        // A failure here ends SetUp, and the test body is not run.
        ASSERT_TRUE(build());
    }
    // Gives the first column of the first row as a number, so it serves for a count(*) and equally
    // for a single FolderId. The query has to yield a row, since the end of the recordset is not
    // checked.
    int count(const QString& sql) {
        return project().Database()->OpenRecordset(sql, dao::dbOpenSnapshot)->Fields(0).AsLong();
    }
    QStringList names(const QString& sql) {
        QStringList out;
        auto rs = project().Database()->OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) out << rs->Fields(0).AsText();
        return out;
    }
    // Looks through the whole Templates table whatever the Type, so a script copied by mistake
    // would appear as CopyOfJob. Sorting again here makes the order independent of how the
    // database compares names.
    QStringList copies() {
        QStringList out = names("select Name from Templates order by Name").filter(QRegularExpression("^CopyOf"));
        out.sort();
        return out;
    }
    tree::ObjectPaste paste() { return tree::ObjectPaste(*projectTree, host); }
    // Items and folders are passed apart because their Ids come from different tables and may be
    // equal. In these tests eType 0 goes with the template paste and 3 with the component paste.
    static tree::classLumivardeClipboard clip(int eType, std::initializer_list<int> items, std::initializer_list<int> folders) {
        tree::classLumivardeClipboard cb;
        cb.eType = eType;
        for (int i : items) cb.AddItem(i);
        for (int f : folders) cb.AddFolder(f);
        return cb;
    }
    int a = 0, b = 0, c = 0, other = 0, inA = 0, inB = 0, inC = 0, nightly = 0, job = 0, lib = 0, sub = 0;
};

TEST_F(PasteTest, ACopyIsNamedAsACopyAndKeptInTheProject) {
    ScopedInteraction script;
    const auto cb = clip(0, {inA}, {});
    paste().ProcessPasteTemplate(cb, other, true, false);
    // The same paste again finds CopyOfinA already taken, so the second copy has its own Id
    // appended: with Id 12 it would be CopyOfinA12.
    paste().ProcessPasteTemplate(cb, other, true, false);
    // Other holds no template of its own after SetUp, so ordering by Id gives the first copy and
    // then the second.
    auto rs = project().Database()->OpenRecordset(
        QStringLiteral("select * from Templates where FolderId=%1 order by Id").arg(other), dao::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields("Name").AsText(), "CopyOfinA");
    // The source row has IsExternal set. Its copy loses the flag but keeps the external file name
    // in the row.
    EXPECT_FALSE(rs->Fields("IsExternal").AsBool());
    EXPECT_EQ(rs->Fields("ExternalFilename").AsText(), "inA.lmvt");
    EXPECT_EQ(rs->Fields("Path").AsText(), "\\mine");  // a named folder imposes no path on a copy
    auto source = project().Database()->OpenRecordset(QStringLiteral("select Code from Templates where Id=%1").arg(inA),
                                                      dao::dbOpenSnapshot);
    EXPECT_EQ(rs->Fields("Code").Value(), source->Fields("Code").Value());  // the stored text, as stored
    rs->MoveNext();
    const int second = rs->Fields("Id").AsLong();
    EXPECT_EQ(rs->Fields("Name").AsText(), QStringLiteral("CopyOfinA%1").arg(second));
    // The copy must have a node without another build: its key is tId= with the template's Id, and
    // its parent's is mapt with the folder's Id.
    EXPECT_NE(tvw.find(QStringLiteral("tId=%1").arg(second)), nullptr);
    EXPECT_EQ(tvw.find(QStringLiteral("tId=%1").arg(second))->Parent()->Key(), QStringLiteral("mapt%1").arg(other));
}

TEST_F(PasteTest, EntriesGoneMeanwhileAreSkipped) {
    ScopedInteraction script;
    // No row has the Ids 999 and 998. As 999 stands before inC, the paste has to carry on past a
    // missing entry to reach the one that exists.
    const auto cb = clip(0, {999, inC}, {998});
    paste().ProcessPasteTemplate(cb, 0, true, false);
    EXPECT_EQ(names("select Name from Templates where FolderId=0 and Type<>1"), QStringList({"CopyOfinC"}));
}

TEST_F(PasteTest, AFolderIsCopiedWholeButNeverIntoItself) {
    ScopedInteraction script;
    // One message is queued for two folders. C lies in B and B in A, so copying A into C would be
    // circular, while Other has no such tie to C and raises nothing.
    script->expectMessage("Cannot copy/move the folder because of circular references.");
    const auto into = clip(0, {}, {a, other});
    paste().ProcessPasteTemplate(into, c, true, false);  // A into its own grandchild: refused, Other still copied
    EXPECT_EQ(script->pending(), "");
    EXPECT_EQ(count(QStringLiteral("select count(*) from TemplateFolders where Name='A'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TemplateFolders where Name='Other' and FolderId=%1").arg(c)), 1);

    // The top level lies inside no folder, so A may be copied there beside itself. Copied folders
    // keep their names, which is why the counts for A and C go from 1 to 2.
    paste().ProcessPasteTemplate(clip(0, {}, {a}), 0, true, false);
    EXPECT_EQ(count("select count(*) from TemplateFolders where Name='A'"), 2);
    EXPECT_EQ(count("select count(*) from TemplateFolders where Name='C'"), 2);
    // Unlike the folders, the templates in them take the copy name on each of the three levels,
    // inB with its Type 2 included.
    EXPECT_EQ(copies(), QStringList({"CopyOfinA", "CopyOfinB", "CopyOfinC"}));
    // The script that shares A's number is no member of the template folder.
    EXPECT_EQ(count("select count(*) from Templates where Name='CopyOfJob'"), 0);
    EXPECT_EQ(count("select count(*) from TemplateFolders where Name='A' and DefaultPath='\\a'"), 2);
}

TEST_F(PasteTest, AComponentFolderIsCopiedWithItsSubFolders) {
    ScopedInteraction script;
    paste().ProcessPasteComponent(clip(3, {}, {lib}), 0, true);
    // Lib and Sub, each there twice, make 4 rows.
    EXPECT_EQ(count("select count(*) from ComponentFolders"), 4);
    // This order expects names to sort without regard to case: by character code the capital C of
    // CopyOfc1 would come before c1.
    EXPECT_EQ(names("select Name from Components order by Name"), QStringList({"c1", "c2", "CopyOfc1", "CopyOfc2"}));
}

TEST_F(PasteTest, IsSubFolderStopsAtLoopsAndMissingRows) {
    auto folders = project().TemplateFolders();
    const int loop1 = add(folders, {{"Name", "L1"}, {"FolderId", 0}});
    const int loop2 = add(folders, {{"Name", "L2"}, {"FolderId", loop1}});
    // Seek searches the current index, so that is chosen first. Update then stores L2 as the
    // parent of L1, which closes the ring L1, L2, L1; it needs this second step because L2 had no
    // Id when L1 was added.
    folders->setIndex("IndexId");
    folders->Seek("=", {loop1});
    folders->Edit();
    folders->Fields("FolderId").setValue(loop2);
    folders->Update();
    const int orphan = add(folders, {{"Name", "Orphan"}, {"FolderId", 4242}});
    // Read upwards from drop: c leads to b and then a, so source a is found and the answer is
    // true; b leads to a and the top without meeting c, so it is false. From loop2 the chain
    // reaches neither other nor the top, and a loop counts as inside. The orphan's parent 4242 has
    // no row, which ends the chain with false.
    const struct {
        int drop;
        int source;
        bool inside;
    } cases[] = {{0, a, false},       {a, a, true},         {c, a, true},   {other, a, false},
                 {b, c, false},       {loop2, other, true}, {orphan, a, false}};
    for (const auto& k : cases)
        EXPECT_EQ(tree::ObjectPaste::IsSubFolder(*folders, k.drop, k.source, false), k.inside) << k.drop << " " << k.source;
}

TEST_F(PasteTest, AMoveStopsAtAnObjectAnotherRunEdits) {
    PeerProcess peer(path);
    // The peer answers an UPDATE with ok and the number of rows changed, so the lock is known to
    // be in place before the move starts.
    ASSERT_TRUE(peer.sql(QStringLiteral("UPDATE Templates SET UserProcessId='other-run', UserName='Ann' WHERE Id=%1").arg(inB))
                    .startsWith("ok 1"));
    ScopedInteraction script;
    script->expectMessage("This object is currently edited by Ann");
    // The entries are moved in clipboard order and what is done stays done: inA arrives in Other,
    // inB is held and ends the move, and inC keeps its place although it is free.
    paste().ProcessPasteTemplate(clip(0, {inA, inB, inC}, {}), other, false, false);
    EXPECT_EQ(script->pending(), "");
    EXPECT_EQ(names(QStringLiteral("select Name from Templates where FolderId=%1").arg(other)), QStringList({"inA"}));
    EXPECT_EQ(tvw.find(QStringLiteral("tId=%1").arg(inA))->Parent()->Key(), QStringLiteral("mapt%1").arg(other));
    EXPECT_EQ(tvw.find(QStringLiteral("tId=%1").arg(inC))->Parent()->Key(), QStringLiteral("mapt%1").arg(c));
}

TEST_F(PasteTest, AFolderIsNeverMovedBelowItself) {
    ScopedInteraction script;
    // A copy below itself shows a message and goes on, but a move ends in an error with the number
    // kCircularMove. Without the ADD_FAILURE a paste that simply returned would not be noticed
    // here.
    try {
        paste().ProcessPasteTemplate(clip(0, {}, {a}), c, false, false);
        ADD_FAILURE() << "no refusal";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), tree::kCircularMove);
    }
    // This reads A's FolderId, not a count: 0 means that A is still at the top.
    EXPECT_EQ(count(QStringLiteral("select FolderId from TemplateFolders where Id=%1").arg(a)), 0);
    paste().ProcessPasteTemplate(clip(0, {}, {c}), 0, false, false);
    EXPECT_EQ(count(QStringLiteral("select FolderId from TemplateFolders where Id=%1").arg(c)), 0);
    EXPECT_EQ(tvw.find(QStringLiteral("mapt%1").arg(c))->Parent()->Key(), "templates");
}

TEST_F(PasteTest, APasteMetByALockCopiesNothing) {
    PeerProcess peer(path);
    ScopedInteraction script;
    projectTree->ClickSelectedNode(QStringLiteral("mapt%1").arg(other), false, false);
    // BEGIN IMMEDIATE takes the database's write lock at once, before the peer has changed a row,
    // so the paste cannot write until the COMMIT.
    ASSERT_TRUE(peer.sql("BEGIN IMMEDIATE").startsWith("ok"));
    script->expectMessage("locked by another process");
    projectTree->ProcessPasteTemplate(clip(0, {inA}, {}), other, true, false);
    // The lock is released before the names are read, so an empty list means that nothing was
    // stored.
    ASSERT_TRUE(peer.sql("COMMIT").startsWith("ok"));
    EXPECT_EQ(script->pending(), "");
    EXPECT_EQ(copies(), QStringList());
}

}  // namespace

namespace {

TEST_F(PasteTest, AForcedLocationReachesTheFoldersTemplatesThatAreFree) {
    // This lambda hides the fixture's member path inside the test, so the peer further down is
    // opened with this->path.
    const auto path = [&](int id) {
        return project().Database()->OpenRecordset(QStringLiteral("select Path from Templates where Id=%1").arg(id),
                                                   dao::dbOpenSnapshot)->Fields(0).AsText();
    };
    ScopedInteraction script;
    EXPECT_TRUE(paste().UpdateTemplatesInFolder(a, "\\new"));
    EXPECT_EQ(path(inA), "\\new");
    EXPECT_EQ(path(job), "");    // a publication script with the folder's number
    EXPECT_EQ(path(inB), "");    // a sub-folder's template
    PeerProcess peer(this->path);
    ASSERT_TRUE(peer.sql(QStringLiteral("UPDATE Templates SET UserProcessId='other-run', UserName='Ann' WHERE Id=%1").arg(inA))
                    .startsWith("ok 1"));
    // The template left out is named in the message and the result turns false. Its row keeps the
    // location from the first call.
    script->expectMessage("could not be changed, because another process edits or locks them: inA");
    EXPECT_FALSE(paste().UpdateTemplatesInFolder(a, "\\newer"));
    EXPECT_EQ(path(inA), "\\new");
}

}  // namespace
