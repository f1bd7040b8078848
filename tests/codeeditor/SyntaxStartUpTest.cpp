// The program's start-up with the real syntax module: the shipped syntax folder loads into
// the main window's code editor while the start-up window names each group, the editor
// pictures get their icon ids, the linked editors follow, and opening a project brings the
// product's keyword sets and the project's tag delimiters.
#include "SyntaxProgramFixture.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "editorcontrol/CSpan.h"
#include "mainwindow/frmStartUp.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/engine/EngineProject.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

frmMain* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<frmMain*>(w); m && m->isVisible()) return m;
    return nullptr;
}

class SyntaxStartUp : public lvtest::SyntaxProgramFixture {
protected:
    void TearDown() override {
        frmStartUp::Unload();
        if (frmMain* m = mainWindow()) m->close();
        SyntaxProgramFixture::TearDown();
    }
};

}  // namespace

TEST_F(SyntaxStartUp, TheShippedFolderColoursTheCodeViews) {
    frmMain::setCommandLineForTests(project);
    bNewProjectWizardShown = true;
    ASSERT_TRUE(frmStartUp::Start());
    frmStartUp* startUp = frmStartUp::instance();
    ASSERT_TRUE(startUp);
    ASSERT_TRUE(QMetaObject::invokeMethod(startUp, "Timer1_Timer"));
    frmMain* main = mainWindow();
    ASSERT_TRUE(main);
    // The start-up window named each group as it loaded, the last one last.
    EXPECT_EQ(startUp->labSyntax->text(), "Initializing syntax module: PHP");

    // The code pane's views under their design names.
    EXPECT_EQ(main->tabCode->Tabs(), 3);
    EXPECT_EQ(main->tabCode->TabCaption(0), "Code");
    EXPECT_EQ(main->tabCode->TabCaption(1), "Comments");
    EXPECT_EQ(main->tabCode->TabCaption(2), "Running Code");
    EXPECT_EQ(main->hostedControl("txtCode"), main->txtCode);
    EXPECT_TRUE(main->txtPreprocessedCode->Locked());

    classSyntaxManager& manager = classSyntaxManager::Global();
    EXPECT_EQ(manager.dicGroups.Count(), 12);
    // Every span but the one that configures the editor's own default span is a span of its own.
    EXPECT_EQ(main->txtCode->styles().spanCount(), manager.dicSpans.Count());
    EXPECT_EQ(main->txtCode->GetDefaultSpan()->Name(), "Default");
    EXPECT_EQ(main->imlRE->Count(), 20);
    EXPECT_EQ(manager.IconId("lasso"), 1);
    EXPECT_EQ(manager.IconId("lt"), 20);
    EXPECT_TRUE(manager.GroupEnabled("HTML"));
    EXPECT_FALSE(manager.GroupEnabled("PHP"));
    ASSERT_EQ(manager.dicLinkedEditors.size(), 1u);
    EXPECT_EQ(manager.dicLinkedEditors[0].second.object(), main->txtPreprocessedCode->dispatch());

    // The project's delimiters and the product's keyword sets; the preprocessed view takes
    // the code editor's spans.
    const auto& engineProject = GlobalRoutines::objProject();
    ASSERT_TRUE(engineProject);
    const SpanPtr tags = manager.dicSpans.Value("lumivardetags");
    EXPECT_EQ(tags->objreSpan.StartDelimiter(), engineProject->TagStart());
    EXPECT_EQ(manager.dicSpans.Value("lumivardecomment")->objreSpan.StartDelimiter(), engineProject->TagStart() + "!");
    EXPECT_TRUE(manager.objMainTags);
    EXPECT_TRUE(manager.objDatabases && manager.objYesNo.GetKeyword("Yes"));
    EXPECT_EQ(main->txtPreprocessedCode->styles().spanCount(), main->txtCode->styles().spanCount());
}
