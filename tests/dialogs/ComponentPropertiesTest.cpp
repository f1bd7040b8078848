// The component properties dialog on a real project: its checks, the write of the row and its
// object file, Browse's import with the name question, the lock states and the window
// offscreen, with a second run holding the component.
#include "dialogs/ComponentChanges.h"
#include "dialogs/PropertyDialogs.h"
#include "dialogs/frmComponentProperties.h"
#include "PeerProcess.h"
#include "mainwindow/TransPicOCX.h"
#include "platform/grid/SpreadGrid.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectFiles.h"
#include "store/ProjectFixture.h"
#include "support/ScriptedInteraction.h"
#include "tree/NameRule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using dialogs::ComponentEntries;
using dialogs::ExternalMode;

// The cast is not checked at run time, so use this only in a handler queued for
// frmComponentProperties.
frmComponentProperties& asDialog(platform::ui::Form& f) { return static_cast<frmComponentProperties&>(f); }

// Calls the dialog, or the function behind its OK button, on the fixture's project and compares
// the stored rows afterwards. The entries tests need no window: they build a ComponentEntries,
// change it and hand it to ApplyComponentEntries.
class ComponentProperties : public lvtest::ProjectFixture {
protected:
    lvengine::EngineProject& project() { return *GlobalRoutines::objProject(); }
    dao::Recordset& components() { return *project().Components(); }
    dao::Recordset& scan() { return *project().ComponentsScan(); }
    int addComponent(const Fields& fields) { return add(project().Components(), fields); }
    // Opens a fresh snapshot on each call, so it reads the table itself and leaves the current
    // record of components() where the code under test put it.
    QString stored(int id, const QString& name) {
        auto rs = project().Database()->OpenRecordset(QStringLiteral("select * from Components where Id=%1;").arg(id),
                                                      dao::dbOpenSnapshot);
        const auto& f = rs->Fields(name);
        // Memo fields have to be read through ReadMemoField. All others come as text, so a boolean
        // is compared as "True" or "False".
        return f.Type() == dao::dbMemo ? GlobalRoutines::ReadMemoField(f) : f.AsText();
    }
    // Gives all fields of the record as text, in table order. Compared before and after, it shows
    // a change to any column, the lock columns included.
    QStringList row(int id) {
        auto rs = project().Database()->OpenRecordset(QStringLiteral("select * from Components where Id=%1;").arg(id),
                                                      dao::dbOpenSnapshot);
        QStringList values;
        for (int i = 0; i < rs->FieldCount(); ++i) values << rs->Fields(i).AsText();
        return values;
    }
    // Builds the entries as an untouched dialog would hold them, with nameAtLoad equal to the
    // name. The mode and the file record keep their defaults, so a test sets only what it is
    // about.
    ComponentEntries entriesOf(int id) {
        ComponentEntries e;
        e.id = id;
        e.name = e.nameAtLoad = stored(id, "Name");
        e.visibleInDebug = stored(id, "IsVisibleInDebug") == "True";
        e.removeTabs = stored(id, "RemoveTabCrLf") == "True";
        e.resources = stored(id, "Resources");
        e.isExternal = stored(id, "IsExternal") == "True";
        e.externalFile = stored(id, "ExternalFilename");
        e.defaultSyntax = stored(id, "DefaultSyntax").toInt();
        return e;
    }
    // The values differ from those in the rows the tests add, such as syntax 6 against 2 in
    // menu(), so a check can tell whether a value came from the file or from the row.
    ObjectFileRecord fileRecord(const QString& name, const QString& code) {
        ObjectFileRecord r;
        r.Name = name;
        r.Code = code;
        r.Description = "File description";
        r.Resources = "file.gif|%(_ServerPath)";
        r.DefaultSyntax = 6;
        r.RemoveTabCrLf = true;
        return r;
    }
    void writeComponentFile(const QString& path, const ObjectFileRecord& r) {
        ASSERT_TRUE(GlobalRoutines::WriteObjectFileRecord(vellumkit::VellumFileName(path), r, true));
    }
    // An internal component. Code and Type are not among the fields entriesOf fills, so a test can
    // check that applying entries leaves them alone.
    int menu() {
        return addComponent({{"Name", "Menu"}, {"Code", "<ul>row</ul>"}, {"IsVisibleInDebug", false},
                             {"DefaultSyntax", 2}, {"Resources", "a.gif|%(_ServerPath)"}, {"Type", 7}});
    }
};

