// The command dispatcher's one table and the project commands of the File menu.
#include "ProjectFixture.h"

#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/frmNewExistingRecent.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/toolbars/ToolBarManager.h"

#include <QPushButton>
#include <QTreeWidget>

using lvtest::ProjectFixture;

namespace {

// Every key of the dispatcher's tables.
const QStringList kDispatchedKeys = {
    "mnuFileNewProject", "mnuFileOpenProject", "mnuFileSaveProjectAs", "mnuFileBackupProject",
    "mnuFileExportResource", "mnuFileImport", "mnuFileReleaseWithoutSave", "mnuFileSaveCurrentObject",
    "mnuFileReleaseCurrent", "mnuFileReleaseAll", "mnuFileApplicationSettings", "mnuSyntaxColoring",
    "mnuFileEmptyRecycleBin", "mnuFileEmptyAllRecycleBins", "mnuFileExit", "mnuFile1", "mnuFile2", "mnuFile3",
    "mnuFile4", "mnuFile5", "mnuFileGeneralProjectSettings", "mnuFileProfiles", "mnuProjectSynchronize",
    "mnuProjectSetPassword", "mnuEditUndoReplaceAll", "mnuEditUnlockEditPane", "mnuEditCut", "mnuEditCopy",
    "mnuEditPaste", "mnuEditDelete", "mnuEditSelectAll", "mnuEditFind", "mnuEditFindNext", "mnuEditReplace",
    "mnuEditCompleteCode", "mnuEditSaveAsComponent", "mnuEditResetResourceHeightAndWidth",
    "mnuEditSetMultipleTemplateProperties", "mnuEditSetMultipleComponentProperties",
    "mnuEditSetMultipleResourceProperties", "mnuEditProperties", "mnuEditParameterProperties",
    "mnuEditDeleteParameter", "mnuEditIndent", "mnuEditOutdent", "mnuEditRename", "mnuEditRefresh",
    "mnuViewGoToDefinition", "mnuViewPrevious", "mnuViewNext", "mnuViewRelationships", "mnuViewInfoPane",
    "mnuViewMaximizeEditPane", "mnuViewShowInLumivarde", "mnuViewShowInBrowser", "mnuViewExplore", "mnuViewLaunch",
    "mnuViewSyntaxColoring", "mnuInsertFolder", "mnuInsertTemplate", "mnuInsertPublicationScript",
    "mnuInsertComponent", "mnuInsertResource", "mnuInsertDatabase", "mnuInsertParameter", "mnuWizardColor",
    "mnuWizardFont", "mnuWizardFormElement", "mnuWizardFrameset", "mnuWizardTable", "mnuWizardDatabaseLookup",
    "mnuWizardDatabaseTable", "mnuWizardPublicationScript", "mnuWizardSearchReplaceTable", "mnuWizardSQLQuery",
    "mnuWizardStyleTrans", "mnuWizardObjectBrowser", "mnuDebugStepInto", "mnuDebugStepOver", "mnuDebugBreakpoint",
    "mnuDebugClearBreakpoints", "mnuDebugGoToLastError", "mnuPublishPublish", "mnuPublishPublishAgain",
    "mnuPublishPublishAndShow", "mnuPublishPause", "mnuPublishStop", "mnuPublishProfiles", "mnuFormatBold",
    "mnuFormatItalic", "mnuFormatUnderline", "mnuHelpContentsandIndex", "mnuHelpLumivardeTagsIndex",
    "mnuHelpGettingStarted", "mnuHelpUser'sGuide", "mnuHelpKeyboardShortcuts", "mnuHelpHTMLHelpIndex",
    "mnuHelpLumivardeOnTheWebLumivardeHomepage", "mnuHelpLumivardeOnTheWebLumivardeSupportPages",
    "mnuHelpAboutLumivarde", "mnuHelpUpdateInformation", "mnuIfCompletion1", "mnuIfCompletion2", "mnuIfCompletion3",
    "mnuIfEmpty1", "mnuIfEmpty2", "mnuIfEmpty3", "mnuSet1", "mnuSet2", "mnuSet3", "mnuSaveData1", "mnuSaveData2",
    "mnuResource1", "mnuResource2", "mnuResource3", "mnuResource4", "mnuResource5", "mnuInsertComponentRef",
    "mnuInsertCode", "mnuInsertComment", "mnuLink1", "mnuLink2", "mnuLink3", "mnuTable1", "mnuTable2", "mnuTable3",
    "mnuPubTreeDeleteAll", "mnuPubTreeDeleteCurrent", "mnuRestore",
};

}  // namespace

