// The project-settings lock, and the settings commands that edit under it.
#include "FakeSubsystems.h"
#include "mainwindow/ProjectClosing.h"
#include "mainwindow/ProjectSettingsCommands.h"
#include "mainwindow/ProjectSettingsLock.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/engine/EngineParameterList.h"
#include "platform/engine/EngineProject.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Each test opens its own copy of the sample project as the global project, so lock rows can be
// rewritten freely. setHolder puts the row into a chosen state with plain SQL, the code under test
// runs, and holder reads the row back.
class SettingsLockFixture : public ::testing::Test {
protected:
    void SetUp() override {
        file = home.path() + "/Lock.lmd";
        // QFile::copy never overwrites and returns false on failure. The ASSERT then ends SetUp
        // and GoogleTest skips the test body, but TearDown still runs.
        ASSERT_TRUE(QFile::copy(QStringLiteral(LV_PROGRAM_DIR "/Samples/HelloWorld.lmd"), file));
        // A copied file keeps the permissions of its source, so a read-only sample would give a
        // project whose lock row can't be updated.
        QFile(file).setPermissions(QFile(file).permissions() | QFileDevice::WriteOwner);
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        objApplicationSettings->sUsername = "Ann";
        auto project = std::make_shared<lvengine::EngineProject>();
        project->OpenProject(vellumkit::VellumFileName(file));
        GlobalRoutines::objProject() = project;
    }
    void TearDown() override {
        GlobalRoutines::objProject().reset();
        objApplicationSettings.reset();
        // This flag is global and one of the tests below sets it, so it has to be cleared or it
        // would carry over into the next test.
        bObjectInUse = false;
    }
    lvengine::EngineProject& project() { return *GlobalRoutines::objProject(); }
    // Writes the lock row as another session (or nobody) would leave it.
    void setHolder(const QVariant& id, const QString& user) {
        // The statement has no WHERE clause, so it changes whatever rows the table has. The values
        // bind by position, first the id and then the user name.
        project().Database()->Execute("update SettingsLock set UserProcessId=?, UserName=?", dao::dbFailOnError,
                                      {id, user});
    }
    QString holder() {
        // The row is also changed by SQL that bypasses this recordset, so it is requeried before
        // reading. A Null id comes back as an empty string, so callers can't tell Null from "".
        const auto rs = project().SettingsLock();
        rs->Requery();
        rs->MoveFirst();
        return rs->Fields("UserProcessId").Value().toString();
    }
    QString mine() const { return objApplicationSettings->sSessionId; }

    lvtest::TempHome home;
    QString file;
};

}  // namespace

