/*
 * Takes the object selected in the tree into use for editing. UseSelectedObject picks the kind,
 * useSelected makes the checks, and BringInToUse takes the edit lock, refreshes the pane from the
 * stored row and opens its fields. The outcome is kept in the shared bObjectInUse and
 * sObjectInUseKey, which are set after the lock is confirmed and taken back when a later step
 * throws. Cursors are shared and may be moved by other calls, so the row is sought again by id
 * before it is relied on. A node whose row has gone is removed from the tree on the way.
 */
#include "panes/ObjectInUse.h"

#include "mainwindow/ProjectClosing.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ProductTitle.h"
#include "store/EditLocks.h"
#include "store/ExternalFiles.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectContent.h"
#include "store/ObjectFileRecord.h"
#include "store/ProjectObject.h"
#include "store/Synchronisation.h"

namespace panes {

namespace {

const QString& kTitle = platform::ui::ProductTitle();
const QString kUnlockTool = QStringLiteral("mnuEditUnlockEditPane");

void warn(const QString& text) { platform::ui::MsgBox(text, platform::ui::mb::Exclamation, kTitle); }

// A code text as the code editor holds it: every line end a CR LF, none after the last line.
QString asTheEditorHoldsIt(const QString& text) {
    // Used to compare stored code with the editor's text: a stored "a\nb" is held there as
    // "a\r\nb" and must not count as a difference.
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            out += c;
            continue;
        }
        out += QLatin1String("\r\n");
        // A CR LF pair is one line end, so its LF is skipped; a lone CR or a lone LF also becomes
        // CR LF.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    }
    // Removes one line end at most: "a\n\n" becomes "a\r\n".
    if (out.endsWith(QLatin1String("\r\n"))) out.chop(2);
    return out;
}
void inform(const QString& text) { platform::ui::MsgBox(text, platform::ui::mb::Information, kTitle); }

// The full path of the row's external file, as the refusals show it.
QString externalPath(dao::Recordset& rs) {
    QString path;
    // A path that cannot be resolved must not suppress the refusal message, so errors are
    // swallowed and the path stays as far as it was filled.
    try {
        const vellumkit::VellumFileName stored(rs.Fields(QStringLiteral("ExternalFilename")).AsText());
        MiscInterfaceFunctions::ResolveProjectPath(GlobalRoutines::objProject().get(), &stored, path);
    } catch (...) {
    }
    return path;
}

// States without a case of their own show no message. The objectText flag affects only the full
// stop of the file-not-found text.
void explainRefusal(int state, dao::Recordset& rs, bool objectText) {
    const QString path = externalPath(rs);
    switch (state) {
        case ssFileNotFound:
            inform(QStringLiteral("The external object \r\n") + path +
                   QStringLiteral("\r\ncannot be found, the cached information in the project database is displayed instead") +
                   (objectText ? QStringLiteral(".") : QString()));
            break;
        case ssNoWriteAccess:
            inform(QStringLiteral("You cannot edit this field because you have no write access to the external object \r\n") +
                   path);
            break;
        case ssNoReadAccess:
            inform(QStringLiteral("The external object \r\n") + path +
                   QStringLiteral("\r\ncannot be read because you have no read access, the cached information in the "
                                  "project database is displayed instead."));
            break;
        case ssInvalidFormat:
            inform(QStringLiteral("The external object \r\n") + path +
                   QStringLiteral("\r\ncannot be opened because it has an invalid format, the cached information in the "
                                  "project database is displayed instead."));
            break;
        default:
            break;
    }
}

QString text(dao::Recordset& rs, const char* field) { return rs.Fields(QLatin1String(field)).AsText(); }
QString memo(dao::Recordset& rs, const char* field) { return GlobalRoutines::ReadMemoField(rs.Fields(QLatin1String(field))); }

}  // namespace

// With unlockWithAnyKey the character is left in keyAscii, so it still reaches the box as typing.
// Otherwise Return alone unlocks, and it is consumed so that it does not add a line break as well.
void UnlockOnKeyPress(ObjectInUse& inUse, bool unlockWithAnyKey, int eUnlockObject, int& keyAscii) {
    if (bObjectInUse) return;
    if (unlockWithAnyKey) {
        inUse.UseSelectedObject(eUnlockObject);
    } else if (keyAscii == platform::ui::vbKey::Return) {
        inUse.UseSelectedObject(eUnlockObject);
        keyAscii = 0;
    }
}

// The first four characters of a node key choose the cursor; other nodes, or no open project, give
// null. The cursor may stand on any row, so seek the key's id before reading from it.
std::shared_ptr<dao::Recordset> MainCursorOfKey(const QString& key) {
    auto& project = GlobalRoutines::objProject();
    if (!project) return nullptr;
    if (key.startsWith(QLatin1String("tId="))) return project->Templates();
    if (key.startsWith(QLatin1String("cId="))) return project->Components();
    if (key.startsWith(QLatin1String("pId="))) return project->Resources();
    return nullptr;
}

