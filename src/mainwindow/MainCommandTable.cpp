// The main window's command table: every key of its tools bound to the operation that runs
// it, the keys of the hosted subsystems bound to their interfaces (pending while the
// subsystem does not serve them), the prefix rules of the history pop-ups, and the combo and
// drop-down handlers of the tool-bar manager.
#include "mainwindow/DropTexts.h"
#include "mainwindow/ICodeWizards.h"
#include "mainwindow/IDatabaseWizards.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/IProjectWizards.h"
#include "mainwindow/IPublishing.h"
#include "mainwindow/IReferenceUpdates.h"
#include "mainwindow/ISearchReplace.h"
#include "mainwindow/ISyntaxModule.h"
#include "mainwindow/ITableView.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmApplicationSettings.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/system/Help.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/GlobalRoutines.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/modShared.h"
#include "store/ObjectContent.h"
#include "store/ProjectObject.h"

#include <QPointer>
#include <cmath>

using platform::toolbars::Tool;
using vellumkit::VellumUtility;

namespace {

// A key of a hosted subsystem: live while the subsystem is set and serves it.
template <class Seam>
mainwindow::CommandDispatcher::Served servedBy(Seam* const& seam, const QString& key) {
    // Holds a reference to the window's pointer, not its present value, so a subsystem set or
    // cleared after the table was built counts at the next question. The argument must therefore
    // be a member that lives as long as the dispatcher's entry; a temporary pointer would dangle.
    // The key is copied.
    return [&seam, key] { return seam && seam->Serves(key); };
}

}  // namespace

// Binds a key together with the test that tells whether it is live. Most run functions given here
// use their subsystem's pointer with no test of their own, so they depend on the served test
// having held before they run.
void frmMain::addSeamKey(const QString& key, mainwindow::CommandDispatcher::Served served,
                         std::function<void(Tool&)> run) {
    m_dispatcher.Add(key, std::move(served), std::move(run));
}

// Worked out at each call from the present selection, so a parameter command follows the tree
// instead of a table remembered from earlier. Callers must take null as nothing to edit.
std::shared_ptr<dao::Recordset> frmMain::parameterTable() const {
    // Templates and publication scripts keep their parameters in Templates, components in
    // Components; any other selection has none.
    auto& project = GlobalRoutines::objProject();
    if (!project || !m_tree) return nullptr;
    const int s = m_tree->SubSpace();
    if (s == 0 || s == 1) return project->Templates();
    if (s == 3) return project->Components();
    return nullptr;
}

