// The main window over the Edit commands: Edit > Refresh, the keys it previews, the hot keys,
// the settings commands and the update check it hosts.
#include "FakeSubsystems.h"
#include "ProjectFixture.h"
#include "codewizards/frmFetchingInfo.h"
#include "controls/ucUpdateInfo.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/frmNewExistingRecent.h"
#include "mainwindow/UpdateCheck.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "store/MiscInterfaceFunctions.h"
#include "support/LocalFtpServer.h"

#include <QClipboard>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using lvtest::ProjectFixture;

namespace {

// Runs a real frmMain on a project with recording subsystems attached, so the tests see what the
// window passes on. All the fakes share one log, which keeps the order of calls between them
// visible.
class WindowFixture : public ProjectFixture {
protected:
    void TearDown() override {
        // Detaches the fixture's tree before the base class takes the rest down. Some tests end
        // with the window already gone, hence the check.
        if (window) window->setProjectTree(nullptr);
        ProjectFixture::TearDown();
    }
    // The window with recording subsystems, opened on the project.
    frmMain* startWithSubsystems() {
        // The window takes its project from the command line, so this is set before the window is
        // created. The subsystems are attached before show() for the same reason: they have to be
        // there when the window starts working.
        frmMain::setCommandLineForTests(project);
        window = new frmMain();
        window->setProjectTree(&tree);
        window->setObjectPanes(&panes);
        window->setPublishing(&publishing);
        window->setSyntaxModule(&syntax);
        window->setSearchReplace(&search);
        window->show();
        // Drops what start-up logged, so a test sees only the calls it causes itself.
        log.clear();
        return window;
    }
    void click(const char* key) { window->MainToolbars->Tools(key).action()->trigger(); }
    // A text box with the name of one of the window's controls, placed in it and focused.
    QLineEdit* focusedControl(const char* name) {
        auto* box = new QLineEdit(window->contTemplateComponent);
        box->setObjectName(name);
        box->show();
        window->activateWindow();
        box->setFocus();
        // Activation and focus arrive through the event loop, so the helper waits for them. A key
        // sent earlier could go to another widget.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == box; }));
        return box;
    }

    // Declared before the fakes, which are all initialised with it.
    QStringList log;
    lvtest::FakeTree tree{log};
    lvtest::FakePanes panes{log};
    lvtest::FakePublishing publishing{log};
    lvtest::FakeSyntax syntax{log};
    lvtest::FakeSearch search{log};
};

}  // namespace

TEST_F(WindowFixture, RefreshReopensTheProjectKeepsTheProfileAndRebuildsTheViews) {
    lvtest::ScopedInteraction seam;
    frmMain* w = startWithSubsystems();
    ASSERT_NE(w, nullptr);
    auto& before = *GlobalRoutines::objProject();
    // Chosen before the refresh, because the profile has to survive the closing and reopening of
    // the project.
    before.setCurrentProfile("Preview");
    w->EditRefresh();
    auto& after = *GlobalRoutines::objProject();
    // The same object must be closed and opened again in place, so that references to it held
    // elsewhere stay valid.
    EXPECT_EQ(&after, &before);
    EXPECT_TRUE(after.IsOpen());
    EXPECT_TRUE(w->objTemplates->Project()->IsOpen());
    EXPECT_EQ(after.CurrentProfile(), "Preview");
    // The tree state has to be saved before InitTreeProject rebuilds the tree, or there would be
    // nothing left to restore.
    EXPECT_EQ(log, QStringList({"SaveTreeState", "FillProfiles", "InitTreeProject 0 1", "SyncDestinations",
                                "SyncProfileIdentifiers", "InitDatabases"}));
}

