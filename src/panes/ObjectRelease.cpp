/*
 * Writes the pane of a template, component or resource back to its row, frees the row's edit lock
 * unless the object stays open, and copies losing code to a backup file. Menu commands reach
 * ReleaseCurrentObject, which finds the row by key and hands over to releaseTemplate or
 * releaseResource. Both seek the row, call EditRecord, change fields, call UpdateRecord and only
 * then write the external file. A missing row ends in deletedRow, other failures in failed; both
 * take the object out of use. The globals bObjectInUse and sObjectInUseKey and the taken fields
 * are shared with ObjectInUse and must change together.
 */
#include "panes/ObjectRelease.h"

#include "mainwindow/ProjectClosing.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/EditLocks.h"
#include "store/ExternalFiles.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectContent.h"
#include "store/ObjectFileRecord.h"
#include "store/ObjectFileRows.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace panes {

namespace {

using namespace MiscInterfaceFunctions;

const QString& kTitle = platform::ui::ProductTitle();
const QString kUnlockTool = QStringLiteral("mnuEditUnlockEditPane");
const QString kChangedQuestion = QStringLiteral(
    "Another user changed this object while you were editing probably due to synchronization latencies. Do you still "
    "want to save your code?");

void warn(const QString& text) { platform::ui::MsgBox(text, platform::ui::mb::Exclamation, kTitle); }
bool askYes(const QString& text, int icon) {
    return platform::ui::MsgBox(text, platform::ui::mb::YesNo | icon, kTitle) == platform::ui::Yes;
}

QString text(dao::Recordset& rs, const char* field) { return rs.Fields(QLatin1String(field)).AsText(); }
QString memo(dao::Recordset& rs, const char* field) { return GlobalRoutines::ReadMemoField(rs.Fields(QLatin1String(field))); }
QString holderOf(dao::Recordset& rs) { return text(rs, "UserProcessId"); }
// An empty UserProcessId means nobody holds the row, so it counts as free and not as another
// run's. This run's own lock is told by its session id.
bool anotherRunHolds(dao::Recordset& rs) {
    const QString holder = holderOf(rs);
    return !holder.isEmpty() && holder != objApplicationSettings->sSessionId;
}

// A width or height as the row stores it: empty for none, else a whole number 0 to 32767.
bool sizeValue(const QString& text, QVariant& value) {
    // " 120 " gives 120 and blank text gives a null QVariant, both accepted; "12.5", "-1" and
    // "32768" are refused. On refusal value is left as it was, so callers must look at the result
    // before using it.
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        value = QVariant();
        return true;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 0 || n > 32767) return false;
    value = n;
    return true;
}

// The row's external file, resolved against the project folder.
vellumkit::VellumFileName externalFile(dao::Recordset& rs, QString& path) {
    const vellumkit::VellumFileName stored(text(rs, "ExternalFilename"));
    return ResolveProjectPath(GlobalRoutines::objProject().get(), &stored, path);
}

// Changes only the fields of the open edit: it must stand between EditRecord and UpdateRecord, and
// the row is free for others once the update has gone through.
void clearLock(dao::Recordset& rs) {
    rs.Fields(QStringLiteral("UserProcessId")).setValue(QString());
    rs.Fields(QStringLiteral("UserName")).setValue(QString());
}

void showUser(IPaneHost& host, dao::Recordset& rs) {
    const QString user = text(rs, "UserName");
    host.SetUserPanel(user.isEmpty() ? QStringLiteral("Not edited") : QStringLiteral("Edited by ") + user + QLatin1Char(' '));
}

// Clears the in-progress mark at every way out.
struct ReleaseMark {
    explicit ReleaseMark(bool& flag) : flag(flag) { flag = true; }
    ~ReleaseMark() { flag = false; }
    bool& flag;
};

}  // namespace

// Uses the first entry of the engine's error list, so it has to be called before other database
// work replaces that list. With an empty list the general sentence stands alone.
QString ObjectRelease::FailedWriteMessage() {
    // The store layer's reason for the write that failed (a full disk, a read-only file).
    const auto& errors = dao::Engine().Errors();
    return QStringLiteral("An error occured while releasing this object.") +
           (errors.empty() ? QString() : QStringLiteral("\r\n") + errors.front().description());
}

