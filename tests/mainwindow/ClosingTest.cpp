// Closing the project and shutting down, against real project files: locks, the program
// log, the tool-bar layout and the window geometry, and a closing step that fails.
#include "ProjectFixture.h"

#include "mainwindow/MenuLayoutFile.h"
#include "mainwindow/ProjectClosing.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/settings/SettingsStore.h"
#include "platform/system/Paths.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/Twips.h"

#include <QFileInfo>

using lvtest::ProjectFixture;

namespace {

// Marks the first row of each table as locked by the session given.
void lockFirstRows(dao::Database& db, const QString& session) {
    // Both %1 are filled by the one arg call. A table's name cannot be bound as a parameter, so it
    // goes into the text, while the session is bound to the question mark. One row in each of
    // three tables gives three locks.
    for (const char* table : {"Templates", "Components", "Resources"})
        db.Execute(QStringLiteral("update %1 set UserProcessId=?, UserName='someone' where Id=(select min(Id) from %1);")
                       .arg(QLatin1String(table)),
                   dao::dbFailOnError, {session});
}

// Takes the highest Id where lockFirstRows takes the lowest, so with two or more templates both
// sessions hold a lock at once and neither overwrites the other.
void lockLastTemplate(dao::Database& db, const QString& session) {
    db.Execute("update Templates set UserProcessId=?, UserName='other' where Id=(select max(Id) from Templates);",
               dao::dbFailOnError, {session});
}

// Opens its own connection to the file, so it counts what is really stored there and also works
// once the program has closed the project. The result is the sum over the three tables.
int lockedRows(const QString& file, const QString& session) {
    auto db = dao::Engine().OpenDatabase(file);
    int count = 0;
    for (const char* table : {"Templates", "Components", "Resources"}) {
        auto rs = db->OpenRecordset(QStringLiteral("select count(*) from %1 where UserProcessId='%2';")
                                        .arg(QLatin1String(table), session),
                                    dao::dbOpenSnapshot);
        count += rs->Fields(0).AsLong();
    }
    db->Close();
    return count;
}

}  // namespace

using Closing = ProjectFixture;

TEST_F(Closing, ExitReleasesOnlyThisRunsLocksAndWritesTheLog) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    const QString session = objApplicationSettings->sSessionId;
    auto db = GlobalRoutines::objProject()->Database();
    lockFirstRows(*db, session);
    lockLastTemplate(*db, "another run");
    bObjectInUse = true;
    // Copied now, because the project is closed by the time the file is examined.
    const QString file = GlobalRoutines::objProject()->ProjectFile().FullPath();
    w->FileExit();
    // The window is deleted through a deferred-delete event, which needs an event loop; none runs
    // here, so the event is delivered by hand. Without this the window would still exist in the
    // checks below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(frmMain::instance(), nullptr);
    EXPECT_FALSE(bObjectInUse);
    EXPECT_FALSE(GlobalRoutines::objProject()->IsOpen());
    // All three locks of this run are gone, while the one held by the other session stays.
    EXPECT_EQ(lockedRows(file, session), 0);
    EXPECT_EQ(lockedRows(file, "another run"), 1);
    EXPECT_TRUE(QFileInfo::exists(file + ".CompactBackup"));  // compacted on the way out
    QFile log(platform::Paths::UserStateFolder() + "/lumivarde.log");
    // Opened without the text flag, so the carriage returns reach the comparison unchanged.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(log.readAll()),
              "Form_QueryUnload, start\r\nForm_QueryUnload, destroying ftp object\r\nForm_QueryUnload, end\r\n");
}

