/*
 * Checks a row against its external file and, on request, copies the file's content into the row.
 * The public functions differ only in the kind of row and in the change codes that need a usable
 * file; the work is in synchronise. It tests in turn whether the row takes part, whether the file
 * exists, can be read and written, and whether its format is valid, and only then edits the row
 * through RowChange. canUse runs the same checks without the update.
 */
#include "store/Synchronisation.h"

#include "platform/dao/Recordset.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/ExternalFiles.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectFileRows.h"
#include "store/ProjectObject.h"
#include "store/RowChange.h"

namespace MiscInterfaceFunctions {

namespace {


bool isExternal(dao::Recordset& rs) { return rs.Fields(QStringLiteral("IsExternal")).AsBool(); }

// The table must fit the kind asked for, so an object check on a Resources row counts as not
// synchronised. Templates rows of type 1 are left out even when external.
bool isSynchronised(dao::Recordset& rs, bool bResource) {
    const QString name = rs.Name();
    if (bResource) return name == QLatin1String("Resources") && isExternal(rs);
    if (name == QLatin1String("Components")) return isExternal(rs);
    return name == QLatin1String("Templates") && isExternal(rs) && rs.Fields(QStringLiteral("Type")).AsLong() != 1;
}

// The warning of a refused edit or update, by the last result of the record operations.
void showUpdateFailure(LockRetryResult last) {
    if (last == LockRetryLocked)
        ShowLockedMessage();
    else
        platform::ui::MsgBox(last == LockRetryDeletedOrChanged ? QStringLiteral("This object was deleted by another process.")
                                                                : QStringLiteral("An error occured while storing the code."),
                             platform::ui::mb::Exclamation, platform::ui::ProductTitle());
}

// The state is written only when a check has something to report; after full success it still
// holds the caller's value.
SyncResult synchronise(dao::Recordset& rs, bool bUpdate, SyncState& state, bool bResource) {
    RowChange change(rs);
    try {
        if (!isSynchronised(rs, bResource)) {
            state = ssNotSynchronised;
            return srDone;
        }
        QString path = rs.Fields(QStringLiteral("ExternalFilename")).AsText();
        const vellumkit::VellumFileName file = ResolveProjectPath(GlobalRoutines::objProject().get(), nullptr, path);
        SyncResult result = srDone;
        if (!file.Exists()) {
            state = ssFileNotFound;
            return srNotDone;
        }
        if (!file.CanRead()) {
            state = ssNoReadAccess;
            return srNotDone;
        }
        // No return here: a read-only file can still feed the row. The format check comes later
        // and may replace this state with ssInvalidFormat.
        if (!file.CanWrite()) {
            state = ssNoWriteAccess;
            result = srDoneReadOnlyFile;
        }
        const bool bComponent = rs.Name() == QLatin1String("Components");
        ObjectFileRecord object;
        ResourceFileRecord resource;
        if (bResource)
            resource = GlobalRoutines::ReadResourceFile(file);
        else
            object = GlobalRoutines::ReadObjectFile(file, bComponent);
        if (!(bResource ? resource.bValid : object.bValid)) {
            state = ssInvalidFormat;
            return srNotDone;
        }
        // A mere check ends here, before any edit or transaction is begun.
        if (!bUpdate) return result;
        if (change.Edit() == LockRetryDone) {
            if (bResource)
                GlobalRoutines::ApplyResourceFileToRecord(rs, resource, true);
            else
                GlobalRoutines::ApplyObjectFileToRecord(rs, object, bComponent, true);
            if (change.Update() == LockRetryDone) return result;
        }
    } catch (const platform::Error&) {
    }
    // Reached by a refused edit or update and by an error caught above. An error before the edit
    // leaves Last at its initial failure, which gives the general message.
    showUpdateFailure(change.Last());
    throw platform::Error(kErrorUpdatingTable, QStringLiteral("MiscInterfaceFunctions.SyncFromFile"),
                          QStringLiteral("Error updating the table"));
}

bool canUse(dao::Recordset& rs, SyncState& state, bool bResource, bool refused) {
    try {
        // A change that needs the file demands srDone, so srDoneReadOnlyFile refuses it. Rows that
        // are not synchronised also give srDone and pass.
        return synchronise(rs, false, state, bResource) == srDone || !refused;
    } catch (const platform::Error&) {
        return false;
    }
}

}  // namespace

SyncResult SyncObjectFromFile(dao::Recordset& rs, bool bUpdate, SyncState& state) {
    return synchronise(rs, bUpdate, state, false);
}

SyncResult SyncResourceFromFile(dao::Recordset& rs, bool bUpdate, SyncState& state) {
    return synchronise(rs, bUpdate, state, true);
}

bool CanUseObject(std::int32_t eUnlockObject, dao::Recordset& rs, SyncState& state) {
    return canUse(rs, state, false, eUnlockObject >= 0 && eUnlockObject <= 9);
}

bool CanUseResource(std::int32_t eUnlockObject, dao::Recordset& rs, SyncState& state) {
    const bool refused = eUnlockObject == 0 || eUnlockObject == 2 || (eUnlockObject >= 11 && eUnlockObject <= 15);
    return canUse(rs, state, true, refused);
}

}  // namespace MiscInterfaceFunctions
