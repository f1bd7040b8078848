// The Set Multiple Properties windows offscreen on a real project, every box answered by
// the scripted interaction.
#include "dialogs/PropertyDialogs.h"
#include "dialogs/frmComponentProperties.h"
#include "dialogs/frmSetMultipleComponentProperties.h"
#include "dialogs/frmSetMultipleResourceProperties.h"
#include "dialogs/frmSetMultipleTemplateProperties.h"
#include "dialogs/frmTemplateProperties.h"
#include "mainwindow/TransPicOCX.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/ui/Twips.h"
#include "relations/frmUpdateReport.h"
#include "store/ProjectFixture.h"
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"
#include "mainwindow/frmGetPath.h"
#include "platform/ui/BusyCursor.h"
#include "tree/IPropertyDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using commoncontrols::Node;
using platform::ui::Form;

// The fixture builds a small template tree, and the tests drive the modal windows over it from
// inside expectModal handlers, then mostly check the database once Show has returned. Home lies at
// the top, Cart in Shop, Form in Shop\Forms and Pinned in a folder that forces \fixed; the script
// has another type and must stay out of the template window. The ids kept in the fields give both
// the tree keys used for ticking and the rows used for checking. A window opened by a click inside
// a handler needs its own expectation registered before that click.
class MultipleProperties : public lvtest::ProjectFixture {
protected:
    // The base set-up goes first because the project is dereferenced right after it. Shop is added
    // before Forms, which needs its id as parent.
    void SetUp() override {
        ProjectFixture::SetUp();
        auto& project = *GlobalRoutines::objProject();
        shop = add(project.TemplateFolders(), {{"Name", "Shop"}, {"FolderId", 0}});
        forms = add(project.TemplateFolders(), {{"Name", "Forms"}, {"FolderId", shop}});
        forced = add(project.TemplateFolders(),
                     {{"Name", "Forced"}, {"FolderId", 0}, {"DefaultPath", "\\fixed"}, {"ForceMembers", true}});
        home = add(project.Templates(), {{"Name", "Home"}, {"Type", 0}, {"Path", "\\"}});
        cart = add(project.Templates(), {{"Name", "Cart"}, {"Type", 0}, {"FolderId", shop}, {"Path", "/shop"}});
        // Form gets no path, so an empty path later shows that a run has left it alone.
        form = add(project.Templates(), {{"Name", "Form"}, {"Type", 0}, {"FolderId", forms}});
        pinned = add(project.Templates(), {{"Name", "Pinned"}, {"Type", 0}, {"FolderId", forced}, {"Path", "\\fixed"}});
        script = add(project.Templates(), {{"Name", "Publish"}, {"Type", 1}});
        // The tree code is given the address of a member of this fixture. TearDown takes it back
        // before the member is destroyed.
        tree::setPropertyDialogs(&propertyDialogs);
    }
    void TearDown() override {
        tree::setPropertyDialogs(nullptr);
        ProjectFixture::TearDown();
    }
    // The cast is unchecked, so it may be used only in a handler registered under this window's
    // name.
    static frmSetMultipleTemplateProperties& templates(Form& f) {
        return static_cast<frmSetMultipleTemplateProperties&>(f);
    }
    // Setting the check state through the model lets the window react to the tick, for example by
    // passing it on to the nodes below.
    static void tick(commoncontrols::TreeView& tvw, const QString& key, bool on) {
        // As the user's click on the box does it.
        tvw.model()->setData(tvw.indexOf(tvw.find(key)), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    // Nodes are counted from 1 up to and including Count. The keys are sorted as text, so folder
    // keys, which begin with m, come before template keys, which begin with t.
    static QStringList tickedKeys(commoncontrols::TreeView& tvw) {
        QStringList keys;
        for (int i = 1; i <= tvw.Count(); ++i)
            if (tvw.Nodes(i)->Checked()) keys << tvw.Nodes(i)->Key();
        keys.sort();
        return keys;
    }
    // A missing row gives the text <gone>, so a test can check a deletion with the same call that
    // reads a field.
    QString stored(int id, const QString& field) {
        auto rs = GlobalRoutines::objProject()->Database()->OpenRecordset(
            QStringLiteral("select * from Templates where Id=%1;").arg(id), dao::dbOpenSnapshot);
        return rs->Eof() ? QStringLiteral("<gone>") : rs->Fields(field).AsText();
    }
    // The tree key of a template: id 3 gives tId=3. Folders have their own form below, where id 3
    // gives mapt3, so a folder and a template with equal ids do not clash.
    QString key(int id) const { return QStringLiteral("tId=%1").arg(id); }
    QString folderKey(int id) const { return QStringLiteral("mapt%1").arg(id); }

    dialogs::PropertyDialogs propertyDialogs;
    int shop = 0, forms = 0, forced = 0, home = 0, cart = 0, form = 0, pinned = 0, script = 0;
};

TEST_F(MultipleProperties, TheTreeShowsTheSectionAndTickingAFolderTicksEverythingBelowIt) {
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmSetMultipleTemplateProperties", [&](Form& f) {
        auto& d = templates(f);
        auto& tvw = *d.tvwTemplates;
        EXPECT_EQ(d.windowTitle(), "Set Multiple Template Properties");
        EXPECT_EQ(tvw.objectName(), "tvwTemplates");
        EXPECT_EQ(tvw.Nodes("project")->Text(), "Project.lmd");
        EXPECT_TRUE(tvw.Nodes("project")->Bold());
        EXPECT_EQ(tvw.SelectedItem()->Key(), "templates");
        // The script is in the same table but has Type 1, so it gets no node here.
        EXPECT_EQ(tvw.find(key(script)), nullptr);
        // The path joins the node texts from the root down. Its middle part, Shop\Forms, is what
        // IsSelected later gives back as folder names.
        EXPECT_EQ(tvw.Nodes(key(form))->FullPath(), "Project.lmd\\Templates\\Shop\\Forms\\Form");
        // isVisibleTo asks whether the button would show if the dialog did, so the answer does not
        // depend on the dialog being on the screen.
        EXPECT_FALSE(d.butSelect->isVisibleTo(&d));
        EXPECT_FALSE(d.butDeleteObjects->isVisibleTo(&d));

        // Four nodes get a tick: Shop itself, Forms, and the templates Cart and Form.
        tick(tvw, folderKey(shop), true);
        EXPECT_EQ(tickedKeys(tvw), QStringList({folderKey(shop), folderKey(forms), key(cart), key(form)}).mid(0));
        tick(tvw, folderKey(shop), false);  // clearing the folder leaves what lies below
        // Of the four ticks only that of Shop has gone.
        EXPECT_EQ(tickedKeys(tvw).size(), 3);
        // Shop is selected before the button is pressed; the three ticks still set all lie below
        // it.
        tvw.setSelectedItem(tvw.find(folderKey(shop)));
        d.butDeselect->click();
        EXPECT_TRUE(tickedKeys(tvw).isEmpty());
        tick(tvw, key(home), true);  // an object ticks itself alone
        EXPECT_EQ(tickedKeys(tvw), QStringList({key(home)}));
        tick(tvw, "project", true);
        // A tick on the root reaches every node of the tree.
        EXPECT_EQ(tickedKeys(tvw).size(), tvw.Count());
        QStringList folders;
        // Besides its answer the call fills the list with the folders around the template, the
        // outermost first.
        EXPECT_TRUE(d.IsSelected(form, folders));
        EXPECT_EQ(folders, QStringList({"Shop", "Forms"}));
        // Even with everything ticked the script does not count as selected, because it has no
        // node.
        EXPECT_FALSE(d.IsSelected(script, folders));
        d.butCancel->click();
    });
    frmSetMultipleTemplateProperties::Show();
    // Cancel came while the whole tree was ticked, and the stored path is still the one from
    // SetUp.
    EXPECT_EQ(stored(cart, "Path"), "/shop");
}

