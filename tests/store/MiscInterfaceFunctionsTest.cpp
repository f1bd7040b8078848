// Record operations under nested transactions against a real second process on the same
// project file: the retries, the Retry/Cancel question, the results and the depth they leave.
#include "PeerProcess.h"
#include "DaoProjectFile.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Workspace.h"
#include "platform/ui/BusyCursor.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/classApplicationSettings.h"
#include "support/ScriptedInteraction.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>

using namespace MiscInterfaceFunctions;
using platform::ui::Cancel;
using platform::ui::Retry;

namespace {

const char* kLockedText = "another process is holding a lock on it";

// Counts the runs of one statement on a connection (a try of a record step).
class StatementCounter {
public:
    // SQLite keeps one trace callback per connection, so a second counter on the same connection
    // would replace the first. The callback holds this object's address, so the counter has to
    // stay where it was built.
    StatementCounter(dao::Database& db, QString sql) : m_db(db.connection().handle()), m_sql(std::move(sql)) {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementCounter::trace, this);
    }
    // An empty mask with no callback removes the trace; otherwise the next statement would call
    // into a destroyed counter.
    ~StatementCounter() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    int count = 0;

private:
    static int trace(unsigned, void* self, void*, void* text) {
        auto* counter = static_cast<StatementCounter*>(self);
        // SQLite hands over the statement text with its placeholders unexpanded, so a query with ?
        // matches whatever value is bound. The comparison is exact: one different space or quote
        // and the count stays 0.
        if (counter->m_sql == QString::fromUtf8(static_cast<const char*>(text))) ++counter->count;
        return 0;
    }
    sqlite3* m_db;
    QString m_sql;
};

// A scripted box that lets something happen while it is up.
class BoxWithAction : public lvtest::ScriptedInteraction {
public:
    std::function<void()> onMessage;
    platform::ui::MsgResult message(const platform::ui::MessageRequest& request) override {
        // Runs before the script answers, so what the action changes is already in force when the
        // code under test receives Retry or Cancel.
        if (onMessage) onMessage();
        return ScriptedInteraction::message(request);
    }
};

// The engine's text for the read that EditRecord makes, run once per try. It must stay identical
// to what the engine prepares, or the tries go uncounted.
const QString kEditRead = QStringLiteral("SELECT rowid, * FROM \"Templates\" WHERE rowid = ?");

class MiscInterfaceFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        objApplicationSettings->sUsername = QStringLiteral("Tester");
        for (const char* name : {"home", "news", "contact"})
            ids << project.addRow(QStringLiteral("Templates"), {{QStringLiteral("Name"), QString::fromUtf8(name)},
                                                                {QStringLiteral("Code"), QStringLiteral("original")}});
        rs = project.table(QStringLiteral("Templates"));
        rs->Seek(QStringLiteral("="), {ids[0]});
    }
    void TearDown() override {
        while (TransactionDepth > 0) RollbackTransaction();
        EXPECT_EQ(platform::ui::hourglassLevel(), 0);
    }
    void enterDepth(int d) {
        // An ASSERT in a helper leaves just the helper, so after a failed begin the test body
        // would go on at a smaller depth.
        for (int i = 0; i < d; ++i) ASSERT_TRUE(BeginTransaction(true, 2));
    }
    QVariant code(int id) { return project.stored(QStringLiteral("Templates"), id, QStringLiteral("Code")); }

    // Members are built in this order and destroyed in reverse: the peer needs the project's path,
    // and the recordset and the peer are gone before the project is.
    lvtest::DaoProjectFile project;
    lvtest::PeerProcess peer{project.path()};
    std::shared_ptr<dao::Recordset> rs;
    QList<int> ids;
};

