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
#include "tree/NameRule.h"

#include <QFile>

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
void warn(const QString& message) { MsgBox(message, mb::Exclamation, ProductTitle()); }

// The full path of a stored external file name.
QString resolved(const QString& stored) {
    QString path = stored;
    MIF::ResolveProjectPath(GlobalRoutines::objProject().get(), nullptr, path);
    return path;
}

// What becomes of the external file once the row is stored.
struct FilePlan {
    bool write = false;
    bool carryFromFile = false;
    ObjectFileRecord record;
    QString path;
    bool removeOld = false;
    QString oldPath;
};

}  // namespace

QString EffectiveExtension(dao::Recordset& row) {
    const auto& project = *GlobalRoutines::objProject();
    if (row.Fields(QStringLiteral("UseDefaultExtension")).AsBool())
        return row.Fields(QStringLiteral("Type")).AsLong() == 0 ? project.DefaultExtension() : project.ServerScriptExtension();
    return text(row, "Extension");
}

QString EffectiveExtension(const TemplateEntries& entries) {
    const auto& project = *GlobalRoutines::objProject();
    if (!entries.useDefaultExtension) return entries.extension;
    return entries.type == 2 ? project.ServerScriptExtension() : project.DefaultExtension();
}

bool ExtensionsEqual(dao::Recordset& row, const TemplateEntries& entries) {
    return EffectiveExtension(row) == EffectiveExtension(entries);
}

bool DuplicateFilename(dao::Recordset& scan, const TemplateEntries& entries) {
    try {
        if (modShared::IsRecordsetEmpty(scan)) return false;
        // Compared once: the dialog's own extension does not change during the walk.
        const QString mine = EffectiveExtension(entries);
        for (; !scan.Eof(); scan.MoveNext()) {
            if (scan.Fields(QStringLiteral("Id")).AsLong() == entries.id) continue;
            if (scan.Fields(QStringLiteral("Type")).AsLong() == 1) continue;
            if (text(scan, "Path") != entries.path) continue;
            if (text(scan, "Filename") != entries.filename) continue;
            if (!GlobalRoutines::ReadMemoField(scan.Fields(QStringLiteral("Parameters"))).isEmpty()) continue;
            if (EffectiveExtension(scan) == mine) return true;
        }
    } catch (const std::exception&) {
        modShared::ShowErrorBox(describeCurrent());
    }
    return false;
}

QString CheckTemplateEntries(const TemplateEntries& entries, dao::Recordset& scan) {
    if (!tree::CheckName(entries.name))
        return QStringLiteral("The template name contains illegal characters. Avoid these characters: ") +
               tree::NameCharacterList();
    if (entries.name != entries.nameAtLoad && tree::NameIsDuplicate(scan, entries.name, entries.nameAtLoad))
        return QStringLiteral("A template or publication script with this name already exists in the project.");
    if (entries.isExternal && entries.externalFile.isEmpty()) return QStringLiteral("Specify the external filename.");
    if (entries.filename.isEmpty()) return QStringLiteral("Provide the filename of the template when it will be published.");
    return {};
}