TEST_F(WindowFixture, ARefreshThatCannotReopenTheProjectLetsTheUserChooseOrEndsTheProgram) {
    // Another program run marks the project as made by a newer version while it is open
    // here: the refresh closes it and cannot open it again.
    const auto setVersion = [&](const char* version) {
        QProcess peer;
        peer.start(QStringLiteral(LV_TEST_BIN_DIR "/lv_dao_peer"), {project});
        ASSERT_TRUE(peer.waitForStarted());
        peer.write(QByteArray("sql update ProjectSettings set Value='") + version +
                   "' where SettingKey='SchemaVersion'\nquit\n");
        peer.closeWriteChannel();
        ASSERT_TRUE(peer.waitForFinished());
        EXPECT_TRUE(peer.readAllStandardOutput().contains("ok 1"));
    };
    // Both outcomes run in one test, each with a fresh window, so every pass has to clean up its
    // window and the version mark.
    for (const bool chooseAgain : {true, false}) {
        SCOPED_TRACE(chooseAgain ? "the user opens the project again" : "the user cancels");
        lvtest::ScopedInteraction ui;
        frmMain* w = startWithSubsystems();
        ASSERT_NE(w, nullptr);
        // Comes after the window has opened the project, since opening it with this mark would
        // already fail at start.
        setVersion("99");
        ui->expectMessage("An error occurred while refreshing the project.");
        ui->expectMessage("newer version");
        // Third in the sequence, after the general error and its cause: the user is offered a
        // choice of projects.
        ui->expectModal("frmNewExistingRecent", [&](platform::ui::Form& f) {
            if (!chooseAgain) return;  // the close box
            // The version is put back before the dialog opens the file, otherwise the second
            // attempt would be turned down like the first.
            setVersion("2");
            auto& d = dynamic_cast<frmNewExistingRecent&>(f);
            d.optExisting->setChecked(true);
            d.butOpen->click();
        });
        // The file dialog appears only if the user goes on to open an existing project, so it is
        // not scripted for the cancelled pass.
        if (chooseAgain) ui->expectFile(QStringList{project});
        w->EditRefresh();
        // A window closed with deleteLater goes away only when such events are handled, and no
        // event loop is running here. This call makes the outcome visible to the checks below.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (chooseAgain) {
            ASSERT_TRUE(window);
            EXPECT_TRUE(GlobalRoutines::objProject()->IsOpen());
            EXPECT_TRUE(window->objTemplates && window->objTemplates->Project()->IsOpen());
            window->close();
        } else {
            EXPECT_FALSE(frmMain::instance()) << "the program never goes on without a project";
            setVersion("2");
        }
        // Completes the deletion of the window closed above, before the next pass creates its own.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WindowFixture, TheWindowSeesItsKeysBeforeTheFocusedControl) {
    lvtest::ScopedInteraction seam;
    frmMain* w = startWithSubsystems();
    ASSERT_NE(w, nullptr);
    QLineEdit* description = focusedControl("txtDescription");
    // A disabled Paste would make the window leave Shift+Insert to the box, and the test would no
    // longer exercise the window's command.
    w->MainToolbars->Tools("mnuEditPaste").setEnabled(true);
    QApplication::clipboard()->setText("abc");
    // Shift+Insert pastes once: through the window's own command, never again in the box.
    QTest::keyClick(description, Qt::Key_Insert, Qt::ShiftModifier);
    // If the box handled the key as well, the text would be "abcabc".
    EXPECT_EQ(description->text(), "abc");
    EXPECT_EQ(log, QStringList({"UseSelectedObject 1"}));
    // Keys the window leaves reach the box.
    QTest::keyClick(description, Qt::Key_X);
    EXPECT_EQ(description->text(), "abcx");
    // Ctrl+H is consumed.
    description->setCursorPosition(4);
    // The caret stands behind the "x", so a key that reached the box and edited the text there
    // would show.
    QTest::keyClick(description, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(description->text(), "abcx");
    // Alt is remembered for the code editor's key press.
    QTest::keyClick(description, Qt::Key_Z, Qt::AltModifier);
    EXPECT_TRUE(w->bAltPressed());
}

TEST_F(WindowFixture, HotKeysPublishTheirObjectWhenTheEngineIsIdleAndTheNodeExists) {
    lvtest::ScopedInteraction seam;
    frmMain* w = startWithSubsystems();
    ASSERT_NE(w, nullptr);
    auto& p = *GlobalRoutines::objProject();
    // Slot 1 belongs to the digit 1 and slot 10 to the digit 0.
    p.setHotKey(1, "tId=1");
    p.setHotKey(10, "tId=2");
    // Only the first object has a node, so "tId=2" plays the part of an object that was deleted
    // while its hot key remained.
    tree.nodes = {"tId=1"};
    struct Case {
        const char* name;
        int code, shift;
        bool consumed;
        QString published;
    };
    // Ctrl (2), Alt (4) or both (6) make a digit a hot key, but Ctrl with Shift (3) does not. An
    // assigned key is consumed even if its object is gone, while an unassigned one is left for the
    // focused control.
    const Case cases[] = {
        {"Ctrl+1", '1', 2, true, "ProcessStartEngine -1 1 tId=1 0"},
        {"Ctrl+Alt+1", '1', 6, true, "ProcessStartEngine -1 1 tId=1 0"},
        {"Ctrl+Shift+1", '1', 3, false, ""},
        {"Alt+0 for a deleted object", '0', 4, true, ""},
        {"Ctrl+5 unassigned", '5', 2, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        platform::ui::KeyArgs k{c.code, c.shift};
        w->Form_KeyDown(k);
        EXPECT_EQ(k.KeyCode == 0, c.consumed);
        EXPECT_EQ(log.join(""), c.published);
    }
}

TEST_F(WindowFixture, PastingBesideASelectedObjectTargetsItsFolder) {
    lvtest::ScopedInteraction seam;
    frmMain* w = startWithSubsystems();
    ASSERT_NE(w, nullptr);
    // A template that lies in a folder.
    const auto rs = GlobalRoutines::objProject()->Templates();
    int id = 0, folder = 0;
    // Stops at the first template whose FolderId is not 0. If there is none, folder stays 0 and
    // the assertion below ends the test.
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        if (rs->Fields("FolderId").AsLong() != 0) {
            id = rs->Fields("Id").AsLong();
            folder = rs->Fields("FolderId").AsLong();
            break;
        }
    ASSERT_NE(folder, 0) << "the sample has a template in a folder";
    focusedControl("lvwRoot");
    // The key names a template and not a folder, so the target has to be looked up in that
    // template's record.
    tree.selected = QStringLiteral("tId=%1").arg(id);
    tree.subSpace = 0;
    // Fills the clipboard, which is why the paste below is expected to start with 1. The log is
    // cleared afterwards so that its first entry is the paste.
    w->EditCopy();
    log.clear();
    w->EditPaste();
    EXPECT_EQ(log.value(0), QStringLiteral("ProcessPasteTemplate 1 folder %1 copy 1 scripts 0").arg(folder));
}

TEST_F(WindowFixture, SettingsCommandsRunUnderTheLockAndNeedThePublishingSubsystem) {
    {
        lvtest::ScopedInteraction seam;
        // Started without the recording subsystems, so the commands that depend on them have to be
        // disabled.
        frmMain* w = start(project);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->MainToolbars->Tools("mnuFileGeneralProjectSettings").Enabled());
        EXPECT_FALSE(w->MainToolbars->Tools("mnuFileProfiles").Enabled());
        EXPECT_FALSE(w->MainToolbars->Tools("mnuWizardObjectBrowser").Enabled());
        // No control for the Edit commands either; Refresh works on the project itself.
        for (const char* key : {"mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuEditDelete", "mnuEditSelectAll"})
            EXPECT_FALSE(w->MainToolbars->Tools(key).Enabled()) << key;
        EXPECT_TRUE(w->MainToolbars->Tools("mnuEditRefresh").Enabled());
        // The first window must be closed and destroyed before the second one is created in the
        // same test.
        w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    lvtest::ScopedInteraction seam;
    frmMain* w = startWithSubsystems();
    ASSERT_NE(w, nullptr);
    // The scripted answer for the profiles window, which has to be in place before the click.
    publishing.answers = {{false, 0}};
    click("mnuFileProfiles");
    EXPECT_EQ(log.value(0), "frmProjectProfiles ''");
    // Taking the settings succeeds only if the command has given them back. The test holds them
    // itself after this call and so releases them again.
    EXPECT_TRUE(w->UseSettings());
    w->ReleaseSettings();
}

TEST_F(WindowFixture, TheUpdateCheckIsPreparedAtLoadAndStartsAtTheFirstActivation) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    // The load prepared the control anonymously; the first activation starts the check.
    EXPECT_EQ(w->ucUpdateInfo1->UploadData1, "anonymous");
    EXPECT_EQ(w->ucUpdateInfo1->Port, 21);
    EXPECT_EQ(w->ucUpdateInfo1->FilePrefix, "\\updateinfo\\lumivarde4");
    // Set by hand, so the result does not depend on whether showing the window has already used up
    // the first activation. Form_Activate must clear it, which keeps later activations from
    // starting the check again.
    w->updateCheck().bGetInfoOnActivate = true;
    w->Form_Activate();
    EXPECT_FALSE(w->updateCheck().bGetInfoOnActivate);
}

TEST_F(WindowFixture, HelpUpdateInformationWaitsForTheAnswerAndShowsIt) {
    lvtest::LocalFtpServer server;
    // One revision above the running build, so revision 5 would be offered 6 and the answer counts
    // as an update.
    const QString newer = QStringLiteral("%1.%2.%3").arg(LV_VERSION_MAJOR).arg(LV_VERSION_MINOR).arg(LV_VERSION_REVISION + 1);
    // The file names are the control's prefix with VersionInfo.txt and News.txt added. The fields
    // are separated by line breaks, so their order matters.
    server.put("updateinfo/lumivarde4VersionInfo.txt", (newer + "\r\nTrue\r\nhttps://example.org/get\r\n2 MB\r\nNotes").toUtf8());
    server.put("updateinfo/lumivarde4News.txt", "n9\r\nhttps://example.org/n\r\nTitle\r\n1/2/2003\r\n\r\nBody");
    {
        classApplicationSettings s;
        s.ReadSettings();
        // Written before the window starts, so that no automatic check runs ahead of the one the
        // test triggers.
        s.bCheckForUpdate = false;  // the control keeps its own settings: the local server
        s.WriteSettings();
    }
    lvtest::ScopedInteraction ui;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    // Redirected after the load, which sets the control up, and before the click that starts the
    // fetch.
    w->ucUpdateInfo1->Server = "127.0.0.1";
    w->ucUpdateInfo1->Port = server.port();
    bool waited = false;
    ui->expectModal("frmInfo", [&](platform::ui::Form&) {
        // The waiting window was shown while the fetch ran and is gone with the answer.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "frmFetchingInfo") waited = !top->isVisible();
        EXPECT_EQ(frmFetchingInfo::shown(), nullptr);
    });
    ui->expectModal("frmInfo");  // the news
    click("mnuHelpUpdateInformation");
    EXPECT_TRUE(waited);
    // The version offered by the server is remembered, not the version that is running.
    EXPECT_EQ(objApplicationSettings->sLastVersionCheck, newer);
}

TEST_F(WindowFixture, ReleasingTheDatabaseLocksEndsTheProgramWhenItFails) {
    lvtest::ScopedInteraction ui;
    frmMain* w = startWithSubsystems();
    ASSERT_NE(w, nullptr);
    // The normal case comes first: without an open transaction the call returns and the window
    // stays.
    w->ReInitDatabases();
    EXPECT_TRUE(frmMain::instance());
    // Inside a transaction the statements cannot be reset.
    ASSERT_TRUE(MiscInterfaceFunctions::BeginTransaction(false, 0));
    ui->expectMessage("An error occurred while releasing database locks. The application will be closed.\r\n");
    w->ReInitDatabases();
    // The transaction was opened by the test and is still open after the failed release, so it is
    // rolled back before the window and the project go away.
    MiscInterfaceFunctions::RollbackTransaction();
    // Carries out the pending deletion of the window, without which the instance could still be
    // found.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmMain::instance());
}
