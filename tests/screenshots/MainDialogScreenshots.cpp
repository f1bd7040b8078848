// The dialogs of the main window that a new user meets first: the open/new/recent dialog,
// the application settings on their Publication tab, and the about window.
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmApplicationSettings.h"
#include "mainwindow/frmNewExistingRecent.h"
#include "screenshots/Screenshots.h"
#include "store/classApplicationSettings.h"

#include <QTabWidget>

namespace {

void settingsRead() {
    if (objApplicationSettings) return;
    objApplicationSettings = std::make_shared<classApplicationSettings>();
    objApplicationSettings->ReadSettings();
}

const lvtest::ScreenshotRegistration openNewRecent("frmNewExistingRecent", [] {
    settingsRead();
    auto w = std::make_unique<frmNewExistingRecent>(true);
    w->ensureLoaded();
    return std::unique_ptr<QWidget>(std::move(w));
});

const lvtest::ScreenshotRegistration settings("frmApplicationSettings-Publication", [] {
    settingsRead();
    auto w = std::make_unique<frmApplicationSettings>();
    w->ensureLoaded();
    for (int i = 0; i < w->tabSettings->count(); ++i)
        if (w->tabSettings->tabText(i).remove(QLatin1Char('&')) == QLatin1String("Publication")) w->tabSettings->setCurrentIndex(i);
    return std::unique_ptr<QWidget>(std::move(w));
});

const lvtest::ScreenshotRegistration about("frmAbout", [] {
    auto w = std::make_unique<frmAbout>();
    w->ensureLoaded();
    return std::unique_ptr<QWidget>(std::move(w));
});

}  // namespace
