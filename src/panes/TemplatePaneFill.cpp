/*
 * Shows the object named by a key in the pane, in two guarded steps that share one cursor, one
 * file record and a set of done flags. The first step finds the row, saves the caret of the object
 * being left and loads code, labels and syntax. The second shows the engine's position, then
 * title, parameters, comments, description and the kept caret. When a step throws, the flags tell
 * which fields were not reached; those are emptied and the key is marked unusable. The label and
 * user panel helpers work on a row that is already positioned.
 */
#include "panes/TemplatePaneFill.h"

#include "panes/ObjectInUse.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineBreakInfo.h"
#include "platform/engine/EngineMessage.h"
#include "platform/engine/EngineParseElement.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/system/DateText.h"
#include "platform/ui/Error.h"
#include "store/EditLocks.h"
#include "store/ExternalFiles.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectContent.h"
#include "store/ObjectFileRecord.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"

namespace panes {

namespace {

const QString kUnlockTool = QStringLiteral("mnuEditUnlockEditPane");

QString text(dao::Recordset& rs, const char* field) { return rs.Fields(QLatin1String(field)).AsText(); }
QString memo(dao::Recordset& rs, const char* field) { return GlobalRoutines::ReadMemoField(rs.Fields(QLatin1String(field))); }

// A null HadErrors counts like True: the "Last published" wording needs a stored False. A null
// LastGenerated leaves the date empty in either wording.
QString publishedText(dao::Recordset& rs) {
    const QVariant when = rs.Fields(QStringLiteral("LastGenerated")).Value();
    const QString date = when.isNull() ? QString() : platform::DateText::GeneralDateText(when.toDateTime());
    const QVariant errors = rs.Fields(QStringLiteral("HadErrors")).Value();
    const QString line = !errors.isNull() && !errors.toBool()
                             ? QStringLiteral("Last published: ") + date + QLatin1Char(' ')
                             : QStringLiteral("Attempt to publish: ") + date + QStringLiteral(" (there were errors)");
    return line + QStringLiteral("  ");
}

// The break record of the engine's pause in the shown object.
QString breakMark(const lvengine::EngineBreakInfo& info, const QString& code) {
    // These values stand when the engine gives neither a position, a message nor an element. With
    // a position the range runs from there to the end of the code: position 100 in 120 characters
    // gives status 0, start 100, length 20.
    qsizetype status = -1, start = 0, length = 0;
    if (!info.HasPosition()) {
        if (const auto message = info.Message()) status = message->Status();
        if (const auto element = info.ParseElement()) {
            start = element->Start();
            length = element->Length();
        }
    } else {
        status = 0;
        start = info.Position();
        length = code.size() - info.Position();
    }
    // The code goes last because it is free text: the three numbers before it cannot contain the
    // separator, so the first three separators always bound them.
    return QStringList{QString::number(status), QString::number(start), QString::number(length), code}.join(QChar(0));
}

// The cursor is still on the existing row of the id (reading a deleted row fails).
bool standsOn(dao::Recordset& rs, std::int32_t id) {
    try {
        // NoMatch is tested first, so no field is read after a failed seek. A false result makes
        // the caller seek again.
        return !rs.NoMatch() && rs.Fields(QStringLiteral("Id")).AsLong() == id;
    } catch (...) {
        return false;
    }
}

}  // namespace

QString UserPanelText(dao::Recordset* rs) {
    const QString user = rs ? rs->Fields(QStringLiteral("UserName")).AsText() : QString();
    return user.isEmpty() ? QStringLiteral("Not edited") : QStringLiteral("Edited by ") + user + QLatin1Char(' ');
}

void SetFileNameRightsLabel(IPaneHost& host, bool resource, dao::Recordset& rs) {
    if (!rs.Fields(QStringLiteral("IsExternal")).AsBool()) {
        host.setExternalLabels(resource, false, {}, {}, false);
        return;
    }
    QString file;
    bool isResource = false;
    const int state = GlobalRoutines::GetExternalAccessState(&rs, file, isResource);
    QString path;
    // The label shows the stored name resolved against the project, not the file name that the
    // access check returns.
    const vellumkit::VellumFileName stored(text(rs, "ExternalFilename"));
    const auto resolved = MiscInterfaceFunctions::ResolveProjectPath(GlobalRoutines::objProject().get(), &stored, path);
    // The rights text is emphasised for states from eaWrite to eaNoAccess inclusive, so the test
    // depends on the order of those constants.
    host.setExternalLabels(resource, true, resolved.ShortenedPath(30), GlobalRoutines::AccessStateText(state, true),
                           state >= eaWrite && state <= eaNoAccess);
}

void processTemplateComponentClick(IPaneHost& host, ObjectInUse& inUse, const QString& sKey, bool bSuspendMessages) {
    const auto rs = MainCursorOfKey(sKey);
    if (!rs) return;
    const bool component = sKey.startsWith(QLatin1String("cId="));
    inUse.setUnusable({});
    // What this fill has put into the pane; a failure empties the rest.
    bool code = false, parameters = false, comments = false, description = false, title = false;
    // Empties what the flags do not mark as done. If FillParameterList throws, code and title are
    // already set and stay, while parameters, comments and description are cleared. The tag is set
    // to the new key in any case, so the pane no longer carries the previous object's key.
    const auto blankTheRest = [&] {
        // Each clearing is guarded by itself, so one that throws neither stops the next nor
        // replaces the error being reported.
        const auto quietly = [](auto&& f) {
            try {
                f();
            } catch (...) {
            }
        };
        if (!code) quietly([&] {
            host.setCodeText(QString());
            host.setCodeCaret(0);
        });
        if (!parameters) quietly([&] {
            host.SetSyntaxParameters(QString());
            host.FillParameterList(QString());
        });
        if (!comments) quietly([&] {
            host.setCommentsRTF(QString());
            host.setCommentsPicture(false, false);
        });
        if (!description) quietly([&] { host.setDescription(QString()); });
        if (!title) quietly([&] { host.setTitle(false, QStringLiteral("     "), host.SelectedImage()); });
        quietly([&] { host.setCodeTag(sKey); });
    };
    ObjectFileRecord record;
    bool external = false;
    bool fromFile = false;
    bool script = false;
    QString name;
    QString parametersText;
    // Each step; a failure of one leaves the pane empty where it did not reach, is said, and
    // keeps the object from being taken into use with the pane as it stands.
    const auto run = [&](auto&& step) -> bool {
        try {
            step();
            return true;
        } catch (const std::exception&) {
            // The error is read first, then the pane is emptied and the key barred, so both are
            // done before the message appears.
            const platform::Error e = platform::errorFromException(std::current_exception());
            blankTheRest();
            inUse.setUnusable(sKey);
            modShared::ShowOperationError(QStringLiteral("An error occurred while showing this object."), e.description());
            return false;
        }
    };
    if (!run([&] {
            if (!MiscInterfaceFunctions::SeekExistingRecord(*rs, IdOfKey(sKey), false))
                throw platform::Error(3167, QStringLiteral("processTemplateComponentClick"),
                                      QStringLiteral("This object does no longer exist."));
            if (!GlobalRoutines::IsObjectLocked(*rs, false, true)) inUse.LockInput();
            host.ShowTemplateSection();
            external = rs->Fields(QStringLiteral("IsExternal")).AsBool();
            // Type is read for "tId=" keys alone. Type 1 hides the external labels and takes
            // syntax 0.
            script = !component && rs->Fields(QStringLiteral("Type")).AsLong() == 1;
            name = text(*rs, "Name");
            // The tag still names the object being left. Its caret has to be saved before
            // setCodeText replaces the text; clicking the shown object again therefore brings its
            // own caret back at the end.
            const QString shown = host.CodeTag();
            if (!shown.isEmpty()) host.RememberCaret(shown, host.CodeCaret());
            int state = 0;
            host.setCodeText(GlobalRoutines::GetObjectCode(*rs, record, false, bSuspendMessages, nullptr, state));
            host.setCodeCaret(0);
            code = true;
            // The editor's handlers may have moved the shared cursor: it is sought again only
            // then, since every seek reads the whole row, code and all.
            if (!standsOn(*rs, IdOfKey(sKey)) && !MiscInterfaceFunctions::SeekExistingRecord(*rs, IdOfKey(sKey), false))
                throw platform::Error(3167, QStringLiteral("processTemplateComponentClick"),
                                      QStringLiteral("This object does no longer exist."));
            if (script)
                host.setExternalLabels(false, false, {}, {}, false);
            else
                SetFileNameRightsLabel(host, false, *rs);
            // Has to follow GetObjectCode, which is handed the record. An external object without
            // a valid record falls back to the row for parameters, syntax, comments and
            // description.
            fromFile = external && record.bValid;
            parametersText = fromFile ? record.Parameters : memo(*rs, "Parameters");
            host.SetSyntaxParameters(parametersText);
            host.ApplyDefaultSyntax(script ? 0 : fromFile ? record.DefaultSyntax : rs->Fields(QStringLiteral("DefaultSyntax")).AsLong());
            host.RemovePreprocessedHighlight();
            host.setCodeTag(sKey);
        }))
        return;
    if (!run([&] {
            auto* engine = host.Engine();
            // Read before ShowExecution, which is given a fresh mark for the same key.
            const QString mark = host.NodeBreakMark(sKey);
            if (engine && engine->BreakInfo() && engine->IsPaused()) {
                const auto info = engine->BreakInfo();
                // Builds a key in the form of sKey so the two can be compared: kind 1 with id 12
                // becomes "cId=12".
                const QString stopped = (info->ObjectKind() == 1 ? QStringLiteral("cId=") : QStringLiteral("tId=")) +
                                        QString::number(info->ObjectId());
                if (stopped == sKey)
                    host.ShowExecution(sKey, info->Code(), breakMark(*info, info->Code()));
                else if (!mark.isEmpty())
                    host.ShowBreakMark(mark, false);
                else
                    host.HideRunningTab();
                // Unlocking is off during a pause whichever object is shown, and comes back with
                // the next fill after it.
                host.EnableMenu(kUnlockTool, false);
            } else {
                host.EnableMenu(kUnlockTool, true);
                if (!mark.isEmpty())
                    host.ShowBreakMark(mark, true);
                else
                    host.HideRunningTab();
            }
            host.AddHistory(sKey, name);
            host.setTitle(false, QStringLiteral("     ") + name, host.SelectedImage());
            title = true;
            host.SetPublishedPanel(component ? QString() : publishedText(*rs));
            host.FillParameterList(parametersText);
            parameters = true;
            host.setCommentsRTF(fromFile ? record.CommentRTF : memo(*rs, "CommentRTF"));
            host.setCommentsPicture(false, !(fromFile ? record.Comment : memo(*rs, "Comment")).isEmpty());
            comments = true;
            host.setDescription(fromFile ? record.Description : text(*rs, "Description"));
            description = true;
            host.SetUserPanel(UserPanelText(rs.get()));
            // Comes last and replaces the 0 set with the code; without a remembered caret that 0
            // stays.
            int caret = 0;
            if (host.RememberedCaret(sKey, caret)) host.setCodeCaret(caret);
        }))
        return;
}

}  // namespace panes
