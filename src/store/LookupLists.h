#pragma once
// Read-only routines that many dialogs share: list fillers, template paths, row counts
// and small tests on recordsets, fields, tables and folders. None changes a row.
#include "store/ItemList.h"

#include <QString>
#include <cstdint>

namespace dao {
class Field;
class Recordset;
}  // namespace dao
namespace lvengine {
class EngineProject;
}

namespace GlobalRoutines {

// The project's content databases (item data the row's Id); an Access file that is
// missing is left out.
void FillDatabaseNames(ItemList& list);
// The templates, and with includeScripts the publication scripts too.
void FillTemplateNames(ItemList& list, bool includeScripts);
// COUNT(*) of a table name, optionally followed by the program's own condition.
std::int32_t CountRecords(lvengine::EngineProject& project, const QString& source);
// True for a counter field; False on any error.
bool IsAutoIncrementField(const dao::Field& field);

}  // namespace GlobalRoutines

namespace modShared {

// The distinct Path values of all templates ("/" read as "\"), joined by the separator.
QString GetTemplatePaths(const QString& separator);
// Moves to the first row: True when there is none; never raises.
bool IsRecordsetEmpty(dao::Recordset& rs);

}  // namespace modShared

namespace MiscInterfaceFunctions {

// No sub-folder and no object of the folder's section in it. Both recordsets are left
// where the walk stopped.
bool IsFolderEmpty(std::int32_t folderId, dao::Recordset& rsFolders, dao::Recordset& rsObjects);

}  // namespace MiscInterfaceFunctions

namespace MiscInterfaceFunctions {

// The templates, components and resources of the open project kept in external files.
std::int32_t CountExternalObjects();

}  // namespace MiscInterfaceFunctions
