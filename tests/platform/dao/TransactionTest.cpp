// Nested transactions over savepoints, and two connections on one file, which SQLite's
// locks and the side lock treat as two processes.
#include "support/ErrorOf.h"
#include "DaoProjectFile.h"
#include "PeerProcess.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Field.h"
#include "platform/dao/Workspace.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>

using namespace dao;

namespace {

using lvtest::errorOf;

// Drives nested transactions, lock conflicts and rows changed behind a recordset's back through
// the DAO layer on a real project file, and checks stored values, depths and error numbers. The
// tests start from three Templates rows whose ids are kept in insertion order, change them through
// a recordset or plain SQL, and read the result back from storage. Transactions begun through
// Engine() belong to Workspaces(0), so a second workspace can act as a rival on the same file.
// Depth is shared by everything in a workspace, so a test has to end each level it begins.
class TransactionTest : public ::testing::Test {
protected:
    // The rows are added with no transaction open, so a later rollback takes back a test's changes
    // but never the rows themselves. A derived fixture has to run this first, since its tests
    // index ids too.
    void SetUp() override {
        for (const char* name : {"one", "two", "three"})
            ids << project.addRow(QStringLiteral("Templates"), {{QStringLiteral("Name"), QString::fromUtf8(name)},
                                                                {QStringLiteral("Code"), QStringLiteral("original")}});
    }
    // Seek looks the id up in the recordset's current index, so rs has to be opened on the one
    // keyed by Id. After Update the recordset stays on that row, and the rollback test reads Code
    // from it without another Seek.
    void setCode(Recordset& rs, int id, const QString& code) {
        rs.Seek(QStringLiteral("="), {id});
        rs.Edit();
        rs.Fields(QStringLiteral("Code")).setValue(code);
        rs.Update();
    }
    // Changes of a transaction that is still open show here too, since the nested tests read
    // between levels. A matching value alone therefore doesn't prove that anything was committed.
    QVariant code(int id) { return project.stored(QStringLiteral("Templates"), id, QStringLiteral("Code")); }

    lvtest::DaoProjectFile project;
    QList<int> ids;
};

// Each level changes a row of its own, so the three values tell which levels still hold. The calls
// end level 3 by rollback, level 2 by commit and level 1 by rollback, and the last one has to undo
// the committed level 2 as well.
TEST_F(TransactionTest, ThreeLevelsRolledBackAndCommittedInTurnLeaveNothing) {
    auto rs = project.table(QStringLiteral("Templates"));
    for (int level = 0; level < 3; ++level) {
        Engine().BeginTrans();
        setCode(*rs, ids[level], QStringLiteral("level %1").arg(level + 1));
    }
    Engine().Rollback();
    EXPECT_EQ(code(ids[2]), QVariant("original"));
    EXPECT_EQ(code(ids[1]), QVariant("level 2"));
    // Committing an inner level only hands its work to the level around it, even with the flush
    // option. Row two still reads "level 2" here and goes back to "original" once level 1 is
    // rolled back.
    Engine().CommitTrans(dbForceOSFlush);
    EXPECT_EQ(code(ids[1]), QVariant("level 2"));
    Engine().Rollback();
    for (int id : ids) EXPECT_EQ(code(id), QVariant("original"));
    EXPECT_EQ(Engine().Workspaces(0)->depth(), 0);
}

// The first write comes after three BeginTrans calls, so the levels below it began before the
// database had anything to undo. Two commits take the depth from 3 to 1, and the change now hangs
// on level 1.
TEST_F(TransactionTest, ADatabaseJoiningAtLevelThreeBelongsToTheEnclosingLevelsAfterCommits) {
    auto rs = project.table(QStringLiteral("Templates"));
    Engine().BeginTrans();
    Engine().BeginTrans();
    Engine().BeginTrans();
    setCode(*rs, ids[0], QStringLiteral("joined at 3"));
    Engine().CommitTrans();
    Engine().CommitTrans();
    // A fresh, empty level 2 is begun and rolled back. It must not take the earlier change with
    // it, which would happen if the work were still tied to the old level 2.
    Engine().BeginTrans();
    Engine().Rollback();
    EXPECT_EQ(code(ids[0]), QVariant("joined at 3"));
    Engine().Rollback();
    EXPECT_EQ(code(ids[0]), QVariant("original"));
}

TEST_F(TransactionTest, RollbackRestoresRowsAndLeavesPendingEditsPending) {
    auto rs = project.table(QStringLiteral("Templates"));
    Engine().BeginTrans();
    setCode(*rs, ids[0], QStringLiteral("changed"));
    EXPECT_EQ(rs->Fields(QStringLiteral("Code")).AsText(), "changed");
    Engine().Rollback();
    // The recordset was not moved, so the value it read inside the transaction has to be dropped
    // and read again after the rollback.
    EXPECT_EQ(rs->Fields(QStringLiteral("Code")).AsText(), "original");

    // An edit not yet updated lives in the recordset and not in the file. Rollback has nothing of
    // it to undo and leaves the edit mode as it was, so the test has to cancel it itself.
    Engine().BeginTrans();
    rs->Edit();
    rs->Fields(QStringLiteral("Code")).setValue(QStringLiteral("pending"));
    Engine().Rollback();
    EXPECT_EQ(rs->EditMode(), dbEditInProgress);
    rs->CancelUpdate();

    Engine().BeginTrans();
    rs->AddNew();
    // AddNew hands out the Id before Update, so it can be noted here and looked for after the
    // rollback, when stored() answers "<no row>" for it.
    const int added = rs->Fields(QStringLiteral("Id")).AsLong();
    rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("new"));
    rs->Update();
    Engine().Rollback();
    EXPECT_EQ(project.stored(QStringLiteral("Templates"), added, QStringLiteral("Name")), QVariant("<no row>"));
    // The rolled-back reservation is given out again.
    rs->AddNew();
    EXPECT_EQ(rs->Fields(QStringLiteral("Id")).AsLong(), added);
    rs->CancelUpdate();
}

