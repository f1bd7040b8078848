// The main window as `make run` shows it: HelloWorld open, with its menus, tool bars and
// project tree, and its home page selected, shown in the code editor in the shipped syntax
// colours.
#include "mainwindow/IProjectTree.h"
#include "mainwindow/ProgramSubsystems.h"
#include "mainwindow/frmMain.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/system/Paths.h"
#include "screenshots/Screenshots.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {
const lvtest::ScreenshotRegistration mainWindow("frmMain", [] {
    const QString copy = qEnvironmentVariable("LUMIVARDE_HOME") + QStringLiteral("/HelloWorld.lmd");
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Samples/HelloWorld.lmd"), copy);
    QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::WriteOwner);
    frmMain::setCommandLineForTests(copy);
    platform::Paths::SetProgramFolderForTests(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    mainwindow::InstallProgramSubsystems();
    auto w = std::make_unique<frmMain>();
    w->show();
    // The window reselects the last object on a short timer after the tree is built.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    // The home page selected in the tree, as a user's click does.
    const auto* tree = w->findChild<commoncontrols::TreeView*>(QStringLiteral("tvwProject"));
    for (int i = 1; tree && i <= tree->Count(); ++i) {
        const auto node = tree->Nodes(i);
        if (node->Text() == QLatin1String("Home") && node->Key().startsWith(QLatin1String("tId="))) {
            w->projectTreeSeam()->ClickSelectedNode(node->Key(), false, false);
            break;
        }
    }
    return std::unique_ptr<QWidget>(std::move(w));
});
}  // namespace
