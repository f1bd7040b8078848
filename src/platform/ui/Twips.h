#pragma once
// Twips (1440 per inch) and pixels at a widget's logical DPI.
#include <QRect>

class QWidget;

namespace platform::ui {

class Twips {
public:
    // Where the program fixes 15 twips per pixel regardless of the screen.
    static constexpr int kFixedPerPixel = 15;

    static double dpiX(const QWidget* w);
    static double dpiY(const QWidget* w);

    static int toPx(double twips, double dpi);
    static double fromPx(int px, double dpi);

    static int toPxX(double twips, const QWidget* w) { return toPx(twips, dpiX(w)); }
    static int toPxY(double twips, const QWidget* w) { return toPx(twips, dpiY(w)); }
    static double fromPxX(int px, const QWidget* w) { return fromPx(px, dpiX(w)); }
    static double fromPxY(int px, const QWidget* w) { return fromPx(px, dpiY(w)); }
    static double twipsPerPixelX(const QWidget* w) { return 1440.0 / dpiX(w); }
    static double twipsPerPixelY(const QWidget* w) { return 1440.0 / dpiY(w); }

    static void setGeometryTwips(QWidget* w, double left, double top, double width, double height);
    // Where the origin of area lies in the coordinates of in, in pixels (both in one window):
    // for a place given in the window's inner area and a control standing elsewhere, such as
    // the status bar.
    static QPoint originIn(const QWidget* area, const QWidget* in);
    // The widget's geometry relative to its parent, in twips (left, top, width, height).
    static double left(const QWidget* w);
    static double top(const QWidget* w);
    static double width(const QWidget* w);
    static double height(const QWidget* w);
};

}  // namespace platform::ui
