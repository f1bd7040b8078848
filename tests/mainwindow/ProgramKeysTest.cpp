// The main window's keys as the user presses them, with the program's subsystems installed:
// the menu commands' keys (shown in the menus, running their tools while enabled, left to the
// control that gives a key a meaning of its own), Alt with a menu's letter from any control,
// Ctrl with a digit typing nothing, and the completion pop-up opening at the caret.
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/MainAccelerators.h"
#include "mainwindow/ProgramFixture.h"
#include "panes/TreeKeys.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/system/Shell.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "store/EditLocks.h"
#include "store/ObjectContent.h"
#include "store/classApplicationSettings.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// Records the tool whose key the window system resolved, and keeps the tool from running.
class ToolKeys : public QObject {
public:
    ToolKeys() { qApp->installEventFilter(this); }
    ~ToolKeys() override { qApp->removeEventFilter(this); }
    QStringList tools;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Shortcut && qobject_cast<QAction*>(watched)) {
            tools << watched->objectName();
            return true;
        }
        return false;
    }
};

class ProgramKeys : public lvtest::ProgramFixture {
protected:
    frmMain* open() {
        frmMain* w = start(project);
        if (!w) return nullptr;
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // Shows Home's code in txtCode, with the focus there.
    quilltext::CQuilltextCtrl* showHome(frmMain& w) {
        homeKey = lvtest::treeKeyOf(w, "tId=", "Home");
        EXPECT_FALSE(homeKey.isEmpty());
        w.projectTreeSeam()->ClickSelectedNode(homeKey, true, false);
        auto* code = w.txtCode;
        focus(w, code);
        return code;
    }
    static QWidget* focus(frmMain& w, QWidget* control) {
        w.activateWindow();
        if (control == w.tvwProject && !w.tvwProject->hasFocus()) {
            // The tree keeps the focus a press on it gives (else it passes it on to the code);
            // a press below its nodes leaves the selection as it is.
            QTest::mouseClick(w.tvwProject->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(4, w.tvwProject->viewport()->height() - 4));
        }
        control->setFocus();
        QApplication::processEvents();
        return QApplication::focusWidget() ? QApplication::focusWidget() : control;
    }
    // Home's code as the project file stores it.
    QString storedHome() {
        auto rs = GlobalRoutines::objProject()->Templates();
        if (!MiscInterfaceFunctions::SeekExistingRecord(*rs, homeKey.mid(4).toInt(), false)) return "<gone>";
        ObjectFileRecord record;
        int state = 0;
        return GlobalRoutines::GetObjectCode(*rs, record, false, true, nullptr, state);
    }
    QString homeKey;
};

}  // namespace

// Typing into Home and pressing Ctrl+S stores the code; Ctrl with a digit, with or without
// Shift, types nothing (no hot key or macro is assigned).
TEST_F(ProgramKeys, CtrlSSavesAndCtrlWithADigitTypesNothing) {
    lvtest::ScopedInteraction seam;
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    objApplicationSettings->bUnlockWithAnyKey = true;
    quilltext::CQuilltextCtrl* code = showHome(*w);
    const QString before = code->Text();
    QTest::keyClick(code, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(code, "<p>Saved</p>");
    ASSERT_TRUE(w->objectPanesSeam()->ObjectInUse());
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier})
        for (const Qt::Key digit : {Qt::Key_1, Qt::Key_5, Qt::Key_0}) QTest::keyClick(code, digit, mods);
    EXPECT_EQ(code->Text(), before + "<p>Saved</p>");
    // Alt with a digit or with a letter that names no menu types nothing either.
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_0, Qt::Key_Z, Qt::Key_K, Qt::Key_Q})
        QTest::keyClick(code, key, Qt::AltModifier);
    EXPECT_EQ(code->Text(), before + "<p>Saved</p>");
    EXPECT_FALSE(storedHome().contains("Saved"));
    QTest::keyClick(code, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(storedHome(), before + "<p>Saved</p>");
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// F5 publishes the selected template, wherever the focus is in the window.
TEST_F(ProgramKeys, F5PublishesTheSelectedObject) {
    lvtest::ScopedInteraction seam;
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    auto profile = w->objTemplates->Project()->Profiles().CurrentProfile();
    const QString folder = home.path() + "/site";
    profile->setServerLocation(folder);
    profile->setConfirmPublication(false);
    w->objTemplates->Project()->SaveSettings();
    showHome(*w);
    QTest::keyClick(focus(*w, w->tvwProject), Qt::Key_F5);
    EXPECT_FALSE(w->objTemplates->IsRunning());
    QStringList published;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) published << it.next();
    EXPECT_FALSE(published.isEmpty());
    for (const auto& message : seam->messages()) ADD_FAILURE() << message.text.toStdString();
}

