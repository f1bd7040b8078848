#pragma once
// The recycle bins: every section's deleted objects and folders kept in the Deleted twins of
// its tables. Moving one row into its twin and back, the path stored with it, and the list of
// a bin as the object list shows it.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace commoncontrols {
class ListView;
class Node;
}  // namespace commoncontrols
namespace dao {
class Recordset;
}
namespace lvengine {
class EngineProject;
}

namespace tree {

// One section's bin: its node, where its rows come from and how the list keys them.
struct RecycleBinSection {
    int subSpace;                // 200 to 204
    const char* binKey;          // "deletedtemplates", ...
    const char* sectionKey;      // "templates", "make", ...
    const char* caption;         // the first part of a row's Location
    const char* objectQuery;     // the bin's object rows when they share their table, else null
    const char* deletedObjects;  // the twin of the object table
    const char* liveObjects;
    const char* deletedFolders;  // the twin of the folder table
    const char* liveFolders;
    const char* folderPrefix;    // "mapt", ...
    const char* objectPrefix;    // "tId=", ...
    // Templates share one table: -1 any Type, 0 every Type but 1, 1 only Type 1.
    int scriptType;
};

// The section of a bin by its SubSpace (200 to 204), of a live folder table, or of a section
// and its folder prefix; null for anything else.
const RecycleBinSection* RecycleBinSectionOf(int subSpace);
const RecycleBinSection* RecycleBinSectionOfFolderTable(const QString& liveFolderTable);
const RecycleBinSection* RecycleBinSectionOfFolderPrefix(const QString& prefix);

// The project's own cursor on a table by its name; null for a table it does not hand out.
std::shared_ptr<dao::Recordset> ProjectCursor(lvengine::EngineProject& project, const QString& table);

// The node's place in the tree as stored with a deleted row: the texts from the section node
// down to the node itself, joined by "\" (the root's text left out).
QString GetFullPath(const commoncontrols::Node& objNode);

// Moves the current row of rsSource into its twin rsBin: the copy with a new Id, stamped with
// the row's old Id, the time and sPath, and the live row deleted, all in one transaction.
// True when the live row is gone and the copy stands; nothing is shown.
bool MoveToRecycleBin(dao::Recordset& rsSource, dao::Recordset& rsBin, const QString& sPath);

// What a row restored from a bin is given besides its copied fields.
struct RestoredRow {
    std::int32_t folderId = 0;
    // The name is made unique in its live table with the new Id (see UniqueNameWithId).
    bool makeNameUnique = false;
};
// Copies the current row of rsBin back into the live table of rsTarget (without the bin's own
// fields and without an edit lock), files it, and deletes the bin row, all in one
// transaction. The live row's new Id, or 0 when nothing was moved.
std::int32_t MoveFromRecycleBin(dao::Recordset& rsBin, dao::Recordset& rsTarget, const RestoredRow& how);

// Whether the row's folder (FolderId) is itself in the bin: objBinFolders is sought by its
// "IndexOriginalId".
bool HasDeletedParent(dao::Recordset& objItem, dao::Recordset& objBinFolders);
// The row's folder path when it was deleted, each folder followed by "\": the deleted folders
// first, then the live ones above them. A folder found in neither, or met a second time,
// ends the walk.
QString GetOriginalPath(dao::Recordset& objItem, dao::Recordset& objBinFolders, dao::Recordset& objOriFolders);

// Fills the object list with the bin's rows that can be restored by themselves: its folders,
// then its objects, each only when the folder that held it is not in the bin. imageOf gives
// an object row's picture.
void FillRecycleBinList(commoncontrols::ListView& list, const RecycleBinSection& bin, lvengine::EngineProject& project,
                        const std::function<QString(dao::Recordset&)>& imageOf);

}  // namespace tree
