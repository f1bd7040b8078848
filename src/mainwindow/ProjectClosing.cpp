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

// The session id is a bound value, never part of the statement's text.
void releaseLocks(bool reportErrors) {
    try {
        const auto db = GlobalRoutines::objProject()->Database();
        if (!db) throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("ReleaseSessionObjects"),
                                       QStringLiteral("The project database is not open."));
        for (const char* table : {"Components", "Templates", "Resources"})
            db->Execute(QStringLiteral("update %1 set UserProcessId='', UserName='' where UserProcessId=?;")
                            .arg(QLatin1String(table)),
                        dao::dbFailOnError, {objApplicationSettings->sSessionId});
        bObjectInUse = false;
        sObjectInUseKey.clear();
    } catch (const std::exception&) {
        if (reportErrors)
            modShared::ShowOperationError(QStringLiteral("An error occurred while attempting to release all objects."),
                                          platform::errorFromException(std::current_exception()).description());
    }
}

}  // namespace

void ReleaseSessionObjects() { releaseLocks(true); }

void ReleaseAllObjects() {
    releaseLocks(true);
    ProjectSettingsLock::ReleaseSettings(*GlobalRoutines::objProject());
}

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
        if (!released) releaseLocks(false);
    }
}

}  // namespace MiscInterfaceFunctions