TEST_F(Closing, TheCloseBoxClosesTheProjectAndTheWindowComesBackAsItWasLeft) {
    using platform::ui::Twips;
    QString file;
    {
        // The first run has a scope of its own, so its interaction object is gone before the
        // second run creates another.
        lvtest::ScopedInteraction seam;
        frmMain* w = start(project);
        ASSERT_NE(w, nullptr);
        w->resize(1000, 720);
        // Left, top, width and height in twips: the splitter is moved to 4200, the value looked
        // for in the settings and again in the new window.
        Twips::setGeometryTwips(w->imgSplitterVertical, 4200, 0, 90, 3000);
        w->Form_Resize();
        lockFirstRows(*GlobalRoutines::objProject()->Database(), objApplicationSettings->sSessionId);
        file = GlobalRoutines::objProject()->ProjectFile().FullPath();
        w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(frmMain::instance(), nullptr);
    EXPECT_EQ(lockedRows(file, objApplicationSettings->sSessionId), 0);
    EXPECT_TRUE(QFileInfo::exists(mainwindow::MenuLayoutFile::WritePath()));
    classApplicationSettings stored;
    stored.ReadSettings();
    // Widgets sit on whole pixels, and at 96 dots per inch a pixel is 15 twips, so a round trip
    // may be off by about that much.
    EXPECT_NEAR(stored.lVerSplitbarPos, 4200, 15);
    lvtest::ScopedInteraction seam;
    frmMain* again = start(project);
    ASSERT_NE(again, nullptr);
    // Compared with what was stored and not with 1000 by 720, because the stored size belongs to
    // the window with its frame and resize sets it without.
    EXPECT_NEAR(Twips::fromPxX(again->frameGeometry().width(), again), stored.lWindowWidth, 20);
    EXPECT_NEAR(Twips::fromPxY(again->frameGeometry().height(), again), stored.lWindowHeight, 20);
    EXPECT_NEAR(Twips::left(again->imgSplitterVertical), 4200, 15);
}

TEST_F(Closing, AFailingStepEndsTheSequenceWithItsMessageAndStillReleasesThisRunsLocks) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    const QString session = objApplicationSettings->sSessionId;
    lockFirstRows(*GlobalRoutines::objProject()->Database(), session);
    const QString file = GlobalRoutines::objProject()->ProjectFile().FullPath();
    // The settings file cannot be written: a folder stands where it goes.
    const QString settingsFile = platform::settings::SettingsStore::FileOf("Lumivarde 4.0");
    QFile::remove(settingsFile);
    ASSERT_TRUE(QDir().mkpath(settingsFile + "/blocked"));
    seam->expectMessage("An error occurred while closing the databases.\r\n");
    MiscInterfaceFunctions::CloseProject(nullptr, w->objTemplates, nullptr);
    EXPECT_TRUE(GlobalRoutines::objProject()->IsOpen());  // the steps after the failure did not run
    // A complete closing drops the engine object too; here it must still be there.
    EXPECT_NE(w->objTemplates, nullptr);
    // The broken-off sequence left the project open, so the test closes it before it counts the
    // locks in the file.
    GlobalRoutines::objProject()->CloseProject();
    EXPECT_EQ(lockedRows(file, session), 0);
    // Frees the settings file's place again, so later writing of settings is not blocked.
    QDir(settingsFile).removeRecursively();
    w->objTemplates.reset();
}

TEST_F(Closing, ReleaseAllFreesTheLocksOfEveryRun) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    auto db = GlobalRoutines::objProject()->Database();
    lockFirstRows(*db, objApplicationSettings->sSessionId);
    lockLastTemplate(*db, "another run");
    // Takes no session, in contrast to the exit, which spares the locks of other runs. The project
    // stays open, so its path can still be asked for afterwards.
    MiscInterfaceFunctions::ReleaseAllObjects();
    const QString file = GlobalRoutines::objProject()->ProjectFile().FullPath();
    EXPECT_EQ(lockedRows(file, objApplicationSettings->sSessionId), 0);
    EXPECT_EQ(lockedRows(file, "another run"), 0);
}

TEST_F(Closing, AnUnloadDuringAPublicationIsRefusedWithoutAWord) {
    // Makes the engine's start and end of a run callable from the test. Nothing is published; the
    // engine merely counts as running in between.
    struct RunningEngine : lvengine::EngineTemplates {
        void start() { beginRun(); }
        void stop() { endRun(); }
    };
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    auto engine = std::make_shared<RunningEngine>();
    // Kept so that the window gets its real engine back at the end.
    auto previous = w->objTemplates;
    w->objTemplates = engine;
    engine->start();
    // QWidget::close returns false when the window turns the close event down. No message is
    // registered with the interaction object, as none may appear.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    // The run ends before the engines are exchanged, so nothing is left that would refuse the
    // window's closing later.
    engine->stop();
    w->objTemplates = previous;
}
