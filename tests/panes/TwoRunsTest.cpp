// Two program runs on one project file: this test process and lv_panes_peer, each with its own
// session, through the real lock and save logic.
#include "LockingFixture.h"
#include "PanesPeerProcess.h"
#include "PeerProcess.h"
#include "mainwindow/ProjectSettingsLock.h"

using lvtest::PanesPeerProcess;

namespace {

// The lock delay of a real run: a busy database is waited for as the program waits.
class TwoRuns : public lvtest::LockingFixture {
protected:
    // The delay is set after the base class has finished its own setup, so nothing done there can
    // replace it.
    void SetUp() override {
        LockingFixture::SetUp();
        dao::Engine().SetLockDelay(500);
    }
};

}  // namespace

// Both runs try to lock the same row twenty times. In each round exactly one may succeed, the row
// must name that one, and the winner gives the lock back before the next round.
TEST_F(TwoRuns, BothTakeOneObjectAtOnceAndOneWinsEachRound) {
    const QString key = QStringLiteral("tId=") + QString::number(addTemplate("Home", "<html>"));
    PanesPeerProcess peer(projectFile(), "peer-run", "Peer");
    host.open(key);
    // Both have the object open before the first round, so the rounds compete for the lock alone.
    ASSERT_TRUE(peer.run("open " + key).startsWith("ok"));
    int mineWon = 0, peerWon = 0;
    for (int round = 0; round < 20; ++round) {
        // Sent without waiting for the reply, so that the peer works while this run makes its own
        // call. With run() the peer would be finished first and nothing would be contested.
        peer.send("use 1");
        const bool mine = inUse.UseSelectedObject(panes::UnlockCode);
        const QString theirs = peer.answer();
        const bool their = theirs.startsWith("ok 1");
        // Equal results would mean two owners or none. The test stops there, because the release
        // below relies on there being one winner.
        ASSERT_NE(mine, their) << round << " peer: " << theirs.toStdString() << " here: " << ui->take().toStdString();
        EXPECT_EQ(stored("Templates", panes::IdOfKey(key), "UserProcessId"), mine ? "this-run" : "peer-run");
        const QString shown = ui->take();
        // Only the loser gets a message, and only the messages of this process can be read here.
        if (!mine) {
            EXPECT_TRUE(shown.contains("This object is currently edited by Peer")) << shown.toStdString();
        }
        if (mine) {
            ++mineWon;
            ASSERT_TRUE(release.ReleaseCurrentObject(false, false));
        } else {
            ++peerWon;
            ASSERT_TRUE(peer.run("discard").startsWith("ok 1"));
        }
    }
    // How the wins are divided depends on timing and is not checked.
    EXPECT_EQ(mineWon + peerWon, 20);
    EXPECT_EQ(stored("Templates", panes::IdOfKey(key), "UserProcessId"), "");
}

TEST_F(TwoRuns, ReleaseAllClearsTheLocksOfAKilledRunAndItsSettingsLock) {
    const QString templateKey = QStringLiteral("tId=") + QString::number(addTemplate("Home", "<html>"));
    const int resourceId = add(table("Resources"), {{"Name", "Logo"}, {"Width", 10}, {"Height", 20}});
    const QString resourceKey = QStringLiteral("pId=") + QString::number(resourceId);
    {
        // The two runs hold different locks: the first a template and the project settings, the
        // second a resource. The block ends their objects before this run goes on.
        PanesPeerProcess first(projectFile(), "killed-run", "Peer");
        PanesPeerProcess second(projectFile(), "killed-too", "Other");
        first.run("open " + templateKey);
        ASSERT_EQ(first.run("use 1"), "ok 1");
        ASSERT_EQ(first.run("settings"), "ok 1");
        second.run("open " + resourceKey);
        ASSERT_EQ(second.run("use 11"), "ok 1");
        // Killed instead of told to discard, so neither run can remove its locks and they stay in
        // the project file.
        first.kill();
        second.kill();
    }
    host.open(templateKey);
    // Shows first that the locks of the dead runs still count; otherwise the success after
    // FileReleaseAll would prove nothing.
    EXPECT_FALSE(inUse.UseSelectedObject(panes::UnlockCode));
    EXPECT_TRUE(ui->take().contains("This object is currently edited by Peer"));
    EXPECT_FALSE(ProjectSettingsLock::UseSettings(*GlobalRoutines::objProject()));
    ui->take();

    // FileReleaseAll asks before it clears locks, so the answer has to be waiting before the call.
    ui->answers = {platform::ui::Yes};
    release.FileReleaseAll();
    EXPECT_EQ(host.userPanel, "Not edited");
    for (const char* t : {"Templates", "Resources"})
        EXPECT_EQ(stored(t, t == QLatin1String("Templates") ? panes::IdOfKey(templateKey) : resourceId, "UserProcessId"),
                  "");
    // Empty columns are not enough: each object is locked and released once more, and then the
    // settings, to show that all three can be taken again.
    EXPECT_TRUE(inUse.UseSelectedObject(panes::UnlockCode));
    EXPECT_TRUE(release.ReleaseCurrentObject(false, true));
    host.open(resourceKey);
    EXPECT_TRUE(inUse.UseSelectedObject(panes::UnlockWidth));
    EXPECT_TRUE(release.ReleaseCurrentObject(false, true));
    EXPECT_TRUE(ProjectSettingsLock::UseSettings(*GlobalRoutines::objProject()));
    ProjectSettingsLock::ReleaseSettings(*GlobalRoutines::objProject());
}