TEST_F(MultipleProperties, TheBoxesFollowTheirClickRulesAndResetBringsTheFieldsBack) {
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmSetMultipleTemplateProperties", [&](Form& f) {
        auto& d = templates(f);
        // The counter boxes: cleared, ticked, grey, cleared.
        const Qt::CheckState cycle[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked, Qt::Unchecked};
        for (QCheckBox* box : {d.chkTabs, d.chkAddParameters, d.chkExpose}) {
            EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
            for (const auto state : cycle) {
                box->click();
                EXPECT_EQ(box->checkState(), state) << box->objectName().toStdString();
            }
        }
        // The secure box leaves grey once and then only toggles.
        EXPECT_EQ(d.chkIsSecure->checkState(), Qt::PartiallyChecked);
        // The first click out of grey ticks this box, while the counter boxes above go to cleared.
        // After that grey cannot be reached by clicking.
        for (const auto state : {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked}) {
            d.chkIsSecure->click();
            EXPECT_EQ(d.chkIsSecure->checkState(), state);
        }
        // The export box locks and unlocks its controls.
        struct Step {
            Qt::CheckState state;
            bool open;
        };
        // Grey locks the controls just as cleared does; they are open in the ticked state alone.
        // The three clicks end at grey again.
        for (const Step& s : {Step{Qt::Unchecked, false}, Step{Qt::Checked, true}, Step{Qt::PartiallyChecked, false}}) {
            d.chkIsExternal->click();
            EXPECT_EQ(d.chkIsExternal->checkState(), s.state);
            EXPECT_EQ(!d.txtExternalSource->isReadOnly(), s.open);
            EXPECT_EQ(d.butBrowse->isEnabled(), s.open);
            EXPECT_EQ(d.chkSubFolders->isEnabled(), s.open);
            // isHidden tells whether the label itself was hidden, whatever its parents do.
            EXPECT_EQ(!d.labNote->isHidden(), s.open);
        }
        // The loop ended at grey, so one click clears the box and a second one ticks it.
        d.chkIsExternal->click();
        d.chkIsExternal->click();  // ticked
        d.txtExternalSource->setText("/somewhere");
        d.optTypeServer->click();
        // The label of the default choice names the project's extension for server scripts once
        // the server type is chosen.
        EXPECT_EQ(d.optExtensionDefault->text(),
                  "&Use Default   (." + GlobalRoutines::objProject()->ServerScriptExtension() + ")");
        // The picture depends on two settings together, the server type and the ticked export box.
        EXPECT_EQ(d.picExternal->property("imageKey").toString(), "templateserverscriptexternal");
        d.optExtensionOther->click();
        EXPECT_FALSE(d.txtExtension->isReadOnly());
        d.txtExtension->setText("php");
        // These steps move further fields away from their reset values, so that the checks after
        // Reset have something to show.
        d.txtFilename->setText("x");
        d.cmbServerLocation->setEditText("\\y");
        d.cmbDefaultSyntax->setCurrentIndex(2);
        d.chkTabs->click();
        d.chkRemoveExisting->setChecked(true);

        d.butReset->click();
        EXPECT_EQ(d.chkIsExternal->checkState(), Qt::PartiallyChecked);
        // The export box goes back to grey, which locks the folder text again, but the text typed
        // there is kept.
        EXPECT_TRUE(d.txtExternalSource->isReadOnly());
        EXPECT_EQ(d.txtExternalSource->text(), "/somewhere");
        // Both buttons of a pair are off after Reset, a state that clicking does not give back
        // once one of them has been chosen.
        EXPECT_FALSE(d.optTypeNormal->isChecked() || d.optTypeServer->isChecked());
        EXPECT_FALSE(d.optExtensionDefault->isChecked() || d.optExtensionOther->isChecked());
        EXPECT_EQ(d.txtExtension->text(), "");
        EXPECT_EQ(d.txtFilename->text(), "");
        EXPECT_EQ(d.cmbServerLocation->currentText(), "");
        EXPECT_EQ(d.cmbDefaultSyntax->currentIndex(), 0);
        EXPECT_EQ(d.chkTabs->checkState(), Qt::PartiallyChecked);
        d.chkTabs->click();  // the counter stands at 3: the next click clears
        EXPECT_EQ(d.chkTabs->checkState(), Qt::Unchecked);
        // Its last click in the loop above left it cleared, and Reset did not turn it grey.
        EXPECT_EQ(d.chkIsSecure->checkState(), Qt::Unchecked);  // left alone
        EXPECT_TRUE(d.chkSubFolders->isChecked());
        // This tick was set just before Reset and survives it.
        EXPECT_TRUE(d.chkRemoveExisting->isChecked());
        d.butCancel->click();
    });
    frmSetMultipleTemplateProperties::Show();
}

