#pragma once
// Every change of a project-database row: nested transactions with one program-wide depth
// and record operations that retry another process's lock and may ask the user. The edit
// lock of the objects and the seeks that check a row is still there are in EditLocks.h.
#include "platform/dao/Recordset.h"

#include <QString>
#include <cstdint>

namespace MiscInterfaceFunctions {

// The outcome of a record operation; callers turn it into a message.
enum LockRetryResult : std::int32_t {
    LockRetryDone = -1,
    LockRetryFailed = 0,            // the engine's error object describes it
    LockRetryDeletedOrChanged = 1,  // "This object was deleted by another process."
    LockRetryLocked = 2,            // ShowLockedMessage
};

enum class DaoLockErrors { Locked, DeletedOrChanged, Other };
DaoLockErrors ClassOfError(int number);

// Transactions begun through BeginTransaction and not yet ended; opening or closing a
// project does not reset it.
extern std::int32_t TransactionDepth;

bool BeginTransaction(bool bRetry, std::int32_t nRetries);
// rs may be null; a pending edit of it is cancelled when the commit fails.
bool CommitTransaction(dao::Recordset* rs, bool bRetry, std::int32_t nRetries);
void RollbackTransaction();
void CancelRecordEdit(dao::Recordset& rs);

LockRetryResult EditRecord(dao::Recordset& rs, bool bRetry, std::int32_t nRetries, bool bBeginTrans, bool bAskUser);
LockRetryResult AddNewRecord(dao::Recordset& rs, bool bRetry, std::int32_t nRetries);
LockRetryResult DeleteRecord(dao::Recordset& rs, bool bRetry, std::int32_t nRetries);
LockRetryResult UpdateRecord(dao::Recordset& rs, bool bRetry, std::int32_t nRetries, bool bKeepTransaction,
                             bool bAskUser);

// The Retry/Cancel box; true for Retry.
bool AskRetryLocked();

// The program-wide syntax manager's destinations: the distinct template paths of the open
// project, then the folders images and pictures (each with a backslash in front).
void SyncDestinations();
// The program-wide syntax manager's profile identifiers: those of the profile the project's
// profile list hands out for the code editor; none without a profile or a project.
void SyncProfileIdentifiers();

}  // namespace MiscInterfaceFunctions
