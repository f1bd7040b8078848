/*
 * Fetches the code, comment and data of project objects, from the external file when a row has one
 * and it can be read, otherwise from the row's cached fields, and takes back the last replace-all.
 * The undo has three stages: read the external files, restore the rows in one transaction, then
 * write the files after the commit. The project's ReplacedCode map, from object key to code
 * digest, decides which rows take part and loses the keys that were restored. Rows left out are
 * reported as NUL-separated lines. ShowResource puts a resource's bytes on screen.
 */
#include "store/ObjectContent.h"

#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/pictures/AnimatedPicture.h"
#include "platform/pictures/ScrollContainer.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumErrors.h"
#include "platform/ui/ProductTitle.h"
#include "projectwizards/frmMsgBoxExternal.h"
#include "store/EditLocks.h"
#include "store/ExternalFiles.h"
#include "store/LookupLists.h"
#include "store/MemoFields.h"
#include "store/ObjectFileRows.h"
#include "store/ObjectFiles.h"
#include "store/ProjectObject.h"
#include "store/ResourceFileRecord.h"
#include "store/RowChange.h"
#include "store/modShared.h"

#include <QWidget>
#include <initializer_list>
#include <map>
#include <vector>

namespace GlobalRoutines {

namespace {

using namespace MiscInterfaceFunctions;


void warn(const QString& text) { platform::ui::MsgBox(text, platform::ui::mb::Exclamation, platform::ui::ProductTitle()); }

bool isExternal(dao::Recordset& rs) { return rs.Fields(QStringLiteral("IsExternal")).AsBool(); }

// Also hands the row's stored file name back in path, for the caller's access test and messages.
// Without a project the open one is used to resolve it.
vellumkit::VellumFileName externalFile(dao::Recordset& rs, QString& path, const lvengine::EngineProject* project) {
    path = rs.Fields(QStringLiteral("ExternalFilename")).AsText();
    return ResolveProjectPath(project ? project : objProject().get(), nullptr, path);
}

// eaWrite is not enough: the content has to be readable.
bool usable(int state) { return state == eaRead || state == eaReadWrite || state == eaNotExternal; }

void giveFocus(QWidget* control) {
    if (control) control->setFocus();
}

// The report line of a row left out of the undo.
void appendReportLine(QString& sReport, dao::Recordset& rs, const QString& reason) {
    const QString key = (rs.Name() == QLatin1String("Components") ? QStringLiteral("cId=") : QStringLiteral("tId=")) +
                        rs.Fields(QStringLiteral("Id")).AsText();
    // Lines are joined by NUL and their parts by tabs, for example "cId=12", the name and the
    // reason.
    if (!sReport.isEmpty()) sReport += QChar(0);
    sReport += key + QLatin1Char('\t') + rs.Fields(QStringLiteral("Name")).AsText() + QLatin1Char('\t') + reason;
}

// An external object's file as the undo read it before changing anything.
struct UndoFile {
    int state = eaNotExternal;
    ObjectFileRecord record;
};
using UndoFiles = std::map<QString, UndoFile>;

// The prefix keeps a component and a template with the same Id apart: "cId=5" and "tId=5". The
// keys have to match those of ReplacedCode.
QString keyOf(dao::Recordset& rs) {
    return (rs.Name() == QLatin1String("Components") ? QStringLiteral("cId=") : QStringLiteral("tId=")) +
           rs.Fields(QStringLiteral("Id")).AsText();
}

// Reads the files of the external objects the last replace-all changed, so that no message
// of a damaged file comes up while the undo holds the project file.
void readUndoFiles(dao::Recordset& rs, const std::map<QString, QByteArray>& changed, UndoFiles& files) {
    if (modShared::IsRecordsetEmpty(rs)) return;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (!isExternal(rs)) continue;
        const QString key = keyOf(rs);
        if (!changed.count(key)) continue;
        // The entry is created even if the file then proves unreadable; its state records why.
        // undoTable takes a key found here as an external object.
        UndoFile& file = files[key];
        // Called without cache refresh and quietly, so it changes no row and shows no message for
        // an unusable file.
        GetObjectCode(rs, file.record, false, true, nullptr, file.state);
    }
}

// Why a row stays as it is, or "" when it may be restored.
QString leftOutReason(dao::Recordset& rs, const UndoFiles& files) {
    // Tested first, for internal and external rows alike.
    if (IsObjectLocked(rs, false, false)) return QStringLiteral("In use by another user");
    if (!isExternal(rs)) return QString();
    const auto it = files.find(keyOf(rs));
    // An external row without an entry was not read beforehand and is treated as if its file were
    // missing.
    switch (it == files.end() ? eaFileNotFound : it->second.state) {
        // Reading alone is not enough for the undo, which has to write the file back; eaReadWrite
        // falls to the default and may go on.
        case eaRead: return QStringLiteral("No write access");
        case eaWrite: return QStringLiteral("No read accesss");
        case eaFileNotFound: return QStringLiteral("External object not found");
        case eaInvalidFormat: return QStringLiteral("Invalid file format");
        case eaNoAccess: return QStringLiteral("No read/write access");
        default: return QString();
    }
}

// A restored external object whose file is written once the undo is committed.
struct UndoWrite {
    QString key, name, path;
    bool bComponent = false;
    ObjectFileRecord record;
};

// Restores the rows of one table inside the caller's transaction; False when a row could not
// be changed.
bool undoTable(dao::Recordset& rs, QString& sReport, const UndoFiles& files, std::vector<QString>& restored,
               std::vector<UndoWrite>& writes) {
    const auto& changed = objProject()->ReplacedCode();
    try {
        if (modShared::IsRecordsetEmpty(rs)) return true;
        const bool bComponent = rs.Name() == QLatin1String("Components");
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            // Only rows the last replace-all changed are restored.
            const QString key = keyOf(rs);
            const auto digest = changed.find(key);
            // Rows without a digest are passed over without a report line.
            if (digest == changed.end()) continue;
            const QString reason = leftOutReason(rs, files);
            if (!reason.isEmpty()) {
                appendReportLine(sReport, rs, reason);
                continue;
            }
            const auto file = files.find(key);
            const bool external = file != files.end();
            // For an external object the file counts, not the copy in the row, since the file can
            // be edited without the database noticing.
            const QString current = external ? file->second.record.Code : ReadMemoField(rs.Fields(QStringLiteral("Code")));
            // The digest was stored under this key for the replaced code. If the present code
            // gives another one, it was edited afterwards, and restoring the backup would lose
            // that edit.
            if (lvengine::EngineProject::CodeDigest(current) != digest->second) {
                appendReportLine(sReport, rs, QStringLiteral("Changed since Replace All"));
                continue;
            }
            // An empty backup (restored by an earlier undo) keeps the code.
            const QString backup = ReadMemoField(rs.Fields(QStringLiteral("CodeBackup")));
            if (backup.isEmpty()) continue;
            // Opens a level inside the one undoTables began: the depth goes from 1 to 2, and
            // UpdateRecord's commit brings it back to 1. On failure EditRecord has already rolled
            // its own level back.
            if (EditRecord(rs, true, 2, true, false) != LockRetryDone) return false;
            WriteMemoField(backup, rs.Fields(QStringLiteral("Code")));
            // Emptied in the same update as the restore, so a row cannot keep a backup that has
            // already been used.
            WriteMemoField(QString(), rs.Fields(QStringLiteral("CodeBackup")));
            if (UpdateRecord(rs, true, 2, false, false) != LockRetryDone) {
                // UpdateRecord has rolled back its level but leaves the edit pending.
                // CancelRecordEdit would also end the outer level, which belongs to undoTables.
                if (rs.EditMode() != 0) rs.CancelUpdate();
                return false;
            }
            // Only noted here: the digests may be dropped only once the outer transaction is
            // committed.
            restored.push_back(key);
            if (external) {
                UndoWrite write{key, rs.Fields(QStringLiteral("Name")).AsText(),
                                rs.Fields(QStringLiteral("ExternalFilename")).AsText(), bComponent, file->second.record};
                // The rest of the record stays as read from the file, so only the code changes
                // when it is written back.
                write.record.Code = backup;
                writes.push_back(write);
            }
        }
    } catch (const platform::Error&) {
        return false;
    }
    return true;
}

