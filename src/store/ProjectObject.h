#pragma once
// The global project object: made new at every open of a project, read by every routine
// that works on the open project.
#include "platform/engine/EngineProject.h"

#include <memory>

namespace GlobalRoutines {

std::shared_ptr<lvengine::EngineProject>& objProject();
// The project object; error 91 when no project was ever opened, so that a routine called
// without one reports it as any other failure.
lvengine::EngineProject& projectObject();
// Whether the open project is open read-only: nothing may change it then.
bool ProjectIsReadOnly();

}  // namespace GlobalRoutines
