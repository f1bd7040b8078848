/*
 * Carries out the commands that open, create, copy, refresh or leave a project, working through
 * the host window and the global project object. Commands that change to another project save the
 * object in use, store the user's state, run the full closing sequence and then ask the host to
 * open the new file; when that opening fails the program ends. Refresh and backup take a lighter
 * path: both project objects are closed and reopened in place, the window is refilled, and a
 * failed reopening falls back to a fresh start on the same file. Whatever needs the open project,
 * such as the user state, the tree state and the current profile, is stored or read before
 * closing.
 */
#include "mainwindow/ProjectCommands.h"

#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/IProjectWizards.h"
#include "mainwindow/IPublishing.h"
#include "mainwindow/IReferenceUpdates.h"
#include "mainwindow/ISearchReplace.h"
#include "mainwindow/ISyntaxModule.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/ProjectBackup.h"
#include "mainwindow/ProjectClosing.h"
#include "mainwindow/frmNewExistingRecent.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/GlobalRoutines.h"
#include "store/LookupLists.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"

#include <QDir>

namespace mainwindow {

using vellumkit::VellumFileName;
using vellumkit::VellumUtility;

namespace {
const QString kEngineRunning = QStringLiteral("The publication engine is running; stop the publication.");
// Number of the error raised when the copy fails; the message box is given only its description.
constexpr int kErrNotSaved = 64444;
}  // namespace

// Two counters run here: entry walks the stored list and i the menu slots, so an empty entry
// leaves no gap. With entries 1 and 3 filled and 2 empty, entry 3 goes to "mnuFile2" with the
// caption "&2 ...". All five slots are hidden first, so those left unfilled stay hidden.
void ProjectCommands::UpdateFileMenu() {
    for (int i = 1; i <= 5; ++i) m_host.menus().HideMenu(QStringLiteral("mnuFile%1").arg(i));
    int i = 1;
    for (int entry = 1; entry <= classApplicationSettings::kRecentFiles && i <= 5; ++entry) {
        const QString path = objApplicationSettings->Files(entry);
        if (path.isEmpty()) continue;
        const VellumFileName file(path);
        const QString key = QStringLiteral("mnuFile%1").arg(i);
        auto& tool = m_host.tools().Tools(key);
        m_host.menus().ShowMenu(key);
        const QString caption = QStringLiteral("&%1 ").arg(i) + file.ShortenedPath(45);
        tool.setCaption(caption);
        tool.setMenuCaption(caption);
        // The caption is shortened, so the tag keeps the full path; FileOpenRecentProject reads it
        // from there.
        tool.setTag(file.FullPath());
        ++i;
    }
}

// True means the caller must stop, and the user has already been told why. Without an engine
// object nothing counts as running.
bool ProjectCommands::engineIsRunningMessage() {
    const auto& engine = m_host.engineObject();
    if (!engine || !engine->IsRunning()) return false;
    platform::ui::MsgBox(kEngineRunning, platform::ui::mb::Information, platform::ui::ProductTitle());
    return true;
}

// The result of the release is not passed on; FileImport, which depends on it, calls the pane
// itself.
void ProjectCommands::releaseObjectInUse() {
    if (bObjectInUse && m_host.objectPanes()) m_host.objectPanes()->ReleaseCurrentObject(false, true);
}

// A return inside the command leaves only that command's lambda. An exception ends up as one
// message: the sentence says what was attempted, the description comes from the error.
void ProjectCommands::runProjectCommand(const QString& sentence, const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception&) {
        modShared::ShowOperationError(sentence, platform::errorFromException(std::current_exception()).description());
    }
}

void ProjectCommands::replaceProject(const std::shared_ptr<VellumFileName>& file) {
    // Must come before the closing, because the state is stored in the project that is still open.
    StoreUserInfo();
    // CloseProject reports its own errors instead of throwing them, so the new file is opened even
    // after a closing that failed. The engine pointer is passed by reference so that the closing
    // can empty the host's own copy.
    MiscInterfaceFunctions::CloseProject(m_host.projectTree(), m_host.engineObject(), m_host.projectWizards());
    if (m_host.syntaxModule()) m_host.syntaxModule()->ReleaseZoomDocuments();
    if (m_host.referenceUpdates()) m_host.referenceUpdates()->ReleaseWindows();
    if (m_host.StartOpenProject(file, false)) m_host.CloseLoadingGauge();
    else m_host.TerminateApplication();
}