// The undo of the given tables in one transaction; the files are written after it.
bool undoTables(std::initializer_list<dao::Recordset*> tables, QString& sReport) {
    auto& changed = objProject()->ReplacedCode();
    UndoFiles files;
    for (dao::Recordset* rs : tables) readUndoFiles(*rs, changed, files);
    std::vector<QString> restored;
    std::vector<UndoWrite> writes;
    // Begun after the files are read, and the outer level for each row's own transaction: a
    // failure in any table takes back the rows restored before it.
    if (!BeginTransaction(true, 2)) return false;
    bool done = true;
    // After the first failure the remaining tables are skipped.
    for (dao::Recordset* rs : tables)
        if (done) done = undoTable(*rs, sReport, files, restored, writes);
    if (!done) {
        RollbackTransaction();
        return false;
    }
    // CommitTransaction has ended the level itself when it returns false, so no rollback follows.
    if (!CommitTransaction(nullptr, true, 2)) return false;
    // Without their digests these rows are ignored by the next undo.
    for (const QString& key : restored) changed.erase(key);
    for (UndoWrite& w : writes) {
        QString path = w.path;
        // The rows are already committed, so a failed write cannot take them back; it adds a
        // report line and the undo still returns true.
        if (!WriteObjectFileRecord(ResolveProjectPath(objProject().get(), nullptr, path), w.record, w.bComponent)) {
            if (!sReport.isEmpty()) sReport += QChar(0);
            sReport += w.key + QLatin1Char('\t') + w.name + QLatin1Char('\t') +
                       QStringLiteral("The external object could not be written");
        }
    }
    return true;
}

}  // namespace

