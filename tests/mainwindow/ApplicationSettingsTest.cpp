/*
 * Tests the application settings dialog from loading to OK or Cancel, with the global settings
 * object as its source and its target. A test sets values in that object, lets a script operate
 * the open dialog, and then checks the object itself or a second one read back from storage.
 * Project and syntax module reach the dialog through a Host, which stays empty where a test needs
 * neither. Further tests cover the error box for a bad port, the connection test and the server
 * name taken from the machine's configuration file.
 */
#include "mainwindow/frmApplicationSettings.h"

#include "controls/ucUpdateInfo.h"
#include "mainwindow/ISyntaxModule.h"
#include "platform/system/Paths.h"
#include "platform/dao/DBEngine.h"
#include "platform/engine/EngineProject.h"
#include "platform/system/Shell.h"
#include "platform/ui/Error.h"
#include "store/classApplicationSettings.h"
#include "support/ScriptedInteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using lvtest::ScopedInteraction;

namespace {

// Gives each test a newly made global settings object and drops it afterwards, so values that were
// only set in memory do not reach the next test.
struct SettingsDialog : ::testing::Test {
    void SetUp() override {
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        objApplicationSettings->ReadSettings();
    }
    void TearDown() override { objApplicationSettings.reset(); }

    // Runs the dialog with the script; true when it closed by OK.
    bool run(const std::function<void(frmApplicationSettings&)>& script,
             const frmApplicationSettings::Host& host = {}, ScopedInteraction* shared = nullptr) {
        // An interaction of its own is made only when the caller brings none. A script that
        // expects message boxes has to share one, because it announces them on the same object
        // that waits for the dialog.
        std::optional<ScopedInteraction> own;
        ScopedInteraction& ui = shared ? *shared : own.emplace();
        bool accepted = false;
        ui->expectModal("frmApplicationSettings", [&](platform::ui::Form& f) {
            auto& dlg = static_cast<frmApplicationSettings&>(f);
            script(dlg);
            // Read while the dialog is still open to the script; the reference must not be used
            // once ShowSettings has returned. If the script never runs, the answer stays false.
            accepted = dlg.result() == QDialog::Accepted;
        });
        frmApplicationSettings::ShowSettings(host);
        return accepted;
    }

    // Reads into a separate object, so the caller sees what was really written and not what the
    // global object holds in memory.
    static classApplicationSettings stored() {
        classApplicationSettings s;
        s.ReadSettings();
        return s;
    }
};

// Tries to connect to port 21 on this machine and takes a failed attempt as a sign that nothing
// listens there. The socket is closed in both cases.
bool port21Free() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port and address go into the structure in network byte order.
    a.sin_port = htons(21);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool refused = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0;
    ::close(fd);
    return refused;
}

}  // namespace

TEST_F(SettingsDialog, LoadShowsTheSettingsAndOkStoresThem) {
    // The values are set in memory only and not written, so the dialog must load them from the
    // global object.
    auto& s = *objApplicationSettings;
    s.sUsername = "Ann";
    s.bBackupAtExit = true;
    s.bUnlockWithAnyKey = false;
    s.eUpdateCode = classApplicationSettings::UpdateNever;
    // The check box has the opposite sense of the stored flag: ignoring warnings shows as not
    // checked, and checking it below stores false.
    s.bIgnoreWarnings = true;
    s.lNumberOfLogs = 4;
    s.lNumMessageMax = 5000;
    s.bContinuousPubTreeUpdate = false;
    s.lFTPFirewallPort = 1080;
    // Above what OK lets through: the value comes back as 20000, while 15000 in the next test is
    // left alone.
    s.lMaxNodesInPubTree = 25000;
    EXPECT_TRUE(run([](frmApplicationSettings& d) {
        EXPECT_EQ(d.txtUserName->text(), "Ann");
        EXPECT_TRUE(d.chkBackupExit->isChecked());
        // The second option button stands for false, the first for true.
        EXPECT_TRUE(d.optUnlock[1]->isChecked());
        EXPECT_TRUE(d.optNeverUpdate->isChecked());
        EXPECT_FALSE(d.chkBreakAtWarnings->isChecked());
        EXPECT_EQ(d.txtNumberOfLogs->text(), "4");
        EXPECT_EQ(d.txtNumMaxMessages->text(), "5000");
        EXPECT_TRUE(d.optAfterPublication->isChecked());
        EXPECT_EQ(d.txtFTPFirewallPort->text(), "1080");
        EXPECT_TRUE(d.fraInfoTest->isHidden());
        d.chkBreakAtWarnings->setChecked(true);
        d.optPromptToUpdate->setChecked(true);
        // One step takes the number of logs from 4 to 5, the value expected in storage.
        d.udNumberOfLogs->stepUp();
        d.chkCheckForUpdate->setChecked(true);
        d.butOK->click();
    }));
    const classApplicationSettings back = stored();
    EXPECT_FALSE(back.bIgnoreWarnings);
    EXPECT_EQ(back.eUpdateCode, classApplicationSettings::UpdateAsk);
    EXPECT_EQ(back.lNumberOfLogs, 5);
    EXPECT_TRUE(back.bCheckForUpdate);
    EXPECT_EQ(back.lMaxNodesInPubTree, 20000);
    EXPECT_EQ(back.sUsername, "Ann");
}

