#pragma once
// The property commands of the tree: Edit > Properties on the selected object or template
// folder with everything that shows it brought up to date afterwards, Save As Component
// from the code editor's selection, Export Resource, and the three Set Multiple Properties
// windows. The dialogs come through the tree's property-dialogs seam.
#include "tree/IPropertyDialogs.h"

#include <QString>
#include <cstdint>

namespace commoncontrols {
class Node;
}

namespace tree {

class ITreeHost;
class ProjectTree;

class PropertyCommands {
public:
    PropertyCommands(ProjectTree& tree, ITreeHost& host) : m_tree(tree), m_host(host) {}

    // Edit > Properties on the selected node; kinds without a dialog do nothing.
    void EditProperties();
    // Edit > Save As Component: the selected code becomes a new component and a call of it
    // takes its place.
    void EditSaveAsComponent();
    // File > Export Resource: the opened resource's data written to a file the user chooses.
    void FileExportResource();
    // Edit > Set Multiple ... Properties: the window of the entry, then the project read again.
    void EditSetMultipleProperties(IPropertyDialogs::Entry entry);

    // The text the pane title shows for a node's caption.
    static QString PaneTitleText(const QString& sCaption) { return QStringLiteral("     ") + sCaption; }

private:
    // The row of the node is gone: its node goes and the selection is opened again.
    void rowGone(const QString& sKey);
    // After a dialog that wrote the row: the pane holds only what was saved before it, so the
    // object is let go without writing that over what the dialog stored.
    void letGoAfterDialog();
    // Asks whether the references follow a changed name and rewrites them; true when asked and rewritten.
    bool followName(const QString& sOld, const QString& sNew, int eKind, bool bReleaseOnFailure);

    void templateOrScript(commoncontrols::Node& node, std::int32_t id, bool bScript);
    void resource(commoncontrols::Node& node, std::int32_t id);
    void component(commoncontrols::Node& node, std::int32_t id);
    void database(commoncontrols::Node& node, std::int32_t id);
    void folder(commoncontrols::Node& node, std::int32_t id);

    ProjectTree& m_tree;
    ITreeHost& m_host;
};

}  // namespace tree
