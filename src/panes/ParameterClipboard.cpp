/*
 * Copies, cuts and pastes parameters through one clipboard shared by the whole process, and
 * handles mouse clicks on the parameter list. The clipboard holds a definition rebuilt from a
 * dump, so it does not depend on the list it came from. Cut and paste store their result through
 * writeParameters and touch keywords, remembered values or references only after that has
 * succeeded. A mouse click sets m_list.selected, which the copy, cut and double-click handlers
 * then read.
 */
#include "platform/engine/EngineTemplates.h"
#include "platform/engine/ParameterDefinition.h"
#include "panes/ParameterCommands.h"
#include "store/MiscInterfaceFunctions.h"

namespace panes {

// Null until the first copy. The reference lets callers replace the definition, and every
// ParameterCommands object sees the replacement.
std::shared_ptr<lvengine::ParameterDefinition>& ParameterCommands::Clipboard() {
    static std::shared_ptr<lvengine::ParameterDefinition> clipboard;
    return clipboard;
}

void ParameterCommands::CopyParameter() {
    // Without a selected parameter the clipboard keeps what it holds.
    if (m_list.selected < 0 || m_list.selected >= int(m_list.items.size())) return;
    auto copy = std::make_shared<lvengine::ParameterDefinition>();
    copy->SetDump(m_list.items[size_t(m_list.selected)].tag);
    Clipboard() = std::move(copy);
}

bool ParameterCommands::CutParameter() {
    // Cutting with nothing selected is reported as a failure, whereas CopyParameter and
    // RemoveParameter simply return.
    if (m_list.selected < 0 || m_list.selected >= int(m_list.items.size())) return fail(Action::Cut, 0, {}, false);
    CopyParameter();
    const QString name = Clipboard()->Name();
    // The item is copied and its name read before the erase, as the index then belongs to the next
    // item. If the write fails the clipboard still holds the parameter.
    m_list.items.erase(m_list.items.begin() + m_list.selected);
    m_list.selected = -1;
    const QStringList tags = m_list.Tags();
    if (!writeParameters(Action::Cut, [&](const QString&) { return MiscInterfaceFunctions::GetParametersText(tags); }))
        return false;
    m_host.ShowList();
    m_host.RemoveRememberedValues();
    rewriteReferences(Action::Cut, name, {});
    return true;
}

bool ParameterCommands::PasteParameter() {
    if (!Clipboard()) return fail(Action::Paste, 0, {}, false);
    lvengine::ParameterDefinition copy;
    // Works on a copy so that the new name does not reach the clipboard. Pasting Size three times
    // into an empty list therefore gives Size, CopyOfSize and CopyOfSize1.
    copy.SetDump(Clipboard()->Dump());
    QString dump;
    if (!writeParameters(Action::Paste, [&](const QString& stored) {
            // The name is made unique against the text as it is stored now.
            copy.setName(GetUniqueParameterName(Clipboard()->Name(), stored));
            // The dump has to follow setName, or the old name would be stored. An empty text gets
            // no leading null character.
            dump = copy.Dump();
            return stored.isEmpty() ? dump : stored + QChar(0) + dump;
        }))
        return false;
    m_host.AddParameterKeyword(copy);
    m_host.RemoveRememberedValues();
    refill();
    return true;
}

void ParameterCommands::EditCutParameter() {
    if (auto* engine = m_pane.Engine(); engine && engine->IsRunning()) return;
    const int subSpace = m_pane.SubSpace();
    if (subSpace != 0 && subSpace != 1 && subSpace != 3) return;
    if (!useForParameters()) return;
    CutParameter();
}

void ParameterCommands::EditPasteParameter() {
    const int subSpace = m_pane.SubSpace();
    if (subSpace != 0 && subSpace != 1 && subSpace != 3) return;
    if (!useForParameters()) return;
    PasteParameter();
    refreshComponent();
}

QString ParameterCommands::GetUniqueParameterName(const QString& sParameter, const QString& sParameterList) {
    const auto taken = [&](const QString& name) {
        return MiscInterfaceFunctions::ParameterNameExists(sParameterList, QString(), name);
    };
    if (!taken(sParameter)) return sParameter;
    QString candidate = QStringLiteral("CopyOf") + sParameter;
    // With Size and CopyOfSize taken, n is 1 and the candidate becomes CopyOfSize1; if that is
    // taken too, CopyOfSize2 follows.
    for (int n = 1; taken(candidate); ++n) candidate = QStringLiteral("CopyOf") + sParameter + QString::number(n);
    return candidate;
}

void ParameterCommands::ProcessParameterMouseUp(int item, bool bShowPopup) {
    const bool running = m_pane.Engine() && m_pane.Engine()->IsRunning();
    m_pane.EnableMenu(QStringLiteral("mnuEditPaste"), Clipboard() != nullptr);
    m_pane.EnableMenu(QStringLiteral("mnuInsertParameter"), true);
    m_pane.EnableMenu(QStringLiteral("mnuEditDelete"), false);
    const QStringList itemTools = {QStringLiteral("mnuEditDelete"), QStringLiteral("mnuEditParameterProperties"),
                                   QStringLiteral("mnuEditCut"), QStringLiteral("mnuEditCopy"),
                                   QStringLiteral("mnuEditDeleteParameter")};
    if (running) {
        m_pane.EnableMenu(QStringLiteral("mnuInsertParameter"), false);
        return;
    }
    const bool onItem = item >= 0 && item < int(m_list.items.size());
    // A click outside the items clears the selection, which makes ListDblClick add a parameter
    // instead of editing one.
    m_list.selected = onItem ? item : -1;
    for (const auto& tool : itemTools) m_pane.EnableMenu(tool, onItem);
    m_host.ShowList();
    if (bShowPopup) m_host.ShowParametersPopup();
}

void ParameterCommands::ListDblClick() {
    if (m_pane.Engine() && m_pane.Engine()->IsRunning()) return;
    const int subSpace = m_pane.SubSpace();
    if (subSpace != 0 && subSpace != 1 && subSpace != 3) return;
    if (!useForParameters()) return;
    if (m_list.selected < 0)
        EditAddParameter();
    else
        EditParameterProperties();
}

}  // namespace panes