// Fills the dispatcher once with closures that capture the window and read its members when a
// command runs, not when the table is built. Keys added straight to the dispatcher carry no served
// test. Those added through addSeamKey or the small helpers below do, and are pending while the
// test fails. The helpers are locals, so what they store must hold copies of the key and the run
// function, never references to the helpers' parameters.
void frmMain::buildDispatchTable() {
    using mainwindow::IObjectPanes;
    using mainwindow::IProjectTree;
    using mainwindow::IPublishing;
    using mainwindow::ISyntaxModule;

    // ---- the window's own commands ----
    m_dispatcher.Add("mnuFileOpenProject", [this](Tool&) { FileOpenProject(); });
    m_dispatcher.Add("mnuFileSaveProjectAs", [this](Tool&) { FileSaveProjectAs(); });
    m_dispatcher.Add("mnuFileBackupProject", [this](Tool&) { FileBackupProject(); });
    m_dispatcher.Add("mnuFileExit", [this](Tool&) { FileExit(); });
    // One handler serves mnuFile1 to mnuFile5 and reads the number back from the last character of
    // the tool's key: mnuFile3 opens recent project 3. This holds for single digits alone; a key
    // mnuFile10 would give 0.
    for (int n = 1; n <= 5; ++n)
        m_dispatcher.Add(QStringLiteral("mnuFile%1").arg(n), [this](Tool& tool) {
            FileOpenRecentProject(tool.ID().right(1).toInt());
        });
    m_dispatcher.Add("mnuProjectSetPassword", [](Tool&) { GlobalRoutines::objProject()->SetPassword(); });
    m_dispatcher.Add("mnuViewMaximizeEditPane", [this](Tool&) { ToggleEditPane(); });
    m_dispatcher.Add("mnuFileApplicationSettings", [this](Tool&) {
        // The project is passed as a plain pointer, null when none is open. The callback tests the
        // publishing subsystem when it is called, not when the dialog opens.
        frmApplicationSettings::ShowSettings({GlobalRoutines::objProject().get(),
                                              [this] {
                                                  if (m_publishing) m_publishing->UpdateDocumentContent();
                                              },
                                              m_syntax});
    });
    m_dispatcher.Add("mnuHelpAboutLumivarde", [](Tool&) { frmAbout::ShowAbout(); });
    m_dispatcher.Add("mnuHelpUpdateInformation", [this](Tool&) { HelpCheckForUpdate(); });
    m_dispatcher.Add("mnuEditCut", [this](Tool&) { EditCut(); });
    m_dispatcher.Add("mnuEditCopy", [this](Tool&) { EditCopy(); });
    m_dispatcher.Add("mnuEditPaste", [this](Tool&) { EditPaste(); });
    m_dispatcher.Add("mnuEditDelete", [this](Tool&) { EditDelete(); });
    m_dispatcher.Add("mnuEditSelectAll", [this](Tool&) { EditSelectAll(); });
    m_dispatcher.Add("mnuEditRefresh", [this](Tool&) { EditRefresh(); });
    // One row of the help table: the tool's key, the help file, the help command and the topic's
    // context number. The rows with kFinder open the file as a whole and pass 0 for the context.
    struct HelpKey {
        const char* key;
        const char* file;
        int command;
        int context;
    };
    for (const HelpKey& h : {HelpKey{"mnuHelpContentsandIndex", "/lumivarde.hlp", platform::Help::kFinder, 0},
                             HelpKey{"mnuHelpLumivardeTagsIndex", "/lumivarde.hlp", platform::Help::kContext, 175},
                             HelpKey{"mnuHelpGettingStarted", "/lumivarde.hlp", platform::Help::kContext, 167},
                             HelpKey{"mnuHelpUser'sGuide", "/lumivarde.hlp", platform::Help::kContext, 190},
                             HelpKey{"mnuHelpKeyboardShortcuts", "/lumivarde.hlp", platform::Help::kContext, 63},
                             HelpKey{"mnuHelpHTMLHelpIndex", "/htmlhelp2.hlp", platform::Help::kFinder, 0}})
        m_dispatcher.Add(QString::fromLatin1(h.key), [this, h](Tool&) {
            // The file names in the table begin with a slash, and the + 1 steps over it:
            // "/lumivarde.hlp" is passed as "lumivarde.hlp". A row added without the slash would
            // lose its first letter.
            modShared::ShowHelpTopic(QString::fromLatin1(h.file + 1), h.command, h.context, QString(), this);
        });
    m_dispatcher.Add("mnuHelpLumivardeOnTheWebLumivardeHomepage", [this](Tool&) {
        VellumUtility::OpenURL(frmAbout::WebSite(), this);
    });
    m_dispatcher.Add("mnuHelpLumivardeOnTheWebLumivardeSupportPages", [this](Tool&) {
        VellumUtility::OpenURL(frmAbout::WebSite() + QStringLiteral("/support/"), this);
    });

    // ---- the project tree ----
    const auto tree = [this](const char* key, std::function<void(IProjectTree&)> run) {
        // The key's text is turned into a QString before the helper returns, so the caller's
        // characters need to live only for the call. The served test reads m_tree each time it is
        // asked, and the run function uses the pointer as it stands at the command.
        addSeamKey(QString::fromLatin1(key), servedBy(m_tree, QString::fromLatin1(key)),
                   [this, run](Tool&) { run(*m_tree); });
    };
    tree("mnuFileExportResource", [](IProjectTree& t) { t.FileExportResource(); });
    tree("mnuFileEmptyRecycleBin", [](IProjectTree& t) { t.EmptyRecycleBin(); });
    tree("mnuFileEmptyAllRecycleBins", [](IProjectTree& t) { t.EmptyAllRecycleBins(); });
    tree("mnuEditSaveAsComponent", [](IProjectTree& t) { t.EditSaveAsComponent(); });
    tree("mnuEditSetMultipleTemplateProperties", [](IProjectTree& t) { t.EditSetMultipleTemplateProperties(); });
    tree("mnuEditSetMultipleComponentProperties", [](IProjectTree& t) { t.EditSetMultipleComponentProperties(); });
    tree("mnuEditSetMultipleResourceProperties", [](IProjectTree& t) { t.EditSetMultipleResourceProperties(); });
    tree("mnuEditProperties", [](IProjectTree& t) { t.EditProperties(); });
    tree("mnuEditRename", [](IProjectTree& t) { t.EditRename(); });
    tree("mnuViewPrevious", [](IProjectTree& t) { t.Back(); });
    tree("mnuViewNext", [](IProjectTree& t) { t.Forward(); });
    tree("mnuInsertFolder", [](IProjectTree& t) { t.InsertFolder(); });
    // Templates and publication scripts are inserted by the same method; true makes it a
    // publication script.
    tree("mnuInsertTemplate", [](IProjectTree& t) { t.InsertTemplate(false); });
    tree("mnuInsertPublicationScript", [](IProjectTree& t) { t.InsertTemplate(true); });
    tree("mnuInsertComponent", [](IProjectTree& t) { t.InsertComponent(); });
    tree("mnuInsertResource", [](IProjectTree& t) { t.AddResource(); });
    tree("mnuRestore", [](IProjectTree& t) { t.RestoreSelection(); });

    // ---- the object panes ----
    const auto panes = [this](const char* key, std::function<void(IObjectPanes&)> run) {
        addSeamKey(QString::fromLatin1(key), servedBy(m_panes, QString::fromLatin1(key)),
                   [this, run](Tool&) { run(*m_panes); });
    };
    panes("mnuFileReleaseWithoutSave", [](IObjectPanes& p) { p.FileReleaseWithoutSave(); });
    // Saving goes through the release method with both flags set, not through a save method of its
    // own.
    panes("mnuFileSaveCurrentObject", [](IObjectPanes& p) { p.ReleaseCurrentObject(true, true); });
    panes("mnuFileReleaseCurrent", [](IObjectPanes& p) { p.FileReleaseCurrent(); });
    panes("mnuFileReleaseAll", [](IObjectPanes& p) { p.FileReleaseAll(); });
    panes("mnuEditUnlockEditPane", [](IObjectPanes& p) { p.EditUnlockEditPane(); });
    panes("mnuEditResetResourceHeightAndWidth", [](IObjectPanes& p) { p.ResetResourceSize(); });
    // Each word gives both the key and the format name: "Bold" binds mnuFormatBold and passes
    // "bold" to FormatComments. The byte array made for the key lasts until the end of the call,
    // which is long enough because the helper copies it.
    for (const char* f : {"Bold", "Italic", "Underline"}) {
        const QString format = QString::fromLatin1(f).toLower();
        panes(QStringLiteral("mnuFormat%1").arg(QLatin1String(f)).toLatin1().constData(),
              [format](IObjectPanes& p) { p.FormatComments(format); });
    }
    // The parameter keys choose the table by the selection; they need the tree for it.
    const auto parameters = [this](const char* key, std::function<void(IObjectPanes&, const std::shared_ptr<dao::Recordset>&)> run) {
        const QString k = QString::fromLatin1(key);
        // A test of its own in place of servedBy: without the tree there is no selection to choose
        // a table by, so the key stays pending even when the panes serve it.
        addSeamKey(k, [this, k] { return m_panes && m_tree && m_panes->Serves(k); },
                   [this, run](Tool&) {
                       // With no project open, or a selection that has no parameters, the table is
                       // null and the command does nothing.
                       if (const auto table = parameterTable()) run(*m_panes, table);
                   });
    };
    parameters("mnuEditParameterProperties", [](IObjectPanes& p, const auto& t) { p.EditParameterProperties(t); });
    parameters("mnuEditDeleteParameter", [](IObjectPanes& p, const auto& t) { p.EditDeleteParameter(t); });
    parameters("mnuInsertParameter", [](IObjectPanes& p, const auto& t) { p.EditAddParameter(t); });

    // ---- the code editor and the syntax module ----
    const auto syntax = [this](const char* key, std::function<void(ISyntaxModule&, Tool&)> run) {
        addSeamKey(QString::fromLatin1(key), servedBy(m_syntax, QString::fromLatin1(key)),
                   [this, run](Tool& tool) { run(*m_syntax, tool); });
    };
    syntax("mnuSyntaxColoring", [](ISyntaxModule& s, Tool&) { s.FileSyntaxColoring(); });
    syntax("mnuEditCompleteCode", [](ISyntaxModule& s, Tool&) { s.EditCompleteCode(); });
    syntax("mnuEditIndent", [](ISyntaxModule& s, Tool&) { s.EditIndentOutdent(true); });
    syntax("mnuEditOutdent", [](ISyntaxModule& s, Tool&) { s.EditIndentOutdent(false); });
    // The command has two targets. With the focus in the publication log it goes to the definition
    // of the logged object, otherwise to that of the code at hand. Whether the key is live is the
    // syntax module's answer in both cases, even though the log's jump is done by publishing.
    syntax("mnuViewGoToDefinition", [this](ISyntaxModule& s, Tool&) {
        if (activeControl() == mainwindow::ActiveControl::PublicationLog) {
            if (m_publishing) m_publishing->GoToLogObjectDefinition();
        } else {
            s.GoToCodeDefinition();
        }
    });
    // A toggle: the tool's own state decides, with any value but 0 showing the syntax colouring
    // window and 0 unloading it.
    syntax("mnuViewSyntaxColoring", [](ISyntaxModule& s, Tool& tool) {
        if (tool.State() != 0) s.ViewSyntaxColoring();
        else s.UnloadSyntaxWindow();
    });
    syntax("mnuWizardPublicationScript", [](ISyntaxModule& s, Tool&) { s.WizardPublicationScript(); });
    // The eight code wizards first take the selected object into use for a code change.
    using Insert = void (ISyntaxModule::*)(QWidget*);
    // The wizard methods share one signature, so a list of keys and member pointers replaces eight
    // separate entries. A further wizard of that signature needs just one more pair here.
    for (const auto& [key, insert] : std::initializer_list<std::pair<const char*, Insert>>{
             {"mnuWizardColor", &ISyntaxModule::InsertColor},
             {"mnuWizardFont", &ISyntaxModule::InsertFont},
             {"mnuWizardFormElement", &ISyntaxModule::InsertFormElement},
             {"mnuWizardTable", &ISyntaxModule::InsertTable},
             {"mnuWizardDatabaseLookup", &ISyntaxModule::InsertGetField},
             {"mnuWizardDatabaseTable", &ISyntaxModule::InsertForEachRecord},
             {"mnuWizardSQLQuery", &ISyntaxModule::InsertSQL},
             {"mnuWizardStyleTrans", &ISyntaxModule::InsertStyleTrans}}) {
        // Copied into plain locals for the closures below: a structured binding cannot be captured
        // before C++20, and the key has to outlive this pass of the loop as a QString.
        const QString k = QString::fromLatin1(key);
        const Insert run = insert;
        // Needs two subsystems: the syntax module inserts the code, the panes take the object into
        // use. The key is pending when either is not set.
        addSeamKey(k, [this, k] { return m_syntax && m_panes && m_syntax->Serves(k); }, [this, run](Tool&) {
            // When the object cannot be taken into use the wizard does not open, so no code is
            // inserted into an object that is not held. The code editor's control is looked up at
            // the command and handed to the wizard.
            if (m_panes->UseSelectedObject(1)) (m_syntax->*run)(hostedControl(QStringLiteral("txtCode")));
        });
    }
    // The number is part of the key and is captured by value, so mnuIfEmpty2 calls
    // IfEmptyCompletion(2). The tool's key need not be parsed again, unlike the recent projects
    // above.
    for (int n = 1; n <= 3; ++n) {
        syntax(QStringLiteral("mnuIfCompletion%1").arg(n).toLatin1().constData(),
               [n](ISyntaxModule& s, Tool&) { s.IfCompletion(n); });
        syntax(QStringLiteral("mnuIfEmpty%1").arg(n).toLatin1().constData(),
               [n](ISyntaxModule& s, Tool&) { s.IfEmptyCompletion(n); });
        syntax(QStringLiteral("mnuSet%1").arg(n).toLatin1().constData(),
               [n](ISyntaxModule& s, Tool&) { s.GetSetCompletionAttributes(n); });
    }
    // These completions have two choices, not three, hence the separate loop.
    for (int n = 1; n <= 2; ++n)
        syntax(QStringLiteral("mnuSaveData%1").arg(n).toLatin1().constData(),
               [n](ISyntaxModule& s, Tool&) { s.GetSaveDataCompletionAttributes(n); });
    // The keys come from DropKeys, which also applies them, so a new drop key is listed there and
    // gets bound here without a change. They share one handler, which tells them apart by the
    // tool's ID.
    for (const QString& key : mainwindow::DropKeys::Keys())
        syntax(key.toLatin1().constData(), [this](ISyntaxModule& s, Tool& tool) { applyDropKey(s, tool); });

    // ---- publishing, profiles and debugging ----
    const auto publishing = [this](const char* key, std::function<void(IPublishing&, Tool&)> run) {
        // The tool is passed on as well, because the profiles command reads its combo text.
        addSeamKey(QString::fromLatin1(key), servedBy(m_publishing, QString::fromLatin1(key)),
                   [this, run](Tool& tool) { run(*m_publishing, tool); });
    };
    publishing("mnuViewInfoPane", [](IPublishing& p, Tool&) { p.ViewInfoPane(); });
    publishing("mnuViewShowInLumivarde", [](IPublishing& p, Tool&) { p.ViewShowInLumivarde(); });
    publishing("mnuViewShowInBrowser", [](IPublishing& p, Tool&) { p.ViewShowInBrowser(); });
    publishing("mnuViewExplore", [](IPublishing& p, Tool&) { p.ViewExplore(); });
    publishing("mnuViewLaunch", [](IPublishing& p, Tool&) { p.ViewLaunch(); });
    publishing("mnuDebugStepInto", [](IPublishing& p, Tool&) { p.DebugStepInto(); });
    publishing("mnuDebugStepOver", [](IPublishing& p, Tool&) { p.DebugStepOver(); });
    publishing("mnuDebugBreakpoint", [](IPublishing& p, Tool&) { p.DebugBreakpoint(); });
    publishing("mnuDebugClearBreakpoints", [](IPublishing& p, Tool&) { p.DebugClearBreakpoints(); });
    publishing("mnuDebugGoToLastError", [](IPublishing& p, Tool&) { p.GoToPublicationError(); });
    // The flag tells publishing whether to show the result: false here, true for
    // mnuPublishPublishAndShow.
    publishing("mnuPublishPublish", [](IPublishing& p, Tool&) { p.PublishPublish(false); });
    publishing("mnuPublishPublishAgain", [](IPublishing& p, Tool&) { p.PublishAgain(); });
    publishing("mnuPublishPublishAndShow", [](IPublishing& p, Tool&) { p.PublishPublish(true); });
    publishing("mnuPublishPause", [](IPublishing& p, Tool&) { p.PublishPause(); });
    publishing("mnuPublishStop", [](IPublishing& p, Tool&) { p.PublishStop(); });
    // Running the tool applies the profile named in its combo box. MainToolbars_ComboChange does
    // the same when the choice changes.
    publishing("mnuPublishProfiles", [](IPublishing& p, Tool& tool) { p.PublishProfiles(tool.ComboText()); });
    publishing("mnuPubTreeDeleteAll", [](IPublishing& p, Tool&) { p.PubTreeDeleteAll(); });
    publishing("mnuPubTreeDeleteCurrent", [](IPublishing& p, Tool&) { p.PubTreeDeleteCurrent(); });
    // This and the profiles command open the same project settings and differ in the mode, 1 here
    // and -1 there. The publishing subsystem decides whether the keys are live, but the window
    // does the work. A value the call might write to mode is dropped.
    publishing("mnuFileGeneralProjectSettings", [this](IPublishing&, Tool&) {
        int mode = 1;
        FileProjectSettings(mode, QString());
    });
    publishing("mnuFileProfiles", [this](IPublishing&, Tool&) {
        int mode = -1;
        FileProjectSettings(mode, QString());
    });

    // ---- relationships, find and replace, content databases, wizards ----
    addSeamKey("mnuViewRelationships", servedBy(m_references, QStringLiteral("mnuViewRelationships")),
               [this](Tool&) { m_references->ViewRelationships(); });
    // Follows the pattern of the tree helper, with the search subsystem as the one that is asked
    // and run.
    const auto search = [this](const char* key, std::function<void(mainwindow::ISearchReplace&)> run) {
        addSeamKey(QString::fromLatin1(key), servedBy(m_search, QString::fromLatin1(key)),
                   [this, run](Tool&) { run(*m_search); });
    };
    search("mnuEditFind", [](mainwindow::ISearchReplace& s) { s.EditFind(); });
    search("mnuEditFindNext", [](mainwindow::ISearchReplace& s) { s.EditFindNext(); });
    search("mnuEditReplace", [](mainwindow::ISearchReplace& s) { s.EditReplace(); });
    search("mnuEditUndoReplaceAll", [](mainwindow::ISearchReplace& s) { s.EditUndoReplaceAll(); });
    addSeamKey("mnuInsertDatabase", servedBy(m_table, QStringLiteral("mnuInsertDatabase")),
               [this](Tool&) { m_table->AddDatabase(QString(), true, QString()); });
    addSeamKey("mnuWizardSearchReplaceTable", servedBy(m_table, QStringLiteral("mnuWizardSearchReplaceTable")),
               [this](Tool&) { m_table->ShowSearchReplaceTableWizard(); });
    // New project and import are gated by the wizards subsystem but run through the window's own
    // methods. The two keys after them call the subsystem directly.
    addSeamKey("mnuFileNewProject", servedBy(m_wizards, QStringLiteral("mnuFileNewProject")),
               [this](Tool&) { FileNewProject(); });
    addSeamKey("mnuFileImport", servedBy(m_wizards, QStringLiteral("mnuFileImport")), [this](Tool&) { FileImport(); });
    addSeamKey("mnuProjectSynchronize", servedBy(m_wizards, QStringLiteral("mnuProjectSynchronize")),
               [this](Tool&) { m_wizards->ShowSynchronizeObjects(); });
    addSeamKey("mnuWizardFrameset", servedBy(m_wizards, QStringLiteral("mnuWizardFrameset")),
               [this](Tool&) { m_wizards->ShowFramesetWizard(); });
    addSeamKey("mnuWizardObjectBrowser", servedBy(m_codeWizards, QStringLiteral("mnuWizardObjectBrowser")),
               [this](Tool&) { WizardObjectBrowser(); });

    // ---- the history pop-ups' entries ----
    m_dispatcher.AddPrefix("mnuObjectPrevious", [this](Tool& tool) {
        // The entries of the pop-up are made at run time under numbered or otherwise extended
        // keys, hence the match by prefix. The tool's tag names the history entry to go to. The
        // prefix must stay equal to the one MainToolbars_ToolDropDown gives when it fills the
        // menu.
        if (m_tree) m_tree->GoToHistoryEntry(tool.Tag());
    });
    m_dispatcher.AddPrefix("mnuObjectNext", [this](Tool& tool) {
        if (m_tree) m_tree->GoToHistoryEntry(tool.Tag());
    });
    m_dispatcher.AddPrefix("mnuObjectPublishHistory", [this](Tool& tool) {
        // The object's key is the part of the tag before the first tab: a tag of "k", tab, "x"
        // gives "k". A tag without a tab is taken whole.
        const QString key = tool.Tag().section(QLatin1Char('\t'), 0, 0);
        // The history can name an object that has left the tree since; such an entry does nothing.
        if (!m_tree || !m_publishing || !m_tree->NodeExists(key)) return;
        // The click must come before the publishing, because PublishPublish is given no object and
        // has to find the wanted one already selected.
        m_tree->ClickSelectedNode(key, true, false);
        m_publishing->PublishPublish(false);
    });
}

