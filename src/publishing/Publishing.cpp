/*
 * Drives a publication from the window: it prepares the project and the interface, feeds the items
 * to the engine, shows what the engine reports and puts the window back. A normal run goes through
 * ProcessStartEngine, PrepareGenerate, runItems and FinalizeGenerate; a stepping run replaces
 * runItems with StartStepping. Engine events arrive through the connections made in setEngine and
 * end up in the info pane, the logs or the tree. The collaborators are plain pointers that may be
 * null, so nearly every use is guarded. Stop requests and error breaks are carried between the
 * steps by member flags.
 */
#include "publishing/Publishing.h"

#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/MenuState.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineLogEntry.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/Error.h"
#include "platform/ui/Events.h"
#include "platform/ui/Interaction.h"
#include "publishing/Debugger.h"
#include "publishing/IPublicationLogs.h"
#include "publishing/InfoPane.h"
#include "publishing/MessageLayout.h"
#include "publishing/MessagePane.h"
#include "publishing/PublishRun.h"
#include "publishing/RunState.h"
#include "tree/RowFields.h"
#include "publishing/Title.h"
#include "store/GlobalRoutines.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace publishing {

namespace mb = platform::ui::mb;

namespace {

// Tree keys are a four-character prefix followed by the id, so left(4) and mid(4) take them apart:
// "tId=12" is template 12. A prefix of another length would break each of those calls.
const QString kTemplateKey = QStringLiteral("tId=");
const QString kComponentKey = QStringLiteral("cId=");
// Zero-based, so this is the third tab of tabCode.
constexpr int kRunningCodeTab = 2;

// Gives default settings as long as no application settings object exists, so callers can read a
// field without a null check. The global is looked at on each call, and a replaced object takes
// effect at once.
const classApplicationSettings& settings() {
    static const classApplicationSettings defaults;
    return objApplicationSettings ? *objApplicationSettings : defaults;
}

QString userName() { return objApplicationSettings ? objApplicationSettings->sUsername : QString(); }

// Runs one step of a sequence whose failures end only that step.
template <typename F>
void quietly(F&& step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

// The handlers are stored before an info pane or the logs are known. They look at m_logs when the
// button is clicked, so the logs can be attached or changed later without registering again.
Publishing::Publishing(mainwindow::MenuState& menus, platform::toolbars::ToolBarManager& tools, QWidget* owner,
                       QObject* parent)
    : QObject(parent), m_menus(menus), m_tools(tools), m_owner(owner) {
    // The info pane's buttons of the publication-log tree.
    SetInfoPaneButtonHandler(QStringLiteral("collapse"), [this] {
        if (m_logs) m_logs->CollapsePubTree();
    });
    SetInfoPaneButtonHandler(QStringLiteral("showinbrowser"), [this] { ViewShowInBrowser(); });
    SetInfoPaneButtonHandler(QStringLiteral("gotodefinition"), [this] { GoToLogObjectDefinition(); });
    SetInfoPaneButtonHandler(QStringLiteral("launch"), [this] { ViewLaunch(); });
    SetInfoPaneButtonHandler(QStringLiteral("explore"), [this] { ViewExplore(); });
}

Publishing::~Publishing() = default;

void Publishing::setEngine(std::shared_ptr<lvengine::EngineTemplates> engine) {
    // The old engine's events are cut first; otherwise an engine still held elsewhere would go on
    // writing into this window beside the new one.
    for (const auto& c : m_engineConnections) disconnect(c);
    m_engineConnections.clear();
    // Both flags compare the old pointer with the new one and must be worked out before the move
    // below. Replacing one engine by another sets neither, as the served keys do not change then.
    const bool came = !m_engine && engine;
    const bool went = m_engine && !engine;
    m_engine = std::move(engine);
    // The commands that need an engine are served from now on, or no longer: the window asks
    // again once the call that noticed it has returned.
    if (came || went) QTimer::singleShot(0, this, [this] { ServedKeysChanged(); });
    if (!m_engine) return;
    using E = lvengine::EngineTemplates;
    using platform::ui::connectEvent;
    auto* e = m_engine.get();
    m_engineConnections.push_back(connectEvent(e, &E::Message, this, [this](std::shared_ptr<lvengine::EngineMessage> m) {
        if (m) ShowMessage(*m);
    }));
    // This event differs from Message by its out-parameter: ShowMessage writes the formatted text
    // into it for the engine to use.
    m_engineConnections.push_back(
        connectEvent(e, &E::MessageEx, this, [this](std::shared_ptr<lvengine::EngineMessage> m, QString* formatted) {
            if (m) ShowMessage(*m, formatted);
        }));
    m_engineConnections.push_back(connectEvent(
        e, &E::Message2, this, [this](const QString& text, const QString& title) { FTPMessage(text, title); }));
    m_engineConnections.push_back(connectEvent(e, &E::Break, this, [this] { objTemplates_Break(); }));
    m_engineConnections.push_back(connectEvent(e, &E::UserLogCreated, this, [this] {
        if (m_logs) m_logs->objTemplates_UserLogCreated();
    }));
    m_engineConnections.push_back(connectEvent(e, &E::LogAdded, this, [this](std::shared_ptr<lvengine::EngineLogEntry> entry) {
        if (m_logs && entry) m_logs->objTemplates_LogAdded(*entry);
    }));
    // The flag is read when the event comes, so it tells how far runItems has got at that moment.
    m_engineConnections.push_back(connectEvent(e, &E::CheckHyperlinks, this, [this] {
        if (m_logs) m_logs->objTemplates_CheckHyperlinks(bLastItemPublished);
    }));
    m_engineConnections.push_back(
        connectEvent(e, &E::CodeCompleted, this, [this](int kind, int id) { objTemplates_CodeCompleted(kind, id); }));
    // Only the text, the absolute position and the length are passed on; the unnamed arguments are
    // not needed for the display.
    m_engineConnections.push_back(connectEvent(
        e, &E::XMLParseError, this,
        [this](const QString&, const QString& text, int, int, int length, int absolutePosition, bool* continueRun) {
            objTemplates_XMLParseError(text, length, absolutePosition, continueRun);
        }));
}

void Publishing::setStatusBar(const PublishMode::StatusBar& bar) {
    // Without this, setting the bar twice with the same timer would connect it twice, and each
    // timeout would blink the text on and off again.
    if (m_statusBar.timer) disconnect(m_statusBar.timer, nullptr, this, nullptr);
    m_statusBar = bar;
    if (bar.timer) connect(bar.timer, &QTimer::timeout, this, &Publishing::PublishingTimerTick);
}

void Publishing::setCodeViews(quilltext::CQuilltextCtrl* txtCode, quilltext::CQuilltextCtrl* txtPreprocessedCode,
                              QTabWidget* tabCode) {
    // Null is accepted for each view; findViews looks for the missing ones later by object name.
    m_txtCode = txtCode;
    m_txtPreprocessedCode = txtPreprocessedCode;
    m_tabCode = tabCode;
}

void Publishing::syncEngine() const {
    // Without a source the engine given to setEngine stays in place.
    if (!m_engineSource) return;
    auto current = m_engineSource();
    // A run keeps its engine; a new project's object is taken between runs.
    if (current != m_engine && !(m_engine && m_engine->IsRunning()))
        const_cast<Publishing*>(this)->setEngine(std::move(current));
}

// For code that cannot go on without an engine. The error it raises is caught by the two start
// methods, which show it and clean up.
lvengine::EngineTemplates& Publishing::engineOrRaise() const {
    syncEngine();
    if (!m_engine) throw platform::Error(91, QStringLiteral("Publishing"), QStringLiteral("Object variable not set"));
    return *m_engine;
}

void Publishing::redraw(bool on) { m_tools.setRedraw(on); }

platform::ui::MsgResult Publishing::messageBox(const QString& text, int style, const QString& title) {
    // A box opened while the tools' redraw is off (a node click at a break, the end of a
    // run) would leave the menu bar and the tool bars blank behind it until it closed.
    const bool was = m_tools.Redraw();
    if (!was) m_tools.setRedraw(true);
    // The guard also runs when the box throws, so the redraw state found on entry is kept in both
    // cases.
    const auto restore = qScopeGuard([&] {
        if (!was) m_tools.setRedraw(false);
    });
    return platform::ui::MsgBox(text, style, title);
}

void Publishing::findViews() {
    // The code pane's controls come with the code editor, after this subsystem was set up.
    if (!m_owner) return;
    // Only views still missing are looked up, so calling this before each use costs little and
    // never replaces a view set through setCodeViews.
    if (!m_txtCode) m_txtCode = m_owner->findChild<quilltext::CQuilltextCtrl*>(QStringLiteral("txtCode"));
    if (!m_txtPreprocessedCode)
        m_txtPreprocessedCode = m_owner->findChild<quilltext::CQuilltextCtrl*>(QStringLiteral("txtPreprocessedCode"));
    if (!m_tabCode) m_tabCode = m_owner->findChild<QTabWidget*>(QStringLiteral("tabCode"));
}

QStringList Publishing::ServedKeys() const {
    // The engine is brought up to date first, since the debug and publish keys below depend on
    // whether there is one.
    syncEngine();
    // A publication starts from the tree's selection, the info pane needs its controls; the
    // publication logs, the profiles and the settings dialogs come later.
    QStringList keys;
    if (m_info) keys << QStringLiteral("mnuViewInfoPane");
    if (m_tree && m_engine)
        keys << QStringList{"mnuDebugStepInto",        "mnuDebugStepOver",      "mnuDebugBreakpoint",
                            "mnuDebugClearBreakpoints", "mnuDebugGoToLastError", "mnuPublishPublish",
                            "mnuPublishPublishAgain",   "mnuPublishPublishAndShow", "mnuPublishPause",
                            "mnuPublishStop"};
    if (m_logs)
        keys << QStringList{"mnuViewShowInLumivarde", "mnuViewShowInBrowser", "mnuViewExplore", "mnuViewLaunch",
                            "mnuPubTreeDeleteAll",    "mnuPubTreeDeleteCurrent"};
    if (m_profiles)
        keys << QStringList{"mnuPublishProfiles", "mnuFileGeneralProjectSettings", "mnuFileProfiles"};
    return keys;
}

int Publishing::PublishHistoryCount() const { return m_tree ? m_tree->PublishHistoryCount() : 0; }
QString Publishing::PublishHistoryBackDump() const { return m_tree ? m_tree->PublishHistoryBackDump() : QString(); }

// ---- profiles and the publication target ---------------------------------------------

void Publishing::FillProfiles() {
    if (m_profiles) m_profiles->FillProfiles();
}

bool Publishing::StartProjectSettings(int& exitMode) {
    return m_profiles && m_profiles->StartProjectSettings(exitMode);
}

bool Publishing::StartProjectProfiles(int& exitMode, QString& sIdentifierToEdit) {
    return m_profiles && m_profiles->StartProjectProfiles(exitMode, sIdentifierToEdit);
}

void Publishing::FTPDisconnect() {
    // Its result and failures are not used by any caller.
    if (m_target) platform::tryStep([&] { m_target->FTPDisconnect(); });
}

void Publishing::PublishProfiles(const QString& sProfile) {
    if (m_profiles) m_profiles->PublishProfiles(sProfile);
}

std::int32_t Publishing::FillPublishLogs(bool bSelectLast, bool bSuspendClickEvent) {
    return m_logs ? static_cast<std::int32_t>(m_logs->FillPublishLogs(bSelectLast, bSuspendClickEvent)) : 0;
}

bool Publishing::bFillingProfiles() const { return m_profiles && m_profiles->bFillingProfiles(); }

void Publishing::ViewShowInLumivarde() {
    if (m_logs) m_logs->ViewShowInLumivarde();
}
void Publishing::ViewShowInBrowser() {
    if (m_logs) m_logs->ViewShowInBrowser();
}
void Publishing::ViewExplore() {
    if (m_logs) m_logs->ViewExplore();
}
void Publishing::ViewLaunch() {
    if (m_logs) m_logs->ViewLaunch();
}
void Publishing::GoToLogObjectDefinition() {
    if (m_logs) m_logs->GoToLogObjectDefinition();
}
void Publishing::PubTreeDeleteAll() {
    if (m_logs) m_logs->PubTreeDeleteAll();
}
void Publishing::PubTreeDeleteCurrent() {
    if (m_logs) m_logs->PubTreeDeleteCurrent();
}

// ---- run state and commands ------------------------------------------------------------

int Publishing::GetEngineState() const {
    // The commands below use m_engine without a null check for states other than Idle, so RunState
    // must answer Idle when there is no engine.
    syncEngine();
    return RunState::GetEngineState(m_engine.get());
}

void Publishing::SetRunningButtons(int eForcedState, bool bDebug) {
    RunState::SetRunningButtons(m_menus, m_engine.get(), eForcedState, bDebug);
}

// One command with two meanings: it starts a run when idle and continues one that is paused at a
// break. While the engine is working it does nothing.
void Publishing::PublishPublish(bool bShowInBrowser) {
    findViews();
    switch (GetEngineState()) {
    case RunState::Idle: ProcessStartEngine(-1, false, QString(), bShowInBrowser); break;
    case RunState::Paused:
        // The marks of the current break are removed before the engine goes on; removing them
        // afterwards could wipe those of the next break.
        SetRunningButtons(RunState::Debugging, true);
        ResetExecutionNode();
        if (m_txtPreprocessedCode) m_txtPreprocessedCode->RemoveHighLight();
        m_engine->ContinuePublication();
        break;
    default: break;
    }
}

void Publishing::PublishPause() {
    if (GetEngineState() == RunState::Debugging) m_engine->PausePublication();
}

void Publishing::PublishStop() {
    if (GetEngineState() != RunState::Idle) m_engine->StopPublication();
    // The flag is what runItems tests after each item, so a folder run does not go on to its next
    // item. It also keeps ProcessStartEngine from opening the browser, and PrepareGenerate resets
    // it for the next run.
    bStopRequested = true;
}

void Publishing::PublishAgain() {
    if (GetEngineState() != RunState::Idle || !m_tree) return;
    const QString key = m_tree->LastPublishKey();
    // The object published last may have been deleted since, so its key has to be found in the
    // tree again.
    if (key.isEmpty() || !m_tree->NodeExists(key)) return;
    // The forced key bypasses the selection and lets runItems reuse the remembered parameter
    // values without asking.
    ProcessStartEngine(-1, true, key, m_tree->LastPublishShowInBrowser());
}

// ---- publish mode --------------------------------------------------------------------------

void Publishing::PutInterfaceInPublishMode() { PublishMode::PutInterfaceInPublishMode(m_menus); }

void Publishing::RestoreInterfaceFromPublishMode() {
    PublishMode::RestoreInterfaceFromPublishMode(m_menus, m_tools);
}

void Publishing::StatusBarInPublishMode() {
    PublishMode::StatusBarInPublishMode(m_statusBar, settings().bRunAnimation);
}

void Publishing::StatusBarInNormalMode() { PublishMode::StatusBarInNormalMode(m_statusBar); }

void Publishing::PublishingTimerTick() { PublishMode::TimerTick(m_statusBar); }

void Publishing::ClearDebugInfo(bool bNetworkSearch) {
    if (m_info) m_info->Clear();
    if (m_logs) m_logs->ClearLogTree();
    // A publication passes false, so views registered through SetInfoPaneViewClear keep their
    // contents from one run to the next.
    if (!bNetworkSearch) return;
    for (const auto& [key, clear] : m_viewClears) platform::tryStep(clear);
}

// ---- a publication ---------------------------------------------------------------------

bool Publishing::PrepareGenerate(bool bForceKey, QString& sKey, bool bShowInBrowser) {
    // Answers False when the user declines, the save fails or the selection cannot be published;
    // the interface is not yet in publish mode then. True means that the mode is on and the
    // project prepared. An exception may leave the mode half entered, and the caller has to undo
    // it.
    lvengine::EngineTemplates& engine = engineOrRaise();
    const auto project = engine.Project();
    if (project) {
        const auto profile = project->Profiles().CurrentProfile();
        if (profile && profile->ConfirmPublication() &&
            platform::ui::MsgBox(QStringLiteral("Start publication?"), mb::Question | mb::YesNo, kTitle) !=
                platform::ui::Yes)
            return false;
    }
    // A failed save would publish the stale row: the run does not start.
    if (m_panes && m_panes->ObjectInUse() && !m_panes->ReleaseCurrentObject(false, true)) return false;
    // A forced key is taken as it is. Otherwise the selection decides and is handed back in sKey;
    // a component such as "cId=8" is refused here, as it can carry a breakpoint but not be
    // published.
    if (!bForceKey) {
        sKey = m_tree ? m_tree->SelectedKey() : QString();
        const QString prefix = sKey.left(4);
        if (prefix != kTemplateKey && prefix != QStringLiteral("mapm") && prefix != QStringLiteral("mapt")) {
            platform::ui::MsgBox(QStringLiteral("Only templates, template folders, publication scripts and "
                                                "publication folders can be published."),
                                 mb::Information, kTitle);
            return false;
        }
    }
    // Drawing is off while many commands change at once. Both the catch block and the normal way
    // out turn it on again, so a return added in between would leave the tools blank.
    redraw(false);
    try {
        if (m_panes) m_panes->LockInput();
        PutInterfaceInPublishMode();
        // This key is not in the list of PublishMode, so it is disabled separately, and
        // RestoreInterfaceFromPublishMode does not enable it.
        m_menus.DisableMenu(QStringLiteral("mnuEditUnlockEditPane"));
        if (m_panes) m_panes->SetBringIntoUseImage();
        m_menus.DisableMenu(QStringLiteral("mnuEditProperties"));
        ClearDebugInfo(false);
        if (m_info) m_info->BeginRun();
        // Both flags belong to one run. A stop left over from the last run would end this one
        // after its first item, and a stale call stack flag would keep an old stack in the pane.
        bStopRequested = false;
        bCallStackFilled = false;
        if (settings().bShowDebugPaneOnStart) {
            ShowDebugPane();
            if (m_info) m_info->ShowDebug();
        }
        const QString profileName = m_tools.hasTool(QStringLiteral("mnuPublishProfiles"))
                                        ? m_tools.Tools(QStringLiteral("mnuPublishProfiles")).ComboText()
                                        : QString();
        // The profile picked in the tool bar wins; the project's current one is used only when the
        // combo is absent or empty. With neither, the name stays empty.
        const QString runProfile = profileName.isEmpty() && project ? project->CurrentProfile() : profileName;
        engine.PrepareProject(project ? project->ProjectFile() : vellumkit::VellumFileName(), nullptr, true, true,
                              runProfile, 0, project ? project->ProjectName() : QString());
        // The project is read from the engine again, not taken from the local pointer, because
        // PrepareProject may have put another object in its place. For the same reason runItems
        // fetches it anew.
        if (engine.Project()) engine.Project()->setOwnerWindow(m_owner);
        ResetExecutionNode();
        // False also removes the error marks of the previous run, so GoToPublicationError finds
        // only errors of this one.
        ResetNodeTags(false);
        // The options are copied to the engine at the start of each run, so a change in the
        // settings counts from the next publication on.
        engine.setBreakAtTextCodeElements(settings().bBreakAtTextCodeElements);
        engine.setIgnoreWarnings(settings().bIgnoreWarnings);
        engine.setShowFTPMessages(settings().bShowFTPMessages);
        if (m_tree) m_tree->AddPublishHistory(sKey, m_tree->NodeText(sKey), bShowInBrowser);
        StatusBarInPublishMode();
        FTPDisconnect();
    } catch (...) {
        // Only the drawing is put right here; leaving publish mode is the job of the caller's
        // catch block.
        redraw(true);
        throw;
    }
    redraw(true);
    return true;
}

// Runs a whole publication and lets no exception out of its main sequence. Run mode -1, which the
// publish commands pass, shows the buttons of the debugging state, another mode those of the
// running state. When PrepareGenerate answers False, just the status bar is reset.
void Publishing::ProcessStartEngine(int eRunMode, bool bForceKey, const QString& sKeyIn, bool bShowInBrowser) {
    QString sKey = sKeyIn;
    bool prepared = false;
    try {
        prepared = PrepareGenerate(bForceKey, sKey, bShowInBrowser);
        if (prepared) {
            SetRunningButtons(eRunMode == -1 ? RunState::Debugging : RunState::Running, true);
            runItems(eRunMode, bForceKey, sKey);
            FinalizeGenerate();
        }
    } catch (...) {
        // The run ends here: the failure is told and the window leaves publish mode.
        modShared::ShowErrorBox(QString());
        // PrepareGenerate can throw with the window already in publish mode while prepared is
        // still false, so an engine at rest also calls for the restore. If the engine is running,
        // that run owns the interface and it is left alone.
        if (prepared || (m_engine && !m_engine->IsRunning())) restoreAfterFailure();
        StatusBarInNormalMode();
        return;
    }
    StatusBarInNormalMode();
    // The browser opens only after a run that was neither declined nor stopped, and a failure to
    // open it does not count as a failure of the publication.
    if (bShowInBrowser && prepared && !bStopRequested && m_logs) quietly([&] { m_logs->ShowFirstInBrowser(); });
}

// Publishes one object or the contents of a folder. Folder items that need values are left out
// with a message, while a single object has its values asked for.
void Publishing::runItems(int eRunMode, bool& bForceKey, QString& sKey) {
    lvengine::EngineTemplates& engine = engineOrRaise();
    lvengine::EngineProject& project = *engine.Project();
    if (!bForceKey && m_tree) sKey = m_tree->SelectedKey();
    const bool listRun = sKey.startsWith(QStringLiteral("mapt")) || sKey.startsWith(QStringLiteral("mapm"));
    // A single object becomes a list of one, "tId=12" giving the field "12", so both cases share
    // the loop. An empty folder gives no fields and the loop is not entered.
    const QStringList items = PublishRun::Items(listRun ? PublishRun::GetPublishListFromFolder(project, sKey) : sKey.mid(4));
    bLastItemPublished = true;
    const int n = static_cast<int>(items.size());
    int published = 0;
    for (int j = 1; j <= n; ++j) {
        const int id = items[j - 1].toInt();
        QString sParamList;
        std::shared_ptr<lvengine::ParameterDictionary> dicParams;
        if (listRun) {
            // With bCheckForAll set, an item whose parameters are all optional passes with its
            // defaults. One that really needs values is reported and skipped, and the rest of the
            // folder goes on.
            if (PublishRun::RequiresParameters(project, id, true, sParamList, true, dicParams)) continue;
            bLastItemPublished = j == n;
            // Counts items handed to the engine, not list positions: if item 1 of 3 is skipped,
            // item 2 is the one passed on as the first.
            ++published;
            // The dictionary goes along only when the item has a parameter text. The engine gets a
            // plain pointer, while dicParams keeps the object alive for the length of the call.
            engine.PublishListItem(id, eRunMode, userName(), true, sParamList.isEmpty() ? nullptr : dicParams.get(),
                                   published == 1, j == n);
            if (bStopRequested) break;
            continue;
        }
        // bCheckForAll is false here, so a single object is asked for its values even when all its
        // parameters are optional.
        if (!PublishRun::RequiresParameters(project, id, false, sParamList, false, dicParams)) {
            engine.PublishObject(id, eRunMode, userName(), true, nullptr, true, true);
            if (bStopRequested) break;
            continue;
        }
        std::shared_ptr<lvengine::ParameterDictionary> remembered = m_tree ? m_tree->RememberedParameters(sKey) : nullptr;
        // An empty dictionary counts as none; otherwise a forced run would publish without values
        // and without asking.
        if (remembered && remembered->Count() == 0) remembered.reset();
        std::shared_ptr<lvengine::ParameterDictionary> values;
        // Publishing again reuses the last values silently. In the other cases the values are
        // asked for, with the remembered ones passed along.
        if (bForceKey && remembered) {
            values = remembered;
        } else {
            if (!remembered) bForceKey = false;
            values = m_panes ? m_panes->GetParameters(sParamList, remembered.get()) : nullptr;
        }
        if (!values) {
            cancelAtParameters();
            continue;
        }
        // Stored before the engine is called, so the values entered are still there for the next
        // attempt if this publication fails or is stopped.
        if (m_tree) m_tree->RememberParameters(sKey, values);
        engine.PublishObject(id, eRunMode, userName(), true, values.get(), true, true);
        if (bStopRequested) break;
    }
}

// Takes back the interface changes of PrepareGenerate when no parameter values were supplied:
// menus, tree selection, the command to publish again and the status bar. It does not touch the
// engine, which has not been given the object yet.
void Publishing::cancelAtParameters() {
    redraw(false);
    RestoreInterfaceFromPublishMode();
    if (m_tree) m_tree->ClickSelectedNode(QString(), false, true);
    m_menus.EnablePublishAgain();
    redraw(true);
    StatusBarInNormalMode();
}

// Normal end of a run, reached also after a stop. Break marks go first, then the menus, then the
// sound, the message and the logs, so the commands are usable again before anything that may wait
// for the user.
void Publishing::FinalizeGenerate() {
    findViews();
    SetRunningButtons(0, true);
    if (m_txtCode) m_txtCode->RemoveHighLight();
    // True keeps the marks of objects that failed; GoToPublicationError searches for them after
    // the run.
    ResetNodeTags(true);
    ResetExecutionNode();
    redraw(false);
    try {
        RestoreInterfaceFromPublishMode();
        m_menus.EnablePublishAgain();
        // The stack is kept when HighlightTag filled it at an error break, so the user can still
        // see where the run failed.
        if (!bCallStackFilled && m_info) m_info->lvwCallStack->clear();
        GlobalRoutines::PlaySoundFile(settings().objSoundFile);
        // Drawing is off at this point, so the box must go through messageBox, which turns it on
        // while the box is open.
        if (settings().bShowMessageBoxAfterPublication)
            messageBox(QStringLiteral("Publication is finished."), mb::Information, kTitle);
        if (m_tree) m_tree->ClickSelectedNode(QString(), false, true);
        if (m_info) m_info->EndRun();
        if (m_engine && m_engine->Project()) {
            bool changed = false;
            m_engine->Project()->UpdatePublishLogs(userName(), settings().lNumberOfLogs, &changed);
            // The log list is refilled only if the update reports a change.
            if (changed && m_logs) m_logs->FillPublishLogs(true, true);
        }
    } catch (...) {
        redraw(true);
        throw;
    }
    redraw(true);
}

// The counterpart of FinalizeGenerate after an exception, without sound, message or log update.
// Each step is wrapped by itself, because the cause of the failure may strike again and one
// failing step must not leave the later ones undone.
void Publishing::restoreAfterFailure() {
    quietly([&] { SetRunningButtons(0, true); });
    quietly([&] { ResetExecutionNode(); });
    redraw(false);
    quietly([&] { RestoreInterfaceFromPublishMode(); });
    quietly([&] { m_menus.EnablePublishAgain(); });
    quietly([&] {
        if (m_info) m_info->EndRun();
    });
    quietly([&] {
        if (m_tree) m_tree->ClickSelectedNode(QString(), false, true);
    });
    redraw(true);
}

void Publishing::ResetNodeTags(bool bLeaveError) {
    if (!m_tree) return;
    for (const QString& key : m_tree->NodeKeys()) {
        // Only templates and components carry break marks; tags of folders and other nodes are
        // left as they are.
        if (!key.startsWith(kTemplateKey) && !key.startsWith(kComponentKey)) continue;
        const QString tag = m_tree->NodeTag(key);
        if (tag.isEmpty()) continue;
        // With bLeaveError a node marked by an error keeps its tag and one marked by an ordinary
        // break loses it. Without it both are emptied.
        if (!bLeaveError || BreakMark::IsNonErrorMark(tag)) m_tree->SetNodeTag(key, QString());
    }
}

// ---- breakpoints and stepping ----------------------------------------------------------

void Publishing::DebugStepInto() {
    // Stepping from the idle state starts a new run. While the engine is working and not paused,
    // the command is ignored.
    const int state = GetEngineState();
    if (state == RunState::Paused) m_engine->StepInto();
    else if (state == RunState::Idle) ProcessStartEngineWithStep();
}

void Publishing::DebugStepOver() {
    const int state = GetEngineState();
    if (state == RunState::Paused) m_engine->StepOver();
    else if (state == RunState::Idle) ProcessStartEngineWithStep();
}

// The stepping twin of ProcessStartEngine. It takes the key from the selection and starts a single
// object, never a folder list, and does not open the browser. Changes to preparation or failure
// handling usually belong in both methods.
void Publishing::ProcessStartEngineWithStep() {
    QString sKey;
    bool prepared = false;
    try {
        prepared = PrepareGenerate(false, sKey, false);
        if (prepared) {
            lvengine::EngineTemplates& engine = engineOrRaise();
            const int id = sKey.mid(4).toInt();
            bLastItemPublished = true;
            QString sParamList;
            std::shared_ptr<lvengine::ParameterDictionary> dicParams;
            // As for a single object in runItems, optional parameters are asked for too.
            if (PublishRun::RequiresParameters(*engine.Project(), id, false, sParamList, false, dicParams)) {
                std::shared_ptr<lvengine::ParameterDictionary> remembered =
                    m_tree ? m_tree->RememberedParameters(sKey) : nullptr;
                if (remembered && remembered->Count() == 0) remembered.reset();
                const auto values = m_panes ? m_panes->GetParameters(sParamList, remembered.get()) : nullptr;
                if (!values) {
                    cancelAtParameters();
                    // cancelAtParameters has already put back the menus and the status bar, so
                    // FinalizeGenerate and its finished message are passed over.
                    return;
                }
                if (m_tree) m_tree->RememberParameters(sKey, values);
                engine.StartStepping(id, userName(), true, values.get());
            } else {
                engine.StartStepping(id, userName(), true, nullptr);
            }
            FinalizeGenerate();
        }
    } catch (...) {
        modShared::ShowErrorBox(QString());
        // The same test as in ProcessStartEngine: a half-entered publish mode is undone unless the
        // engine is still running.
        if (prepared || (m_engine && !m_engine->IsRunning())) restoreAfterFailure();
    }
    StatusBarInNormalMode();
}

void Publishing::DebugBreakpoint() {
    if (!m_tree) return;
    const QString key = m_tree->SelectedKey();
    if (key.isEmpty()) return;
    const QString image = ToggleBreakpoint(key.left(4), key.mid(4).toInt());
    // An empty answer means that there is no image to show, either because the toggle was refused
    // or because the row was not found; the node then keeps its picture.
    if (!image.isEmpty()) m_tree->SetNodeImage(key, image);
    // The title takes the node's image after the update, so the two stay alike.
    if (m_panes) m_panes->SetTitlePicture(m_tree->NodeImage(key));
}

// Sets or removes the breakpoint of one object and answers the key of the image its node should
// show next, or an empty string when there is none. Setting the image is left to the caller.
QString Publishing::ToggleBreakpoint(const QString& sPrefix, int lId) {
    syncEngine();
    if (sPrefix != kTemplateKey && sPrefix != kComponentKey) {
        platform::ui::MsgBox(
            QStringLiteral("You can place a breakpoint only at a template, publication script, or a component."),
            mb::Information, kTitle);
        return {};
    }
    if (!m_tree || !m_engine || !m_engine->Project()) return {};
    const int section = m_tree->NodeType(sPrefix + QString::number(lId));
    const bool component = section == 3;
    // Sections 0 and 1 are both looked up in Templates and share breakpoint kind 0; section 3 is
    // looked up in Components with kind 1.
    if (section != 0 && section != 1 && !component) return {};
    const int kind = component ? 1 : 0;
    auto& points = m_engine->Breakpoints();
    // The toggle comes before the image key is worked out below, so that key can take the new
    // state into account.
    if (points.Exists(kind, lId)) points.Remove(kind, lId);
    else points.Add(kind, lId);
    // The scan cursors: the main cursor of Components is the one the object in use stands on.
    const auto rs = component ? m_engine->Project()->ComponentsScan() : m_engine->Project()->TemplatesScan();
    tree::SeekId(*rs, lId);
    if (rs->NoMatch()) return {};
    return component ? m_tree->ComponentImageKey(*rs, false) : m_tree->TemplateImageKey(*rs, false);
}

void Publishing::DebugClearBreakpoints() {
    syncEngine();
    if (!m_engine) return;
    auto& points = m_engine->Breakpoints();
    if (m_tree) {
        for (const QString& key : m_tree->NodeKeys()) {
            const QString prefix = key.left(4);
            const int kind = prefix == kTemplateKey ? 0 : prefix == kComponentKey ? 1 : -1;
            if (kind < 0) continue;
            const int id = key.mid(4).toInt();
            // ToggleBreakpoint would add a breakpoint to an object that has none, so only objects
            // that have one may get there.
            if (!points.Exists(kind, id)) continue;
            const QString image = ToggleBreakpoint(prefix, id);
            if (!image.isEmpty()) m_tree->SetNodeImage(key, image);
        }
        const QString selected = m_tree->SelectedKey();
        if (m_panes && !selected.isEmpty()) m_panes->SetTitlePicture(m_tree->NodeImage(selected));
    }
    // Removes what the loop could not reach, such as points of objects without a node in the tree,
    // or all of them when there is no tree.
    points.Clear();
}

// ---- messages ----------------------------------------------------------------------------

void Publishing::ShowMessage(const lvengine::EngineMessage& message, QString* formatted) {
    if (MessageLayout::OpensInfoPane(message.Status())) {
        ShowDebugPane();
        if (m_info) m_info->ShowDebug();
    }
    // A status without a format of its own writes on in the pane's running format.
    MessageLayout::Format running;
    if ((message.Status() < 0 || message.Status() > 3) && m_info) {
        running.color = m_info->rtxtMessages->RunningColor();
        running.bold = m_info->rtxtMessages->RunningBold();
    }
    const auto block = MessageLayout::MessageBlock(message, running);
    // Filled even without an info pane, since the caller of MessageEx expects the text in either
    // case.
    if (formatted) *formatted = block.toRtf();
    // The settings decide whether old messages are deleted and at what number.
    if (m_info) m_info->rtxtMessages->Append(block, settings().bDeleteMessageLog, settings().lNumMessageMax);
}

void Publishing::FTPMessage(const QString& sMessage, const QString& sTitle) {
    if (!m_info) return;
    m_info->rtxtMessages->Append(MessageLayout::ProtocolLine(sMessage, sTitle), settings().bDeleteMessageLog,
                                 settings().lNumMessageMax);
}

void Publishing::FtpDebug(const QString& sDebugMsg) {
    // TraceLine picks the lines worth showing; for the others it gives no value and nothing is
    // written.
    if (const auto line = MessageLayout::TraceLine(sDebugMsg)) FTPMessage(*line, QString());
}

// ---- breaks --------------------------------------------------------------------------------

void Publishing::objTemplates_Break() {
    if (!m_engine) return;
    const auto info = m_engine->BreakInfo();
    if (!info) return;
    // When the log tree is not updated continuously, it is brought up to date at the break. A
    // failure there must not keep the break itself from being shown.
    if (!settings().bContinuousPubTreeUpdate && m_logs) quietly([&] { m_logs->ShowSelectedLog(); });
    // Object 8 of kind 1 becomes "cId=8"; another kind is taken as a template.
    const QString key = (info->ObjectKind() == 1 ? kComponentKey : kTemplateKey) + QString::number(info->ObjectId());
    if (m_tree) m_tree->ClickSelectedNode(key, true, false);
}

void Publishing::showRunningCodeTab() {
    if (!m_tabCode) return;
    // The tab may still be hidden and has to be visible before it can be selected.
    m_tabCode->setTabVisible(kRunningCodeTab, true);
    m_tabCode->setCurrentIndex(kRunningCodeTab);
}

// Shows the current break of the engine: the message if there is one, the marked code, the output
// so far, the identifiers and the call stack. Nothing happens when the engine is not at a break.
void Publishing::HighlightTag() {
    findViews();
    if (!m_engine) return;
    const auto info = m_engine->BreakInfo();
    if (!info) return;
    try {
        const Debugger::Highlight h = Debugger::HighlightFor(*info, settings());
        if (h.showBox) messageBox(h.boxText, mb::Exclamation, h.boxTitle);
        // Tells FinalizeGenerate to leave the call stack in the pane once the run has ended.
        if (h.errorBreak) bCallStackFilled = true;
        showRunningCodeTab();
        // Lets the newly shown tab be laid out and painted before the highlight is set. Other
        // slots can run during this call, so the pointers used below are tested after it.
        QApplication::processEvents();
        if (m_txtPreprocessedCode)
            m_txtPreprocessedCode->Highlight(static_cast<int>(h.start), static_cast<int>(h.length),
                                             static_cast<std::uint32_t>(h.color));
        if (m_info) {
            // A break with a position clears the output and the identifiers, so values of an
            // earlier break do not stay beside it.
            if (info->HasPosition()) {
                m_info->txtOutputSoFar->setText(QString());
                m_info->lvwIdentifiers->clear();
            } else {
                m_info->txtOutputSoFar->setText(info->OutputSoFar());
                // Puts the caret at the end of the text, where the most recent output is.
                m_info->txtOutputSoFar->setSelStart(static_cast<int>(info->OutputSoFar().size()));
                FillBreakIdentifiers(info->Identifiers().get());
            }
        }
        FillCallStack();
    } catch (...) {
        // A failure to display the break is told and ends here, so it does not travel back into
        // the caller and end the run.
        const platform::Error e = platform::errorFromException(std::current_exception());
        messageBox(QStringLiteral("An error occurred during code highlighting.\r\n") + e.description(), mb::Exclamation,
                   kTitle);
    }
}

// Shows a break again from the mark stored as text, without asking the engine, so it also works
// after the run. Text that does not decode as a mark is ignored.
void Publishing::HighlightTagLight(const QString& sPrevisitCode) {
    findViews();
    const auto mark = BreakMark::Decode(sPrevisitCode);
    if (!mark) return;
    if (m_txtPreprocessedCode) {
        // The old highlight goes before the text is replaced, since its position belongs to the
        // old text.
        m_txtPreprocessedCode->RemoveHighLight();
        m_txtPreprocessedCode->setText(mark->code);
    }
    showRunningCodeTab();
    const Debugger::Highlight h = Debugger::HighlightForMark(*mark, settings());
    if (m_txtPreprocessedCode)
        m_txtPreprocessedCode->Highlight(static_cast<int>(h.start), static_cast<int>(h.length),
                                         static_cast<std::uint32_t>(h.color));
}

void Publishing::FillCallStack() {
    if (!m_info || !m_engine) return;
    QTreeWidget* list = m_info->lvwCallStack;
    list->clear();
    for (const auto& row : Debugger::CallStackRows(m_engine->CallStack())) {
        // The list given as parent owns the item, and the clear above deletes the items of the
        // previous break.
        auto* item = new QTreeWidgetItem(list, {row.name, row.parameters});
        item->setIcon(0, m_info->Picture(row.image));
        // The click handler connected in setInfoPane reads this role to find the node to select;
        // the two roles below hold the kind and the image name.
        item->setData(0, Qt::UserRole, row.key);
        item->setData(0, Qt::UserRole + 1, row.kind);
        item->setData(0, Qt::UserRole + 2, row.image);
    }
}

void Publishing::FillBreakIdentifiers(const lvengine::EngineParameterList* identifiers) {
    if (!m_info) return;
    QTreeWidget* list = m_info->lvwIdentifiers;
    list->clear();
    // System identifiers are listed only if the setting asks for them.
    for (const auto& row : Debugger::IdentifierRows(identifiers, settings().bShowSystemIdentifiers)) {
        auto* item = new QTreeWidgetItem(list, {row.name, row.value});
        item->setIcon(0, m_info->Picture(row.image));
        item->setData(0, Qt::UserRole + 2, row.image);
    }
}

void Publishing::CallStackItemClick(const QString& key) {
    if (m_tree) m_tree->ClickSelectedNode(key, false, false);
}

void Publishing::ResetExecutionNode() {
    syncEngine();
    if (!m_tree) return;
    // Called while starting, continuing and ending a run, so a failure to repaint one node must
    // not disturb any of these.
    quietly([&] {
        const QString key = m_tree->ExecutionKey();
        if (key.isEmpty()) return;
        if (!m_engine || !m_engine->Project()) return;
        const bool component = key.startsWith(kComponentKey);
        const auto rs = component ? m_engine->Project()->ComponentsScan() : m_engine->Project()->TemplatesScan();
        tree::SeekId(*rs, key.mid(4).toInt());
        // Without a row no image can be worked out, so the execution key and the node stay
        // unchanged.
        if (rs->NoMatch()) return;
        // The image without the execution point.
        m_tree->SetExecutionKey(QString());
        const QString image = component ? m_tree->ComponentImageKey(*rs, false) : m_tree->TemplateImageKey(*rs, false);
        m_tree->SetNodeImage(key, image);
    });
}

// Clears the mark of an object whose code has run through, but keeps an error mark. In this event
// kind 0 is the component, while breakpoints use 1 for it, so the two numbers must not be
// exchanged.
void Publishing::objTemplates_CodeCompleted(int kind, int id) {
    if (!m_tree) return;
    const QString key = (kind != 0 ? kTemplateKey : kComponentKey) + QString::number(id);
    if (BreakMark::IsNonErrorMark(m_tree->NodeTag(key))) m_tree->SetNodeTag(key, QString());
}

void Publishing::objTemplates_XMLParseError(const QString& sCode, int lLength, int lAbsPos, bool* bContinue) {
    // With the setting off, the engine's own value in bContinue is left as it was.
    if (!settings().bBreakOnXMLErrors) return;
    if (zoomDocument) zoomDocument(sCode, QStringLiteral("[XML/XSL Data]"), true, lAbsPos, lLength, true);
    // Tells the engine not to continue, whether or not a zoom window was available to show the
    // text.
    if (bContinue) *bContinue = false;
}

void Publishing::GoToPublicationError() {
    findViews();
    if (m_tree) {
        // Stops at the first marked node in the order of the tree's keys, not at the error that
        // occurred first. The message below appears only if no node is marked.
        for (const QString& key : m_tree->NodeKeys()) {
            const int section = m_tree->NodeType(key);
            if (section != 0 && section != 1 && section != 3) continue;
            if (!BreakMark::IsErrorMark(m_tree->NodeTag(key))) continue;
            m_tree->ClickSelectedNode(key, true, false);
            if (m_tabCode) m_tabCode->setCurrentIndex(kRunningCodeTab);
            return;
        }
    }
    platform::ui::MsgBox(QStringLiteral("There is no object that caused an error during the latest publication."),
                         mb::Information, kTitle);
}

// ---- the info pane -------------------------------------------------------------------------

namespace {
// The pane is told to refresh the logs only while a run is really working; at a break, at rest or
// without logs the answer is False.
bool logsRefreshable(const lvengine::EngineTemplates* engine, const IPublicationLogs* logs) {
    return engine && engine->IsRunning() && !engine->IsPaused() && logs && logs->HasLogs();
}
}  // namespace

void Publishing::ViewInfoPane() {
    if (!m_info) return;
    // The tool's pressed state says what is wanted, so the pane follows the button and does not
    // toggle by itself.
    const bool pressed = m_tools.Tools(QStringLiteral("mnuViewInfoPane")).State() != 0;
    m_info->ViewInfoPane(pressed, logsRefreshable(m_engine.get(), m_logs));
}

void Publishing::ShowDebugPane() {
    if (m_info) m_info->ShowDebugPane(logsRefreshable(m_engine.get(), m_logs));
}

void Publishing::HideDebugPane() {
    if (m_info) m_info->HideDebugPane();
}

namespace {
bool isViewButton(const QString& key) { return key == QStringLiteral("network") || key == QStringLiteral("searchresults"); }
}  // namespace

void Publishing::setInfoPane(InfoPane* pane) {
    if (m_info) disconnect(m_info, nullptr, this, nullptr);
    m_info = pane;
    if (!m_info) return;
    connect(m_info, &InfoPane::ButtonClicked, this, &Publishing::InfoPaneButtonClick);
    connect(m_info->lvwCallStack, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        // The key was put into this role by FillCallStack.
        if (item) CallStackItemClick(item->data(0, Qt::UserRole).toString());
    });
    // Lets the pane ask for a view by its button key. False means that no handler is registered
    // and nothing was shown.
    m_info->hooks.showView = [this](const QString& key) {
        const auto it = m_buttonHandlers.find(key);
        if (it == m_buttonHandlers.end()) return false;
        it->second();
        return true;
    };
    // Handlers may have been registered before the pane existed, when there was no button to
    // switch; their state is applied now.
    for (const char* key : {"network", "searchresults"})
        EnableInfoPaneButton(QString::fromLatin1(key), m_buttonHandlers.count(QString::fromLatin1(key)) != 0);
}

// Registering under a known key replaces its handler, and an empty function removes it.
void Publishing::SetInfoPaneButtonHandler(const QString& sKey, std::function<void()> handler) {
    if (handler) m_buttonHandlers[sKey] = std::move(handler);
    else m_buttonHandlers.erase(sKey);
    // Only the two view buttons are enabled and disabled along with their handler; the others keep
    // their state.
    if (isViewButton(sKey)) EnableInfoPaneButton(sKey, m_buttonHandlers.count(sKey) != 0);
}

void Publishing::EnableInfoPaneButton(const QString& sKey, bool bEnabled) {
    if (!m_info) return;
    if (QAction* a = m_info->Button(sKey)) a->setEnabled(bEnabled);
}

void Publishing::ShowInfoPaneView(const QString& sKey, QWidget* view) {
    if (m_info) m_info->ShowView(sKey, view);
}

// The function stored here runs when ClearDebugInfo is called with true; an empty one withdraws
// it.
void Publishing::SetInfoPaneViewClear(const QString& sKey, std::function<void()> clear) {
    if (clear) m_viewClears[sKey] = std::move(clear);
    else m_viewClears.erase(sKey);
}

// A click on a button without a handler is ignored.
void Publishing::InfoPaneButtonClick(const QString& sKey) {
    const auto it = m_buttonHandlers.find(sKey);
    if (it == m_buttonHandlers.end()) return;
    // A copy: the handler may register again.
    const std::function<void()> handler = it->second;
    platform::tryStep(handler);
}

void Publishing::UpdateDocumentContent() {
    if (m_info) m_info->UpdateDocumentContent();
}

}  // namespace publishing