// Each key of the table runs its tool from the controls that leave it to the window, and only
// while the tool is enabled; the code editor keeps Ctrl+O, F1 and Delete, the text boxes and
// the table view Delete, and Alt+Enter is the key preview's everywhere.
TEST_F(ProgramKeys, EveryMenuKeyRunsItsToolWhileEnabledUnlessTheControlKeepsIt) {
    lvtest::ScopedInteraction seam;
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    showHome(*w);
    const auto& table = mainwindow::MainAccelerators::Table();
    ASSERT_FALSE(table.empty());
    const QStringList kept = {"txtCode mnuFileOpenProject",          "txtCode mnuEditDelete",
                              "txtDescription mnuEditDelete",         "txtCode mnuHelpContentsandIndex",
                              "tvwProject mnuHelpContentsandIndex",   "txtDescription mnuHelpContentsandIndex",
                              "lvwParameters mnuHelpContentsandIndex"};
    // The help a kept F1 opens goes nowhere.
    platform::Shell::SetOpenerForTests([](const QUrl&) { return true; });
    for (const char* where : {"tvwProject", "txtCode", "txtDescription", "lvwParameters"}) {
        QWidget* control = w->hostedControl(where);
        ASSERT_NE(control, nullptr) << where;
        for (const auto& a : table) {
            platform::toolbars::Tool& tool = w->MainToolbars->Tools(a.tool);
            const bool wasEnabled = tool.Enabled();
            // The menus show the key beside the tool.
            EXPECT_EQ(tool.action()->shortcut(), a.keys) << a.tool.toStdString();
            // Alt+Enter is shown only; the key preview's properties are another test's.
            if (a.tool == "mnuEditProperties") continue;
            for (const bool enabled : {true, false}) {
                QWidget* focused = focus(*w, control);
                ASSERT_TRUE(focused == control || control->isAncestorOf(focused)) << where;
                tool.setEnabled(enabled);  // after the focus moved, which sets the tools again
                ToolKeys keys;
                const QKeyCombination k = a.keys[0];
                QTest::keyClick(focused, k.key(), k.keyboardModifiers());
                const bool runs = enabled && !kept.contains(QString::fromLatin1(where) + " " + a.tool);
                EXPECT_EQ(keys.tools, runs ? QStringList{a.tool} : QStringList())
                    << where << " " << a.keys.toString().toStdString() << " enabled " << enabled;
            }
            tool.setEnabled(wasEnabled);
        }
    }
    platform::Shell::SetOpenerForTests(nullptr);
}

// The keys the code editor keeps do what it gives them: Ctrl+O the identifier delimiters,
// Delete the next character; elsewhere Ctrl+O opens a project, and F1 away from any control
// with a help of its own opens the help's contents.
TEST_F(ProgramKeys, KeptKeysActInTheCodeEditorAndTheToolsElsewhere) {
    lvtest::ScopedInteraction seam;
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    objApplicationSettings->bUnlockWithAnyKey = true;
    quilltext::CQuilltextCtrl* code = showHome(*w);
    code->setSelStart(0);
    QTest::keyClick(code, Qt::Key_Delete);
    QTest::keyClick(code, Qt::Key_O, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(code->Text().startsWith("&()")) << code->Text().left(20).toStdString();

    QStringList opened;
    platform::Shell::SetOpenerForTests([&](const QUrl& url) {
        opened << url.fileName();
        return true;
    });
    QWidget* profiles = w->MainToolbars->Tools("mnuPublishProfiles").comboBox();
    QTest::keyClick(focus(*w, profiles), Qt::Key_F1);
    platform::Shell::SetOpenerForTests(nullptr);
    EXPECT_EQ(opened, QStringList{"index.html"});

    seam->expectModal("frmNewExistingRecent");
    QTest::keyClick(focus(*w, w->tvwProject), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(seam->pending(), "");
}

// Alt with the letter of a menu of the menu bar opens that menu, every time and whichever
// control has the focus.
TEST_F(ProgramKeys, AltAndAMenusLetterOpensItFromAnyControl) {
    lvtest::ScopedInteraction seam;
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    showHome(*w);
    struct Menu {
        const char* id;
        Qt::Key letter;
    };
    const Menu menus[] = {{"mnuFile", Qt::Key_F},   {"mnuEdit", Qt::Key_E},    {"mnuView", Qt::Key_V},
                          {"mnuInsert", Qt::Key_I}, {"mnuWizard", Qt::Key_W},  {"mnuDebug", Qt::Key_D},
                          {"mnuPublish", Qt::Key_P}, {"mnuProject", Qt::Key_R}, {"mnuHelp", Qt::Key_H}};
    for (const char* where : {"txtCode", "tvwProject", "txtDescription", "lvwParameters", "tabCode"}) {
        QWidget* control = w->hostedControl(where);
        ASSERT_NE(control, nullptr) << where;
        for (int round = 0; round < 2; ++round) {
            for (const Menu& m : menus) {
                QTest::keyClick(focus(*w, control), m.letter, Qt::AltModifier);
                QWidget* shown = QApplication::activePopupWidget();
                EXPECT_EQ(shown, w->MainToolbars->Tools(m.id).menuWidget()) << where << " " << m.id;
                if (shown) shown->close();
                QApplication::processEvents();
            }
        }
    }
}

// Complete Code's choice opens where the caret stands in the code, with the window's real
// menu bar, tool bars and frame around the editor.
TEST_F(ProgramKeys, TheCompletionChoiceOpensAtTheCaret) {
    lvtest::ScopedInteraction seam;
    frmMain* w = open();
    ASSERT_NE(w, nullptr);
    objApplicationSettings->bUnlockWithAnyKey = true;
    quilltext::CQuilltextCtrl* code = showHome(*w);
    QTest::keyClick(code, Qt::Key_Down);
    QTest::keyClick(code, Qt::Key_Down);
    QTest::keyClick(code, Qt::Key_Home);
    QTest::keyClicks(code, "{{set");
    seam->expectPopup("mnuSetCompletionPopup", "");
    QTest::keyClick(focus(*w, code), Qt::Key_E, Qt::AltModifier);
    QWidget* edit = QApplication::activePopupWidget();
    ASSERT_EQ(edit, w->MainToolbars->Tools("mnuEdit").menuWidget());
    QTest::keyClick(edit, Qt::Key_L);  // Comp&lete Code
    QApplication::processEvents();
    ASSERT_EQ(seam->popupPoints().size(), 1);
    const QPoint caret = code->viewport()->mapToGlobal(code->caretPos());
    const QPoint at = seam->popupPoints().front();
    EXPECT_NEAR(at.x(), caret.x() + 4, 2);
    EXPECT_NEAR(at.y(), caret.y() + 4, 2);
}
