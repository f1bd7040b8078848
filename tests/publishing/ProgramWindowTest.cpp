// The publishing commands in the main window with every subsystem installed as the program
// installs them, driven as a user drives them: a hot key and a macro key pressed as the window
// system delivers them, profiles added, renamed and switched through the window's commands, and
// the project settings kept across closing and reopening the project.
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/ProgramFixture.h"
#include "panes/TreeKeys.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/toolbars/Tool.h"
#include "publishing/frmProfileName.h"
#include "publishing/frmProjectProfiles.h"
#include "publishing/frmSettings.h"
#include "store/ProjectObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class PublishingProgram : public lvtest::ProgramFixture {
protected:
    static QString keyOf(frmMain& w, const QString& prefix, const QString& text) { return lvtest::treeKeyOf(w, prefix, text); }
    // Both project objects of the window (its own and the engine's) publish into a folder of
    // the test's home without asking; what the edit writes is saved.
    QString publishHere(frmMain& w, const std::function<void(lvengine::EngineProject&)>& edit = {}) {
        const QString site = home.path() + "/site";
        for (lvengine::EngineProject* each : {GlobalRoutines::objProject().get(), w.objTemplates->Project().get()}) {
            auto profile = each->Profiles().CurrentProfile();
            profile->setServerLocation(site);
            profile->setConfirmPublication(false);
            if (edit) edit(*each);
        }
        GlobalRoutines::objProject()->SaveSettings();
        return site;
    }
    static QWidget* focused(frmMain& w, QWidget* control) {
        w.activateWindow();
        control->setFocus();
        return QApplication::focusWidget() ? QApplication::focusWidget() : control;
    }
};

}  // namespace

TEST_F(PublishingProgram, CtrlAndADigitPublishTheHotKeysTemplate) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    const QString about = keyOf(*w, "tId=", "About");
    ASSERT_FALSE(about.isEmpty());
    const QString site = publishHere(*w, [&](lvengine::EngineProject& p) { p.setHotKey(1, about); });

    QWidget* tree = focused(*w, w->tvwProject);
    QTest::keyClick(tree, Qt::Key_2, Qt::ControlModifier);  // no hot key of its own
    EXPECT_FALSE(QFileInfo::exists(site));
    QTest::keyClick(tree, Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo::exists(site + "/pages/About.html"));
    EXPECT_FALSE(w->objTemplates->IsRunning());
    EXPECT_TRUE(w->MainToolbars->Tools("mnuFileExit").Enabled());
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

TEST_F(PublishingProgram, CtrlShiftAndADigitInsertTheMacrosComponentIntoTheCode) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    const QString footer = keyOf(*w, "cId=", "PageFooter");
    const QString home = keyOf(*w, "tId=", "Home");
    ASSERT_FALSE(footer.isEmpty());
    publishHere(*w, [&](lvengine::EngineProject& p) { p.setMacro(1, footer); });
    w->projectTreeSeam()->ClickSelectedNode(home, false, false);
    auto* code = qobject_cast<quilltext::CQuilltextCtrl*>(w->hostedControl("txtCode"));
    ASSERT_NE(code, nullptr);
    ASSERT_FALSE(w->objectPanesSeam()->ObjectInUse());
    const QString before = code->Text();
    code->setSelStart(0);

    // Shift turns the digit into the character the layout puts on it: the key arrives as "!"
    // with the keycode of its place in the digit row.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, 10, 0x21, 0, "!");
    QApplication::sendEvent(focused(*w, code), &press);
    EXPECT_TRUE(w->objectPanesSeam()->ObjectInUse());
    EXPECT_TRUE(code->Text().startsWith("<hr>")) << code->Text().left(80).toStdString();
    EXPECT_TRUE(code->Text().contains("%(Copyright)"));
    EXPECT_TRUE(code->Text().endsWith(before));
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

