#pragma once
// The tables of an open database as the content-database windows list them.
#include "store/ItemList.h"

#include <QString>

namespace dao {
class Database;
}

namespace GlobalRoutines {

// The tables (item data 0) and queries (item data 1), without the database engine's
// hidden and system tables and names beginning with "~". The list is not cleared; on an
// error the user is told and the entries added so far stay.
void FillTableNames(ItemList& list, dao::Database& db);

}  // namespace GlobalRoutines

namespace modShared {

// Never raises.
bool TableExists(dao::Database& db, const QString& name);

}  // namespace modShared