// Ending a transaction when none is open raises 3034. Five levels are accepted, and the sixth
// BeginTrans raises 3003 without counting: the depth stays 5, and exactly five commits empty it
// again.
TEST_F(TransactionTest, DepthLimitsAndMissingTransactions) {
    EXPECT_EQ(errorOf([] { Engine().CommitTrans(); }), 3034);
    EXPECT_EQ(errorOf([] { Engine().Rollback(); }), 3034);
    for (int i = 0; i < 5; ++i) Engine().BeginTrans();
    EXPECT_EQ(errorOf([] { Engine().BeginTrans(); }), 3003);
    EXPECT_EQ(Engine().Workspaces(0)->depth(), 5);
    for (int i = 0; i < 5; ++i) Engine().CommitTrans();
}

// SQLite lets one connection write to a file at a time. If BeginTrans took a write lock on each
// database open in the workspace, the insert from the other workspace would fail, though this
// transaction writes to the project alone.
TEST_F(TransactionTest, ATransactionWritingOnlyTheProjectLeavesAContentDatabaseFree) {
    const QString contentPath = project.folder() + QStringLiteral("/content.mdb");
    Engine().CreateDatabase(contentPath, QString::fromLatin1(dbLangGeneral))->Close();
    auto content = Engine().OpenDatabase(contentPath);
    // Created before BeginTrans, so the table is committed and the second workspace can see it.
    content->Execute(QStringLiteral("CREATE TABLE t (a INTEGER)"), dbSQLPassThrough);
    auto rs = project.table(QStringLiteral("Templates"));
    Engine().BeginTrans();
    setCode(*rs, ids[0], QStringLiteral("in transaction"));
    auto other = Engine().CreateWorkspace(QStringLiteral("other"));
    auto otherContent = other->OpenDatabase(contentPath);
    EXPECT_EQ(errorOf([&] { otherContent->Execute(QStringLiteral("INSERT INTO t VALUES (1)")); }), 0);
    Engine().CommitTrans();
}

