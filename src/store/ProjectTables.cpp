/*
 * Holds one shared project pointer, empty until a caller assigns it.
 */
#include "store/ProjectTables.h"

namespace GlobalRoutines {

std::shared_ptr<lvengine::EngineProject>& objProject() {
    static std::shared_ptr<lvengine::EngineProject> project;
    return project;
}

}  // namespace GlobalRoutines