TEST_F(ComponentProperties, ChecksRefuseInTheirOrderAndWriteNothing) {
    const int me = menu();
    // Gives the name check something to clash with.
    addComponent({{"Name", "Footer"}});
    const QStringList before = row(me);
    struct Case { const char* what; std::function<void(ComponentEntries&)> change; QString message; };
    const std::vector<Case> cases{
        {"empty name", [](auto& e) { e.name.clear(); }, "The component name contains illegal characters. Avoid these characters: " + tree::NameCharacterList()},
        {"pasted illegal name", [](auto& e) { e.name = "a%b"; }, "The component name contains illegal characters"},
        {"another's name in other case", [](auto& e) { e.name = "FOOTER"; }, "A component with this name already exists in the project."},
        {"external without a file", [](auto& e) { e.isExternal = true; e.externalFile.clear(); }, "Specify the external filename."},
    };
    for (const auto& c : cases) {
        lvtest::ScopedInteraction ui;
        ui->expectMessage(c.message);
        // Starts from the stored values each time, so every case has just its one mistake and the
        // message expected for it cannot come from another check.
        ComponentEntries e = entriesOf(me);
        c.change(e);
        EXPECT_FALSE(dialogs::ApplyComponentEntries(e, components(), scan())) << c.what;
        EXPECT_EQ(row(me), before) << c.what;
    }
    // A case-only rename of itself passes.
    lvtest::ScopedInteraction ui;
    ComponentEntries e = entriesOf(me);
    // Equal to the stored name except for case, as FOOTER was to the other component. The check
    // must leave out the record being edited, or changing the case of a name would be impossible.
    e.name = "MENU";
    EXPECT_TRUE(dialogs::ApplyComponentEntries(e, components(), scan()));
    EXPECT_EQ(stored(me, "Name"), "MENU");
}

