#pragma once
// The fixed tools of the main window's tool-bar manager: every menu of the menu bar, every
// pop-up menu, the tool bars and the combo tool, with their keys, captions, categories and
// tool tips; and the pictures the tools get from imlMain.
#include "platform/toolbars/ToolDefs.h"

#include <utility>
#include <vector>

namespace mainwindow::MainTools {

// The definitions the main window installs into MainToolbars.
const platform::toolbars::ToolSetDef& Definitions();

// Tool key and imlMain image key, in the order SetMenuImages gives the pictures.
const std::vector<std::pair<QString, QString>>& MenuImages();

}  // namespace mainwindow::MainTools
