/*
 * Lists an open database's tables and queries in two passes behind one error handler, and
 * separately answers whether a named table can be looked up.
 */
#include "store/ContentTables.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/QueryDef.h"
#include "platform/dao/TableDef.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/modShared.h"

namespace GlobalRoutines {

void FillTableNames(ItemList& list, dao::Database& db) {
    try {
        for (const auto& table : db.TableDefs()) {
            // Equality, not a bit test: these are the hidden and system tables.
            const qint32 attributes = table->Attributes();
            // A table whose value combines one of these with further bits equals none of them and
            // is listed.
            if (attributes == dao::dbHiddenObject || attributes == 2 || attributes == dao::dbSystemObject ||
                attributes == qint32(0x80000000u))
                continue;
            if (table->Name().startsWith(QLatin1Char('~'))) continue;
            list.AddItem(table->Name());
            list.setItemData(list.NewIndex(), 0);
        }
        // Queries come after the tables, so an error in the first loop leaves the list without
        // queries.
        for (const auto& query : db.QueryDefs()) {
            if (query->Name().startsWith(QLatin1Char('~'))) continue;
            list.AddItem(query->Name());
            list.setItemData(list.NewIndex(), 1);
        }
    } catch (const platform::Error& e) {
        modShared::ShowOperationError(QStringLiteral("An error occurred while retrieving all table names."),
                                      e.description());
    }
}

}  // namespace GlobalRoutines

namespace modShared {

// A null result and an error both answer false, so false can also mean that the lookup itself
// failed.
bool TableExists(dao::Database& db, const QString& name) {
    try {
        return db.TableDefs(name) != nullptr;
    } catch (...) {
        return false;
    }
}

}  // namespace modShared
