// Wizard > Publication Script in the program's own main window: the Publish tags of the checked
// templates inserted at the caret of the object in use, or a new publication script in the
// folder chosen; the first page's refusals.
#include "codewizards/WizardTestSupport.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/ProgramFixture.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "projectwizards/frmWizardScript.h"
#include "support/UserGestures.h"

#include <QCheckBox>
#include <QClipboard>
#include <QSignalSpy>

using lvtest::clickButton;
using lvtest::clickWizard;
using projectwizards::frmWizardScript;

namespace {

// Drives the publication script wizard through the main window's own menu and reads the outcome
// back from the code editor or the Templates table. A test opens a project, clicks an object in
// its tree and queues a script for the modal wizard before choosing the menu item, since the
// wizard runs while that choice is still in progress. The boxes checked in the wizard's picker
// decide which Publish tags are written. An empty pending() afterwards shows that the queued
// windows and messages really came.
class ProgramScriptWizard : public lvtest::ProgramFixture {
protected:
    // Gives null when the program does not start, so callers assert on the result before using it.
    // A failed click on the node is recorded as a failure, yet the window is still returned.
    frmMain* openOn(const QString& name) {
        frmMain* w = start(project);
        if (!w) return nullptr;
        EXPECT_TRUE(lvtest::ClickNode(*w->tvwProject, lvtest::NodeKeyOf(*w->tvwProject, "tId=", name))) << name.toStdString();
        return w;
    }
    // The cast gives null when the hosted control is not this kind of editor, which the caller
    // must check.
    static quilltext::CQuilltextCtrl* code(frmMain& w) {
        return qobject_cast<quilltext::CQuilltextCtrl*>(w.hostedControl("txtCode"));
    }
    // A failed ASSERT here leaves just this helper; the calling script goes on with the box
    // unchecked.
    static void check(frmWizardScript& f, const char* name) {
        commoncontrols::TreeView& tree = *f.picker.tvwPredefinedProject;
        ASSERT_TRUE(lvtest::ClickNodeCheckBox(tree, lvtest::NodeKeyOf(tree, "tId=", QString::fromLatin1(name)))) << name;
    }
};

}  // namespace

TEST_F(ProgramScriptWizard, InsertsThePublishTagsAtTheCaretOfTheObjectInUse) {
    lvtest::ScopedInteraction seam;
    frmMain* w = openOn("PublishSite");
    ASSERT_NE(w, nullptr);
    quilltext::CQuilltextCtrl* txtCode = code(*w);
    ASSERT_NE(txtCode, nullptr);
    // Taken before the wizard runs, so that the last check can show that nothing but the tags was
    // added.
    const QString before = txtCode->Text();
    QStringList order;
    seam->expectModal("frmWizardScript", [&](platform::ui::Form& form) {
        auto& f = static_cast<frmWizardScript&>(form);
        lvtest::showWizard(f);
        // The spy records emissions from its construction on, so it has to exist before F1 is
        // pressed. If no signal comes, value(0) falls back to defaults and the comparison sees 0
        // instead of reading out of range.
        QSignalSpy help(&f, &codewizards::CodeWizardWindow::helpRequested);
        QTest::keyClick(f.optCurrent, Qt::Key_F1);
        EXPECT_EQ(help.value(0).value(0).toInt(), 69);
        EXPECT_TRUE(f.optCurrent->isChecked());
        EXPECT_FALSE(f.picker.chkDependent->isChecked());
        clickWizard(f, "butNext");
        // Nothing checked: the page stays.
        seam->expectMessage("No objects are selected; select at least one object.");
        clickWizard(f, "butFinish");
        check(f, "NewsItem");
        check(f, "About");
        // The boxes were clicked NewsItem first, but the output follows the tree, so the expected
        // order is read from the tree. It has to be read before Finish closes the wizard. The
        // prefix test leaves out checked nodes that are not templates.
        for (commoncontrols::Node* n : f.picker.tvwPredefinedProject->allNodes())
            if (n->Checked() && n->Key().startsWith("tId=")) order << n->Text();
        clickWizard(f, "butFinish");
    });
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuWizard", "mnuWizardPublicationScript").toStdString(), "");
    EXPECT_EQ(seam->pending(), "");
    // One line per checked object, in the order the tree was filled, required parameters empty.
    ASSERT_EQ(order.size(), 2);
    QString lines;
    for (const QString& name : order)
        lines += name == "NewsItem" ? "{{Publish Template='NewsItem' Item=''}}\r\n" : "{{Publish Template='About'}}\r\n";
    // The caret ends up just behind the inserted text. The two lines are 41 and 30 characters long
    // with their line ends, so an insertion at offset p leaves the caret at p + 71, and the 71
    // characters before it must be the tags.
    const int caret = txtCode->SelStart();
    EXPECT_EQ(txtCode->Text().mid(caret - lines.size(), lines.size()), lines);
    // Cutting the inserted stretch out again must give the earlier text, which proves that nothing
    // was overwritten.
    EXPECT_EQ(txtCode->Text().left(caret - lines.size()) + txtCode->Text().mid(caret), before);
}

