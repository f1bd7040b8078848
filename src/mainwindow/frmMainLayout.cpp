// The main window's layout: the Resize handler placing every control it holds by its design
// name, the info pane's splitter, the edit pane's two modes, the stored window position and
// the status bar's location panel. The splitters' live drag is SplitterDrag.
#include "mainwindow/IPublishing.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/StatusBarLocation.h"
#include "mainwindow/SplitterDrag.h"
#include "mainwindow/frmMain.h"
#include "platform/automation/IDispatchById.h"
#include "platform/automation/Variant.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include <QFrame>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <cmath>

using platform::ui::Twips;
namespace L = mainwindow::MainLayout;

namespace {

// Rounds to the nearest twip, halves away from zero: 2910.5 becomes 2911. Plain truncation would
// shift a place a little each time it is read back and set again.
int whole(double twips) { return static_cast<int>(std::lround(twips)); }

// Sets the fields the layout owns; a control that does not fit keeps its place, as a failing
// step of the layout is skipped.
// A place is given in the coordinates of the control's parent; a control standing outside
// the central area (the animation over the status bar) takes it in the inner area's.
void place(QWidget* w, const L::Rect& r, unsigned fields, const QWidget* central) {
    // Zero for a control inside the central area. For one outside it, this is where the central
    // area's origin lies in that control's parent, in pixels.
    const QPoint shift = central && w->parentWidget() && !central->isAncestorOf(w)
                             ? Twips::originIn(central, w->parentWidget())
                             : QPoint();
    // A field missing from the mask is read back from the control, so whatever r holds for it is
    // ignored.
    const double left = (fields & L::kLeft) ? r.left + Twips::fromPxX(shift.x(), w) : Twips::left(w);
    const double top = (fields & L::kTop) ? r.top + Twips::fromPxY(shift.y(), w) : Twips::top(w);
    const double width = (fields & L::kWidth) ? r.width : Twips::width(w);
    const double height = (fields & L::kHeight) ? r.height : Twips::height(w);
    // Tested before anything is set, so a width of -30 leaves the old position standing too, not
    // just the old size.
    if (width < 0 || height < 0) return;
    Twips::setGeometryTwips(w, left, top, width, height);
}

}  // namespace

// Finds a control at any depth by its object name. Members of a control array share the name and
// differ in their Index property; a control without that property counts as index -1. So
// labExternalFilename with index 1 matches only the one whose Index is 1.
QWidget* frmMain::hostedControl(const QString& name, int index) const {
    // A null name would make findChildren match every child, and an arbitrary widget could come
    // back.
    if (name.isEmpty()) return nullptr;
    for (QWidget* w : findChildren<QWidget*>(name)) {
        const QVariant i = w->property("Index");
        if ((i.isValid() ? i.toInt() : -1) == index) return w;
    }
    return nullptr;
}

QFrame* frmMain::picSplitter(int index) const { return m_splitters->picSplitter(index); }
bool frmMain::bSplitterDragging() const { return m_splitters->bSplitterDragging(); }

// Null when there is no status bar or no label of that name in it, so the result needs a test
// before use.
QLabel* frmMain::statusPanel(const QString& key) const {
    return statusBar() ? statusBar()->findChild<QLabel*>(key) : nullptr;
}

int frmMain::clientWidthTwips() const { return whole(Twips::fromPxX(centralWidget()->width(), this)); }

// The status bar counts as part of the height, because the layout measures down to the window's
// lower edge; HideDebugPane takes kStatusBarHeight off again. At 15 twips per pixel, 600 px and a
// 20 px bar give 9300.
int frmMain::clientHeightTwips() const {
    const int px = centralWidget()->height() + (statusBar() ? statusBar()->height() : 0);
    return whole(Twips::fromPxY(px, this));
}