TEST_F(ComponentProperties, OkWritesItsFieldsLeavesTheTypeAndWritesTheFileAfterTheCommit) {
    const int me = menu();
    ComponentEntries e = entriesOf(me);
    e.name = "Navigation";
    e.visibleInDebug = false;
    e.removeTabs = true;
    e.resources = "b.gif|%(_ServerPath)img";
    e.isExternal = true;
    // A bare name is taken relative to the project folder, which is why the file is looked for in
    // dir below.
    e.externalFile = "nav.lmvc";
    e.defaultSyntax = 7;
    e.mode = ExternalMode::Export;
    lvtest::ScopedInteraction ui;
    ASSERT_TRUE(dialogs::ApplyComponentEntries(e, components(), scan()));
    const std::vector<std::pair<QString, QString>> expected{
        {"Name", "Navigation"}, {"IsVisibleInDebug", "False"}, {"RemoveTabCrLf", "True"}, {"IsExternal", "True"},
        {"Resources", "b.gif|%(_ServerPath)img"}, {"ExternalFilename", "nav.lmvc"}, {"DefaultSyntax", "7"},
        {"Type", "7"}, {"Code", "<ul>row</ul>"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(stored(me, name), value) << name.toStdString();
    // The entries set no code here, so the code in the file must have come from the row, while the
    // syntax 7 is the newly entered one.
    const auto file = GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(dir.filePath("nav.lmvc")), true);
    ASSERT_TRUE(file.bValid);
    EXPECT_EQ(file.Code, "<ul>row</ul>");
    EXPECT_EQ(file.DefaultSyntax, 7);
    // 0 means that no transaction is left open after the call.
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

TEST_F(ComponentProperties, TheExternalFileFollowsTheModeAndUnlinkingAsksFirst) {
    const QString path = dir.filePath("menu.lmvc");
    const int me = addComponent({{"Name", "Menu"}, {"Code", "stale cached code"}, {"IsExternal", true},
                                 {"ExternalFilename", "menu.lmvc"}});
    struct Case {
        const char* what;
        ObjectFileRecord file;
        ExternalMode mode;
        bool valid;
        QString rowCode;
        QString fileCode;
    };
    const std::vector<Case> cases{
        {"not browsed: the file's code comes into the row", fileRecord("Menu", "<p>file</p>"), ExternalMode::None, true,
         "<p>file</p>", "<p>file</p>"},
        {"import", fileRecord("Menu", "<p>imported</p>"), ExternalMode::Import, true, "<p>imported</p>", "<p>imported</p>"},
        {"an invalid import makes the row internal", fileRecord("Menu", "x"), ExternalMode::Import, false, "<p>imported</p>", "x"},
    };
    // The cases share one row and build on each other, so their order matters. The third expects
    // the code the second imported, since the "x" of an invalid file must not reach the row. It
    // also leaves the row internal, which is why it comes last.
    for (const auto& c : cases) {
        writeComponentFile(path, c.file);
        ComponentEntries e = entriesOf(me);
        e.isExternal = true;
        e.externalFile = "menu.lmvc";
        e.mode = c.mode;
        e.fileRecord = c.file;
        // Set by hand: the file on disk is written properly in all cases, and this flag alone
        // makes the import invalid.
        e.fileRecord.bValid = c.valid;
        lvtest::ScopedInteraction ui;
        ASSERT_TRUE(dialogs::ApplyComponentEntries(e, components(), scan())) << c.what;
        EXPECT_EQ(stored(me, "Code"), c.rowCode) << c.what;
        // An import that is not valid unlinks the row even though the entries ask for an external
        // component.
        EXPECT_EQ(stored(me, "IsExternal"), c.valid ? "True" : "False") << c.what;
        // In none of these modes is the file itself changed.
        EXPECT_EQ(GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(path), true).Code, c.fileCode) << c.what;
    }
    // Unlinking: No keeps the file, Yes removes it once the row is internal.
    for (const auto answer : {platform::ui::No, platform::ui::Yes}) {
        // Written again in each round, so the answer Yes has a file to remove and No has one to
        // keep.
        writeComponentFile(path, fileRecord("Menu", "code"));
        auto& rs = components();
        // The last case above and the first round of this loop both leave the row internal. It has
        // to be external again before the entries are read, or there would be nothing to unlink.
        rs.Seek("=", {me});
        rs.Edit();
        rs.Fields("IsExternal").setValue(true);
        rs.Update();
        ComponentEntries e = entriesOf(me);
        e.isExternal = false;
        lvtest::ScopedInteraction ui;
        ui->expectMessage("Remove external file?", answer);
        ASSERT_TRUE(dialogs::ApplyComponentEntries(e, components(), scan()));
        EXPECT_EQ(stored(me, "IsExternal"), "False");
        // The row becomes internal with either answer; the answer decides only about the file.
        EXPECT_EQ(QFile::exists(path), answer == platform::ui::No);
    }
}

TEST_F(ComponentProperties, MissingAndDeletedRowsAreToldAndNothingIsWritten) {
    lvtest::ScopedInteraction ui;
    ui->expectMessage("This object cannot be found");
    // No record has this id. The call has to end with the message and an empty result, without
    // opening the dialog, for which no handler is queued.
    EXPECT_EQ(frmComponentProperties::SetProperties(999, components(), false), "");
    const int me = menu();
    ComponentEntries e = entriesOf(me);
    e.name = "Renamed";
    // The entries were taken before the deletion, as when the record disappears while the dialog
    // is open.
    components().Seek("=", {me});
    components().Delete();
    ui->expectMessage("This object was deleted by another process.");
    EXPECT_FALSE(dialogs::ApplyComponentEntries(e, components(), scan()));
    // The early way out must not leave a transaction open either.
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

TEST_F(ComponentProperties, TheDialogLoadsTheRowAndOkAppliesTheNameUnderThisRunsLock) {
    const int me = menu();
    // Both paths name the same folder with different slashes. The list of paths in the grid has to
    // fold them into the single entry \shop.
    add(project().Templates(), {{"Name", "Home"}, {"Path", "/shop"}, {"Type", 0}});
    add(project().Templates(), {{"Name", "Other"}, {"Path", "\\shop"}, {"Type", 0}});
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmComponentProperties", [&](platform::ui::Form& f) {
        auto& d = asDialog(f);
        EXPECT_EQ(d.windowTitle(), "Component Properties");
        // Read while the dialog is open: the row carries this run's lock, and the next check shows
        // that no transaction stays open while the user is busy.
        EXPECT_EQ(stored(me, "UserProcessId"), "this-run");
        EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
        EXPECT_EQ(d.txtComponentName->text(), "Menu");
        EXPECT_EQ(d.cmbDefaultSyntax->currentIndex(), 2);
        // The box is hidden but still loaded, so that OK can write its value back unchanged.
        EXPECT_FALSE(d.chkVisibleInDebug->isVisibleTo(&d));
        EXPECT_FALSE(d.chkVisibleInDebug->isChecked());
        // Browse is only for external components, and this one is internal.
        EXPECT_FALSE(d.butBrowse->isEnabled());
        EXPECT_EQ(d.ssResources->cellText(1, 1), "a.gif");
        // TypeComboBoxList belongs to the current cell, so column and row have to be set before it
        // is read.
        d.ssResources->setCol(2);
        d.ssResources->setRow(1);
        EXPECT_EQ(d.ssResources->TypeComboBoxList(), "%(_ServerPath)\t\\shop");
        // The blank is dropped while typing, as names may not contain it, so " Bar" turns Menu
        // into MenuBar.
        QTest::keyClicks(d.txtComponentName, " Bar");
        EXPECT_EQ(d.txtComponentName->text(), "MenuBar");
        QSignalSpy help(&d, &frmComponentProperties::helpRequested);
        // Announced before the key press. The signal still has to be sent, with the context id of
        // the dialog, although there is no help to show.
        ui->expectMessage("The help files cannot be found.");
        QTest::keyClick(d.txtComponentName, Qt::Key_F1);
        ASSERT_EQ(help.count(), 1);
        EXPECT_EQ(help.front().front().toInt(), 135);
        d.butOK->click();
    });
    dialogs::PropertyDialogs dialogs;
    EXPECT_TRUE(dialogs.Serves(tree::IPropertyDialogs::Entry::Component));
    // Goes through the interface the tree uses rather than the form directly. The return value is
    // the new name, and an empty string would mean that nothing was applied.
    EXPECT_EQ(dialogs.SetComponentProperties(me, components(), false), "MenuBar");
    EXPECT_EQ(stored(me, "Name"), "MenuBar");
    EXPECT_EQ(stored(me, "IsVisibleInDebug"), "False");  // passed through
    // The lock is released once the dialog is done.
    EXPECT_EQ(stored(me, "UserProcessId"), "");
    // The shared recordset has to stand on the edited component when the call returns.
    EXPECT_EQ(components().Fields("Id").AsLong(), me);
}