void ProjectCommands::FileNewProject() {
    runProjectCommand(QStringLiteral("An error occurred while creating a new project."), [&] {
        if (engineIsRunningMessage() || !m_host.projectWizards()) return;
        const QString path = m_host.projectWizards()->MakeNewProject(true);
        // An empty path ends the command with the current project still open.
        if (path.isEmpty()) return;
        // Every road out of a project saves the object in use first.
        releaseObjectInUse();
        replaceProject(std::make_shared<VellumFileName>(path));
    });
}

void ProjectCommands::FileOpenProject() {
    runProjectCommand(QStringLiteral("An error occurred while opening the project."), [&] {
        if (engineIsRunningMessage()) return;
        releaseObjectInUse();
        QString sFileName;
        // Any other answer leaves the current project open, though its object in use has already
        // been released.
        if (frmNewExistingRecent::HowToStart(sFileName, false) != frmNewExistingRecent::OpenFile) return;
        auto file = std::make_shared<VellumFileName>(sFileName);
        // Set before replaceProject, because the closing sequence begins by writing the settings
        // and so stores this folder too.
        objApplicationSettings->setLastFileDialogDir(file->Folder());
        replaceProject(file);
    });
}

// n is the menu slot, not the position in the stored list: with list entry 2 empty, n = 2 opens
// entry 3.
void ProjectCommands::FileOpenRecentProject(std::int32_t n) {
    runProjectCommand(QStringLiteral("An error occurred while opening the project."), [&] {
        releaseObjectInUse();
        const QString path = m_host.tools().Tools(QStringLiteral("mnuFile%1").arg(n)).Tag();
        // Tested before anything is closed, so a vanished file costs only its entry in the list
        // and the current project stays open.
        if (VellumUtility::FileExists(path)) {
            StoreUserInfo();
            MiscInterfaceFunctions::CloseProject(m_host.projectTree(), m_host.engineObject(), m_host.projectWizards());
            if (m_host.syntaxModule()) m_host.syntaxModule()->ReleaseZoomDocuments();
            if (m_host.referenceUpdates()) m_host.referenceUpdates()->ReleaseWindows();
            if (!m_host.StartOpenProject(std::make_shared<VellumFileName>(path), false)) {
                m_host.TerminateApplication();
                return;
            }
        } else {
            platform::ui::MsgBox(QStringLiteral("That project does no longer exist."), platform::ui::mb::Exclamation,
                                 platform::ui::ProductTitle());
            objApplicationSettings->RemoveFile(path);
            objApplicationSettings->WriteSettings();
        }
        m_host.CloseLoadingGauge();
    });
}

// The engine object itself is kept, unlike in MiscInterfaceFunctions::CloseProject, so that
// ReopenBothProjects can open the same engine project again.
void ProjectCommands::CloseBothProjects() {
    if (m_host.engineObject() && m_host.engineObject()->Project()) m_host.engineObject()->Project()->CloseProject();
    GlobalRoutines::objProject()->CloseProject();
}

// An exception from the first reopening leaves the engine's project closed; reloadProject catches
// it and starts afresh.
void ProjectCommands::ReopenBothProjects() {
    GlobalRoutines::objProject()->Reopen();
    if (m_host.engineObject() && m_host.engineObject()->Project()) m_host.engineObject()->Project()->Reopen();
}