// Returns the external file's code when it can be read and the row's cached code otherwise. For an
// external row record.bValid tells the caller which of the two it got; for an internal row record
// and state are left as they were passed in.
QString GetObjectCode(dao::Recordset& rs, ObjectFileRecord& record, bool bRefreshCache, bool bQuiet, QWidget* focusControl,
                      int& state, const lvengine::EngineProject* project) {
    const auto cached = [&] { return ReadMemoField(rs.Fields(QStringLiteral("Code"))); };
    RowChange change(rs);
    QString path;
    try {
        if (!isExternal(rs)) return cached();
        record.bValid = true;
        const vellumkit::VellumFileName file = externalFile(rs, path, project);
        bool bIsResource = false;
        // The access test gets its own copy, so path keeps the row's file name for the messages
        // below.
        QString stored = path;
        state = GetExternalAccessState(nullptr, stored, bIsResource);
        if (usable(state)) {
            record = ReadObjectFile(file, rs.Name() == QLatin1String("Components"));
            // A file that changed since its test is not taken for empty code.
            if (!record.bValid) return cached();
            // Without bRefreshCache the row is not touched, which lets the undo call this just to
            // read.
            if (!bRefreshCache) return record.Code;
            if (change.Edit() == LockRetryDone) {
                WriteMemoField(record.Code, rs.Fields(QStringLiteral("Code")));
                if (change.Update() == LockRetryDone) return record.Code;
            }
            // Leads to the handler below, which chooses the message from how far the row change
            // got. The user gets the cached code then, although the file was readable.
            throw platform::Error(platform::err::Internal, QStringLiteral("GlobalRoutines.GetObjectCode"),
                                  QStringLiteral("The code could not be stored."));
        }
        // The file was not read: callers take the row's fields.
        record.bValid = false;
        if (!bQuiet) {
            if (state == eaFileNotFound)
                frmMsgBoxExternal::ShowMessage(QStringLiteral("notfound"));
            else if (state == eaInvalidFormat)
                warn(QStringLiteral("The external file ") + path +
                     QStringLiteral(", is not a valid Lumivarde object. The cached information from the project database "
                                    "is used instead."));
            else
                frmMsgBoxExternal::ShowMessage(QStringLiteral("noaccess"));
            // Focus returns to the caller's control after the message box; a null control is
            // allowed.
            giveFocus(focusControl);
        }
        return cached();
    } catch (const platform::Error& e) {
        // Covers an error raised after the file was read, so that callers do not mix file fields
        // with the cached code returned at the end.
        record.bValid = false;
        if (e.number() == vellumkit::err::FileNotFound) {
            if (!bQuiet)
                warn(QStringLiteral("The file ") + path +
                     QStringLiteral(" cannot be found. Go to the properties and set the correct location.\r\nThe cached "
                                    "code will be displayed"));
        } else if (change.EditBegun()) {
            modShared::ShowOperationError(QStringLiteral("An error occured while getting this object's code."), e.description());
        } else if (change.Last() == LockRetryLocked) {
            ShowLockedMessage();
        } else {
            warn(change.Last() == LockRetryDeletedOrChanged ? QStringLiteral("This object was deleted by another process.")
                                                            : QStringLiteral("An error occured while storing the code."));
        }
    }
    // Reached after any handled error. This read is outside the try, so an error here goes to the
    // caller.
    return cached();
}