TEST_F(SettingsDialog, UnknownChoicesAndLimitsSurviveOk) {
    auto& s = *objApplicationSettings;
    // A code that none of the three option buttons stands for. The dialog shows no choice, and OK
    // must leave the 5 as it is and not replace it with a default.
    s.eUpdateCode = static_cast<classApplicationSettings::UpdateCode>(5);
    s.lMaxNodesInPubTree = 15000;
    s.lNumberOfLogs = 10;
    EXPECT_TRUE(run([](frmApplicationSettings& d) {
        EXPECT_FALSE(d.optAlwaysUpdate->isChecked() || d.optPromptToUpdate->isChecked() || d.optNeverUpdate->isChecked());
        d.udNumberOfLogs->stepUp();
        EXPECT_EQ(d.txtNumberOfLogs->text(), "10") << "the arrows stop at 10";
        EXPECT_TRUE(d.txtNumberOfLogs->isReadOnly());
        d.butOK->click();
    }));
    EXPECT_EQ(objApplicationSettings->eUpdateCode, 5);
    EXPECT_EQ(objApplicationSettings->lMaxNodesInPubTree, 15000);
}

TEST_F(SettingsDialog, FirewallFieldsFollowTheType) {
    objApplicationSettings->lFTPFirewallType = 0;
    objApplicationSettings->sFTPFirewallHost = "fw.local";
    EXPECT_TRUE(run([](frmApplicationSettings& d) {
        QLineEdit* fields[] = {d.txtFTPFirewallHost, d.txtFTPFirewallPort, d.txtFTPFirewallUsername,
                               d.txtFTPFirewallPassword};
        EXPECT_EQ(d.cmbFirewallType->count(), 8);
        for (QLineEdit* f : fields) EXPECT_TRUE(f->isReadOnly());
        d.cmbFirewallType->setCurrentIndex(2);
        // Setting the index from code does not send activated, which Qt keeps for a choice by the
        // user, so the signal is sent by hand.
        emit d.cmbFirewallType->activated(2);
        for (QLineEdit* f : fields) EXPECT_FALSE(f->isReadOnly()) << f->objectName().toStdString();
        d.cmbFirewallType->setCurrentIndex(0);
        emit d.cmbFirewallType->activated(0);
        for (QLineEdit* f : fields) EXPECT_TRUE(f->isReadOnly());
        EXPECT_EQ(d.txtFTPFirewallPassword->echoMode(), QLineEdit::Password);
        // A read-only field refuses typing but still takes text from code. OK stores it all the
        // same: the lock does not keep a field from being saved.
        d.txtFTPFirewallUsername->setText("kept while locked");
        d.butOK->click();
    }));
    EXPECT_EQ(stored().sFTPFirewallUsername, "kept while locked");
    EXPECT_EQ(stored().sFTPFirewallHost, "fw.local");
}

