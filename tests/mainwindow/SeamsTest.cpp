// The main window over the interfaces of its hosted subsystems: which keys are pending, every
// key and call reaching the subsystem that serves it, the combo and drop-down handlers, the
// history pop-ups, and the calls of opening, closing and shutting down.
#include "FakeSubsystems.h"
#include "ProjectFixture.h"
#include "mainwindow/DropTexts.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/ProjectClosing.h"
#include "platform/dao/Database.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/toolbars/Tool.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using lvtest::ProjectFixture;

namespace {

// Every key of every hosted subsystem.
QStringList subsystemKeys() {
    // Not all of these keys have a tool on the toolbars. Some belong to dialog buttons, so callers
    // filter the list with hasTool before they look a tool up.
    return mainwindow::IProjectTree::CommandKeys() + mainwindow::IObjectPanes::CommandKeys() +
           mainwindow::ISyntaxModule::CommandKeys() + mainwindow::IPublishing::CommandKeys() +
           mainwindow::IReferenceUpdates::CommandKeys() + mainwindow::ISearchReplace::CommandKeys() +
           mainwindow::ITableView::CommandKeys() + mainwindow::IProjectWizards::CommandKeys() +
           mainwindow::ICodeWizards::CommandKeys() + mainwindow::IDatabaseWizards::CommandKeys();
}

// All the fakes write into one shared log, so a test can check the order of calls across
// subsystems as well as within one. The window holds plain pointers to these members, which
// therefore have to outlive its use of them.
class Seams : public ProjectFixture {
protected:
    // Runs while the fakes still exist. The tree, the panes and the table are taken out of the
    // window before the base class tears down, so nothing done there reaches them any more.
    void TearDown() override {
        // A test may have no window left by now, or may have stopped before making one.
        if (window) {
            window->setProjectTree(nullptr);
            window->setObjectPanes(nullptr);
            window->setTableView(nullptr);
        }
        ProjectFixture::TearDown();
    }
    // The window with every recording subsystem and the editors under their names.
    frmMain* startWithAll() {
        // Set before the constructor runs, so the window is built with the project path already in
        // place.
        frmMain::setCommandLineForTests(project);
        window = new frmMain();
        // Plain widgets are enough here, because the expected log lines carry only the editors'
        // names. They are children of contTemplateComponent, so Qt deletes them together with it.
        for (const char* name : {"txtCode", "txtDocumentContent", "txtPreprocessedCode", "txtOutputSoFar"}) {
            auto* editor = new QWidget(window->contTemplateComponent);
            editor->setObjectName(name);
        }
        window->setProjectTree(&tree);
        window->setObjectPanes(&panes);
        window->setPublishing(&publishing);
        window->setSyntaxModule(&syntax);
        window->setSearchReplace(&search);
        window->setReferenceUpdates(&references);
        window->setTableView(&table);
        window->setProjectWizards(&wizards);
        window->setCodeWizards(&codeWizards);
        // Shown last, when every subsystem is in place. The log already holds the calls of opening
        // when this returns, so a test that is about later calls clears it first.
        window->show();
        return window;
    }
    // Goes straight to the dispatcher without a mouse event, so the route from key to subsystem is
    // tested without depending on layout or focus.
    void click(const QString& key) { window->dispatcher().ToolClick(window->MainToolbars->Tools(key)); }
    // The entries of the log that are among the wanted ones, in their order.
    QStringList only(const QStringList& wanted) const {
        // Repeats are kept: with A and B wanted, a log of A, X, B, A gives A, B, A. Comparing the
        // result with the wanted list therefore fails on a missing call, a call out of order and a
        // call made twice, while unrelated calls in between do no harm.
        QStringList out;
        for (const QString& line : log)
            if (wanted.contains(line)) out << line;
        return out;
    }

    // Must stay above the fakes. Members are constructed in the order of their declaration and
    // destroyed in reverse, so the log exists for as long as the fakes that refer to it.
    QStringList log;
    lvtest::FakeTree tree{log};
    lvtest::FakePanes panes{log};
    lvtest::FakePublishing publishing{log};
    lvtest::FakeSyntax syntax{log};
    lvtest::FakeSearch search{log};
    lvtest::FakeReferences references{log};
    lvtest::FakeTable table{log};
    lvtest::FakeWizards wizards{log};
    lvtest::FakeCodeWizards codeWizards{log};
};

}  // namespace