bool ProjectCommands::FileBackupProject() {
    // In a comments box the key is that box's Ctrl+B (bold).
    const mainwindow::ActiveControl active = m_host.activeControl();
    if (active == mainwindow::ActiveControl::Comments || active == mainwindow::ActiveControl::ResourceComments) {
        if (m_host.objectPanes()) m_host.objectPanes()->CommentsKeyDown(active == mainwindow::ActiveControl::ResourceComments, 66, 2);
        return false;
    }
    QString profile;
    bool closing = false;
    bool made = false;
    try {
        releaseObjectInUse();
        if (m_host.projectTree()) m_host.projectTree()->SaveTreeState();
        StoreUserInfo();
        // Read while the project is open; reloadProject sets it again afterwards.
        profile = GlobalRoutines::objProject()->CurrentProfile();
        // Set before the closing, not after it, so that a closing that fails half-way is still
        // followed by a reload. An error in the earlier steps leaves the project open and needs
        // none.
        closing = true;
        CloseBothProjects();
        made = MiscInterfaceFunctions::BackupProject(true);
    } catch (const std::exception&) {
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
    }
    // Both project objects come back as Edit > Refresh brings them back, which never leaves
    // the program without a project.
    if (closing) reloadProject(profile);
    return made;
}

void ProjectCommands::FileSaveProjectAs() {
    try {
        releaseObjectInUse();
        QString chosen = VellumUtility::SaveFileDialog(m_host.ownerWindow(), objApplicationSettings->LastFileDialogDir(),
                                                       QStringLiteral("*.lmd"), QStringLiteral("Save Project As"),
                                                       QStringLiteral("Lumivarde project databases (*.lmd)|*.lmd"));
        if (chosen.isEmpty()) return;
        auto target = std::make_shared<VellumFileName>(chosen);
        // The suffix is added, never exchanged: "Plan.v2" becomes "Plan.v2.lmd".
        if (target->Extension() != QLatin1String("lmd")) target->setPath(chosen + QStringLiteral(".lmd"));
        auto& project = *GlobalRoutines::objProject();
        VellumUtility::CreateFolderPath(target->Folder());
        // A consistent snapshot of the open database, never a plain file copy.
        if (!dao::Engine().CopyDatabase(project.ProjectFile().FullPath(), target->FullPath()))
            throw platform::Error(kErrNotSaved, QStringLiteral("frmMain.FileSaveProjectAs"),
                                  QStringLiteral("The project could not be saved."));
        const VellumFileName oldFile = project.ProjectFile();
        // Content files named without a folder are looked for relative to the project, so they
        // need attention only when the folder changes. The target folder was created above, which
        // matters because canonicalPath is empty for a folder that does not exist.
        if (QDir(target->Folder()).canonicalPath() != QDir(oldFile.Folder()).canonicalPath()) {
            lvengine::EngineProject copy;
            // The rows are changed in the new copy only; the project being left keeps its bare
            // names.
            copy.OpenProject(*target, nullptr, true);
            const auto rs = copy.Databases();
            if (!modShared::IsRecordsetEmpty(*rs))
                for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
                    if (rs->Fields(QStringLiteral("Type")).AsLong() != 0) continue;
                    const QString name = rs->Fields(QStringLiteral("Filename")).Value().toString();
                    // Names that already carry a folder mean the same from the new place.
                    if (name.isEmpty() || !VellumFileName(name).Folder().isEmpty()) continue;
                    const QString moved = oldFile.Folder() + name;
                    if (!VellumFileName(moved).Exists()) continue;
                    rs->Edit();
                    rs->Fields(QStringLiteral("Filename")).setValue(moved);
                    rs->Update();
                }
            // Closed before replaceProject has the host open the same file.
            copy.CloseProject();
        }
        releaseObjectInUse();
        objApplicationSettings->setLastFileDialogDir(target->Folder());
        replaceProject(target);
    } catch (const std::exception&) {
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
    }
}

void ProjectCommands::FileImport() {
    if (!m_host.projectWizards()) return;
    m_host.projectWizards()->UnloadRenamedObjects();
    if (m_host.referenceUpdates()) m_host.referenceUpdates()->UnloadUpdateInfo();
    // With no object in use or no panes there is nothing to release and the import may start. A
    // refused release skips the import, but the refresh below is still called.
    const bool goOn = !bObjectInUse || !m_host.objectPanes() || m_host.objectPanes()->ReleaseCurrentObject(false, true);
    const QString renamed = goOn ? m_host.projectWizards()->StartImport() : QString();
    EditRefresh();
    if (!renamed.isEmpty()) m_host.projectWizards()->ShowRenamedObjects(renamed);
}

