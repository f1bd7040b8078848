#pragma once
// The relationship diagram's geometry as pure functions, all in twips: the layout of one
// node, its connectors, the canvas a drawing needs, where the columns start and how the
// canvas and its scroll bars sit in the viewport. Whole twips are rounded with halves to
// the even neighbour.
#include <algorithm>
#include <cmath>

namespace relations::diagram {

// The default rounding mode rounds halves to even.
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

// A node: icon and caption placed inside the node's own rectangle.
struct NodeLayout {
    double width = 0, height = 0;
    double iconLeft = 0, iconTop = 0;
    double captionLeft = 0, captionTop = 0;
    bool captionRight = false;  // right-justified caption (alignment 1)
    bool wordWrap = false;      // centred caption under the icon (alignment 2)
};

// Alignment 0 icon left, caption right; 1 caption left, icon right; 2 icon above a centred
// caption. False for any other alignment: the node stays as it was laid out.
inline bool LayoutNode(int alignment, double iconW, double iconH, double captionW, double captionH, NodeLayout& out) {
    NodeLayout l;
    switch (alignment) {
    case 0:
        l.width = captionW + 90 + iconW + 60;
        l.height = iconH + 30;
        l.iconLeft = 30;
        l.iconTop = 15;
        l.captionTop = (iconH - captionH) / 2;
        l.captionLeft = l.iconLeft + iconW + 60;
        break;
    case 1:
        l.width = captionW + 90 + iconW + 60;
        l.height = iconH + 30;
        l.captionTop = (iconH - captionH) / 2;
        l.captionLeft = 60;
        l.captionRight = true;
        l.iconLeft = l.captionLeft + captionW + 60;
        l.iconTop = 15;
        break;
    case 2:
        l.width = std::max(iconW, captionW) + 90;
        l.height = iconH + 60 + captionH;
        l.iconLeft = (l.width - iconW) / 2;
        l.iconTop = 15;
        l.captionLeft = (l.width - captionW) / 2;
        l.captionTop = l.height - captionH;
        l.wordWrap = true;
        break;
    default: return false;
    }
    out = l;
    return true;
}

// Where the lines attach: the middle of the node's left and right edges.
struct Point {
    double x = 0, y = 0;
};
inline Point LeftConnector(double left, double top, double, double height) {
    return {RoundHalfEven(left), RoundHalfEven(top + height / 2)};
}
inline Point RightConnector(double left, double top, double width, double height) {
    return {RoundHalfEven(left + width), RoundHalfEven(top + height / 2)};
}

// The diagram's fixed spacing.
inline constexpr double kColumnGap = 800;
inline constexpr double kMargins = 100 + 100;

inline double CanvasWidth(double centerWidth, double widestSideNode) {
    return RoundHalfEven(centerWidth + 2 * widestSideNode + 2 * kColumnGap + kMargins);
}
inline double CanvasHeight(double lineGap, double sideHeight, int nIn, int nOut, double centerHeight) {
    const double in = lineGap + nIn * (sideHeight + lineGap), out = lineGap + nOut * (sideHeight + lineGap);
    return std::max({in, out, sideHeight, centerHeight});
}

// The Top of each column's first node: the shorter column (both when equal) is centred on
// the canvas, the longer starts LineGap below the top.
struct ColumnTops {
    double incoming = 0, outgoing = 0;
};
inline ColumnTops FirstTops(double lineGap, double sideHeight, int nIn, int nOut, double canvasHeight) {
    const int n = std::min(nIn, nOut);
    const double centred = RoundHalfEven(lineGap + (canvasHeight - (lineGap + n * (sideHeight + lineGap))) / 2);
    return {nIn == n ? centred : lineGap, nOut == n ? centred : lineGap};
}

// The canvas along one axis of the viewport: centred (30 twips short) when it fits beside
// the other bar, else its middle in view with the bar's range and position.
struct Axis {
    double canvasPos = 0;
    bool barShown = false;
    double barMax = 0;
    double barValue = 0;
};
inline Axis PlaceAxis(double viewport, double canvas, double otherBar) {
    const double room = viewport - otherBar;
    Axis a;
    if (canvas <= room) {
        a.canvasPos = (viewport - canvas) / 2 - 30;
        return a;
    }
    a.canvasPos = -(canvas - room) / 2 - 30;
    a.barShown = true;
    a.barMax = canvas - (room - 60);
    a.barValue = std::fabs(a.canvasPos);
    return a;
}

// The two bars and the corner box between them.
struct Bars {
    double hLeft = 0, hTop = 0, hWidth = 0;
    double vLeft = 0, vTop = 0, vHeight = 0;
    double cornerLeft = 0, cornerTop = 0;
    bool cornerShown = false;
};
inline Bars PlaceBars(double viewportW, double viewportH, double vBarWidth, double hBarHeight, double cornerW,
                      double cornerH, bool hShown, bool vShown, double hWidthNow, double vHeightNow) {
    Bars b;
    b.hWidth = hWidthNow;
    b.vHeight = vHeightNow;
    if (hShown && vShown) {
        b.hWidth = viewportW - 60 - vBarWidth;
        b.vHeight = viewportH - 60 - hBarHeight;
        b.cornerShown = true;
    } else if (vShown) {
        b.vHeight = viewportH - 60;
    } else if (hShown) {
        b.hWidth = viewportW - 60;
    }
    b.hLeft = 0;
    b.hTop = viewportH - hBarHeight - 60;
    b.vTop = 0;
    b.vLeft = viewportW - vBarWidth - 60;
    b.cornerLeft = viewportW - cornerW - 60;
    b.cornerTop = viewportH - cornerH - 60;
    return b;
}

}  // namespace relations::diagram