// Having a handler and being pending are separate facts: a key keeps its handler while no
// subsystem is there to serve it, and being pending is what holds its tool disabled.
TEST_F(Seams, WithNoneSetEverySubsystemKeyIsPendingDisabledAndRunsNothing) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    for (const QString& key : subsystemKeys()) {
        if (!w->MainToolbars->hasTool(key)) continue;  // a dialog button
        SCOPED_TRACE(key.toStdString());
        EXPECT_TRUE(w->dispatcher().HasHandler(key));
        EXPECT_TRUE(w->dispatcher().IsPending(key));
        EXPECT_FALSE(w->MainToolbars->Tools(key).Enabled());
        w->menuState().EnableMenu(key, true);  // what a selection change would do
        EXPECT_FALSE(w->MainToolbars->Tools(key).Enabled());
        // The click has to return quietly although there is no subsystem to call. Getting through
        // the loop is itself part of the check.
        w->dispatcher().ToolClick(w->MainToolbars->Tools(key));
    }
    // The counter-check: keys served by the window itself are not pending, so IsPending cannot
    // pass the loop above by answering true for everything.
    for (const char* own : {"mnuFileOpenProject", "mnuEditRefresh", "mnuFileExit", "mnuViewMaximizeEditPane"})
        EXPECT_FALSE(w->dispatcher().IsPending(own)) << own;
    EXPECT_EQ(seam->pending(), "");
}

