/*
 * Checks what the template dialog collected and stores it in the row and its external object file.
 * ApplyTemplateEntries takes the refusals first, then the question about a duplicate filename,
 * then looks up the row and plans the external file. The plan is made before the edit, used inside
 * it by ApplyExternalFile and finished by CompleteExternalFile after the row is stored. The
 * extension helpers give rows and entries one common form, so DuplicateFilename compares what
 * would be published and not the raw fields.
 */
#include "dialogs/TemplateChanges.h"

#include "dialogs/ObjectEditLock.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/ExternalFiles.h"
#include "store/LookupLists.h"
#include "store/MemoFields.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectFileRows.h"
#include "store/ObjectFiles.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"


namespace dialogs {

namespace MIF = MiscInterfaceFunctions;
using namespace platform::ui;

namespace {

QString text(dao::Recordset& rs, const char* field) { return rs.Fields(QString::fromLatin1(field)).AsText(); }
void set(dao::Recordset& rs, const char* field, const QVariant& value) {
    rs.Fields(QString::fromLatin1(field)).setValue(value);
}
// The description of the failure being handled.
QString describeCurrent() { return platform::errorFromException(std::current_exception()).description(); }

}  // namespace

// With the default in use the row's own Extension is ignored and the project decides: type 0 takes
// DefaultExtension, other types take ServerScriptExtension.
QString EffectiveExtension(dao::Recordset& row) {
    const auto& project = *GlobalRoutines::objProject();
    if (row.Fields(QStringLiteral("UseDefaultExtension")).AsBool())
        return row.Fields(QStringLiteral("Type")).AsLong() == 0 ? project.DefaultExtension() : project.ServerScriptExtension();
    return text(row, "Extension");
}

// For types 0 and 2 this picks the same project extension as the row overload, which is what makes
// the two comparable.
QString EffectiveExtension(const TemplateEntries& entries) {
    const auto& project = *GlobalRoutines::objProject();
    if (!entries.useDefaultExtension) return entries.extension;
    return entries.type == 2 ? project.ServerScriptExtension() : project.DefaultExtension();
}

bool ExtensionsEqual(dao::Recordset& row, const TemplateEntries& entries) {
    return EffectiveExtension(row) == EffectiveExtension(entries);
}

// Tests run from the plain fields to the memo and the extension, and the first match ends the
// walk. For example, an entry using a default extension "html" matches a row with its own
// Extension "html" when path and filename are equal, but not one with "HTML".
bool DuplicateFilename(dao::Recordset& scan, const TemplateEntries& entries) {
    try {
        if (modShared::IsRecordsetEmpty(scan)) return false;
        // Compared once: the dialog's own extension does not change during the walk.
        const QString mine = EffectiveExtension(entries);
        // The loop does not move to the first row itself, so it starts where the empty check
        // leaves the cursor.
        for (; !scan.Eof(); scan.MoveNext()) {
            // The row being edited would otherwise match itself whenever its filename is
            // unchanged.
            if (scan.Fields(QStringLiteral("Id")).AsLong() == entries.id) continue;
            if (scan.Fields(QStringLiteral("Type")).AsLong() == 1) continue;
            if (text(scan, "Path") != entries.path) continue;
            if (text(scan, "Filename") != entries.filename) continue;
            // A row with parameters is not counted as a duplicate, even with the same path,
            // filename and extension.
            if (!GlobalRoutines::ReadMemoField(scan.Fields(QStringLiteral("Parameters"))).isEmpty()) continue;
            if (EffectiveExtension(scan) == mine) return true;
        }
    } catch (const std::exception&) {
        // After the box the answer is false, so a failed walk does not stop the caller from
        // storing.
        modShared::ShowErrorBox(describeCurrent());
    }
    return false;
}

// Only the first refusal is returned; the external filename is required just for an external
// template, the published filename for both kinds.
QString CheckTemplateEntries(const TemplateEntries& entries, dao::Recordset& scan) {
    const QString refusal = CheckObjectName(QStringLiteral("template"),
                                            QStringLiteral("A template or publication script with this name already exists in the project."),
                                            entries.name, entries.nameAtLoad, scan);
    if (!refusal.isEmpty()) return refusal;
    if (entries.isExternal && entries.externalFile.isEmpty()) return QStringLiteral("Specify the external filename.");
    if (entries.filename.isEmpty()) return QStringLiteral("Provide the filename of the template when it will be published.");
    return {};
}

bool ApplyTemplateEntries(const TemplateEntries& entries, dao::Recordset& rs, dao::Recordset& scan) {
    // Every question comes first: no edit is open while a box shows.
    try {
        const QString refusal = CheckTemplateEntries(entries, scan);
        if (!refusal.isEmpty()) {
            WarnProperties(refusal);
            return false;
        }
        // The box appears only for a duplicate, and any answer but Yes leaves before anything is
        // written.
        if (DuplicateFilename(scan, entries) &&
            MsgBox(QStringLiteral("There is at least one other template with the same filename and storage location in "
                                  "this project. This can cause published document being overwritten by other "
                                  "documents.\r\nAre you sure you want this?"),
                   mb::YesNo | mb::Question, ProductTitle()) != Yes)
            return false;
        // Comes after the question, so a row deleted while the box stood open is noticed, and rs
        // stands on the row for the plan.
        if (!MIF::SeekExistingRecord(rs, entries.id, false)) {
            ShowSetPropertiesFailure(MIF::LockRetryDeletedOrChanged);
            return false;
        }
    } catch (const std::exception&) {
        ShowSetPropertiesFailure(MIF::LockRetryFailed);
        return false;
    }

    // Declared outside the try because both the edit and the step after the commit use it; a
    // failure while planning ends here with no edit begun.
    ExternalFilePlan plan;
    try {
        plan = PlanExternalFile(rs, entries.isExternal, entries.mode, entries.externalFile, false);
    } catch (const std::exception&) {
        ShowSetPropertiesFailure(MIF::LockRetryFailed);
        return false;
    }

    const bool stored = WriteProperties(rs, entries.id, entries.locked, [&] {
        set(rs, "Name", entries.name);
        set(rs, "Type", entries.type);
        set(rs, "Filename", entries.filename);
        set(rs, "Path", entries.path);
        set(rs, "AddParametersToFilename", entries.addParameters);
        set(rs, "RemoveTabCrLf", entries.removeTabs);
        set(rs, "UseDefaultExtension", entries.useDefaultExtension);
        // With the default in use the row keeps its former Extension, so that text is still there
        // if the default is switched off later.
        if (!entries.useDefaultExtension) set(rs, "Extension", entries.extension);
        set(rs, "ExposeInExternalEngine", entries.expose);
        GlobalRoutines::WriteMemoField(entries.customProperties, rs.Fields(QStringLiteral("CustomProperties")));
        GlobalRoutines::WriteMemoField(entries.resources, rs.Fields(QStringLiteral("Resources")));
        set(rs, "IsExternal", entries.isExternal);
        set(rs, "DefaultSyntax", entries.defaultSyntax);
        set(rs, "IsSecure", entries.isSecure);
        // Runs inside the edit, so a failure it raises cancels the field changes above as well.
        ApplyExternalFile(rs, plan, entries.isExternal, entries.mode, entries.externalFile, entries.fileRecord, false);
        return int(MIF::LockRetryDone);
    });
    // Leaves before CompleteExternalFile, so a plan is not completed for a row that was not
    // stored.
    if (!stored) return false;

    // The files follow the stored row.
    CompleteExternalFile(rs, plan, false);
    return true;
}

}  // namespace dialogs