TEST_F(ComponentProperties, CancelAndTheCloseBoxLeaveTheRowAsItWas) {
    const int me = menu();
    const QStringList before = row(me);
    for (const bool closeBox : {false, true}) {
        lvtest::ScopedInteraction ui;
        ui->expectModal("frmComponentProperties", [&](platform::ui::Form& f) {
            auto& d = asDialog(f);
            d.txtComponentName->setText("Changed");
            // In the other round the handler returns without pressing a button. The outcome has to
            // be the same as for Cancel.
            if (!closeBox) d.butCancel->click();
        });
        EXPECT_EQ(frmComponentProperties::SetProperties(me, components(), false), "");
        // All columns are compared, so a lock left behind would show here too.
        EXPECT_EQ(row(me), before);
    }
}

TEST_F(ComponentProperties, AReadableFileGivesTheFileHeldFieldsAndBrowseImportsAskingForTheName) {
    const QString path = dir.filePath("menu.lmvc");
    writeComponentFile(path, fileRecord("Menu", "<p>file</p>"));
    const QString other = dir.filePath("other.lmvc");
    writeComponentFile(other, fileRecord("FromFile", "<p>other</p>"));
    // The row has values of its own, syntax 1 and row.gif. As the file can be read, the dialog has
    // to show the file's 6 and file.gif instead.
    const int me = addComponent({{"Name", "Menu"}, {"IsExternal", true}, {"ExternalFilename", "menu.lmvc"},
                                 {"DefaultSyntax", 1}, {"Resources", "row.gif"}});
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmComponentProperties", [&](platform::ui::Form& f) {
        auto& d = asDialog(f);
        EXPECT_TRUE(d.chkIsExternal->isChecked());
        EXPECT_TRUE(d.butBrowse->isEnabled());
        EXPECT_EQ(d.cmbDefaultSyntax->currentIndex(), 6);
        EXPECT_TRUE(d.chkRemoveTabsAndLinefeeds->isChecked());
        EXPECT_EQ(d.ssResources->cellText(1, 1), "file.gif");
        EXPECT_EQ(d.labAccessRights->text(), "File access rights: read/write");
        // The name question comes also for an equal name; No keeps the box.
        ui->expectFile(QStringList{other});
        ui->expectMessage("Do you want to use the code stored in this external object?", platform::ui::Yes);
        ui->expectMessage("Overwrite the name with the name stored in the external component?", platform::ui::No);
        d.butBrowse->click();
        EXPECT_EQ(d.externalMode(), ExternalMode::Import);
        // No keeps the name that was in the box, yet the code is imported all the same and the
        // mode stays Import.
        EXPECT_EQ(d.txtComponentName->text(), "Menu");
        // A file in the project folder is shown by its bare name, although the file dialog gave
        // the full path.
        EXPECT_EQ(d.txtExternalSource->text(), "other.lmvc");
        // An empty name box is not asked about and OK then refuses it.
        d.txtComponentName->clear();
        // Only the question about the code is announced this time, so a question about the name
        // would be one too many.
        ui->expectFile(QStringList{other});
        ui->expectMessage("Do you want to use the code stored in this external object?", platform::ui::Yes);
        d.butBrowse->click();
        EXPECT_EQ(d.txtComponentName->text(), "");
        ui->expectMessage("The component name contains illegal characters");
        // The refusal leaves the dialog open, so the handler can go on and correct the name.
        d.butOK->click();
        ui->expectFile(QStringList{other});
        ui->expectMessage("Do you want to use the code stored in this external object?", platform::ui::Yes);
        d.txtComponentName->setText("x");
        ui->expectMessage("Overwrite the name with the name stored in the external component?", platform::ui::Yes);
        d.butBrowse->click();
        // Yes replaces the typed name with the one stored in the file, and OK then writes it.
        EXPECT_EQ(d.txtComponentName->text(), "FromFile");
        d.butOK->click();
    });
    EXPECT_EQ(frmComponentProperties::SetProperties(me, components(), false), "FromFile");
    // The imported code reaches the row together with the new file name.
    EXPECT_EQ(stored(me, "Code"), "<p>other</p>");
    EXPECT_EQ(stored(me, "ExternalFilename"), "other.lmvc");
}