// Returns the path of the copy, or an empty string when no folder took it; the user is told either
// way. The id in front of the name keeps objects of the same name apart: id 12 and name "a/b" give
// "12-a_b.txt", and a second copy "12-a_b (2).txt".
QString ObjectRelease::BackupCode(const QString& sCode, int lId, const QString& sName) {
    QString projectFolder;
    if (const auto& project = GlobalRoutines::objProject()) projectFolder = project->ProjectFolder();
    // A name that is no file name still gives a file.
    QString name = sName;
    for (QChar& c : name)
        if (c < QChar(32) || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
    const QByteArray bytes = sCode.toUtf8();
    // The project folder first; where it takes no file (full, read-only) the user's temporary
    // folder, then the home folder. A copy that could not be written whole is removed.
    QStringList folders{projectFolder};
    // The file name is appended directly to the folder, so each fallback gets its closing
    // separator first. This also lets contains() spot a project folder that is itself the
    // temporary or home folder, which is then not tried twice.
    for (const QString& other : {QDir::tempPath(), QDir::homePath()}) {
        const QString withSeparator = other.endsWith(QLatin1Char('/')) ? other : other + QLatin1Char('/');
        if (!other.isEmpty() && !folders.contains(withSeparator)) folders << withSeparator;
    }
    QStringList failures;
    for (const QString& folder : folders) {
        const QString base = folder + QString::number(lId) + QLatin1Char('-') + name;
        QString path = base + QStringLiteral(".txt");
        // An earlier copy is never replaced.
        for (int n = 2; QFileInfo::exists(path); ++n)
            path = base + QStringLiteral(" (") + QString::number(n) + QStringLiteral(").txt");
        QFile file(path);
        // NewOnly makes the open fail if another process creates the same file after the exists()
        // test, so its copy is not overwritten; the next folder is tried instead.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            failures << path + QStringLiteral(": ") + file.errorString();
            continue;
        }
        // The steps stop at the first failure: a full write into Qt's buffer, the flush to the
        // system, then fsync to get the bytes onto the disk. A full disk may show up only in the
        // later steps, so the write count alone would not prove a whole copy.
        const bool whole = file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
        // Taken before close(), which could change errno. QFile knows of a failed write or flush,
        // but fsync goes past it and leaves its reason in errno only.
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : QString::fromLocal8Bit(std::strerror(errno));
        file.close();
        if (!whole) {
            QFile::remove(path);
            failures << path + QStringLiteral(": ") + reason;
            continue;
        }
        platform::ui::MsgBox(QStringLiteral("A copy of the code can be found in: ") + QFileInfo(path).absoluteFilePath(),
                             platform::ui::mb::Information, kTitle);
        return path;
    }
    warn(QStringLiteral("A copy of the code could not be written to: ") + failures.join(QStringLiteral("\r\n")));
    return {};
}

// The result tells whether the release or save went through. bSaveOut, when given, receives the
// final save decision, which becomes false if the user chooses to keep the other version of a
// template.
bool ObjectRelease::ReleaseCurrentObject(bool bKeepOpen, bool bSaveIn, bool* bSaveOut) {
    bool bSave = bSaveIn;
    struct Out {
        bool& save;
        bool* out;
        // Runs at every return, so the caller gets the decision even when the release fails or is
        // refused.
        ~Out() {
            if (out) *out = save;
        }
    } out{bSave, bSaveOut};
    // Message boxes and node clicks during a release can lead back here. The inner call reports
    // success and leaves the work to the outer one.
    if (m_inProgress) return true;
    // With nothing in use the object shown in the pane is meant. This lets a lock left on a row be
    // released although this run never took it.
    const QString key = bObjectInUse ? sObjectInUseKey : m_host.SubSpace() == 2 ? m_host.ResourceTag() : m_host.CodeTag();
    const auto rs = MainCursorOfKey(key);
    if (!rs) return false;
    const bool resource = key.startsWith(QLatin1String("pId="));
    if (resource && bSave) {
        // Refused before anything changes: the object stays in use with what was typed.
        QVariant width, height;
        if (!sizeValue(m_host.ResourceWidth(), width) || !sizeValue(m_host.ResourceHeight(), height)) {
            warn(QStringLiteral("The width and the height must be whole numbers from 0 to 32767."));
            return false;
        }
    }
    // Set only after the early returns, and before CancelUnlock, which is the first step that
    // changes something.
    ReleaseMark guard(m_inProgress);
    if (!bKeepOpen) m_inUse.CancelUnlock(false);
    return resource ? releaseResource(bKeepOpen, bSave, key, rs) : releaseTemplate(bKeepOpen, bSave, key, rs);
}

