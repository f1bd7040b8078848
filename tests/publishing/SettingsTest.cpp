// General Project Settings on a real project, offscreen: the backup count read and written,
// the separator kept when emptied, the exit modes, and refused fields that leave the
// project untouched.
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"

#include "platform/engine/EngineRunFixture.h"
#include "publishing/SettingsFields.h"
#include "publishing/frmSettings.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using lvtest::EngineSample;
using publishing::SettingsFields;
using publishing::frmSettings;

namespace {

// Puts a real sample project behind the settings dialog. Start receives no project, so the
// constructor publishes the sample's project through the global accessor, and the destructor
// clears both globals before the sample itself is destroyed.
struct SettingsFixture {
    lvtest::TempHome home;
    lvtest::ScopedInteraction ui;
    EngineSample sample{"Samples/HelloWorld.lmd", "Local"};
    SettingsFixture() {
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        GlobalRoutines::objProject() = sample.engine.Project();
    }
    ~SettingsFixture() {
        GlobalRoutines::objProject().reset();
        objApplicationSettings.reset();
    }
    lvengine::EngineProject& project() { return *sample.engine.Project(); }
    // Runs the dialog with the script; the result and the exit mode.
    std::pair<bool, int> run(std::function<void(frmSettings&)> script, const std::function<void()>& nested = {}) {
        // The script must be registered before Start, which does not return until the dialog has
        // closed. The cast relies on the expected name "frmSettings" to select the right form.
        ui->expectModal("frmSettings", [script](platform::ui::Form& f) { script(static_cast<frmSettings&>(f)); });
        // Expectations for message boxes opened from inside the dialog are added after the
        // dialog's own, matching the order in which they appear.
        if (nested) nested();
        // Starts at -1, so a mode that Start left unset would show up in the comparison.
        int exitMode = -1;
        const bool result = frmSettings::Start(exitMode);
        return {result, exitMode};
    }
};

}  // namespace