// Needs no window and no project: a dispatcher and a single tool are enough.
TEST(CommandDispatcher, RunsTheKeysHandlerThenThePrefixRulesAndDropsFailures) {
    // This ID is chosen to match an exact key and a prefix rule at once, which is what puts their
    // order to the test.
    platform::toolbars::Tool tool("mnuObjectPrevious3", platform::toolbars::ToolKind::Button, nullptr, nullptr);
    bool setting = false;
    QStringList ran;
    // The dispatcher gets a function and not a value, so it asks anew at each click, and the
    // change of setting further down takes effect on the same object.
    mainwindow::CommandDispatcher d([&] { return setting; });
    // Records its run first and fails afterwards. The failure must neither reach the caller of
    // ToolClick nor keep the prefix rule from running.
    d.Add("mnuObjectPrevious3", [&](platform::toolbars::Tool&) {
        ran << "key";
        throw platform::Error(5, "handler", "fails");
    });
    d.AddPrefix("mnuObjectPrevious", [&](platform::toolbars::Tool& t) { ran << "prefix " + t.ID(); });
    // A rule for another prefix, which must stay out of the list.
    d.AddPrefix("mnuObjectNext", [&](platform::toolbars::Tool&) { ran << "other"; });
    d.ToolClick(tool);
    EXPECT_EQ(ran, (QStringList{"key", "prefix mnuObjectPrevious3"}));
    // Emptied, so that entries of the first click cannot be mistaken for entries of the second.
    ran.clear();
    setting = true;  // a click raised while a tool's state is set from code
    d.ToolClick(tool);
    EXPECT_TRUE(ran.isEmpty());
}

using Commands = ProjectFixture;

TEST_F(Commands, EveryKeyHasItsHandlerAndAPendingOneIsDisabled) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    for (const QString& key : kDispatchedKeys) {
        SCOPED_TRACE(key.toStdString());
        // An assertion, because the tool is fetched by this key below; a key without a tool ends
        // the test here, with its name in the trace.
        ASSERT_TRUE(w->MainToolbars->hasTool(key));
        EXPECT_TRUE(w->dispatcher().HasHandler(key));
        // A pending command is registered like the others, so HasHandler alone does not tell it
        // apart. What the user must see is a tool that cannot be clicked.
        if (w->dispatcher().IsPending(key)) {
            EXPECT_FALSE(w->MainToolbars->Tools(key).Enabled());
        }
    }
    // No wizard yet: New Project is not offered.
    EXPECT_FALSE(w->MainToolbars->Tools("mnuFileNewProject").Enabled());
    EXPECT_TRUE(w->MainToolbars->Tools("mnuFileOpenProject").Enabled());
}

TEST_F(Commands, TheRecentMenuNumbersTheEntriesWithoutGaps) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    // Starting put the open project into the list, so all the slots are emptied first. They count
    // from 1.
    for (int i = 1; i <= classApplicationSettings::kRecentFiles; ++i) objApplicationSettings->setFiles(i, QString());
    // Slots 2 and 5 are filled, with gaps before and between them. The menu has to close these up:
    // slot 2 becomes entry 1 and slot 5 becomes entry 2.
    objApplicationSettings->setFiles(2, "/a/One.lmd");
    objApplicationSettings->setFiles(5, "/b/Two.lmd");
    w->UpdateFileMenu();
    auto& tools = *w->MainToolbars;
    // The number in the caption is the entry's place in the menu, not its slot, and the ampersand
    // makes it the access key. The tag carries the bare path, without number or ampersand.
    EXPECT_EQ(tools.Tools("mnuFile1").Caption(), "&1 /a/One.lmd");
    EXPECT_EQ(tools.Tools("mnuFile1").Tag(), "/a/One.lmd");
    EXPECT_EQ(tools.Tools("mnuFile2").Caption(), "&2 /b/Two.lmd");
    for (const char* key : {"mnuFile1", "mnuFile2"}) EXPECT_TRUE(tools.Tools(key).Visible()) << key;
    for (const char* key : {"mnuFile3", "mnuFile4", "mnuFile5"}) EXPECT_FALSE(tools.Tools(key).Visible()) << key;
}