// The checks come one after another: file name, extension, export folder, and whether that folder
// exists. Each step removes the cause of the last stop so that OK gets as far as the next check.
TEST_F(MultipleProperties, ThePreChecksStopOkBeforeAnythingIsWritten) {
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmSetMultipleTemplateProperties", [&](Form& f) {
        auto& d = templates(f);
        tick(*d.tvwTemplates, "project", true);
        d.txtFilename->setText("same");
        // The whole tree is ticked, so one file name would go to several templates. The answer No
        // ends the OK.
        ui->expectMessage("Setting the filename for multiple templates may result in documents being overwritten",
                          platform::ui::No);
        d.butOK->click();
        // Without this the question about the file name would come again at the next OK.
        d.txtFilename->clear();
        d.optExtensionOther->click();
        // The other extension is chosen while its text box is still empty.
        ui->expectMessage("Set the extension first.");
        d.butOK->click();
        d.optExtensionDefault->click();
        // Two clicks lead from grey over cleared to ticked, and the folder text is still empty.
        d.chkIsExternal->click();
        d.chkIsExternal->click();
        ui->expectMessage("Enter an export folder where external objects can be stored.");
        d.butOK->click();
        d.txtExternalSource->setText(dir.filePath("out"));
        // This test has not created the folder, and No refuses to create it, so OK stops here too.
        ui->expectMessage("The export folder does not exist, do you want to create it?", platform::ui::No);
        d.butOK->click();
        // The window must be usable again after a stopped OK.
        EXPECT_TRUE(d.isEnabled());
        d.butCancel->click();
    });
    frmSetMultipleTemplateProperties::Show();
    // The export box was ticked during the attempts, so a False here shows that no stopped OK
    // wrote its settings.
    for (int id : {home, cart, form}) {
        EXPECT_EQ(stored(id, "IsExternal"), "False");
        EXPECT_EQ(stored(id, "UseDefaultExtension"), "True");
    }
}

