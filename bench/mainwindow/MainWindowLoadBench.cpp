// The main window's load to idle with a project from the command line: HelloWorld, and
// projects of 1,000 and 10,000 templates, to show how the cost grows with the objects.
#include "mainwindow/StartupScreens.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/engine/EngineProject.h"
#include "platform/system/Paths.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Serves both as the folder for the generated projects and as the home folder that main gives to
// the program, so the runs leave the user's own settings alone.
QTemporaryDir& home() {
    static QTemporaryDir dir;
    return dir;
}

// A project of n templates; 0 is the HelloWorld sample.
QString projectWith(int templates) {
    const QString path = home().filePath(QStringLiteral("Project%1.lmd").arg(templates));
    // An existing file is returned as it is, so a repeated run with the same count opens the
    // project without building it again.
    if (QFile::exists(path)) return path;
    if (templates == 0) {
        QFile::copy(QStringLiteral(LV_PROGRAM_DIR "/Samples/HelloWorld.lmd"), path);
        // QFile::copy carries the permissions over, so a read-only sample would give a read-only
        // project. The owner's write permission is added for that case.
        QFile(path).setPermissions(QFile(path).permissions() | QFileDevice::WriteOwner);
        return path;
    }
    lvengine::EngineProject project;
    project.CreateProject(vellumkit::VellumFileName(path));
    auto& db = *project.Database();
    const QString code = QStringLiteral("<html><body>{{Header}}<p>%1</p>{{Footer}}</body></html>\r\n").repeated(8);
    // One transaction for the whole fill, since committing up to 10,000 rows one by one would make
    // the setup very slow.
    dao::Engine().BeginTrans();
    for (int i = 0; i < templates; ++i)
        db.Execute("INSERT INTO Templates (Name, FolderId, Code, Type) VALUES (?, 0, ?, 0)", dao::dbSQLPassThrough,
                   {QStringLiteral("Template %1").arg(i), code.arg(i)});
    dao::Engine().CommitTrans();
    project.CloseProject();
    return path;
}

void MainWindowLoadToIdle(benchmark::State& state) {
    const QString path = projectWith(static_cast<int>(state.range(0)));
    // Has to be set before the first window is created. The path stays the same for the five
    // windows of this run.
    frmMain::setCommandLineForTests(path);
    for (auto _ : state) {
        // The flag is global and outlives a window, so it is cleared to start each pass from the
        // same state.
        bStartupScreenShown = false;
        // The QPointer turns null if the window is deleted while it loads, so the test after the
        // timed part can tell this without touching a dead object.
        QPointer<frmMain> window = new frmMain();
        window->show();
        QApplication::processEvents();
        state.PauseTiming();
        if (!window || !window->isVisible()) state.SkipWithError("the project did not open");
        if (window) window->close();
        // Outside a running event loop, processEvents leaves deleteLater requests waiting. They
        // are carried out here, while the timer is paused, so that they do not fall into the next
        // pass.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["templates"] = static_cast<double>(state.range(0));
}
BENCHMARK(MainWindowLoadToIdle)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    // Qt reads this variable when the application object is built, so it has to be set first. A
    // platform chosen by the user is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    platform::Paths::SetHomeForTests(home().path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
