/*
 * Reads a folder row into three values and writes edited ones back only while the row still equals
 * that first reading, so the caller must keep the reading and pass it as asRead.
 */
#include "dialogs/FolderChanges.h"

#include "dialogs/ObjectEditLock.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "store/MiscInterfaceFunctions.h"

namespace dialogs {

namespace MIF = MiscInterfaceFunctions;

FolderValues ReadFolder(dao::Recordset& rs) {
    return {rs.Fields(QStringLiteral("Name")).AsText(), rs.Fields(QStringLiteral("DefaultPath")).AsText(),
            rs.Fields(QStringLiteral("ForceMembers")).AsBool()};
}

bool ApplyFolderChanges(dao::Recordset& rs, std::int32_t id, const FolderValues& asRead, const FolderValues& entered) {
    return WriteProperties(rs, id, false, [&] {
        // Another run changed the folder since the dialog read it: its work stays.
        if (ReadFolder(rs) != asRead) return int(MIF::LockRetryDeletedOrChanged);
        rs.Fields(QStringLiteral("Name")).setValue(entered.name);
        rs.Fields(QStringLiteral("DefaultPath")).setValue(entered.defaultPath);
        // A ticked box with an empty path is stored as False.
        rs.Fields(QStringLiteral("ForceMembers")).setValue(!entered.defaultPath.isEmpty() && entered.forceMembers);
        return int(MIF::LockRetryDone);
    });
}

bool ForceChangedToTrue(const FolderValues& before, const FolderValues& after) {
    // Moving from "A" to "B" with the flag on both times gives true; the same path with the flag
    // already on gives false.
    return after.forceMembers && (after.defaultPath != before.defaultPath || !before.forceMembers);
}

}  // namespace dialogs