TEST_F(MultipleProperties, OkWritesTheTickedTemplatesAndReportsTheForcedLocations) {
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmSetMultipleTemplateProperties", [&](Form& f) {
        auto& d = templates(f);
        EXPECT_EQ(d.labServerPrefix->text(), GlobalRoutines::objProject()->ServerLocation());
        QStringList locations;
        for (int i = 0; i < d.cmbServerLocation->count(); ++i) locations << d.cmbServerLocation->itemText(i);
        // The list starts with an empty entry. Cart's /shop appears with a backslash, and \fixed
        // appears once although both Pinned and its folder have it.
        EXPECT_EQ(locations, QStringList({"", "\\", "\\fixed", "\\shop"}));
        tick(*d.tvwTemplates, "project", true);
        // Form is a single template, so this takes away its own tick and leaves all others.
        tick(*d.tvwTemplates, key(form), false);
        d.cmbServerLocation->setEditText("\\new<location>");
        d.optTypeServer->click();
        // The report opens during the OK click, so it is expected here, inside the outer handler.
        // Its one row is Pinned, whose folder forces the location.
        ui->expectModal("frmUpdateReport", [&](Form& r) {
            auto& report = static_cast<frmUpdateReport&>(r);
            EXPECT_EQ(report.windowTitle(), "Update Report");
            // The count is asserted first because the next lines read item 1.
            ASSERT_EQ(report.lvwTemplates->Count(), 1);
            EXPECT_EQ(report.lvwTemplates->Items(1)->Text(), "Pinned");
            EXPECT_EQ(report.lvwTemplates->Items(1)->SubItems(1), "\\fixed");
            report.butOK->click();
        });
        d.butOK->click();
    });
    frmSetMultipleTemplateProperties::Show();
    EXPECT_EQ(stored(home, "Path"), "\\new\\");
    EXPECT_EQ(stored(cart, "Path"), "\\new/shop");
    EXPECT_EQ(stored(pinned, "Path"), "\\fixed");
    EXPECT_EQ(stored(form, "Path"), "");
    // Pinned is among them: its folder holds back the new location but not the new type.
    for (int id : {home, cart, pinned}) EXPECT_EQ(stored(id, "Type"), "2");
    // Form had lost its tick, so the type and the path both stay as they were.
    EXPECT_EQ(stored(form, "Type"), "0");
    EXPECT_EQ(stored(script, "Type"), "1");
}