// "tId=15" gives 15; a key without a number after the fourth character gives 0.
int IdOfKey(const QString& key) { return key.mid(4).toInt(); }

// Releases a lock by emptying UserProcessId and UserName in the row. It does nothing when the lock
// test or the start of the edit fails, and it swallows exceptions because BringInToUse calls it
// from its own error handler.
void FreeOwnLock(dao::Recordset& rs) {
    using namespace MiscInterfaceFunctions;
    try {
        if (!GlobalRoutines::IsObjectLocked(rs, false, true)) return;
        if (EditRecord(rs, true, 2, true, false) != LockRetryDone) return;
        rs.Fields(QStringLiteral("UserProcessId")).setValue(QString());
        rs.Fields(QStringLiteral("UserName")).setValue(QString());
        // An edit that could not be saved is cancelled, so the record does not stay in edit mode.
        if (UpdateRecord(rs, true, 2, false, false) != LockRetryDone) CancelRecordEdit(rs);
    } catch (...) {
    }
}

bool ObjectInUse::UseSelectedObject(int eUnlockObject) {
    // Publication scripts (1) take the same path as templates (0); nodes outside 0 to 3 cannot be
    // taken into use.
    switch (m_host.SubSpace()) {
        case 0:
        case 1: return UseSelectedTemplate(eUnlockObject);
        case 2: return UseSelectedResource(eUnlockObject);
        case 3: return UseSelectedComponent(eUnlockObject);
        default: return false;
    }
}

bool ObjectInUse::UseSelectedTemplate(int eUnlockObject) { return useSelected(eUnlockObject, false); }
bool ObjectInUse::UseSelectedComponent(int eUnlockObject) { return useSelected(eUnlockObject, false); }
bool ObjectInUse::UseSelectedResource(int eUnlockObject) { return useSelected(eUnlockObject, true); }

// The checks go from the project to the row, the permission, the engine and the locks. Until
// BringInToUse is reached no lock is taken, though a node whose row is missing may be dropped from
// the tree.
bool ObjectInUse::useSelected(int eUnlockObject, bool resource) {
    // A project open read-only is shown, never taken into use (its title says so).
    if (GlobalRoutines::ProjectIsReadOnly()) return false;
    const QString key = m_host.SelectedKey();
    const auto rs = MainCursorOfKey(key);
    // An empty m_unusableKey blocks nothing; otherwise the one key it holds is refused without a
    // message.
    if (!rs || (!m_unusableKey.isEmpty() && m_unusableKey == key)) return false;
    // The row is sought by the node's id: the main cursor may stand elsewhere by now.
    if (!MiscInterfaceFunctions::SeekExistingRecord(*rs, IdOfKey(key), false))
        return resource ? IsInResourcesTable() : key.startsWith(QLatin1String("cId=")) ? IsInComponentsTable()
                                                                                      : IsInTemplatesTable();
    SyncState state = ssNotSynchronised;
    // The call also fills state, from which explainRefusal picks the message for the user.
    const bool allowed = resource ? MiscInterfaceFunctions::CanUseResource(eUnlockObject, *rs, state)
                                  : MiscInterfaceFunctions::CanUseObject(eUnlockObject, *rs, state);
    if (!allowed) {
        explainRefusal(state, *rs, !resource && key.startsWith(QLatin1String("tId=")));
        return false;
    }
    if (auto* engine = m_host.Engine(); engine && engine->IsRunning()) return false;
    // Already in use holds for the same object only.
    if (bObjectInUse) return sObjectInUseKey == key;
    // Looks for the row once more; if it has gone, the node is removed and the selection opened
    // again, so the attempt ends here.
    const bool exists = resource ? IsInResourcesTable()
                                 : key.startsWith(QLatin1String("cId=")) ? IsInComponentsTable() : IsInTemplatesTable();
    if (!exists) return false;
    // The checks above may have moved this cursor, and the lock test reads the row it stands on.
    if (!MiscInterfaceFunctions::SeekExistingRecord(*rs, IdOfKey(key), false)) return false;
    if (GlobalRoutines::IsObjectLocked(*rs, true, false)) return false;
    BringInToUse();
    // BringInToUse returns nothing; the flag tells whether it succeeded.
    return bObjectInUse;
}

bool ObjectInUse::IsInTemplatesTable() {
    const QString key = m_host.SelectedKey();
    const auto rs = GlobalRoutines::objProject()->TemplatesScan();
    if (MiscInterfaceFunctions::SeekExistingRecord(*rs, IdOfKey(key), true)) return true;
    // The argument is the breakpoint kind to clean up: 0 for templates, 1 for components, and -1
    // where there are no breakpoints to remove.
    return dropStaleNode(0);
}

