// The tree's property commands in the program's window with the program's own subsystems and
// dialogs, while a second process works on the same project file: Edit > Properties through
// the template dialog, read-only while the other run holds the object; Save As Component, the
// new component deleted into its bin and restored, nothing both live and binned and no edit
// lock brought back.
#include "dialogs/frmSaveAsComponent.h"
#include "dialogs/frmSetMultipleTemplateProperties.h"
#include "dialogs/frmTemplateProperties.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/ProgramFixture.h"
#include "mainwindow/frmConfirmDeleteObject.h"
#include "tree/classLumivardeClipboard.h"
#include "tree/frmConfirmEmptyRecycleBin.h"
#include "panes/TreeKeys.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/toolbars/Tool.h"
#include "PeerProcess.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the program's main window on a project file and checks the outcome from a second process.
// After start, a test selects a node, because the commands work on the selection, and then clicks
// a tool by its key or calls the tree's interface. Dialogs are handled by functions queued with
// expectModal, which fill in the fields and press a button while the command is still running.
// Reading rows through the PeerProcess shows what has reached the file and not just the window. An
// empty pending() at the end shows that the queued dialogs and messages came up.
class ProgramTreeWindow : public lvtest::ProgramFixture {
protected:
    // Asked before some of the clicks, so that a disabled tool fails at that point and not later
    // as a dialog that did not open.
    static bool enabled(frmMain& w, const char* tool) { return w.MainToolbars->Tools(QString::fromLatin1(tool)).Enabled(); }
};

TEST_F(ProgramTreeWindow, PropertiesGoThroughTheDialogAndAnotherRunsLockOpensItReadOnly) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    mainwindow::IProjectTree* tree = w->projectTreeSeam();
    // The keys are looked up by name once and kept. They stay valid through a rename, which is how
    // the caption of home can be read after it has become Start.
    const QString home = lvtest::treeKeyOf(*w, "tId=", "Home");
    const QString about = lvtest::treeKeyOf(*w, "tId=", "About");
    ASSERT_FALSE(home.isEmpty());
    ASSERT_FALSE(about.isEmpty());
    lvtest::PeerProcess peer(project);
    // A row counts as held by another run when UserProcessId carries a foreign value. The UserName
    // stored with it is the one the message further down shows.
    ASSERT_EQ(peer.sql("UPDATE Templates SET UserProcessId='other-run', UserName='Ann' WHERE Name='About'"), "ok 1");

    tree->ClickSelectedNode(home, false, false);
    ASSERT_TRUE(enabled(*w, "mnuEditProperties"));
    // The handler has to be queued before the click, as the dialog opens and closes inside it. The
    // form's name given here is also what the cast to frmTemplateProperties relies on.
    seam->expectModal("frmTemplateProperties", [](platform::ui::Form& f) {
        auto& d = static_cast<frmTemplateProperties&>(f);
        d.txtName->setText("Start");
        d.butOK->click();
    });
    click(*w, "mnuEditProperties");
    EXPECT_EQ(tree->NodeText(home), "Start");
    // The answer is ok with the number of matching rows as the other process counts them, so ok 1
    // shows that the new name is stored and not only displayed.
    EXPECT_EQ(peer.rows("Templates", "Name='Start'").toStdString(), "ok 1");
    // The title label follows the rename as well. The five leading spaces are part of its text.
    EXPECT_EQ(w->findChild<QLabel*>("labTemplateTitle")->text(), "     Start");

    // The other run holds About: the dialog shows it read-only and nothing changes.
    tree->ClickSelectedNode(about, false, false);
    ASSERT_TRUE(enabled(*w, "mnuEditProperties"));
    seam->expectMessage("This object is currently edited by Ann");
    // One click is to bring up both the message naming the holder and this dialog. With OK
    // disabled, the handler leaves through Cancel, so that the click can return.
    seam->expectModal("frmTemplateProperties", [](platform::ui::Form& f) {
        auto& d = static_cast<frmTemplateProperties&>(f);
        EXPECT_TRUE(d.txtName->isReadOnly());
        EXPECT_FALSE(d.butOK->isEnabled());
        d.butCancel->click();
    });
    click(*w, "mnuEditProperties");
    EXPECT_EQ(tree->NodeText(about), "About");
    // The other run's mark is still in the row, so opening the dialog read-only neither took over
    // nor cleared the lock.
    EXPECT_EQ(peer.rows("Templates", "Name='About' AND UserProcessId='other-run'").toStdString(), "ok 1");
    EXPECT_EQ(seam->pending(), "");
}