// Gathers everything Layout needs into plain numbers before any control moves, so no value is read
// from a half-placed window.
mainwindow::MainLayout::Input frmMain::layoutInput() const {
    L::Input in;
    in.W = clientWidthTwips();
    in.H = clientHeightTwips();
    // A position still waiting to be applied counts the same as one being applied now.
    in.applyingWindowPosition = m_geometry.applying() || m_geometry.pending();
    in.infoPaneOpen = MainToolbars->Tools(QStringLiteral("mnuViewInfoPane")).State() != 0;
    in.editPaneExploded = m_editPane.exploded;
    in.horBarMoved = m_editPane.horBarMoved;
    in.horSplitterTag = imgSplitterHorizontal->property("Tag").toString();
    in.verSplitterLeft = whole(Twips::left(imgSplitterVertical));
    in.paramsSplitterTop = whole(Twips::top(imgSplitterHorizontalParams));
    in.templatePaneTop = whole(Twips::top(contTemplateComponent));
    in.treeWidth = whole(Twips::width(tvwProject));
    // Reads one measure of a control that may be absent. The callers below pass either the field's
    // own default from Input, which then stays, or 0.
    const auto read = [this](const char* name, int index, double (*of)(const QWidget*), int fallback) {
        QWidget* w = hostedControl(QString::fromLatin1(name), index);
        return w ? whole(of(w)) : fallback;
    };
    in.publicationLogLeft = read("tvwPublicationLog", -1, &Twips::left, in.publicationLogLeft);
    in.publishLogsComboLeft = read("cmbPublishLogs", -1, &Twips::left, in.publishLogsComboLeft);
    in.resourceTabTop = read("tabResource", -1, &Twips::top, in.resourceTabTop);
    in.debugInfoWidth = whole(Twips::width(tabDebugInfo));
    in.debugInfoHeight = whole(Twips::height(tabDebugInfo));
    for (int i = 0; i < 2; ++i) {
        in.externalFilenameWidth[i] = read("labExternalFilename", i, &Twips::width, 0);
        in.externalFileRightsWidth[i] = read("labExternalFileRights", i, &Twips::width, 0);
    }
    return in;
}

// Runs in a fixed order: compute the layout, keep the splitter places it settled on, then move the
// controls. Without tool bars or settings there is nothing to compute from, so an early call
// returns.
void frmMain::Form_Resize() {
    if (!MainToolbars || !objApplicationSettings) return;
    const L::Result r = L::Layout(layoutInput());
    // A refused layout changes nothing: settings, m_lastLayout and controls stay as they were.
    if (!r.laidOut) return;
    auto& s = *objApplicationSettings;
    s.lHorSplitbarPos = r.lHorSplitbarPos;
    // An empty optional means the layout did not settle this place, so the stored one stays.
    if (r.lVerSplitbarPos) s.lVerSplitbarPos = *r.lVerSplitbarPos;
    if (r.lParamSplitbarPos) {
        s.lParamSplitbarPos = *r.lParamSplitbarPos;
        // Only a new place for the parameter splitter writes the settings from here; a failed
        // write does not stop the layout.
        platform::tryStep([&] { s.WriteSettings(); });
    }
    m_lastLayout = r;
    // The go-to bar and the tree are shown only where the tree has room.
    for (const char* name : {"tvwProject", "tlbGoto"})
        if (QWidget* w = hostedControl(QString::fromLatin1(name))) w->setVisible(r.treeVisible);
    // Each control has its own step, so one that fails does not keep the later ones from being
    // placed.
    for (const L::Placement& p : L::Placements(r))
        if (QWidget* w = hostedControl(QString::fromLatin1(p.name), p.index))
            platform::tryStep([&] { place(w, p.rect, p.fields, centralWidget()); });
    // The picture container scrolls back to its start.
    if (QWidget* sc = hostedControl(QStringLiteral("scResource")))
        for (const char* scroll : {"HScroll", "VScroll"})
            if (sc->metaObject()->indexOfProperty(scroll) >= 0) sc->setProperty(scroll, 0);
    // The document view is refilled for its new width; the code editor keeps its selection.
    platform::tryStep([&] {
        using automation::Invoke;
        using automation::Variant;
        std::vector<Variant> none;
        // Member 9 is read before the document is refilled and put back at the very end, so the
        // refill cannot change what is restored.
        const Variant length = m_codeEditor ? m_codeEditor->invoke(9, Invoke::Get, none) : Variant();
        if (m_publishing) m_publishing->UpdateDocumentContent();
        if (!m_codeEditor) return;
        // Member 8 is read after the refill and written back as it is. It goes before member 9
        // because setting the start of a selection commonly resets its length.
        std::vector<Variant> start{m_codeEditor->invoke(8, Invoke::Get, none)};
        m_codeEditor->invoke(8, Invoke::Put, start);
        std::vector<Variant> keep{length};
        m_codeEditor->invoke(9, Invoke::Put, keep);
    });
}

