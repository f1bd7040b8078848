/*
 * Shows one object's relationships in a window of its own and can redraw it around another object.
 * ShowRelationships stores the content before the window is shown, because Form_Load draws from
 * m_kept. A click hands the node's key to the host, and a double-click recomputes the content
 * around what the host then has selected. Loading and recomputing both end in SetSize, which fits
 * the window to the drawing while m_holdResize keeps resizeEvent from laying out the network.
 */
#include "relations/frmRelationships.h"

#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "relations/IRelationsHost.h"
#include "relations/NetWork.h"
#include "relations/Relations.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

using platform::ui::Twips;

namespace {

// The windows delete themselves on closing, which turns their entries null; OpenWindows passes
// over those.
QList<QPointer<frmRelationships>>& windows() {
    static QList<QPointer<frmRelationships>> open;
    return open;
}

}  // namespace

frmRelationships::frmRelationships(relations::IRelationsHost& host, QWidget* owner) : Form(owner), m_host(host) {
    setObjectName(QStringLiteral("frmRelationships"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Relationships"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    NetWork1 = new relations::NetWork(this);
    NetWork1->setObjectName(QStringLiteral("NetWork1"));
    const auto click = [this](const QString& key) { m_host.ClickSelectedNode(key, true, false); };
    // Put off until the network's own event handling has returned, because Relations redraws or
    // clears the network that sent the signal. With this as the context, the call is dropped if
    // the window is destroyed first.
    const auto dblClick = [this](const QString&) { QTimer::singleShot(0, this, [this] { Relations(); }); };
    connect(NetWork1, &relations::NetWork::IncomingClick, this, click);
    connect(NetWork1, &relations::NetWork::OutgoingClick, this, click);
    connect(NetWork1, &relations::NetWork::CenterClick, this, click);
    connect(NetWork1, &relations::NetWork::IncomingDblClick, this, dblClick);
    connect(NetWork1, &relations::NetWork::OutgoingDblClick, this, dblClick);
    connect(NetWork1, &relations::NetWork::CenterDblClick, this, dblClick);
    windows().append(this);
}

frmRelationships* frmRelationships::ShowRelationships(relations::IRelationsHost& host,
                                                      const relations::DiagramContent& content) {
    // The window deletes itself on closing, so the returned pointer is good for no longer than the
    // window is open.
    auto* window = new frmRelationships(host, host.Window());
    window->m_kept = content;
    window->show();
    return window;
}

QList<frmRelationships*> frmRelationships::OpenWindows() {
    QList<frmRelationships*> open;
    for (const auto& w : windows())
        if (w && w->isVisible()) open << w.data();
    return open;
}

void frmRelationships::Form_Load() {
    // Drawing comes first because SetSize asks the network for the size of what was drawn.
    draw();
    SetSize();
    platform::tryStep([&] { vellumkit::VellumUtility::PrepareForm(this); });
    m_holdResize = false;
}

void frmRelationships::draw() {
    vellumkit::VellumUtility::HourglassOn();
    QApplication::processEvents();
    try {
        relations::DrawDiagram(GlobalRoutines::projectObject(), *NetWork1, m_kept);
    } catch (...) {
        // A failed drawing leaves an empty diagram and shows no message, unlike Relations.
        platform::tryStep([&] { NetWork1->Clear(); });
    }
    vellumkit::VellumUtility::HourglassOff();
}

void frmRelationships::Relations() {
    vellumkit::VellumUtility::HourglassOn();
    try {
        if (m_host.ObjectInUse()) m_host.ReleaseCurrentObject(false, true);
        lvengine::EngineProject& project = GlobalRoutines::projectObject();
        const QString key = m_host.SelectedKey(), text = m_host.SelectedText();
        const int subSpace = m_host.SubSpace();
        // Works on a copy, so that an error while computing leaves the kept content as it was.
        relations::DiagramContent next = m_kept;
        next.key = key;
        next.text = text;
        // The template type is asked for in sub-space 0 and passed as 0 elsewhere; the old
        // centre's type goes in as well.
        next.type = relations::CenterNodeType(subSpace, subSpace == 0 ? m_host.SelectedTemplateType() : 0, m_kept.type);
        relations::ComputeRelations(project, m_host.CodeText(), subSpace, next);
        m_kept = next;
        relations::DrawDiagram(project, *NetWork1, m_kept);
    } catch (...) {
        const QString description = platform::errorFromException(std::current_exception()).description();
        modShared::ShowOperationError(QStringLiteral("An error occurred while determining the relationships."), description);
        platform::tryStep([&] { NetWork1->Clear(); });
    }
    SetSize();
    vellumkit::VellumUtility::HourglassOff();
}

frmRelationships::Sizes frmRelationships::FitSizes(double drawingW, double drawingH, double screenW, double screenH) {
    Sizes s{drawingW + 400, drawingH + 400, 0, 0};
    // A drawing of 3000 by 20000 on a screen of 15000 by 11000 first gives 3400 by 20400. The
    // height is over the screen's and becomes 10000, the width stays, and the window gets 3600 by
    // 10490.
    if (s.diagramH > screenH) s.diagramH = screenH - 1000;
    if (s.diagramW > screenW) s.diagramW = screenW - 200;
    s.windowW = s.diagramW + 200;
    s.windowH = s.diagramH + 490;
    return s;
}

void frmRelationships::SetSize() {
    m_holdResize = true;
    // Without a screen, 1024 by 768 pixels are assumed.
    const QRect screenPx = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const Sizes s = FitSizes(NetWork1->GetWidth(), NetWork1->GetHeight(), Twips::fromPxX(screenPx.width(), this),
                             Twips::fromPxY(screenPx.height(), this));
    // Width and height are the frame's; the client takes what the frame leaves.
    const QSize frame = frameGeometry().size() - geometry().size();
    // resize() sets the client area, so the frame is taken off first; at least 1 pixel is left
    // each way.
    resize(std::max(1, Twips::toPxX(int(s.windowW), this) - frame.width()),
           std::max(1, Twips::toPxY(int(s.windowH), this) - frame.height()));
    m_holdResize = false;
    // Done here because resizeEvent skipped it during the hold.
    platform::tryStep([&] { NetWork1->setGeometry(0, 0, width(), height()); });
}

void frmRelationships::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    if (m_holdResize) return;
    platform::tryStep([&] { NetWork1->setGeometry(0, 0, width(), height()); });
}