// Adds a second workspace with its own connection to the same project file. It runs in this
// process, but its locks and commits meet those of the default workspace as a stranger's would.
class TwoConnectionsTest : public TransactionTest {
protected:
    void SetUp() override {
        TransactionTest::SetUp();
        other = Engine().CreateWorkspace(QStringLiteral("other process"));
        otherDb = other->OpenDatabase(project.path());
    }
    // A test that stopped midway may leave levels open in the second workspace. They are rolled
    // back before the close, so no write lock outlives the test.
    void TearDown() override {
        while (other->depth() > 0) other->Rollback();
        otherDb->Close();
    }
    std::shared_ptr<Workspace> other;
    std::shared_ptr<Database> otherDb;
};

// From its UPDATE until its commit the other connection holds the write lock. Seek, Edit and
// setting a field only read or fill the buffer and go through; Update is the first step to need
// the lock and raises 3218.
TEST_F(TwoConnectionsTest, AWriteTransactionElsewhereLocksUpdatesUntilItCommits) {
    other->BeginTrans();
    otherDb->Execute(QStringLiteral("UPDATE Templates SET Code = 'theirs' WHERE Id = ?"), 0, {ids[0]});
    auto rs = project.table(QStringLiteral("Templates"));
    rs->Seek(QStringLiteral("="), {ids[1]});
    rs->Edit();
    rs->Fields(QStringLiteral("Code")).setValue(QStringLiteral("mine"));
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3218);
    // The refused Update keeps the edit open, so a caller could try again without typing the
    // values anew.
    EXPECT_EQ(rs->EditMode(), dbEditInProgress);
    EXPECT_EQ(errorOf([&] { rs->AddNew(); }), 3218);  // the counter reservation is a write too
    other->CommitTrans();
    rs->Seek(QStringLiteral("="), {ids[1]});
    rs->Edit();
    rs->Fields(QStringLiteral("Code")).setValue(QStringLiteral("mine"));
    rs->Update();
    EXPECT_EQ(code(ids[0]), QVariant("theirs"));
    EXPECT_EQ(code(ids[1]), QVariant("mine"));
}

TEST_F(TwoConnectionsTest, AnExclusiveHolderStopsReadsWithALockedClassNumber) {
    auto rs = project.table(QStringLiteral("Templates"));
    rs->Seek(QStringLiteral("="), {ids[0]});
    EXPECT_EQ(rs->Fields(QStringLiteral("Code")).AsText(), "original");
    // The other connection commits a change of the row, then holds the file exclusively:
    // the cached row is stale and cannot be read again meanwhile.
    otherDb->Execute(QStringLiteral("UPDATE Templates SET Code = 'theirs' WHERE Id = ?"), 0, {ids[0]});
    // An ordinary write transaction still lets others read, as the test before this one shows. The
    // exclusive form shuts readers out too, which is what forces the stale row to fail instead of
    // being read again.
    otherDb->Execute(QStringLiteral("BEGIN EXCLUSIVE"), dbSQLPassThrough);
    EXPECT_EQ(errorOf([&] { rs->Fields(QStringLiteral("Code")).Value(); }), 3197);
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), 3197);
    otherDb->Execute(QStringLiteral("COMMIT"), dbSQLPassThrough);
    // No new Seek is needed: once the lock is gone, the same recordset on the same row fetches the
    // committed value.
    EXPECT_EQ(rs->Fields(QStringLiteral("Code")).AsText(), "theirs");
    rs->Edit();
    rs->CancelUpdate();
}

// A reader that has not finished keeps its shared lock, and SQLite can't complete a commit against
// it. The layer reports 3046 and keeps the transaction at depth 1 with its changes, so the same
// CommitTrans succeeds later.
TEST_F(TwoConnectionsTest, AnUnfinishedReadElsewhereMakesCommitBusyAtTheSameDepth) {
    auto rs = project.table(QStringLiteral("Templates"));
    Engine().BeginTrans();
    setCode(*rs, ids[0], QStringLiteral("mine"));
    sqlite3_stmt* read = nullptr;
    // The SQLite interface is used directly so that the read can stop after its first row. With
    // three rows in the table, one step leaves the statement unfinished.
    sqlite3_prepare_v2(otherDb->connection().handle(), "SELECT * FROM Templates", -1, &read, nullptr);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    EXPECT_EQ(errorOf([] { Engine().CommitTrans(); }), 3046);
    EXPECT_EQ(Engine().Workspaces(0)->depth(), 1);
    // Finalizing drops the shared lock, and has to come before the second commit.
    sqlite3_finalize(read);
    Engine().CommitTrans();
    EXPECT_EQ(Engine().Workspaces(0)->depth(), 0);
    EXPECT_EQ(code(ids[0]), QVariant("mine"));
}