void frmMain::resizeEvent(QResizeEvent* e) {
    FormMainWindow::resizeEvent(e);
    // Resizes that come before the form is loaded are left out, since the handler reads controls
    // that may not be ready.
    if (isLoaded()) Form_Resize();
}

void frmMain::SetHorSplitter(int lDesiredPos, bool bStore, bool bIndrag) {
    QFrame* bar = bIndrag ? picSplitter(2) : imgSplitterHorizontal;
    const int top = L::SetHorSplitter(lDesiredPos, whole(Twips::top(contTemplateComponent)),
                                      whole(Twips::top(imgSplitterHorizontalParams)), clientHeightTwips());
    Twips::setGeometryTwips(bar, Twips::left(bar), top, Twips::width(bar), Twips::height(bar));
    // Reads the real splitter, not the bar just moved, so with bIndrag set the stored place is the
    // one from before the drag.
    if (bStore) objApplicationSettings->lHorSplitbarPos = whole(Twips::top(imgSplitterHorizontal));
}

void frmMain::restoreInfoPaneSplitter() {
    // At load, with the window at its real size: the stored place within the limits, and the
    // info pane's height in the Tag; without a stored place 60 twips above the info pane.
    const int H = clientHeightTwips();
    if (objApplicationSettings->lHorSplitbarPos > 0) {
        SetHorSplitter(objApplicationSettings->lHorSplitbarPos, true, false);
        // The Tag is the distance from the bar to the bottom: a height of 9000 with the bar at
        // 6000 gives 3000. layoutInput hands it to the layout as horSplitterTag.
        imgSplitterHorizontal->setProperty("Tag", QString::number(H - whole(Twips::top(imgSplitterHorizontal))));
    } else {
        const int top = whole(Twips::top(tabDebugInfo)) - 60;
        Twips::setGeometryTwips(imgSplitterHorizontal, L::kHorSplitterLeft, top, Twips::width(imgSplitterHorizontal),
                                L::kHorSplitterHeight);
        imgSplitterHorizontal->setProperty("Tag", QString::number(H - whole(Twips::top(tabDebugInfo)) - 60));
    }
}

void frmMain::ResetSplitters() { m_splitters->ResetSplitters(); }

// The menu state is cleared first, since layoutInput reads whether mnuViewInfoPane is on and the
// closing Form_Resize must already find it off.
void frmMain::HideDebugPane() {
    m_menuState->SetMenuState(QStringLiteral("mnuViewInfoPane"), 0);
    for (const char* name : {"tlbDebugPane", "tvwPublicationLog", "tabDebugInfo", "NetWork1", "tlbPublishLogs",
                             "cmbPublishLogs", "tvwSearchResult"})
        if (QWidget* w = hostedControl(QString::fromLatin1(name))) w->setVisible(false);
    // Taken before the bar goes down to the status bar; read afterwards, it would be that parking
    // place. A successful Form_Resize below then puts the layout's own value over it.
    objApplicationSettings->lHorSplitbarPos = whole(Twips::top(imgSplitterHorizontal));
    const int statusTop = clientHeightTwips() - L::kStatusBarHeight;
    Twips::setGeometryTwips(imgSplitterHorizontal, L::kHorSplitterLeft, statusTop - 30,
                            Twips::width(imgSplitterHorizontal), L::kHorSplitterHeight);
    imgSplitterHorizontal->setVisible(false);
    Form_Resize();
}

