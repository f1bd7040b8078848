// Edit locks and record presence against a second process: testing, taking and racing for a
// row's lock, seeks that notice rows deleted elsewhere, names by id, the locked message.
#include "PeerProcess.h"
#include "DaoProjectFile.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/classApplicationSettings.h"
#include "support/ScriptedInteraction.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>

using namespace MiscInterfaceFunctions;

namespace {

// Runs an action when the connection is about to run a statement (once).
class BeforeStatement {
public:
    // SQLite keeps the raw this pointer as callback context, so the object has to stay at one
    // address while the hook is registered. The SQL must equal the statement's text exactly,
    // because the callback compares whole strings.
    BeforeStatement(dao::Database& db, QString sql, std::function<void()> action)
        : m_db(db.connection().handle()), m_sql(std::move(sql)), m_action(std::move(action)) {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &BeforeStatement::trace, this);
    }
    // Without this the connection, which outlives the hook, would call back into a destroyed
    // object at its next statement.
    ~BeforeStatement() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }

private:
    // SQLite calls this as the statement starts, before it has any effect. For BEGIN IMMEDIATE
    // that means the write lock is not yet held, so another process can still commit a change from
    // within the action.
    static int trace(unsigned, void* self, void*, void* text) {
        auto* hook = static_cast<BeforeStatement*>(self);
        if (hook->m_action && hook->m_sql == QString::fromUtf8(static_cast<const char*>(text))) {
            auto action = std::move(hook->m_action);
            // A moved-from std::function may still hold something; clearing it before the call
            // makes the action run once, even if the same SQL is started again meanwhile.
            hook->m_action = nullptr;
            action();
        }
        return 0;
    }
    sqlite3* m_db;
    QString m_sql;
    std::function<void()> m_action;
};

class EditLocksTest : public ::testing::Test {
protected:
    // Gives each test fresh settings, and so a session of its own, then puts rs on the "Home" row.
    // The seek is asserted because the tests work on the current row of rs.
    void SetUp() override {
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        objApplicationSettings->sUsername = QStringLiteral("Tester");
        id = project.addRow(QStringLiteral("Templates"), {{QStringLiteral("Name"), QStringLiteral("Home")}});
        rs = project.table(QStringLiteral("Templates"));
        ASSERT_TRUE(SeekExistingRecord(*rs, id, false));
    }
    // The depth is global: a test that stops halfway through a transaction would otherwise pass it
    // on to the next one. It runs before the members are destroyed, while the project is still
    // there to roll back.
    void TearDown() override {
        while (TransactionDepth > 0) RollbackTransaction();
    }
    // Writes the lock fields straight from the second process, past this run's recordset. Callers
    // compare the answer with "ok 1", meaning one row changed.
    QString peerLocks() {
        return peer.sql(QStringLiteral("UPDATE Templates SET UserProcessId = 'other run', UserName = 'Peer' WHERE Id = %1")
                            .arg(id));
    }
    QVariant stored(const QString& field) { return project.stored(QStringLiteral("Templates"), id, field); }

    lvtest::DaoProjectFile project;
    // Declared after project because it is built from its path; members are destroyed in reverse,
    // so rs and peer go before project.
    lvtest::PeerProcess peer{project.path()};
    std::shared_ptr<dao::Recordset> rs;
    int id = 0;
};