// Takes three cases in turn: a row deleted before it is used, a row deleted during an edit, and a
// row changed during an edit. The first two raise 3167; the third depends on which fields both
// sides touched.
TEST_F(TwoConnectionsTest, RowsDeletedOrChangedElsewhereAreReported) {
    auto rs = project.table(QStringLiteral("Templates"));
    rs->Seek(QStringLiteral("="), {ids[0]});
    otherDb->Execute(QStringLiteral("DELETE FROM Templates WHERE Id = ?"), 0, {ids[0]});
    struct Case { const char* what; std::function<void()> step; };
    const Case deleted[] = {
        {"field read", [&] { rs->Fields(QStringLiteral("Name")).Value(); }},
        {"Edit", [&] { rs->Edit(); }},
        {"Delete", [&] { rs->Delete(); }},
    };
    // The steps run one after another on the same recordset without a new Seek, so a failed step
    // must leave it on the deleted row for the next to report the same.
    for (const Case& c : deleted) EXPECT_EQ(errorOf(c.step), 3167) << c.what;

    rs->Seek(QStringLiteral("="), {ids[1]});
    rs->Edit();
    otherDb->Execute(QStringLiteral("DELETE FROM Templates WHERE Id = ?"), 0, {ids[1]});
    rs->Fields(QStringLiteral("Code")).setValue(QStringLiteral("mine"));
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3167);
    rs->CancelUpdate();

    // Changed since Edit: an assigned field is never overwritten, an unassigned one is kept.
    rs->Seek(QStringLiteral("="), {ids[2]});
    rs->Edit();
    otherDb->Execute(QStringLiteral("UPDATE Templates SET Code = 'theirs', Comment = 'their note' WHERE Id = ?"), 0,
                     {ids[2]});
    rs->Fields(QStringLiteral("Code")).setValue(QStringLiteral("mine"));
    // Both sides changed Code, so Update refuses with 3329 rather than lose either value. The
    // change of Comment alone would not have stopped it.
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3329);
    EXPECT_EQ(rs->EditMode(), dbEditInProgress);
    rs->CancelUpdate();
    // A new Edit starts from the row as it is now, with Code already "theirs". Only Comment
    // changes after that, and this side never assigned it, so Update writes Code and leaves
    // "second note" alone.
    rs->Edit();
    otherDb->Execute(QStringLiteral("UPDATE Templates SET Comment = 'second note' WHERE Id = ?"), 0, {ids[2]});
    rs->Fields(QStringLiteral("Code")).setValue(QStringLiteral("mine"));
    rs->Update();
    EXPECT_EQ(code(ids[2]), QVariant("mine"));
    EXPECT_EQ(project.stored(QStringLiteral("Templates"), ids[2], QStringLiteral("Comment")), QVariant("second note"));
}

