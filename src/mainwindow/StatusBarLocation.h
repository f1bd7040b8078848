#pragma once
// The text of the status bar's "location" panel: the open project's publish location with
// the identifiers of the current publication profile replaced by their values.
#include <QString>

namespace lvengine {
class EngineProject;
}

namespace mainwindow::StatusBarLocation {

// 91 when the project has no current profile.
QString LocationText(const lvengine::EngineProject& project);

}  // namespace mainwindow::StatusBarLocation
