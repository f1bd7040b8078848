// Database handles sharing one connection, what closing them and their workspace undoes,
// and the members the other groups leave out: chunks, forced updates, append-only sets,
// the cache refresh, and a WAL file taken back to a rollback journal.
#include "support/ErrorOf.h"
#include "DaoProjectFile.h"
#include "PeerProcess.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Field.h"
#include "platform/dao/Workspace.h"

#include <sqlite3.h>

#include <QFile>
#include <gtest/gtest.h>

#include <functional>

using namespace dao;

namespace {

using lvtest::errorOf;

// Each test gets a project file of its own with one template, whose Code starts as "abcdef"; a
// rollback is proved by that text coming back.
class HandlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        id = project.addRow(QStringLiteral("Templates"), {{QStringLiteral("Name"), QStringLiteral("home")},
                                                          {QStringLiteral("Code"), QStringLiteral("abcdef")}});
    }
    QVariant code() { return project.stored(QStringLiteral("Templates"), id, QStringLiteral("Code")); }
    lvtest::DaoProjectFile project;
    int id = 0;
};

TEST_F(HandlesTest, AFileOpenedTwiceInOneWorkspaceSharesItsConnection) {
    // The engine's own project object and the program's each hold the file.
    auto second = Engine().OpenDatabase(project.path());
    // The third argument asks for a read-only handle. Its changes are refused with 3027 although
    // the file is writable through the other two handles.
    auto readOnly = Engine().OpenDatabase(project.path(), false, true);
    EXPECT_EQ(&second->connection(), &project.db().connection());
    Engine().BeginTrans();
    project.db().Execute(QStringLiteral("UPDATE Templates SET Code = 'one' WHERE Id = ?"), 0, {id});
    second->Execute(QStringLiteral("UPDATE Templates SET Name = 'two' WHERE Id = ?"), 0, {id});  // no lock between them
    EXPECT_FALSE(readOnly->Updatable());
    EXPECT_EQ(errorOf([&] { readOnly->Execute(QStringLiteral("DELETE FROM Templates")); }), 3027);
    EXPECT_EQ(errorOf([&] { readOnly->OpenRecordset(QStringLiteral("Templates"))->AddNew(); }), 3027);
    Engine().CommitTrans();
    EXPECT_EQ(code(), QVariant("one"));
    second->Close();
    readOnly->Close();
    // Only this handle is closed; the project's own still read the row just above.
    EXPECT_EQ(errorOf([&] { second->Name(); }), 3420);
}

TEST_F(HandlesTest, ClosingTheLastHandleOrTheWorkspaceRollsItsPartBack) {
    // A workspace of its own keeps this transaction apart from the default workspace, through
    // which code() reads.
    auto ws = Engine().CreateWorkspace(QStringLiteral("scope"));
    auto db = ws->OpenDatabase(project.path());
    ws->BeginTrans();
    db->Execute(QStringLiteral("UPDATE Templates SET Code = 'lost' WHERE Id = ?"), 0, {id});
    db->Close();
    EXPECT_EQ(code(), QVariant("abcdef"));
    // Ends the workspace's transaction, so that the second part begins its own from the start.
    ws->Rollback();

    db = ws->OpenDatabase(project.path());
    ws->BeginTrans();
    // Two levels are open here, so Close has to unwind both for the depth to be 0.
    ws->BeginTrans();
    db->Execute(QStringLiteral("UPDATE Templates SET Code = 'lost too' WHERE Id = ?"), 0, {id});
    ws->Close();
    EXPECT_EQ(ws->depth(), 0);
    EXPECT_EQ(code(), QVariant("abcdef"));
    // The file's write lock went with it.
    project.db().Execute(QStringLiteral("UPDATE Templates SET Code = 'free' WHERE Id = ?"), 0, {id});
    // The handle outlives its workspace, and closing it afterwards must not raise an error.
    db->Close();
}

