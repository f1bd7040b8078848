#pragma once
// The lock on the project settings and profiles, which every user of a project shares: the
// first row of the project's SettingsLock table carries the session that edits them.
namespace lvengine {
class EngineProject;
}

namespace ProjectSettingsLock {

// Takes the lock for this session; True when this session now holds it. A lock of another
// session is refused with a message naming its user.
bool UseSettings(lvengine::EngineProject& project);
// Frees the lock when this session holds it; another session's lock stays. Errors are ignored.
void ReleaseSettings(lvengine::EngineProject& project);

}  // namespace ProjectSettingsLock
