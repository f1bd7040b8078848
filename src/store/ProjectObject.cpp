/*
 * Keeps the one shared pointer to the open project and offers checked access to it. objProject
 * hands out the pointer itself, which can be replaced through the reference, while projectObject
 * throws when it is empty.
 */
#include "store/ProjectObject.h"

#include "platform/ui/Error.h"

namespace GlobalRoutines {

std::shared_ptr<lvengine::EngineProject>& objProject() {
    static std::shared_ptr<lvengine::EngineProject> project;
    return project;
}

lvengine::EngineProject& projectObject() {
    if (!objProject())
        throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("GlobalRoutines"),
                              QStringLiteral("Object variable or With block variable not set"));
    return *objProject();
}

// Without a project the answer is false, not an error.
bool ProjectIsReadOnly() {
    const auto& project = objProject();
    return project && project->IsReadOnly();
}

}  // namespace GlobalRoutines