TEST_F(SettingsLockFixture, UseSettingsTakesAFreeOrOwnLockAndRefusesAnotherSessions) {
    struct Case {
        const char* name;
        QVariant holder;
        bool taken;
    };
    // The session id is known only at run time, so "<own>" stands in for it in the table and is
    // swapped for mine() when the row is written.
    const Case cases[] = {
        {"free", QString(), true},
        {"Null", QVariant(), true},
        {"this session's own, left from an earlier command", QString("<own>"), true},
        {"another session's", QString("12/17/2026 9:00:00 AM4711"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The user name is Bob in every case while the settings say Ann. The "own" case is still
        // taken, which shows that the session id decides and the name only feeds the message.
        setHolder(c.holder == QVariant("<own>") ? QVariant(mine()) : c.holder, "Bob");
        lvtest::ScopedInteraction ui;
        if (!c.taken)
            ui->expectMessage("The settings cannot be changed. It is being edited by Bob\r\nUse Release All... from the "
                              "File menu before trying again.");
        EXPECT_EQ(ProjectSettingsLock::UseSettings(project()), c.taken);
        // A refusal must leave the other session's id in the row; a success replaces whatever was
        // there with this session's id.
        EXPECT_EQ(holder(), c.taken ? mine() : c.holder.toString());
    }
}

TEST_F(SettingsLockFixture, ReleaseFreesOnlyThisSessionsLock) {
    ASSERT_TRUE(ProjectSettingsLock::UseSettings(project()));
    ProjectSettingsLock::ReleaseSettings(project());
    EXPECT_EQ(holder(), "");

    // Releasing here is attempted without holding the lock. The foreign id must survive it,
    // otherwise one session could end another's edit.
    setHolder("another-session", "Bob");
    ProjectSettingsLock::ReleaseSettings(project());
    EXPECT_EQ(holder(), "another-session");
    // Release All frees the settings lock whoever holds it.
    MiscInterfaceFunctions::ReleaseAllObjects();
    EXPECT_EQ(holder(), "");
    // The same call is repeated with this session as the holder, so both kinds of owner are
    // covered.
    setHolder(mine(), "Ann");
    MiscInterfaceFunctions::ReleaseAllObjects();
    EXPECT_EQ(holder(), "");
}

namespace {

// All fakes write to one shared log, so comparing a single list checks the order of calls across
// subsystems. Members are initialised in the order of declaration: log must stay before the fakes
// that refer to it, and the fakes before commands, which takes their addresses.
struct CommandFixture : SettingsLockFixture {
    QStringList log;
    lvtest::FakePublishing publishing{log};
    lvtest::FakeReferences references{log};
    lvtest::FakeSyntax syntax{log};
    lvtest::FakeTree tree{log};
    lvtest::FakePanes panes{log};
    mainwindow::ProjectSettingsCommands commands{
        {&publishing, &references, &syntax, &tree, &panes, [this] { log << "CloseLoadingGauge"; }}};
    // What every run of the command does after its dialogs, whatever they answered.
    QStringList always() const {
        return {"CloseLoadingGauge", "SetLumivardeTagDelimiters " + GlobalRoutines::objProject()->TagStart() + " " +
                                         GlobalRoutines::objProject()->TagEnd(),
                "SyncProfileIdentifiers", "ClickSelectedNode '' 1 1"};
    }
};

}  // namespace

TEST_F(CommandFixture, SwitchingBetweenTheDialogsKeepsTheLockAndOnlyTheLastAnswerCounts) {
    // General settings, then profiles on the user's request, closed without confirming.
    publishing.answers = {{true, 3}, {false, 0}};
    publishing.onDialog = [&] { EXPECT_EQ(holder(), mine()) << "the lock is held while a dialog is open"; };
    int mode = 1;
    commands.FileProjectSettings(mode, "");
    // The mode is passed by reference and comes back as -1, whatever dialog it asked for at the
    // start.
    EXPECT_EQ(mode, -1);
    // FillProfiles and FTPDisconnect are absent although the first dialog was confirmed, because
    // the last answer was false.
    EXPECT_EQ(log, QStringList({"frmSettings", "frmProjectProfiles ''"}) + always());
    EXPECT_EQ(holder(), "");
}

TEST_F(CommandFixture, AProfileLinkOpensItsIdentifierOnceAndConfirmedChangesRefreshTheWindow) {
    // Three answers give three dialogs: profiles, general settings, profiles again. Only the last
    // is confirmed, and that alone brings the refresh steps.
    publishing.answers = {{false, 3}, {false, 3}, {true, 0}};
    bObjectInUse = true;
    int mode = -1;
    commands.FileProjectSettings(mode, "sitename");
    // The identifier goes to the first profiles dialog only; the second gets an empty one, so
    // coming back doesn't jump to the link's target again. The object in use is released before
    // any dialog opens.
    const QStringList expected = QStringList{"ReleaseCurrentObject 0 1", "frmProjectProfiles 'sitename'", "frmSettings",
                                             "frmProjectProfiles ''", "FillProfiles", "FTPDisconnect"} +
                                 always();
    EXPECT_EQ(log, expected);
}

TEST_F(CommandFixture, ALockOfAnotherSessionShowsItsUserAndNothingElse) {
    setHolder("another-session", "Bob");
    lvtest::ScopedInteraction ui;
    ui->expectMessage("It is being edited by Bob");
    int mode = 1;
    commands.FileProjectSettings(mode, "");
    // Even the steps in always() are skipped, because the command stops before its first dialog
    // when the lock is refused.
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(holder(), "another-session");
}

TEST_F(CommandFixture, RenamedIdentifiersOfferToAdjustTheReferences) {
    auto profile = project().Profiles().CurrentProfile();
    ASSERT_TRUE(profile);
    // The profile may have no dictionary yet, and Add below needs one.
    if (!profile->Identifiers()) profile->setIdentifiers(std::make_shared<lvengine::ParameterDictionary>());
    auto identifier = std::make_shared<lvengine::EngineParameter>("title", "Hello");
    profile->Identifiers()->Add("title", identifier);

    commands.CheckIdentifiers();
    EXPECT_TRUE(log.isEmpty()) << "no identifier was renamed";

    // The identifier is changed after it was added, so this relies on the dictionary sharing the
    // object. A previous name that differs from the current one marks a rename, here from
    // "caption" to "title".
    identifier->setPreviousName("caption");
    // "No" comes first on purpose: the question must appear again in the second pass, so declining
    // doesn't clear the mark of the rename.
    for (const bool yes : {false, true}) {
        log.clear();
        references.yes = yes;
        commands.CheckIdentifiers();
        QStringList expected{"AskUpdateReferences Do you want the references to the Project Identifiers you just "
                             "changed in the code to be adjusted to their new names?"};
        if (yes) expected << "UpdateReferencesInProject '' '' 8 ''";
        EXPECT_EQ(log, expected);
    }
}
