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
}

// The object shown in the edit pane holds this run's edit lock, and its tree key.
extern bool bObjectInUse;
extern QString sObjectInUseKey;

namespace MiscInterfaceFunctions {

// Writes the settings, releases this run's locks, stores the tree state, compacts the content
// databases when the project asks for it, releases the engine, closes and compacts the project
// database and backs it up at exit when set. The first failing step ends the sequence with
// "An error occurred while closing the databases."; this run's locks are released even then.
void CloseProject(mainwindow::IProjectTree* tree, std::shared_ptr<lvengine::EngineTemplates>& objTemplates);

// Frees the edit locks this run holds in Templates, Components and Resources.
void ReleaseSessionObjects();
// Release All: the edit locks of every run in Templates, Components and Resources and the
// project-settings lock, whoever holds them; the way out of locks a run left behind.
void ReleaseAllObjects();

// Templates, components and resources kept in external files.
std::int32_t CountExternalObjects();

}  // namespace MiscInterfaceFunctions
