// The table view as a user finds it: the Products sample open, its content database expanded
// and the Products table selected, its rows in the grid.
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
// Runs the main window on a copy of the Products sample and walks its project tree as a user
// would: expand the database, then click its table. The copies, command line, program folder and
// subsystems must be ready before the window is built. This helper keeps the event loop running
// for a given time, so that timers and queued work in the window get done between the steps.
void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

const lvtest::ScreenshotRegistration tableView("frmMain-TableView", [] {
    const QString home = qEnvironmentVariable("LUMIVARDE_HOME");
    const QString samples = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Samples/");
    // The project and its database are copied side by side into the temporary home.
    for (const char* file : {"Products.lmd", "Products.db"}) {
        const QString copy = home + QLatin1Char('/') + QString::fromLatin1(file);
        QFile::copy(samples + QString::fromLatin1(file), copy);
        QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::WriteOwner);
    }
    frmMain::setCommandLineForTests(home + QStringLiteral("/Products.lmd"));
    platform::Paths::SetProgramFolderForTests(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    mainwindow::InstallProgramSubsystems();
    auto w = std::make_unique<frmMain>();
    w->show();
    settle(300);
    auto* tree = w->findChild<commoncontrols::TreeView*>(QStringLiteral("tvwProject"));
    for (int i = 1; tree && i <= tree->Count(); ++i) {
        const auto node = tree->Nodes(i);
        // A placeholder child such as dbId=1fake shares the prefix, so the ending is tested too.
        if (node->Key().startsWith(QLatin1String("dbId=")) && !node->Key().endsWith(QLatin1String("fake"))) {
            node->setExpanded(true);
            break;
        }
    }
    // Searched from the first node again, because expanding the database can change the nodes and
    // their numbers.
    for (int i = 1; tree && i <= tree->Count(); ++i) {
        const auto node = tree->Nodes(i);
        if (node->Key().startsWith(QLatin1String("tbId=")) && node->Text() == QLatin1String("Products")) {
            w->projectTreeSeam()->ClickSelectedNode(node->Key(), false, false);
            break;
        }
    }
    settle(100);
    return std::unique_ptr<QWidget>(std::move(w));
});
}  // namespace