TEST_F(MiscInterfaceFunctionsTest, TheDepthEachRoutineLeaves) {
    // What a step needs of the other process: nothing, the row gone, or its write lock held.
    enum class Other { Idle, DeletesRow, HoldsWriteLock };
    struct Case {
        const char* routine;
        Other other;
        std::function<int(dao::Recordset&)> run;
        int result;
        int depthChange;  // from d; -1 never below 0
    };
    // Opens a transaction of its own, so UpdateRecord starts one level above d. From d = 1 the
    // edit goes to 2; a commit or a rollback returns to 1 (change 0), and keeping it open leaves 2
    // (change +1).
    auto edit = [](dao::Recordset& r) {
        EXPECT_EQ(EditRecord(r, true, 2, true, false), LockRetryDone);
        r.Fields(QStringLiteral("Code")).setValue(QStringLiteral("changed"));
    };
    // A result of -1 stands for done, 1 for a row that is gone and 2 for a held lock. Deleting a
    // row that is already gone counts as done. The routines without such a result are mapped to -1
    // to fit the same table.
    const Case cases[] = {
        {"EditRecord, own transaction, done", Other::Idle, [](auto& r) { return EditRecord(r, true, 2, true, false); }, -1, +1},
        {"EditRecord, own transaction, gave up", Other::DeletesRow, [](auto& r) { return EditRecord(r, true, 2, true, false); }, 1, 0},
        {"EditRecord, no transaction, done", Other::Idle, [](auto& r) { return EditRecord(r, true, 2, false, false); }, -1, 0},
        {"EditRecord, no transaction, gave up", Other::DeletesRow, [](auto& r) { return EditRecord(r, true, 2, false, false); }, 1, 0},
        {"AddNewRecord, done", Other::Idle, [](auto& r) { return AddNewRecord(r, true, 2); }, -1, +1},
        {"AddNewRecord, gave up", Other::HoldsWriteLock, [](auto& r) { return AddNewRecord(r, true, 2); }, 2, 0},
        {"DeleteRecord, done", Other::Idle, [](auto& r) { return DeleteRecord(r, true, 2); }, -1, 0},
        {"DeleteRecord, deleted elsewhere", Other::DeletesRow, [](auto& r) { return DeleteRecord(r, true, 2); }, -1, 0},
        {"DeleteRecord, locked", Other::HoldsWriteLock, [](auto& r) { return DeleteRecord(r, true, 2); }, 2, 0},
        {"UpdateRecord, committed", Other::Idle, [&](auto& r) { edit(r); return UpdateRecord(r, true, 2, false, false); }, -1, 0},
        {"UpdateRecord, kept open", Other::Idle, [&](auto& r) { edit(r); return UpdateRecord(r, true, 2, true, false); }, -1, +1},
        {"UpdateRecord, gave up", Other::HoldsWriteLock, [&](auto& r) { edit(r); return UpdateRecord(r, true, 2, false, false); }, 2, 0},
        {"CommitTransaction", Other::Idle, [](auto& r) { return CommitTransaction(&r, true, 2) ? -1 : 0; }, -1, -1},
        {"RollbackTransaction", Other::Idle, [](auto&) { RollbackTransaction(); return -1; }, -1, -1},
        {"CancelRecordEdit", Other::Idle, [](auto& r) { CancelRecordEdit(r); return -1; }, -1, -1},
    };
    for (int d : {0, 1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.routine << " at depth " << d);
            // A new row for each run, because several routines change or delete theirs. It is made
            // current before the peer acts, so the recordset stands on a row that may then
            // disappear.
            const int id = project.addRow(QStringLiteral("Templates"), {{QStringLiteral("Name"), QStringLiteral("row")}});
            ASSERT_TRUE(SeekExistingRecord(*rs, id, false));
            enterDepth(d);
            if (c.other == Other::DeletesRow) {
                ASSERT_EQ(peer.sql(QStringLiteral("DELETE FROM Templates WHERE Id = %1").arg(id)), "ok 1");
            }
            // A write in this run's own transaction would hold the file; the lock case starts outside one.
            if (c.other == Other::HoldsWriteLock) {
                // BEGIN IMMEDIATE takes the write lock at once but still lets others read, which
                // is why the edit inside the UpdateRecord case succeeds and the update itself is
                // refused.
                ASSERT_EQ(peer.sql(QStringLiteral("BEGIN IMMEDIATE")), "ok 0");
                ASSERT_EQ(peer.sql(QStringLiteral("UPDATE Templates SET Code = 'peer' WHERE Id = %1").arg(ids[2])), "ok 1");
            }
            EXPECT_EQ(c.run(*rs), c.result);
            // With d = 0 a commit or rollback has nothing to close and gives max(0, -1) = 0; with
            // d = 2 it gives 1. A successful EditRecord in its own transaction at d = 2 gives 3.
            const int expected = c.depthChange < 0 ? std::max(0, d - 1) : d + c.depthChange;
            EXPECT_EQ(TransactionDepth, expected);
            // The engine's own nesting must agree with the counter, or a later commit would close
            // the wrong level.
            EXPECT_EQ(dao::Engine().Workspaces(0)->depth(), expected);
            if (c.other == Other::HoldsWriteLock) {
                ASSERT_EQ(peer.sql(QStringLiteral("COMMIT")), "ok 0");
            }
            // The recordset is shared by all the runs, so a pending edit has to go before the next
            // row is sought.
            if (rs->EditMode() != dao::dbEditNone) rs->CancelUpdate();
            while (TransactionDepth > 0) RollbackTransaction();
        }
    }
}