TEST_F(Seams, EverySubsystemKeyReachesTheSubsystemThatServesIt) {
    lvtest::ScopedInteraction seam;
    tree.subSpace = 0;  // a template: parameters live in Templates
    frmMain* w = startWithAll();
    ASSERT_NE(w, nullptr);
    // Checked before any click, so a key without a subsystem is reported by name here and not as a
    // puzzling empty log further down.
    EXPECT_TRUE(w->dispatcher().PendingKeys().isEmpty()) << w->dispatcher().PendingKeys().join(' ').toStdString();
    // The second member is one complete log entry, arguments included. Other entries may stand
    // beside it: mnuWizardColor, for example, also logs UseSelectedObject 1 before its InsertColor
    // txtCode.
    struct Case {
        const char* key;
        const char* reaches;
    };
    // The arguments tell apart keys that share a method: mnuInsertTemplate and
    // mnuInsertPublicationScript both reach InsertTemplate, with 0 and 1. For the drop entries the
    // row proves only that the panes were asked for their pending texts; what each entry writes
    // into them is checked in the DropTexts test.
    const Case cases[] = {
        {"mnuFileExportResource", "FileExportResource"},
        {"mnuFileEmptyRecycleBin", "EmptyRecycleBin"},
        {"mnuFileEmptyAllRecycleBins", "EmptyAllRecycleBins"},
        {"mnuEditSaveAsComponent", "EditSaveAsComponent"},
        {"mnuEditSetMultipleTemplateProperties", "EditSetMultipleTemplateProperties"},
        {"mnuEditSetMultipleComponentProperties", "EditSetMultipleComponentProperties"},
        {"mnuEditSetMultipleResourceProperties", "EditSetMultipleResourceProperties"},
        {"mnuEditProperties", "EditProperties"},
        {"mnuEditRename", "EditRename"},
        {"mnuViewPrevious", "Back"},
        {"mnuViewNext", "Forward"},
        {"mnuInsertFolder", "InsertFolder"},
        {"mnuInsertTemplate", "InsertTemplate 0"},
        {"mnuInsertPublicationScript", "InsertTemplate 1"},
        {"mnuInsertComponent", "InsertComponent"},
        {"mnuInsertResource", "AddResource"},
        {"mnuRestore", "RestoreSelection"},
        {"mnuFileReleaseWithoutSave", "FileReleaseWithoutSave"},
        {"mnuFileSaveCurrentObject", "ReleaseCurrentObject 1 1"},
        {"mnuFileReleaseCurrent", "FileReleaseCurrent"},
        {"mnuFileReleaseAll", "FileReleaseAll"},
        {"mnuEditUnlockEditPane", "EditUnlockEditPane"},
        {"mnuEditResetResourceHeightAndWidth", "ResetResourceSize"},
        {"mnuEditParameterProperties", "EditParameterProperties Templates"},
        {"mnuEditDeleteParameter", "EditDeleteParameter Templates"},
        {"mnuInsertParameter", "EditAddParameter Templates"},
        {"mnuFormatBold", "FormatComments bold"},
        {"mnuFormatItalic", "FormatComments italic"},
        {"mnuFormatUnderline", "FormatComments underline"},
        {"mnuSyntaxColoring", "FileSyntaxColoring"},
        {"mnuEditCompleteCode", "EditCompleteCode"},
        {"mnuEditIndent", "EditIndentOutdent 1"},
        {"mnuEditOutdent", "EditIndentOutdent 0"},
        {"mnuViewGoToDefinition", "GoToCodeDefinition"},
        {"mnuViewSyntaxColoring", "UnloadSyntaxWindow"},  // clicked into the unchecked state
        {"mnuWizardColor", "InsertColor txtCode"},
        {"mnuWizardFont", "InsertFont txtCode"},
        {"mnuWizardFormElement", "InsertFormElement txtCode"},
        {"mnuWizardTable", "InsertTable txtCode"},
        {"mnuWizardDatabaseLookup", "InsertGetField txtCode"},
        {"mnuWizardDatabaseTable", "InsertForEachRecord txtCode"},
        {"mnuWizardPublicationScript", "WizardPublicationScript"},
        {"mnuWizardSQLQuery", "InsertSQL txtCode"},
        {"mnuWizardStyleTrans", "InsertStyleTrans txtCode"},
        {"mnuIfCompletion1", "IfCompletion 1"},
        {"mnuIfCompletion2", "IfCompletion 2"},
        {"mnuIfCompletion3", "IfCompletion 3"},
        {"mnuIfEmpty1", "IfEmptyCompletion 1"},
        {"mnuIfEmpty2", "IfEmptyCompletion 2"},
        {"mnuIfEmpty3", "IfEmptyCompletion 3"},
        {"mnuSet1", "GetSetCompletionAttributes 1"},
        {"mnuSet2", "GetSetCompletionAttributes 2"},
        {"mnuSet3", "GetSetCompletionAttributes 3"},
        {"mnuSaveData1", "GetSaveDataCompletionAttributes 1"},
        {"mnuSaveData2", "GetSaveDataCompletionAttributes 2"},
        {"mnuResource1", "PendingDropTexts"},
        {"mnuResource2", "PendingDropTexts"},
        {"mnuResource3", "PendingDropTexts"},
        {"mnuResource4", "PendingDropTexts"},
        {"mnuResource5", "PendingDropTexts"},
        {"mnuInsertComponentRef", "PendingDropTexts"},
        {"mnuInsertCode", "PendingDropTexts"},
        {"mnuInsertComment", "PendingDropTexts"},
        {"mnuLink1", "PendingDropTexts"},
        {"mnuLink2", "PendingDropTexts"},
        {"mnuLink3", "PendingDropTexts"},
        {"mnuTable1", "PendingDropTexts"},
        {"mnuTable2", "PendingDropTexts"},
        {"mnuTable3", "PendingDropTexts"},
        {"mnuViewInfoPane", "ViewInfoPane"},
        {"mnuViewShowInLumivarde", "ViewShowInLumivarde"},
        {"mnuViewShowInBrowser", "ViewShowInBrowser"},
        {"mnuViewExplore", "ViewExplore"},
        {"mnuViewLaunch", "ViewLaunch"},
        {"mnuDebugStepInto", "DebugStepInto"},
        {"mnuDebugStepOver", "DebugStepOver"},
        {"mnuDebugBreakpoint", "DebugBreakpoint"},
        {"mnuDebugClearBreakpoints", "DebugClearBreakpoints"},
        {"mnuDebugGoToLastError", "GoToPublicationError"},
        {"mnuPublishPublish", "PublishPublish 0"},
        {"mnuPublishPublishAgain", "PublishAgain"},
        {"mnuPublishPublishAndShow", "PublishPublish 1"},
        {"mnuPublishPause", "PublishPause"},
        {"mnuPublishStop", "PublishStop"},
        {"mnuPublishProfiles", "PublishProfiles ''"},
        {"mnuPubTreeDeleteAll", "PubTreeDeleteAll"},
        {"mnuPubTreeDeleteCurrent", "PubTreeDeleteCurrent"},
        {"mnuFileGeneralProjectSettings", "frmSettings"},
        {"mnuFileProfiles", "frmProjectProfiles ''"},
        {"mnuViewRelationships", "ViewRelationships"},
        {"mnuEditFind", "EditFind"},
        {"mnuEditFindNext", "EditFindNext"},
        {"mnuEditReplace", "EditReplace"},
        {"mnuEditUndoReplaceAll", "EditUndoReplaceAll"},
        {"mnuInsertDatabase", "AddDatabase '' 1 ''"},
        {"mnuWizardSearchReplaceTable", "ShowSearchReplaceTableWizard"},
        {"mnuFileNewProject", "MakeNewProject 1"},
        {"mnuFileImport", "StartImport"},
        {"mnuProjectSynchronize", "ShowSynchronizeObjects"},
        {"mnuWizardFrameset", "ShowFramesetWizard"},
        {"mnuWizardObjectBrowser", "ShowObjectBrowser"},
    };
    QStringList covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Without this an entry left by an earlier click could satisfy a later row, which matters
        // most for the run of rows that all expect PendingDropTexts.
        log.clear();
        click(c.key);
        EXPECT_TRUE(log.contains(c.reaches)) << log.join(" | ").toStdString();
        covered << c.key;
    }
    // The table covers every tool key of every subsystem.
    for (const QString& key : subsystemKeys())
        if (w->MainToolbars->hasTool(key)) {
            // A key added to a subsystem's CommandKeys that also has a tool fails here until it
            // gets a row in the table.
            EXPECT_TRUE(covered.contains(key)) << key.toStdString();
        }
    // The code wizards take the object into use for a code change first; refused, no wizard.
    log.clear();
    // In the table run above the use was granted, which is why the same key got as far as
    // InsertColor there.
    panes.allowUse = false;
    click("mnuWizardColor");
    // The whole log is compared, so an InsertColor entry after the refusal would fail the test.
    EXPECT_EQ(log, QStringList{"UseSelectedObject 1"});
    EXPECT_EQ(seam->pending(), "");
}

