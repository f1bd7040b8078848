// The template folder dialog on a real project, with a second run changing the row.
#include "dialogs/FolderChanges.h"
#include "dialogs/frmFolderProperties.h"
#include "PeerProcess.h"
#include "store/ProjectFixture.h"
#include "support/ScriptedInteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using dialogs::FolderValues;

// These tests check when a forced location counts as new, first as a plain function on values
// before and after, then through the real dialog. SetProperties runs the dialog, returns the
// folder's name and fills in the forced flag and the path. The handler given to expectModal plays
// the user while that call is running, so it is registered before it. What was really written is
// then read back from the row with a separate query.
TEST(FolderForce, ChangedToTrueOnlyForANewlyForcedOrMovedLocation) {
    // The values stand in the order name, location, force.
    struct Case { FolderValues before, after; bool changed; };
    // The result is true when force is on afterwards and either was off before or the location
    // differs. A new name alone, as from F to G at \a, does not count.
    const std::vector<Case> cases{
        {{"F", "\\a", false}, {"F", "\\a", true}, true},   // ticked
        {{"F", "\\a", true}, {"F", "\\b", true}, true},    // moved
        {{"F", "\\a", true}, {"G", "\\a", true}, false},   // renamed only
        {{"F", "\\a", true}, {"F", "\\a", false}, false},  // unticked
        {{"F", "", false}, {"F", "", false}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(dialogs::ForceChangedToTrue(c.before, c.after), c.changed);
}

class FolderProperties : public lvtest::ProjectFixture {
protected:
    int folder(const Fields& fields) { return add(GlobalRoutines::objProject()->TemplateFolders(), fields); }
    // It opens a new snapshot at each call, so it shows what is in the database now and not what
    // the dialog holds. The tests pass ids of rows they have added.
    FolderValues stored(int id) {
        auto rs = GlobalRoutines::objProject()->Database()->OpenRecordset(
            QStringLiteral("select * from TemplateFolders where Id=%1;").arg(id), dao::dbOpenSnapshot);
        return dialogs::ReadFolder(*rs);
    }
    frmFolderProperties& as(platform::ui::Form& f) { return static_cast<frmFolderProperties&>(f); }
};

TEST_F(FolderProperties, OkStoresNameLocationAndForceAndTellsANewlyForcedLocation) {
    // This template supplies the first entry of the location list: its stored /shop is shown there
    // as \shop.
    add(GlobalRoutines::objProject()->Templates(), {{"Name", "T"}, {"Path", "/shop"}, {"Type", 0}});
    const int id = folder({{"Name", "News"}, {"DefaultPath", "\\news"}, {"ForceMembers", false}});
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmFolderProperties", [&](platform::ui::Form& f) {
        auto& d = as(f);
        EXPECT_EQ(d.windowTitle(), "Folder Properties");
        EXPECT_EQ(d.txtName->text(), "News");
        EXPECT_EQ(d.cmbDefaultLocation->currentText(), "\\news");
        EXPECT_EQ(d.cmbDefaultLocation->itemText(0), "\\shop");
        EXPECT_TRUE(d.chkForce->isEnabled());
        d.txtName->clear();
        // An empty name blocks OK; the next step fills it again so that the later click works.
        EXPECT_FALSE(d.butOK->isEnabled());
        d.txtName->setText("Latest");
        // Characters not allowed in a location are dropped while typing: \la<test| loses < and |
        // and becomes \latest.
        d.cmbDefaultLocation->setEditText("\\la<test|");
        EXPECT_EQ(d.cmbDefaultLocation->currentText(), "\\latest");
        d.chkForce->setChecked(true);
        d.butOK->click();
    });
    bool forced = false;
    QString path;
    EXPECT_EQ(frmFolderProperties::SetProperties(id, forced, path), "Latest");
    // Force went from off to on at a location that is not empty, so it is reported as new.
    EXPECT_TRUE(forced);
    EXPECT_EQ(path, "\\latest");
    EXPECT_EQ(stored(id), (FolderValues{"Latest", "\\latest", true}));
}