// Walks an index by name while rows ahead are changed, deleted and inserted, and notes each row as
// first seen. The list at the end shows whether rows read in advance were thrown away when they
// went stale.
TEST_F(TwoConnectionsTest, AWalkSeesWhatWasChangedElsewhereOrHereSinceTheRowsAheadWereRead) {
    QHash<QString, int> idOf;
    for (int i = 0; i < 30; ++i) {
        const QString name = QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0'));
        idOf[name] = project.addRow(QStringLiteral("Templates"),
                                    {{QStringLiteral("Name"), name}, {QStringLiteral("Code"), QStringLiteral("original")}});
    }
    auto rs = project.table(QStringLiteral("Templates"), QStringLiteral("IndexName"));
    QStringList walked;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QString name = rs->Fields(QStringLiteral("Name")).AsText();
        walked << name + QLatin1Char('=') + rs->Fields(QStringLiteral("Code")).AsText();
        // A field first read late in the walk, when the rows ahead hold only the fields read before.
        if (name >= QLatin1String("w15") && idOf.contains(name)) {
            EXPECT_EQ(rs->Fields(QStringLiteral("Id")).AsLong(), idOf[name]) << name.toStdString();
        }
        // Rows past this one are already read ahead when the other connection commits.
        if (name == QLatin1String("w10")) {
            otherDb->Execute(QStringLiteral("UPDATE Templates SET Code = 'theirs' WHERE Name = 'w11'"), 0);
            otherDb->Execute(QStringLiteral("DELETE FROM Templates WHERE Name = 'w12'"), 0);
            // By text order w125 falls after w12 and before w13, so the walk has to meet the new
            // row just where the deleted one stood.
            otherDb->Execute(QStringLiteral("INSERT INTO Templates (Name, Code) VALUES ('w125', 'new')"), 0);
        }
        // This change comes through the recordset's own database and not through the recordset, so
        // the rows read ahead have to notice local statements as well as foreign commits.
        if (name == QLatin1String("w20"))
            project.database()->Execute(QStringLiteral("UPDATE Templates SET Code = 'mine' WHERE Name = 'w21'"), 0);
        // A field read again on the same row, after a commit elsewhere.
        if (name == QLatin1String("w05")) {
            otherDb->Execute(QStringLiteral("UPDATE Templates SET Code = 'later' WHERE Name = 'w05'"), 0);
            EXPECT_EQ(rs->Fields(QStringLiteral("Code")).AsText(), "later");
        }
    }
    // The three fixture rows come first, in name order rather than insertion order, since "o" and
    // "t" sort before "w".
    QStringList expected{"one=original", "three=original", "two=original"};
    for (int i = 0; i < 30; ++i) {
        const QString name = QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0'));
        if (i == 12) {
            expected << QStringLiteral("w125=new");
            continue;
        }
        // Row w05 is expected as "original" although it was changed to "later": the walk had noted
        // its Code before that update ran.
        expected << name + (i == 11 ? QStringLiteral("=theirs") : i == 21 ? QStringLiteral("=mine") : QStringLiteral("=original"));
    }
    EXPECT_EQ(walked, expected);
    // Backwards from the end the rows ahead are read in the other direction.
    rs->MoveLast();
    otherDb->Execute(QStringLiteral("DELETE FROM Templates WHERE Name = 'w28'"), 0);
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).AsText(), "w27");
}

TEST_F(TwoConnectionsTest, ATableMadeElsewhereAfterTheLayoutsWereReadIsFound) {
    // Opening a table first makes the connection read its layouts, so the new table is missing
    // from what it knows.
    project.table(QStringLiteral("Templates"));
    otherDb->Execute(QStringLiteral("CREATE TABLE Later (Id INTEGER PRIMARY KEY, Name VARCHAR(20) DEFAULT 'none')"),
                     dbSQLPassThrough);
    // The name is asked for in lower case and comes back as declared. AddNew then shows the column
    // default, so the layout was read in full and not just the name.
    auto rs = project.database()->OpenRecordset(QStringLiteral("later"), dbOpenTable);
    EXPECT_EQ(rs->Name(), "Later");
    rs->AddNew();
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).AsText(), "none");
    rs->CancelUpdate();
}

// AddNew reserves its Id with a write, which inside a transaction holds the lock until the commit.
// The second AddNew is refused until then, and afterwards it counts on from the committed
// reservation, so the ids differ.
TEST_F(TwoConnectionsTest, AddNewInBothGivesDistinctIdsOnceTheFirstCommits) {
    auto theirs = otherDb->OpenRecordset(QStringLiteral("Templates"));
    other->BeginTrans();
    theirs->AddNew();
    const int theirId = theirs->Fields(QStringLiteral("Id")).AsLong();
    auto rs = project.table(QStringLiteral("Templates"));
    EXPECT_EQ(errorOf([&] { rs->AddNew(); }), 3218);
    theirs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("theirs"));
    theirs->Update();
    other->CommitTrans();
    rs->AddNew();
    EXPECT_NE(rs->Fields(QStringLiteral("Id")).AsLong(), theirId);
    rs->CancelUpdate();
}

