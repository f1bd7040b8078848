// The code editor's commands in the main window as the program makes it: keys typed into
// txtCode reach the syntax module's handlers through the window, and Complete Code's pop-up
// is the window's own tool, whose item runs through the dispatcher before it returns.
#include "SyntaxProgramFixture.h"
#include "codeeditor/CodeCompletion.h"
#include "codeeditor/frmSyntaxSettings.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "codeeditor/syntax/classSyntaxSetting.h"
#include "platform/toolbars/ToolBarManager.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/FakeSubsystems.h"
#include "store/classApplicationSettings.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Panes whose shown object comes into use when asked (or never); the code editor is
// read-only until then, as the panes keep it.
struct InUsePanes : lvtest::FakePanes {
    using FakePanes::FakePanes;
    bool ObjectInUse() const override { return inUse; }
    bool UseSelectedObject(int reason) override {
        FakePanes::UseSelectedObject(reason);
        if (allowUse) inUse = true;
        if (inUse && editor) editor->setLocked(false);
        return inUse;
    }
    bool inUse = false;
    quilltext::CQuilltextCtrl* editor = nullptr;
};

class CodeEditorWindow : public lvtest::SyntaxProgramFixture {
protected:
    void SetUp() override {
        SyntaxProgramFixture::SetUp();
        frmMain::setSubsystemInstaller([this](frmMain& main) {
            module = new codeeditor::SyntaxModule(&main, nullptr, &main.codeEditorHost());
            main.setSyntaxModule(module);
        });
        ASSERT_TRUE(start(project));
        window->setObjectPanes(&panes);
        panes.editor = window->txtCode;
        window->txtCode->setLocked(true);
    }
    void TearDown() override {
        if (window) window->setObjectPanes(nullptr);
        SyntaxProgramFixture::TearDown();
    }
    QString shown() const {
        QString text = window->txtCode->Text();
        text.insert(window->txtCode->SelStart(), QLatin1Char('|'));
        return text;
    }
    QStringList log;
    InUsePanes panes{log};
    codeeditor::SyntaxModule* module = nullptr;
};

}  // namespace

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
    EXPECT_EQ(log, QStringList{"UseSelectedObject 1"});
    EXPECT_EQ(shown(), "a|b");
    QTest::keyClick(txtCode, Qt::Key_T, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(shown(), "a{{|}}b");
    // A "?" typed while Alt was held at the key-down is dropped.
    QTest::keyClick(txtCode, Qt::Key_Question, Qt::AltModifier);
    EXPECT_EQ(shown(), "a{{|}}b");
    QTest::keyClick(txtCode, Qt::Key_Question);
    EXPECT_EQ(shown(), "a{{?|}}b");
}

TEST_F(CodeEditorWindow, CompletionAsksThroughTheWindowsPopUpTool) {
    lvtest::ScopedInteraction interaction;
    interaction->expectPopup("mnuSetCompletionPopup", "mnuSet2");
    panes.inUse = true;
    quilltext::CQuilltextCtrl* txtCode = window->txtCode;
    txtCode->setLocked(false);
    txtCode->setText("{{set");
    txtCode->setSelStart(5);
    module->completion()->CompleteCode(*txtCode);
    EXPECT_EQ(shown(), "{{set Varname=\"|\" Database=\"\" Table=\"\" Field=\"\" KeyValue=\"\"}}");
    for (const char* key : {"mnuEditCompleteCode", "mnuEditIndent", "mnuEditOutdent", "mnuViewGoToDefinition",
                            "mnuIfCompletion1", "mnuIfEmpty3", "mnuSet3", "mnuSaveData2"})
        EXPECT_TRUE(module->Serves(QString::fromLatin1(key))) << key;
}

TEST_F(CodeEditorWindow, SyntaxColoringSettingsRecolourTheCodeViewsAfterOkOnly) {
    lvtest::ScopedInteraction interaction;
    classSyntaxManager& global = classSyntaxManager::Global();
    const auto bold = [&] {
        classSyntaxSetting s;
        s.SetAll(global.GetSpanFormatting("HTML", "HTMLTags"));
        return s.Bold();
    };
    const bool before = bold();
    for (bool ok : {false, true}) {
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
