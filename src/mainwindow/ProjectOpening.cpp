#include "mainwindow/ProjectOpening.h"

#include "mainwindow/IProjectWizards.h"
#include "mainwindow/ProjectBackup.h"
#include "mainwindow/StartupScreens.h"
#include "mainwindow/frmNewExistingRecent.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

namespace GlobalRoutines {

namespace {

constexpr int kErrStartProject = 64002;

}  // namespace

bool OpenProjectDatabase(const vellumkit::VellumFileName& objProjectFile, QString& sError, QWidget* owner) {
    try {
        objProject().reset();
        auto project = std::make_shared<lvengine::EngineProject>();
        objProject() = project;
        project->setOwnerWindow(owner);
        QString error;
        project->OpenProject(objProjectFile, &error, true);
        // A project object that reports a failure or is left closed never counts as open.
        if (!project->IsOpen()) {
            sError = error.isEmpty() ? QStringLiteral("The project database could not be opened.") : error;
            return false;
        }
        // Open here, so no other run is compacting it: what a killed compaction left can go.
        RemoveCompactionLeftovers(project->ProjectFile().FullPath());
        return true;
    } catch (const std::exception&) {
        sError = platform::errorFromException(std::current_exception()).description();
        return false;
    }
}

bool StartProject(std::shared_ptr<vellumkit::VellumFileName>& objProjectFile, lvengine::EngineTemplates& objEngine,
                  mainwindow::IProjectWizards* wizards, QWidget* owner) {
    try {
        for (;;) {
            if (!objProjectFile->Exists()) {
                CloseStartupScreens();
                QString sFileName;
                switch (frmNewExistingRecent::HowToStart(
                            sFileName, wizards && wizards->Serves(QStringLiteral("mnuFileNewProject")))) {
                    case frmNewExistingRecent::Cancelled: return false;
                    case frmNewExistingRecent::NewProject:
                        CloseStartupScreens();
                        objProjectFile->setPath(wizards ? wizards->MakeNewProject(true) : QString());
                        continue;
                    default:
                        objProjectFile->setPath(sFileName);
                        if (!objProjectFile->Exists())
                            platform::ui::MsgBox(QStringLiteral("This project doesn't exist anymore, select another."),
                                                 platform::ui::mb::Information, platform::ui::ProductTitle());
                        continue;
                }
            }
            QString sError;
            if (OpenProjectDatabase(*objProjectFile, sError, owner)) break;
            CloseStartupScreens();
            platform::ui::MsgBox(sError, platform::ui::mb::Exclamation, platform::ui::ProductTitle());
            objProjectFile->setPath(QString());
        }
        const auto& project = objProject();
        const QString requested = objProjectFile->FullPath();
        const QString opened = project->ProjectFile().FullPath();
        if (opened != requested)
            for (int i = 1; i <= classApplicationSettings::kRecentFiles; ++i)
                if (objApplicationSettings->Files(i) == requested) objApplicationSettings->setFiles(i, opened);
        objProjectFile = std::make_shared<vellumkit::VellumFileName>(project->ProjectFile());
        objEngine.PrepareProject(*objProjectFile, nullptr, false, false, QString(), project->ProjectName());
        return true;
    } catch (const std::exception&) {
        throw platform::Error(kErrStartProject, QStringLiteral("GlobalRoutines.StartProject"),
                              platform::errorFromException(std::current_exception()).description());
    }
}

}  // namespace GlobalRoutines