TEST_F(MiscInterfaceFunctionsTest, ALockedStepIsTriedThreeTimesThenGivesUpAndRollsBack) {
    // The exclusive lock keeps out readers too, so EditRecord already fails at its read. An
    // immediate lock would let it through.
    ASSERT_EQ(peer.sql(QStringLiteral("BEGIN EXCLUSIVE")), "ok 0");
    StatementCounter tries(project.db(), kEditRead);
    EXPECT_EQ(EditRecord(*rs, true, 2, true, false), LockRetryLocked);
    EXPECT_EQ(tries.count, 3);
    EXPECT_EQ(TransactionDepth, 0);
    EXPECT_EQ(dao::Engine().Errors().front().number(), 3197);

    tries.count = 0;
    EXPECT_EQ(EditRecord(*rs, false, 2, true, false), LockRetryLocked);  // retry switched off
    EXPECT_EQ(tries.count, 1);
    ASSERT_EQ(peer.sql(QStringLiteral("COMMIT")), "ok 0");
}

TEST_F(MiscInterfaceFunctionsTest, EveryRetryInTheBoxBuysThreeMoreTries) {
    ASSERT_EQ(peer.sql(QStringLiteral("BEGIN EXCLUSIVE")), "ok 0");
    lvtest::ScopedInteraction seam;
    seam->expectMessage(QString::fromUtf8(kLockedText), Retry);
    seam->expectMessage(QString::fromUtf8(kLockedText), Cancel);
    StatementCounter tries(project.db(), kEditRead);
    EXPECT_EQ(EditRecord(*rs, true, 2, true, true), LockRetryLocked);
    // Three tries fail and the box answers Retry; three more fail and Cancel ends it: 3 + 3 = 6.
    EXPECT_EQ(tries.count, 6);
    EXPECT_EQ(TransactionDepth, 0);
    const auto& box = seam->messages().front();
    EXPECT_EQ(box.title, "Lumivarde");
    EXPECT_EQ(box.style, platform::ui::mb::RetryCancel | platform::ui::mb::Exclamation);
    EXPECT_EQ(box.text, "The database cannot be updated currently because another process is holding a lock on it. "
                        "If the problem persists, ask other users to close their project.");
    ASSERT_EQ(peer.sql(QStringLiteral("COMMIT")), "ok 0");
}

TEST_F(MiscInterfaceFunctionsTest, RetryAfterTheOtherProcessCommittedGoesThrough) {
    ASSERT_EQ(EditRecord(*rs, true, 2, true, true), LockRetryDone);
    rs->Fields(QStringLiteral("Code")).setValue(QStringLiteral("mine"));
    ASSERT_EQ(peer.sql(QStringLiteral("BEGIN IMMEDIATE")), "ok 0");
    ASSERT_EQ(peer.sql(QStringLiteral("UPDATE Templates SET Code = 'peer' WHERE Id = %1").arg(ids[1])), "ok 1");
    // The other process commits while the box is up.
    auto script = std::make_shared<BoxWithAction>();
    script->onMessage = [&] { EXPECT_EQ(peer.sql(QStringLiteral("COMMIT")), "ok 0"); };
    script->expectMessage(QString::fromUtf8(kLockedText), Retry);
    auto previous = platform::ui::installInteraction(script);
    StatementCounter tries(project.db(), QStringLiteral("BEGIN IMMEDIATE"));
    EXPECT_EQ(UpdateRecord(*rs, true, 2, false, true), LockRetryDone);
    platform::ui::installInteraction(previous);
    EXPECT_EQ(script->pending(), "");
    // Three refused tries before the box, then one after Retry that finds the lock free. The
    // peer's own BEGIN IMMEDIATE is not counted, since the trace covers this connection.
    EXPECT_EQ(tries.count, 4);
    EXPECT_EQ(TransactionDepth, 0);
    EXPECT_EQ(code(ids[0]), QVariant("mine"));
    EXPECT_EQ(code(ids[1]), QVariant("peer"));
}

