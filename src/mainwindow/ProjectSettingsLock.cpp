/*
 * Keeps two sessions from editing a project's settings at once, with a session id in the first row
 * of the lock recordset. UseSettings refuses when the row names another session and otherwise
 * takes the lock; ReleaseSettings clears the row only while it names this session. An empty
 * UserProcessId means the lock is free.
 */
#include "mainwindow/ProjectSettingsLock.h"

#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/classApplicationSettings.h"

namespace ProjectSettingsLock {

namespace {
QString holderOf(dao::Recordset& rs) { return rs.Fields(QStringLiteral("UserProcessId")).Value().toString(); }
}  // namespace

bool UseSettings(lvengine::EngineProject& project) {
    const auto rs = project.SettingsLock();
    rs->MoveFirst();
    const QString holder = holderOf(*rs);
    // This session's own id passes, so a lock it still holds can be taken again.
    if (!holder.isEmpty() && holder != objApplicationSettings->sSessionId) {
        platform::ui::MsgBox(QStringLiteral("The settings cannot be changed. It is being edited by ") +
                                 rs->Fields(QStringLiteral("UserName")).Value().toString() +
                                 QStringLiteral("\r\nUse Release All... from the File menu before trying again."),
                             platform::ui::mb::Information, platform::ui::ProductTitle());
        return false;
    }
    // Every result but LockRetryDone counts as not locked.
    return MiscInterfaceFunctions::TakeEditLock(*rs) == MiscInterfaceFunctions::LockRetryDone;
}

void ReleaseSettings(lvengine::EngineProject& project) {
    using namespace MiscInterfaceFunctions;
    platform::tryStep([&] {
        const auto rs = project.SettingsLock();
        rs->MoveFirst();
        // Tested before the edit starts, so a row held by another session is not even opened for
        // editing.
        if (holderOf(*rs) != objApplicationSettings->sSessionId) return;
        if (EditRecord(*rs, true, 2, true, false) != LockRetryDone) return;
        // Edit read the committed row: only a lock that is still this session's is freed.
        if (holderOf(*rs) != objApplicationSettings->sSessionId) {
            // The edit has begun by now and must be cancelled, as returning alone would leave it
            // pending.
            CancelRecordEdit(*rs);
            return;
        }
        // Both fields are emptied in one update; the empty UserProcessId is what UseSettings reads
        // as free.
        rs->Fields(QStringLiteral("Username")).setValue(QString());
        rs->Fields(QStringLiteral("UserProcessId")).setValue(QString());
        UpdateRecord(*rs, true, 2, false, false);
    });
}

}  // namespace ProjectSettingsLock
