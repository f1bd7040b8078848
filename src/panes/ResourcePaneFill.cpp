/*
 * Fills the resource pane for a clicked tree node, taking the values from the external resource
 * file when it can be read and is valid, and otherwise from the database row. If a checked
 * picture's size differs from the stored one, the user is asked, and a yes takes the object into
 * use, updates the row, rewrites the external file if there is one, and releases the object. The
 * row is sought by id again after steps that work on the same recordset, because field reads
 * depend on its current position.
 */
#include "panes/ResourcePaneFill.h"

#include "mainwindow/ProjectClosing.h"
#include "panes/ObjectInUse.h"
#include "panes/ObjectRelease.h"
#include "panes/TemplatePaneFill.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "projectwizards/frmMsgBoxExternal.h"
#include "store/EditLocks.h"
#include "store/ExternalFiles.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectFileRows.h"
#include "store/ObjectFiles.h"
#include "store/ProjectObject.h"
#include "store/ResourceFileRecord.h"
#include "store/classApplicationSettings.h"

#include <QSize>

namespace panes {

namespace {

using namespace MiscInterfaceFunctions;

const QString& kTitle = platform::ui::ProductTitle();

void warn(const QString& text) { platform::ui::MsgBox(text, platform::ui::mb::Exclamation, kTitle); }
QString text(dao::Recordset& rs, const char* field) { return rs.Fields(QLatin1String(field)).AsText(); }

vellumkit::VellumFileName inProject(const QString& stored, QString& path) {
    const vellumkit::VellumFileName name(stored);
    return ResolveProjectPath(GlobalRoutines::objProject().get(), &name, path);
}

// Without an engine this is false, so the pane then behaves as it does while nothing runs.
bool running(IPaneHost& host) { return host.Engine() && host.Engine()->IsRunning(); }

// The picture of an image file; false when the file is missing (said, the picture hidden).
bool showImageFile(IPaneHost& host, const QString& location, QSize& size) {
    // The result becomes the caller's checkSize, so a missing file also means that no size
    // question follows.
    QString path;
    const auto file = inProject(location, path);
    if (!file.Exists()) {
        warn(QStringLiteral("The image ") + path + QStringLiteral(" cannot be found"));
        host.HideResourcePicture();
        return false;
    }
    return host.ShowResourcePicture(file.ReadAllBytes(), size);
}

// The size question and the update; false when the fill ends here (a failed update).
bool sizeCheck(IPaneHost& host, ObjectInUse& inUse, ObjectRelease& release, dao::Recordset& rs, int id, QSize size,
               const vellumkit::VellumFileName* resourceFile) {
    const QVariant width = rs.Fields(QStringLiteral("Width")).Value();
    const QVariant height = rs.Fields(QStringLiteral("Height")).Value();
    // A null dimension never counts as different. With a stored width of 100 and a null height, a
    // picture of 100 by 80 passes without a question, while one of 120 by 80 asks.
    const bool differs = (!width.isNull() && width.toInt() != size.width()) || (!height.isNull() && height.toInt() != size.height());
    if (!differs) return true;
    // Declining is no failure: the fill goes on and the stored size stays.
    if (platform::ui::MsgBox(QStringLiteral("The dimensions of the external image have been changed. Do you want to update its "
                                            "dimensions in this project?"),
                             platform::ui::mb::YesNo | platform::ui::mb::Question, kTitle) != platform::ui::Yes)
        return true;
    // If the object cannot be taken into use, the fill likewise goes on with nothing stored.
    if (!inUse.UseSelectedObject(UnlockPane)) return true;
    int result = LockRetryDone;
    bool editing = false;
    QString description;
    try {
        // From here each step runs only while result is still LockRetryDone, so the first failure
        // decides which message is shown below.
        if (!SeekExistingRecord(rs, id, false)) result = LockRetryDeletedOrChanged;
        if (result == LockRetryDone) result = EditRecord(rs, true, 2, true, false);
        if (result == LockRetryDone) {
            // Tells the handler below whether an edit is open and has to be cancelled. It is
            // cleared only after UpdateRecord returns, so an exception thrown by the update
            // cancels the edit too.
            editing = true;
            // Each side is capped on its own: a picture of 40000 by 300 is stored as 32767 by 300.
            const int w = std::min(size.width(), 32767), h = std::min(size.height(), 32767);
            rs.Fields(QStringLiteral("Width")).setValue(w);
            rs.Fields(QStringLiteral("Height")).setValue(h);
            // The pane shows the capped numbers as well, and the tooltip is passed back as it
            // stands because the call sets all three fields.
            host.setResourceFields(QString::number(w), QString::number(h), host.ResourceTooltip());
            result = UpdateRecord(rs, true, 2, false, true);
            editing = false;
        }
        if (result == LockRetryDone) {
            // The external file is written after the row has been updated. A failure here is only
            // reported; the row keeps its new size and the fill continues.
            if (resourceFile) {
                vellumkit::VellumFileName file = *resourceFile;
                if (!GlobalRoutines::WriteResourceFile(rs, file, false))
                    warn(QStringLiteral("The external object ") + file.FullPath() + QStringLiteral(" could not be written."));
            }
            release.ReleaseCurrentObject(false, true);
            return true;
        }
    } catch (const std::exception&) {
        // The text is kept for the default branch of the switch, which is the only one to show it.
        description = platform::errorFromException(std::current_exception()).description();
        if (editing) CancelRecordEdit(rs);
        result = -1;
    }
    // The resource was taken into use for this update only: its lock goes again.
    bObjectInUse = false;
    sObjectInUseKey.clear();
    inUse.clearTaken();
    // The row is sought once more because the failure may have left the recordset elsewhere; if
    // the row is gone, there is no lock to free.
    if (SeekExistingRecord(rs, id, false)) FreeOwnLock(rs);
    inUse.LockResourceInput();
    switch (result) {
        case LockRetryFailed: warn(ObjectRelease::FailedWriteMessage()); break;
        case LockRetryDeletedOrChanged:
            warn(QStringLiteral("This object was deleted by another process."));
            host.ClickSelectedNode();
            break;
        case LockRetryLocked: ShowLockedMessage(); break;
        default: warn(QStringLiteral("An error occured while releasing this object.\r\n") + description); break;
    }
    // The caller stops at once on this, so a fill that failed here sets no title, user panel or
    // history entry.
    return false;
}

}  // namespace

// Exceptions thrown anywhere in the fill end in the handler at the bottom, which marks the key as
// unusable and shows the description. The mark is cleared at the start, so a later click that
// succeeds leaves the object usable.
void ProcessResourcesClick(IPaneHost& host, ObjectInUse& inUse, ObjectRelease& release, const QString& sKey) {
    const auto rs = GlobalRoutines::objProject()->Resources();
    const int id = IdOfKey(sKey);
    inUse.setUnusable({});
    try {
        if (!SeekExistingRecord(*rs, id, false))
            throw platform::Error(3167, QStringLiteral("ProcessResourcesClick"), QStringLiteral("This object does no longer exist."));
        if (!GlobalRoutines::IsObjectLocked(*rs, false, true)) inUse.LockResourceInput();
        host.ShowResourceSection();
        host.setResourceTag(sKey);
        bool fromFile = false;
        bool checkSize = false;
        QSize size;
        vellumkit::VellumFileName resourceFile;
        if (rs->Fields(QStringLiteral("IsExternal")).AsBool()) {
            QString path;
            resourceFile = inProject(text(*rs, "ExternalFilename"), path);
            QString file;
            bool isResource = false;
            const int state = GlobalRoutines::GetExternalAccessState(rs.get(), file, isResource);
            // In the other states fromFile stays false, so the pane is filled from the row after
            // the message. A file that was read but is not valid falls back the same way, without
            // a message.
            if (state == eaRead || state == eaReadWrite) {
                const ResourceFileRecord record = GlobalRoutines::ReadResourceFile(resourceFile);
                if (record.bValid) {
                    fromFile = true;
                    SetFileNameRightsLabel(host, true, *rs);
                    host.setResourceFields(QString::number(record.Width), QString::number(record.Height), record.Tooltip);
                    // Three cases: the picture lies in an image file of its own, there is none, or
                    // its bytes are in the resource file. Only a picture that was shown sets
                    // checkSize.
                    if (record.ImageIsExternal)
                        checkSize = showImageFile(host, record.Location, size);
                    else if (record.Blob.isEmpty())
                        host.HideResourcePicture();
                    else
                        checkSize = host.ShowResourcePicture(record.Blob, size);
                    host.setResourceType(record.Type);
                    host.setResourceCommentsRTF(record.CommentRTF);
                    host.setCommentsPicture(true, !record.Comment.isEmpty());
                }
            } else if (state == eaFileNotFound) {
                frmMsgBoxExternal::ShowMessage(QStringLiteral("notfound"));
            } else if (state == eaNoAccess) {
                frmMsgBoxExternal::ShowMessage(QStringLiteral("noaccess"));
            }
        }
        // The calls above were given the same recordset, so the row is found anew before its
        // fields are read.
        if (!SeekExistingRecord(*rs, id, false))
            throw platform::Error(3167, QStringLiteral("ProcessResourcesClick"), QStringLiteral("This object does no longer exist."));
        if (!fromFile) {
            host.setResourceFields(text(*rs, "Width"), text(*rs, "Height"), text(*rs, "Tooltip"));
            SetFileNameRightsLabel(host, true, *rs);
            const QString location = text(*rs, "Location");
            if (rs->Fields(QStringLiteral("ImageIsExternal")).AsBool()) {
                checkSize = showImageFile(host, location, size);
                if (!checkSize) host.FocusTree();
            } else {
                // Bytes held in the row are shown without a size check: the result is not kept and
                // checkSize stays false.
                const QByteArray data = GlobalRoutines::ReadMemoBytes(rs->Fields(QStringLiteral("Blob")));
                if (data.isEmpty())
                    host.HideResourcePicture();
                else
                    host.ShowResourcePicture(data, size);
            }
            const QString type = text(*rs, "Type");
            // An empty type is replaced by the extension of the stored location, on the pane only;
            // the row is not changed.
            host.setResourceType(type.isEmpty() ? vellumkit::VellumFileName(location).Extension() : type);
            host.setResourceCommentsRTF(GlobalRoutines::ReadMemoField(rs->Fields(QStringLiteral("CommentRTF"))));
            host.setCommentsPicture(true, !GlobalRoutines::ReadMemoField(rs->Fields(QStringLiteral("Comment"))).isEmpty());
        }
        // The file name is passed only for an external resource; null makes sizeCheck update the
        // row alone.
        if (checkSize && !sizeCheck(host, inUse, release, *rs, id, size, fromFile || rs->Fields(QStringLiteral("IsExternal")).AsBool() ? &resourceFile : nullptr))
            return;
        // The size update and release may have moved the recordset. A row that has vanished by now
        // ends the fill quietly, not as an error.
        if (!SeekExistingRecord(*rs, id, false)) return;
        if (!running(host)) host.EnableMenu(QStringLiteral("mnuEditUnlockEditPane"), true);
        const QString name = text(*rs, "Name");
        host.setTitle(true, QStringLiteral("     ") + name, host.SelectedImage());
        host.SetUserPanel(UserPanelText(rs.get()));
        // Reached only when the pane was filled, so failed clicks leave no history entry.
        host.AddHistory(sKey, name);
        if (!running(host)) host.DisableGenerate();
    } catch (const std::exception&) {
        inUse.setUnusable(sKey);
        warn(platform::errorFromException(std::current_exception()).description());
    }
}

void ResetResourceSize(IPaneHost& host, ObjectInUse& inUse) {
    // Taking the object into use can fail, hence the second test of the flag below. The new size
    // goes into the fields only; nothing is written to the row here.
    if (!bObjectInUse) inUse.UseSelectedObject(UnlockWidth);
    QSize size;
    if (bObjectInUse && host.ResourcePictureSize(size))
        host.setResourceFields(QString::number(size.width()), QString::number(size.height()), host.ResourceTooltip());
}

}  // namespace panes
