// Compaction, dated backups and save-as against real project files, including a compaction
// that fails half-way.
#include "PeerProcess.h"
#include "ProjectFixture.h"

#include "mainwindow/ProjectBackup.h"
#include "mainwindow/ProjectClosing.h"
#include "mainwindow/ProjectOpening.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineTemplates.h"

#include "DaoProjectFile.h"
#include "support/FileSizeLimit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <functional>

using lvtest::ProjectFixture;

namespace {

// SHA-256 over the whole file, so a single changed byte shows. A file that cannot be opened gives
// an empty array, which never equals a real 32-byte digest.
QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Creates the file, or cuts an existing one down to the single byte "x"; the folder must already
// exist. ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
// helper, not the test that called it.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

}  // namespace

using Compaction = ProjectFixture;

TEST_F(Compaction, CompactsInPlaceAndKeepsThePreviousCopyBeside) {
    const vellumkit::VellumFileName file(project);
    touch(project + ".CompactBackup");  // a leftover copy is replaced
    EXPECT_TRUE(GlobalRoutines::CompactDatabase(file, GlobalRoutines::ProjectDatabasePassword(), true));
    // The leftover from touch is one byte long, so a size above 1 proves that it was replaced by a
    // real copy and not merely left in place.
    EXPECT_GT(QFileInfo(project + ".CompactBackup").size(), 1);
    EXPECT_FALSE(QFileInfo::exists(project + ".compacting"));
    lvengine::EngineProject reopened;
    reopened.OpenProject(file);
    EXPECT_TRUE(reopened.IsOpen());
    // The wait cursor is counted in levels; 0 means that the compaction gave back every level it
    // took.
    EXPECT_EQ(platform::ui::hourglassLevel(), 0);
}