TEST_F(SettingsDialog, MessageLimitTakesDigitsOnlyAndAnEmptyFieldStoresZero) {
    // Starts from a value other than 0, so the 0 found at the end must come from the emptied
    // field.
    objApplicationSettings->lNumMessageMax = 7;
    EXPECT_TRUE(run([](frmApplicationSettings& d) {
        d.txtNumMaxMessages->clear();
        // The keys arrive one at a time; the letter, the minus and the blank are refused and the
        // digits stay, which leaves 123.
        QTest::keyClicks(d.txtNumMaxMessages, "1a2-3 ");
        EXPECT_EQ(d.txtNumMaxMessages->text(), "123");
        d.txtNumMaxMessages->clear();
        d.butOK->click();
    }));
    EXPECT_EQ(stored().lNumMessageMax, 0);
}

TEST_F(SettingsDialog, ABadFirewallPortShowsTheErrorBoxAndStoresNothing) {
    objApplicationSettings->bBackupAtExit = false;
    // Puts a known false into storage, against which the check after the failed OK can be made.
    objApplicationSettings->WriteSettings();
    for (const QString text : {"", "abc"}) {
        SCOPED_TRACE(text.toStdString());
        ScopedInteraction ui;
        bool stillOpen = false;
        ui->expectModal("frmApplicationSettings", [&](platform::ui::Form& f) {
            auto& d = static_cast<frmApplicationSettings&>(f);
            // A valid change made along with the bad port. If OK stored anything before it
            // converted the port, this flag would turn up in storage.
            d.chkBackupExit->setChecked(true);
            d.txtFTPFirewallPort->setText(text);
            ui->expectMessage("Type mismatch");
            d.butOK->click();
            // Has to be read before the click on Cancel, which closes the dialog that the error
            // left open.
            stillOpen = d.result() != QDialog::Accepted;
            d.butCancel->click();
        });
        frmApplicationSettings::ShowSettings({});
        EXPECT_TRUE(stillOpen);
        EXPECT_FALSE(stored().bBackupAtExit);
    }
}

TEST_F(SettingsDialog, CancelChangesNothing) {
    objApplicationSettings->sUsername = "Ann";
    EXPECT_FALSE(run([](frmApplicationSettings& d) {
        d.txtUserName->setText("Bob");
        d.butCancel->click();
    }));
    // Looks at the object in memory: the typed name must not get there before OK.
    EXPECT_EQ(objApplicationSettings->sUsername, "Ann");
}

