// Replace All over the stored code of one object or of the whole project.
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/vellumkit/VellumUtility.h"
#include "search/SearchText.h"
#include "search/classSearchReplace.h"
#include "store/EditLocks.h"
#include "store/ExternalAccessState.h"
#include "store/ExternalFiles.h"
#include "store/LookupLists.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectContent.h"
#include "store/ObjectFileRows.h"
#include "store/ObjectFiles.h"
#include "store/ProjectObject.h"
#include "store/RowChange.h"

#include <algorithm>
#include <map>

namespace search {

// What was read from an external object's file before the transaction: how far the file can be
// accessed, and its contents. ReplaceTable takes the code from here and does not read the file
// again.
struct ExternalCode {
    int state = eaNotExternal;
    ObjectFileRecord record;
};

namespace {

using namespace MiscInterfaceFunctions;
namespace ui = platform::ui;

void inform(const QString& text) { ui::MsgBox(text, ui::mb::Information, ui::ProductTitle()); }
void warn(const QString& text) { ui::MsgBox(text, ui::mb::Exclamation, ui::ProductTitle()); }

QString countMessage(int count) {
    return QStringLiteral("The specified region has been searched. ") + QString::number(count) +
           QStringLiteral(" replacements were made.");
}

// The table is told by its name; what does not match is handled as templates or scripts.
bool isComponents(const dao::Recordset& rs) { return rs.Name().contains(QLatin1String("Components")); }

// Row 12 gives "cId=12" in the components table and "tId=12" in the others, so templates and
// scripts share one prefix. The same key finds the file in the map, marks the digest and names the
// object in the report.
QString keyOf(dao::Recordset& rs) {
    return (isComponents(rs) ? QStringLiteral("cId=") : QStringLiteral("tId=")) + rs.Fields(QStringLiteral("Id")).AsText();
}

void appendLine(QString& sList, const QString& key, const QString& name, const QString& reason) {
    // The separator goes before every entry but the first, so a list of one has none and an empty
    // string means nothing to report.
    if (!sList.isEmpty()) sList += QChar(0);
    sList += key + QLatin1Char('\t') + name + QLatin1Char('\t') + reason;
}

vellumkit::VellumFileName objectFile(dao::Recordset& rs) {
    QString path = rs.Fields(QStringLiteral("ExternalFilename")).AsText();
    return ResolveProjectPath(GlobalRoutines::objProject().get(), nullptr, path);
}

// Reads the files of the external objects of the recordset, so that no message of a damaged
// file can come up while the transaction holds the project file.
void readExternalFiles(dao::Recordset& rs, std::map<QString, ExternalCode>& files) {
    if (modShared::IsRecordsetEmpty(rs)) return;
    for (; !rs.Eof(); rs.MoveNext()) {
        try {
            // Rows that are not external get no entry in the map; their code is read from the
            // record later.
            if (!rs.Fields(QStringLiteral("IsExternal")).AsBool()) continue;
            ExternalCode& file = files[keyOf(rs)];
            GlobalRoutines::GetObjectCode(rs, file.record, false, true, nullptr, file.state);
        } catch (const platform::Error&) {
            // A row gone meanwhile: the run meets it again.
        }
    }
}

}  // namespace

// The reason an object's file keeps Replace All and its undo out, "" when it lets them in.
QString ReasonOfAccessState(int state) {
    switch (state) {
        case eaRead: return QStringLiteral("No write access");
        case eaWrite: return QStringLiteral("No read accesss");
        case eaFileNotFound: return QStringLiteral("External object not found");
        case eaInvalidFormat: return QStringLiteral("Invalid file format");
        case eaNoAccess: return QStringLiteral("No read/write access");
        // eaReadWrite and eaNotExternal both end here and give no reason.
        default: return QString();
    }
}

void classSearchReplace::ReplaceAll() {
    bool bGoOn = true;
    // The listeners can refuse through bGoOn before anything is read or changed;
    // ReplaceAllFinished is not raised then.
    raise([&](ISearchEvents& l) { l.ReplaceAllStart(bGoOn); });
    if (!bGoOn) return;
    if (SearchCurrent)
        replaceInCurrent();
    else
        replaceInProject();
}

void classSearchReplace::replaceInCurrent() {
    // Needs a recordset that stands on a row; otherwise it ends without a message.
    if (!m_rs || m_rs->Bof() || m_rs->Eof()) return;
    dao::Recordset& rs = *m_rs;
    if (GlobalRoutines::IsObjectLocked(rs, false, false)) {
        warn(QStringLiteral("The text cannot be replaced because it is in use by another user."));
        return;
    }
    const bool bComponent = isComponents(rs);
    // Declared outside the try because its last result picks the message after a failure.
    RowChange change(rs);
    // The outcome is gathered in these variables and shown after the block, when the busy cursor
    // is gone.
    QString refusal;
    QString description;
    QString report;
    int count = 0;
    bool failed = false;
    {
        ui::BusyCursor busy;
        try {
            ObjectFileRecord record;
            int state = eaNotExternal;
            const QString code = GlobalRoutines::GetObjectCode(rs, record, false, true, nullptr, state);
            const bool external = rs.Fields(QStringLiteral("IsExternal")).AsBool();
            if (external && state != eaReadWrite) {
                refusal = QStringLiteral("The text cannot be replaced.\r\n") + ReasonOfAccessState(state);
            } else {
                QString replaced;
                if (SearchSelection) {
                    // The selection counts in the text as the editor holds it.
                    const qsizetype first = m_selectionStart <= 1 ? 0 : StoredIndex(code, m_selectionStart);
                    // The end is the index of the position after the last selected one, so it is
                    // not part of the range: a selection from 5 to 8 asks for 5 and 9. An end
                    // before the start gives an empty range.
                    const qsizetype last = std::max(first, StoredIndex(code, m_selectionEnd + 1));
                    // The selected part is searched alone, so a match that crosses its edge is not
                    // found; the text before and after is joined back as it was.
                    replaced = code.left(first) +
                               vellumkit::VellumUtility::ReplaceText(code.mid(first, last - first), SearchText,
                                                                     ReplaceText, !CaseSensitive, count) +
                               code.mid(last);
                } else {
                    replaced = vellumkit::VellumUtility::ReplaceText(code, SearchText, ReplaceText, !CaseSensitive, count);
                }
                // With no match, neither the row nor the file is touched, and the message reports
                // 0 replacements.
                if (count > 0) {
                    // The empty error serves as a jump to the handler below; the reason is taken
                    // from change.Last().
                    if (change.Edit() != LockRetryDone) throw platform::Error(0, QString(), QString());
                    if (external) GlobalRoutines::ApplyObjectFileToRecord(rs, record, bComponent, false);
                    // Written after the file's contents were applied to the row, so that the
                    // replaced text is what the row ends up with.
                    GlobalRoutines::WriteMemoField(replaced, rs.Fields(QStringLiteral("Code")));
                    if (change.Update() != LockRetryDone) throw platform::Error(0, QString(), QString());
                    if (external) {
                        record.Code = replaced;
                        // The file is written once the row is saved. If that fails, the row keeps
                        // the new code and the object goes into the report.
                        if (!GlobalRoutines::WriteObjectFileRecord(objectFile(rs), record, bComponent))
                            appendLine(report, keyOf(rs), rs.Fields(QStringLiteral("Name")).AsText(),
                                       QStringLiteral("The external object could not be written"));
                    }
                }
            }
        } catch (const platform::Error& e) {
            description = e.description();
            failed = true;
        }
    }
    if (!refusal.isEmpty()) {
        warn(refusal);
        return;
    }
    if (failed) {
        switch (change.Last()) {
            case LockRetryDeletedOrChanged: warn(QStringLiteral("This object was deleted by another process.")); break;
            case LockRetryLocked: ShowLockedMessage(); break;
            case LockRetryDone: warn(QStringLiteral("An error occured while replacing.\r\n") + description); break;
            default: warn(QStringLiteral("An error occured while replacing.")); break;
        }
        warn(QStringLiteral("An error occurred.\r\n") + description);
        return;
    }
    inform(countMessage(count));
    // False because this path makes no undo buffer.
    raise([&](ISearchEvents& l) { l.ReplaceAllFinished(false, report); });
}

// Works in three stages: the external files are read, the rows are changed in one transaction, and
// after the commit the digests are handed over and the files written. A file cannot be rolled
// back, so none is written while the rows still could be.
void classSearchReplace::replaceInProject() {
    auto& project = *GlobalRoutines::objProject();
    bool undoable = true;
    int total = 0;
    QString report;
    // ReplaceTable fills both lists as it goes; they are used after the commit and emptied if the
    // run fails.
    m_pendingFiles.clear();
    m_pendingDigests.clear();
    bool bSuccess = true;
    {
        ui::BusyCursor busy;
        std::map<QString, ExternalCode> files;
        const std::pair<bool, dao::Recordset*> tables[] = {
            {SearchTemplates, m_templates.get()}, {Searchscripts, m_scripts.get()}, {SearchComponents, m_components.get()}};
        try {
            for (const auto& [takesPart, rs] : tables)
                if (takesPart && rs) readExternalFiles(*rs, files);
        } catch (const platform::Error&) {
            // The tables are then skipped below and the transaction is rolled back.
            bSuccess = false;
        }
        // Points at a local map, so it is set back to null before the map goes, on the early
        // return too.
        m_externalFiles = &files;

        // The undo buffer and every row change are one transaction, each row a level of it.
        BeginTransaction(true, 2);
        bool ok = false;
        project.CreateUndoBuffer(ok);
        if (!ok) {
            // Rolled back before asking, so that no transaction is held open while the question
            // waits for an answer.
            RollbackTransaction();
            ui::HourglassOff();
            const auto answer = ui::MsgBox(
                QStringLiteral("This operation cannot be undone because an undo buffer cannot be created due to lockings. "
                               "Do you still want to proceed?"),
                ui::mb::YesNo | ui::mb::Question, ui::ProductTitle());
            ui::HourglassOn();
            if (answer != ui::Yes) {
                m_externalFiles = nullptr;
                ui::HourglassOff();
                raise([](ISearchEvents& l) { l.ReplaceAllFinished(false, QString()); });
                // Switched on again because the BusyCursor is still in force and ends with the
                // block.
                ui::HourglassOn();
                return;
            }
            undoable = false;
            BeginTransaction(true, 2);
        }
        // Without an undo buffer, ReplaceTable leaves CodeBackup alone.
        m_keepBackups = undoable;
        // bSuccess is tested before the call because ReplaceTable starts by setting it to true;
        // otherwise a later table would hide an earlier failure.
        for (const auto& [takesPart, rs] : tables)
            if (bSuccess && takesPart && rs) total += ReplaceTable(*rs, bSuccess, report);
        m_externalFiles = nullptr;
        if (bSuccess)
            bSuccess = CommitTransaction(nullptr, true, 2);
        else
            RollbackTransaction();
    }
    if (!bSuccess) {
        // Nothing of the run is left: the last run's undo buffer still stands.
        m_pendingFiles.clear();
        m_pendingDigests.clear();
        warn(QStringLiteral("The replace operation was cancelled due to database errors/locks"));
        return;
    }
    auto& digests = project.ReplacedCode();
    // Emptied even when this run cannot be undone, so that no digests of an earlier run remain.
    digests.clear();
    if (undoable)
        for (auto& [key, digest] : m_pendingDigests) digests[key] = digest;
    {
        ui::BusyCursor busy;
        // The rows are committed by now, so a file that cannot be written is added to the report
        // and the others still follow.
        for (const PendingFile& f : m_pendingFiles) {
            QString path = f.path;
            ObjectFileRecord record = f.record;
            record.Code = f.code;
            if (!GlobalRoutines::WriteObjectFileRecord(ResolveProjectPath(&project, nullptr, path), record, f.bComponent))
                appendLine(report, f.key, f.name, QStringLiteral("The external object could not be written"));
        }
    }
    m_pendingFiles.clear();
    m_pendingDigests.clear();
    inform(countMessage(total));
    raise([&](ISearchEvents& l) { l.ReplaceAllFinished(undoable, report); });
}

// Replaces in each row of one table and returns the number of replacements. A locked row or a file
// without full access is listed and passed over. A failed edit or update sets bSuccess to false
// and returns 0, and the caller then rolls back every table, so the count of the rows already done
// is dropped on purpose.
int classSearchReplace::ReplaceTable(dao::Recordset& rs, bool& bSuccess, QString& sList) {
    bSuccess = true;
    int total = 0;
    try {
        if (modShared::IsRecordsetEmpty(rs)) return 0;
        const bool bComponent = isComponents(rs);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString key = keyOf(rs);
            if (GlobalRoutines::IsObjectLocked(rs, false, false)) {
                appendLine(sList, key, rs.Fields(QStringLiteral("Name")).AsText(), QStringLiteral("In use by another user"));
                continue;
            }
            const bool external = rs.Fields(QStringLiteral("IsExternal")).AsBool();
            const ExternalCode* file = nullptr;
            QString code;
            if (external) {
                // A row that became external since its file was read is left for the next run.
                static const ExternalCode unread{eaFileNotFound, {}};
                file = &unread;
                if (m_externalFiles) {
                    const auto it = m_externalFiles->find(key);
                    if (it != m_externalFiles->end()) file = &it->second;
                }
                if (file->state != eaReadWrite) {
                    appendLine(sList, key, rs.Fields(QStringLiteral("Name")).AsText(), ReasonOfAccessState(file->state));
                    continue;
                }
                // External code comes from the file as read before the transaction, not from the
                // copy in the record.
                code = file->record.Code;
            } else {
                code = GlobalRoutines::ReadMemoField(rs.Fields(QStringLiteral("Code")));
            }
            int count = 0;
            const QString replaced =
                vellumkit::VellumUtility::ReplaceText(code, SearchText, ReplaceText, !CaseSensitive, count);
            // A row without a match is not opened for editing and gets no digest.
            if (count == 0) continue;
            if (EditRecord(rs, true, 2, true, false) != LockRetryDone) {
                bSuccess = false;
                return 0;
            }
            if (external) {
                GlobalRoutines::ApplyObjectFileToRecord(rs, file->record, bComponent, false);
                // The code before is the file's, not the cached copy the buffer took.
                if (m_keepBackups) GlobalRoutines::WriteMemoField(code, rs.Fields(QStringLiteral("CodeBackup")));
            }
            GlobalRoutines::WriteMemoField(replaced, rs.Fields(QStringLiteral("Code")));
            if (UpdateRecord(rs, true, 2, false, false) != LockRetryDone) {
                // A refused update can leave the row in edit mode, so the open edit is dropped
                // before the run ends.
                if (rs.EditMode() != 0) rs.CancelUpdate();
                bSuccess = false;
                return 0;
            }
            total += count;
            // Taken from the code after the replacement, under the same key as in the report.
            m_pendingDigests.emplace_back(key, lvengine::EngineProject::CodeDigest(replaced));
            if (external)
                m_pendingFiles.push_back({key, rs.Fields(QStringLiteral("Name")).AsText(),
                                          rs.Fields(QStringLiteral("ExternalFilename")).AsText(), bComponent, replaced,
                                          file->record});
        }
    } catch (const platform::Error&) {
        // A row another process deleted, or any other failure, ends the run.
        bSuccess = false;
        // Rows changed before the error do not count, as the caller rolls them back.
        return 0;
    }
    return total;
}

}  // namespace search