TEST_F(PublishingProgram, ProfilesAddedRenamedAndSwitchedThroughTheWindow) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    publishHere(*w);
    const QString draft = home.path() + "/draft";
    seam->expectModal("frmProjectProfiles", [&](platform::ui::Form& f) {
        auto& d = static_cast<publishing::frmProjectProfiles&>(f);
        d.butAddProfile->click();
        d.txtServerDir->setText(draft);
        if (d.chkConfirmPublication->isChecked()) d.chkConfirmPublication->click();
        auto* staging = d.lvwProfiles->find("staging");
        ASSERT_NE(staging, nullptr);
        ASSERT_TRUE(d.RenameProfile(*staging, "Draft"));
        d.butOK->click();
    });
    seam->expectModal("frmProfileName", [](platform::ui::Form& f) {
        auto& n = static_cast<publishing::frmProfileName&>(f);
        n.txtProfileName->setText("Staging");
        n.butOK->click();
    });
    click(*w, "mnuFileProfiles");

    // The selector lists the new profile, current and last; the status bar shows its location.
    auto& selector = w->MainToolbars->Tools("mnuPublishProfiles");
    QComboBox* combo = selector.comboBox();
    ASSERT_NE(combo, nullptr);
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    EXPECT_EQ(entries, (QStringList{"Local", "Preview", "Draft"}));
    EXPECT_EQ(selector.ComboText(), "Draft");
    EXPECT_EQ(GlobalRoutines::objProject()->CurrentProfile(), "Draft");
    QLabel* location = w->statusPanel("location");
    ASSERT_NE(location, nullptr);
    EXPECT_TRUE(location->text().contains(draft)) << location->text().toStdString();

    // Switched by the selector, as a user picks an entry: the window follows, and a run
    // publishes with the profile picked.
    const auto pick = [&](const QString& name) {
        const int index = combo->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        combo->setCurrentIndex(index);
    };
    pick("Local");
    EXPECT_EQ(GlobalRoutines::objProject()->CurrentProfile(), "Local");
    EXPECT_TRUE(location->text().contains(home.path() + "/site")) << location->text().toStdString();
    pick("Draft");
    EXPECT_EQ(GlobalRoutines::objProject()->CurrentProfile(), "Draft");
    w->projectTreeSeam()->ClickSelectedNode(keyOf(*w, "tId=", "About"), false, false);
    click(*w, "mnuPublishPublish");
    EXPECT_TRUE(QFileInfo::exists(draft + "/pages/About.html"));
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/site/pages/About.html"));
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

TEST_F(PublishingProgram, ProjectSettingsSurviveClosingAndReopeningTheProject) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    seam->expectModal("frmSettings", [](platform::ui::Form& f) {
        auto& d = static_cast<publishing::frmSettings&>(f);
        d.txtParameterSeparator->setText("~");
        d.txtAmount->setText("4");
        d.optSynchronizeNever->click();
        d.butOK->click();
    });
    click(*w, "mnuFileGeneralProjectSettings");

    // The recent list's first entry is this project: opening it closes the project and opens it anew.
    ASSERT_EQ(w->MainToolbars->Tools("mnuFile1").Tag(), GlobalRoutines::objProject()->ProjectFile().FullPath());
    const auto before = GlobalRoutines::objProject();
    click(*w, "mnuFile1");
    ASSERT_NE(GlobalRoutines::objProject(), nullptr);
    EXPECT_NE(GlobalRoutines::objProject(), before);
    EXPECT_EQ(GlobalRoutines::objProject()->ParameterSeparator(), "~");
    EXPECT_EQ(GlobalRoutines::objProject()->BackupCount(), 4);
    EXPECT_EQ(GlobalRoutines::objProject()->SynchronizeMode(), 0);
    seam->expectModal("frmSettings", [](platform::ui::Form& f) {
        auto& d = static_cast<publishing::frmSettings&>(f);
        EXPECT_EQ(d.txtParameterSeparator->text(), "~");
        EXPECT_EQ(d.txtAmount->text(), "4");
        EXPECT_TRUE(d.optSynchronizeNever->isChecked());
        d.butCancel->click();
    });
    click(*w, "mnuFileGeneralProjectSettings");
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}
