#pragma once
// Whether a change of an external object may start, and the row's cached copy brought up to
// date from its file when the object is taken into use.
#include "store/ExternalAccessState.h"

#include <cstdint>

namespace dao {
class Recordset;
}

namespace MiscInterfaceFunctions {

// The error a synchronisation raises after its warning when the row could not be updated.
inline constexpr int kErrorUpdatingTable = 64224;

// Checks the current row of Templates or Components against its object file and, with
// bUpdate, copies every field the file carries into the row (its name and edit lock stay).
// A row that is not synchronised (not external, or a publication script) gives -1 with
// state 4. A file that is missing, unreadable or invalid gives 2 and leaves the row as it was;
// one that cannot be written still synchronises and gives 1. A refused edit or update shows
// its warning and raises kErrorUpdatingTable "Error updating the table".
SyncResult SyncObjectFromFile(dao::Recordset& rs, bool bUpdate, SyncState& state);
// The same for a row of Resources and its resource file.
SyncResult SyncResourceFromFile(dao::Recordset& rs, bool bUpdate, SyncState& state);

// May the change eUnlockObject start on the current row? Changes that touch the file's
// content (0 to 9 for objects; 0, 2 and 11 to 15 for resources) need a file that is
// readable, writable and valid; every other change may start. The state explains a refusal.
bool CanUseObject(std::int32_t eUnlockObject, dao::Recordset& rs, SyncState& state);
bool CanUseResource(std::int32_t eUnlockObject, dao::Recordset& rs, SyncState& state);

}  // namespace MiscInterfaceFunctions