TEST_F(MultipleProperties, ARightPressOnAnObjectOpensItsPropertiesReadOnly) {
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmSetMultipleTemplateProperties", [&](Form& f) {
        auto& d = templates(f);
        auto& tvw = *d.tvwTemplates;
        // The tree needs room to lay out its rows, because the test takes mouse positions from
        // them.
        d.resize(d.sizeHint().expandedTo(d.size()));
        // Qt gives no usable rectangle for a row under a collapsed parent, so the section is
        // opened before positions are asked for.
        tvw.Nodes("templates")->setExpanded(true);
        // It takes the middle of the node's row in pixels and turns it into twips, the unit that
        // is passed to the mouse handler.
        auto at = [&](const QString& nodeKey) {
            const QPoint p = tvw.visualRect(tvw.indexOf(tvw.find(nodeKey))).center();
            return std::pair{platform::ui::Twips::fromPxX(p.x(), &tvw), platform::ui::Twips::fromPxY(p.y(), &tvw)};
        };
        const auto [fx, fy] = at(folderKey(shop));
        // No popup is expected yet, neither for this press nor for the left one below. Button 2 is
        // the right button.
        d.tvwObjects_MouseDown(2, fx, fy);  // a folder: no menu
        const auto [hx, hy] = at(key(home));
        d.tvwObjects_MouseDown(1, hx, hy);  // the left button: no menu
        EXPECT_TRUE(d.mnuProperties->isEnabled());
        // The popup and the dialog that its entry opens both come up inside the one mouse call, so
        // both are expected before it.
        ui->expectPopup("mnuPropertiesPopup", "mnuProperties");
        ui->expectModal("frmTemplateProperties", [&](Form& single) {
            auto& p = static_cast<frmTemplateProperties&>(single);
            EXPECT_EQ(p.txtName->text(), "Home");
            // The locked OK button is how the dialog shows that it was opened for reading.
            EXPECT_FALSE(p.butOK->isEnabled());
        });
        d.tvwObjects_MouseDown(2, hx, hy);
        // The right press also selects the node it hits.
        EXPECT_EQ(tvw.SelectedItem()->Key(), key(home));
        d.butCancel->click();
    });
    frmSetMultipleTemplateProperties::Show();
    // The field is still empty, so looking at the template has left no process id in its row.
    EXPECT_EQ(stored(home, "UserProcessId"), "");
}

TEST_F(MultipleProperties, TheDeleteButtonComesWithItsSettingAndDeletesTheTickedObjects) {
    // The setting has to be on before the window is shown; in the first tree test the button is
    // hidden.
    objApplicationSettings->bShowDeleteButton = true;
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmSetMultipleTemplateProperties", [&](Form& f) {
        auto& d = templates(f);
        EXPECT_TRUE(d.butDeleteObjects->isVisibleTo(&d));
        EXPECT_EQ(d.butDeleteObjects->text(), "Delete objetcs");
        // The tick reaches Cart directly and Form one folder deeper. Home lies outside Shop and
        // must survive.
        tick(*d.tvwTemplates, folderKey(shop), true);
        ui->expectMessage("Are you sure you want to delete the selected objects?", platform::ui::Yes);
        // The handler ends here, without OK or Cancel.
        d.butDeleteObjects->click();
    });
    frmSetMultipleTemplateProperties::Show();
    EXPECT_EQ(stored(cart, "Name"), "<gone>");
    EXPECT_EQ(stored(form, "Name"), "<gone>");
    EXPECT_EQ(stored(home, "Name"), "Home");
}

