#include "mainwindow/ProjectClosing.h"

#include "mainwindow/IProjectTree.h"
#include "mainwindow/ProjectBackup.h"
#include "mainwindow/ProjectSettingsLock.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/engine/EngineTemplates.h"
#include "store/LookupLists.h"
#include "store/ProjectTables.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"

bool bObjectInUse = false;
QString sObjectInUseKey;

namespace MiscInterfaceFunctions {

namespace {

// The session id is a bound value, never part of the statement's text. allRuns clears the
// locks of every run, also of one that ended without releasing them.
void releaseLocks(bool reportErrors, bool allRuns) {
    try {
        const auto db = GlobalRoutines::objProject()->Database();
        if (!db) throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("ReleaseSessionObjects"),
                                       QStringLiteral("The project database is not open."));
        for (const char* table : {"Components", "Templates", "Resources"}) {
            if (allRuns)
                db->Execute(QStringLiteral("update %1 set UserProcessId='', UserName='' where UserProcessId<>'';")
                                .arg(QLatin1String(table)),
                            dao::dbFailOnError);
            else
                db->Execute(QStringLiteral("update %1 set UserProcessId='', UserName='' where UserProcessId=?;")
                                .arg(QLatin1String(table)),
                            dao::dbFailOnError, {objApplicationSettings->sSessionId});
        }
        if (allRuns)
            db->Execute(QStringLiteral("update SettingsLock set UserProcessId='', Username='' where UserProcessId<>'';"),
                        dao::dbFailOnError);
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

std::int32_t CountExternalObjects() {
    auto& project = *GlobalRoutines::objProject();
    return GlobalRoutines::CountRecords(project, QStringLiteral("Templates where IsExternal=True")) +
           GlobalRoutines::CountRecords(project, QStringLiteral("Components where IsExternal=True")) +
           GlobalRoutines::CountRecords(project, QStringLiteral("Resources where IsExternal=True"));
}

void CloseProject(mainwindow::IProjectTree* tree, std::shared_ptr<lvengine::EngineTemplates>& objTemplates) {
    bool released = false;
    try {
        objApplicationSettings->WriteSettings();
        ReleaseSessionObjects();
        released = true;
        if (tree) tree->SaveTreeState();
        auto& project = *GlobalRoutines::objProject();
        if (project.CompactContentDatabases()) GlobalRoutines::CompactContentDatabases();
        objTemplates.reset();
        project.CloseProject();
        GlobalRoutines::CompactDatabase(project.ProjectFile(), GlobalRoutines::ProjectDatabasePassword(), false);
        if (objApplicationSettings->bBackupAtExit) BackupProject(false);
    } catch (const std::exception&) {
        modShared::ShowOperationError(QStringLiteral("An error occurred while closing the databases."),
                                      platform::errorFromException(std::current_exception()).description());
        if (!released) releaseLocks(false, false);
    }
}

}  // namespace MiscInterfaceFunctions