TEST_F(Compaction, AFailureHalfWayLeavesTheOriginalAsItWas) {
    const vellumkit::VellumFileName file(project);
    const QByteArray before = digest(project);
    // Pairs an obstacle with its removal. Both are functions, so an obstacle comes into being only
    // when its own case runs, and the first is gone before the second is set up.
    struct Case {
        const char* what;
        std::function<void()> block, unblock;
    };
    // The copy cannot be made; a program that takes no side lock reads the file throughout.
    lvtest::PeerProcess plain(project);
    // The functions capture project and plain by reference, so both must outlive this array. The
    // folder gets a child because a folder with something in it cannot simply be replaced by a
    // file.
    const Case cases[] = {
        {"the copy's place is a folder", [&] { ASSERT_TRUE(QDir().mkpath(project + ".CompactBackup/inside")); },
         [&] { QDir(project + ".CompactBackup").removeRecursively(); }},
        {"another program reads", [&] {
             // A plain BEGIN takes no lock in SQLite. It is the SELECT after it that takes the
             // shared lock, and the open transaction then holds that lock until COMMIT; without
             // BEGIN the lock would end with the SELECT.
             EXPECT_EQ(plain.sql("BEGIN"), "ok 0");
             EXPECT_EQ(plain.sql("SELECT count(*) FROM Templates"), "ok 0");
         },
         [&] { EXPECT_EQ(plain.sql("COMMIT"), "ok 0"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.block();
        EXPECT_FALSE(GlobalRoutines::CompactDatabase(file, QString(), false));
        // The obstacle goes before the digest is compared, so the file is read when nobody holds
        // it and the next case starts clean.
        c.unblock();
        EXPECT_EQ(digest(project), before);
        // Drops a copy that the failed attempt may have got as far as making. The result is
        // ignored, as there may be none.
        QFile::remove(project + ".CompactBackup");
    }
    // Equal bytes are checked above; this shows in addition that no lock or side file from the
    // failed attempts keeps the project from opening.
    lvengine::EngineProject reopened;
    reopened.OpenProject(file);
    EXPECT_TRUE(reopened.IsOpen());
}

TEST_F(Compaction, APlainSqliteWriterLosesNoCommitWhileTheProjectIsCompacted) {
    // A program that takes no side lock and waits for SQLite's lock, as such programs do.
    lvtest::PeerProcess plain(project);
    // Commands and answers are separate steps here: send returns without the answer, and answers
    // come back in the order of the commands. One that is left unread would be taken for the
    // answer to the next command.
    plain.send("busy 60000");
    EXPECT_EQ(plain.answer(), "ok 0");
    // Reads "ack" lines until another line comes, checks that the last number acknowledged is n,
    // and returns the line that ended the run. With n = 5 it reads "ack 1" to "ack 5", keeps 5,
    // and returns "ok 5" for the caller to compare.
    const auto committed = [&](int n) {
        QString line;
        int acknowledged = 0;
        while ((line = plain.answer()).startsWith("ack ")) acknowledged = line.mid(4).toInt();
        EXPECT_EQ(acknowledged, n);
        return line;
    };
    // Its commits before the compaction, through the connection it keeps open.
    plain.send("loop 100 insert into UserLog ([User]) values ('plain %n')");
    // Reading to the final line also makes sure that all 100 commits are done before the next
    // stage begins.
    EXPECT_EQ(committed(100), "ok 100");
    // And while the compaction has the file: a compaction removes what a killed one left once it
    // holds SQLite's exclusive lock, and the writer's next commits start when it sees that. They
    // are few, so that the compaction's own waits for the lock end whatever the machine's load.
    touch(project + ".compacting");
    // Neither this command nor the loop after it is waited for: the compaction below occupies this
    // thread, and the other process must be working meanwhile. Their answers are read once the
    // compaction has returned, first "ok 0" for this command and then the five acknowledgements.
    plain.send("gone " + project + ".compacting");
    plain.send("loop 5 insert into UserLog ([User]) values ('plain while compacted %n')");
    EXPECT_TRUE(GlobalRoutines::CompactDatabase(vellumkit::VellumFileName(project), QString(), false));
    EXPECT_EQ(plain.answer(), "ok 0");
    EXPECT_EQ(committed(5), "ok 5");
    // And after it, into the compacted file.
    EXPECT_EQ(plain.sql("insert into UserLog ([User]) values ('plain after')"), "ok 1");
    plain.send("quit");
    auto db = dao::Engine().OpenDatabase(project);
    const auto rows = db->OpenRecordset("select count(*) from UserLog where [User] like 'plain *'", dao::dbOpenSnapshot);
    // 100 rows before, 5 during and 1 after the compaction. A commit that had gone into the file
    // that was replaced would be missing from this sum.
    EXPECT_EQ(rows->Fields(0).AsLong(), 106);
    rows->Close();
    db->Close();
    // The count alone would not show a damaged file, so the repair has to get through it without
    // an error. It runs after this test's own connection is closed.
    EXPECT_NO_THROW(dao::Engine().RepairDatabase(project));
}

TEST_F(Compaction, AnotherRunsCommitsSurviveThisRunClosingAndCompacting) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    // The other run writes in a loop, each row its own commit, while this one closes the project.
    lvtest::PeerProcess peer(project, true);
    peer.send("loop 300 insert into UserLog ([User]) values ('peer %n')");
    // Waits for 20 commits, so that the closing falls in the middle of the other run's loop. The
    // line is read before the count is tested, so the loop stops with "ack 21" in hand and
    // acknowledged still at 20. That line is not lost: the later loop starts from it before it
    // reads on.
    int acknowledged = 0;
    QString line;
    while ((line = peer.answer()).startsWith("ack ") && acknowledged < 20) ++acknowledged;
    MiscInterfaceFunctions::CloseProject(nullptr, w->objTemplates, nullptr);
    EXPECT_FALSE(GlobalRoutines::objProject()->IsOpen());
    // The other run keeps the project open until it is told to quit, so the refusal does not
    // depend on whether its 300 inserts are already through.
    EXPECT_FALSE(GlobalRoutines::CompactDatabase(vellumkit::VellumFileName(project), QString(), false));
    for (; line.startsWith("ack "); line = peer.answer()) acknowledged = line.mid(4).toInt();
    // The loop above ends on the first line that is no acknowledgement; an error answer from the
    // other run would show up here.
    EXPECT_EQ(line, "ok 300");
    EXPECT_EQ(acknowledged, 300);
    EXPECT_EQ(peer.sql("insert into UserLog ([User]) values ('peer after')"), "ok 1");
    peer.send("quit");
    peer.kill();  // gone now in any case
    auto db = dao::Engine().OpenDatabase(project);
    const auto rows = db->OpenRecordset("select count(*) from UserLog where [User] like 'peer *'", dao::dbOpenSnapshot);
    // The 300 rows of the loop and the one inserted after the refused compaction.
    EXPECT_EQ(rows->Fields(0).AsLong(), 301);
    db->Close();
    // Once nobody else has it open, it is compacted.
    EXPECT_TRUE(GlobalRoutines::CompactDatabase(vellumkit::VellumFileName(project), QString(), false));
}

TEST_F(Compaction, WhatAKilledCompactionLeftIsRemovedByTheNextCompactionOrOpening) {
    // Working files, a temporary copy of the backup and the journals SQLite keeps beside a
    // database under the suffix "-journal". Each name is built on the project's own path, since
    // leftovers are looked for beside the project.
    const QStringList leftovers = {project + ".compacting", project + ".restoring", project + ".compacting-journal",
                                   project + ".CompactBackup.tmp-2147483646", project + ".CompactBackup.tmp-2147483646-journal",
                                   project + ".compacting.tmp-2147483646"};
    // Compaction first, then opening. The leftovers are written anew in each round because the
    // first round has to remove them all.
    for (const bool byOpening : {false, true}) {
        SCOPED_TRACE(byOpening ? "opening" : "compaction");
        for (const QString& f : leftovers) {
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // Bytes that form no SQLite database, so the leftovers hold nothing that could be
            // restored; the project itself must come through unharmed.
            file.write(QByteArray(4096, 'x'));
        }
        if (byOpening) {
            QString error;
            // The error text is filled in by the opening and printed only if the assertion fails.
            ASSERT_TRUE(GlobalRoutines::OpenProjectDatabase(vellumkit::VellumFileName(project), error, nullptr)) << error.toStdString();
            GlobalRoutines::objProject()->CloseProject();
        } else {
            EXPECT_TRUE(GlobalRoutines::CompactDatabase(vellumkit::VellumFileName(project), QString(), false));
        }
        for (const QString& f : leftovers) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    }
}

TEST_F(Compaction, ThePasswordIsASettingWithItsDefault) {
    EXPECT_EQ(GlobalRoutines::ProjectDatabasePassword(), "kvez");
}

using Backups = ProjectFixture;

TEST_F(Backups, NamesCarryASortableDateAndTime) {
    // Parts run from year to second and are padded with zeros, 3 seconds giving "03", so sorting
    // by name is sorting by time. "#" stands between the time parts because Windows allows no
    // colon in a file name.
    EXPECT_EQ(MiscInterfaceFunctions::BackupFileName("Site", QDateTime(QDate(2026, 12, 14), QTime(23, 52, 3))),
              "Backup of Site, 2026-12-14 23#52#03.lmd");
}

TEST_F(Backups, PruningKeepsTheNewestByDateAndLeavesOtherProjects) {
    lvtest::ScopedInteraction seam;
    GlobalRoutines::objProject() = std::make_shared<lvengine::EngineProject>();
    GlobalRoutines::objProject()->OpenProject(vellumkit::VellumFileName(home.path() + "/Sites/HelloWorld.lmd"));
    const QString folder = MiscInterfaceFunctions::GetBackupFolder(false);
    // By default the backups go into a folder beside the project. It must exist by now, as touch
    // creates files but no folders.
    EXPECT_EQ(folder, home.path() + "/Sites/Backup");
    const auto at = [](int month, int day) { return QDateTime(QDate(2026, month, day), QTime(9, 0)); };
    // Made in an order that their old-style names would not sort in.
    for (const QDateTime& when : {at(12, 1), at(2, 3), at(11, 30), at(1, 15), at(10, 2)})
        touch(folder + "/" + MiscInterfaceFunctions::BackupFileName("HelloWorld", when));
    // Older than all the others and alike up to the comma. If pruning compared only "Backup of
    // HelloWorld", this file would be counted in and deleted as the oldest.
    touch(folder + "/" + MiscInterfaceFunctions::BackupFileName("HelloWorld2", at(1, 1)));
    // A variable and not a plain 3, because PruneBackups takes its argument by reference and may
    // write to it.
    std::int32_t keep = 3;
    MiscInterfaceFunctions::PruneBackups(keep);
    // Of the five dates, 2 October, 30 November and 1 December are the newest three; 15 January
    // and 3 February go.
    QStringList left = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{"Backup of HelloWorld, 2026-10-02 09#00#00.lmd",
                                 "Backup of HelloWorld, 2026-11-30 09#00#00.lmd",
                                 "Backup of HelloWorld, 2026-12-01 09#00#00.lmd",
                                 "Backup of HelloWorld2, 2026-01-01 09#00#00.lmd"}));
    std::int32_t none = 0;  // 0 keeps 10
    MiscInterfaceFunctions::PruneBackups(none);
    // The default is written back into the caller's variable. With three backups of this project
    // left, a limit of 10 removes nothing, so the folder still holds four files.
    EXPECT_EQ(none, 10);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4);
}

