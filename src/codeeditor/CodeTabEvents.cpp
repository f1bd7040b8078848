/*
 * Turns events of the code tab strip and the editor into calls on the host, which owns the windows
 * and the object in use. The handlers share two pieces of state: the selection noted at mouse
 * down, which mouse up needs, and the text revisions noted at each Change, which the next Change
 * is compared with.
 */
#include "codeeditor/CodeTabEvents.h"

#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/ICodeEditorHost.h"

#include <QString>

namespace codeeditor {

void CodeTabEvents::tabCode_Click() { m_host.SetCodeTabMouseActivated(); }

void CodeTabEvents::tabCode_MouseDown() { m_host.SetCodeTabMouseActivated(); }

void CodeTabEvents::tabCode_DblClick() { m_host.UseSelectedObject(1); }

void CodeTabEvents::tabCode_GotFocus() {
    if (m_host.CodeTabMouseActivated()) return;
    if (m_host.ShowingCodeTab() == 0) {
        if (auto* txtCode = m_host.CodeEditorControl()) txtCode->setFocus();
    } else {
        m_host.FocusCommentsBox();
    }
}

// The earlier revision is worked out before the seen values are overwritten. If a load set
// revision 9, a Change at 9 counts as no edit; a following Change at 10 is compared with 9 and
// removes the object.
void CodeTabEvents::txtCode_Change() {
    auto* txtCode = m_host.CodeEditorControl();
    if (!txtCode) return;
    // Against the text as last set when it was set since the last Change.
    const std::uint64_t before = txtCode->loadedRevision() != m_seenLoad ? txtCode->loadedRevision() : m_seenRevision;
    m_seenLoad = txtCode->loadedRevision();
    m_seenRevision = txtCode->textRevision();
    if (m_seenRevision == before) return;
    if (m_host.SearchResultsShown()) m_host.RemoveSearchObject(m_host.CodeTag());
}

void CodeTabEvents::txtCode_Click() { m_host.EnableTemplateTextButtons(); }

void CodeTabEvents::txtCode_GotFocus() { m_host.EnableTemplateTextButtons(); }

void CodeTabEvents::txtCode_DblClick() {
    if (!m_host.ObjectInUse()) m_host.UseSelectedObject(1);
}

void CodeTabEvents::txtCode_MouseDown(int) {
    auto* txtCode = m_host.CodeEditorControl();
    if (!txtCode) return;
    lMouseDownSelStart = txtCode->SelStart();
    lMouseDownSelLength = txtCode->SelLength();
}

void CodeTabEvents::txtCode_MouseUp(int button) {
    auto* txtCode = m_host.CodeEditorControl();
    if (button != 2 || !txtCode) return;
    txtCode->setFocus();
    m_host.EnableTemplateTextButtons();
    // A right-click inside the selection (both ends included) keeps it.
    const int caret = txtCode->SelStart();
    // With a selection from 10 of length 5, a caret at 10 to 15 restores it.
    if (caret >= lMouseDownSelStart && caret <= lMouseDownSelStart + lMouseDownSelLength) {
        txtCode->setSelStart(lMouseDownSelStart);
        txtCode->setSelLength(lMouseDownSelLength);
    }
    m_host.ShowPopupMenu(QStringLiteral("mnuCodePopup"), -1, -1);
}

}  // namespace codeeditor
