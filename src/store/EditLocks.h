#pragma once
// The edit lock of a template, component or resource row (UserProcessId holds the session id
// of the program run editing the object, UserName its user), and the seeks that check that
// another process has not deleted a row.
#include "platform/dao/Recordset.h"
#include "store/MiscInterfaceFunctions.h"

#include <QString>
#include <cstdint>

namespace GlobalRoutines {

// bOwn false: whether another run holds the row's lock (shown when bShowMessage);
// bOwn true: whether this run holds it. An unreadable row answers true.
bool IsObjectLocked(dao::Recordset& rs, bool bShowMessage, bool bOwn);

}  // namespace GlobalRoutines

namespace MiscInterfaceFunctions {

// Writes this run's session id and user name into the current row of rs.
LockRetryResult TakeEditLock(dao::Recordset& rs);
// Positions rs on the row by "IndexId" / "IndexName"; false (and the message when asked) when there is none.
bool SeekExistingRecord(dao::Recordset& rs, std::int32_t id, bool bShowMessage);
bool SeekRecordByName(dao::Recordset& rs, const QString& name, bool bShowMessage);
// True when a field of the current row can no longer be read.
bool IsRecordDeleted(dao::Recordset& rs);
// The Name of the row with the id, "" when there is none; errors are ignored.
QString GetObjectName(std::int32_t id, dao::Recordset& rs);
void ShowLockedMessage();

}  // namespace MiscInterfaceFunctions