TEST_F(ProgramTreeWindow, ASavedComponentGoesToItsBinAndComesBackWithoutALock) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    mainwindow::IProjectTree* tree = w->projectTreeSeam();
    lvengine::EngineProject& p = *w->objTemplates->Project();
    const QString home = lvtest::treeKeyOf(*w, "tId=", "Home");
    lvtest::PeerProcess peer(project);

    tree->ClickSelectedNode(home, false, false);
    auto* code = qobject_cast<quilltext::CQuilltextCtrl*>(w->hostedControl("txtCode"));
    ASSERT_NE(code, nullptr);
    // The first 10 characters are selected below, so the text has to be longer for some code to
    // remain behind the tag.
    ASSERT_GT(code->Text().size(), 10);
    const QString moved = code->Text().left(10);
    code->setSelStart(0);
    code->setSelLength(10);
    seam->expectModal("frmSaveAsComponent", [](platform::ui::Form& f) {
        auto& d = static_cast<frmSaveAsComponent&>(f);
        d.txtComponentName->setText("Banner");
        // The folder is selected and then NodeClick is emitted by hand, so the dialog gets both
        // the selection and the event that a user's click would bring.
        d.tvwFolders->setSelectedItem(d.tvwFolders->find("components"));
        emit d.tvwFolders->NodeClick(*d.tvwFolders->find("components"));
        d.butOK->click();
    });
    click(*w, "mnuEditSaveAsComponent");
    // The selection is replaced by the component's tag and a line break. The tag marks are read
    // from the project, so the check holds for whichever marks are set: with < and > the text
    // would begin with <Banner>.
    EXPECT_TRUE(code->Text().startsWith(p.TagStart() + "Banner" + p.TagEnd() + "\r\n")) << code->Text().toStdString();
    EXPECT_EQ(peer.rows("Components", "Name='Banner'").toStdString(), "ok 1");
    const QString banner = lvtest::treeKeyOf(*w, "cId=", "Banner");
    ASSERT_FALSE(banner.isEmpty());
    // The code that moved is stored when the template is let go.
    ASSERT_TRUE(w->objectPanesSeam()->ReleaseCurrentObject(false, true));

    // Taken into use by this run, then deleted: the bin row is the only one.
    tree->ClickSelectedNode(banner, false, false);
    ASSERT_TRUE(w->objectPanesSeam()->UseSelectedObject(1));
    // The lock must really be in the row at this point, or the later check that the restored row
    // has none would prove nothing.
    ASSERT_EQ(peer.rows("Components", "Name='Banner' AND UserProcessId IS NOT NULL").toStdString(), "ok 1");
    seam->expectModal("frmConfirmDeleteObject", [](platform::ui::Form& f) {
        static_cast<frmConfirmDeleteObject&>(f).butDelete->click();
    });
    EXPECT_TRUE(tree->EditDeleteObject(nullptr));
    // No row in Components and one in DeletedComponents: the deletion moves the row.
    EXPECT_EQ(peer.rows("Components", "Name='Banner'").toStdString(), "ok 0");
    EXPECT_EQ(peer.rows("DeletedComponents", "Name='Banner'").toStdString(), "ok 1");

    // Selecting the bin fills the list with what was deleted. The restore command then works on
    // the entries selected in that list, so Banner is picked there first.
    tree->ClickSelectedNode("deletedcomponents", false, false);
    commoncontrols::ListView& list = *w->lvwRoot;
    bool found = false;
    // The list's items are numbered from 1, so the loop runs up to and including Count.
    for (int i = 1; i <= list.Count(); ++i)
        if (list.Items(i)->Text() == "Banner") {
            list.Items(i)->setSelected(true);
            found = true;
        }
    ASSERT_TRUE(found);
    click(*w, "mnuRestore");
    EXPECT_EQ(peer.rows("DeletedComponents", "Name='Banner'").toStdString(), "ok 0");
    EXPECT_EQ(peer.rows("Components", "Name='Banner' AND UserProcessId IS NULL AND UserName IS NULL").toStdString(), "ok 1");
    EXPECT_FALSE(lvtest::treeKeyOf(*w, "cId=", "Banner").isEmpty());
    EXPECT_EQ(seam->pending(), "");
    // This test queues dialogs but no messages, so each message that did come up is reported as a
    // failure with its text.
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// The window closed without OK still leaves the tree read again: what the other run renamed
// meanwhile shows.
TEST_F(ProgramTreeWindow, SetMultiplePropertiesReadsTheProjectAgainAfterwards) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    mainwindow::IProjectTree* tree = w->projectTreeSeam();
    lvtest::PeerProcess peer(project);
    seam->expectModal("frmSetMultipleTemplateProperties", [&](platform::ui::Form& f) {
        // The rename is made while the dialog is open, after the tree was read at the start. The
        // new name can therefore show only if the project is read again once the dialog has
        // closed.
        EXPECT_EQ(peer.sql("UPDATE Templates SET Name='Welcome' WHERE Name='Home'"), "ok 1");
        f.close();
    });
    click(*w, "mnuEditSetMultipleTemplateProperties");
    EXPECT_EQ(seam->pending(), "");
    EXPECT_TRUE(lvtest::treeKeyOf(*w, "tId=", "Home").isEmpty());
    EXPECT_FALSE(lvtest::treeKeyOf(*w, "tId=", "Welcome").isEmpty());
    // Reading the tree again must leave some node selected, since the commands start from the
    // selection.
    EXPECT_FALSE(tree->SelectedKey().isEmpty());
}