bool ObjectInUse::IsInComponentsTable() {
    const auto rs = GlobalRoutines::objProject()->Components();
    if (MiscInterfaceFunctions::SeekExistingRecord(*rs, IdOfKey(m_host.SelectedKey()), true)) return true;
    return dropStaleNode(1);
}

bool ObjectInUse::IsInResourcesTable() {
    const auto rs = GlobalRoutines::objProject()->Resources();
    if (MiscInterfaceFunctions::SeekExistingRecord(*rs, IdOfKey(m_host.SelectedKey()), true)) return true;
    return dropStaleNode(-1);
}

// idPos counts from 1 and marks the first digit of the id: with idPos 5, "tId=15" is cut at index
// 4 and gives 15.
bool ObjectInUse::NodeIsInTable(dao::Recordset& rs, int idPos) {
    const QString key = m_host.SelectedKey();
    if (MiscInterfaceFunctions::SeekExistingRecord(rs, key.mid(idPos - 1).toInt(), true)) return true;
    return dropStaleNode(-1);
}

// Removes a node whose row no longer exists, together with its breakpoint. The result is false in
// every case, so callers can return it directly as their own "not found".
bool ObjectInUse::dropStaleNode(int breakpointKind) {
    // Copied before the removal, because the selection changes with it and the breakpoint is still
    // looked up by the old id.
    const QString key = m_host.SelectedKey();
    m_host.RemoveNode(key);
    m_host.ClickSelectedNode();
    if (auto* engine = m_host.Engine(); engine && breakpointKind >= 0) {
        if (engine->Breakpoints().Exists(breakpointKind, IdOfKey(key)))
            engine->Breakpoints().Remove(breakpointKind, IdOfKey(key));
    }
    return false;
}