TEST_F(MiscInterfaceFunctionsTest, ChangedOrDeletedRowsAndOtherFailuresEndAtOnce) {
    // Counting starts before the transaction and the edit, so the total of 1 also shows that
    // neither of them runs this statement; the update does.
    StatementCounter tries(project.db(), QStringLiteral("BEGIN IMMEDIATE"));
    enterDepth(1);
    ASSERT_EQ(EditRecord(*rs, true, 2, true, true), LockRetryDone);
    rs->Fields(QStringLiteral("Code")).setValue(QStringLiteral("mine"));
    ASSERT_EQ(peer.sql(QStringLiteral("DELETE FROM Templates WHERE Id = %1").arg(ids[0])), "ok 1");
    // The depth goes from 1 to 2 with the edit's transaction and back to 1 when the update finds
    // the row deleted. The edit itself stays in progress until CancelRecordEdit, which also closes
    // the remaining level.
    EXPECT_EQ(UpdateRecord(*rs, true, 2, false, true), LockRetryDeletedOrChanged);
    EXPECT_EQ(tries.count, 1);
    EXPECT_EQ(TransactionDepth, 1);  // the innermost level was rolled back
    EXPECT_EQ(rs->EditMode(), dao::dbEditInProgress);
    CancelRecordEdit(*rs);
    EXPECT_EQ(TransactionDepth, 0);

    // A required field left empty is neither locked nor deleted: 0 at once, the error kept.
    auto resources = project.table(QStringLiteral("Resources"));
    ASSERT_EQ(AddNewRecord(*resources, true, 2), LockRetryDone);
    EXPECT_EQ(UpdateRecord(*resources, true, 2, false, true), LockRetryFailed);
    EXPECT_EQ(dao::Engine().Errors().front().number(), 3314);
    EXPECT_EQ(TransactionDepth, 0);
    // The depth is already 0 here, so this drops the pending new record and has no level to close.
    CancelRecordEdit(*resources);
}

TEST_F(MiscInterfaceFunctionsTest, NoTransactionMeansNothingToCommitOrRollBack) {
    EXPECT_TRUE(CommitTransaction(rs.get(), true, 2));
    RollbackTransaction();
    EXPECT_EQ(TransactionDepth, 0);
    // The engine was not called: it would have raised 3034.
    EXPECT_TRUE(dao::Engine().Errors().empty() || dao::Engine().Errors().front().number() != 3034);

    // A transaction that cannot be begun (the engine's nesting limit) gives 0, busy cursor off.
    for (int i = 0; i < 5; ++i) dao::Engine().BeginTrans();
    // The five levels were opened on the engine directly, so TransactionDepth is still 0 while the
    // next begin is refused.
    EXPECT_EQ(AddNewRecord(*rs, true, 2), LockRetryFailed);
    EXPECT_EQ(platform::ui::hourglassLevel(), 0);
    EXPECT_EQ(TransactionDepth, 0);
    // TearDown goes by TransactionDepth and would not see these levels, so they are undone here.
    for (int i = 0; i < 5; ++i) dao::Engine().Rollback();
}

TEST_F(MiscInterfaceFunctionsTest, AKilledProcessLeavesTheFileIntactAndUnlocked) {
    for (int i = 0; i < 60; ++i)
        project.addRow(QStringLiteral("Templates"), {{QStringLiteral("Name"), QStringLiteral("bulk%1").arg(i)},
                                                     {QStringLiteral("Code"), QStringLiteral("original")}});
    // A small cache makes the other process write changed pages into the file before its commit.
    ASSERT_EQ(peer.sql(QStringLiteral("PRAGMA cache_size = 2")), "ok 0");
    ASSERT_EQ(peer.sql(QStringLiteral("BEGIN")), "ok 0");
    // Each value becomes 6000 hex characters; over the 63 rows that is 378,000 characters, far
    // more than two cached pages hold.
    ASSERT_EQ(peer.sql(QStringLiteral("UPDATE Templates SET Code = hex(randomblob(3000))")).left(3), "ok ");
    peer.kill();

    // The first read after the kill makes SQLite discard the unfinished write, so a page left half
    // done would show here as a value other than "original".
    auto all = project.db().OpenRecordset(QStringLiteral("SELECT Code FROM Templates"), dao::dbOpenSnapshot);
    for (; !all->Eof(); all->MoveNext()) ASSERT_EQ(all->Fields(0).AsText(), "original");
    all->Close();
    ASSERT_TRUE(SeekExistingRecord(*rs, ids[0], false));
    ASSERT_EQ(EditRecord(*rs, true, 2, true, false), LockRetryDone);
    rs->Fields(QStringLiteral("Code")).setValue(QStringLiteral("after the crash"));
    // A write lock that outlived the process would make this return LockRetryLocked.
    EXPECT_EQ(UpdateRecord(*rs, true, 2, false, false), LockRetryDone);
    EXPECT_EQ(code(ids[0]), QVariant("after the crash"));
    EXPECT_NO_THROW(dao::Engine().RepairDatabase(project.path()));
}

}  // namespace