TEST_F(Backups, BackupProjectCopiesTheOpenProjectAndSaysWhere) {
    {
        // Only the command's backup: one made at start-up in another second would be a second file.
        classApplicationSettings s;
        // Read first, so that writing back changes this one setting and leaves the rest as stored.
        // It has to happen before the program starts.
        s.ReadSettings();
        s.bBackupAtStartup = false;
        s.WriteSettings();
    }
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    seam->expectMessage("A backup of the project is created in ");
    // Goes through the menu tool, so the dispatcher's link to the command is tested too. The
    // expected message is registered first, because it comes up while trigger is still running.
    w->MainToolbars->Tools("mnuFileBackupProject").action()->trigger();
    const QStringList made = QDir(home.path() + "/Sites/Backup").entryList({"Backup of HelloWorld, *.lmd"}, QDir::Files);
    // The time in the name is not known beforehand, hence the pattern. An assertion, since made[0]
    // is used below.
    ASSERT_EQ(made.size(), 1);
    lvengine::EngineProject copy;
    copy.OpenProject(vellumkit::VellumFileName(home.path() + "/Sites/Backup/" + made[0]));
    EXPECT_TRUE(copy.IsOpen());
    EXPECT_TRUE(GlobalRoutines::objProject()->IsOpen());  // open again after the copy
}