// bSave is a reference because the answer to the question below can turn a save into a release
// without one; the caller then passes that on through bSaveOut.
bool ObjectRelease::releaseTemplate(bool bKeepOpen, bool& bSave, const QString& key,
                                    const std::shared_ptr<dao::Recordset>& rs) {
    const int id = IdOfKey(key);
    const bool component = key.startsWith(QLatin1String("cId="));
    // Read before the loop, so that each round compares, saves and backs up the same code.
    const QString paneCode = m_host.CodeText();
    QString name = m_inUse.Taken().key == key ? m_inUse.Taken().name : QString();
    bool backedUp = false;
    bool editing = false;
    int lockResult = LockRetryDone;
    try {
        // A deleted row leaves nowhere to save to, so the pane's code goes to a backup file, but
        // only when a save was wanted.
        if (!SeekExistingRecord(*rs, id, false)) return deletedRow(key, false, bSave ? paneCode : QString());
        name = text(*rs, "Name");
        QString stored;
        // Asked again when the row changes while the user answers.
        for (int round = 0;; ++round) {
            ObjectFileRecord record;
            int access = 0;
            stored = GlobalRoutines::GetObjectCode(*rs, record, false, false, nullptr, access);
            // The row can vanish while its code is being fetched, and the fields read next need a
            // current row.
            if (!SeekExistingRecord(*rs, id, false)) return deletedRow(key, false, bSave ? paneCode : QString());
            const QString cachedCode = memo(*rs, "Code");
            const QString holder = holderOf(*rs);
            // Asked only for an object in use. A release of one that is merely shown is meant to
            // clear another run's lock, after the user has confirmed it.
            if (bObjectInUse && anotherRunHolds(*rs)) {
                // Another run took the lock after a release here: nothing is written over it.
                GlobalRoutines::IsObjectLocked(*rs, true, false);
                if (bSave) BackupCode(paneCode, id, name);
                return failed(-2, *rs, false, true, {}, id, name);
            }
            const TakenFields& taken = m_inUse.Taken();
            const QString storedRTF = memo(*rs, "CommentRTF");
            const QString storedDescription = text(*rs, "Description");
            // Compares the row with the fields taken when the object came into use, not with the
            // pane, because a pane that differs may just hold this user's edits. The key must
            // match, or the fields of another object would be compared.
            const bool changedSince = bObjectInUse && taken.key == key &&
                                      (stored != taken.code || storedRTF != taken.commentRTF ||
                                       storedDescription != taken.description);
            // Comments and description count only when the row changed since it was taken;
            // otherwise a difference there is the user's own edit and needs no question.
            const bool paneDiffers = stored != paneCode || (changedSince && (storedRTF != m_host.CommentsRTF() ||
                                                                             storedDescription != m_host.Description()));
            // Taken "A", stored "C" and pane "B" lead to the question. Yes backs up "C" and saves
            // "B"; No backs up "B" and puts "C" back into the pane. If stored and pane are both
            // "B" and the comments agree, nothing would be lost and no question is put.
            if (bSave && paneDiffers && (!GlobalRoutines::IsObjectLocked(*rs, false, true) || changedSince)) {
                // The version that loses goes to a backup file.
                if (askYes(kChangedQuestion, platform::ui::mb::Question)) {
                    if (stored != paneCode) BackupCode(stored, id, name);
                } else {
                    // Stays false in later rounds, so a No is asked only once, while a Yes is
                    // asked again if the row changes once more. backedUp keeps failed() from
                    // writing a second copy.
                    bSave = false;
                    if (bObjectInUse && stored != paneCode) BackupCode(paneCode, id, name);
                    backedUp = true;
                }
            }
            // The edit starts only after the answer, so the row is not held while a message box
            // waits for the user.
            lockResult = EditRecord(*rs, true, 2, true, true);
            if (lockResult != LockRetryDone) return failed(lockResult, *rs, false, backedUp || !bSave, {}, id, name);
            editing = true;
            // The row as committed now: changed meanwhile, the question is put again.
            if (memo(*rs, "Code") == cachedCode && holderOf(*rs) == holder) break;
            CancelRecordEdit(*rs);
            editing = false;
            // Rounds 0, 1 and 2 are tried. A row that has changed during all three is reported as
            // locked instead of asking for ever.
            if (round == 2) return failed(LockRetryLocked, *rs, false, backedUp || !bSave, {}, id, name);
        }
        // Part of the same edit as the new text, so one UpdateRecord both stores the text and
        // frees the row. No other run can find the row free with the old text in it.
        if (!bKeepOpen) clearLock(*rs);
        vellumkit::VellumFileName file;
        QString path;
        bool prepared = false;
        // What the row will hold after a save. With bKeepOpen it becomes the new taken version,
        // without which the next save would see this run's own changes as someone else's.
        TakenFields kept{key, name, paneCode, m_host.CommentsRTF(), m_host.Description(), {}, {}, {}};
        if (bSave) {
            GlobalRoutines::WriteMemoField(kept.commentRTF, rs->Fields(QStringLiteral("CommentRTF")));
            rs->Fields(QStringLiteral("Description")).setValue(kept.description);
            GlobalRoutines::WriteMemoField(m_host.CommentsText(), rs->Fields(QStringLiteral("Comment")));
            GlobalRoutines::WriteMemoField(paneCode, rs->Fields(QStringLiteral("Code")));
            if (rs->Fields(QStringLiteral("IsExternal")).AsBool()) {
                // Only resolves the path here; the file is written after the row has been updated,
                // so a failed update leaves the file untouched.
                file = externalFile(*rs, path);
                prepared = true;
            } else {
                rs->Fields(QStringLiteral("ExternalFilename")).setValue(QString());
            }
        } else {
            // Without a save the pane goes back to the stored version, and kept follows it, so
            // pane, row and taken fields agree again.
            kept = {key, name, stored, memo(*rs, "CommentRTF"), text(*rs, "Description"), {}, {}, {}};
            m_host.setCodeText(stored);
            m_host.setCommentsRTF(kept.commentRTF);
            m_host.setDescription(kept.description);
            GlobalRoutines::WriteMemoField(stored, rs->Fields(QStringLiteral("Code")));
        }
        // The pane is locked before the update gives the row away, so nothing more can be typed
        // into an object that another run may already hold.
        if (!bKeepOpen) {
            bObjectInUse = false;
            sObjectInUseKey.clear();
            m_inUse.LockInput();
            m_host.EnableTemplateTextButtons();
            m_host.EnableMenu(QStringLiteral("mnuFileReleaseWithoutSave"), false);
            m_host.EnableMenu(QStringLiteral("mnuFileSaveCurrentObject"), false);
        }
        lockResult = UpdateRecord(*rs, true, 2, false, true);
        if (lockResult != LockRetryDone) return failed(lockResult, *rs, false, backedUp || !bSave, {}, id, name);
        // The row is stored by now, so a file that cannot be written gives a warning and the
        // release still counts as done.
        if (prepared && !GlobalRoutines::WriteObjectFile(*rs, file, component, false))
            warn(QStringLiteral("The external object ") + path + QStringLiteral(" could not be written."));
        if (component)
            m_host.ModifyComponent(name, rs->Fields(QStringLiteral("IsExternal")).AsBool(), memo(*rs, "Parameters"),
                                   text(*rs, "Description"), id);
        showUser(m_host, *rs);
        if (bKeepOpen)
            m_inUse.setTaken(std::move(kept));
        else
            m_inUse.clearTaken();
        return true;
    } catch (const std::exception&) {
        // editing tells whether EditRecord had succeeded, and with it whether there is an open
        // edit to cancel.
        return failedByException(*rs, false, editing, backedUp || !bSave, IdOfKey(key), name);
    }
}