TEST_F(Seams, AKeyItsSubsystemDoesNotServeYetStaysDisabledUntilItDoes) {
    lvtest::ScopedInteraction seam;
    // Narrowed before the window starts: the tree is set but says it serves one key, so being set
    // is not enough to make its other keys live.
    tree.served = {"mnuViewPrevious"};
    frmMain* w = startWithAll();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->dispatcher().IsPending("mnuViewNext"));
    EXPECT_FALSE(w->dispatcher().IsPending("mnuViewPrevious"));
    // Both keys get the same request, so the different outcome below can come only from what the
    // tree serves.
    w->menuState().EnableMenu("mnuViewNext", true);
    w->menuState().EnableMenu("mnuViewPrevious", true);
    EXPECT_FALSE(w->MainToolbars->Tools("mnuViewNext").Enabled());
    EXPECT_TRUE(w->MainToolbars->Tools("mnuViewPrevious").Enabled());
    log.clear();
    click("mnuViewNext");
    EXPECT_TRUE(log.isEmpty());
    // The subsystem grows: the key is live from then on.
    tree.served = mainwindow::IProjectTree::CommandKeys();
    // Nothing was called on the window since the list grew. The answer has to come from asking the
    // subsystem again, not from a list remembered when it was set.
    EXPECT_FALSE(w->dispatcher().IsPending("mnuViewNext"));
    click("mnuViewNext");
    // Exactly one entry: the earlier click on the pending key was dropped, not kept back to run
    // now.
    EXPECT_EQ(log, QStringList{"Forward"});
    // Unset again, its keys are disabled at once.
    w->setProjectTree(nullptr);
    // This tool was enabled further up, so unsetting the subsystem has to disable it actively.
    // Merely refusing later requests to enable it would leave it on.
    EXPECT_FALSE(w->MainToolbars->Tools("mnuViewPrevious").Enabled());
}

