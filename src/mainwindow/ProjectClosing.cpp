#include "mainwindow/ProjectClosing.h"

#include "mainwindow/IProjectTree.h"
#include "mainwindow/IProjectWizards.h"
#include "mainwindow/ProjectBackup.h"
#include "mainwindow/ProjectSettingsLock.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/engine/EngineTemplates.h"
#include "store/GlobalRoutines.h"
#include "store/LookupLists.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/modShared.h"

bool bObjectInUse = false;
QString sObjectInUseKey;

namespace MiscInterfaceFunctions {

namespace {

// Each statement waits the engine's lock delay for the file; another run committing one write
// after another can hold it through every such wait. Clearing locks can be repeated, so a
// locked file is tried again a few times before the clearing gives up.
constexpr int kLockedTries = 10;
constexpr int kCouldNotUpdateLocked = 3218;

// The session id is a bound value, never part of the statement's text. allRuns clears the
// locks of every run, also of one that ended without releasing them.
void clearLocks(dao::Database& db, bool allRuns) {
    for (const char* table : {"Components", "Templates", "Resources"}) {
        if (allRuns)
            db.Execute(QStringLiteral("update %1 set UserProcessId='', UserName='' where UserProcessId<>'';")
                           .arg(QLatin1String(table)),
                       dao::dbFailOnError);
        else
            db.Execute(QStringLiteral("update %1 set UserProcessId='', UserName='' where UserProcessId=?;")
                           .arg(QLatin1String(table)),
                       dao::dbFailOnError, {objApplicationSettings->sSessionId});
    }
    if (allRuns)
        db.Execute(QStringLiteral("update SettingsLock set UserProcessId='', Username='' where UserProcessId<>'';"),
                   dao::dbFailOnError);
}

void releaseLocks(bool reportErrors, bool allRuns) {
    try {
        const auto db = GlobalRoutines::objProject()->Database();
        if (!db) throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("ReleaseSessionObjects"),
                                       QStringLiteral("The project database is not open."));
        for (int attempt = 1;; ++attempt) {
            try {
                clearLocks(*db, allRuns);
                break;
            } catch (const platform::Error& e) {
                if (e.number() != kCouldNotUpdateLocked || attempt == kLockedTries) throw;
            }
        }
        bObjectInUse = false;
        sObjectInUseKey.clear();
    } catch (const std::exception&) {
        if (reportErrors)
            modShared::ShowOperationError(QStringLiteral("An error occurred while attempting to release all objects."),
                                          platform::errorFromException(std::current_exception()).description());
    }
}

}  // namespace

void ReleaseSessionObjects() { releaseLocks(true, false); }

void ReleaseAllObjects() { releaseLocks(true, true); }

void SynchronizeAtClose(int synchronizeMode, mainwindow::IProjectWizards* wizards) {
    // Asking and then doing nothing would pretend: the step waits for the window.
    if (!wizards || !wizards->Serves(QStringLiteral("mnuProjectSynchronize"))) return;
    if (synchronizeMode == 1) {
        wizards->ShowSynchronizeObjects();
    } else if (synchronizeMode == 2 && CountExternalObjects() > 0) {
        if (platform::ui::MsgBox(QStringLiteral("Do you want to synchronize the Project Database with external objects?"),
                                 platform::ui::mb::YesNo | platform::ui::mb::Question,
                                 platform::ui::ProductTitle()) == platform::ui::Yes)
            wizards->ShowSynchronizeObjects();
    }
}

void CloseProject(mainwindow::IProjectTree* tree, std::shared_ptr<lvengine::EngineTemplates>& objTemplates,
                  mainwindow::IProjectWizards* wizards) {
    bool released = false;
    try {
        objApplicationSettings->WriteSettings();
        auto& opened = *GlobalRoutines::objProject();
        if (opened.IsOpen() && opened.IsReadOnly()) {
            // Nothing was taken, changed or added: the file is left exactly as it was found.
            bObjectInUse = false;
            sObjectInUseKey.clear();
            if (objTemplates && objTemplates->Project()) objTemplates->Project()->CloseProject();
            objTemplates.reset();
            opened.CloseProject();
            return;
        }
        ReleaseSessionObjects();
        released = true;
        if (tree) tree->SaveTreeState();
        auto& project = *GlobalRoutines::objProject();
        if (project.CompactContentDatabases()) GlobalRoutines::CompactContentDatabases();
        // The engine's own project shares the file's connection; whoever else still holds the
        // engine object, its project closes here, so that the compaction finds the file free.
        if (objTemplates && objTemplates->Project()) objTemplates->Project()->CloseProject();
        objTemplates.reset();
        SynchronizeAtClose(project.SynchronizeMode(), wizards);
        project.CloseProject();
        const QString path = project.ProjectFile().FullPath();
        // Held by another run, the file is left as it is without a word; held by this one, a
        // handle was not closed, and the log says so.
        if (dao::DBEngine::OpenInThisProcess(path))
            GlobalRoutines::WriteLogLine(QStringLiteral("CloseProject, the project is still open in this run: ") + path);
        GlobalRoutines::CompactDatabase(project.ProjectFile(), GlobalRoutines::ProjectDatabasePassword(), false);
        if (objApplicationSettings->bBackupAtExit) BackupProject(false);
    } catch (const std::exception&) {
        modShared::ShowOperationError(QStringLiteral("An error occurred while closing the databases."),
                                      platform::errorFromException(std::current_exception()).description());
        if (!released) releaseLocks(false, false);
    }
}

}  // namespace MiscInterfaceFunctions
