// A folder of 1,000 templates published through ProcessStartEngine in the offscreen main window
// with every subsystem installed as the program installs them (the publication-log tree filled
// at each page, a warning from every tenth page in the message pane, which trims itself),
// against PublishListItem alone on the same engine and project; and appending a message to a
// pane that holds 10,000 messages against appending to an empty pane. Medians of the runs; the
// ratios and their goals are printed at the end.
#include "support/RatioReporter.h"

#include "mainwindow/IProjectTree.h"
#include "mainwindow/IPublishing.h"
#include "mainwindow/ProgramSubsystems.h"
#include "mainwindow/StartupScreens.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineMessage.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/system/Paths.h"
#include "platform/ui/Interaction.h"
#include "publishing/MessageLayout.h"
#include "publishing/MessagePane.h"
#include "publishing/PublishRun.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kPages = 1000;
constexpr int kMessages = 10000;

QTemporaryDir& workDir() {
    static QTemporaryDir dir;
    return dir;
}

// 1,000 templates in one folder; every tenth hands an unknown identifier, which warns.
QString makeProject(int& folder) {
    const QString file = workDir().filePath("Bench.lmd");
    lvengine::EngineProject project;
    project.CreateProject(vellumkit::VellumFileName(file));
    auto profile = project.Profiles().CurrentProfile();
    profile->setServerLocation(workDir().filePath("site"));
    profile->setConfirmPublication(false);
    project.SaveSettings();
    auto& db = *project.Database();
    db.Execute("INSERT INTO TemplateFolders (FolderId, Name) VALUES (0, 'Pages')", dao::dbSQLPassThrough);
    const auto folders = project.TemplateFolders();
    folders->MoveFirst();
    folder = folders->Fields("Id").Value().toInt();
    db.Execute("INSERT INTO Components (Name, Code) VALUES ('Box', '<div>box</div>')", dao::dbSQLPassThrough);
    dao::Engine().BeginTrans();
    for (int i = 0; i < kPages; ++i)
        db.Execute("INSERT INTO Templates (Name, FolderId, Code, Type) VALUES (?, ?, ?, 0)", dao::dbSQLPassThrough,
                   {QString("Page%1").arg(i), folder,
                    QString("<html><body>{{Box}}<p>Page %1</p>{{Box}}%2</body></html>")
                        .arg(i)
                        .arg(i % 10 == 0 ? QStringLiteral("{{Box Title='%(unknown)'}}") : QString())});
    dao::Engine().CommitTrans();
    project.CloseProject();
    return file;
}

// Prints each message box's text on the error stream and answers it with OK.
class PrintMessages : public platform::ui::IInteraction {
public:
    platform::ui::MsgResult message(const platform::ui::MessageRequest& request) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return platform::ui::OK;
    }
    int runModal(platform::ui::Form&) override { return 0; }
    QAction* popup(QMenu&, QPoint) override { return nullptr; }
    std::optional<QStringList> fileDialog(const platform::ui::FileRequest&) override { return std::nullopt; }
    std::optional<QColor> colorDialog(QWidget*, QColor, int) override { return std::nullopt; }
};

// The main window on the project, its folder selected in the tree.
struct Program {
    QPointer<frmMain> window;
    // An engine of its own on the same project, with no window's handlers on its events.
    lvengine::EngineTemplates alone;
    QString folderKey;
    int breaks = 0;
    int messages = 0;
    Program() {
        int folder = 0;
        const QString file = makeProject(folder);
        folderKey = "mapt" + QString::number(folder);
        mainwindow::InstallProgramSubsystems();
        frmMain::setCommandLineForTests(file);
        bStartupScreenShown = false;
        window = new frmMain();
        window->show();
        QApplication::processEvents();
        objApplicationSettings->sUsername = QStringLiteral("bench");
        objApplicationSettings->bDeleteMessageLog = true;
        objApplicationSettings->lNumMessageMax = 3000;
        objApplicationSettings->bContinuousPubTreeUpdate = true;
        objApplicationSettings->bShowDebugPaneOnStart = true;
        // Every run's log is kept, so neither side trims the logs of the other's runs.
        objApplicationSettings->lNumberOfLogs = 1000;
        // No sound at the end of a run (it plays to its end): no file named, as a user leaves it.
        objApplicationSettings->objSoundFile = std::make_shared<vellumkit::VellumFileName>(QString());
        window->projectTreeSeam()->ClickSelectedNode(folderKey, false, false);
        // The pages have no errors; a break would wait for the user, so one ends the run.
        for (lvengine::EngineTemplates* engine : {window->objTemplates.get(), &alone}) {
            QObject::connect(engine, &lvengine::EngineTemplates::Break, window, [this, engine] {
                ++breaks;
                engine->StopPublication();
            });
            QObject::connect(engine, &lvengine::EngineTemplates::MessageEx, window,
                             [this](std::shared_ptr<lvengine::EngineMessage>, QString*) { ++messages; });
        }
    }
    ~Program() {
        // A message at close is printed, not shown: no one is there to answer it.
        const auto previous = platform::ui::installInteraction(std::make_shared<PrintMessages>());
        if (window) window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmMain::setSubsystemInstaller({});
        platform::ui::installInteraction(previous);
    }
};