bool ApplyTemplateEntries(const TemplateEntries& entries, dao::Recordset& rs, dao::Recordset& scan) {
    // Every question comes first: no edit is open while a box shows.
    try {
        const QString refusal = CheckTemplateEntries(entries, scan);
        if (!refusal.isEmpty()) {
            warn(refusal);
            return false;
        }
        if (DuplicateFilename(scan, entries) &&
            MsgBox(QStringLiteral("There is at least one other template with the same filename and storage location in "
                                  "this project. This can cause published document being overwritten by other "
                                  "documents.\r\nAre you sure you want this?"),
                   mb::YesNo | mb::Question, ProductTitle()) != Yes)
            return false;
        if (!MIF::SeekExistingRecord(rs, entries.id, false)) {
            ShowSetPropertiesFailure(MIF::LockRetryDeletedOrChanged);
            return false;
        }
    } catch (const std::exception&) {
        ShowSetPropertiesFailure(MIF::LockRetryFailed);
        return false;
    }

    FilePlan plan;
    try {
        const bool wasExternal = rs.Fields(QStringLiteral("IsExternal")).AsBool();
        if (!entries.isExternal && wasExternal) {
            plan.oldPath = resolved(text(rs, "ExternalFilename"));
            plan.removeOld = MsgBox(QStringLiteral("Remove external file?"), mb::YesNo | mb::Question, ProductTitle()) == Yes;
        }
        if (entries.isExternal && entries.mode != ExternalMode::Import) {
            plan.path = resolved(entries.externalFile);
            if (entries.mode == ExternalMode::Export) {
                plan.write = true;
            } else {
                // Not browsed: a missing file is made; a valid one gives the row its code first,
                // so the file never gets a stale copy; any other file is left as it is.
                QString path = plan.path;
                bool isResource = false;
                const int state = GlobalRoutines::GetExternalAccessState(nullptr, path, isResource);
                if (state == eaFileNotFound) {
                    plan.write = true;
                } else if (state == eaRead || state == eaReadWrite) {
                    plan.record = GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(path), false);
                    plan.carryFromFile = plan.record.bValid;
                    plan.write = plan.record.bValid && state == eaReadWrite;
                }
            }
        }
    } catch (const std::exception&) {
        ShowSetPropertiesFailure(MIF::LockRetryFailed);
        return false;
    }

    if (BeginPropertiesEdit(rs, entries.id, entries.locked) != MIF::LockRetryDone) return false;
    try {
        set(rs, "Name", entries.name);
        set(rs, "Type", entries.type);
        set(rs, "Filename", entries.filename);
        set(rs, "Path", entries.path);
        set(rs, "AddParametersToFilename", entries.addParameters);
        set(rs, "RemoveTabCrLf", entries.removeTabs);
        set(rs, "UseDefaultExtension", entries.useDefaultExtension);
        if (!entries.useDefaultExtension) set(rs, "Extension", entries.extension);
        set(rs, "ExposeInExternalEngine", entries.expose);
        GlobalRoutines::WriteMemoField(entries.customProperties, rs.Fields(QStringLiteral("CustomProperties")));
        GlobalRoutines::WriteMemoField(entries.resources, rs.Fields(QStringLiteral("Resources")));
        set(rs, "IsExternal", entries.isExternal);
        set(rs, "DefaultSyntax", entries.defaultSyntax);
        set(rs, "IsSecure", entries.isSecure);
        if (entries.isExternal) {
            set(rs, "ExternalFilename", entries.externalFile);
            if (entries.mode == ExternalMode::Import) {
                if (entries.fileRecord.bValid)
                    GlobalRoutines::ApplyObjectFileToRecord(rs, entries.fileRecord, false, false);
                else
                    set(rs, "IsExternal", false);
            } else if (plan.carryFromFile) {
                GlobalRoutines::ApplyObjectFileToRecord(rs, plan.record, false, false);
            }
        }
    } catch (const std::exception&) {
        MIF::CancelRecordEdit(rs);
        warn(QStringLiteral("An error occured while setting the properties.") + QStringLiteral("\r\n") +
             describeCurrent());
        return false;
    }
    if (EndPropertiesEdit(rs) != MIF::LockRetryDone) return false;

    // The files follow the stored row.
    if (plan.write) {
        vellumkit::VellumFileName file;
        if (!GlobalRoutines::WriteObjectFile(rs, file, false, true))
            warn(QStringLiteral("The external object file could not be written: ") + plan.path);
    }
    if (plan.removeOld && QFile::exists(plan.oldPath) &&
        GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(plan.oldPath), false).bValid)
        QFile::remove(plan.oldPath);
    return true;
}

}  // namespace dialogs