TEST_F(EditLocksTest, IsObjectLockedAnswersForOtherRunsAndForThisOne) {
    const QString own = objApplicationSettings->sSessionId;
    // The flag own turns the question round: false asks whether another run holds the row, true
    // whether this run does. A null or empty holder gives false either way. The flag show affects
    // the message and not the result: with "other run" and own true the answer is false, yet the
    // message still appears.
    struct Case {
        QVariant holder;
        bool show;
        bool own;
        bool result;
        bool message;
    };
    const Case cases[] = {
        {QVariant(), true, false, false, false},       {QString(""), true, true, false, false},
        {own, true, false, false, false},              {own, true, true, true, false},
        {QStringLiteral("other run"), false, false, true, false},
        {QStringLiteral("other run"), true, false, true, true},
        {QStringLiteral("other run"), true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.holder.toString().toStdString() << " show " << c.show << " own " << c.own);
        rs->Edit();
        rs->Fields(QStringLiteral("UserProcessId")).setValue(c.holder);
        rs->Fields(QStringLiteral("UserName")).setValue(QStringLiteral("Peer"));
        rs->Update();
        // Created per case and before the call, so that front() below is the message of this case
        // and not one left from an earlier round.
        lvtest::ScopedInteraction seam;
        if (c.message) seam->expectMessage(QStringLiteral("This object is currently edited by Peer"));
        EXPECT_EQ(GlobalRoutines::IsObjectLocked(*rs, c.show, c.own), c.result);
        if (c.message) {
            EXPECT_EQ(seam->messages().front().title, "Lumivarde 4.0");
            EXPECT_EQ(seam->messages().front().style, platform::ui::mb::Information);
        }
    }
    // A row that can no longer be read counts as locked, and as own.
    ASSERT_EQ(peer.sql(QStringLiteral("DELETE FROM Templates WHERE Id = %1").arg(id)), "ok 1");
    // For a readable row the two questions are never both answered with true; here they are, so a
    // caller asking either one has to allow for a vanished row.
    EXPECT_TRUE(GlobalRoutines::IsObjectLocked(*rs, true, false));
    EXPECT_TRUE(GlobalRoutines::IsObjectLocked(*rs, true, true));
}

TEST_F(EditLocksTest, TakeEditLockWritesThisRunsSessionAndUser) {
    EXPECT_EQ(TakeEditLock(*rs), LockRetryDone);
    // Depth 0 shows that the call closed the transaction it opened instead of leaving that to its
    // caller.
    EXPECT_EQ(TransactionDepth, 0);
    EXPECT_EQ(stored(QStringLiteral("UserProcessId")), QVariant(objApplicationSettings->sSessionId));
    EXPECT_EQ(stored(QStringLiteral("UserName")), QVariant("Tester"));
    EXPECT_TRUE(GlobalRoutines::IsObjectLocked(*rs, false, true));
    EXPECT_EQ(TakeEditLock(*rs), LockRetryDone);  // taking one's own lock again
}

TEST_F(EditLocksTest, ALockTakenElsewhereSinceTheTestIsKeptAndThisRunSeesItLocked) {
    // This answer is out of date as soon as the peer writes, so TakeEditLock has to look at the
    // stored holder again instead of relying on the earlier test.
    ASSERT_FALSE(GlobalRoutines::IsObjectLocked(*rs, true, false));
    ASSERT_EQ(peerLocks(), "ok 1");
    EXPECT_EQ(TakeEditLock(*rs), LockRetryLocked);
    EXPECT_EQ(TransactionDepth, 0);
    // The refused attempt must not leave the recordset in edit mode, or a later Update could write
    // over the peer's lock.
    EXPECT_EQ(rs->EditMode(), dao::dbEditNone);
    EXPECT_EQ(stored(QStringLiteral("UserProcessId")), QVariant("other run"));
    EXPECT_EQ(stored(QStringLiteral("UserName")), QVariant("Peer"));
}

TEST_F(EditLocksTest, TwoRunsTakingTheLockAtTheSameMomentNeverBothSucceed) {
    // The other run writes its lock after this run's Edit and before its Update.
    BeforeStatement race(project.db(), QStringLiteral("BEGIN IMMEDIATE"), [&] { EXPECT_EQ(peerLocks(), "ok 1"); });
    // If the hook did not fire, the row would be free and the result LockRetryDone, so this line
    // also proves that the race took place.
    EXPECT_EQ(TakeEditLock(*rs), LockRetryLocked);
    EXPECT_EQ(TransactionDepth, 0);
    EXPECT_EQ(stored(QStringLiteral("UserProcessId")), QVariant("other run"));
    lvtest::ScopedInteraction seam;
    // The seam gets the first sentence only; the full text is compared after the call.
    seam->expectMessage(QStringLiteral("This object cannot be changed because it is locked by another process."));
    ShowLockedMessage();
    EXPECT_EQ(seam->messages().front().text, "This object cannot be changed because it is locked by another process. "
                                             "Try again later or close all other processes.");
    EXPECT_EQ(seam->messages().front().style, platform::ui::mb::Exclamation);
    EXPECT_EQ(seam->messages().front().title, "Lumivarde 4.0");
}