// Works like releaseTemplate but puts no question and makes no backup, since there is no code to
// lose; that is why failed() is told backedUp is true throughout.
bool ObjectRelease::releaseResource(bool bKeepOpen, bool bSave, const QString& key,
                                    const std::shared_ptr<dao::Recordset>& rs) {
    const int id = IdOfKey(key);
    int lockResult = LockRetryDone;
    bool editing = false;
    try {
        if (!SeekExistingRecord(*rs, id, false)) return deletedRow(key, true, {});
        lockResult = EditRecord(*rs, true, 2, true, true);
        if (lockResult != LockRetryDone) return failed(lockResult, *rs, true, true, {}, id, {});
        editing = true;
        if (bObjectInUse && anotherRunHolds(*rs)) {
            // The edit is given up before the message about the other run's lock, so the row is
            // not held while that box is open.
            CancelRecordEdit(*rs);
            GlobalRoutines::IsObjectLocked(*rs, true, false);
            return failed(-2, *rs, true, true, {}, id, {});
        }
        if (!bKeepOpen) clearLock(*rs);
        vellumkit::VellumFileName file;
        QString path;
        bool prepared = false;
        if (bSave) {
            QVariant width, height;
            // The results can be ignored: ReleaseCurrentObject has already refused a save with
            // sizes that do not parse. Empty text stores null.
            sizeValue(m_host.ResourceWidth(), width);
            sizeValue(m_host.ResourceHeight(), height);
            GlobalRoutines::WriteMemoField(m_host.ResourceCommentsRTF(), rs->Fields(QStringLiteral("CommentRTF")));
            GlobalRoutines::WriteMemoField(m_host.ResourceCommentsText(), rs->Fields(QStringLiteral("Comment")));
            rs->Fields(QStringLiteral("Tooltip")).setValue(m_host.ResourceTooltip());
            rs->Fields(QStringLiteral("Width")).setValue(width);
            rs->Fields(QStringLiteral("Height")).setValue(height);
            if (rs->Fields(QStringLiteral("IsExternal")).AsBool()) {
                file = externalFile(*rs, path);
                prepared = true;
            } else {
                rs->Fields(QStringLiteral("ExternalFilename")).setValue(QString());
            }
        }
        if (!bKeepOpen) {
            m_inUse.LockResourceInput();
            bObjectInUse = false;
            sObjectInUseKey.clear();
            m_host.EnableMenu(QStringLiteral("mnuFileReleaseWithoutSave"), false);
            m_host.EnableMenu(QStringLiteral("mnuFileSaveCurrentObject"), false);
        }
        lockResult = UpdateRecord(*rs, true, 2, false, true);
        if (lockResult != LockRetryDone) return failed(lockResult, *rs, true, true, {}, id, {});
        if (prepared && !GlobalRoutines::WriteResourceFile(*rs, file, false))
            warn(QStringLiteral("The external object ") + path + QStringLiteral(" could not be written."));
        showUser(m_host, *rs);
        if (!bKeepOpen) m_inUse.clearTaken();
        return true;
    } catch (const std::exception&) {
        return failedByException(*rs, true, editing, true, id, {});
    }
}