// Works out the texts for a dropped item once the user has picked a form for it. It gathers what
// DropKeys needs from the project and the syntax module into a context, and DropKeys::Apply does
// the choosing. Without pending texts or an open project it leaves things as they are.
void frmMain::applyDropKey(mainwindow::ISyntaxModule& syntax, Tool& tool) {
    mainwindow::DropTexts* texts = syntax.PendingDropTexts();
    auto& project = GlobalRoutines::objProject();
    if (!texts || !project) return;
    // The functions put into the context refer to locals of this method and to the syntax module,
    // so the context must not be kept after Apply returns.
    mainwindow::DropKeys::Context c;
    c.tagStart = project->TagStart();
    c.tagEnd = project->TagEnd();
    c.H = [&syntax](const QString& word) { return syntax.ApplyHTMLKeywordCase(word); };
    // Finds a component by its number and reports through found whether it exists. A null record
    // set counts as not found, so the two readers below can use the result without a further test
    // once found is true.
    const auto component = [&project](std::int32_t id, bool& found) -> std::shared_ptr<dao::Recordset> {
        auto rs = project->Components();
        found = rs && MiscInterfaceFunctions::SeekExistingRecord(*rs, id, false);
        return found ? rs : nullptr;
    };
    // An empty string has two meanings here, a component without code and a missing component;
    // found tells them apart.
    c.componentCode = [&](std::int32_t id, bool& found) {
        const auto rs = component(id, found);
        if (!found) return QString();
        ObjectFileRecord record;
        int state = 0;
        // The record and the state are there because the call needs somewhere to write; just the
        // returned code is used.
        return GlobalRoutines::GetObjectCode(*rs, record, false, true, nullptr, state);
    };
    c.componentComment = [&](std::int32_t id, bool& found) {
        const auto rs = component(id, found);
        if (!found) return QString();
        bool resource = false;
        return GlobalRoutines::GetObjectCommentRTF(*rs, resource);
    };
    mainwindow::DropKeys::Apply(tool.ID(), tool.Caption(), c, *texts);
}

