#pragma once
// The project commands of the File menu and Edit > Refresh: opening, creating, backing up,
// saving as, importing and leaving a project, the recent-project entries, the user's state in
// the project, and bringing both project objects back after they were closed (the program
// never goes on without a project). The main window hosts them.
#include "mainwindow/IToolStateContext.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
namespace lvengine {
class EngineTemplates;
}
namespace platform::toolbars {
class ToolBarManager;
}
namespace vellumkit {
class VellumFileName;
}

namespace mainwindow {

class IObjectPanes;
class IProjectTree;
class IProjectWizards;
class IPublishing;
class IReferenceUpdates;
class ISearchReplace;
class ISyntaxModule;
class MenuState;

// What the commands need of the window that hosts them.
class IProjectCommandsHost {
public:
    virtual ~IProjectCommandsHost() = default;

    virtual QWidget* ownerWindow() = 0;
    virtual platform::toolbars::ToolBarManager& tools() = 0;
    virtual MenuState& menus() = 0;
    virtual ActiveControl activeControl() const = 0;
    // The engine object of the open project (objTemplates).
    virtual std::shared_ptr<lvengine::EngineTemplates>& engineObject() = 0;
    virtual bool StartOpenProject(std::shared_ptr<vellumkit::VellumFileName> objFilename, bool bWithVisuals) = 0;
    virtual void CloseLoadingGauge() = 0;
    virtual void TerminateApplication() = 0;

    // The hosted subsystems; null while one is not part of the program.
    virtual IProjectTree* projectTree() const = 0;
    virtual IObjectPanes* objectPanes() const = 0;
    virtual IProjectWizards* projectWizards() const = 0;
    virtual ISyntaxModule* syntaxModule() const = 0;
    virtual IPublishing* publishing() const = 0;
    virtual IReferenceUpdates* referenceUpdates() const = 0;
    virtual ISearchReplace* searchReplace() const = 0;
};

class ProjectCommands {
public:
    explicit ProjectCommands(IProjectCommandsHost& host) : m_host(host) {}

    // The recent-project entries "mnuFile1" to "mnuFile5".
    void UpdateFileMenu();
    void FileNewProject();
    void FileOpenProject();
    void FileOpenRecentProject(std::int32_t n);
    // In a comments box the box's Ctrl+B; otherwise a backup of the closed project, which
    // then comes back as Edit > Refresh brings it back.
    // True when the backup was made.
    bool FileBackupProject();
    void FileSaveProjectAs();
    void FileImport();
    void FileExit();
    // Reloads the project from its database; the program never goes on without one.
    void EditRefresh();
    // Both project objects release their database locks; on failure the program ends.
    void ReInitDatabases();
    void StoreUserInfo();

    // Both project objects close the project (the engine's first), and open it again (the
    // program's first).
    void CloseBothProjects();
    void ReopenBothProjects();

private:
    bool engineIsRunningMessage();
    void releaseObjectInUse();
    void runProjectCommand(const QString& sentence, const std::function<void()>& command);
    // The current project closed and the new file opened; the program ends when that fails.
    void replaceProject(const std::shared_ptr<vellumkit::VellumFileName>& file);
    // Both project objects open the project again and the window is rebuilt on it, the
    // profile in use kept current.
    void reloadProject(const QString& profile);
    // The project could not be reopened: the user chooses one, or the program ends.
    void reopenOrEnd(const QString& description);

    IProjectCommandsHost& m_host;
};

}  // namespace mainwindow