// A template added through its dialog, copied, the copy deleted and its bin emptied; the other
// run sees each row in one place only.
TEST_F(ProgramTreeWindow, ATemplateAddedCopiedDeletedAndEmptiedWithAnotherRunWatching) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    mainwindow::IProjectTree* tree = w->projectTreeSeam();
    lvtest::PeerProcess peer(project);

    tree->ClickSelectedNode("templates", false, false);
    ASSERT_TRUE(enabled(*w, "mnuInsertTemplate"));
    seam->expectModal("frmTemplateProperties", [](platform::ui::Form& f) {
        auto& d = static_cast<frmTemplateProperties&>(f);
        d.txtName->setText("Landing");
        d.butOK->click();
    });
    click(*w, "mnuInsertTemplate");
    // Besides the name this checks that the row is free: adding a template through its dialog
    // leaves no edit lock of this run behind.
    EXPECT_EQ(peer.rows("Templates", "Name='Landing' AND UserProcessId IS NULL").toStdString(), "ok 1");
    const QString landing = lvtest::treeKeyOf(*w, "tId=", "Landing");
    ASSERT_FALSE(landing.isEmpty());

    tree->ClickSelectedNode(landing, false, false);
    // The prefix tree:: still means the namespace although a local variable has the same name,
    // because C++ considers only namespaces and types in front of the two colons.
    tree::classLumivardeClipboard clip;
    tree->FillClipboard(false, clip);
    // Folder 0 is the top level and true asks for a copy, so the result stands beside Landing
    // under the name CopyOfLanding.
    tree->ProcessPasteTemplate(clip, 0, true, false);
    const QString copy = lvtest::treeKeyOf(*w, "tId=", "CopyOfLanding");
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(peer.rows("Templates", "Name='CopyOfLanding'").toStdString(), "ok 1");

    // EditDeleteObject works on the selected node, so the copy is selected first. Landing has to
    // outlive both the deletion and the emptied bin.
    tree->ClickSelectedNode(copy, false, false);
    seam->expectModal("frmConfirmDeleteObject", [](platform::ui::Form& f) {
        static_cast<frmConfirmDeleteObject&>(f).butDelete->click();
    });
    EXPECT_TRUE(tree->EditDeleteObject(nullptr));
    EXPECT_EQ(peer.rows("Templates", "Name='CopyOfLanding'").toStdString(), "ok 0");
    EXPECT_EQ(peer.rows("DeletedTemplates", "Name='CopyOfLanding'").toStdString(), "ok 1");

    tree->ClickSelectedNode("deletedtemplates", false, false);
    seam->expectModal("frmConfirmEmptyRecycleBin", [](platform::ui::Form& f) {
        static_cast<tree::frmConfirmEmptyRecycleBin&>(f).butYes->click();
    });
    click(*w, "mnuFileEmptyRecycleBin");
    // The condition 1=1 matches any row, so ok 0 means that the bin's table is empty and not just
    // that this copy has gone.
    EXPECT_EQ(peer.rows("DeletedTemplates", "1=1").toStdString(), "ok 0");
    EXPECT_EQ(peer.rows("Templates", "Name='Landing'").toStdString(), "ok 1");
    EXPECT_EQ(w->lvwRoot->Count(), 0);
    EXPECT_EQ(seam->pending(), "");
}