TEST_F(EditLocksTest, TakeEditLockOnALockedFileAsksAndOnADeletedRowAnswersOne) {
    // An exclusive transaction holds the whole file, not just one row, so this run cannot write
    // until the peer's COMMIT.
    ASSERT_EQ(peer.sql(QStringLiteral("BEGIN EXCLUSIVE")), "ok 0");
    {
        lvtest::ScopedInteraction seam;
        // Cancel is the scripted answer to the retry question. It ends the attempt with the same
        // result as a row locked by someone else.
        seam->expectMessage(QStringLiteral("another process is holding a lock"), platform::ui::Cancel);
        EXPECT_EQ(TakeEditLock(*rs), LockRetryLocked);
    }
    ASSERT_EQ(peer.sql(QStringLiteral("COMMIT")), "ok 0");
    EXPECT_EQ(TransactionDepth, 0);
    ASSERT_EQ(peer.sql(QStringLiteral("DELETE FROM Templates WHERE Id = %1").arg(id)), "ok 1");
    EXPECT_EQ(TakeEditLock(*rs), LockRetryDeletedOrChanged);
    EXPECT_EQ(TransactionDepth, 0);
}

TEST_F(EditLocksTest, SeeksNoticeRowsDeletedByAnotherProcess) {
    const int other = project.addRow(QStringLiteral("Templates"), {{QStringLiteral("Name"), QStringLiteral("News")}});
    // A second recordset, so that seeking "News" leaves rs where SetUp put it.
    auto rsAll = project.table(QStringLiteral("Templates"));
    // The row is stored as "News"; finding it by "NEWS" shows that the name seek ignores case.
    EXPECT_TRUE(SeekRecordByName(*rsAll, QStringLiteral("NEWS"), false));
    EXPECT_EQ(rsAll->Fields(QStringLiteral("Id")).AsLong(), other);
    EXPECT_FALSE(IsRecordDeleted(*rsAll));
    ASSERT_EQ(peer.sql(QStringLiteral("DELETE FROM Templates WHERE Id = %1").arg(other)), "ok 1");
    // The recordset has not moved since the check above; the changed answer comes from the peer's
    // delete alone.
    EXPECT_TRUE(IsRecordDeleted(*rsAll));

    lvtest::ScopedInteraction seam;
    // Two messages for the two failing seeks that pass true. The seek for 4711 passes false and
    // fails silently, and the one for id succeeds, so neither adds a message.
    seam->expectMessage(QStringLiteral("This object does no longer exist."));
    seam->expectMessage(QStringLiteral("This object does no longer exist."));
    EXPECT_FALSE(SeekExistingRecord(*rsAll, other, true));
    EXPECT_FALSE(SeekRecordByName(*rsAll, QStringLiteral("News"), true));
    EXPECT_FALSE(SeekExistingRecord(*rsAll, 4711, false));
    EXPECT_TRUE(SeekExistingRecord(*rsAll, id, true));
    EXPECT_EQ(seam->messages().front().style, platform::ui::mb::Information);
    EXPECT_EQ(seam->messages().front().title, "Lumivarde 4.0");
}

TEST_F(EditLocksTest, GetObjectNameIgnoresEveryError) {
    EXPECT_EQ(GetObjectName(id, *rs), "Home");
    EXPECT_EQ(GetObjectName(4711, *rs), "");
    // A closed recordset can neither seek nor read a field, yet the caller gets the same empty
    // name as for an unknown id.
    rs->Close();
    EXPECT_EQ(GetObjectName(id, *rs), "");  // every step fails; nothing is raised
}

}  // namespace
