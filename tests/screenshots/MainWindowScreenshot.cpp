// The main window as `make run` shows it: HelloWorld open, with its menus, tool bars and
// project tree, and an object selected: the home page, shown in the code editor in the
// shipped syntax colours; a template with a parameter taken into use, its comments tab
// chosen; the resource with its picture.
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/ProgramSubsystems.h"
#include "mainwindow/frmMain.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/system/Paths.h"
#include "screenshots/Screenshots.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

namespace {

// The window on a copy of HelloWorld with the node of the key prefix and text selected, as a
// user's click does.
std::unique_ptr<frmMain> windowShowing(const char* prefix, const char* text) {
    const QString copy = qEnvironmentVariable("LUMIVARDE_HOME") + QStringLiteral("/HelloWorld.lmd");
    QFile::remove(copy);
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
    const auto* tree = w->findChild<commoncontrols::TreeView*>(QStringLiteral("tvwProject"));
    for (int i = 1; tree && i <= tree->Count(); ++i) {
        const auto node = tree->Nodes(i);
        if (node->Text() == QLatin1String(text) && node->Key().startsWith(QLatin1String(prefix))) {
            w->projectTreeSeam()->ClickSelectedNode(node->Key(), false, false);
            break;
        }
    }
    return w;
}

const lvtest::ScreenshotRegistration mainWindow("frmMain", [] {
    return std::unique_ptr<QWidget>(windowShowing("tId=", "Home"));
});

const lvtest::ScreenshotRegistration templatePane("frmMain-TemplatePane", [] {
    auto w = windowShowing("tId=", "NewsItem");
    if (auto* panes = w->objectPanesSeam()) panes->UseSelectedObject(10);
    w->tabCode->setTab(1);
    return std::unique_ptr<QWidget>(std::move(w));
});

const lvtest::ScreenshotRegistration resourcePane("frmMain-ResourcePane", [] {
    return std::unique_ptr<QWidget>(windowShowing("pId=", "Logo"));
});

}  // namespace
