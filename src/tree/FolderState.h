#pragma once
// Which folders and sections of the main project tree are expanded, kept in the project:
// each folder row's Expanded flag and the project setting "RootFolderSetting" for the five
// sections (five "-1"/"0" fields joined by the character of code 0).
#include <QString>
#include <array>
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

using commoncontrols::TreeView;

// The five section keys in the order of the setting.
extern const std::array<QString, 5> kSectionKeys;

// The setting's text; "False" five times when the row is missing, empty or unreadable.
QString GetRootFolderSetting(lvengine::EngineProject& project);
// The five flags of a setting's text; a field that is not a Boolean reads as collapsed.
std::array<bool, 5> ParseRootFolderSetting(const QString& value);
QString FormatRootFolderSetting(const std::array<bool, 5>& flags);

// Expands or collapses the node prefix + Id of every folder row from its Expanded flag; a
// row without a node (a folder left out of the tree) is passed over.
void SetFolderExpandedStatus(TreeView& tree, dao::Recordset& folders, const QString& sKeyPrefix);
// The whole restore at the end of a build: the four folder tables, then the sections.
void RestoreTreeState(TreeView& tree, lvengine::EngineProject& project);

// Writes every folder node's state and the sections' setting; stops silently at the first
// error. The setting's row is never created.
void SaveTreeState(TreeView& tree, lvengine::EngineProject& project);
void StoreRootFolderSetting(lvengine::EngineProject& project, const std::array<bool, 5>& flags);
void StoreFolderExpanded(dao::Recordset& folders, std::int32_t lFolderId, bool bExpanded);

}  // namespace tree
