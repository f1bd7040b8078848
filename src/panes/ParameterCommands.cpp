/*
 * Adds, edits and removes the parameters kept in the Parameters memo of the object in use, and
 * rewrites code that mentions them. The menu commands take the object into use, run the operation
 * and, when it returns true, refresh a component. New text reaches the row through
 * writeParameters, and fail turns a refusal into a message. Add and paste append to the stored
 * text; edit, remove and cut change m_list first and rebuild the text from its tags, so a failed
 * write makes them reread the list. References are rewritten only after the row has been written.
 */
#include "panes/ParameterCommands.h"

#include "mainwindow/IReferenceUpdates.h"
#include "mainwindow/ProjectClosing.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/ParameterDefinition.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/EditLocks.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"

namespace panes {

namespace {

using namespace MiscInterfaceFunctions;

const QString& kTitle = platform::ui::ProductTitle();

void warn(const QString& text) { platform::ui::MsgBox(text, platform::ui::mb::Exclamation, kTitle); }
QString memo(dao::Recordset& rs, const char* field) { return GlobalRoutines::ReadMemoField(rs.Fields(QLatin1String(field))); }

// The index is an Action cast to int, so the words must stay in the order of that enum, and a new
// action needs a word here.
QString actionText(int action) {
    static const char* const verbs[] = {"adding", "editing", "removing", "cutting", "pasting"};
    return QStringLiteral("An error occured while ") + QLatin1String(verbs[action]) + QStringLiteral(" the parameter.");
}

}  // namespace

void ParameterListModel::Fill(const QString& parameters) {
    items = ParameterListItems(parameters);
    // The selection is an index into the items just replaced, so it cannot be carried over;
    // callers that want it back look the item up by key.
    selected = -1;
}

QStringList ParameterListModel::Tags() const {
    QStringList tags;
    for (const auto& item : items) tags << item.tag;
    return tags;
}

// Returns the first match, ignoring case, or -1 when no item has the key.
int ParameterListModel::IndexOfKey(const QString& key) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].key.compare(key, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

bool ParameterCommands::component() const { return sObjectInUseKey.startsWith(QLatin1String("cId=")); }

// The row of the object in use, sought by its key; result 1 when it is gone.
std::shared_ptr<dao::Recordset> ParameterCommands::objectRow(int& result) {
    result = LockRetryDone;
    const auto rs = MainCursorOfKey(sObjectInUseKey);
    // A key without a cursor, or one starting with pId=, gives null and LockRetryFailed. A row
    // that is gone still gives a recordset, so callers must test result and not the pointer.
    if (!rs || sObjectInUseKey.startsWith(QLatin1String("pId="))) {
        result = LockRetryFailed;
        return nullptr;
    }
    if (!SeekExistingRecord(*rs, IdOfKey(sObjectInUseKey), false)) result = LockRetryDeletedOrChanged;
    return rs;
}

void ParameterCommands::refill() {
    // An error while reading is swallowed and the items stay as they are. This also runs from
    // fail, after its message, where a new exception would escape the handler of writeParameters.
    try {
        int result = 0;
        const auto rs = objectRow(result);
        if (result == LockRetryDone) m_list.Fill(memo(*rs, "Parameters"));
    } catch (...) {
    }
    m_host.ShowList();
}

// Returns false on every path, so callers can return its result directly. The description is shown
// only in the default branch and only with afterOpen, that is, when the error came after the row
// had been opened for editing.
bool ParameterCommands::fail(Action action, int result, const QString& description, bool afterOpen) {
    // These three actions may already have changed m_list, so it is reread to match the store. Add
    // and paste leave it alone until their write has succeeded.
    const bool refills = action == Action::Edit || action == Action::Remove || action == Action::Cut;
    switch (result) {
        case LockRetryDeletedOrChanged:
            warn(QStringLiteral("This object was deleted by another process."));
            // The object no longer exists, so the node is clicked again and the refill below is
            // skipped.
            m_pane.ClickSelectedNode();
            return false;
        case LockRetryLocked: ShowLockedMessage(); break;
        case LockRetryFailed: warn(actionText(int(action))); break;
        default: warn(actionText(int(action)) + (afterOpen ? QStringLiteral("\r\n") + description : QString())); break;
    }
    if (refills) refill();
    return false;
}

// The write pattern: the row edited in a transaction of its own, the new text from the
// Parameters stored now, committed at once. Another run's lock on the row is not written over.
bool ParameterCommands::writeParameters(Action action, const std::function<QString(const QString&)>& newText) {
    int result = LockRetryDone;
    std::shared_ptr<dao::Recordset> rs;
    bool opened = false;
    try {
        rs = objectRow(result);
        // Nothing is open for editing yet at this check and the next one, so there is no edit to
        // cancel.
        if (result != LockRetryDone) return fail(action, result, {}, false);
        result = EditRecord(*rs, true, 2, true, false);
        if (result != LockRetryDone) return fail(action, result, {}, false);
        opened = true;
        // Read with the row already in edit, so a lock that another run took since the object was
        // last looked at is noticed. An empty holder or this session's own id lets the write go
        // on.
        const QString holder = rs->Fields(QStringLiteral("UserProcessId")).AsText();
        if (!holder.isEmpty() && holder != objApplicationSettings->sSessionId) {
            CancelRecordEdit(*rs);
            GlobalRoutines::IsObjectLocked(*rs, true, false);
            // This path does not go through fail, so it has to undo the changes to m_list itself.
            if (action != Action::Add && action != Action::Paste) refill();
            return false;
        }
        // newText runs only here, after the lock check and inside the edit, so a paste picks its
        // unique name against the text it is about to extend. If it throws, the handler below
        // cancels the edit.
        GlobalRoutines::WriteMemoField(newText(memo(*rs, "Parameters")), rs->Fields(QStringLiteral("Parameters")));
        result = UpdateRecord(*rs, true, 2, false, false);
        if (result != LockRetryDone) {
            CancelRecordEdit(*rs);
            return fail(action, result, {}, false);
        }
        return true;
    } catch (const std::exception&) {
        const QString description = platform::errorFromException(std::current_exception()).description();
        // The flag tells whether EditRecord had succeeded; an exception from the seek leaves no
        // edit to cancel.
        if (opened && rs) CancelRecordEdit(*rs);
        return fail(action, -1, description, opened);
    }
}

void ParameterCommands::rewriteReferences(Action action, const QString& oldName, const QString& newName) {
    mainwindow::IReferenceUpdates* references = m_host.ReferenceUpdates();
    if (!references) return;
    // Every action except Edit counts as removing; the callers here and in the clipboard code pass
    // Edit, Remove or Cut.
    const bool removing = action != Action::Edit;
    if (!references->AskUpdateReferences(
            removing ? QStringLiteral("Do you want to remove all references in the code to this paremeter?")
                     : QStringLiteral("Do you want to update all references in the code to this new name?")))
        return;
    // The change is committed: a failed rewrite is reported as such and the change stands.
    const auto report = [&](const QString& description) {
        warn(actionText(int(action)) + QStringLiteral("\r\n") + description);
    };
    try {
        int result = 0;
        const auto rs = objectRow(result);
        // If the row cannot be found, the name remembered when the object was taken into use
        // stands in for the stored one.
        const QString owner = result == LockRetryDone ? rs->Fields(QStringLiteral("Name")).AsText() : m_inUse.Taken().name;
        const bool comp = component();
        // The code comes from the pane and not from the row, so edits that are not saved yet are
        // part of the rewrite.
        const QString code = m_pane.CodeText();
        // The project's objects; what could not be updated there is listed by the update itself.
        references->UpdateReferencesInProject(oldName, removing ? QString() : newName,
                                              removing ? (comp ? 6 : 7) : (comp ? 4 : 5), owner);
        QString failure;
        // The calls are rewritten first and the other references in the result of that. The pane
        // is set only after both passes, so an exception in either leaves its text as it was,
        // although the project's objects may already be updated. A failure text does not stop the
        // rewrite; it is reported after it.
        const QString inCalls = removing ? references->RemoveParameterFromCalls(code, oldName, comp, owner, failure)
                                         : references->RenameParameterInCalls(code, oldName, newName, comp, owner, failure);
        m_pane.setCodeText(removing ? references->RemoveParameterReferences(inCalls, oldName)
                                    : references->RenameParameterReferences(inCalls, oldName, newName));
        if (!failure.isEmpty()) report(failure);
    } catch (const std::exception&) {
        report(platform::errorFromException(std::current_exception()).description());
    }
}

bool ParameterCommands::AddParameter() {
    int result = 0;
    const auto rs = objectRow(result);
    if (result != LockRetryDone) return fail(Action::Add, result, {}, false);
    lvengine::ParameterDefinition param;
    // Cancelling the dialog returns true as well, since nothing failed; the caller then refreshes
    // the component with unchanged data.
    if (!m_host.EditParameter(param, memo(*rs, "Parameters"), true)) {
        m_host.FocusAfterAdd();
        return true;
    }
    const QString dump = param.Dump();
    // Appends to the text as stored now, not as it was when the dialog opened. If the dialog saw A
    // and B was added meanwhile, the new C gives A, B, C with null characters between them.
    if (!writeParameters(Action::Add, [&](const QString& stored) {
            return stored.isEmpty() ? dump : stored + QChar(0) + dump;
        }))
        return false;
    m_host.AddParameterKeyword(param);
    m_host.RemoveRememberedValues();
    refill();
    m_host.FocusAfterAdd();
    return true;
}

bool ParameterCommands::ParameterProperties() {
    if (m_list.selected < 0 || m_list.selected >= int(m_list.items.size())) return true;
    int result = 0;
    const auto rs = objectRow(result);
    if (result != LockRetryDone) return fail(Action::Edit, result, {}, false);
    lvengine::ParameterDefinition param;
    param.SetDump(m_list.items[size_t(m_list.selected)].tag);
    // Must be read before the dialog, which edits param in place; the old name is needed for the
    // references and the keyword.
    const QString oldName = param.Name();
    if (m_host.EditParameter(param, memo(*rs, "Parameters"), false)) {
        m_list.items[size_t(m_list.selected)].tag = param.Dump();
        const QStringList tags = m_list.Tags();
        if (!writeParameters(Action::Edit, [&](const QString&) { return GetParametersText(tags); })) return false;
        m_host.RemoveRememberedValues();
        // Only the tag was changed above, while the item's key still has the old name. Refilling
        // rebuilds the keys, so after a rename from Width to Size the search below finds
        // paramSize. It also clears the selection, which that search restores.
        refill();
        // This comparison is case-sensitive, so changing size to Size counts as a rename and asks
        // about the references.
        if (oldName != param.Name()) rewriteReferences(Action::Edit, oldName, param.Name());
        m_host.ModifyParameterKeyword(oldName, param);
    }
    const int item = m_list.IndexOfKey(QStringLiteral("param") + param.Name());
    if (item >= 0) {
        m_list.selected = item;
        ProcessParameterMouseUp(item, false);
    }
    m_host.FocusList();
    return true;
}

bool ParameterCommands::RemoveParameter() {
    if (m_list.selected < 0 || m_list.selected >= int(m_list.items.size())) return true;
    if (platform::ui::MsgBox(QStringLiteral("Are you sure you want to delete this parameter?"),
                             platform::ui::mb::YesNo | platform::ui::mb::Question, kTitle) != platform::ui::Yes)
        return true;
    lvengine::ParameterDefinition param;
    param.SetDump(m_list.items[size_t(m_list.selected)].tag);
    // Taken from the tag before the erase. Removing the second of A, B and C then leaves the tags
    // of A and C for the new text.
    const QString name = param.Name();
    m_list.items.erase(m_list.items.begin() + m_list.selected);
    m_list.selected = -1;
    const QStringList tags = m_list.Tags();
    if (!writeParameters(Action::Remove, [&](const QString&) { return GetParametersText(tags); })) return false;
    m_host.ShowList();
    // The values remembered for the next publication would name a parameter that is gone.
    m_host.RemoveRememberedValues();
    // Reached only once the shorter text is stored, so a failed write leaves code and keywords
    // untouched.
    rewriteReferences(Action::Remove, name, {});
    m_host.RemoveParameterKeyword(name);
    return true;
}

// The commands call this before any operation, because objectRow seeks the object in use and not
// the one selected in the tree. False ends the command without a change.
bool ParameterCommands::useForParameters() { return m_inUse.UseSelectedObject(UnlockParameters); }

void ParameterCommands::refreshComponent() {
    if (!component()) return;
    int result = 0;
    // The row is read again so that the pane gets the values as stored. If it cannot be found the
    // refresh is silently left out.
    const auto rs = objectRow(result);
    if (result != LockRetryDone) return;
    m_pane.ModifyComponent(rs->Fields(QStringLiteral("Name")).AsText(), rs->Fields(QStringLiteral("IsExternal")).AsBool(),
                           memo(*rs, "Parameters"), rs->Fields(QStringLiteral("Description")).AsText(),
                           rs->Fields(QStringLiteral("Id")).AsLong());
}

void ParameterCommands::EditAddParameter() {
    try {
        if (!useForParameters()) return;
        // writeParameters handles its own standard exceptions; the handler below is for those
        // thrown around it, such as by the first seek or the dialog.
        if (AddParameter()) refreshComponent();
    } catch (const std::exception&) {
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
    }
}

void ParameterCommands::EditParameterProperties() {
    try {
        if (!useForParameters()) return;
        if (ParameterProperties()) refreshComponent();
    } catch (const std::exception&) {
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
    }
}

void ParameterCommands::EditDeleteParameter() {
    try {
        if (!useForParameters()) return;
        // Declining the question also returns true, so the component is refreshed then too, with
        // the same data.
        if (RemoveParameter()) refreshComponent();
    } catch (const std::exception&) {
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
    }
}

}  // namespace panes
