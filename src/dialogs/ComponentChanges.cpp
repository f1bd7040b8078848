/*
 * Checks a component's entries and stores them in two stages. Everything that can refuse or ask a
 * question runs first: the entry checks, the seek of the row and the plan for the external file.
 * Only then does WriteProperties run the callback that fills the row, and the same plan is carried
 * into that callback and into the file step after it.
 */
#include "dialogs/ComponentChanges.h"

#include "dialogs/ObjectEditLock.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/EditLocks.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"

namespace dialogs {

namespace MIF = MiscInterfaceFunctions;
using namespace platform::ui;

namespace {
void set(dao::Recordset& rs, const char* field, const QVariant& value) {
    rs.Fields(QString::fromLatin1(field)).setValue(value);
}
}  // namespace

QString CheckComponentEntries(const ComponentEntries& entries, dao::Recordset& scan) {
    const QString refusal = CheckObjectName(QStringLiteral("component"),
                                            QStringLiteral("A component with this name already exists in the project."),
                                            entries.name, entries.nameAtLoad, scan);
    if (!refusal.isEmpty()) return refusal;
    // The filename matters only for an external component; with isExternal false an empty
    // externalFile passes.
    if (entries.isExternal && entries.externalFile.isEmpty()) return QStringLiteral("Specify the external filename.");
    return {};
}

bool ApplyComponentEntries(const ComponentEntries& entries, dao::Recordset& rs, dao::Recordset& scan) {
    // Every question comes first: no edit is open while a box shows.
    ExternalFilePlan plan;
    try {
        const QString refusal = CheckComponentEntries(entries, scan);
        if (!refusal.isEmpty()) {
            WarnProperties(refusal);
            return false;
        }
        // The seek comes before PlanExternalFile because the plan is made from rs, which has to
        // stand on this component's row by then.
        if (!MIF::SeekExistingRecord(rs, entries.id, false)) {
            ShowSetPropertiesFailure(MIF::LockRetryDeletedOrChanged);
            return false;
        }
        plan = PlanExternalFile(rs, entries.isExternal, entries.mode, entries.externalFile, true);
    } catch (const std::exception&) {
        ShowSetPropertiesFailure(MIF::LockRetryFailed);
        return false;
    }

    const bool stored = WriteProperties(rs, entries.id, entries.locked, [&] {
        set(rs, "Name", entries.name);
        set(rs, "IsVisibleInDebug", entries.visibleInDebug);
        set(rs, "RemoveTabCrLf", entries.removeTabs);
        set(rs, "IsExternal", entries.isExternal);
        GlobalRoutines::WriteMemoField(entries.resources, rs.Fields(QStringLiteral("Resources")));
        ApplyExternalFile(rs, plan, entries.isExternal, entries.mode, entries.externalFile, entries.fileRecord, true);
        set(rs, "DefaultSyntax", entries.defaultSyntax);
        return int(MIF::LockRetryDone);
    });
    // A row that was not stored ends here, so CompleteExternalFile never acts on a plan whose row
    // was not written.
    if (!stored) return false;
    CompleteExternalFile(rs, plan, true);
    return true;
}

}  // namespace dialogs