// One scripted interaction serves three windows in turn. Each expectation is registered after the
// Show before it has returned, so the windows do not overlap.
TEST_F(MultipleProperties, TheComponentAndResourceWindowsApplyTheirOwnFields) {
    auto& project = *GlobalRoutines::objProject();
    // The syntax starts at 0, so the 7 read at the end must come from the window.
    const int comp = add(project.Components(), {{"Name", "Menu"}, {"FolderId", 0}, {"DefaultSyntax", 0}});
    const int res = add(project.Resources(), {{"Name", "Logo"}, {"FolderId", 0}});
    const QString out = dir.filePath("out");
    // The folder exists before OK is pressed, so no question about creating it is expected.
    QDir().mkpath(out);
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmSetMultipleComponentProperties", [&](Form& f) {
        auto& d = static_cast<frmSetMultipleComponentProperties&>(f);
        EXPECT_EQ(d.windowTitle(), "Set Multiple Component Properties");
        EXPECT_EQ(d.tvwComponents->SelectedItem()->Key(), "components");
        // No entry is chosen at first, while Reset chooses entry 0.
        EXPECT_EQ(d.cmbDefaultSyntax->currentIndex(), -1);
        EXPECT_EQ(d.cmbDefaultSyntax->itemText(7), "PHP");
        EXPECT_EQ(d.chkIsExternal->text(), "      &Component is stored externally:");
        // Here the first click goes from grey to ticked, unlike the tab box of the template
        // window, which is cleared first. Reset is what brings grey back.
        d.chkRemoveTabsAndLinefeeds->click();
        EXPECT_EQ(d.chkRemoveTabsAndLinefeeds->checkState(), Qt::Checked);
        d.chkRemoveTabsAndLinefeeds->click();
        EXPECT_EQ(d.chkRemoveTabsAndLinefeeds->checkState(), Qt::Unchecked);
        d.butReset->click();
        EXPECT_EQ(d.chkRemoveTabsAndLinefeeds->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(d.cmbDefaultSyntax->currentIndex(), 0);
        // Entry 7 is PHP. The position in the list is also the number stored, as the query below
        // shows.
        d.cmbDefaultSyntax->setCurrentIndex(7);
        tick(*d.tvwComponents, "components", true);
        d.butOK->click();
    });
    frmSetMultipleComponentProperties::Show();
    // A right press on a component opens it read-only in its own dialog.
    ui->expectModal("frmSetMultipleComponentProperties", [&](Form& f) {
        auto& d = static_cast<frmSetMultipleComponentProperties&>(f);
        auto& tvw = *d.tvwComponents;
        // As in the template test, the section must be open before a row below it has a position.
        tvw.Nodes("components")->setExpanded(true);
        const QPoint p = tvw.visualRect(tvw.indexOf(tvw.find(QStringLiteral("cId=%1").arg(comp)))).center();
        ui->expectPopup("mnuPropertiesPopup", "mnuProperties");
        ui->expectModal("frmComponentProperties", [&](Form& single) {
            auto& c = static_cast<frmComponentProperties&>(single);
            EXPECT_EQ(c.txtComponentName->text(), "Menu");
            // Either way of locking the name is accepted.
            EXPECT_TRUE(c.txtComponentName->isReadOnly() || !c.txtComponentName->isEnabled());
        });
        d.tvwObjects_MouseDown(2, platform::ui::Twips::fromPxX(p.x(), &tvw), platform::ui::Twips::fromPxY(p.y(), &tvw));
        d.butCancel->click();
    });
    frmSetMultipleComponentProperties::Show();
    // It reads one field of any of the tables by id. It does not test for a missing row, so the id
    // must exist.
    auto read = [&](const QString& table, int id, const QString& field) {
        auto rs = project.Database()->OpenRecordset(QStringLiteral("select * from %1 where Id=%2;").arg(table).arg(id),
                                                    dao::dbOpenSnapshot);
        return rs->Fields(field).AsText();
    };
    EXPECT_EQ(read("Components", comp, "DefaultSyntax"), "7");
    ui->expectModal("frmSetMultipleResourceProperties", [&](Form& f) {
        auto& d = static_cast<frmSetMultipleResourceProperties&>(f);
        EXPECT_EQ(d.windowTitle(), "Set Multiple Resource Properties");
        EXPECT_EQ(d.labNote->text(), "Note: Resources already external are not affected");
        EXPECT_EQ(d.chkSubFolders->text(), "Create sub folder for folders in Project Tree");
        // The export box is still grey here, and the option for sub folders is locked with it.
        EXPECT_FALSE(d.chkSubFolders->isEnabled());
        tick(*d.tvwResources, "project", true);
        // From grey it takes two clicks to get the tick.
        d.chkIsExternal->click();
        d.chkIsExternal->click();
        d.txtExternalSource->setText(out);
        d.butOK->click();
    });
    frmSetMultipleResourceProperties::Show();
    EXPECT_EQ(read("Resources", res, "IsExternal"), "True");
    // The file takes its name from the resource. Logo lies in no folder, so it lands directly in
    // the export folder even when sub folders are wanted.
    EXPECT_TRUE(QFile::exists(out + "/Logo.lmvr"));
}