TEST_F(ProgramScriptWizard, MakesANewPublicationScriptInTheChosenFolder) {
    lvtest::ScopedInteraction seam;
    frmMain* w = openOn("Home");
    ASSERT_NE(w, nullptr);
    const auto db = GlobalRoutines::objProject()->Database();
    // The folder's Id is looked up because the tree keys are built from it: Id 7 would give
    // "mapm7". The project must hold a folder named Build.
    const int build = db->OpenRecordset("SELECT Id FROM MakeFolders WHERE Name = 'Build'", dao::dbOpenSnapshot,
                                        dao::dbSQLPassThrough)->Fields(0).AsLong();
    seam->expectModal("frmWizardScript", [&](platform::ui::Form& form) {
        auto& f = static_cast<frmWizardScript&>(form);
        lvtest::showWizard(f);
        clickButton(f.optNew);
        // Neither a name nor a folder has been given yet.
        EXPECT_FALSE(lvtest::wizardButton(f, "butNext")->isEnabled());
        // Typed characters of the name rule are dropped; pasted ones are refused at Next.
        QTest::keyClicks(f.txtNewName, "Publish Pages");
        EXPECT_EQ(f.txtNewName->text(), "PublishPages");
        ASSERT_TRUE(lvtest::ClickNode(*f.tvwFolders, "mapm" + QString::number(build)));
        EXPECT_EQ(f.FolderId(), build);
        const struct {
            const char* name;
            const char* message;
        } refused[] = {{"Publish Pages", "The publication script name contains illegal characters."},
                       {"Home", "A publication script or template already exists in this project."}};
        for (const auto& r : refused) {
            // The field is emptied first so that the paste is the whole name. Pasting is what gets
            // the space in, as typing would drop it.
            lvtest::TypeOver(f.txtNewName, "");
            QApplication::clipboard()->setText(QString::fromLatin1(r.name));
            QTest::keyClick(f.txtNewName, Qt::Key_V, Qt::ControlModifier);
            // Queued before the click, because the message appears while Next is being handled.
            seam->expectMessage(QString::fromLatin1(r.message));
            clickWizard(f, "butNext");
            EXPECT_EQ(f.Wizard1->CurrentPage(), "page1") << r.name;
        }
        lvtest::TypeOver(f.txtNewName, "PublishPages");
        ASSERT_TRUE(lvtest::ClickNode(*f.tvwFolders, "mapm" + QString::number(build)));
        clickWizard(f, "butNext");
        // With related items the templates a checked one links to come along, expanded.
        clickButton(f.picker.chkDependent);
        check(f, "Home");
        EXPECT_TRUE(f.picker.tvwPredefinedProject->find(lvtest::NodeKeyOf(*f.picker.tvwPredefinedProject, "tId=", "About"))->Checked());
        clickWizard(f, "butFinish");
    });
    ASSERT_EQ(lvtest::ChooseFromMenuBar(*w, "mnuWizard", "mnuWizardPublicationScript").toStdString(), "");
    EXPECT_EQ(seam->pending(), "");
    const auto rs = db->OpenRecordset("SELECT Id, Type, FolderId, Code FROM Templates WHERE Name = 'PublishPages'",
                                      dao::dbOpenSnapshot, dao::dbSQLPassThrough);
    ASSERT_FALSE(rs->Eof());
    // Scripts share the Templates table with ordinary templates; Type 1 tells them apart.
    EXPECT_EQ(rs->Fields("Type").AsLong(), 1);
    EXPECT_EQ(rs->Fields("FolderId").AsLong(), build);
    const QString text = rs->Fields("Code").AsText();
    // Looks for the two lines without fixing their order or ruling out tags of further related
    // templates.
    EXPECT_TRUE(text.contains("{{Publish Template='Home'}}\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("{{Publish Template='About'}}\r\n")) << text.toStdString();
    const QString key = "tId=" + rs->Fields("Id").AsText();
    // The new script must be selected in the tree and sit under its folder: Id 12 in folder 7
    // would be "tId=12" below "mapm7".
    ASSERT_NE(w->tvwProject->SelectedItem(), nullptr);
    EXPECT_EQ(w->tvwProject->SelectedItem()->Key(), key);
    EXPECT_EQ(w->tvwProject->find(key)->Parent()->Key(), "mapm" + QString::number(build));
}