// Works in three steps: take and confirm the lock, mark the object as in use, then load the stored
// fields into the pane and open them. Failures before the lock only reset the tool, with or
// without a message; an exception after it undoes the lock and the shared state too.
void ObjectInUse::BringInToUse() {
    using namespace MiscInterfaceFunctions;
    const QString key = m_host.SelectedKey();
    const bool resource = key.startsWith(QLatin1String("pId="));
    const auto rs = MainCursorOfKey(key);
    if (!rs) return;
    // Tells the handler at the end whether there is a lock to give back.
    bool locked = false;
    try {
        if (!SeekExistingRecord(*rs, IdOfKey(key), true)) {
            CancelUnlock(false);
            return;
        }
        // Tested again although useSelected has done so: another user may have locked the row in
        // between.
        if (GlobalRoutines::IsObjectLocked(*rs, true, false)) {
            CancelUnlock(false);
            return;
        }
        // Even after the tests above the row can be deleted or locked by someone else, so the
        // result of taking the lock decides.
        switch (TakeEditLock(*rs)) {
            case LockRetryDone: break;
            case LockRetryDeletedOrChanged:
                CancelUnlock(true);
                warn(QStringLiteral("This object is deleted by another process."));
                m_host.ClickSelectedNode();
                return;
            case LockRetryLocked:
                // Another run took the lock first: its user is named.
                if (SeekExistingRecord(*rs, IdOfKey(key), false) && GlobalRoutines::IsObjectLocked(*rs, true, false))
                    CancelUnlock(false);
                else
                    CancelUnlock(true);
                return;
            default: CancelUnlock(true); return;
        }
        locked = true;
        // Reads the lock back from the row; the object is not marked as in use unless it is found
        // there.
        if (!GlobalRoutines::IsObjectLocked(*rs, true, true)) {
            if (resource)
                CancelResourceUnlock(true);
            else
                CancelUnlock(true);
            return;
        }
        // The state has to be set before SetBringIntoUseImage, which chooses the caption from it.
        m_host.SetMenuState(kUnlockTool, 1);
        SetBringIntoUseImage();
        m_host.EnableMenu(QStringLiteral("mnuFileReleaseWithoutSave"), true);
        m_host.EnableMenu(QStringLiteral("mnuFileSaveCurrentObject"), true);
        // Flag and key belong together: useSelected answers for an object already in use by
        // comparing the key.
        bObjectInUse = true;
        sObjectInUseKey = key;

        SyncState state = ssNotSynchronised;
        // Collected in a local and moved to m_taken at the end, so a failure halfway does not
        // leave a mix of old and new fields.
        TakenFields taken;
        taken.key = key;
        taken.name = text(*rs, "Name");
        if (resource) {
            // Runs before the fields are read, so that they include what was brought in from an
            // external file. With a result other than srDone the input is not unlocked here.
            const bool editable = SyncResourceFromFile(*rs, true, state) == srDone;
            // Every field shows the stored version it is taken with.
            taken.width = text(*rs, "Width");
            taken.height = text(*rs, "Height");
            taken.tooltip = text(*rs, "Tooltip");
            taken.commentRTF = memo(*rs, "CommentRTF");
            m_host.setResourceFields(taken.width, taken.height, taken.tooltip);
            if (m_host.ResourceCommentsRTF() != taken.commentRTF) m_host.setResourceCommentsRTF(taken.commentRTF);
            if (editable) m_host.setResourceInputLocked(false);
        } else {
            const bool editable = SyncObjectFromFile(*rs, true, state) == srDone;
            ObjectFileRecord record;
            int access = 0;
            taken.code = GlobalRoutines::GetObjectCode(*rs, record, true, false, nullptr, access);
            // The calls before may have moved the cursor, and the memo and description below must
            // come from this object's row. A row that has gone is raised as an error, so the
            // handler releases the lock.
            if (!SeekExistingRecord(*rs, IdOfKey(key), false)) throw platform::Error(3167, QStringLiteral("BringInToUse"),
                                                                                      QStringLiteral("Record is deleted."));
            taken.commentRTF = memo(*rs, "CommentRTF");
            taken.description = text(*rs, "Description");
            // Only a text the editor does not hold already replaces it, so its selection stays.
            if (m_host.CodeText() != asTheEditorHoldsIt(taken.code)) {
                const int caret = m_host.CodeCaret();
                m_host.setCodeText(taken.code);
                // The old caret is kept but limited to the new length: caret 120 in a text of 80
                // characters becomes 80.
                m_host.setCodeCaret(std::min<int>(caret, int(taken.code.size())));
            }
            // Comment and description, too, are written only when they differ.
            if (m_host.CommentsRTF() != taken.commentRTF) m_host.setCommentsRTF(taken.commentRTF);
            if (m_host.Description() != taken.description) m_host.setDescription(taken.description);
            if (editable) m_host.setTemplateInputLocked(false);
            m_host.EnableTemplateTextButtons();
        }
        m_taken = std::move(taken);
        m_host.SetUserPanel(QStringLiteral("Edited by ") + text(*rs, "UserName") + QLatin1Char(' '));
    } catch (const std::exception&) {
        const QString description = platform::errorFromException(std::current_exception()).description();
        warn(QStringLiteral("An error occured while unlocking the object."));
        // The object is not in use after all: its lock goes again and the pane stays read-only.
        if (locked) {
            // The error may have struck with the cursor on another row, and FreeOwnLock clears the
            // lock of the row it stands on.
            if (SeekExistingRecord(*rs, IdOfKey(key), false)) FreeOwnLock(*rs);
            bObjectInUse = false;
            sObjectInUseKey.clear();
            // The remembered fields go with the flag and the key, so nothing still describes an
            // object that is not in use.
            m_taken = {};
            if (resource)
                LockResourceInput();
            else
                LockInput();
        }
        CancelUnlock(true);
        (void)description;
    }
}

// State first, then the picture and caption, as SetBringIntoUseImage reads the state just set.
void ObjectInUse::resetTool() {
    m_host.SetMenuState(kUnlockTool, 0);
    m_host.SetMenuName(kUnlockTool, QStringLiteral("Unlock Edit Pane"));
    SetBringIntoUseImage();
}

void ObjectInUse::LockInput() {
    resetTool();
    m_host.setTemplateInputLocked(true);
}

void ObjectInUse::LockResourceInput() {
    resetTool();
    m_host.setResourceInputLocked(true);
}

// Resets the tool and, with bPrompt, tells the user. It does not release a lock or clear
// bObjectInUse; the handler in BringInToUse does that before calling it. Callers pass false when
// the attempt should end without this message.
void ObjectInUse::CancelUnlock(bool bPrompt) {
    resetTool();
    if (bPrompt) warn(QStringLiteral("The current object cannot be unlocked."));
}

void ObjectInUse::CancelResourceUnlock(bool bPrompt) { CancelUnlock(bPrompt); }

// The caption names what the next click will do: state 1 (in use) shows "Lock Edit Pane", other
// states show "Unlock Edit Pane".
void ObjectInUse::SetBringIntoUseImage() {
    m_host.SetMenuPictures(kUnlockTool, QStringLiteral("locked"), QStringLiteral("unlocked"));
    m_host.SetMenuName(kUnlockTool, m_host.MenuState(kUnlockTool) == 1 ? QStringLiteral("Lock Edit Pane")
                                                                         : QStringLiteral("Unlock Edit Pane"));
}

}  // namespace panes