QString GetObjectCommentRTF(dao::Recordset& rs, bool& bResource, const lvengine::EngineProject* project) {
    const auto cached = [&] { return ReadMemoField(rs.Fields(QStringLiteral("CommentRTF"))); };
    // The table name is tested first, so IsExternal is not read from a Databases row.
    if (rs.Name() == QLatin1String("Databases") || !isExternal(rs)) return cached();
    QString path;
    const vellumkit::VellumFileName file = externalFile(rs, path, project);
    if (!usable(GetExternalAccessState(&rs, path, bResource))) return cached();
    // bResource, as it stands after the access test, chooses the file format and also tells the
    // caller which one it was.
    return bResource ? ReadResourceFile(file).CommentRTF
                     : ReadObjectFile(file, rs.Name() == QLatin1String("Components")).CommentRTF;
}

// Tries the sources in order: the bytes inside the external resource file, the image that file
// links to, then the row's own linked image or its Blob. A source that cannot be read falls
// through to the next, except that a row with a linked image does not fall back to its Blob.
QByteArray GetResourceData(dao::Recordset& rs, const lvengine::EngineProject* project) {
    if (isExternal(rs)) {
        QString path;
        const vellumkit::VellumFileName file = externalFile(rs, path, project);
        bool bIsResource = true;
        if (usable(GetExternalAccessState(nullptr, path, bIsResource))) {
            const ResourceFileRecord record = ReadResourceFile(file);
            if (record.bValid) {
                if (!record.ImageIsExternal) return record.Blob;
                QString location = record.Location;
                const QByteArray linked = ReadExternalFile(location, project);
                // An empty result is taken as unreadable, and the row's data is used instead.
                if (!linked.isEmpty()) return linked;
            }
        }
    }
    if (rs.Fields(QStringLiteral("ImageIsExternal")).AsBool()) {
        QString location = rs.Fields(QStringLiteral("Location")).AsText();
        return ReadExternalFile(location, project);
    }
    return ReadMemoBytes(rs.Fields(QStringLiteral("Blob")));
}

bool UndoReplacements(QString& sReport) {
    auto& project = projectObject();
    sReport.clear();
    // Templates and components share one transaction, so either both tables are restored or
    // neither is. The scan cursors are used and end up moved.
    return undoTables({project.TemplatesScan().get(), project.ComponentsScan().get()}, sReport);
}

// Does not clear sReport, unlike UndoReplacements: new lines are added to what the caller passes
// in.
bool UndoReplacementsInTable(dao::Recordset& rs, QString& sReport) { return undoTables({&rs}, sReport); }

}  // namespace GlobalRoutines

namespace MiscInterfaceFunctions {

// data works both ways: bytes passed in are shown as they are, and an empty array is filled from
// the row's Blob, so the caller holds the shown bytes afterwards.
void ShowResource(dao::Recordset* rs, platform::pictures::AnimatedPicture& picture,
                  platform::pictures::ScrollContainer* container, QByteArray& data, const QString&) {
    using platform::ui::Twips;
    try {
        if (data.isEmpty()) {
            if (!rs) {
                // With neither bytes nor a row the picture is hidden, while an empty Blob below
                // only clears it and leaves its visibility alone.
                picture.setVisible(false);
                return;
            }
            data = GlobalRoutines::ReadMemoBytes(rs->Fields(QStringLiteral("Blob")));
        }
        if (data.isEmpty()) {
            picture.Clear();
            return;
        }
        if (container) {
            // Scrolled back before the old picture goes, and again at the end once the new virtual
            // size is set.
            container->setVScrollValue(0);
            container->setHScrollValue(0);
        }
        picture.Clear();
        picture.SetData(data);
        picture.setVisible(true);
        picture.Play();
        if (container) {
            // The picture's size is known only after SetData. It comes in pixels and the container
            // wants twips, so 40 pixels become 40 times kFixedPerPixel.
            container->setVirtualWidth(picture.PictureWidth() * Twips::kFixedPerPixel);
            container->setVirtualHeight(picture.PictureHeight() * Twips::kFixedPerPixel);
            container->setSmallChange(150);
            container->setVScrollValue(0);
            container->setHScrollValue(0);
        }
    } catch (const platform::Error& e) {
        modShared::ShowOperationError(QStringLiteral("An error occurred while displaying the resource."), e.description());
    }
}

}  // namespace MiscInterfaceFunctions
