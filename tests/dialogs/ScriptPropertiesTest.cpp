// The publication-script dialog on a real project.
#include "dialogs/PropertyDialogs.h"
#include "dialogs/frmScriptProperties.h"
#include "PeerProcess.h"
#include "store/ProjectFixture.h"
#include "support/ScriptedInteraction.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Runs the publication script dialog against rows in a real Templates table. A test adds rows,
// queues the expected messages and a handler for the form, and then opens the dialog by row id;
// afterwards it reads the columns back to see what was written. The call returns the new name, or
// an empty string when nothing was applied. The last test also lets a second process mark the row
// as its own.
class ScriptProperties : public lvtest::ProjectFixture {
protected:
    int addRow(const Fields& fields) { return add(GlobalRoutines::objProject()->Templates(), fields); }
    QString stored(int id, const QString& field) {
        // Opens a new snapshot for each read, so the value comes from the table and not from a
        // recordset the dialog has used.
        auto rs = GlobalRoutines::objProject()->Database()->OpenRecordset(
            QStringLiteral("select %1 from Templates where Id=%2;").arg(field).arg(id), dao::dbOpenSnapshot);
        return rs->Fields(0).AsText();
    }
    frmScriptProperties& as(platform::ui::Form& f) { return static_cast<frmScriptProperties&>(f); }
};

TEST_F(ScriptProperties, ChecksThenWritesNameAndExposeOnly) {
    GlobalRoutines::objProject()->setTagStart("_+");  // not refused by typing
    // Gives the "HOME" case below something to collide with: a template's name also blocks a
    // script, whatever its case.
    addRow({{"Name", "Home"}, {"Type", 0}});
    const int me = addRow({{"Name", "Publish"}, {"Type", 1}, {"Code", "code"}, {"ExposeInExternalEngine", false}});
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmScriptProperties", [&](platform::ui::Form& f) {
        auto& d = as(f);
        EXPECT_EQ(d.windowTitle(), "Publication Script Properties");
        struct Case { QString name; QString message; };
        // A refused OK leaves the dialog open, so one handler can try all three names in turn.
        // Each message is queued before the click that raises it.
        for (const Case& c : std::vector<Case>{{"", "The name of the publication script is not valid."},
                                               {"a_+b", "The name of the publication script is not valid."},
                                               {"HOME", "A template or publication script with that name already exists."}}) {
            d.txtName->setText(c.name);
            ui->expectMessage(c.message);
            d.butOK->click();
        }
        d.txtName->setText("PUBLISH");  // only the case changes
        d.chkExpose->setChecked(true);
        d.butOK->click();
    });
    dialogs::PropertyDialogs dialogs;
    EXPECT_EQ(dialogs.SetScriptProperties(me, false), "PUBLISH");
    EXPECT_EQ(stored(me, "Name"), "PUBLISH");
    EXPECT_EQ(stored(me, "ExposeInExternalEngine"), "True");
    EXPECT_EQ(stored(me, "Code"), "code");
    // The edit lock is empty again once the dialog has closed.
    EXPECT_EQ(stored(me, "UserProcessId"), "");
}

TEST_F(ScriptProperties, MissingRowCancelCloseBoxAndAnotherRunsLock) {
    {
        // The block ends this ScopedInteraction before the next one is created.
        lvtest::ScopedInteraction ui;
        ui->expectMessage("This publication script cannot be found in the project database.");
        EXPECT_EQ(frmScriptProperties::SetProperties(999, false), "");
    }
    const int me = addRow({{"Name", "Publish"}, {"Type", 1}});
    // First Cancel, then closing without a button; both must drop the typed name.
    for (const bool closeBox : {false, true}) {
        lvtest::ScopedInteraction ui;
        ui->expectModal("frmScriptProperties", [&](platform::ui::Form& f) {
            as(f).txtName->setText("Other");
            if (!closeBox) as(f).butCancel->click();
        });
        EXPECT_EQ(frmScriptProperties::SetProperties(me, false), "");
        EXPECT_EQ(stored(me, "Name"), "Publish");
    }
    lvtest::PeerProcess peer(GlobalRoutines::objProject()->ProjectFile().FullPath(), true);
    // Writes the lock columns as another run would. The "ok 1" reply gives the number of rows
    // changed.
    ASSERT_EQ(peer.sql(QStringLiteral("update Templates set UserProcessId='other-run', UserName='Mia' where Id=%1").arg(me)),
              "ok 1");
    lvtest::ScopedInteraction ui;
    // The dialog still opens after the warning, but its fields and OK are disabled.
    ui->expectMessage("This object is currently edited by Mia");
    ui->expectModal("frmScriptProperties", [&](platform::ui::Form& f) {
        EXPECT_FALSE(as(f).butOK->isEnabled());
        EXPECT_FALSE(as(f).txtName->isEnabled());
        EXPECT_FALSE(as(f).chkExpose->isEnabled());
        EXPECT_TRUE(as(f).butCancel->isEnabled());
    });
    EXPECT_EQ(frmScriptProperties::SetProperties(me, false), "");
    // Closing must not clear a lock that belongs to another run.
    EXPECT_EQ(stored(me, "UserProcessId"), "other-run");
}

}  // namespace