// Puts m_editPane onto the controls, so the state must be computed before the call. Each splitter
// moves together with its picSplitter partner, which keeps the pair aligned for the next drag.
void frmMain::applyEditPane() {
    QFrame* bar1 = picSplitter(1);
    QFrame* bar3 = picSplitter(3);
    for (QFrame* w : {imgSplitterVertical, bar1}) {
        Twips::setGeometryTwips(w, m_editPane.verSplitterLeft, Twips::top(w), Twips::width(w), Twips::height(w));
        w->setEnabled(m_editPane.verSplitterEnabled);
    }
    for (QFrame* w : {imgSplitterHorizontalParams, bar3})
        Twips::setGeometryTwips(w, Twips::left(w), m_editPane.paramsSplitterTop, Twips::width(w), Twips::height(w));
}

void frmMain::ExplodeEditPane() {
    m_menuState->SetMenuState(QStringLiteral("mnuViewMaximizeEditPane"), 1);
    // The bar may have been dragged since the state was last set, so its present top is taken in
    // before the new state is derived from it.
    m_editPane.paramsSplitterTop = whole(Twips::top(imgSplitterHorizontalParams));
    m_editPane = L::ExplodeEditPane(m_editPane);
    applyEditPane();
    // This also ends in Form_Resize, so no separate call is needed here.
    HideDebugPane();
}

void frmMain::ImplodeEditPane() {
    m_editPane.paramsSplitterTop = whole(Twips::top(imgSplitterHorizontalParams));
    // The way back uses the splitter places in the settings. Nothing here turns the info pane on
    // again, though exploding hid it.
    m_editPane = L::ImplodeEditPane(m_editPane, objApplicationSettings->lVerSplitbarPos,
                                    objApplicationSettings->lParamSplitbarPos);
    m_menuState->SetMenuState(QStringLiteral("mnuViewMaximizeEditPane"), 0);
    applyEditPane();
    Form_Resize();
}

void frmMain::ToggleEditPane() {
    if (m_editPane.exploded) ImplodeEditPane();
    else ExplodeEditPane();
}

void frmMain::SetLocationInStatusbar() {
    // Needs a current project, since the result of objProject is dereferenced.
    panLocation->setText(mainwindow::StatusBarLocation::LocationText(*GlobalRoutines::objProject()));
}

void frmMain::RestoreWindowPosition() {
    auto& s = *objApplicationSettings;
    // The window takes its size first, then the bars their stored places, and Form_Resize comes
    // last because it reads the vertical and parameter bars back as input. A stored place of 0 or
    // less counts as none and leaves the bar alone.
    m_geometry.Restore(s);
    if (s.lHorSplitbarPos > 0)
        Twips::setGeometryTwips(imgSplitterHorizontal, L::kHorSplitterLeft, s.lHorSplitbarPos,
                                Twips::width(imgSplitterHorizontal), L::kHorSplitterHeight);
    if (s.lVerSplitbarPos > 0)
        Twips::setGeometryTwips(imgSplitterVertical, s.lVerSplitbarPos, Twips::top(imgSplitterVertical),
                                L::kVerSplitterWidth, Twips::height(imgSplitterVertical));
    if (s.lParamSplitbarPos > 0)
        Twips::setGeometryTwips(imgSplitterHorizontalParams, Twips::left(imgSplitterHorizontalParams),
                                s.lParamSplitbarPos, Twips::width(imgSplitterHorizontalParams), L::kParamsSplitterHeight);
    Form_Resize();
}

void frmMain::StoreWindowPosition() { m_geometry.Store(*objApplicationSettings); }