TEST_F(MultipleProperties, BrowseStartsAtTheExportFolderOrTheLastFolderAndKeepsTheChoice) {
    // This name hides the template id of the same name in the fixture.
    lvtest::TempHome home;
    // Both paths are resolved to their canonical form, because a temporary folder may be reached
    // through a link and the paths are compared as text.
    const QString last = QDir(dir.path()).canonicalPath();
    const QString typed = QDir(home.path()).canonicalPath();
    objApplicationSettings->setLastFileDialogDir(last);
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmSetMultipleResourceProperties", [&](Form& f) {
        auto& d = static_cast<frmSetMultipleResourceProperties&>(f);
        d.chkIsExternal->click();
        d.chkIsExternal->click();
        // The picker opens during the Browse click and is answered inside it, so it is expected
        // first.
        ui->expectModal("frmGetPath", [&](Form& p) {
            auto& picker = dynamic_cast<frmGetPath&>(p);
            EXPECT_EQ(picker.selectedFolder(), last);  // the text is empty: the last folder
            picker.selectFolder(typed);
            picker.butOK->click();
        });
        d.butBrowse->click();
        EXPECT_EQ(d.txtExternalSource->text(), typed);
        // A choice confirmed with OK goes to two places, the text box and the remembered last
        // folder.
        EXPECT_EQ(objApplicationSettings->LastFileDialogDir(), typed);
        ui->expectModal("frmGetPath", [&](Form& p) {
            auto& picker = dynamic_cast<frmGetPath&>(p);
            EXPECT_EQ(picker.selectedFolder(), typed);  // the text it shows
            picker.butCancel->click();
        });
        d.butBrowse->click();
        // Cancel in the picker leaves the text as it was.
        EXPECT_EQ(d.txtExternalSource->text(), typed);
        // The level is back at 0, so each raising of the busy cursor while browsing was matched by
        // a lowering.
        EXPECT_EQ(platform::ui::hourglassLevel(), 0);
        d.butCancel->click();
    });
    frmSetMultipleResourceProperties::Show();
}

TEST_F(MultipleProperties, TheReportListsEachEntryEvenWithAnEmptyLocation) {
    lvtest::ScopedInteraction ui;
    ui->expectModal("frmUpdateReport", [&](Form& f) {
        auto& r = static_cast<frmUpdateReport&>(f);
        EXPECT_EQ(r.Label1->text(),
                  "The server locations of the following templates could not be updated; they are "
                  "enforced by their folder's settings:");
        ASSERT_EQ(r.lvwTemplates->Count(), 2);
        EXPECT_EQ(r.lvwTemplates->Items(1)->Text(), "A");
        EXPECT_EQ(r.lvwTemplates->Items(1)->SubItems(1), "\\a");
        EXPECT_EQ(r.lvwTemplates->Items(2)->Text(), "B");
        EXPECT_EQ(r.lvwTemplates->Items(2)->SubItems(1), "");
    });
    // A tab parts name and location, and a zero character parts the entries. It is added as a
    // QChar because a zero inside a literal would end the text there. B has a tab with nothing
    // after it and still gets its row.
    frmUpdateReport::Report(QString("A\t\\a") + QChar(0) + "B\t");
}

}  // namespace
