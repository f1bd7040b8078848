#pragma once
// The edit lock of a template, component or resource row: UserProcessId holds the session id
// of the program run editing the object, UserName its user.
#include "platform/dao/Recordset.h"

namespace GlobalRoutines {

// bOwn false: whether another run holds the row's lock (shown when bShowMessage);
// bOwn true: whether this run holds it. An unreadable row answers true.
bool IsObjectLocked(dao::Recordset& rs, bool bShowMessage, bool bOwn);

}  // namespace GlobalRoutines