TEST_F(FolderProperties, AnEmptiedLocationStoresNoForceAndCancelChangesNothing) {
    const int id = folder({{"Name", "News"}, {"DefaultPath", "\\news"}, {"ForceMembers", true}});
    {
        lvtest::ScopedInteraction ui;
        ui->expectModal("frmFolderProperties", [&](platform::ui::Form& f) {
            auto& d = as(f);
            EXPECT_TRUE(d.chkForce->isChecked());
            d.cmbDefaultLocation->setEditText("");
            EXPECT_FALSE(d.chkForce->isEnabled());
            // The tick stays while the box is disabled, so the False stored below comes from the
            // empty location and not from the box.
            EXPECT_TRUE(d.chkForce->isChecked());
            d.butOK->click();
        });
        // It starts as true so that the check below proves the call sets it to false.
        bool forced = true;
        QString path = "x";
        EXPECT_EQ(frmFolderProperties::SetProperties(id, forced, path), "News");
        EXPECT_FALSE(forced);
        EXPECT_EQ(stored(id), (FolderValues{"News", "", false}));
    }
    // The first round presses Cancel, the second leaves the handler without pressing a button.
    // Both must keep the row as the first half of the test left it, with an empty location and no
    // force.
    for (const bool closeBox : {false, true}) {
        lvtest::ScopedInteraction ui;
        ui->expectModal("frmFolderProperties", [&](platform::ui::Form& f) {
            as(f).txtName->setText("Other");
            as(f).cmbDefaultLocation->setEditText("\\x");
            as(f).chkForce->setChecked(true);
            if (!closeBox) as(f).butCancel->click();
        });
        bool forced = true;
        QString path;
        EXPECT_EQ(frmFolderProperties::SetProperties(id, forced, path), "News");
        EXPECT_FALSE(forced);
        EXPECT_EQ(stored(id), (FolderValues{"News", "", false}));
    }
}

TEST_F(FolderProperties, ARowAnotherRunChangedMeanwhileIsLeftAloneAndAForceByTheOtherRunIsNotReported) {
    const int id = folder({{"Name", "News"}, {"DefaultPath", "\\news"}, {"ForceMembers", false}});
    // The second process works on the same project file, so its update reaches the row that the
    // dialog is about to edit.
    lvtest::PeerProcess peer(GlobalRoutines::objProject()->ProjectFile().FullPath(), true);
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmFolderProperties", [&](platform::ui::Form& f) {
        // The update comes after the dialog has opened and before OK, which is the moment when the
        // dialog's values become stale. If it failed, the rest would prove nothing, so it is an
        // ASSERT.
        ASSERT_EQ(peer.sql(QStringLiteral("update TemplateFolders set ForceMembers=1, DefaultPath='\\theirs' where Id=%1").arg(id)),
                  "ok 1");
        as(f).txtName->setText("Mine");
        ui->expectMessage("This object was deleted by another process.");
        as(f).butOK->click();
        // The refused OK leaves the dialog open, so Cancel is needed to end it.
        as(f).butCancel->click();
    });
    bool forced = true;
    QString path;
    EXPECT_EQ(frmFolderProperties::SetProperties(id, forced, path), "News");
    EXPECT_FALSE(forced);  // forced by the other run, not by this dialog
    // The path comes from the row as it is now; the dialog had opened with \news.
    EXPECT_EQ(path, "\\theirs");
    // The name Mine was not written, and the other process's location and force both survived.
    EXPECT_EQ(stored(id), (FolderValues{"News", "\\theirs", true}));
}

TEST_F(FolderProperties, AMissingFolderIsToldAndNoWindowOpens) {
    lvtest::ScopedInteraction ui;
    ui->expectMessage("The folder cannot be found. Another process might have removed it from the project database.");
    bool forced = true;
    QString path;
    // No row has this id in the test project, so the call gives back an empty name and sets the
    // flag to false.
    EXPECT_EQ(frmFolderProperties::SetProperties(4711, forced, path), "");
    EXPECT_FALSE(forced);
}

}  // namespace