// Takes the object out of use and its node out of the tree, and returns false for the caller to
// pass on. An empty backup means there is nothing to keep, as with resources and releases without
// save.
bool ObjectRelease::deletedRow(const QString& key, bool resource, const QString& backup) {
    // A copy, not a reference: clearTaken() below empties the original, while the name is still
    // needed for the backup file.
    const TakenFields taken = m_inUse.Taken();
    bObjectInUse = false;
    sObjectInUseKey.clear();
    m_inUse.clearTaken();
    if (!backup.isEmpty()) BackupCode(backup, IdOfKey(key), taken.key == key ? taken.name : QString());
    warn(QStringLiteral("This object was deleted by another process."));
    if (resource)
        m_inUse.LockResourceInput();
    else
        m_inUse.LockInput();
    // The node goes first, so that the click shows whatever the tree has selected after the
    // removal and not the deleted object.
    if (m_host.NodeExists(key)) m_host.RemoveNode(key);
    m_host.ClickSelectedNode();
    return false;
}

// To be called from within a catch block, because current_exception() is null elsewhere. The error
// is read before CancelRecordEdit, which may itself run into database errors.
bool ObjectRelease::failedByException(dao::Recordset& rs, bool resource, bool editing, bool backedUp, int id,
                                      const QString& name) {
    const platform::Error error = platform::errorFromException(std::current_exception());
    if (editing) CancelRecordEdit(rs);
    // Another process holding the database reads as its lock, not as a broken row.
    if (ClassOfError(error.number()) == DaoLockErrors::Locked) return failed(LockRetryLocked, rs, resource, backedUp, {}, id, name);
    return failed(-1, rs, resource, backedUp, error.description(), id, name);
}