TEST_F(TwoConnectionsTest, TheSideLockKeepsExclusiveUsersApart) {
    EXPECT_EQ(errorOf([&] { Engine().LockFileExclusive(project.path()); }), 3045);
    const QString copy = project.folder() + QStringLiteral("/compacted.lmd");
    EXPECT_EQ(errorOf([&] { Engine().CompactDatabase(project.path(), copy); }), 3045);
    // The refusal has to come before any output is made, so no half-written copy is left behind.
    EXPECT_FALSE(QFileInfo::exists(copy));
    // Both ordinary users have to leave before the exclusive open can succeed. After it, the roles
    // are reversed and an ordinary open is refused with 3006.
    otherDb->Close();
    project.database()->Close();
    auto exclusive = Engine().OpenDatabase(project.path(), true);
    EXPECT_EQ(errorOf([&] { other->OpenDatabase(project.path()); }), 3006);
    exclusive->Close();
    // Opened again because TearDown closes otherDb.
    otherDb = other->OpenDatabase(project.path());
}

// A full disk or an I/O error makes SQLite end the transaction itself: the rollback that
// follows has nothing left to do and raises nothing of its own over the first failure.
TEST_F(TransactionTest, ARollbackAfterSQLiteEndedTheTransactionItselfRaisesNothing) {
    auto rs = project.table(QStringLiteral("Templates"));
    // Depth 2 adds a savepoint, which SQLite discards together with the transaction, so the inner
    // Rollback finds no savepoint either.
    for (const int depth : {1, 2}) {
        SCOPED_TRACE(depth);
        for (int d = 0; d < depth; ++d) Engine().BeginTrans();
        setCode(*rs, ids[0], QStringLiteral("lost"));
        // Ends the transaction behind the layer's back. The workspace still counts its levels, and
        // each Rollback below has to take one off without an error; 0 means nothing was raised.
        sqlite3_exec(project.database()->connection().handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        for (int d = 0; d < depth; ++d) EXPECT_EQ(errorOf([] { Engine().Rollback(); }), 0);
        EXPECT_EQ(code(ids[0]), QStringLiteral("original"));
        // The next transaction works as ever.
        Engine().BeginTrans();
        setCode(*rs, ids[0], QStringLiteral("kept"));
        Engine().CommitTrans();
        EXPECT_EQ(code(ids[0]), QStringLiteral("kept"));
        // Runs outside a transaction and resets the row, so that "original" is again the right
        // answer for the next depth.
        setCode(*rs, ids[0], QStringLiteral("original"));
    }
}

// SQLite's locks belong to the process, and closing any descriptor of the file drops them all:
// whatever the layer does to a file open in a transaction, another program stays locked out.
TEST_F(TransactionTest, OpeningTheFileAgainDuringATransactionKeepsOtherProgramsOut) {
    // A real second process is needed here: connections within one process would not show locks
    // that the system drops for the whole process.
    lvtest::PeerProcess plain(project.path());
    const QString copy = project.folder() + QStringLiteral("/copy.lmd");
    struct Case {
        const char* what;
        std::function<void()> opening;
    };
    const Case cases[] = {
        {"another workspace opens it", [&] { Engine().CreateWorkspace(QStringLiteral("second"))->OpenDatabase(project.path())->Close(); }},
        {"a copy is taken", [&] { EXPECT_TRUE(Engine().CopyDatabase(project.path(), copy)); }},
        {"its integrity is checked", [&] { Engine().RepairDatabase(project.path()); }},
    };
    auto rs = project.table(QStringLiteral("Templates"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine().BeginTrans();
        // The write comes before the opening, so the lock is already held when the file is opened
        // and closed a second time.
        setCode(*rs, ids[0], QString::fromUtf8(c.what));
        c.opening();
        // Error 5 is SQLite's busy code. The peer aims at another row, but the lock covers the
        // whole file. The same statement succeeds after the commit, so the lock was the reason for
        // the refusal.
        EXPECT_TRUE(plain.sql(QStringLiteral("UPDATE Templates SET Code = 'plain' WHERE Id = %1").arg(ids[1])).startsWith("error 5"));
        Engine().CommitTrans();
        EXPECT_EQ(code(ids[0]), QString::fromUtf8(c.what));
        EXPECT_EQ(plain.sql(QStringLiteral("UPDATE Templates SET Code = 'plain' WHERE Id = %1").arg(ids[1])), "ok 1");
    }
}

}  // namespace
