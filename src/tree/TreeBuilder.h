#pragma once
// Turning the rows of a project into the nodes of a project tree: the section builders for
// templates (and publication scripts), components and resources, and the folder placement
// with its orphan question. They serve the main window's tree and the trees of dialogs.
#include <QString>
#include <QStringList>
#include <QSet>
#include <cstdint>

namespace dao {
class Recordset;
}
namespace lvengine {
class EngineProject;
}
namespace commoncontrols {
class TreeView;
}

namespace tree {

class ITreeHost;
using commoncontrols::TreeView;

// The flags every builder takes. host may be null (a dialog's tree without gauge or syntax).
struct FillOptions {
    bool bCalledElsewhere = false;  // a dialog's tree: breakpoints ignored
    bool bDisplayGauge = false;
    bool bSyntax = false;
    bool bRecycleBin = false;
};

void FillTemplates(TreeView& tree, lvengine::EngineProject& project, const FillOptions& options,
                   std::int32_t& lGaugeValue, bool bIncludeScripts, ITreeHost* host);
void FillComponents(TreeView& tree, bool bShowComponentSection, lvengine::EngineProject& project,
                    const FillOptions& options, std::int32_t& lGaugeValue, ITreeHost* host);
void FillResources(TreeView& tree, lvengine::EngineProject& project, const FillOptions& options,
                   std::int32_t& lGaugeValue, ITreeHost* host);

// Rebuilds the section node sStartingKey under sParentKey and places the folder rows under
// it, whatever their order. Folders whose parent cannot be found are counted and, when the
// user agrees and a backup was made, moved to the top level.
void PlaceFoldersInTree(TreeView& tree, dao::Recordset& folders, const QString& sStartingKey,
                        const QString& sParentKey, const QString& sKeyPrefix, const QString& sStartNodeLabel,
                        const QString& sStartNodeImage, ITreeHost* host);

// Moves every folder row whose id is not placed to the top level of its section in one
// transaction and adds its node under sRootKey; any failure leaves every row and the tree
// as they were. True when the move was committed.
bool RecouverFolders(const QSet<std::int32_t>& placed, dao::Recordset& folders, const QString& sRootKey,
                     const QString& sKeyPrefix, TreeView& tree);

}  // namespace tree
