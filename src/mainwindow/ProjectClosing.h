#pragma once
// Leaving a project: the one fixed closing sequence, the release of edit locks, and the
// count of external objects. Also the object in use, which closing releases.
#include <QString>
#include <cstdint>
#include <memory>

namespace lvengine {
class EngineTemplates;
}
namespace mainwindow {
class IProjectTree;
class IProjectWizards;
}

// The object shown in the edit pane holds this run's edit lock, and its tree key.
extern bool bObjectInUse;
extern QString sObjectInUseKey;

namespace MiscInterfaceFunctions {

// Writes the settings, releases this run's locks, stores the tree state, compacts the content
// databases when the project asks for it, releases the engine, synchronises the external
// objects as the project's mode says (only while the wizards serve the synchronise-objects
// window), closes and compacts the project database and backs it up at exit when set. The
// first failing step ends the sequence with "An error occurred while closing the databases.";
// this run's locks are released even then.
void CloseProject(mainwindow::IProjectTree* tree, std::shared_ptr<lvengine::EngineTemplates>& objTemplates,
                  mainwindow::IProjectWizards* wizards);

// Step 6 of closing: by SynchronizeMode 0 nothing, 1 the synchronise-objects window, 2 the
// question (only when there are external objects) and the window on Yes. Without wizards that
// serve the window nothing is asked or shown.
void SynchronizeAtClose(int synchronizeMode, mainwindow::IProjectWizards* wizards);

// Frees the edit locks this run holds in Templates, Components and Resources.
void ReleaseSessionObjects();
// Release All: the edit locks of every run in Templates, Components and Resources and the
// project-settings lock, whoever holds them; the way out of locks a run left behind.
void ReleaseAllObjects();

}  // namespace MiscInterfaceFunctions
