// The main window as `make run` shows it: HelloWorld open, with its menus, tool bars and
// project tree.
#include "mainwindow/MainTreeHost.h"
#include "mainwindow/frmMain.h"
#include "screenshots/Screenshots.h"

#include <QCoreApplication>
#include <QFile>

namespace {
const lvtest::ScreenshotRegistration mainWindow("frmMain", [] {
    const QString copy = qEnvironmentVariable("LUMIVARDE_HOME") + QStringLiteral("/HelloWorld.lmd");
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Samples/HelloWorld.lmd"), copy);
    QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::WriteOwner);
    frmMain::setCommandLineForTests(copy);
    frmMain::setSubsystemInstaller([](frmMain& window) { mainwindow::InstallProjectTree(window); });
    auto w = std::make_unique<frmMain>();
    return std::unique_ptr<QWidget>(std::move(w));
});
}  // namespace
