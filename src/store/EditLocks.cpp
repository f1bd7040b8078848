#include "store/EditLocks.h"

#include "platform/dao/DBEngine.h"
#include "platform/dao/Field.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/classApplicationSettings.h"

namespace GlobalRoutines {

bool IsObjectLocked(dao::Recordset& rs, bool bShowMessage, bool bOwn) {
    QString holder, user;
    try {
        holder = rs.Fields(QStringLiteral("UserProcessId")).AsText();
        if (holder.isEmpty()) return false;
        if (!objApplicationSettings) return true;
        if (holder == objApplicationSettings->sSessionId) return bOwn;
        user = rs.Fields(QStringLiteral("UserName")).AsText();
    } catch (const std::exception&) {
        return true;
    }
    if (bShowMessage)
        platform::ui::MsgBox(QStringLiteral("This object is currently edited by ") + user,
                             platform::ui::mb::Information, platform::ui::ProductTitle());
    return !bOwn;
}

}  // namespace GlobalRoutines

namespace MiscInterfaceFunctions {

LockRetryResult TakeEditLock(dao::Recordset& rs) {
    // Without a settings object this run has no session id to write: nothing is taken.
    if (!objApplicationSettings) return LockRetryFailed;
    LockRetryResult result = EditRecord(rs, true, 2, true, true);
    if (result != LockRetryDone) return result;
    // Edit read the row as committed now: a lock another run took since the caller's test is
    // kept, and this run answers as if it had been there first.
    try {
        const QString holder = rs.Fields(QStringLiteral("UserProcessId")).AsText();
        if (!holder.isEmpty() && holder != objApplicationSettings->sSessionId) {
            CancelRecordEdit(rs);
            return LockRetryLocked;
        }
        rs.Fields(QStringLiteral("UserProcessId")).setValue(objApplicationSettings->sSessionId);
        rs.Fields(QStringLiteral("UserName")).setValue(objApplicationSettings->sUsername);
    } catch (const std::exception&) {
        CancelRecordEdit(rs);
        return LockRetryFailed;
    }
    result = UpdateRecord(rs, true, 2, false, true);
    if (result == LockRetryDeletedOrChanged && !dao::Engine().Errors().empty() &&
        dao::Engine().Errors().front().number() == 3329)
        // Only the lock fields were assigned: another run took the lock between Edit and Update.
        result = LockRetryLocked;
    if (result == LockRetryFailed) CancelRecordEdit(rs);
    return result;
}

bool SeekExistingRecord(dao::Recordset& rs, std::int32_t id, bool bShowMessage) {
    rs.setIndex(QStringLiteral("IndexId"));
    rs.Seek(QStringLiteral("="), {id});
    if (!rs.NoMatch() && !IsRecordDeleted(rs)) return true;
    if (bShowMessage)
        platform::ui::MsgBox(QStringLiteral("This object does no longer exist."), platform::ui::mb::Information, platform::ui::ProductTitle());
    return false;
}

bool SeekRecordByName(dao::Recordset& rs, const QString& name, bool bShowMessage) {
    rs.setIndex(QStringLiteral("IndexName"));
    rs.Seek(QStringLiteral("="), {name});
    if (!rs.NoMatch()) return true;
    if (bShowMessage)
        platform::ui::MsgBox(QStringLiteral("This object does no longer exist."), platform::ui::mb::Information, platform::ui::ProductTitle());
    return false;
}

bool IsRecordDeleted(dao::Recordset& rs) {
    // A row that is gone fails at its first field; the others (a whole code text among them)
    // need not be decoded for that.
    try {
        if (rs.FieldCount() > 0) rs.Fields(0).Value();
    } catch (const std::exception&) {
        return true;
    }
    return false;
}

QString GetObjectName(std::int32_t id, dao::Recordset& rs) {
    bool found = false;
    QString name;
    platform::tryStep([&] { rs.setIndex(QStringLiteral("IndexId")); });
    platform::tryStep([&] { rs.Seek(QStringLiteral("="), {id}); });
    platform::tryStep([&] { found = !rs.NoMatch(); });
    if (found) platform::tryStep([&] { name = rs.Fields(QStringLiteral("Name")).AsText(); });
    return name;
}

void ShowLockedMessage() {
    platform::ui::MsgBox(QStringLiteral("This object cannot be changed because it is locked by another process. Try "
                                        "again later or close all other processes."),
                         platform::ui::mb::Exclamation, platform::ui::ProductTitle());
}

}  // namespace MiscInterfaceFunctions
