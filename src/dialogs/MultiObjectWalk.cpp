/*
 * Applies one set of property values, or a deletion, to the ticked templates, components or
 * resources, one row at a time in id order. ApplyMultipleProperties scans the rows once to ask its
 * questions, then walks them again: it plans a row, opens it, changes it, stores it, and only then
 * writes or removes its files. Rows whose lock fields name another session are passed over and
 * reported once after the walk, while a failed edit or save ends the run without undoing earlier
 * rows. CheckExportFolder is a separate step that ApplyMultipleProperties does not run itself.
 */
#include "dialogs/MultiObjectWalk.h"

#include "dialogs/CustomProperties.h"
#include "dialogs/MultiObjectRules.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineParameterList.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/vellumkit/VellumErrors.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/EditLocks.h"
#include "store/ExternalFiles.h"
#include "store/FolderPaths.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectFileRows.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "store/LookupLists.h"
#include "store/modShared.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

namespace dialogs {

namespace MIF = MiscInterfaceFunctions;
using namespace platform::ui;
using vellumkit::VellumUtility;

namespace {

const QString kUserProcessId = QStringLiteral("UserProcessId");
const QString kUserName = QStringLiteral("UserName");
const QString kCannotMakeFolder = QStringLiteral("Cannot make this directory, please specify another.");
const QString kUpdateFailed = QStringLiteral("An error occured while updating.");

QString text(dao::Recordset& rs, const char* field) { return rs.Fields(QString::fromLatin1(field)).AsText(); }
void set(dao::Recordset& rs, const char* field, const QVariant& value) {
    rs.Fields(QString::fromLatin1(field)).setValue(value);
}
// Usable only inside a catch block, because it asks for the exception being handled at that
// moment; the same holds for numberOfCurrent.
QString describeCurrent() { return platform::errorFromException(std::current_exception()).description(); }
int numberOfCurrent() { return platform::errorFromException(std::current_exception()).number(); }
void warn(const QString& message) { MsgBox(message, mb::Exclamation, ProductTitle()); }
void inform(const QString& message) { MsgBox(message, mb::Information, ProductTitle()); }
bool askYes(const QString& question) { return MsgBox(question, mb::YesNo | mb::Question, ProductTitle()) == Yes; }

std::shared_ptr<dao::Recordset> lookupCursor(MultiKind kind) {
    auto& project = GlobalRoutines::projectObject();
    switch (kind) {
    case MultiKind::Templates: return project.TemplatesLookup();
    case MultiKind::Components: return project.ComponentsLookup();
    case MultiKind::Resources: return project.ResourcesLookup();
    }
    return {};
}

// Calls body with the id of every row in id order; the body may move the cursor. False from
// the body stops the walk.
template <typename Body>
void forEachRow(dao::Recordset& rs, Body body) {
    const QString byId = QStringLiteral("IndexId");
    rs.setIndex(byId);
    if (modShared::IsRecordsetEmpty(rs)) return;
    for (;;) {
        // The id is taken before the body runs, since afterwards the cursor may stand elsewhere or
        // the row may be gone.
        const std::int32_t id = rs.Fields(QStringLiteral("Id")).AsLong();
        if (!body(id)) return;
        // Setting the index drops the cursor's prepared moves: only when a routine changed it.
        if (rs.Index() != byId) rs.setIndex(byId);
        // Seeking past the id, instead of moving on from the current row, survives a deletion:
        // with rows 3, 7 and 9, removing 7 still leads from 7 to 9.
        rs.Seek(QStringLiteral(">"), {id});
        if (rs.NoMatch()) return;
    }
}

// Publication scripts are not the template dialog's.
bool ofKind(dao::Recordset& rs, MultiKind kind) {
    return kind != MultiKind::Templates || rs.Fields(QStringLiteral("Type")).AsLong() != 1;
}

// Another run's lock, or one that cannot be read.
bool lockedElsewhere(dao::Recordset& rs) {
    try {
        const QString holder = rs.Fields(kUserProcessId).AsText();
        // An empty holder means a free row, and a lock held by this session does not count as
        // foreign.
        return !holder.isEmpty() && holder != objApplicationSettings->sSessionId;
    } catch (const std::exception&) {
        return true;
    }
}

QString exportRoot(const MultiValues& values) {
    return CleanExportFolder(values.exportFolder, GlobalRoutines::projectObject().ProjectFolder());
}

// Opens the current row in an edit of its own and tests its lock inside it. Done, locked
// (the row passed over: the edit is cancelled) or the failure of the edit.
enum class RowEdit { Open, Locked, Failed };
RowEdit openRow(dao::Recordset& rs, int& result) {
    // On a Locked return, result still holds LockRetryDone from this call, so callers must test
    // the returned RowEdit before they look at result.
    result = MIF::EditRecord(rs, true, 2, true, false);
    if (result != MIF::LockRetryDone) return RowEdit::Failed;
    if (lockedElsewhere(rs)) {
        MIF::CancelRecordEdit(rs);
        return RowEdit::Locked;
    }
    // The lock fields join the stored row's test: a lock taken before the save fails it.
    rs.Fields(kUserProcessId).setValue(rs.Fields(kUserProcessId).Value());
    rs.Fields(kUserName).setValue(rs.Fields(kUserName).Value());
    return RowEdit::Open;
}

// A save that failed because another run took the row's lock meanwhile.
bool takenMeanwhile(dao::Recordset& rs, std::int32_t id) {
    try {
        // This moves the cursor back to the row. A row that no longer exists gives false, which
        // lets the callers tell a deletion from a lock.
        return MIF::SeekExistingRecord(rs, id, false) && lockedElsewhere(rs);
    } catch (const std::exception&) {
        return false;
    }
}

void showRowFailure(int result, const MultiKindInfo& info) {
    if (result == MIF::LockRetryDeletedOrChanged)
        warn(QStringLiteral("Some objects were deleted by another process."));
    else if (result == MIF::LockRetryLocked)
        inform(QStringLiteral("Not all %1 could be updated; some were in use by other users.").arg(info.plural));
    else
        warn(kUpdateFailed);
}

// What becomes of one ticked row's files, decided before its edit.
struct RowPlan {
    bool wasExternal = false;
    // Whether the fields that an external file also holds may be changed. Internal rows start as
    // true; for external rows the access state decides, and for those staying external also
    // whether the file could be read.
    bool writable = false;
    int state = eaNotExternal;
    bool makeInternal = false;
    // Holds the user's answer for this row; it is acted on only after the row has been stored as
    // internal.
    bool deleteOldFile = false;
    QString oldFile;
    // The text as stored in the row, kept apart from oldFile, which is the path used for file
    // access. undoExport puts this text back.
    QString oldExternalFilename;
    bool exportNew = false;
    QString newFile;
    // True once the old file was read into a valid record. Only one of the two records below is
    // filled, depending on the kind.
    bool carry = false;
    ObjectFileRecord objectRecord;
    ResourceFileRecord resourceRecord;
    bool updateLocation = true;
};

// The pre-scan: which questions OK asks, asked once before any row is edited.
struct RunAnswers {
    // Both answers stay false when their question was not needed. For overwrite this means that a
    // file appearing after the scan is left alone.
    bool deleteFiles = false;
    bool overwrite = false;
    QHash<std::int32_t, QString> exportFiles;  // newly exported rows and their files
    QStringList unsafe;                        // names whose file would leave the export folder
};

RunAnswers askBeforeWalk(MultiKind kind, const MultiValues& values, const MultiSelection& selected,
                         dao::Recordset& rs) {
    RunAnswers answers;
    // No value means the external state is to stay as it is, so there is nothing to ask and the
    // scan is skipped.
    if (!values.external.has_value()) return answers;
    const MultiKindInfo& info = KindInfo(kind);
    const QString root = exportRoot(values);
    bool anyExternal = false;
    bool anyExisting = false;
    forEachRow(rs, [&](std::int32_t id) {
        QStringList folders;
        // A row locked during this scan gets no entry in exportFiles, so it is not exported later
        // even if its lock has gone by the time the second walk reaches it.
        if (!ofKind(rs, kind) || !selected(id, folders) || lockedElsewhere(rs)) return true;
        const bool wasExternal = rs.Fields(QStringLiteral("IsExternal")).AsBool();
        if (!*values.external) {
            anyExternal = anyExternal || wasExternal;
            return true;
        }
        // Objects that are already external keep their present file and are not moved to the
        // export folder.
        if (wasExternal) return true;
        const auto folder = ExportFolderFor(root, folders, values.subFolders);
        const auto file = folder ? ExportFileFor(*folder, text(rs, "Name"), info.extension) : std::nullopt;
        // Such a row is left out of the export only: the second walk still writes its other
        // properties, and its name appears in the closing message.
        if (!file) {
            answers.unsafe << text(rs, "Name");
            return true;
        }
        answers.exportFiles.insert(id, *file);
        anyExisting = anyExisting || QFile::exists(*file);
        return true;
    });
    // At most one of the two questions appears in a run, because anyExternal is set only when
    // objects become internal and anyExisting only when they become external.
    if (anyExternal) answers.deleteFiles = askYes(QStringLiteral("Delete all external files?"));
    if (anyExisting)
        answers.overwrite =
            askYes(QStringLiteral("One or more export files already exist. Do you want to overwrite them?"));
    return answers;
}

// Needs plan.oldFile to be set already, and must run before the row is edited, so that the edit
// can copy the record into the row.
void readFileRecord(MultiKind kind, RowPlan& plan) {
    const vellumkit::VellumFileName file(plan.oldFile);
    if (kind == MultiKind::Resources) {
        plan.resourceRecord = GlobalRoutines::ReadResourceFile(file);
        plan.carry = plan.resourceRecord.bValid;
    } else {
        plan.objectRecord = GlobalRoutines::ReadObjectFile(file, kind == MultiKind::Components);
        plan.carry = plan.objectRecord.bValid;
    }
    // A file whose content cannot be carried into the row is not rewritten.
    plan.writable = plan.carry;
}

// The content comes from the cursor's current row, so call this after the row was stored and while
// the cursor still stands on it. Callers treat false as a file that was not written.
bool writeFile(MultiKind kind, dao::Recordset& rs, const QString& path) {
    vellumkit::VellumFileName file(path);
    if (kind == MultiKind::Resources) return GlobalRoutines::WriteResourceFile(rs, file, false);
    return GlobalRoutines::WriteObjectFile(rs, file, kind == MultiKind::Components, false);
}

// A newly exported row whose file could not be written becomes internal again.
void undoExport(dao::Recordset& rs, std::int32_t id, const QString& oldExternalFilename) {
    try {
        // The row was already stored as external, so going back takes a second edit of its own. If
        // the row has disappeared or another session has locked it meanwhile, it is left as it
        // stands.
        if (!MIF::SeekExistingRecord(rs, id, false)) return;
        int result = 0;
        if (openRow(rs, result) != RowEdit::Open) return;
        set(rs, "IsExternal", false);
        set(rs, "ExternalFilename", oldExternalFilename);
        if (MIF::UpdateRecord(rs, true, 2, false, false) != MIF::LockRetryDone && rs.EditMode() != dao::dbEditNone)
            rs.CancelUpdate(dao::dbUpdateRegular);
    } catch (const std::exception&) {
        MIF::CancelRecordEdit(rs);
    }
}

}  // namespace

const MultiKindInfo& KindInfo(MultiKind kind) {
    // The three records are static, so the returned reference stays valid after the call and
    // callers may hold on to it.
    static const MultiKindInfo templates{QStringLiteral("templates"),
                                         QStringLiteral("Templates"),
                                         QStringLiteral("mapt"),
                                         QStringLiteral("tId="),
                                         QStringLiteral(".lmvt"),
                                         QStringLiteral("templates"),
                                         44};
    static const MultiKindInfo components{QStringLiteral("components"),
                                          QStringLiteral("Components"),
                                          QStringLiteral("mapc"),
                                          QStringLiteral("cId="),
                                          QStringLiteral(".lmvc"),
                                          QStringLiteral("components"),
                                          135};
    static const MultiKindInfo resources{QStringLiteral("resources"),
                                         QStringLiteral("Resources"),
                                         QStringLiteral("mapp"),
                                         QStringLiteral("pId="),
                                         QStringLiteral(".lmvr"),
                                         QStringLiteral("resources"),
                                         250};
    switch (kind) {
    case MultiKind::Templates: return templates;
    case MultiKind::Components: return components;
    case MultiKind::Resources: break;
    }
    return resources;
}

bool UpdateLocation(std::int32_t lId) {
    bool force = false;
    // Only the flag filled through the pointer matters here; the returned path is dropped. A
    // forced location gives false, meaning that the template's own path must not be replaced.
    GlobalRoutines::GetTemplateDefaultPath(lId, &force);
    return !force;
}

void WriteTemplateRowFields(dao::Recordset& rs, const MultiValues& values, bool bUpdateLocation, QString& report) {
    if (!values.location.isEmpty()) {
        // The old path is read before it is overwritten because the entered text may contain it:
        // "<location>\new" on a row with "out" stores "out\new". When the location is forced, the
        // same value goes into the report instead.
        const QString current = text(rs, "Path");
        if (bUpdateLocation) {
            set(rs, "Path", ReplaceToken(values.location, QStringLiteral("<location>"), current));
        } else {
            // Entries are separated by a null character, and within an entry a tab divides the
            // name from the path that was kept.
            if (!report.isEmpty()) report += QChar(0);
            report += text(rs, "Name") + QLatin1Char('\t') + current;
        }
    }
    if (!values.filename.isEmpty())
        set(rs, "Filename", ReplaceToken(values.filename, QStringLiteral("<filename>"), text(rs, "Filename")));
    // An optional without a value leaves its field untouched, which is how a grey box reaches this
    // function; false is a real value and is written.
    if (values.useDefaultExtension) {
        set(rs, "UseDefaultExtension", *values.useDefaultExtension);
        // The extension is written only when the default is switched off. Otherwise the row keeps
        // the one it had.
        if (!*values.useDefaultExtension) set(rs, "Extension", values.extension);
    }
    if (values.addParameters) set(rs, "AddParametersToFilename", *values.addParameters);
    if (values.expose) set(rs, "ExposeInExternalEngine", *values.expose);
}

void WriteFileHeldFields(dao::Recordset& rs, MultiKind kind, const MultiValues& values) {
    if (kind == MultiKind::Resources) return;
    if (kind == MultiKind::Templates && values.type) set(rs, "Type", *values.type);
    if (values.removeTabs) set(rs, "RemoveTabCrLf", *values.removeTabs);
    // Zero or less stands for no choice and leaves the stored syntax alone.
    if (values.defaultSyntax > 0) set(rs, "DefaultSyntax", static_cast<std::int16_t>(values.defaultSyntax));
    if (kind != MultiKind::Templates) return;
    if (values.isSecure) set(rs, "IsSecure", *values.isSecure);
    // The list starts empty when removeExisting is set, so the entered properties replace the
    // stored ones; otherwise they are merged into the stored ones. With removeExisting and no
    // entered properties, the field is cleared.
    lvengine::EngineParameterList list;
    if (!values.removeExisting)
        list.setText(GlobalRoutines::ReadMemoField(rs.Fields(QStringLiteral("CustomProperties"))));
    if (values.customProperties) MergeCustomProperties(list, *values.customProperties);
    GlobalRoutines::WriteMemoField(list.Text(), rs.Fields(QStringLiteral("CustomProperties")));
}

bool CheckExportFolder(const MultiValues& values) {
    // Comparing the optional itself lets both false and no value pass, since neither needs an
    // export folder.
    if (values.external != true) return true;
    const QString folder = exportRoot(values);
    if (folder.isEmpty()) {
        warn(QStringLiteral("Enter an export folder where external objects can be stored."));
        return false;
    }
    if (VellumUtility::FolderExists(folder)) return true;
    if (!askYes(QStringLiteral("The export folder does not exist, do you want to create it?"))) return false;
    try {
        VellumUtility::CreateFolderPath(folder);
    } catch (const std::exception&) {
        modShared::ShowErrorBox(kCannotMakeFolder);
        return false;
    }
    return true;
}

bool ApplyMultipleProperties(MultiKind kind, const MultiValues& values, const MultiSelection& selected,
                             QString& report) {
    const MultiKindInfo& info = KindInfo(kind);
    // The report covers this run only. After a failure it can still hold the entries of rows
    // stored before the run stopped.
    report.clear();
    bool lockedRows = false;
    bool accessWarned = false;
    // Set once the first row has been opened. The exception handler then adds the error
    // description to its message.
    bool edited = false;
    // Tells the exception handler whether there is a pending edit to cancel. It is true only
    // between a successful openRow and the return of UpdateRecord.
    bool editOpen = false;
    QStringList unwritten;
    // Declared outside the try block so that the handler can still reach the cursor; it stays null
    // if the lookup itself throws.
    std::shared_ptr<dao::Recordset> cursor;
    try {
        cursor = lookupCursor(kind);
        dao::Recordset& rs = *cursor;
        // The scan uses the same cursor as the walk and has to finish first, because the plan of
        // each row depends on its answers.
        const RunAnswers answers = askBeforeWalk(kind, values, selected, rs);
        unwritten = answers.unsafe;
        bool failed = false;
        forEachRow(rs, [&](std::int32_t id) {
            {
                if (!ofKind(rs, kind)) return true;
                QStringList folders;
                if (!selected(id, folders)) return true;
                // Templates: a row another run edits is passed over before its file is looked at.
                if (kind == MultiKind::Templates && lockedElsewhere(rs)) {
                    lockedRows = true;
                    return true;
                }
                RowPlan plan;
                plan.wasExternal = rs.Fields(QStringLiteral("IsExternal")).AsBool();
                plan.oldExternalFilename = text(rs, "ExternalFilename");
                plan.writable = !plan.wasExternal;
                if (plan.wasExternal) {
                    QString file = plan.oldExternalFilename;
                    bool isResource = false;
                    // The call gets a copy of the stored name, and oldFile is taken from that copy
                    // afterwards, while oldExternalFilename keeps the row's own text.
                    plan.state = GlobalRoutines::GetExternalAccessState(&rs, file, isResource);
                    plan.oldFile = file;
                    if ((plan.state == eaFileNotFound || plan.state == eaInvalidFormat || plan.state == eaNoAccess) &&
                        !accessWarned) {
                        accessWarned = true;
                        warn(
                            QStringLiteral("One or more external objects cannot be accessed due to either missing "
                                           "files, invalid format or no write access. \r\nThese objects will be "
                                           "ignored and not updated."));
                    }
                }
                // For components and resources the lock is tested after the file, so an
                // inaccessible file is warned about even when its row is then passed over.
                if (kind != MultiKind::Templates && lockedElsewhere(rs)) {
                    lockedRows = true;
                    return true;
                }
                plan.makeInternal = values.external == false;
                const bool staysExternal = plan.wasExternal && !plan.makeInternal;
                if (plan.wasExternal) {
                    if (plan.makeInternal) {
                        // The old file is not read on this path, so carry stays false and the row
                        // keeps its stored content under the new values.
                        plan.writable = GlobalRoutines::AccessStateAllowsWrite(plan.state);
                        plan.deleteOldFile = answers.deleteFiles;
                    } else if (plan.state == eaReadWrite) {
                        // The rewrite keeps what the file holds: read it before the edit.
                        readFileRecord(kind, plan);
                    } else {
                        // A file that is not open for reading and writing is not rewritten, so the
                        // fields it holds must not change in the row either, or the two would
                        // differ.
                        plan.writable = false;
                    }
                }
                if (values.external == true && !plan.wasExternal && answers.exportFiles.contains(id)) {
                    plan.newFile = answers.exportFiles.value(id);
                    // Existence is tested again because the file may have appeared since the scan.
                    // Without permission to overwrite, the row stays internal and its other
                    // properties are still written.
                    plan.exportNew = answers.overwrite || !QFile::exists(plan.newFile);
                    // The folder is made before the row is opened, so a failure here leaves no
                    // edit pending. The exception ends the whole run.
                    if (plan.exportNew)
                        VellumUtility::CreateFolderPath(vellumkit::VellumFileName(plan.newFile).Folder());
                }
                if (kind == MultiKind::Templates && !values.location.isEmpty())
                    plan.updateLocation = UpdateLocation(id);

                int result = 0;
                const RowEdit opened = openRow(rs, result);
                if (opened == RowEdit::Locked) {
                    lockedRows = true;
                    return true;
                }
                if (opened == RowEdit::Failed) {
                    showRowFailure(result, info);
                    failed = true;
                    return false;
                }
                editOpen = true;
                edited = true;
                // Collected per row and joined to the report only after the save, so a row that
                // could not be stored leaves no entry.
                QString rowReport;
                // The file's content goes into the row first and the entered values on top. In the
                // other order, the old content of the file would overwrite what the user entered.
                if (staysExternal && plan.carry) {
                    if (kind == MultiKind::Resources)
                        GlobalRoutines::ApplyResourceFileToRecord(rs, plan.resourceRecord, false);
                    else
                        GlobalRoutines::ApplyObjectFileToRecord(rs, plan.objectRecord, kind == MultiKind::Components,
                                                                false);
                }
                if (kind == MultiKind::Templates) WriteTemplateRowFields(rs, values, plan.updateLocation, rowReport);
                // A template that becomes internal gets these fields even if its old file was not
                // writable; components and resources need writable in that case too.
                if ((kind == MultiKind::Templates && plan.makeInternal) || plan.writable)
                    WriteFileHeldFields(rs, kind, values);
                if (plan.makeInternal) set(rs, "IsExternal", false);
                QString newExternalFilename;
                if (plan.exportNew) {
                    newExternalFilename = plan.newFile;
                    // The row stores this adjusted name, while plan.newFile keeps the path that
                    // writeFile uses after the save.
                    MIF::MakeProjectRelativePath(GlobalRoutines::objProject().get(), nullptr, newExternalFilename);
                    set(rs, "IsExternal", true);
                    set(rs, "ExternalFilename", newExternalFilename);
                }
                result = MIF::UpdateRecord(rs, true, 2, false, false);
                // Cleared before the result is examined, because a failed save is cleaned up right
                // below and needs no second cancel in the handler.
                editOpen = false;
                if (result != MIF::LockRetryDone) {
                    if (rs.EditMode() != dao::dbEditNone) rs.CancelUpdate(dao::dbUpdateRegular);
                    // A changed row may only mean that another session has just locked it. That
                    // case is passed over like an earlier lock, while a deleted or otherwise
                    // changed row ends the run.
                    if (result == MIF::LockRetryDeletedOrChanged && takenMeanwhile(rs, id)) {
                        lockedRows = true;
                        return true;
                    }
                    showRowFailure(result, info);
                    failed = true;
                    return false;
                }
                // The null separator is added only between rows, so the first entry has none in
                // front and the last none behind.
                if (!rowReport.isEmpty()) report += (report.isEmpty() ? QString() : QString(QChar(0))) + rowReport;

                // The row is stored: its files follow.
                if (plan.makeInternal && plan.wasExternal && plan.deleteOldFile && QFile::exists(plan.oldFile))
                    QFile::remove(plan.oldFile);
                // The rewrite follows the save so that the file receives the new values. If it
                // fails, the row keeps its changes and only the name is reported.
                if (staysExternal && plan.writable && !writeFile(kind, rs, plan.oldFile)) unwritten << text(rs, "Name");
                // Unlike a failed rewrite, a failed new export is taken back, since the row would
                // otherwise point to a file that was not written.
                if (plan.exportNew && !writeFile(kind, rs, plan.newFile)) {
                    unwritten << text(rs, "Name");
                    undoExport(rs, id, plan.oldExternalFilename);
                }
                // Pending window events are handled between rows, when no edit of this walk is
                // open.
                QCoreApplication::processEvents();
                return true;
            }
        });
        // The lambda has already shown its message, so the closing notes on locked rows and
        // unwritten files are left out.
        if (failed) return false;
    } catch (const std::exception&) {
        const QString description = describeCurrent();
        const int number = numberOfCurrent();
        if (cursor && editOpen) MIF::CancelRecordEdit(*cursor);
        // This error number gets the same message as a failure in CheckExportFolder, since
        // creating a row's subfolder can fail after the export folder itself was accepted.
        if (number == vellumkit::err::CannotCreateFolder)
            modShared::ShowErrorBox(kCannotMakeFolder);
        else if (edited)
            warn(kUpdateFailed + QStringLiteral("\r\n") + description);
        else
            warn(kUpdateFailed);
        return false;
    }
    if (lockedRows)
        inform(QStringLiteral("Not all %1 could be updated; some were in use by other users.").arg(info.plural));
    if (!unwritten.isEmpty())
        warn(QStringLiteral("The external object files of these objects could not be written:\r\n") +
             unwritten.join(QStringLiteral("\r\n")));
    return true;
}

bool DeleteMultipleObjects(MultiKind kind, const MultiSelection& selected) {
    const MultiKindInfo& info = KindInfo(kind);
    // A refusal returns false, just as a failure does, so the caller cannot tell the two apart.
    if (!askYes(QStringLiteral("Are you sure you want to delete the selected objects?"))) return false;
    bool lockedRows = false;
    bool deleted = false;
    std::shared_ptr<dao::Recordset> cursor;
    try {
        cursor = lookupCursor(kind);
        dao::Recordset& rs = *cursor;
        bool failed = false;
        forEachRow(rs, [&](std::int32_t id) {
            QStringList folders;
            if (!ofKind(rs, kind) || !selected(id, folders)) return true;
            // An early test that spares a locked row the opening of an edit; the test that counts
            // is the one in openRow.
            if (lockedElsewhere(rs)) {
                lockedRows = true;
                return true;
            }
            // The lock is tested again inside a transaction that then holds the row, and the
            // row goes in it.
            int result = 0;
            const RowEdit opened = openRow(rs, result);
            if (opened == RowEdit::Locked) {
                lockedRows = true;
                return true;
            }
            // Saving the row with its lock fields unchanged makes the store compare them, so a
            // lock taken since openRow shows up here, before the deletion. If opening failed,
            // result already holds the reason and this step is skipped.
            if (opened == RowEdit::Open) result = MIF::UpdateRecord(rs, true, 2, true, false);
            if (result == MIF::LockRetryDone) {
                result = MIF::DeleteRecord(rs, true, 2);
                if (result == MIF::LockRetryDone) {
                    // A commit that fails is turned into LockRetryFailed, so the row is not
                    // counted as deleted and the run ends with the general message.
                    if (!MIF::CommitTransaction(&rs, true, 2)) result = MIF::LockRetryFailed;
                } else {
                    // Takes back the save made just before, which belongs to the same transaction
                    // as the refused deletion.
                    MIF::RollbackTransaction();
                }
            } else if (rs.EditMode() != dao::dbEditNone) {
                // Reached when opening or saving failed with the edit still pending; it must be
                // dropped before the cursor seeks again.
                rs.CancelUpdate(dao::dbUpdateRegular);
            }
            if (result == MIF::LockRetryDeletedOrChanged) {
                if (takenMeanwhile(rs, id)) {
                    lockedRows = true;
                    return true;
                }
                // Another process deleted it first: it counts as deleted.
                if (!MIF::SeekExistingRecord(rs, id, false)) result = MIF::LockRetryDone;
            }
            // A lock reported by the store ends the run at once, whereas a lock seen in the row's
            // own fields only skips that row.
            if (result == MIF::LockRetryLocked) {
                inform(
                    QStringLiteral("Not all %1 could be deleted; some were in use by other users.").arg(info.plural));
                failed = true;
                return false;
            }
            // A row that another run changed but neither locked nor deleted also ends here,
            // because its code was not reset to LockRetryDone.
            if (result != MIF::LockRetryDone) {
                warn(kUpdateFailed);
                failed = true;
                return false;
            }
            // Also set for a row that another process removed first. The handler adds the error
            // description only once this is true.
            deleted = true;
            QCoreApplication::processEvents();
            return true;
        });
        if (failed) return false;
    } catch (const std::exception&) {
        const QString description = describeCurrent();
        // No flag tracks an open edit in this function, so the cancel is made whenever a cursor
        // exists.
        if (cursor) MIF::CancelRecordEdit(*cursor);
        warn(deleted ? kUpdateFailed + QStringLiteral("\r\n") + description : kUpdateFailed);
        return false;
    }
    // Passed-over rows do not make the run fail: after this note the result is still true.
    if (lockedRows)
        inform(QStringLiteral("Not all %1 could be delete; some were in use by other users.").arg(info.plural));
    return true;
}

}  // namespace dialogs
