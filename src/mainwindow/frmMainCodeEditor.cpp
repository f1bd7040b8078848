// What the code editor's commands use of the main window, and the code editor's events
// handed on to the syntax module.
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/ISearchReplace.h"
#include "mainwindow/ISyntaxModule.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/frmMain.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/DragContext.h"
#include "platform/ui/Twips.h"

#include <QEvent>
#include <QTabBar>
#include <cmath>

using platform::ui::Twips;

// The module pointers in this file (m_panes, m_tree, m_search, m_syntax) are tested at each use,
// so a command arriving while its module is absent does nothing or gives a neutral answer. Here
// that answer is false, meaning nothing is in use.
bool frmMain::ObjectInUse() const { return m_panes && m_panes->ObjectInUse(); }

bool frmMain::UseSelectedObject(int eUnlockObject) { return m_panes && m_panes->UseSelectedObject(eUnlockObject); }

// Gives -1 without a tab control, so a test such as the one for index 1 in ResetSearchScope simply
// fails then.
int frmMain::ShowingCodeTab() const { return tabCode ? tabCode->currentIndex() : -1; }

void frmMain::ShowPopupMenu(const QString& sId, int x, int y) { m_menuState->ShowPopupMenu(sId, x, y); }

QPoint frmMain::CodeEditorOriginTwips() const {
    // Measured from where ShowPopupMenu starts: the window frame's corner plus 90 twips across
    // and 300 twips plus the upper tool-bar area down (the menu bar and tool bars lie above the
    // editor once only, inside this distance).
    const QPoint px = txtCode->viewport()->mapToGlobal(QPoint(0, 0)) - frameGeometry().topLeft();
    // At 15 twips per pixel, an editor starting 200 px right of the frame's corner gives 3000 - 90
    // = 2910.
    const double x = Twips::fromPxX(px.x(), this) - 90;
    // TopDockHeight is multiplied by the twips per pixel because it is in pixels, while the 300 is
    // already in twips. At 15 twips per pixel, 150 px down with 60 px of tool bars gives 2250 -
    // 300 - 900 = 1050.
    const double y = Twips::fromPxY(px.y(), this) - 300 - MainToolbars->TopDockHeight() * Twips::twipsPerPixelY(this);
    return {int(std::lround(x)), int(std::lround(y))};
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

bool frmMain::ReleaseCurrentObject(bool bKeepOpen, bool bSave) {
    return m_panes && m_panes->ReleaseCurrentObject(bKeepOpen, bSave);
}

QString frmMain::CodeTag() const { return m_panes ? m_panes->CodeTag() : QString(); }

void frmMain::FocusCommentsBox() {
    // Looked up by name at each call; if the box is not there, the focus stays where it is.
    if (QWidget* box = hostedControl(QStringLiteral("rtxtComments"))) box->setFocus();
}

void frmMain::EndFind() {
    if (m_search) m_search->EndFind();
}

bool frmMain::SearchResultsShown() const { return m_search && m_search->SearchResultsShown(); }

// Whatever the search throws ends here, so a caller cannot tell a failed removal from one that had
// nothing to do.
void frmMain::RemoveSearchObject(const QString& sKey) {
    try {
        if (m_search) m_search->RemoveSearchObject(sKey);
    } catch (...) {
    }
}

void frmMain::ResetSearchScope(int eArea, std::int32_t lId) {
    try {
        // Only a current search has its start moved. The last argument tells the search whether
        // the tab at index 1 is showing.
        if (m_search && m_search->SearchCurrent()) m_search->SetStart(eArea, 0, lId, ShowingCodeTab() == 1);
    } catch (...) {
    }
}

// Looks at an event without consuming it: nothing is returned, so the caller decides how delivery
// goes on. Types other than the three handled here leave at once, before any cast or lookup.
void frmMain::codePaneEvent(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::FocusIn) return;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A widget in another top-level window, such as a dialog, is none of the code pane's business
    // even if its events arrive here.
    if (!widget || widget->window() != this || !m_syntax) return;
    QWidget* strip = tabCode ? tabCode->tabBar() : nullptr;
    // The strip may be null, but widget is not at this point, so a missing tab control simply
    // fails the comparison.
    if (widget == strip) {
        if (type == QEvent::MouseButtonPress) m_syntax->tabCode_MouseDown();
        else if (type == QEvent::MouseButtonDblClick) m_syntax->tabCode_DblClick();
        else m_syntax->tabCode_GotFocus();
    } else if (widget == txtCode) {
        // Only the focus is taken here; the editor's mouse events reach the syntax module through
        // the signals joined in connectCodeEditor, and handling them here too would report them
        // twice.
        if (type == QEvent::FocusIn) m_syntax->txtCode_GotFocus();
    } else if (type == QEvent::MouseButtonPress) {
        // A press on a tree usually arrives at its viewport, a child widget, hence the ancestor
        // tests. isAncestorOf is false for the widget itself, so equality is tested as well.
        QWidget* log = hostedControl(QStringLiteral("tvwPublicationLog"));
        if ((tvwProject && tvwProject->isAncestorOf(widget)) || widget == tvwProject ||
            (log && (log == widget || log->isAncestorOf(widget))))
            SetCodeTabMouseActivated();
    }
}

