// The start-up window as the program shows it while the main window loads.
#include "mainwindow/frmStartUp.h"
#include "screenshots/Screenshots.h"

namespace {
const lvtest::ScreenshotRegistration startUp("frmStartUp", [] {
    auto w = std::make_unique<frmStartUp>();
    w->ensureLoaded();
    return std::unique_ptr<QWidget>(std::move(w));
});
}  // namespace