TEST_F(ComponentProperties, AnotherRunsLockOpensReadOnlyAndTheIconChangesNothing) {
    const int me = menu();
    // A second process on the same project file, so the lock below really comes from outside this
    // run.
    lvtest::PeerProcess peer(project().ProjectFile().FullPath(), true);
    ASSERT_EQ(peer.sql(QStringLiteral("update Components set UserProcessId='other-run', UserName='Mia' where Id=%1").arg(me)),
              "ok 1");
    // Taken after the foreign lock was set, so the comparison at the end also shows that closing
    // the dialog did not clear it.
    const QStringList before = row(me);
    lvtest::ScopedInteraction ui;
    // The name comes from the UserName column of the lock. The message is told first, and the
    // dialog then opens all the same.
    ui->expectMessage("This object is currently edited by Mia");
    ui->expectModal("frmComponentProperties", [&](platform::ui::Form& f) {
        auto& d = asDialog(f);
        for (QWidget* w : std::initializer_list<QWidget*>{d.butOK, d.chkIsExternal, d.picExternal, d.butBrowse,
                                                          d.cmbDefaultSyntax, d.butAddResources, d.butRemoveRow,
                                                          d.chkRemoveTabsAndLinefeeds})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // Read-only rather than disabled, unlike the controls above.
        EXPECT_TRUE(d.txtComponentName->isReadOnly());
        // The signal is sent directly, since a disabled widget gets no mouse clicks. The handler
        // behind it has to respect the lock on its own.
        emit d.picExternal->Click();
        EXPECT_FALSE(d.chkIsExternal->isChecked());
        // Cancel and Help are the buttons that stay usable in this state.
        EXPECT_TRUE(d.butCancel->isEnabled());
        EXPECT_TRUE(d.butHelp->isEnabled());
        d.butCancel->click();
    });
    EXPECT_EQ(frmComponentProperties::SetProperties(me, components(), false), "");
    EXPECT_EQ(row(me), before);
}

}  // namespace
