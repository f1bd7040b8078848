/*
 * Checks what the resource dialog collected and stores it in the row and, where needed, in an
 * external file. ApplyResourceEntries first runs the checks and the question and decides on the
 * file work, keeping the decisions in removeOld, oldPath and write. It then hands one short edit
 * to WriteProperties, and touches files only once that has stored the row. A refusal or failure
 * before that point leaves both the row and the files as they were.
 */
#include "dialogs/ResourceChanges.h"

#include "dialogs/ObjectEditLock.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/vellumkit/VellumFileName.h"
#include "store/EditLocks.h"
#include "store/ExternalFiles.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectFileRows.h"
#include "store/ObjectFiles.h"
#include "store/ProjectObject.h"

#include <QFile>

namespace dialogs {

namespace MIF = MiscInterfaceFunctions;
using namespace platform::ui;

namespace {
void set(dao::Recordset& rs, const char* field, const QVariant& value) {
    rs.Fields(QString::fromLatin1(field)).setValue(value);
}
bool isResourceFile(const QString& path) {
    return GlobalRoutines::ReadResourceFile(vellumkit::VellumFileName(path)).bValid;
}
}  // namespace

// The name is checked before the external filename, so with both wrong only the name is told.
QString CheckResourceEntries(const ResourceEntries& entries, dao::Recordset& scan) {
    const QString refusal = CheckObjectName(QStringLiteral("resource"),
                                            QStringLiteral("A resource with this name already exists in the project."),
                                            entries.name, entries.nameAtLoad, scan);
    if (!refusal.isEmpty()) return refusal;
    if (entries.isExternal && entries.externalFile.isEmpty()) return QStringLiteral("Specify the external filename.");
    return {};
}

bool ApplyResourceEntries(const ResourceEntries& entries, dao::Recordset& rs, dao::Recordset& scan) {
    // Every question comes first: no edit is open while a box shows.
    bool removeOld = false;
    QString oldPath;
    bool write = false;
    const QString path = entries.isExternal ? ResolvedPath(entries.externalFile) : QString();
    try {
        const QString refusal = CheckResourceEntries(entries, scan);
        if (!refusal.isEmpty()) {
            WarnProperties(refusal);
            return false;
        }
        // Puts rs on the row so that its old external state can be read below; a row that is gone
        // ends the work here.
        if (!MIF::SeekExistingRecord(rs, entries.id, false)) {
            ShowSetPropertiesFailure(MIF::LockRetryDeletedOrChanged);
            return false;
        }
        // Must be read before the edit, which sets IsExternal to false and so loses the sign that
        // the row had a file.
        if (!entries.isExternal && rs.Fields(QStringLiteral("IsExternal")).AsBool()) {
            oldPath = ResolvedPath(rs.Fields(QStringLiteral("ExternalFilename")).AsText());
            removeOld = MsgBox(QStringLiteral("Remove external file?"), mb::YesNo | mb::Question, ProductTitle()) == Yes;
        }
        if (entries.isExternal) {
            // The call gets a copy, so path stays as resolved for the file check and the warning
            // further down.
            QString probe = path;
            bool isResource = true;
            const int state = GlobalRoutines::GetExternalAccessState(nullptr, probe, isResource);
            write = entries.mode != ExternalMode::None || state == eaFileNotFound ||
                    (state == eaReadWrite && isResourceFile(path));
        }
    } catch (const std::exception&) {
        ShowSetPropertiesFailure(MIF::LockRetryFailed);
        return false;
    }

    const bool stored = WriteProperties(rs, entries.id, entries.locked, [&] {
        set(rs, "Name", entries.name);
        set(rs, "Type", entries.type);
        // Without a picture the row keeps the size it already has.
        if (entries.hasPicture) {
            set(rs, "Width", qint16(entries.width));
            set(rs, "Height", qint16(entries.height));
        }
        set(rs, "Tooltip", entries.tooltip);
        set(rs, "Location", entries.location);
        GlobalRoutines::WriteMemoField(entries.comment, rs.Fields(QStringLiteral("Comment")));
        GlobalRoutines::WriteMemoField(entries.commentRTF, rs.Fields(QStringLiteral("CommentRTF")));
        set(rs, "ImageIsExternal", entries.linked);
        // A linked picture stores an empty Blob, so bytes held from before the link are dropped
        // from the row.
        GlobalRoutines::WriteMemoField(entries.linked ? QByteArray() : entries.stored, rs.Fields(QStringLiteral("Blob")));
        set(rs, "IsExternal", entries.isExternal);
        // A row that is no longer external keeps its last filename; IsExternal alone says whether
        // it counts.
        if (entries.isExternal) set(rs, "ExternalFilename", entries.externalFile);
        return int(MIF::LockRetryDone);
    });
    if (!stored) return false;

    // The files follow the stored row.
    if (write) {
        vellumkit::VellumFileName file;
        // A failed file write is only warned about: the row is already committed, so the answer is
        // still true.
        if (!GlobalRoutines::WriteResourceFile(rs, file, true))
            WarnProperties(QStringLiteral("The external object file could not be written: ") + path);
    }
    // A Yes is not enough to delete: the file must still exist and read as a resource file, so one
    // of another kind at that path is kept.
    if (removeOld && QFile::exists(oldPath) && isResourceFile(oldPath)) QFile::remove(oldPath);
    return true;
}

}  // namespace dialogs
