/*
 * Wraps tool bar actions in keyed button objects that the bar owns. A button itself keeps its key,
 * style, picture key and tag; the other states are read from and written to the action, so a press
 * by the user shows at once. A click comes back through the action's triggered signal as
 * ButtonClick.
 */
#include "platform/commoncontrols/ToolBar.h"

#include "platform/commoncontrols/ImageList.h"
#include "platform/ui/Error.h"

#include <QAction>

namespace commoncontrols {

using platform::Error;
namespace err = platform::err;

namespace {
const QString kSource = QStringLiteral("ToolBar.Buttons");
}

bool Button::Enabled() const { return m_action->isEnabled(); }
void Button::setEnabled(bool on) { m_action->setEnabled(on); }
bool Button::Visible() const { return m_action->isVisible(); }
void Button::setVisible(bool on) { m_action->setVisible(on); }
int Button::Value() const { return m_action->isChecked() ? 1 : 0; }
void Button::setValue(int value) { m_action->setChecked(value != 0); }
QString Button::ToolTipText() const { return m_action->toolTip(); }
void Button::setToolTipText(const QString& text) { m_action->setToolTip(text); }
QString Button::Caption() const { return m_action->text(); }
void Button::setCaption(const QString& text) { m_action->setText(text); }

// An empty key, or a bar with no image list, clears the icon and records the key unchecked;
// attaching a list later does not draw it.
void Button::setImage(const QString& key) {
    if (key.isEmpty() || !m_bar->m_images) {
        m_image = key;
        m_action->setIcon(QIcon());
        return;
    }
    // Fetched before anything changes, so a missing key leaves the old key and icon.
    const QPixmap picture = m_bar->m_images->Picture(key);  // 35601 for a missing key
    m_image = key;
    m_action->setIcon(QIcon(picture));
}

ToolBar::ToolBar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

Button& ToolBar::Add(const QString& key, const QString& caption, int style, const QString& image) {
    // Case counts here, and empty keys may repeat.
    for (const auto& b : m_buttons)
        if (!key.isEmpty() && b->Key() == key)
            throw Error(err::KeyNotUnique, kSource, QStringLiteral("Key is not unique in collection"));
    QAction* action = style == tbrSeparator ? addSeparator() : addAction(caption);
    if (!key.isEmpty()) action->setObjectName(key);
    action->setCheckable(style == tbrCheck || style == tbrButtonGroup);
    auto button = std::make_unique<Button>(this, key, style, action);
    Button* b = button.get();
    if (!image.isEmpty()) b->setImage(image);
    m_buttons.push_back(std::move(button));
    // The lambda keeps the button's bare address, which stays put as the vector grows because the
    // button has its own allocation. Setting Value from code fires no triggered signal, so no
    // ButtonClick.
    if (style != tbrSeparator)
        connect(action, &QAction::triggered, this, [this, b] { emit ButtonClick(*b); });
    return *b;
}

Button& ToolBar::Buttons(const QString& key) const {
    for (const auto& b : m_buttons)
        if (!key.isEmpty() && b->Key() == key) return *b;
    throw Error(err::ElementNotFound, kSource, QStringLiteral("Element not found"));
}

Button& ToolBar::Buttons(int index) const {
    if (index < 1 || index > Count()) throw Error(err::IndexOutOfBounds, kSource, QStringLiteral("Index out of bounds"));
    return *m_buttons[static_cast<std::size_t>(index - 1)];
}

}  // namespace commoncontrols
