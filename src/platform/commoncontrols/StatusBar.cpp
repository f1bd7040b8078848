/*
 * Lays keyed panels out as permanent widgets of a status bar and finds them again by key or by
 * place. A panel becomes a child of the bar, while the list holds plain pointers in the order of
 * adding. Widths cross between twips and pixels on the panel itself.
 */
#include "platform/commoncontrols/StatusBar.h"

#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"

#include <cmath>

namespace commoncontrols {

using platform::Error;
using platform::ui::Twips;
namespace err = platform::err;

namespace {
const QString kSource = QStringLiteral("StatusBar.Panels");
}

int StatusPanel::Width() const {
    return static_cast<int>(std::lround(Twips::fromPxX(width(), this)));
}

// A spring panel gets a floor it may grow beyond, the others one fixed width, so the autosize flag
// has to be set before the first call, as AddPanel does.
void StatusPanel::setWidth(int twips) {
    const int px = Twips::toPxX(twips, this);
    if (m_autoSize) setMinimumWidth(px);
    else setFixedWidth(px);
}

void StatusPanel::setAlignment(int alignment) {
    m_alignment = alignment;
    const Qt::Alignment h = alignment == 1 ? Qt::AlignHCenter : alignment == 2 ? Qt::AlignRight : Qt::AlignLeft;
    QLabel::setAlignment(h | Qt::AlignVCenter);
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
}

StatusPanel* StatusBar::AddPanel(const QString& key, const QString& text, int widthTwips, bool autoSize) {
    // Keys are compared without case, so ok and OK clash, while empty keys may repeat. The check
    // comes before the panel is made, so a refused key adds nothing.
    if (!key.isEmpty())
        for (StatusPanel* p : m_panels)
            if (p->m_key.compare(key, Qt::CaseInsensitive) == 0)
                throw Error(err::KeyNotUnique, kSource, QStringLiteral("Key is not unique in collection"));
    auto* panel = new StatusPanel(text, this);
    panel->setObjectName(key);
    panel->m_key = key;
    panel->m_index = Count() + 1;
    panel->m_autoSize = autoSize;
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(0);
    panel->setWidth(widthTwips);
    addPermanentWidget(panel, autoSize ? 1 : 0);
    m_panels.push_back(panel);
    return panel;
}

StatusPanel* StatusBar::Panels(const QString& key) const {
    for (StatusPanel* p : m_panels)
        if (p->m_key.compare(key, Qt::CaseInsensitive) == 0) return p;
    throw Error(err::ElementNotFound, kSource, QStringLiteral("Element not found"));
}

StatusPanel* StatusBar::Panels(int index) const {
    if (index < 1 || index > Count()) throw Error(err::IndexOutOfBounds, kSource, QStringLiteral("Index out of bounds"));
    return m_panels[static_cast<std::size_t>(index - 1)];
}

}  // namespace commoncontrols
