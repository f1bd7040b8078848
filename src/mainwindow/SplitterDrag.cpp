/*
 * Lets the user drag a splitter by moving a separate bar while the splitter itself stays hidden in
 * its old place. The event filter gets the mouse events of splitters and bars, converts the
 * position to twips measured from the splitter, and calls press, move or release. press swaps in
 * the bar and grabs the mouse, move shifts only the bar, and release copies its place to the
 * splitter and lays the window out. m_active links these calls, and ResetSplitters cleans up when
 * a release never arrived.
 */
#include "mainwindow/SplitterDrag.h"

#include "mainwindow/MainLayout.h"
#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"
#include "store/classApplicationSettings.h"

#include <QFrame>
#include <QMouseEvent>
#include <cmath>

namespace mainwindow {

using platform::ui::Twips;
namespace L = MainLayout;

namespace {
// Rounds to the nearest twip, halves away from zero: 74.5 gives 75 and -0.5 gives -1.
int whole(double twips) { return static_cast<int>(std::lround(twips)); }
int tagOf(const QFrame* w) { return L::TagNumber(w->property("Tag").toString()); }
}  // namespace

// All three splitters must exist, each with its parent, before this runs. A bar gets the same
// parent as its splitter, so both share one coordinate system and positions can be copied between
// them; the parent also owns the bar.
SplitterDrag::SplitterDrag(Host host, QObject* parent) : QObject(parent), m_host(std::move(host)) {
    for (int i = 1; i <= 3; ++i) {
        QFrame* s = splitter(i);
        auto* bar = new QFrame(s->parentWidget());
        bar->setObjectName(QStringLiteral("picSplitter"));
        bar->setProperty("Index", i);
        bar->setFrameShape(QFrame::NoFrame);
        bar->setAutoFillBackground(true);
        QPalette p = bar->palette();
        p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        bar->setPalette(p);
        // The same cursor on both keeps the pointer from changing when the bar replaces the
        // splitter.
        bar->setCursor(s->cursor());
        bar->setMouseTracking(true);  // a move over a left-over bar ends its drag
        bar->setVisible(false);
        // (1) is 75 twips wide, (2) and (3) are 90 high.
        if (i == 1) Twips::setGeometryTwips(bar, Twips::left(s), 0, 75, Twips::height(s));
        else Twips::setGeometryTwips(bar, Twips::left(s), Twips::top(s), Twips::width(s), 90);
        m_bars[i] = bar;
        s->installEventFilter(this);
        bar->installEventFilter(this);
    }
}

// Any other index gives null; slot 0 of the array is never filled.
QFrame* SplitterDrag::picSplitter(int index) const { return index >= 1 && index <= 3 ? m_bars[index] : nullptr; }

QFrame* SplitterDrag::splitter(int index) const {
    switch (index) {
        case 1: return m_host.vertical;
        case 2: return m_host.horizontal;
        case 3: return m_host.params;
        default: return nullptr;
    }
}

// 0 means that the object is not a splitter, which works because the numbering starts at 1.
int SplitterDrag::splitterIndex(QObject* o) const {
    for (int i = 1; i <= 3; ++i)
        if (o == splitter(i)) return i;
    return 0;
}

int SplitterDrag::barIndex(QObject* o) const {
    for (int i = 1; i <= 3; ++i)
        if (o == m_bars[i]) return i;
    return 0;
}

// True swallows the event, so presses, moves and releases on a splitter or bar do not reach the
// widget's own handlers; everything else goes to the base class.
bool SplitterDrag::eventFilter(QObject* watched, QEvent* event) {
    // Only mouse events are looked at, and only they are read as mouse events.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const int onSplitter = splitterIndex(watched);
    const int onBar = barIndex(watched);
    if (!onSplitter && !onBar) return QObject::eventFilter(watched, event);
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    // The splitter's own coordinates, also while it is hidden and the bar has the mouse.
    const int index = onSplitter ? onSplitter : onBar;
    QFrame* s = splitter(index);
    // Going through the global position gives the same origin whichever widget got the event, as
    // the hidden splitter does not move during a drag. A mouse 40 pixels right of the splitter's
    // left edge gives x = 600 at 15 twips a pixel.
    const QPointF local = s->mapFromGlobal(mouse->globalPosition());
    const double x = Twips::fromPxX(static_cast<int>(std::lround(local.x())), s);
    const double y = Twips::fromPxY(static_cast<int>(std::lround(local.y())), s);
    switch (type) {
        case QEvent::MouseButtonPress:
            // A second button pressed during a drag is swallowed without starting another.
            if (onSplitter && !m_active) press(index, x, y);
            return true;
        case QEvent::MouseMove:
            // A move counts only for the splitter being dragged, and on the bar only while the bar
            // holds the mouse. A plain move over a splitter with no drag does nothing.
            if (m_active == index && (onSplitter || QWidget::mouseGrabber() == m_bars[index])) {
                move(index, x, y);
            } else if (onBar) {
                // A drag whose release never came: the bar is left over a hidden splitter.
                ResetSplitters();
            }
            return true;
        default:
            // A release that fails part-way leaves the drag on until the next move over the bar.
            if (m_active == index) platform::tryStep([&] { release(index); });
            // Runs also when release failed or was not called, so the mouse does not stay
            // captured; after a completed release there is nothing left to free.
            endGrab();
            return true;
    }
}

void SplitterDrag::press(int index, double xTwips, double yTwips) {
    QFrame* s = splitter(index);
    if (!s->isEnabled()) return;  // the vertical splitter while the edit pane is maximised
    QFrame* bar = m_bars[index];
    // The bar overlaps its siblings while it moves, so it has to be on top of them.
    bar->raise();
    if (index == 1) {
        Twips::setGeometryTwips(bar, Twips::left(s), Twips::top(s), Twips::width(s), Twips::height(s));
        // Remembers how far into the splitter the mouse went down; move passes this to the limit
        // calculation along with the current position.
        s->setProperty("Tag", QString::number(whole(xTwips)));
    } else if (index == 2) {
        // The width leaves the bar's left margin free on the right as well: in a parent 9000 wide
        // with the bar at 60 it is 8880. No mouse offset is stored here, since this splitter's Tag
        // holds the value written by release.
        const double W = Twips::fromPxX(s->parentWidget()->width(), s);
        Twips::setGeometryTwips(bar, Twips::left(s), Twips::top(s), W - 2 * Twips::left(bar), Twips::height(bar));
    } else {
        Twips::setGeometryTwips(bar, Twips::left(s), Twips::top(s), Twips::width(m_host.templatePane),
                                Twips::height(bar));
        s->setProperty("Tag", QString::number(whole(yTwips)));
    }
    s->setVisible(false);
    bar->setVisible(true);
    // From here the filter takes moves and the release for this index only.
    m_active = index;
    // The bar holds the mouse until the button goes up.
    bar->grabMouse();
}

// The hidden splitter still has its starting position, so the bar's new place is worked out from
// there each time and rounding does not add up over many moves. Only one coordinate of the bar
// changes.
void SplitterDrag::move(int index, double xTwips, double yTwips) {
    QFrame* s = splitter(index);
    QFrame* bar = m_bars[index];
    if (index == 1) {
        const int outer = whole(Twips::fromPxX(m_host.window->frameGeometry().width(), m_host.window));
        const int left = L::VerticalDragLeft(whole(Twips::left(s)), whole(xTwips), tagOf(s), outer);
        Twips::setGeometryTwips(bar, left, Twips::top(bar), Twips::width(bar), Twips::height(bar));
    } else if (index == 2) {
        // The wanted top is the splitter's top plus the mouse offset: 6000 and -450 give 5550,
        // which SetHorSplitter then weighs against the panes and the client height.
        const int top = L::SetHorSplitter(whole(Twips::top(s) + yTwips), whole(Twips::top(m_host.templatePane)),
                                          whole(Twips::top(m_host.params)), m_host.clientHeight());
        Twips::setGeometryTwips(bar, Twips::left(bar), top, Twips::width(bar), Twips::height(bar));
    } else {
        const int top = L::ParamsDragTop(whole(Twips::top(s)), whole(yTwips), tagOf(s),
                                         whole(Twips::height(m_host.templatePane)));
        Twips::setGeometryTwips(bar, Twips::left(bar), top, Twips::width(bar), Twips::height(bar));
    }
    // Paints at once instead of waiting for the event loop, so the bar keeps up with the mouse.
    bar->repaint();
}

// The bar's place is the result; the position of the release event itself is not used. The grab
// ends first, so an error in the layout cannot leave the mouse captured, while m_active is cleared
// only after the layout has succeeded.
void SplitterDrag::release(int index) {
    QFrame* s = splitter(index);
    QFrame* bar = m_bars[index];
    auto& settings = *objApplicationSettings;
    endGrab();
    if (index == 1) {
        // The splitter has to be in its new place before layout runs, as the panes are arranged
        // after it.
        Twips::setGeometryTwips(s, Twips::left(bar), Twips::top(s), Twips::width(s), Twips::height(s));
        m_host.layout();
        s->setVisible(true);
        bar->setVisible(false);
        m_active = 0;
        settings.WriteSettings();
    } else if (index == 2) {
        const int top = whole(Twips::top(bar));
        Twips::setGeometryTwips(s, Twips::left(s), top, Twips::width(s), Twips::height(s));
        s->setProperty("Tag", L::HorSplitterTagAt(m_host.clientHeight(), top));
        m_host.layout();
        bar->setVisible(false);
        s->setVisible(true);
        m_active = 0;
        // Read from the splitter after the layout, not from top, so the stored value is where it
        // really ended up.
        settings.lHorSplitbarPos = whole(Twips::top(s));
        settings.WriteSettings();
    } else {
        // The bar's top is not used as it is: ReleaseParams returns the top for the splitter and
        // whether horBarMoved has to be called.
        const L::ParamsRelease r = L::ReleaseParams(whole(Twips::top(bar)));
        Twips::setGeometryTwips(s, Twips::left(s), r.splitterTop, Twips::width(s), Twips::height(s));
        m_host.layout();
        bar->setVisible(false);
        s->setVisible(true);
        m_active = 0;
        settings.lParamSplitbarPos = whole(Twips::top(s));
        settings.WriteSettings();
        // Called last, when the drag is over and the settings are written, so the callback finds a
        // finished state. It may be unset.
        if (r.horBarMoved && m_host.horBarMoved) m_host.horBarMoved();
    }
}

// Frees the mouse only if one of the three bars holds it; a grab by another widget is left alone.
void SplitterDrag::endGrab() {
    if (QWidget* grabber = QWidget::mouseGrabber())
        for (int i = 1; i <= 3; ++i)
            if (grabber == m_bars[i]) grabber->releaseMouse();
}

// Positions come from the panes as they stand, so an unfinished drag is dropped, not applied.
// Nothing is laid out or written to the settings here.
void SplitterDrag::ResetSplitters() {
    endGrab();
    m_active = 0;
    const L::SplitterEdges edges = L::ResetSplitters(m_host.codeTabTop(), m_host.infoPaneOpen(),
                                                     m_host.debugPaneBarTop(), whole(Twips::left(m_host.templatePane)));
    QFrame* bar3 = m_bars[3];
    Twips::setGeometryTwips(bar3, Twips::left(bar3), edges.paramsSplitterTop, Twips::width(bar3), Twips::height(bar3));
    bar3->setVisible(false);
    Twips::setGeometryTwips(m_host.params, Twips::left(m_host.params), edges.paramsSplitterTop,
                            Twips::width(m_host.params), Twips::height(m_host.params));
    m_host.params->setVisible(true);
    // Without a value the second bar and its splitter keep both their place and their visibility.
    if (edges.horSplitterTop) {
        QFrame* bar2 = m_bars[2];
        bar2->setVisible(false);
        m_host.horizontal->setVisible(true);
        Twips::setGeometryTwips(bar2, Twips::left(bar2), *edges.horSplitterTop, Twips::width(bar2), Twips::height(bar2));
        Twips::setGeometryTwips(m_host.horizontal, Twips::left(m_host.horizontal), *edges.horSplitterTop,
                                Twips::width(m_host.horizontal), Twips::height(m_host.horizontal));
    }
    // Only the left edge is reset for this pair; top, width and height stay as they were.
    QFrame* bar1 = m_bars[1];
    Twips::setGeometryTwips(bar1, edges.verSplitterLeft, Twips::top(bar1), Twips::width(bar1), Twips::height(bar1));
    Twips::setGeometryTwips(m_host.vertical, edges.verSplitterLeft, Twips::top(m_host.vertical),
                            Twips::width(m_host.vertical), Twips::height(m_host.vertical));
    bar1->setVisible(false);
    m_host.vertical->setVisible(true);
}

}  // namespace mainwindow