TEST_F(Backups, AnUnusableBackupFolderWarnsAndFallsBackToTheDefault) {
    lvtest::ScopedInteraction seam;
    GlobalRoutines::objProject() = std::make_shared<lvengine::EngineProject>();
    GlobalRoutines::objProject()->OpenProject(vellumkit::VellumFileName(project));
    // A file stands where the path needs a folder, so "plain/backups" can be created by no user,
    // whatever their rights.
    touch(home.path() + "/plain");
    // Set with a slash at the end; the message shows the folder without it.
    GlobalRoutines::objProject()->setBackupFolder(home.path() + "/plain/backups/");
    seam->expectMessage("The backup folder \r\n" + home.path() + "/plain/backups\r\n cannot be used.");
    EXPECT_EQ(MiscInterfaceFunctions::GetBackupFolder(true), home.path() + "/Sites/Backup");
}

// Opens the fixture's project as the global project object, as the program has it open.
void openGlobalProject(const QString& path) {
    // objProject() hands out the shared pointer itself, so this assignment swaps the project for
    // the whole program.
    GlobalRoutines::objProject() = std::make_shared<lvengine::EngineProject>();
    GlobalRoutines::objProject()->OpenProject(vellumkit::VellumFileName(path));
}

// The comma in the pattern keeps out projects whose names merely begin with HelloWorld. Sorting by
// name puts the oldest backup first.
QStringList backupsIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("Backup of HelloWorld, *.lmd")}, QDir::Files, QDir::Name);
}

TEST_F(Backups, ABackupIsNoMoreReadableThanTheProjectFile) {
    lvtest::ScopedInteraction seam;
    // Owner only, then owner and group. The second round shows that the project's own bits are
    // carried over: a copy always restricted to the owner would pass the first round and fail
    // here.
    for (const QFile::Permissions mode :
         {QFile::ReadOwner | QFile::WriteOwner, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup}) {
        ASSERT_TRUE(QFile::setPermissions(project, mode));
        openGlobalProject(project);
        const QString folder = home.path() + "/Sites/Backup";
        // Clears away the previous round's backup, so the one file found afterwards is this
        // round's.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(MiscInterfaceFunctions::BackupProject(false));
        const QStringList made = backupsIn(folder);
        ASSERT_EQ(made.size(), 1);
        // Owner, group and others: the bits of the user running the tests follow the owner.
        EXPECT_EQ(QFile::permissions(folder + "/" + made[0]) & 0x7077, mode & 0x7077) << int(mode);
        GlobalRoutines::objProject()->CloseProject();
    }
}

