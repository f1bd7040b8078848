#pragma once
// The Databases section of a project tree: one node per content database of the project,
// each with its tables and select queries, listed at once or on the node's first expansion,
// and the rules for turning a Databases row into an open database.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace lvengine {
class EngineProject;
}
namespace commoncontrols {
class Node;
class TreeView;
}  // namespace commoncontrols
namespace tree {
class ITreeHost;
}

namespace databases {

using commoncontrols::Node;
using commoncontrols::TreeView;

// What the section's routines need around them: the host (gauge, syntax keywords, start-up
// screens; may be null for a dialog's tree) and, for the main tree, the dispatch of its
// selected node after a failed table listing.
struct DatabaseTreeContext {
    tree::ITreeHost* host = nullptr;
    std::function<void()> redispatchSelection;
};

void FillDatabases(TreeView& tree, lvengine::EngineProject& project, bool bShowGauge, std::int32_t& lGaugeValue,
                   bool bDelayTables, bool bExcludeTables, bool bSyntax, bool bRecycleBin,
                   const DatabaseTreeContext& context);
void AddFakeTable(TreeView& tree, Node& databaseNode);
// True when the placeholder was found and the row exists (also when the file then proved
// missing).
bool FillDelayedDatabase(Node& databaseNode, TreeView& tree, lvengine::EngineProject& project,
                         const DatabaseTreeContext& context);
// Lists the tables of every database node; True when all were filled.
bool ExpandDatabasesInTree(TreeView& tree, lvengine::EngineProject& project, const DatabaseTreeContext& context);
void FillDatabasesWithTables(const QString& sId, const QString& sDatabaseFilename, std::int32_t lType,
                             const QString& sUID, const QString& sPassword, const QString& sDSN, TreeView& tree,
                             lvengine::EngineProject& project, const DatabaseTreeContext& context);
void RemoveTablesFromDatabaseNode(const QString& sId, TreeView& tree);
QString GetDatabaseFilename(const QString& sFileName, const lvengine::EngineProject& project);
QString GetODBCPointlessName(const QString& sTable);

// The table and query names of a content database, in the database's order; what is
// hidden, a system object or named with a leading "~" is left out. Failures go to the caller
// with the reason in their description.
struct TableList {
    QStringList tables;
    QStringList queries;
};
TableList ListTables(const QString& sFilename, std::int32_t lType, const QString& sUID, const QString& sPassword,
                     const QString& sDSN, const lvengine::EngineProject& project, const QString& projectPassword);

}  // namespace databases