// This run locks and edits, the peer clears all locks, takes its own and saves while keeping it.
// The release here must then leave the row as the peer stored it, put the local text into a backup
// and close the pane for editing.
TEST_F(TwoRuns, ALockTakenByAnotherRunAfterReleaseAllIsNeverWrittenOver) {
    const int id = addTemplate("Home", "<html>");
    const QString key = QStringLiteral("tId=") + QString::number(id);
    host.open(key);
    ASSERT_TRUE(inUse.UseSelectedObject(panes::UnlockCode));
    host.code += " mine";
    PanesPeerProcess peer(projectFile(), "peer-run", "Peer");
    peer.run("open " + key);
    peer.run("releaseall");
    ASSERT_EQ(peer.run("use 1"), "ok 1");
    // The first blank ends the command and the second belongs to the text, so "<html>" becomes
    // "<html> theirs".
    peer.run("type  theirs");
    // Saved but not released, so the row still names the peer when this run tries to write.
    ASSERT_TRUE(peer.run("save").startsWith("ok 1"));

    EXPECT_FALSE(release.ReleaseCurrentObject(false, true));
    const QString shown = ui->take();
    EXPECT_TRUE(shown.contains("This object is currently edited by Peer")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("A copy of the code can be found in: ")) << shown.toStdString();
    EXPECT_FALSE(bObjectInUse);
    EXPECT_TRUE(host.templateLocked);
    EXPECT_EQ(stored("Templates", id, "Code"), "<html> theirs");
    EXPECT_EQ(stored("Templates", id, "UserProcessId"), "peer-run");
    // A backup is named by id and object name, for example 1-Home.txt for row 1.
    ASSERT_EQ(backups(), QStringList{QString::number(id) + "-Home.txt"});
    EXPECT_EQ(backupText(backups()[0]), "<html> mine");
}

// Unlike the case before, the peer has given its lock back, so nobody holds the row and the user
// can choose. Whichever text loses must be found in a backup.
TEST_F(TwoRuns, AChangeByAnotherRunAsksAndTheLoserGoesToABackup) {
    struct Case {
        platform::ui::MsgResult answer;
        const char* row;
        const char* backup;
    } cases[] = {{platform::ui::Yes, "<html> mine", "<html> theirs"}, {platform::ui::No, "<html> theirs", "<html> mine"}};
    PanesPeerProcess peer(projectFile(), "peer-run", "Peer");
    int n = 0;
    for (const auto& c : cases) {
        // A template of its own for each answer, Page1 and Page2, keeps the backup of one case
        // from being taken for that of the other.
        const QString name = QStringLiteral("Page") + QString::number(++n);
        const int id = addTemplate(name, "<html>");
        const QString key = QStringLiteral("tId=") + QString::number(id);
        host.open(key);
        ASSERT_TRUE(inUse.UseSelectedObject(panes::UnlockCode));
        host.code += " mine";
        peer.run("open " + key);
        peer.run("releaseall");
        ASSERT_EQ(peer.run("use 1"), "ok 1");
        peer.run("type  theirs");
        ASSERT_TRUE(peer.run("release").startsWith("ok 1"));
        ui->take();

        ui->answers = {c.answer};
        EXPECT_TRUE(release.ReleaseCurrentObject(false, true));
        const QString shown = ui->take();
        EXPECT_TRUE(shown.contains("Another user changed this object while you were editing")) << shown.toStdString();
        EXPECT_EQ(stored("Templates", id, "Code"), c.row);
        EXPECT_EQ(stored("Templates", id, "UserProcessId"), "");
        // The pane has to follow the choice too: after No it shows the text of the peer and not
        // what was typed here.
        EXPECT_EQ(host.code, c.row);
        const QString file = QString::number(id) + "-" + name + ".txt";
        ASSERT_TRUE(backups().contains(file)) << backups().join(",").toStdString();
        EXPECT_EQ(backupText(file), c.backup);
    }
}

TEST_F(TwoRuns, ARunHoldingTheDatabaseThenDeletingTheRow) {
    const int id = addTemplate("Home", "<html>");
    const QString key = QStringLiteral("tId=") + QString::number(id);
    host.open(key);
    ASSERT_TRUE(inUse.UseSelectedObject(panes::UnlockCode));
    host.code += " mine";
    lvtest::PeerProcess raw(projectFile());
    // The exclusive transaction keeps this run from writing the row. The release gives up after
    // the lock delay, and the edited text goes to a backup instead of being lost.
    ASSERT_EQ(raw.sql("BEGIN EXCLUSIVE;"), "ok 0");
    EXPECT_FALSE(release.ReleaseCurrentObject(false, true));
    QString shown = ui->take();
    EXPECT_TRUE(shown.contains("A copy of the code can be found in: ")) << shown.toStdString();
    EXPECT_FALSE(bObjectInUse);
    ASSERT_EQ(backups().size(), 1);
    EXPECT_EQ(backupText(backups()[0]), "<html> mine");

    // Deleted inside the same transaction, so this run sees the row vanish only with the commit
    // that follows.
    ASSERT_EQ(raw.sql(QStringLiteral("DELETE FROM Templates WHERE Id=%1;").arg(id)), "ok 1");
    ASSERT_EQ(raw.sql("COMMIT;"), "ok 0");
    // Taking the lock now finds no row. The call fails, reports it, removes the node from the tree
    // and causes one click in the host.
    EXPECT_FALSE(inUse.UseSelectedObject(panes::UnlockCode));
    shown = ui->take();
    EXPECT_TRUE(shown.contains("This object does no longer exist.")) << shown.toStdString();
    EXPECT_EQ(host.removed, QStringList{key});
    EXPECT_EQ(host.clicks, 1);
}