TEST_F(Backups, ACopyOfADamagedProjectPushesNoGoodBackupOut) {
    lvtest::ScopedInteraction seam;
    const QString folder = home.path() + "/Sites/Backup";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Ten good backups, as many as pruning keeps by default, copied while the project is still
    // sound. With an eleventh, ordinary pruning would delete the one of 1 January.
    for (int day = 1; day <= 10; ++day)
        ASSERT_TRUE(QFile::copy(project, folder + "/" + MiscInterfaceFunctions::BackupFileName(
                                                          "HelloWorld", QDateTime(QDate(2026, 1, day), QTime(9, 0)))));
    // Overwrites one page while nothing has the project open, after the good copies are made. The
    // file must still open and copy for the backup to get as far as the damage message.
    ASSERT_TRUE(lvtest::DaoProjectFile::OverwritePageOf(project, QStringLiteral("PublishLog.IndexId")));
    openGlobalProject(project);
    seam->expectMessage("The project database is damaged (", platform::ui::OK);
    EXPECT_TRUE(MiscInterfaceFunctions::BackupProject(false));
    // The damaged copy is kept, but beside the ten good ones and not in place of one.
    EXPECT_EQ(backupsIn(folder).size(), 11);
    // The mask leaves the icon part of the message style and drops the buttons in the lowest four
    // bits.
    EXPECT_EQ(seam->messages()[0].style & 0xf0, platform::ui::mb::Exclamation);
}

TEST_F(Backups, ABackupOnAFullDiskSaysSoAndNamesTheCopy) {
    lvtest::ScopedInteraction seam;
    openGlobalProject(project);
    const QString folder = home.path() + "/Sites/Backup";
    ASSERT_TRUE(QDir().mkpath(folder));
    // Files of this process end at 10,000 bytes, as on a disk that fills up: the copy is larger.
    ASSERT_GT(QFileInfo(project).size(), 20000);
    seam->expectMessage("A backup could not be created: Not enough space on disk.\r\n" + folder + "/Backup of HelloWorld, ");
    // Starts as true, so the false expected below can only have come from BackupProject.
    bool made = true;
    {
        // Lives only inside these braces, so the limit is lifted before the checks and whatever
        // the test writes after them.
        const lvtest::FileSizeLimit full(10000);
        ASSERT_TRUE(full.set());
        made = MiscInterfaceFunctions::BackupProject(false);
    }
    EXPECT_FALSE(made);
    // Hidden files are listed as well, so a temporary file whose name begins with a dot would be
    // found.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());  // nothing half-written is left
}

using SaveAs = ProjectFixture;

TEST_F(SaveAs, TheCopyGetsTheExtensionAndBecomesTheOpenProject) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    // A foreign extension is kept and ".lmd" added to it: Copy.mdb becomes Copy.mdb.lmd, not
    // Copy.lmd.
    const QString target = home.path() + "/Elsewhere/Copy.mdb";
    seam->expectFile(QStringList{target});
    w->MainToolbars->Tools("mnuFileSaveProjectAs").action()->trigger();
    EXPECT_TRUE(QFileInfo::exists(target + ".lmd"));
    ASSERT_TRUE(GlobalRoutines::objProject()->IsOpen());
    EXPECT_EQ(GlobalRoutines::objProject()->ProjectFile().FileName(), "Copy.mdb.lmd");
    EXPECT_TRUE(w->windowTitle().contains("Copy.mdb.lmd"));
    // The old project file stays where it was; save-as copies and does not move.
    EXPECT_TRUE(QFileInfo::exists(project));
}

TEST_F(SaveAs, AFailedCopyIsReportedAndTheProjectStaysOpen) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    // Holds the project object itself, so the comparison below tells the same object from a new
    // one opened on the same file.
    const auto before = GlobalRoutines::objProject();
    const QString target = home.path() + "/Sites/Taken.lmd";
    ASSERT_TRUE(QDir().mkpath(target + "/inside"));  // a folder stands where the copy goes
    seam->expectFile(QStringList{target});
    seam->expectMessage("The project could not be saved.");
    w->FileSaveProjectAs();
    EXPECT_EQ(GlobalRoutines::objProject(), before);
    EXPECT_TRUE(before->IsOpen());
}