// Without a tree every key reports 4, so that value alone does not prove that the node exists.
int frmMain::NodeType(const QString& sKey) const { return m_tree ? m_tree->NodeType(sKey) : 4; }

void frmMain::SelectCurrentNode() {
    if (m_tree) m_tree->SelectCurrentNode();
}

void frmMain::EndDrag() {
    if (m_tree) m_tree->EndDrag();
}

void frmMain::SetToolVisible(const QString& sId, bool bVisible) { MainToolbars->Tools(sId).setVisible(bVisible); }

void frmMain::SetToolCaption(const QString& sId, const QString& sCaption) { MainToolbars->Tools(sId).setCaption(sCaption); }

// Call once, after txtCode, tabCode and the central widget exist: a second call would join each
// signal again and run its handler twice. The lambdas test m_syntax when the event comes, so the
// module may be set later than this.
void frmMain::connectCodeEditor() {
    using platform::ui::DropTarget;
    using platform::ui::PayloadDrag;
    // The program's drags over the code editor's text, over its tab strip and over the
    // window's own surface.
    DropTarget::Install(
        *txtCode->viewport(), [this](const PayloadDrag& drag) { return m_syntax && m_syntax->txtCode_DragOver(drag); },
        [this](const PayloadDrag& drag) {
            if (m_syntax) m_syntax->txtCode_DragDrop(drag);
        });
    // The strip has a drag-over handler but no drop handler, so a drop on it triggers nothing from
    // here.
    DropTarget::Install(
        *tabCode->tabBar(), [this](const PayloadDrag& drag) { return m_syntax && m_syntax->tabCode_DragOver(drag); },
        nullptr);
    DropTarget::Install(
        *centralWidget(),
        [this](const PayloadDrag& drag) {
            // The tree only hears of the drag passing over the window; the false that follows is
            // the answer for every payload.
            if (m_tree) m_tree->WindowDragOver(drag.context);
            return false;
        },
        nullptr);
    // The key arguments travel by non-const reference, here and for KeyPress, so the module works
    // on the sender's own object and not on a copy.
    connect(txtCode, &quilltext::CQuilltextCtrl::KeyDown, this, [this](platform::ui::KeyArgs& key) {
        if (m_syntax) m_syntax->txtCode_KeyDown(key);
    });
    connect(txtCode, &quilltext::CQuilltextCtrl::KeyPress, this, [this](platform::ui::KeyAsciiArgs& key) {
        if (m_syntax) m_syntax->txtCode_KeyPress(key);
    });
    connect(txtCode, &quilltext::CQuilltextCtrl::Change, this, [this] {
        if (m_syntax) m_syntax->txtCode_Change();
    });
    connect(txtCode, &quilltext::CQuilltextCtrl::Click, this, [this] {
        if (m_syntax) m_syntax->txtCode_Click();
    });
    // A click of the user's; a tab chosen from code is none.
    connect(tabCode->tabBar(), &QTabBar::tabBarClicked, this, [this](int) {
        if (m_syntax) m_syntax->tabCode_Click();
    });
    connect(txtCode, &quilltext::CQuilltextCtrl::DblClick, this, [this] {
        if (m_syntax) m_syntax->txtCode_DblClick();
    });
    // Only the button is passed on; the other three arguments of the signal are dropped, for
    // MouseUp too.
    connect(txtCode, &quilltext::CQuilltextCtrl::MouseDown, this, [this](int button, int, int, int) {
        if (m_syntax) m_syntax->txtCode_MouseDown(button);
    });
    connect(txtCode, &quilltext::CQuilltextCtrl::MouseUp, this, [this](int button, int, int, int) {
        if (m_syntax) m_syntax->txtCode_MouseUp(button);
    });
}

// Call once per view, or a click is processed twice. The captured view tells the module which
// control was clicked; as it is also the sender, the connection ends with it and the pointer
// cannot outlive it.
void frmMain::connectHyperlinks(quilltext::CQuilltextCtrl* view) {
    connect(view, &quilltext::CQuilltextCtrl::HyperlinkClick, this,
            [this, view](const std::shared_ptr<quilltext::CKeyword>& keyword) {
                // A click that carries no keyword still reaches the module, with an empty tag.
                if (m_syntax) m_syntax->ProcessHyperlinkClick(view, keyword ? keyword->Tag() : QString());
            });
}