TEST_F(Commands, ARecentProjectThatHasGoneIsReportedAndLeavesTheList) {
    // This file is never created; only its path goes into the list.
    const QString gone = home.path() + "/Sites/Gone.lmd";
    // Stored before the start, so that the program builds its menu from this list.
    storeRecent({project, gone});
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    // Makes sure that entry 2 really is the missing project; otherwise the call below would open
    // something else.
    ASSERT_EQ(w->MainToolbars->Tools("mnuFile2").Tag(), gone);
    seam->expectMessage("That project does no longer exist.");
    w->FileOpenRecentProject(2);
    // FileIsPresent reports the position here. Only its return value matters to this test.
    int32_t pos = 0;
    EXPECT_FALSE(objApplicationSettings->FileIsPresent(gone, pos));
    // The missing file is noticed before the current project is given up.
    EXPECT_TRUE(GlobalRoutines::objProject()->IsOpen());
    EXPECT_EQ(w->MainToolbars->Tools("mnuFile2").Tag(), gone);  // the menu is not rebuilt here
}

TEST_F(Commands, OpenProjectClosesTheCurrentOneAndOpensTheChosenFile) {
    const QString other = home.path() + "/Sites/Other.lmd";
    // A full copy, so the file chosen in the dialog is a real project.
    ASSERT_TRUE(QFile::copy(project, other));
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    // This shared pointer keeps the first project object alive after the global one is replaced,
    // so it can still be asked whether it was closed.
    const auto first = GlobalRoutines::objProject();
    // The function runs when the dialog comes up and plays the user. The cast is to a reference,
    // so a form of another type raises an exception instead of being clicked blindly.
    seam->expectModal("frmNewExistingRecent", [](platform::ui::Form& f) {
        dynamic_cast<frmNewExistingRecent&>(f).butOpen->click();
    });
    // Answers the file dialog that follows the click on Open. All the answers are set before
    // trigger, which returns only when the command is through.
    seam->expectFile(QStringList{other});
    w->MainToolbars->Tools("mnuFileOpenProject").action()->trigger();
    EXPECT_FALSE(first->IsOpen());
    EXPECT_TRUE(GlobalRoutines::objProject()->IsOpen());
    EXPECT_EQ(GlobalRoutines::objProject()->ProjectFile().FileName(), "Other.lmd");
    EXPECT_TRUE(w->windowTitle().contains("Other.lmd"));
    // The project just opened moves to the first place of the recent list.
    EXPECT_EQ(w->MainToolbars->Tools("mnuFile1").Tag(), GlobalRoutines::objProject()->ProjectFile().FullPath());
    EXPECT_TRUE(w->isVisible());

    // Cancelling the dialog changes nothing.
    seam->expectModal("frmNewExistingRecent", [](platform::ui::Form& f) {
        dynamic_cast<frmNewExistingRecent&>(f).butCancel->click();
    });
    const auto second = GlobalRoutines::objProject();
    // No file is prepared this time, since cancelling must end the command before a file is asked
    // for.
    w->FileOpenProject();
    // Compares the objects and not the paths, so closing the project and opening it again would be
    // noticed.
    EXPECT_EQ(GlobalRoutines::objProject(), second);
    EXPECT_TRUE(second->IsOpen());
}

TEST_F(Commands, TheMaximisedEditPaneClosesTheInfoPaneAndComesBack) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    w->resize(900, 700);
    w->MainToolbars->Tools("mnuViewMaximizeEditPane").action()->trigger();
    EXPECT_TRUE(w->bEditPaneExploded());
    EXPECT_NE(w->MainToolbars->Tools("mnuViewMaximizeEditPane").State(), 0);
    EXPECT_EQ(w->MainToolbars->Tools("mnuViewInfoPane").State(), 0);
    // isVisibleTo asks whether the tree would show if the window did, so the answer does not
    // depend on the window's own state.
    EXPECT_FALSE(w->tvwProject->isVisibleTo(w));
    // Called directly and not through the tool, so the check of the tool's state below shows that
    // the button follows the pane however it is switched.
    w->ToggleEditPane();
    EXPECT_FALSE(w->bEditPaneExploded());
    EXPECT_EQ(w->MainToolbars->Tools("mnuViewMaximizeEditPane").State(), 0);
    EXPECT_TRUE(w->tvwProject->isVisibleTo(w));
}

TEST_F(Commands, TheSettingsAndAboutCommandsOpenTheirWindows) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    // Both windows are announced beforehand, in the order in which the loop opens them.
    seam->expectModal("frmApplicationSettings");
    seam->expectModal("frmAbout");
    for (const char* key : {"mnuFileApplicationSettings", "mnuHelpAboutLumivarde"}) {
        SCOPED_TRACE(key);
        // Triggering a disabled action does nothing in Qt, so without this check a disabled tool
        // would only show up as a window that never came.
        ASSERT_TRUE(w->MainToolbars->Tools(key).Enabled());
        w->MainToolbars->Tools(key).action()->trigger();
    }
}
