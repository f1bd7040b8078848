#pragma once
// The project tree of a chooser dialog: the root "project" (the project file's name, bold),
// the templates with the publication scripts or the components with their folders, sorted and
// collapsed. The main templates cursor stays where it stood. A failure turns drawing back on
// and is raised to the dialog.
namespace commoncontrols {
class TreeView;
}
namespace lvengine {
class EngineProject;
}

namespace tree {

enum class ChooserContent { Templates, TemplatesAndScripts, Components };

void FillChooserTree(commoncontrols::TreeView& tree, lvengine::EngineProject& project, ChooserContent content);

}  // namespace tree
