/*
 * Translates between twips, in which callers give sizes and scroll positions, and the pixels of a
 * scroll area and its bars. The virtual size is stored in twips and applied by resizing the
 * canvas, from which the scroll area derives its scroll ranges. Scroll positions are not stored
 * but read back from the bars, so they come back rounded to whole pixels and limited to the
 * current range.
 */
#include "platform/pictures/ScrollContainer.h"

#include "platform/ui/Twips.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace platform::pictures {

using platform::ui::Twips;

ScrollContainer::ScrollContainer(QWidget* parent) : QScrollArea(parent) {
    setWidget(new QWidget);
    Canvas()->setObjectName(QStringLiteral("Canvas"));
    setWidgetResizable(false);
    setSmallChange(m_smallChange);
}

void ScrollContainer::resizeCanvas() {
    Canvas()->resize(Twips::toPxX(m_virtualWidth, this), Twips::toPxY(m_virtualHeight, this));
}

void ScrollContainer::setVirtualWidth(int twips) {
    m_virtualWidth = twips;
    resizeCanvas();
}

void ScrollContainer::setVirtualHeight(int twips) {
    m_virtualHeight = twips;
    resizeCanvas();
}

void ScrollContainer::setSmallChange(int twips) {
    m_smallChange = twips;
    // A small twip step can round to 0 pixels, which would leave the arrows without effect, so at
    // least one pixel is kept.
    horizontalScrollBar()->setSingleStep(std::max(1, Twips::toPxX(twips, this)));
    verticalScrollBar()->setSingleStep(std::max(1, Twips::toPxY(twips, this)));
}

int ScrollContainer::HScrollValue() const { return static_cast<int>(std::lround(Twips::fromPxX(horizontalScrollBar()->value(), this))); }

void ScrollContainer::setHScrollValue(int twips) { horizontalScrollBar()->setValue(Twips::toPxX(twips, this)); }

int ScrollContainer::VScrollValue() const { return static_cast<int>(std::lround(Twips::fromPxY(verticalScrollBar()->value(), this))); }

void ScrollContainer::setVScrollValue(int twips) { verticalScrollBar()->setValue(Twips::toPxY(twips, this)); }

}  // namespace platform::pictures
