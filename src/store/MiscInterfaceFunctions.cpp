/*
 * Runs record operations inside counted, nestable transactions and repeats a step that fails on a
 * lock. EditRecord or AddNewRecord opens a level, the caller fills the fields, and UpdateRecord
 * commits that level or rolls it back; DeleteRecord does both ends itself. Each failure is sorted
 * by its error number into locked, deleted or other, and that class decides between another try
 * and the returned result. TransactionDepth is the shared state and has to change together with
 * the engine's own begin, commit and rollback. The last two routines refill the syntax manager's
 * lists from the open project.
 */
#include "store/MiscInterfaceFunctions.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Field.h"
#include "platform/ui/Interaction.h"
#include "platform/vellumkit/VellumUtility.h"
#include "platform/ui/ProductTitle.h"
#include "store/classApplicationSettings.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "store/LookupLists.h"
#include "store/ProjectObject.h"

#include <algorithm>
#include <functional>

namespace MiscInterfaceFunctions {

std::int32_t TransactionDepth = 0;

namespace {

using vellumkit::VellumUtility;


// What a failed step leaves for the retry loop: its class and the provisional result.
struct Failure {
    DaoLockErrors kind;
    LockRetryResult result;
};

// Called inside the handler of the failed step.
Failure classify(LockRetryResult deletedResult) {
    // Works only while an exception is being handled, because it reads the current one.
    const platform::Error error = platform::errorFromException(std::current_exception());
    switch (ClassOfError(error.number())) {
    case DaoLockErrors::Locked:
        return {DaoLockErrors::Locked, LockRetryLocked};
    case DaoLockErrors::DeletedOrChanged:
        // The caller chooses this result, which lets DeleteRecord count a row that is already gone
        // as done.
        return {DaoLockErrors::DeletedOrChanged, deletedResult};
    default:
        return {DaoLockErrors::Other, LockRetryFailed};
    }
}

// Runs the step until it succeeds (-1) or the loop gives up (the provisional result): a
// locked step is tried again at once while tries are left, then, when asking is allowed,
// the user's Retry buys as many tries again.
LockRetryResult runWithRetries(const std::function<void()>& step, bool bRetry, std::int32_t nRetries, bool bAskUser,
                               LockRetryResult deletedResult) {
    std::int32_t tries = 0;
    for (;;) {
        try {
            step();
            return LockRetryDone;
        } catch (const std::exception&) {
            const Failure failure = classify(deletedResult);
            const bool locked = failure.kind == DaoLockErrors::Locked;
            // tries counts repeats, not attempts: with nRetries 2 a locked step runs three times
            // before the user is asked or the loop gives up. Other errors end the loop at once.
            if (bRetry && locked && tries < nRetries) {
                ++tries;
                continue;
            }
            if (bAskUser && locked && AskRetryLocked()) {
                // A new round starts from zero, so nRetries 2 gives three more attempts after this
                // question: one from the Retry itself and two repeats.
                tries = 0;
                continue;
            }
            return failure.result;
        }
    }
}

// The busy cursor for one record operation, off at every exit.
struct Busy {
    Busy() { VellumUtility::HourglassOn(); }
    ~Busy() { VellumUtility::HourglassOff(); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

// For paths that already have a result to return: an error of the rollback must not replace it.
void rollbackQuietly() {
    try {
        RollbackTransaction();
    } catch (const std::exception&) {
    }
}

}  // namespace

DaoLockErrors ClassOfError(int number) {
    // Numbers found in neither table are Other, which is not retried.
    static const int locked[] = {3006, 3008, 3009, 3046, 3158, 3186, 3187, 3188, 3189, 3197,
                                 3202, 3211, 3212, 3218, 3260, 3261, 3330, 3624, 3733};
    static const int deleted[] = {3167, 3329, 3643};
    if (std::find(std::begin(locked), std::end(locked), number) != std::end(locked)) return DaoLockErrors::Locked;
    if (std::find(std::begin(deleted), std::end(deleted), number) != std::end(deleted))
        return DaoLockErrors::DeletedOrChanged;
    return DaoLockErrors::Other;
}

bool BeginTransaction(bool, std::int32_t) {
    // Beginning touches no file, so there is no lock to retry.
    try {
        dao::Engine().BeginTrans();
    } catch (const std::exception&) {
        return false;
    }
    // Counted only after the engine has begun, so a failed begin leaves nothing to undo.
    ++TransactionDepth;
    return true;
}

bool CommitTransaction(dao::Recordset* rs, bool bRetry, std::int32_t nRetries) {
    // With no open level there is nothing to commit, and that counts as success.
    if (TransactionDepth == 0) return true;
    // A locked commit is tried again like a record step, without asking.
    const LockRetryResult committed = runWithRetries(
        [] {
            dao::Engine().CommitTrans(dao::dbForceOSFlush);
            dao::Engine().Idle(dao::dbRefreshCache);
            dao::Engine().Idle(dao::dbFreeLocks);
            dao::Engine().Idle();
        },
        bRetry, nRetries, false, LockRetryDeletedOrChanged);
    if (committed == LockRetryDone) {
        --TransactionDepth;
        return true;
    }
    try {
        // The pending edit is dropped before the rollback. An exception here skips the rollback
        // call but not the count below.
        if (rs && rs->EditMode() != dao::dbEditNone) rs->CancelUpdate(dao::dbUpdateRegular);
        dao::Engine().Rollback();
    } catch (const std::exception&) {
    }
    // The level ends on failure as well, so a caller that gets false must not roll back again for
    // the same level.
    --TransactionDepth;
    return false;
}

void RollbackTransaction() {
    // Makes an extra call harmless when no level is open; with an outer level open, an extra call
    // would end that one.
    if (TransactionDepth <= 0) return;
    dao::Engine().Rollback();
    --TransactionDepth;
}

void CancelRecordEdit(dao::Recordset& rs) {
    if (rs.EditMode() != dao::dbEditNone) rs.CancelUpdate(dao::dbUpdateRegular);
    RollbackTransaction();
}

bool AskRetryLocked() {
    return platform::ui::MsgBox(QStringLiteral("The database cannot be updated currently because another process is "
                                               "holding a lock on it. If the problem persists, ask other users to "
                                               "close their project."),
                                platform::ui::mb::RetryCancel | platform::ui::mb::Exclamation) == platform::ui::Retry;
}

LockRetryResult EditRecord(dao::Recordset& rs, bool bRetry, std::int32_t nRetries, bool bBeginTrans, bool bAskUser) {
    Busy busy;
    // Without bBeginTrans the edit joins whatever transaction the caller holds, and a failure
    // leaves that transaction alone.
    if (bBeginTrans && !BeginTransaction(bRetry, nRetries)) return LockRetryFailed;
    const LockRetryResult result =
        runWithRetries([&] { rs.Edit(); }, bRetry, nRetries, bAskUser, LockRetryDeletedOrChanged);
    if (result != LockRetryDone && bBeginTrans) rollbackQuietly();
    return result;
}

LockRetryResult AddNewRecord(dao::Recordset& rs, bool bRetry, std::int32_t nRetries) {
    Busy busy;
    if (!BeginTransaction(bRetry, nRetries)) return LockRetryFailed;
    const LockRetryResult result =
        runWithRetries([&] { rs.AddNew(); }, bRetry, nRetries, false, LockRetryDeletedOrChanged);
    // On success the level stays open until UpdateRecord or CancelRecordEdit ends it.
    if (result != LockRetryDone) rollbackQuietly();
    return result;
}

LockRetryResult DeleteRecord(dao::Recordset& rs, bool bRetry, std::int32_t nRetries) {
    Busy busy;
    if (!BeginTransaction(bRetry, nRetries)) return LockRetryFailed;
    // A row already deleted or changed by another process counts as done.
    bool deleted = false;
    // The flag is needed because LockRetryDone has two meanings here: the row was deleted by this
    // call, or it was gone already. Only the first has something to commit.
    const LockRetryResult result = runWithRetries(
        [&] {
            rs.Delete();
            deleted = true;
        },
        bRetry, nRetries, false, LockRetryDone);
    if (!deleted) {
        rollbackQuietly();
        return result;
    }
    // The commit can still fail after a successful delete; CommitTransaction has then rolled back.
    return CommitTransaction(&rs, bRetry, nRetries) ? LockRetryDone : LockRetryFailed;
}

LockRetryResult UpdateRecord(dao::Recordset& rs, bool bRetry, std::int32_t nRetries, bool bKeepTransaction,
                             bool bAskUser) {
    Busy busy;
    // Acts on the innermost open level even if EditRecord did not begin one, so an edit begun
    // without a transaction inside an outer one would end the outer one here unless
    // bKeepTransaction is set.
    const LockRetryResult result = runWithRetries([&] { rs.Update(dao::dbUpdateRegular, false); }, bRetry, nRetries,
                                                  bAskUser, LockRetryDeletedOrChanged);
    if (result != LockRetryDone) {
        // The pending edit stays for the caller's CancelRecordEdit.
        rollbackQuietly();
        return result;
    }
    // The level stays open and the caller has to commit it or roll it back.
    if (bKeepTransaction) return LockRetryDone;
    return CommitTransaction(&rs, bRetry, nRetries) ? LockRetryDone : LockRetryFailed;
}

void SyncDestinations() {
    classSyntaxManager& manager = classSyntaxManager::Global();
    manager.ClearDestinations();
    // The separator is the NUL character, which does not occur in a path, so the joined list
    // splits back into the same paths.
    const QString sep = QString(QChar(0));
    const QString paths = modShared::GetTemplatePaths(sep);
    const int n = vellumkit::VellumUtility::FieldCount(paths, sep);
    // Fields are numbered from 1.
    for (int i = 1; i <= n; ++i) manager.AddDestination(vellumkit::VellumUtility::Field(paths, i, sep));
    manager.AddDestination(QStringLiteral("\\images"));
    manager.AddDestination(QStringLiteral("\\pictures"));
}

void SyncProfileIdentifiers() {
    classSyntaxManager& manager = classSyntaxManager::Global();
    // Cleared before the tests below, so that identifiers of an earlier project do not remain when
    // there is no project or profile.
    manager.ClearProfileIdentifiers();
    const auto& project = GlobalRoutines::objProject();
    if (!project || project->Profiles().Items().Count() == 0) return;
    const auto profile = project->Profiles().EditorProfile();
    if (!profile || !profile->Identifiers()) return;
    for (const auto& identifier : profile->Identifiers()->Items())
        manager.AddProfileIdentifier(identifier->Name(), identifier->Description());
}

}  // namespace MiscInterfaceFunctions
