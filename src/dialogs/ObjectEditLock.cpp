/*
 * Keeps two runs from changing the same object, using the session id in the row's UserProcessId as
 * the lock. OpenUnderEditLock takes the lock, shows the dialog and releases the lock; the
 * properties functions write inside that span. An edit begins with a seek and a fresh look at the
 * holder, then either commits or is cancelled. Failures pass through as MIF result codes and are
 * told where they occur, so callers need not report them again.
 */
#include "dialogs/ObjectEditLock.h"

#include <QCoreApplication>

#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/EditLocks.h"
#include "store/GlobalRoutines.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/classApplicationSettings.h"

namespace dialogs {

namespace MIF = MiscInterfaceFunctions;
using namespace platform::ui;

namespace {
const QString& kTitle = platform::ui::ProductTitle();
// An empty text is taken to mean that nobody holds the row.
QString holder(dao::Recordset& rs) { return rs.Fields(QStringLiteral("UserProcessId")).AsText(); }
}  // namespace

// Answers whether the dialog must be read-only, so true means that no lock was gained. A caller
// asking for read-only gets true without the row being looked at.
bool ObjectEditLock::Acquire(dao::Recordset& rs, std::int32_t id, bool bReadOnly) {
    m_id = id;
    m_took = false;
    if (bReadOnly) return true;
    const QString session = objApplicationSettings->sSessionId;
    const QString current = holder(rs);
    // This session already holds the row from an outer call. m_took stays false, so the inner
    // Release leaves the lock to its owner.
    if (current == session) return false;
    if (!current.isEmpty()) {
        GlobalRoutines::IsObjectLocked(rs, true, false);
        return true;
    }
    const int result = MIF::TakeEditLock(rs);
    if (result == MIF::LockRetryDone) {
        m_took = true;
        return false;
    }
    // Another run was quicker: say whose the row is now.
    if (MIF::SeekExistingRecord(rs, id, false) && result == MIF::LockRetryLocked)
        GlobalRoutines::IsObjectLocked(rs, true, false);
    else
        ShowSetPropertiesFailure(result);
    return true;
}

void ObjectEditLock::Release(dao::Recordset& rs) {
    if (!m_took) return;
    // Cleared before the work, so a second call does nothing even if this one fails.
    m_took = false;
    try {
        if (!MIF::SeekExistingRecord(rs, m_id, false)) return;
        if (MIF::EditRecord(rs, true, 2, true, false) != MIF::LockRetryDone) return;
        // The holder is read again inside the edit: if the row has passed to another run
        // meanwhile, clearing the fields would free that run's lock.
        if (holder(rs) != objApplicationSettings->sSessionId) {
            MIF::CancelRecordEdit(rs);
            return;
        }
        rs.Fields(QStringLiteral("UserProcessId")).setValue(QVariant());
        rs.Fields(QStringLiteral("UserName")).setValue(QVariant());
        MIF::UpdateRecord(rs, true, 2, false, false);
    } catch (const std::exception&) {
        MIF::CancelRecordEdit(rs);
    }
}

QString OpenUnderEditLock(dao::Recordset& rs, std::int32_t id, bool bReadOnly,
                          const std::function<QString(bool readOnly)>& show) {
    if (!MIF::SeekExistingRecord(rs, id, false)) {
        MsgBox(QStringLiteral("This object cannot be found"), mb::Exclamation, kTitle);
        return {};
    }
    ObjectEditLock lock;
    const bool readOnly = lock.Acquire(rs, id, bReadOnly);
    QString result;
    // The row is sought again after the lock was taken; if it has gone by then, show is not called
    // and the result stays empty.
    if (MIF::SeekExistingRecord(rs, id, false)) result = show(readOnly);
    lock.Release(rs);
    // Leaves rs on the object's row for the caller, wherever show or the release moved it.
    MIF::SeekExistingRecord(rs, id, false);
    QCoreApplication::processEvents();
    return result;
}

void WarnProperties(const QString& message) { MsgBox(message, mb::Exclamation, kTitle); }

void ShowSetPropertiesFailure(int result) {
    switch (result) {
    case MIF::LockRetryDone:
        return;
    case MIF::LockRetryDeletedOrChanged:
        MsgBox(QStringLiteral("This object was deleted by another process."), mb::Exclamation, kTitle);
        return;
    case MIF::LockRetryLocked:
        MIF::ShowLockedMessage();
        return;
    default:
        MsgBox(QStringLiteral("An error occured while setting the properties."), mb::Exclamation, kTitle);
    }
}

// On LockRetryDone an edit is open, and the caller must close it with EndPropertiesEdit or cancel
// it. Any other result means that no edit is pending and the user has been told.
int BeginPropertiesEdit(dao::Recordset& rs, std::int32_t id, bool bLocked) {
    if (!MIF::SeekExistingRecord(rs, id, false)) {
        ShowSetPropertiesFailure(MIF::LockRetryDeletedOrChanged);
        return MIF::LockRetryDeletedOrChanged;
    }
    const int result = MIF::EditRecord(rs, true, 2, true, false);
    if (result != MIF::LockRetryDone) {
        ShowSetPropertiesFailure(result);
        return result;
    }
    if (bLocked && holder(rs) != objApplicationSettings->sSessionId) {
        // The lock is no longer this run's: another run holds it, or freed every lock.
        const bool other = !holder(rs).isEmpty();
        MIF::CancelRecordEdit(rs);
        // A foreign session id in the row gives LockRetryLocked, an empty holder gives
        // LockRetryDeletedOrChanged. The holder was read before the edit was cancelled.
        const int failure = other ? MIF::LockRetryLocked : MIF::LockRetryDeletedOrChanged;
        ShowSetPropertiesFailure(failure);
        return failure;
    }
    return MIF::LockRetryDone;
}

int EndPropertiesEdit(dao::Recordset& rs) {
    const int result = MIF::UpdateRecord(rs, true, 2, false, false);
    if (result != MIF::LockRetryDone) {
        // The update rolled its level back already; only the pending edit goes.
        if (rs.EditMode() != dao::dbEditNone) rs.CancelUpdate(dao::dbUpdateRegular);
        ShowSetPropertiesFailure(result);
    }
    return result;
}

// write sets the fields and answers a MIF code; anything but LockRetryDone, or an exception, drops
// the whole edit, so no part of it is stored.
bool WriteProperties(dao::Recordset& rs, std::int32_t id, bool bLocked, const std::function<int()>& write,
                     const QString& secret) {
    if (BeginPropertiesEdit(rs, id, bLocked) != MIF::LockRetryDone) return false;
    try {
        const int result = write();
        if (result != MIF::LockRetryDone) {
            MIF::CancelRecordEdit(rs);
            ShowSetPropertiesFailure(result);
            return false;
        }
    } catch (const std::exception&) {
        MIF::CancelRecordEdit(rs);
        QString description = platform::errorFromException(std::current_exception()).description();
        // The error text may quote the value being written, so the secret is masked before it is
        // shown. An empty secret is skipped, because replacing an empty string would insert the
        // mask between all the characters.
        if (!secret.isEmpty()) description.replace(secret, GlobalRoutines::MaskText(secret));
        MsgBox(QStringLiteral("An error occured while setting the properties.\r\n") + description, mb::Exclamation,
               kTitle);
        return false;
    }
    return EndPropertiesEdit(rs) == MIF::LockRetryDone;
}

}  // namespace dialogs
