/*
 * Converts the main window's geometry between the settings' twips and the screen's pixels. Restore
 * runs at load: it applies the stored values, or else sizes the window to the screen and stores
 * that. Shown applies stored values a second time, because the frame's thickness can be measured
 * only once the window is visible. Store goes the other way and fills the settings object from the
 * window.
 */
#include "mainwindow/MainWindowGeometry.h"

#include "mainwindow/MainLayout.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Error.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/classApplicationSettings.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <cmath>

namespace mainwindow {

using platform::ui::Twips;

// The stored size is the outer one, while resize() takes the client size, so the frame's share is
// subtracted: an outer width of 800 pixels with 16 pixels of frame gives resize(784).
void MainWindowGeometry::apply(const classApplicationSettings& s) {
    m_applying = true;
    QMainWindow& w = m_window;
    w.move(Twips::toPxX(s.lWindowLeft, &w), Twips::toPxY(s.lWindowTop, &w));
    w.resize(Twips::toPxX(s.lWindowWidth, &w) - (w.frameGeometry().width() - w.width()),
             Twips::toPxY(s.lWindowHeight, &w) - (w.frameGeometry().height() - w.height()));
    // Set after move and resize, so that a maximised window has the stored geometry to return to.
    w.setWindowState(s.lWindowState == 2 ? Qt::WindowMaximized
                                         : s.lWindowState == 1 ? Qt::WindowMinimized : Qt::WindowNoState);
    m_applying = false;
}

namespace {

// Whether a window size was ever stored; the defaults stand in for it until then.
bool sizeStored() {
    return !platform::settings::SettingsStore::GetSetting(platform::ui::ProductTitle(), QStringLiteral("Settings"),
                                                QStringLiteral("WindowHeight"), QString())
                .isEmpty();
}

}  // namespace

void MainWindowGeometry::fitScreen() {
    QMainWindow& w = m_window;
    const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // With a free area of 1920 by 1040 the outer size is 1536 by 832, and the offsets below come
    // to 192 and 104.
    const QSize outer(area.width() * 4 / 5, area.height() * 4 / 5);
    m_applying = true;
    w.resize(outer.width() - (w.frameGeometry().width() - w.width()), outer.height() - (w.frameGeometry().height() - w.height()));
    w.move(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
    m_applying = false;
}

bool MainWindowGeometry::Restore(classApplicationSettings& s) {
    const bool stored = sizeStored();
    // A stored height of 0 meets neither this test nor the one for fitScreen: the window keeps its
    // current geometry, which is then stored.
    if (s.lWindowHeight != 0 && stored) {
        apply(s);
        m_stored = true;
        return true;
    }
    // The first start: four fifths of the screen's free area, in its middle.
    if (!stored) fitScreen();
    Store(s);
    vellumkit::VellumUtility::PrepareForm(&m_window);
    return false;
}

bool MainWindowGeometry::Shown(const classApplicationSettings& s) {
    if (!m_pending) return false;
    // m_pending is still true during this call, so pending() holds layout back until the final
    // size is set.
    if (m_stored) apply(s);
    m_pending = false;
    return true;
}

void MainWindowGeometry::Store(classApplicationSettings& s) const {
    using MainLayout::WindowShow;
    const QMainWindow& w = m_window;
    const QRect outer = w.frameGeometry();
    // Minimised is tested first because a window can be minimised and maximised at once.
    const WindowShow show = w.isMinimized() ? WindowShow::Minimized
                            : w.isMaximized() ? WindowShow::Maximized
                                              : WindowShow::Normal;
    const auto twips = [&](double v) { return static_cast<int>(std::lround(v)); };
    const auto stored = MainLayout::StoreWindowPosition(
        show, {twips(Twips::fromPxX(outer.x(), &w)), twips(Twips::fromPxY(outer.y(), &w)),
               twips(Twips::fromPxX(outer.width(), &w)), twips(Twips::fromPxY(outer.height(), &w))});
    // Every step on its own: a failing one is skipped.
    s.lWindowState = stored.lWindowState;
    // Without a normal rectangle the four fields keep their earlier values, so the size to return
    // to is not lost.
    if (stored.normal) {
        s.lWindowLeft = stored.normal->left;
        s.lWindowHeight = stored.normal->height;
        s.lWindowTop = stored.normal->top;
        s.lWindowWidth = stored.normal->width;
    }
    if (stored.writeNow) platform::tryStep([&] { s.WriteSettings(); });
}

}  // namespace mainwindow
