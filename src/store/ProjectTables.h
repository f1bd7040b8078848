#pragma once
// The global project object: made new at every open of a project, read by every routine
// that works on the open project.
#include "platform/engine/EngineProject.h"

#include <memory>

namespace GlobalRoutines {

std::shared_ptr<lvengine::EngineProject>& objProject();

}  // namespace GlobalRoutines
