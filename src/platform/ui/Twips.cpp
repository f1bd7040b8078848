/*
 * Converts between twips and pixels by the logical DPI of the screen a widget is on, and reads or
 * sets widget geometry in twips. Horizontal and vertical values use their own DPI. Pixels are
 * whole numbers, so a round trip can change a length.
 */
#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace platform::ui {

namespace {
// The primary screen can be null as well; the DPI methods then assume 96.
const QScreen* screenOf(const QWidget* w) {
    if (w && w->screen()) return w->screen();
    return QGuiApplication::primaryScreen();
}
}  // namespace

double Twips::dpiX(const QWidget* w) {
    const QScreen* s = screenOf(w);
    return s ? s->logicalDotsPerInchX() : 96.0;
}

double Twips::dpiY(const QWidget* w) {
    const QScreen* s = screenOf(w);
    return s ? s->logicalDotsPerInchY() : 96.0;
}

// At 96 DPI a pixel is 15 twips: 100 twips give 6.67, so 7 pixels, and fromPx turns these into
// 105.
int Twips::toPx(double twips, double dpi) {
    // Halves round away from zero, as std::round does.
    return static_cast<int>(std::round(twips * dpi / 1440.0));
}

double Twips::fromPx(int px, double dpi) { return px * 1440.0 / dpi; }

void Twips::setGeometryTwips(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(toPxX(left, w), toPxY(top, w), toPxX(width, w), toPxY(height, w));
}

QPoint Twips::originIn(const QWidget* area, const QWidget* in) {
    if (!area || !in || area == in) return {};
    return in->mapFromGlobal(area->mapToGlobal(QPoint()));
}

double Twips::left(const QWidget* w) { return fromPxX(w->x(), w); }
double Twips::top(const QWidget* w) { return fromPxY(w->y(), w); }
double Twips::width(const QWidget* w) { return fromPxX(w->width(), w); }
double Twips::height(const QWidget* w) { return fromPxY(w->height(), w); }

}  // namespace platform::ui