// Made on first use and ended before the application, which its widgets need.
std::unique_ptr<Program>& programHolder() {
    static std::unique_ptr<Program> program;
    return program;
}
Program& theProgram() {
    auto& program = programHolder();
    if (!program) program = std::make_unique<Program>();
    return *program;
}

std::vector<double> g_window, g_engine;        // real time
std::vector<double> g_windowCpu, g_engineCpu;  // the process's processor time

// Seconds of processor time the process used so far: on a loaded machine it tells the work
// each side did apart from waiting for the disk and the processor.
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
double g_full = 0, g_empty = 0;

// In turns, so that a change of the machine's load falls on both: the engine's own part of the
// window's run, on an engine of its own (the project read for the run, then each item of the
// folder handed over), and the window's run from its Publish command's routine.
void FolderPublication(benchmark::State& state) {
    Program& program = theProgram();
    lvengine::EngineTemplates& engine = program.alone;
    const auto project = GlobalRoutines::objProject();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        double cpu = processorSeconds();
        engine.PrepareProject(project->ProjectFile(), nullptr, true, true, project->CurrentProfile(), 0, project->ProjectName());
        const QStringList items = publishing::PublishRun::Items(
            publishing::PublishRun::GetPublishListFromFolder(*engine.Project(), program.folderKey));
        for (int j = 0; j < items.size(); ++j)
            engine.PublishListItem(items[j].toInt(), -1, "bench", true, nullptr, j == 0, j == items.size() - 1);
        g_engine.push_back(t.nsecsElapsed() / 1e9);
        g_engineCpu.push_back(processorSeconds() - cpu);
        t.restart();
        cpu = processorSeconds();
        program.window->publishingSeam()->ProcessStartEngine(-1, false, QString(), false);
        g_window.push_back(t.nsecsElapsed() / 1e9);
        g_windowCpu.push_back(processorSeconds() - cpu);
    }
}

std::shared_ptr<lvengine::EngineMessage> warning() {
    auto m = std::make_shared<lvengine::EngineMessage>();
    m->setStatus(1);
    m->setTitle("Warning");
    m->setMessage("Unknown identifier unknown");
    m->setTemplateName("Page1");
    return m;
}

void AppendToPane(benchmark::State& state) {
    const bool full = state.range(0) != 0;
    publishing::MessagePane pane;
    const auto block = publishing::MessageLayout::MessageBlock(*warning());
    if (full) {
        for (int i = 0; i < kMessages; ++i) pane.Append(block, false, 3000);
        QCoreApplication::sendPostedEvents(&pane);
    }
    QElapsedTimer t;
    t.start();
    std::int64_t n = 0;
    for (auto _ : state) {
        pane.Append(block, false, 3000);
        // The pane puts what waits into its document when the event loop turns: each
        // message gets its turn, as when messages come slower than the loop runs.
        QCoreApplication::sendPostedEvents(&pane);
        ++n;
    }
    (full ? g_full : g_empty) = t.nsecsElapsed() / 1e9 / static_cast<double>(n);
}

}  // namespace

BENCHMARK(FolderPublication)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(AppendToPane)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(200);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Paths::SetHomeForTests(workDir().filePath("home"));
    platform::Paths::SetProgramFolderForTests(QStringLiteral(LV_PROGRAM_DIR));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    lvbench::RatioReporter reporter([](const lvbench::RunTimes&) {
        const double window = lvbench::Median(g_window), engine = lvbench::Median(g_engine);
        std::printf("warnings %d, breaks %d\n", programHolder() ? programHolder()->messages : 0,
                    programHolder() ? programHolder()->breaks : 0);
        std::printf("pane of %d messages %.1f us, empty pane %.1f us, ratio %.2f (goal: at most 2.0)\n", kMessages,
                    g_full * 1e6, g_empty * 1e6, g_empty > 0 ? g_full / g_empty : 0.0);
        const double windowCpu = lvbench::Median(g_windowCpu), engineCpu = lvbench::Median(g_engineCpu);
        std::printf("processor time, median of %zu runs: window %.3f s, engine alone %.3f s, ratio %.2f\n", g_windowCpu.size(),
                    windowCpu, engineCpu, engineCpu > 0 ? windowCpu / engineCpu : 0.0);
        std::printf("median of %zu runs: window %.3f s, engine alone %.3f s, ratio window/engine %.2f (goal: at most 1.3)\n",
                    g_window.size(), window, engine, engine > 0 ? window / engine : 0.0);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    programHolder().reset();
    return 0;
}