TEST_F(SettingsDialog, AChangedUserNameMovesTheProjectStateAndTheBackupFolderIsAsked) {
    dao::Engine().SetLockDelay(0);
    QTemporaryDir dir;
    lvengine::EngineProject project;
    project.CreateProject(vellumkit::VellumFileName(dir.filePath("Site.lmd")));
    objApplicationSettings->sUsername = "ann";
    // Files a state under the old name; the check at the end looks for it under the new one.
    project.StoreUserState("ann", QString(), QString());
    std::vector<QUrl> opened;
    platform::Shell::SetOpenerForTests([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    // Made here and passed to run, because the script announces a message box while the dialog is
    // open.
    ScopedInteraction ui;
    EXPECT_TRUE(run(
        [&](frmApplicationSettings& d) {
            // Without a Backup folder next to the project, the button gives this message and opens
            // nothing. Once the folder exists, the same button opens it.
            ui->expectMessage("No backup has been made yet.");
            d.butBrowseBackup->click();
            EXPECT_TRUE(opened.empty());
            QDir(dir.path()).mkdir("Backup");
            d.butBrowseBackup->click();
            d.txtUserName->setText("Ann");  // letter case alone counts
            d.butOK->click();
        },
        {&project, nullptr}, &ui));
    // The opener refers to the local list and must not outlive it.
    platform::Shell::SetOpenerForTests(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(dir.filePath("Backup")));
    QString profile, key;
    EXPECT_TRUE(project.ReadUserState("Ann", &profile, &key));
    EXPECT_EQ(objApplicationSettings->sUsername, "Ann");
}

TEST_F(SettingsDialog, TestAgainstAnUnreachableServerShowsTheControlsText) {
    // The test needs a refused connection, so it is skipped on a machine that runs a server on
    // this port.
    if (!port21Free()) GTEST_SKIP() << "something listens on port 21";
    objApplicationSettings->lFTPFirewallType = 0;
    EXPECT_FALSE(run([](frmApplicationSettings& d) {
        // Set after the dialog has loaded, so it replaces the server the dialog would have used
        // and the test stays on this machine.
        d.ucUpdateInfo1->Server = "127.0.0.1";
        d.ucUpdateInfo1->setTimeoutsForTests(1000, 1000);
        d.butTestFTP->click();
        EXPECT_FALSE(d.fraInfoTest->isHidden());
        // The click returns only when the attempt is over: the waiting text has already given way
        // to a result, and the button can be used again.
        EXPECT_NE(d.labTestInfo->text(), "Testing connection, please wait...");
        EXPECT_FALSE(d.labTestInfo->text().isEmpty());
        EXPECT_TRUE(d.butTestFTP->isEnabled());
        EXPECT_EQ(d.ucUpdateInfo1->Port, 21);
        EXPECT_EQ(d.ucUpdateInfo1->UploadData1, "anonymous");
        EXPECT_EQ(d.ucUpdateInfo1->InfoUsername, "anonymous");
        // The doubled backslashes are C++ escapes; the prefix itself has single ones.
        EXPECT_EQ(d.ucUpdateInfo1->FilePrefix, "\\updateinfo\\lumivarde4");
        d.butCancel->click();
    }));
}

// What the OK button tells the syntax module, and the server the connection test reaches.
struct SyntaxRecorder : mainwindow::ISyntaxModule {
    QStringList log;
    QStringList ServedKeys() const override { return {}; }
    void InitLumivardeKeysets() override {}
    void SetLumivardeTagDelimiters(const QString&, const QString&) override {}
    void SyncDestinations() override {}
    void SyncProfileIdentifiers() override {}
    void ReleaseZoomDocuments() override {}
    // Only the two switching calls are logged; the other members of the interface do nothing here.
    void EnableSystemIdentifiers() override { log << "Enable"; }
    void DisableSystemIdentifiers() override { log << "Disable"; }
};

TEST_F(SettingsDialog, OkSwitchesTheSystemIdentifiersOfTheSyntaxPopups) {
    for (const bool shown : {true, false}) {
        // A new recorder for each round, so the log must hold exactly one entry: one OK makes one
        // call.
        SyntaxRecorder syntax;
        frmApplicationSettings::Host host;
        host.syntax = &syntax;
        EXPECT_TRUE(run(
            [&](frmApplicationSettings& d) {
                d.chkShowSystemIdentifiers->setChecked(shown);
                d.butOK->click();
            },
            host));
        EXPECT_EQ(syntax.log, QStringList{shown ? "Enable" : "Disable"});
        EXPECT_EQ(objApplicationSettings->bShowSystemIdentifiers, shown);
    }
}

TEST_F(SettingsDialog, TheConnectionTestUsesTheMachineWideUpdateServer) {
    // The folder may not exist yet, and opening a file for writing does not create it.
    QDir().mkpath(QFileInfo(platform::Paths::MachineConfigFile()).absolutePath());
    QFile machine(platform::Paths::MachineConfigFile());
    ASSERT_TRUE(machine.open(QIODevice::WriteOnly));
    machine.write("[SOFTWARE]\nLumivarde\\Lumivarde\\4.0\\UpdateServer=updates.example.test\n");
    // Closing writes out the buffered text; the dialog opened below reads the file through a
    // handle of its own.
    machine.close();
    QString server;
    run([&](frmApplicationSettings& d) {
        // Copied inside the script, because the control belongs to the dialog and must not be used
        // after it.
        server = d.ucUpdateInfo1->Server;
        d.butCancel->click();
    });
    // Removed before the result is checked, so that the entry does not carry over into other
    // tests.
    QFile::remove(platform::Paths::MachineConfigFile());
    EXPECT_EQ(server, "updates.example.test");
}
