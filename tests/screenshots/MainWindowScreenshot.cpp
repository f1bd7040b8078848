// The main window as `make run` shows it: HelloWorld open, with its menus, tool bars and
// project tree, and a page in the code editor in the shipped syntax colours.
#include "codeeditor/SyntaxModule.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/MainTreeHost.h"
#include "mainwindow/frmMain.h"
#include "platform/system/Paths.h"
#include "screenshots/Screenshots.h"

#include <QCoreApplication>
#include <QFile>

namespace {
const lvtest::ScreenshotRegistration mainWindow("frmMain", [] {
    const QString copy = qEnvironmentVariable("LUMIVARDE_HOME") + QStringLiteral("/HelloWorld.lmd");
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Samples/HelloWorld.lmd"), copy);
    QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::WriteOwner);
    frmMain::setCommandLineForTests(copy);
    platform::Paths::SetProgramFolderForTests(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    frmMain::setSubsystemInstaller([](frmMain& window) {
        mainwindow::InstallProjectTree(window);
        window.setSyntaxModule(new codeeditor::SyntaxModule(&window));
    });
    auto w = std::make_unique<frmMain>();
    // Until the object panes fill the code pane on a selection, the page is set here.
    w->txtCode->setText(QStringLiteral(
        "<html>\r\n<!-- the home page -->\r\n<body bgcolor=\"#ffffff\">\r\n"
        "{{! greeting !}}\r\n<h1>{{Print Value=\"%(Title)\"}}</h1>\r\n"
        "<table border=\"0\"><tr><td>{{Link Template=\"Products\"}}</td></tr></table>\r\n"
        "<script type=\"text/javascript\">function greet() { return 'Hello'; }</script>\r\n</body>\r\n</html>"));
    return std::unique_ptr<QWidget>(std::move(w));
});
}  // namespace