TEST(SettingsFields, BackupCountsAsTyped) {
    struct Case {
        const char* text;
        std::optional<int> count;
    };
    // Leading spaces are skipped and reading stops at the first character that is not part of a
    // number, so "  12abc" gives 12 and text without a number gives 0. Halves go to the even
    // neighbour: 2.5 becomes 2, 3.5 becomes 4. Negative and too large counts give no value.
    const Case cases[] = {{"7", 7},     {"  12abc", 12}, {"abc", 0},       {"", 0},        {"2.5", 2},
                          {"3.5", 4},   {"+4", 4},       {"-3", std::nullopt}, {"99999999999", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(SettingsFields::ParseBackupCount(c.text), c.count) << c.text;
    // A stored count of 0 is displayed as 10.
    EXPECT_EQ(SettingsFields::BackupCountText(0), "10");
    EXPECT_EQ(SettingsFields::BackupCountText(3), "3");
}

TEST(SettingsFields, RefusalsNameTheFieldAndWriteNothing) {
    SettingsFixture f;
    struct Case {
        const char* start;
        const char* end;
        const char* separator;
        const char* count;
        const char* names;
    };
    // Each row spoils one rule: an empty start delimiter, equal delimiters, a slash or backslash
    // as separator, and a negative count.
    const Case cases[] = {
        {"", "}}", "_", "5", "Delimiters"},          {"[[", "[[", "_", "5", "Delimiters"},
        {"{{", "}}", "/", "5", "Parameter separator"}, {"{{", "}}", "\\", "5", "Parameter separator"},
        {"{{", "}}", "_", "-1", "Delete old backups"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        SettingsFields s = SettingsFields::Read(f.project());
        s.tagStart = c.start;
        s.tagEnd = c.end;
        s.parameterSeparator = c.separator;
        s.backupCount = c.count;
        // A valid change travels with each bad field. Were fields written one by one before all
        // were checked, this folder would reach the project.
        s.backupFolder = "/elsewhere";
        const auto refused = s.Write(f.project());
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->contains(c.names)) << refused->toStdString();
        EXPECT_NE(f.project().BackupFolder(), "/elsewhere");
        EXPECT_EQ(f.project().TagStart(), "{{");
    }
}

TEST(frmSettings, ShowsAndWritesTheProjectSettings) {
    SettingsFixture f;
    // Zero is stored so that the dialog has to show its substitute, 10, without counting that as a
    // change by the user.
    f.project().setBackupCount(0);
    f.project().setParameterSeparator("-");
    auto [result, mode] = f.run([](frmSettings& d) {
        EXPECT_EQ(d.txtAmount->text(), "10");
        EXPECT_FALSE(d.fraDelimiters->isVisibleTo(&d));
        EXPECT_EQ(d.txtProjectName->text(), GlobalRoutines::objProject()->ProjectFile().FullPath());
        EXPECT_FALSE(d.changed());
        d.txtParameterSeparator->clear();
        d.txtAmount->setText("2.5");
        d.optSynchronizeNever->click();
        d.chkCompact->click();
        d.butOK->click();
    });
    EXPECT_TRUE(result);
    EXPECT_EQ(mode, frmSettings::Confirmed);
    // Reading the settings back drops values held only in memory, so the checks below prove that
    // OK saved. The cleared separator is still "-", and the typed 2.5 has become 2.
    f.project().ReloadSettings();  // what was saved
    EXPECT_EQ(f.project().ParameterSeparator(), "-");
    EXPECT_EQ(f.project().BackupCount(), 2);
    EXPECT_EQ(f.project().SynchronizeMode(), 0);
    EXPECT_TRUE(f.project().CompactContentDatabases());
    EXPECT_EQ(f.project().TagStart(), "{{");  // hidden delimiters written back unchanged
}

TEST(frmSettings, ExitModes) {
    SettingsFixture f;
    const int before = f.project().BackupCount();
    struct Case {
        const char* what;
        std::function<void(frmSettings&)> script;
        bool result;
        int mode;
    };
    // The result tells whether settings were written and the mode tells how the window was left.
    // The close box case presses no button at all; Profiles without a change leaves without
    // asking.
    const Case cases[] = {
        {"cancel", [](frmSettings& d) { d.txtAmount->setText("77"); d.butCancel->click(); }, false, frmSettings::Cancelled},
        {"close box", [](frmSettings& d) { d.txtAmount->setText("77"); }, false, frmSettings::ClosedByBox},
        {"profiles unchanged", [](frmSettings& d) { d.butProfiles->click(); }, false, frmSettings::OtherDialog},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto [result, mode] = f.run(c.script);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(mode, c.mode);
        // Reloaded on each round, so a 77 that had been saved by mistake would be noticed.
        f.project().ReloadSettings();
        EXPECT_EQ(f.project().BackupCount(), before);
    }
    // After a change Profiles asks: No writes nothing, Yes writes and saves first.
    auto [r1, m1] = f.run([](frmSettings& d) { d.txtAmount->setText("77"); d.butProfiles->click(); },
                          [&f] { f.ui->expectMessage("Do you want to save the changes you made?", platform::ui::No); });
    // Answering No still leads to the other dialog, but with a false result, because the typed 77
    // was dropped.
    EXPECT_FALSE(r1);
    EXPECT_EQ(m1, frmSettings::OtherDialog);
    auto [r2, m2] = f.run([](frmSettings& d) { d.txtAmount->setText("77"); d.butProfiles->click(); },
                          [&f] { f.ui->expectMessage("Do you want to save the changes you made?", platform::ui::Yes); });
    EXPECT_TRUE(r2);
    EXPECT_EQ(m2, frmSettings::OtherDialog);
    f.project().ReloadSettings();
    // Only the Yes answer lets 77 reach the saved project.
    EXPECT_EQ(f.project().BackupCount(), 77);
}

// The whole exchange happens within a single Start call: the first OK raises the message for -5,
// the second closes the window with 5.
TEST(frmSettings, ARefusedFieldKeepsTheWindowOpen) {
    SettingsFixture f;
    auto [result, mode] = f.run([](frmSettings& d) {
        d.txtBackupDir->setText("/elsewhere");
        d.txtAmount->setText("-5");
        d.butOK->click();
        EXPECT_TRUE(d.isVisible() || d.result() == 0);
        // Corrected, it goes through.
        d.txtAmount->setText("5");
        d.butOK->click();
    }, [&f] { f.ui->expectMessage("Delete old backups when amount exceeds", platform::ui::OK); });
    EXPECT_TRUE(result);
    EXPECT_EQ(mode, frmSettings::Confirmed);
    EXPECT_EQ(f.project().BackupCount(), 5);
    // The folder typed before the refusal is kept in the window and written by the second OK.
    EXPECT_EQ(f.project().BackupFolder(), "/elsewhere");
}