void ProjectCommands::EditRefresh() {
    if (engineIsRunningMessage()) return;
    releaseObjectInUse();
    if (m_host.projectTree()) m_host.projectTree()->SaveTreeState();
    StoreUserInfo();
    // The profile in use stays the current one, whatever the stored settings say.
    const QString profile = GlobalRoutines::objProject()->CurrentProfile();
    try {
        CloseBothProjects();
    } catch (const std::exception&) {
        // The closing may have stopped half-way, so neither project object is relied on and the
        // file is opened afresh.
        reopenOrEnd(platform::errorFromException(std::current_exception()).description());
        return;
    }
    reloadProject(profile);
}

void ProjectCommands::reloadProject(const QString& profile) {
    auto& project = *GlobalRoutines::objProject();
    try {
        ReopenBothProjects();
    } catch (const std::exception&) {
        reopenOrEnd(platform::errorFromException(std::current_exception()).description());
        // reopenOrEnd has by now opened a project or ended the program, so the steps below must
        // not run.
        return;
    }
    project.ReloadSettings();
    // Comes after ReloadSettings, which could otherwise replace the profile, and before the
    // profile list is filled.
    if (!profile.isEmpty()) project.setCurrentProfile(profile);
    if (m_host.publishing()) m_host.publishing()->FillProfiles();
    std::int32_t lGaugeValue = 0;
    if (m_host.projectTree()) m_host.projectTree()->InitTreeProject(false, lGaugeValue, true);
    if (m_host.syntaxModule()) {
        m_host.syntaxModule()->SyncDestinations();
        m_host.syntaxModule()->SyncProfileIdentifiers();
    }
    if (m_host.searchReplace()) m_host.searchReplace()->InitDatabases(project);
}

void ProjectCommands::reopenOrEnd(const QString& description) {
    modShared::ShowOperationError(QStringLiteral("An error occurred while refreshing the project."), description);
    // Both project objects are closed now: the file is opened afresh, or the user chooses
    // another project; without one the program ends.
    const auto file = std::make_shared<VellumFileName>(GlobalRoutines::objProject()->ProjectFile());
    // Dropping the engine and clearing the object in use makes the host start without remains of
    // the failed session. Only the variables are cleared here; no lock is released in the
    // database.
    m_host.engineObject().reset();
    bObjectInUse = false;
    sObjectInUseKey.clear();
    if (m_host.StartOpenProject(file, false)) m_host.CloseLoadingGauge();
    else m_host.TerminateApplication();
}

void ProjectCommands::ReInitDatabases() {
    try {
        GlobalRoutines::objProject()->ReleaseDatabaseLocks();
        if (m_host.engineObject() && m_host.engineObject()->Project()) m_host.engineObject()->Project()->ReleaseDatabaseLocks();
    } catch (const std::exception&) {
        modShared::ShowOperationError(
            QStringLiteral("An error occurred while releasing database locks. The application will be closed."),
            platform::errorFromException(std::current_exception()).description(), platform::ui::mb::Critical);
        m_host.TerminateApplication();
    }
}

void ProjectCommands::StoreUserInfo() {
    const QString user = objApplicationSettings->sUsername;
    // Needs the open project; without a tree the selected key is stored as empty.
    GlobalRoutines::objProject()->StoreUserState(user, user, m_host.projectTree() ? m_host.projectTree()->SelectedKey() : QString());
}

void ProjectCommands::FileExit() {
    // Exit ends the program whatever a step meets (a full disk): the release has said where
    // a copy of unsaved code went, and a user state that cannot be stored is not worth more.
    platform::tryStep([&] { releaseObjectInUse(); });
    // Each step has its own guard, so a failure in one does not keep the next from running.
    platform::tryStep([&] { StoreUserInfo(); });
    platform::tryStep([&] { objApplicationSettings->WriteSettings(); });
    MiscInterfaceFunctions::CloseProject(m_host.projectTree(), m_host.engineObject(), m_host.projectWizards());
    m_host.TerminateApplication();
}

}  // namespace mainwindow
