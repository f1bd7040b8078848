// The code editor's commands in the main window as the program makes it: keys typed into
// txtCode reach the syntax module's handlers through the window, and Complete Code's pop-up
// is the window's own tool, whose item runs through the dispatcher before it returns.
#include "SyntaxProgramFixture.h"
#include "codeeditor/CodeCompletion.h"
#include "codeeditor/frmSyntaxSettings.h"
#include "codeeditor/syntax/classKeywords.h"
#include "codeeditor/syntax/classSpan.h"
#include "codeeditor/syntax/classSpanGroup.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "codeeditor/syntax/classSyntaxSetting.h"
#include "platform/toolbars/ToolBarManager.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/FakeSubsystems.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/commoncontrols/TreeView.h"
#include "store/classApplicationSettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using CodeEditorWindow = lvtest::CodeWindowFixture;

}  // namespace

// One text is carried through all the steps, so each expectation builds on the one before. The log
// shows requests to take the object into use, and the text shows what the key did.
TEST_F(CodeEditorWindow, TypedKeysReachTheHandlersThroughTheWindow) {
    lvtest::ScopedInteraction interaction;
    quilltext::CQuilltextCtrl* txtCode = window->txtCode;
    txtCode->setText("ab");
    txtCode->setSelStart(1);
    // With Enter only, a letter is not typed into an object not in use and takes nothing into use.
    objApplicationSettings->bUnlockWithAnyKey = false;
    QTest::keyClick(txtCode, Qt::Key_X);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(shown(), "a|b");
    // Enter takes it into use and breaks no line.
    QTest::keyClick(txtCode, Qt::Key_Return);
    // One entry shows that the earlier letter asked for nothing and that Enter asked once, with
    // argument 1.
    EXPECT_EQ(log, QStringList{"UseSelectedObject 1"});
    EXPECT_EQ(shown(), "a|b");
    // Part of what a snippet key does is sent as a further key after the handler, so pending
    // events are run before the text is compared.
    QTest::keyClick(txtCode, Qt::Key_T, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(shown(), "a{{|}}b");
    // A "?" typed while Alt was held at the key-down is dropped: with Alt alone no key types,
    // with AltGr (Ctrl+Alt) the character arrives and the editor's window drops it.
    QTest::keyClick(txtCode, Qt::Key_Question, Qt::AltModifier);
    EXPECT_EQ(shown(), "a{{|}}b");
    QTest::keyClick(txtCode, Qt::Key_Question, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(shown(), "a{{|}}b");
    // The same character without modifiers is typed, which shows that the Alt state of the earlier
    // presses does not linger.
    QTest::keyClick(txtCode, Qt::Key_Question);
    EXPECT_EQ(shown(), "a{{?|}}b");
}

// The choice is scripted before the command runs, because the pop-up is answered while
// CompleteCode is still waiting for it. The inserted text therefore already depends on the chosen
// item when the call returns.
TEST_F(CodeEditorWindow, CompletionAsksThroughTheWindowsPopUpTool) {
    lvtest::ScopedInteraction interaction;
    interaction->expectPopup("mnuSetCompletionPopup", "mnuSet2");
    panes.inUse = true;
    quilltext::CQuilltextCtrl* txtCode = window->txtCode;
    // The object counts as in use and the control is unlocked, so completion can write without
    // first taking the object into use.
    txtCode->setLocked(false);
    txtCode->setText("{{set");
    // Position 5 is the end of the text: two braces and the three letters of the command.
    // Completion adds the attributes there and leaves the caret inside the first pair of quotes.
    txtCode->setSelStart(5);
    module->completion()->CompleteCode(*txtCode);
    EXPECT_EQ(shown(), "{{set Varname=\"|\" Database=\"\" Table=\"\" Field=\"\" KeyValue=\"\"}}");
    // The module must also claim these tool keys. The key is streamed into the failure message
    // because the loop would otherwise not tell which one failed.
    for (const char* key : {"mnuEditCompleteCode", "mnuEditIndent", "mnuEditOutdent", "mnuViewGoToDefinition",
                            "mnuIfCompletion1", "mnuIfEmpty3", "mnuSet3", "mnuSaveData2"})
        EXPECT_TRUE(module->Serves(QString::fromLatin1(key))) << key;
}

// The same change is made twice in the dialog, first left with Cancel and then with OK, and the
// global formatting is compared after each.
TEST_F(CodeEditorWindow, SyntaxColoringSettingsRecolourTheCodeViewsAfterOkOnly) {
    lvtest::ScopedInteraction interaction;
    classSyntaxManager& global = classSyntaxManager::Global();
    // Reads the global manager anew on each call and copies the formatting into a local setting,
    // so the comparison sees the current state and not an object held from before the dialog.
    const auto bold = [&] {
        classSyntaxSetting s;
        s.SetAll(global.GetSpanFormatting("HTML", "HTMLTags"));
        return s.Bold();
    };
    const bool before = bold();
    // Cancel comes first, so the value must still equal the starting one when OK is tried. If bold
    // was off, it is off after the first round and on after the second.
    for (bool ok : {false, true}) {
        // The script is registered before the command because the dialog is handled while
        // FileSyntaxColoring is running. It takes ok by value and presses the matching button as
        // its last step.
        interaction->expectModal("frmSyntaxSettings", [ok](platform::ui::Form& form) {
            auto& d = static_cast<codeeditor::frmSyntaxSettings&>(form);
            d.ClickNode("htmlmain");
            d.chkBold->click();
            (ok ? d.butOK : d.butCancel)->click();
        });
        module->FileSyntaxColoring();
        EXPECT_EQ(bold(), ok ? !before : before) << ok;
    }
}

// Both keys are pressed in each round, yet at most one entry is expected. With results shown that
// entry comes from typing X, and without results neither key may log anything.
TEST_F(CodeEditorWindow, AnEditTakesTheObjectOutOfTheSearchResultsACopyDoesNot) {
    lvtest::FakeSearch search(log);
    window->setSearchReplace(&search);
    panes.inUse = true;
    // The tag of the object being edited, which has to come back in the RemoveSearchObject entry.
    panes.codeTag = "tId=5";
    quilltext::CQuilltextCtrl* txtCode = window->txtCode;
    txtCode->setLocked(false);
    txtCode->setText("abc");
    txtCode->setSelStart(1);
    for (bool results : {false, true}) {
        search.results = results;
        log.clear();
        QTest::keyClick(txtCode, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(txtCode, Qt::Key_X);
        EXPECT_EQ(log, results ? QStringList{"RemoveSearchObject tId=5"} : QStringList()) << results;
    }
    // The search is a local object, so the window must let go of it before it is destroyed at the
    // end of the test.
    window->setSearchReplace(nullptr);
}

TEST_F(CodeEditorWindow, TheTabStripPassesTheFocusOnUntilAMousePressOnItOrATree) {
    lvtest::ScopedInteraction interaction;
    // The box is placed on the second tab's page under its object name before the strip gets the
    // focus, so that the strip has a target there. The page owns it as its parent until it is
    // deleted at the end.
    auto* comments = new QLineEdit(window->tabCode->widget(1));
    comments->setObjectName("rtxtComments");
    QTabBar* strip = window->tabCode->tabBar();
    // QApplication reports a focus widget for the active window, so the focus checks below depend
    // on this.
    window->activateWindow();
    for (int tab : {0, 1}) {
        window->tabCode->setCurrentIndex(tab);
        QWidget* page = tab == 0 ? static_cast<QWidget*>(window->txtCode) : comments;
        strip->setFocus(Qt::TabFocusReason);
        // The focus may move on after setFocus has returned, so the check polls until the page's
        // own control has it: the code editor on tab 0, the comments box on tab 1.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == page; })) << tab;
    }
    // Giving the strip the focus from the keyboard must not count as a mouse press, or the rounds
    // above would have switched the passing on off.
    EXPECT_FALSE(window->CodeTabMouseActivated());
    // A press on the project tree sets the flag; the strip then keeps its focus.
    QTest::mousePress(window->tvwProject->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(window->tvwProject->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(window->CodeTabMouseActivated());
    window->tabCode->setCurrentIndex(0);
    strip->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == strip; }));
    // A double-click on the strip always asks for the object, in use or not.
    panes.inUse = true;
    // The object is marked as in use and the log emptied, so the single entry can come from the
    // double-click alone.
    log.clear();
    QTest::mouseDClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center());
    EXPECT_EQ(log, QStringList{"UseSelectedObject 1"});
    delete comments;
}

// Each row gives whether the search is limited to the current object, the tab shown, and the area
// and id passed on, with the calls expected from them.
TEST_F(CodeEditorWindow, OpeningAnObjectRestartsASearchLimitedToTheCurrentObject) {
    lvtest::FakeSearch search(log);
    struct Case {
        bool current;
        int tab;
        int area;
        int id;
        QStringList calls;
    };
    // A failing start (no such record) is ignored.
    const Case cases[] = {{false, 0, 1, 7, {}},
                          {true, 0, 1, 7, {"SetStart 1 0 7 0"}},
                          {true, 1, 2, 8, {"SetStart 2 0 8 1"}},
                          {true, 2, 3, -1, {"SetStart 3 0 -1 0"}}};
    for (const Case& c : cases) {
        window->setSearchReplace(nullptr);
        // Called first with no search attached, which the window has to tolerate. The log is
        // cleared afterwards, so only the second call is measured.
        window->ResetSearchScope(c.area, c.id);
        window->setSearchReplace(&search);
        search.current = c.current;
        window->tabCode->setCurrentIndex(c.tab);
        log.clear();
        window->ResetSearchScope(c.area, c.id);
        EXPECT_EQ(log, c.calls) << c.area;
    }
    log.clear();
    window->EndFind();
    EXPECT_EQ(log, QStringList{"EndFind"});
    window->setSearchReplace(nullptr);
}

// The component is registered with id 1, which is why a hit is expected to click the node cId=1.
TEST_F(CodeEditorWindow, GoToDefinitionOpensTheObjectUnderTheCaret) {
    lvtest::ScopedInteraction interaction;
    lvtest::FakeTree tree(log);
    window->setProjectTree(&tree);
    module->AddComponent("PageHeader", false, "", "", 1);
    quilltext::CQuilltextCtrl* txtCode = window->txtCode;
    window->activateWindow();
    txtCode->setFocus();
    // The command works on the control with the focus, so the test stops here if the editor did
    // not get it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == txtCode; }));
    struct Case {
        const char* text;
        int caret;
        QStringList clicks;
    };
    // In the first text the delimiters take positions 2 and 3, so caret 6 lies between the "a" and
    // "g" of PageHeader. The other rows give an unknown name inside delimiters and a known name
    // outside them; neither may open anything.
    const Case cases[] = {{"x {{PageHeader}} y", 6, {"ClickSelectedNode 'cId=1' 1 0"}},
                          {"x {{Nowhere}} y", 6, {}},
                          {"x PageHeader y", 4, {}}};
    for (const Case& c : cases) {
        txtCode->setText(QLatin1String(c.text));
        txtCode->setSelStart(c.caret);
        log.clear();
        // The tool goes through the dispatcher, as a menu click would, so the routing to the
        // module is tested along with the command.
        window->dispatcher().ToolClick(window->MainToolbars->Tools("mnuViewGoToDefinition"));
        // Only node clicks are compared; other entries that the command may log are left out.
        QStringList clicks;
        for (const QString& line : log)
            if (line.startsWith("ClickSelectedNode")) clicks << line;
        EXPECT_EQ(clicks, c.clicks) << c.text;
    }
    window->setProjectTree(nullptr);
}

// Ten key cases are each run in three states of the object, which checks that case conversion and
// taking into use work together.
TEST_F(CodeEditorWindow, SnippetKeysTypedIntoTheCodeEditorFollowTheObjectInUseAndTheHtmlCase) {
    lvtest::ScopedInteraction interaction;
    quilltext::CQuilltextCtrl* txtCode = window->txtCode;
    window->activateWindow();
    txtCode->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == txtCode; }));
    // Each lookup may give null, and then the whole lambda does. The assertion that follows stops
    // the test before the set is used.
    const KeywordsPtr html = [] {
        const GroupPtr group = classSyntaxManager::Global().group("HTML");
        const SpanPtr tags = group ? group->dicSpans.Value("htmltags") : nullptr;
        return tags ? tags->dicKeySets.Value("htmlkeywords") : nullptr;
    }();
    ASSERT_TRUE(html);
    // The set belongs to the global syntax manager, so its setting is kept here and put back at
    // the end for tests that run later.
    const int forced = html->ForceCase();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        // The rows show the effect: 1 gives capitals, attribute value included (VALIGN="TOP"), 2
        // gives small letters throughout, and with 0 the row tags come out as TR.
        int force;
        const char* typed;
    };
    const auto ctrl = Qt::ControlModifier;
    const Case cases[] = {
        {Qt::Key_T, ctrl, 0, "a{{|}}b"},
        {Qt::Key_R, ctrl, 0, "a<TR>|\r\n</TR>b"},
        {Qt::Key_R, ctrl, 2, "a<tr>|\r\n</tr>b"},
        {Qt::Key_E, ctrl, 2, "a<td>|\r\n</td>b"},
        {Qt::Key_E, ctrl | Qt::ShiftModifier, 2, "a<td valign=\"top\">|\r\n</td>b"},
        {Qt::Key_E, ctrl | Qt::ShiftModifier, 1, "a<TD VALIGN=\"TOP\">|\r\n</TD>b"},
        {Qt::Key_L, ctrl, 0, "a{{!!}}|b"},
        {Qt::Key_U, ctrl, 0, "a{{=&(|)}}b"},
        {Qt::Key_O, ctrl, 0, "a&(|)b"},
        {Qt::Key_P, ctrl, 0, "a%(|)b"},
    };
    for (const Case& c : cases) {
        html->setForceKeyword(c.force);
        // In use already, brought into use by the key, or refused: then the key inserts nothing.
        for (int state : {0, 1, 2}) {
            // State 0 is in use, 1 is not in use but allowed, 2 is refused. The control is locked
            // in the last two, so text can appear in state 1 only if the key also gets it
            // unlocked.
            panes.inUse = state == 0;
            panes.allowUse = state != 2;
            txtCode->setLocked(state != 0);
            txtCode->setText("ab");
            txtCode->setSelStart(1);
            QTest::keyClick(txtCode, c.key, c.mods);
            // The key a snippet sends afterwards must be delivered before the comparison, or it
            // would reach the next round's text.
            QApplication::processEvents();
            EXPECT_EQ(shown(), state == 2 ? "a|b" : c.typed) << c.typed << " state " << state;
        }
    }
    html->setForceKeyword(forced);
}