TEST_F(Seams, TheProfileComboSwitchesOnlyOnTheUsersChoice) {
    lvtest::ScopedInteraction seam;
    frmMain* w = startWithAll();
    ASSERT_NE(w, nullptr);
    auto& combo = w->MainToolbars->Tools("mnuPublishProfiles");
    // Starts from an empty list, so that index 0 is certain to be the entry added next.
    combo.ComboClear();
    combo.ComboAddItem("Live");
    combo.setComboListIndex(0);
    // Cleared after the index is set, so whatever filling the combo may have logged is not taken
    // for the user's choice.
    log.clear();
    publishing.filling = true;  // raised while FillProfiles refills the combo
    // The same handler is called with the same entry selected in both halves of the test; the
    // filling flag is the only difference between them.
    w->MainToolbars_ComboChange(combo);
    EXPECT_TRUE(log.isEmpty());
    publishing.filling = false;
    w->MainToolbars_ComboChange(combo);
    EXPECT_EQ(log, QStringList{"PublishProfiles 'Live'"});
    log.clear();
    w->MainToolbars_ComboChange(w->MainToolbars->Tools("mnuFileExit"));  // any other tool
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Seams, TheHistoryButtonsDropDownTheirPopupsAndTheirEntriesGoThere) {
    lvtest::ScopedInteraction seam;
    frmMain* w = startWithAll();
    ASSERT_NE(w, nullptr);
    // Each dump is one history row with tab-separated fields. The fakes hand these strings back
    // when asked, and they must arrive in the menu call unchanged.
    tree.backDump = "tId=1\tOne\t1";
    tree.nextDump = "tId=2\tTwo\t3";
    publishing.historyDump = "mapt3\tFolder\t1";
    struct Case {
        const char* tool;
        QStringList calls;
    };
    // Each drop-down first fetches its dump and then passes it on with the name of the pop-up and
    // the start of the entry keys. From mnuObjectPrevious, for example, come keys such as
    // mnuObjectPrevious2, which is clicked further down.
    const Case cases[] = {
        {"mnuViewPrevious", {"GetBackDump 0", "FillHistoryButtonMenu mnuPreviousPopup 'tId=1\tOne\t1' mnuObjectPrevious 0"}},
        {"mnuViewNext", {"GetNextDump", "FillHistoryButtonMenu mnuNextPopup 'tId=2\tTwo\t3' mnuObjectNext 0"}},
        {"mnuPublishPublish",
         {"PublishHistoryBackDump", "FillHistoryButtonMenu mnuPublisHistory 'mapt3\tFolder\t1' mnuObjectPublishHistory 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        log.clear();
        // The pop-up has to be announced before the drop-down runs, because the handler opens it
        // during the call.
        seam->expectPopup(QString::fromLatin1(c.tool) == "mnuViewPrevious"  ? "mnuPreviousPopup"
                          : QString::fromLatin1(c.tool) == "mnuViewNext" ? "mnuNextPopup"
                                                                          : "mnuPublisHistory",
                          "");
        // The position is given in fractions, as the handler takes floating-point values. What
        // becomes of it is not checked here.
        w->MainToolbars_ToolDropDown(w->MainToolbars->Tools(c.tool), 10.4f, 20.6f);
        EXPECT_EQ(log, c.calls);
        EXPECT_EQ(seam->pending(), "");
    }
    // Nothing to list: no pop-up.
    tree.fillsMenu = false;
    // No pop-up has been announced to the seam for this call, since the fake now reports that it
    // filled nothing.
    w->MainToolbars_ToolDropDown(w->MainToolbars->Tools("mnuViewPrevious"), 0, 0);
    log.clear();
    w->MainToolbars_ToolDropDown(w->MainToolbars->Tools("mnuFileExit"), 0, 0);
    EXPECT_TRUE(log.isEmpty());

    // The entries: the object history's go to their entry, the publish history's publish
    // their node when it still exists.
    using platform::toolbars::ToolKind;
    // These entries are added after the window has started, with a number at the end of their
    // keys, and the dispatcher must still find what serves them.
    auto& previous = w->MainToolbars->AddTool("mnuObjectPrevious2", ToolKind::Button);
    previous.setTag("tId=1\tOne\t1");
    auto& next = w->MainToolbars->AddTool("mnuObjectNext1", ToolKind::Button);
    next.setTag("tId=2\tTwo\t3");
    auto& published = w->MainToolbars->AddTool("mnuObjectPublishHistory1", ToolKind::Button);
    // The first field, mapt3, is the key of the tree node to publish. The object history entries
    // pass their whole tag on instead.
    published.setTag("mapt3\tFolder\t1");
    log.clear();
    w->dispatcher().ToolClick(previous);
    w->dispatcher().ToolClick(next);
    w->dispatcher().ToolClick(published);  // the node has gone
    // Two entries for three clicks: the tree knows no node mapt3 yet, so the publish entry neither
    // selects nor publishes anything.
    EXPECT_EQ(log, QStringList({"GoToHistoryEntry tId=1\tOne\t1", "GoToHistoryEntry tId=2\tTwo\t3"}));
    log.clear();
    tree.nodes = {"mapt3"};
    w->dispatcher().ToolClick(published);
    // The node is selected first, because the publish call that follows names no node of its own.
    EXPECT_EQ(log, QStringList({"ClickSelectedNode 'mapt3' 1 0", "PublishPublish 0"}));
}

TEST_F(Seams, LoadingAndOpeningCallEverySubsystemInOrder) {
    lvtest::ScopedInteraction seam;
    frmMain* w = startWithAll();
    ASSERT_NE(w, nullptr);
    // The delimiters in the expected list are read from the open project, so the test does not
    // depend on what this project uses.
    const auto& project = *GlobalRoutines::objProject();
    // The sequence is part of the contract. The three other editors are linked before they are
    // told to use the spans of txtCode, for example, and the tree is set up before the profiles
    // are filled.
    const QStringList order = {
        "InitGroups syntax txtCode",
        "ActivateAll none",
        "SetGroupStates",
        "AddLinkedEditor txtDocumentContent",
        "AddLinkedEditor txtPreprocessedCode",
        "AddLinkedEditor txtOutputSoFar",
        "DisableSystemIdentifiers",
        "UseSpansFrom txtDocumentContent txtCode",
        "UseSpansFrom txtOutputSoFar txtCode",
        "UseSpansFrom txtPreprocessedCode txtCode",
        "InitLumivardeKeysets",
        "InitTreeProject 1 1",
        "SetLockColor txtPreprocessedCode 8000000f",
        "SetLockColor txtCode 8000000f",
        "SetLockColor txtDocumentContent ffffff",
        "SetLockColor txtOutputSoFar ffffff",
        "SyncDestinations",
        "SyncProfileIdentifiers",
        "FillProfiles",
        "InitDatabases",
        "ClearDebugInfo 1",
        "NewHistory",
        "NewPublishHistory",
        "ClearTreeInfo",
        "FillPublishLogs 0 0",
        "SetLumivardeTagDelimiters " + project.TagStart() + " " + project.TagEnd(),
        "FTPDisconnect",
    };
    // Every listed call must occur exactly once and in this order; calls that are not listed may
    // come between them.
    EXPECT_EQ(only(order), order);
    // The tree's Insert > Template and Edit > Delete come on with the project.
    EXPECT_TRUE(w->MainToolbars->Tools("mnuInsertTemplate").Enabled());
    EXPECT_TRUE(w->MainToolbars->Tools("mnuEditDelete").Enabled());
}

TEST_F(Seams, TheContextAnswersComeFromTheirSubsystems) {
    lvtest::ScopedInteraction seam;
    frmMain* w = startWithAll();
    ASSERT_NE(w, nullptr);
    publishing.historyCount = 0;
    // The count is read at the time of the call. Starting with an empty history makes sure that
    // the enabled state further down is the work of the second call and not left over.
    w->menuState().EnablePublishAgain();
    EXPECT_FALSE(w->MainToolbars->Tools("mnuPublishPublishAgain").Enabled());
    publishing.historyCount = 2;
    w->menuState().EnablePublishAgain();
    EXPECT_TRUE(w->MainToolbars->Tools("mnuPublishPublishAgain").Enabled());
}

TEST_F(Seams, ShuttingDownClosesTheSyntaxWindowTheFindDialogAndTheFtpConnection) {
    lvtest::ScopedInteraction seam;
    frmMain* w = startWithAll();
    ASSERT_NE(w, nullptr);
    // Marks the syntax window as showing, so that closing has one to unload.
    w->menuState().SetMenuState("mnuViewSyntaxColoring", 1);
    // Needed because opening the project has already logged FTPDisconnect, which would otherwise
    // be counted a second time.
    log.clear();
    w->close();
    // Lets work that closing has queued run before the log is read. The window may be gone after
    // this, so w is not touched again.
    QApplication::processEvents();
    const QStringList order = {"UnloadSyntaxWindow", "SaveTreeState", "ReleaseZoomDocuments", "EndFind", "FTPDisconnect"};
    EXPECT_EQ(only(order), order);
}

TEST_F(Seams, ClosingSynchronisesByTheProjectsModeOnlyWhileTheWindowIsServed) {
    lvtest::ScopedInteraction seam;
    // Started without subsystems: the wizards are handed directly to the function under test,
    // which makes them the only ones that count here.
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    // Changes every row of Templates, as the statement has no condition. True is stored as -1.
    const auto setExternal = [](bool external) {
        GlobalRoutines::objProject()->Database()->Execute(
            QStringLiteral("update Templates set IsExternal=%1").arg(external ? -1 : 0), 128);
    };
    // The answer matters only in rows where asked is true; in the others no question is announced
    // to the seam.
    struct Case {
        int mode;
        bool external;
        bool served;
        bool asked;
        platform::ui::MsgResult answer;
        bool shown;
    };
    const Case cases[] = {
        {0, true, true, false, platform::ui::No, false},   // never
        {1, false, true, false, platform::ui::No, true},   // always, even without external objects
        {2, false, true, false, platform::ui::No, false},  // prompt: nothing external, no question
        {2, true, true, true, platform::ui::No, false},
        {2, true, true, true, platform::ui::Yes, true},
        {1, true, false, false, platform::ui::No, false},  // the window is not there: no step
        {2, true, false, false, platform::ui::No, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " external " << c.external << " served " << c.served);
        setExternal(c.external);
        // An empty list stands for a window that is not served. This has to be looked at before
        // the question is put: the last row has mode 2 and external objects and still expects no
        // question.
        wizards.served = c.served ? mainwindow::IProjectWizards::CommandKeys() : QStringList();
        log.clear();
        if (c.asked) seam->expectMessage("Do you want to synchronize the Project Database with external objects?", c.answer);
        MiscInterfaceFunctions::SynchronizeAtClose(c.mode, &wizards);
        EXPECT_EQ(log.contains("ShowSynchronizeObjects"), c.shown);
        // If an announced question was never put, it is still pending here and the row fails.
        EXPECT_EQ(seam->pending(), "");
    }
    // The last row leaves the templates marked as external. Putting the flag back keeps that from
    // influencing how the project is closed afterwards.
    setExternal(false);
}

// Needs neither window nor project: the entries work on a plain structure, and everything they
// look up comes through the context.
TEST(DropTexts, EachDropEntryLeavesItsText) {
    mainwindow::DropKeys::Context c;
    c.tagStart = "<#";
    c.tagEnd = "#>";
    // Lower-cases whatever it is given; the HTML in the expected texts is written in lower case to
    // match.
    c.H = [](const QString& s) { return s.toLower(); };
    // Returns its text even for an unknown id, so the caller has to go by found. For cId=9 the id
    // is 9, found is false and the expected text is empty although a string came back.
    c.componentCode = [](std::int32_t id, bool& found) {
        found = id == 4;
        return QStringLiteral("the code");
    };
    c.componentComment = [](std::int32_t id, bool& found) {
        found = id == 4;
        return QStringLiteral("{\\rtf1 note}");
    };
    const QString q = "\"";
    // Texts left as {} are null strings, which Qt compares as equal to empty ones. Each row thus
    // also checks that the entry leaves the other kinds of text alone.
    struct Case {
        const char* key;
        const char* dragged;
        QString resource, component, link, table;
        bool placeholder;
        int linkPos;
        bool parameters;
    };
    const QString img = "<img src=\"<#Resource Name=\"~!@#@!~\"#>\" height=\"<#ResourceHeight Name=\"~!@#@!~\"#>\" "
                        "width=\"<#ResourceWidth Name=\"~!@#@!~\"#>\" border=\"0\" alt=\"<#ResourceTooltip "
                        "Name=\"~!@#@!~\"#>\">";
    // The placeholder flag goes with the marker in the text: it is true for mnuResource5 and
    // mnuInsertComponentRef, whose texts contain the marker, and false for the rest.
    const Case cases[] = {
        {"mnuResource1", "", "<#Resource Name=" + q, {}, {}, {}, false, 0, false},
        {"mnuResource2", "", "<#ResourceHeight Name=" + q, {}, {}, {}, false, 0, false},
        {"mnuResource3", "", "<#ResourceWidth Name=" + q, {}, {}, {}, false, 0, false},
        {"mnuResource4", "", "<#ResourceTooltip Name=" + q, {}, {}, {}, false, 0, false},
        {"mnuResource5", "", img, {}, {}, {}, true, 0, false},
        {"mnuInsertComponentRef", "", {}, "<#~!@#@!~", {}, {}, true, 0, true},
        {"mnuInsertCode", "cId=4", {}, "the code", {}, {}, false, 0, false},
        {"mnuInsertCode", "cId=9", {}, "", {}, {}, false, 0, false},  // the row has gone
        {"mnuInsertComment", "cId=4", {}, "{\\rtf1 note}", {}, {}, false, 0, false},
        {"mnuInsertComment", "cId=9", {}, "", {}, {}, false, 0, false},
        {"mnuLink1", "", {}, {}, "<#Link Template=" + q, {}, false, 0, false},
        {"mnuLink2", "", {}, {}, "<#Publish Template=" + q, {}, false, 0, false},
        {"mnuLink3", "", {}, {}, "<a href=\"<#Link Template=\"\"\"></a>", {}, false, 27, false},
        {"mnuTable1", "", {}, {}, {}, "Products", false, 0, false},
        {"mnuTable2", "", {}, {}, {}, "fer", false, 0, false},
        {"mnuTable3", "", {}, {}, {}, "wiz", false, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.key) + " " + k.dragged);
        // A fresh structure for each row, so a text or flag set by one entry cannot show up in the
        // next.
        mainwindow::DropTexts t;
        t.sDropNodeKey = k.dragged;
        // The same name is passed for every key, but only mnuTable1 puts it into a text; the two
        // other table entries leave fixed words.
        ASSERT_TRUE(mainwindow::DropKeys::Apply(k.key, "Products", c, t));
        EXPECT_EQ(t.sDropResourceText, k.resource);
        EXPECT_EQ(t.sDropComponentText, k.component);
        EXPECT_EQ(t.sDropLinkText, k.link);
        EXPECT_EQ(t.sDropTableText, k.table);
        EXPECT_EQ(t.bDropTextHasPlaceholder, k.placeholder);
        // For mnuLink3 the opening of the href attribute takes 9 characters and the link tag up to
        // and including its first quote takes 17. That makes 26, so 27, counted from 1, is the
        // place right behind that quote.
        EXPECT_EQ(t.lDropLinkNamePos, k.linkPos);
        EXPECT_EQ(t.bDropShowParameters, k.parameters);
    }
    mainwindow::DropTexts t;
    // A key that is not a drop entry is reported by the return value, so a caller can tell it from
    // an entry that leaves an empty text.
    EXPECT_FALSE(mainwindow::DropKeys::Apply("mnuFileExit", "", c, t));
}

TEST_F(Seams, BackupIsTheCommentsBoxsBoldThereAndComesBackThroughTheRefreshElsewhere) {
    lvtest::ScopedInteraction seam;
    frmMain* w = startWithAll();
    ASSERT_NE(w, nullptr);
    for (const char* name : {"rtxtComments", "rtxtResourceComments"}) {
        SCOPED_TRACE(name);
        // A line edit will do, because the box is recognised by its object name and by having the
        // focus.
        auto* box = new QLineEdit(w->contTemplateComponent);
        box->setObjectName(name);
        box->show();
        w->activateWindow();
        box->setFocus();
        // Focus arrives through the event loop, so it has to be waited for. Going on without it
        // would start a real backup in place of the bold command.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == box; }));
        log.clear();
        w->FileBackupProject();
        // The first number is 1 for the resource comments and 0 for the other box, and it is the
        // only part that differs between the two.
        EXPECT_EQ(log, QStringList{QStringLiteral("CommentsKeyDown %1 66 2").arg(QString(name) == "rtxtResourceComments")});
        // Takes the focus away with the box, so the backup further down no longer finds a comments
        // box focused.
        delete box;
    }
    EXPECT_EQ(seam->pending(), "");  // no backup, no message
    log.clear();
    seam->expectMessage("A backup of the project is created in");
    w->FileBackupProject();
    EXPECT_EQ(seam->pending(), "");
    // The global project and the one the window's templates use are reached separately, and both
    // have to be open again after the refresh.
    EXPECT_TRUE(GlobalRoutines::objProject()->IsOpen());
    EXPECT_TRUE(w->objTemplates->Project()->IsOpen());
    // The refresh is not a repeat of opening: the tree state is saved first, the tree is set up
    // with 0 where opening passes 1, and the profiles are filled before the tree instead of after
    // it.
    EXPECT_EQ(only({"SaveTreeState", "FillProfiles", "InitTreeProject 0 1", "InitDatabases"}),
              QStringList({"SaveTreeState", "FillProfiles", "InitTreeProject 0 1", "InitDatabases"}));
}

namespace {
// The scripted answers, with the project file taken away while the backup is announced:
// the backup is made, and reopening the project afterwards fails.
struct FileGoesAway : lvtest::ScriptedInteraction {
    // Path of the project file; has to be set before the backup is announced.
    QString file;
    // The backup announcement is answered here and never reaches the scripted answers, so a test
    // does not have to expect it. Every other message goes on to the base class and must be
    // scripted.
    platform::ui::MsgResult message(const platform::ui::MessageRequest& r) override {
        if (r.text.contains("A backup of the project is created in")) {
            QFile::rename(file, file + ".gone");
            return platform::ui::OK;
        }
        return lvtest::ScriptedInteraction::message(r);
    }
};
}  // namespace

TEST_F(Seams, ABackupWhoseProjectCannotBeReopenedLetsTheUserChooseOrEnds) {
    auto ui = std::make_shared<FileGoesAway>();
    ui->file = project;
    // Installed before the window is made, so messages during start-up come here too. The former
    // one is kept so that it can be put back at the end.
    const auto previous = platform::ui::installInteraction(ui);
    // A guarded pointer, because the window may be deleted while the failed backup is handled; it
    // then turns null instead of dangling.
    QPointer<frmMain> w = startWithAll();
    ASSERT_NE(w, nullptr);
    ui->expectMessage("An error occurred while refreshing the project.");
    // Cancelling the dialog stands for a user who chooses no other project, the path on which the
    // program has to end.
    ui->expectModal("frmNewExistingRecent", [](platform::ui::Form& f) {
        f.findChild<QPushButton*>("butCancel")->click();
    });
    w->FileBackupProject();
    // Gives closing that was only queued the chance to happen before the state is checked.
    QApplication::processEvents();
    EXPECT_EQ(ui->pending(), "");
    // No project could be opened again: the program ends rather than going on without one.
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    // Stricter than the check before it: even if the window object still exists, it must no longer
    // be registered as the running main window.
    EXPECT_EQ(frmMain::instance(), nullptr);
    // Put back inside the test, so that the teardown that follows already runs with the former
    // interaction.
    platform::ui::installInteraction(previous);
}