TEST_F(HandlesTest, AFileHeldToTheEndOfTheProcessClosesAsItExits) {
    // A program keeps its project in an object of static storage, closed as the process exits
    // after the layer's own lists of open files, made later, have gone.
    lvtest::PeerProcess peer(project.path(), true);
    EXPECT_EQ(peer.sql(QStringLiteral("UPDATE Templates SET Code = 'kept' WHERE Id = %1").arg(id)), "ok 1");
    peer.send(QStringLiteral("keep"));
    EXPECT_EQ(peer.answer(), "ok 0");
    QString errors;
    // The exit code is known only after the peer's static objects are destroyed, so 0 covers the
    // closing of the kept file too; a crash there would give -1.
    EXPECT_EQ(peer.quit(&errors), 0) << errors.toStdString();
    EXPECT_EQ(errors, QString());
    EXPECT_EQ(code(), QVariant("kept"));
}

TEST_F(HandlesTest, ChunksForcedUpdatesAppendOnlySetsAndTheCacheRefresh) {
    auto rs = project.table(QStringLiteral("Templates"));
    rs->Seek(QStringLiteral("="), {id});
    EXPECT_EQ(rs->Fields(QStringLiteral("Code")).FieldSize(), 6);
    // Chunk offsets count from 0: three characters from offset 2 of "abcdef" are "cde".
    EXPECT_EQ(rs->Fields(QStringLiteral("Code")).GetChunk(2, 3), QVariant("cde"));

    auto res = project.table(QStringLiteral("Resources"));
    res->AddNew();
    res->Fields(QStringLiteral("Name")).setValue(QStringLiteral("pic"));
    // The length is given because the first byte is zero; without it the array would end there and
    // be empty.
    res->Fields(QStringLiteral("Blob")).setValue(QByteArray("\x00\x01\x02\x03", 4));
    res->Update();
    res->MoveFirst();
    EXPECT_EQ(res->Fields(QStringLiteral("Blob")).FieldSize(), 4);
    EXPECT_EQ(res->Fields(QStringLiteral("Blob")).GetChunk(1, 2), QVariant(QByteArray("\x01\x02", 2)));

    // force True drops the test against changes made since Edit.
    auto other = Engine().CreateWorkspace(QStringLiteral("other"))->OpenDatabase(project.path());
    // Edit comes before the other workspace's write, so the row has changed under the edit by the
    // time Update runs.
    rs->Edit();
    other->Execute(QStringLiteral("UPDATE Templates SET Code = 'theirs' WHERE Id = ?"), 0, {id});
    rs->Fields(QStringLiteral("Code")).setValue(QStringLiteral("forced"));
    rs->Update(dbUpdateRegular, true);
    EXPECT_EQ(code(), QVariant("forced"));

    // The template made in SetUp exists but is not shown by an append-only set: the count starts
    // at 0 and goes to 1 with the set's own row.
    auto append = project.db().OpenRecordset(QStringLiteral("SELECT * FROM Templates"), dbOpenDynaset, dbAppendOnly);
    EXPECT_EQ(append->RecordCount(), 0);
    EXPECT_TRUE(append->Eof());
    append->AddNew();
    append->Fields(QStringLiteral("Name")).setValue(QStringLiteral("appended"));
    append->Update();
    EXPECT_EQ(append->RecordCount(), 1);

    // This read happens before the other workspace writes, so the later one can only give
    // "refreshed" if the refresh made the recordset read the row again.
    EXPECT_EQ(rs->Fields(QStringLiteral("Code")).AsText(), "forced");
    other->Execute(QStringLiteral("UPDATE Templates SET Code = 'refreshed' WHERE Id = ?"), 0, {id});
    Engine().Idle(dbRefreshCache);
    Engine().Idle(dbFreeLocks);
    EXPECT_EQ(rs->Fields(QStringLiteral("Code")).AsText(), "refreshed");
    other->Close();
}

TEST(DaoJournal, AWalFileGoesBackToARollbackJournalWhenThisIsItsOnlyUser) {
    lvtest::DaoProjectFile project;
    // The project's handle must go first, or the layer would not be the file's only user when it
    // opens it below.
    project.database()->Close();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(project.path()).constData(), &raw), SQLITE_OK);
    // WAL mode is recorded in the file itself, so it outlasts this connection and the layer meets
    // it on opening.
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    Engine().OpenDatabase(project.path())->Close();
    ASSERT_EQ(sqlite3_open(QFile::encodeName(project.path()).constData(), &raw), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &mode, nullptr);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "delete");
    sqlite3_finalize(mode);
    sqlite3_close(raw);
}

}  // namespace