// Common end of a release that did not go through; it returns false so that callers can return its
// result. lockResult is a LockRetry code, -2 when another run's lock has already been reported, or
// -1 for an exception, whose description is then shown.
bool ObjectRelease::failed(int lockResult, dao::Recordset& rs, bool resource, bool backedUp, const QString& description,
                           int id, const QString& name) {
    (void)rs;
    // Read before the pane is locked and before a click on a node can fill it with something else,
    // so the backup holds the code as it stood at the failure.
    const QString code = m_host.CodeText();
    bObjectInUse = false;
    sObjectInUseKey.clear();
    m_inUse.clearTaken();
    if (resource)
        m_inUse.LockResourceInput();
    else
        m_inUse.LockInput();
    const auto backupNow = [&] {
        // Skipped for resources, and when the caller has made a copy already or no save was
        // wanted.
        if (!resource && !backedUp) BackupCode(code, id, name);
    };
    switch (lockResult) {
        case -2: break;  // another run's lock, already said
        case LockRetryDeletedOrChanged:
            backupNow();
            warn(QStringLiteral("This object was deleted by another process."));
            m_host.ClickSelectedNode();
            break;
        case LockRetryLocked:
            ShowLockedMessage();
            backupNow();
            break;
        case LockRetryFailed:
            // The message comes before the backup, as FailedWriteMessage reads the engine's errors
            // of the write that just failed.
            warn(FailedWriteMessage());
            backupNow();
            break;
        default:
            warn(QStringLiteral("An error occured while releasing this object.\r\n") + description);
            backupNow();
            break;
    }
    return false;
}

void ObjectRelease::FileReleaseCurrent() {
    if (!askYes(QStringLiteral("Are you sure you want to release this object? You must be certain that this particular "
                               "object is currently not being edited by another user."),
                platform::ui::mb::Information))
        return;
    // Saves as well as frees. If nothing is in use it works on the object shown, so the lock it
    // clears may belong to another run; hence the warning above.
    ReleaseCurrentObject(false, true);
    m_host.FocusCode();
}

void ObjectRelease::FileReleaseWithoutSave() {
    if (!askYes(QStringLiteral("Are you sure you want to do this? You will lose all changes made in this object."),
                platform::ui::mb::Question))
        return;
    // With bSave false a template's pane is refilled from the stored row, which is how the user's
    // changes are dropped.
    ReleaseCurrentObject(false, false);
    m_host.FocusCode();
}

void ObjectRelease::FileReleaseAll() {
    if (!askYes(QStringLiteral("Are you sure you want to release all objects? You must be certain not a single object "
                               "is currently being edited by another user."),
                platform::ui::mb::Information))
        return;
    // This run's object is released first, so that its text is saved in the usual way before the
    // locks are cleared in bulk.
    if (bObjectInUse) ReleaseCurrentObject(false, true);
    MiscInterfaceFunctions::ReleaseAllObjects();
    m_host.SetUserPanel(QStringLiteral("Not edited"));
}

void ObjectRelease::EditUnlockEditPane() {
    if (auto* engine = m_host.Engine(); engine && engine->IsRunning()) {
        warn(QStringLiteral("This object cannot be edited because the publication engine is running."));
        // The tool's state is put back to 0, or it would show an unlocked pane although nothing
        // was taken into use.
        m_host.SetMenuState(kUnlockTool, 0);
        return;
    }
    // The state read here is the one wanted: 1 takes the selected object into use and falls back
    // to 0 if that fails, anything else saves and releases it.
    if (m_host.MenuState(kUnlockTool) == 1) {
        if (!m_inUse.UseSelectedObject(UnlockPane)) m_host.SetMenuState(kUnlockTool, 0);
    } else {
        ReleaseCurrentObject(false, true);
    }
}

}  // namespace panes
