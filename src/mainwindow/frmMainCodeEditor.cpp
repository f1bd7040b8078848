// What the code editor's commands use of the main window, and the code editor's events
// handed on to the syntax module.
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/ISyntaxModule.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/frmMain.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/ui/Twips.h"

#include <cmath>

using platform::ui::Twips;

bool frmMain::ObjectInUse() const { return m_panes && m_panes->ObjectInUse(); }

bool frmMain::UseSelectedObject(int eUnlockObject) { return m_panes && m_panes->UseSelectedObject(eUnlockObject); }

int frmMain::ShowingCodeTab() const { return tabCode ? tabCode->currentIndex() : -1; }

void frmMain::ShowPopupMenu(const QString& sId, int x, int y) { m_menuState->ShowPopupMenu(sId, x, y); }

QPoint frmMain::CodeEditorOriginTwips() const {
    const QPoint px = txtCode->mapTo(this, QPoint(0, 0));
    return {int(std::lround(Twips::fromPxX(px.x(), this))), int(std::lround(Twips::fromPxY(px.y(), this)))};
}

bool frmMain::CodeEditorActive() const { return activeControl() == mainwindow::ActiveControl::CodeEditor; }

void frmMain::ClickSelectedNode(const QString& sKey, bool bCodeFocus, bool bSelected) {
    if (m_tree) m_tree->ClickSelectedNode(sKey, bCodeFocus, bSelected);
}

void frmMain::OpenParameterProperties(const QString& sKey) {
    if (m_panes) m_panes->OpenParameterProperties(sKey);
}

void frmMain::ShowProjectSettings(int lMode, const QString& sIdentifier) {
    int mode = lMode;
    FileProjectSettings(mode, sIdentifier);
}

void frmMain::EnableTemplateTextButtons() { m_menuState->EnableTemplateTextButtons(); }

void frmMain::connectCodeEditor() {
    connect(txtCode, &quilltext::CQuilltextCtrl::KeyDown, this, [this](platform::ui::KeyArgs& key) {
        if (m_syntax) m_syntax->txtCode_KeyDown(key);
    });
    connect(txtCode, &quilltext::CQuilltextCtrl::KeyPress, this, [this](platform::ui::KeyAsciiArgs& key) {
        if (m_syntax) m_syntax->txtCode_KeyPress(key);
    });
    connect(txtCode, &quilltext::CQuilltextCtrl::DblClick, this, [this] {
        if (m_syntax) m_syntax->txtCode_DblClick();
    });
    connect(txtCode, &quilltext::CQuilltextCtrl::MouseDown, this, [this](int button, int, int, int) {
        if (m_syntax) m_syntax->txtCode_MouseDown(button);
    });
    connect(txtCode, &quilltext::CQuilltextCtrl::MouseUp, this, [this](int button, int, int, int) {
        if (m_syntax) m_syntax->txtCode_MouseUp(button);
    });
}

void frmMain::connectHyperlinks(quilltext::CQuilltextCtrl* view) {
    connect(view, &quilltext::CQuilltextCtrl::HyperlinkClick, this,
            [this, view](const std::shared_ptr<quilltext::CKeyword>& keyword) {
                if (m_syntax) m_syntax->ProcessHyperlinkClick(view, keyword ? keyword->Tag() : QString());
            });
}