// Names typed in place in the window's tree: a new component's first name, and a template's
// new name, refused while the other run edits the template.
TEST_F(ProgramTreeWindow, NamesTypedInPlaceAreStoredForTheOtherRunToSee) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    mainwindow::IProjectTree* tree = w->projectTreeSeam();
    commoncontrols::TreeView& tvw = *w->tvwProject;
    lvtest::PeerProcess peer(project);
    // Types into the line edit that the tree opens for editing in place and confirms with Return.
    // The result is false when there is no such editor, which lets a test check that a command
    // opened none.
    const auto type = [&](const QString& name) {
        auto* editor = tvw.findChild<QLineEdit*>();
        if (!editor) return false;
        editor->setText(name);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        // Qt does not carry out deleteLater within processEvents called like this, so those events
        // are sent explicitly. Otherwise the next call could find the old editor and type into it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    };

    tree->ClickSelectedNode("components", false, false);
    click(*w, "mnuInsertComponent");
    // The insert command leaves the new component's name open for typing. A false result here
    // would mean that no editor appeared.
    ASSERT_TRUE(type("Menu"));
    EXPECT_EQ(peer.rows("Components", "Name='Menu'").toStdString(), "ok 1");
    EXPECT_FALSE(lvtest::treeKeyOf(*w, "cId=", "Menu").isEmpty());

    const QString about = lvtest::treeKeyOf(*w, "tId=", "About");
    tree->ClickSelectedNode(about, false, false);
    click(*w, "mnuEditRename");
    // The references to About are left as they are here (their rewriting has its own tests).
    seam->expectMessage("Do you want to update all references in the code to this new name?", platform::ui::No);
    ASSERT_TRUE(type("Company"));
    EXPECT_EQ(peer.rows("Templates", "Name='Company'").toStdString(), "ok 1");
    EXPECT_EQ(tree->NodeText(about), "Company");

    // Held by the other run: no editor opens and the name stays.
    ASSERT_TRUE(w->objectPanesSeam()->ReleaseCurrentObject(false, true));
    ASSERT_EQ(peer.sql("UPDATE Templates SET UserProcessId='other-run', UserName='Ann' WHERE Name='Company'"), "ok 1");
    tree->ClickSelectedNode(about, false, false);
    seam->expectMessage("This object is currently edited by Ann");
    click(*w, "mnuEditRename");
    // The false result depends on the editor of the earlier rename having been deleted, since type
    // accepts any line edit it finds in the tree.
    EXPECT_FALSE(type("Elsewhere"));
    EXPECT_EQ(peer.rows("Templates", "Name='Company'").toStdString(), "ok 1");
    EXPECT_EQ(seam->pending(), "");
}

}  // namespace
