#include "codeeditor/CodeTabEvents.h"

#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/ICodeEditorHost.h"

#include <QString>

namespace codeeditor {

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
    if (caret >= lMouseDownSelStart && caret <= lMouseDownSelStart + lMouseDownSelLength) {
        txtCode->setSelStart(lMouseDownSelStart);
        txtCode->setSelLength(lMouseDownSelLength);
    }
    m_host.ShowPopupMenu(QStringLiteral("mnuCodePopup"), -1, -1);
}

}  // namespace codeeditor