// Applies a profile as soon as it is picked in the combo box. Changes of other combos are ignored.
void frmMain::MainToolbars_ComboChange(Tool& tool) {
    if (tool.ID() != QLatin1String("mnuPublishProfiles") || !m_publishing) return;
    // Filling the list changes the combo too. Without this test, loading the profiles would apply
    // one that nobody picked.
    if (m_publishing->bFillingProfiles() || !m_publishing->Serves(tool.ID())) return;
    m_publishing->PublishProfiles(MainToolbars->Tools(QStringLiteral("mnuPublishProfiles")).ComboText());
}

// Serves the drop-down arrows of three buttons: back, forward and publish. Each branch sets the
// history text, the pop-up to fill and the prefix for its entries' keys, and the shared end fills
// and shows the menu. A button whose subsystem does not serve its key shows nothing.
void frmMain::MainToolbars_ToolDropDown(Tool& tool, float x, float y) {
    const QString key = tool.ID();
    QString dump, popup, prefix;
    bool withFolders = false;
    // The tree is needed for the publishing history as well, since it is the tree that fills the
    // pop-up.
    if (!m_tree) return;
    if (key == QLatin1String("mnuViewPrevious") && m_tree->Serves(key)) {
        dump = m_tree->GetBackDump(false);
        popup = QStringLiteral("mnuPreviousPopup");
        // The same prefix is bound in buildDispatchTable. If the two differ, the menu still
        // appears but its entries no longer reach their handler.
        prefix = QStringLiteral("mnuObjectPrevious");
    } else if (key == QLatin1String("mnuViewNext") && m_tree->Serves(key)) {
        dump = m_tree->GetNextDump();
        popup = QStringLiteral("mnuNextPopup");
        prefix = QStringLiteral("mnuObjectNext");
    } else if (key == QLatin1String("mnuPublishPublish") && m_publishing && m_publishing->Serves(key)) {
        dump = m_publishing->PublishHistoryBackDump();
        // The same string names the pop-up for filling and for showing, so its spelling has to
        // match the menu's own key exactly.
        popup = QStringLiteral("mnuPublisHistory");
        prefix = QStringLiteral("mnuObjectPublishHistory");
        withFolders = true;
    } else {
        return;
    }
    // The menu is shown only if the fill reports success. The position is rounded to the nearest
    // whole number, where a plain cast would cut it off: 12.6 becomes 13, not 12.
    if (m_tree->FillHistoryButtonMenu(*MainToolbars, popup, dump, prefix, withFolders))
        m_menuState->ShowPopupMenu(popup, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// Brings the menus into line with what the subsystems serve now. It can run again and again: each
// run renews the callbacks, disables the pending keys, restores those served since, and comes last
// to the Edit commands, so that their disabling stands after the restore.
void frmMain::DisablePendingCommands() {
    // A seam whose served keys change later (the publishing seam's engine comes with a
    // project) says so, and the keys are asked again then.
    const QPointer<frmMain> self(this);
    // The list holds the subsystems as their common base, so one loop covers them. The database
    // wizards are watched too, although buildDispatchTable binds no key to them.
    for (mainwindow::ISeam* seam : std::initializer_list<mainwindow::ISeam*>{
             m_tree, m_panes, m_wizards, m_syntax, m_publishing, m_references, m_search, m_table, m_codeWizards,
             m_databaseWizards})
        if (seam)
            seam->setServedKeysChanged([self] {
                // A subsystem may report a change after the window is gone or before it has
                // loaded. The QPointer turns null when the window is destroyed, and isLoaded holds
                // back the early calls.
                if (self && self->isLoaded()) self->DisablePendingCommands();
            });
    // The dispatcher may know keys that the tool bars have no tool for, so the tool is looked for
    // before it is disabled.
    for (const QString& key : m_dispatcher.PendingKeys())
        if (MainToolbars->hasTool(key)) m_menuState->DisablePending(key);
    // A key served since it was disabled for being pending gets its state back.
    m_menuState->RestoreServed();
    // The controls the Edit commands work on come with the tree and the panes: the editor the
    // window always has holds no object without them.
    if (!m_tree && !m_panes)
        for (const char* key : {"mnuEditCut", "mnuEditCopy", "mnuEditPaste", "mnuEditDelete", "mnuEditSelectAll"})
            m_menuState->DisableMenu(QString::fromLatin1(key));
}
