/*
 * Keeps a strip of tabs on Qt's tab widget, checks a tab index before passing it on and turns Qt's
 * change signal into one that tells which tab was left.
 */
#include "platform/commoncontrols/TabControl.h"

#include "platform/ui/Error.h"

namespace commoncontrols {

TabControl::TabControl(QWidget* parent) : QTabWidget(parent) {
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        // Qt reports only the new tab, so the old one is remembered here. It is stored before
        // Click goes out, so a handler that switches tabs again finds the right value. The first
        // tab, coming from -1, raises nothing.
        const int previous = m_previous;
        m_previous = index;
        if (previous >= 0 && previous != index) emit Click(previous);
    });
}

void TabControl::check(int i) const {
    if (i < 0 || i >= count())
        throw platform::Error(platform::err::InvalidPropertyValue, QStringLiteral("TabControl"),
                              QStringLiteral("Invalid property value"));
}

void TabControl::setTab(int index) {
    check(index);
    setCurrentIndex(index);
}

QString TabControl::TabCaption(int i) const {
    check(i);
    return tabText(i);
}

void TabControl::setTabCaption(int i, const QString& caption) {
    check(i);
    setTabText(i, caption);
}

bool TabControl::TabVisible(int i) const {
    check(i);
    return isTabVisible(i);
}

void TabControl::setTabVisible(int i, bool visible) {
    check(i);
    QTabWidget::setTabVisible(i, visible);
}

bool TabControl::TabEnabled(int i) const {
    check(i);
    return isTabEnabled(i);
}

void TabControl::setTabEnabled(int i, bool enabled) {
    check(i);
    QTabWidget::setTabEnabled(i, enabled);
}

void TabControl::setTabPicture(int i, const QPixmap& picture) {
    check(i);
    setTabIcon(i, QIcon(picture));
}

int TabControl::AddTab(const QString& caption) {
    const int index = addTab(new QWidget(this), caption);
    // Covers a tab added while the change signal was blocked.
    if (m_previous < 0) m_previous = currentIndex();
    return index;
}

}  // namespace commoncontrols
