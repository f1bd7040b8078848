// A folder of 1,000 templates published through the publishing hub with its info pane
// offscreen (a warning from every tenth page shown in the message pane, which trims itself;
// the publication-log tree is not part of the program yet),
// against PublishListItem alone on the same project; and appending a message to a pane that
// holds 10,000 messages against appending to an empty pane. The ratios are printed at the end.
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "BenchToolContext.h"
#include "mainwindow/MainImages.h"
#include "mainwindow/MainTools.h"
#include "mainwindow/MenuState.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineMessage.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/system/Paths.h"
#include "platform/toolbars/ToolBarManager.h"
#include "publishing/InfoPane.h"
#include "publishing/MessageLayout.h"
#include "publishing/MessagePane.h"
#include "publishing/Publishing.h"
#include "publishing/PublishRun.h"
#include "store/classApplicationSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kPages = 1000;
constexpr int kMessages = 10000;

QTemporaryDir& workDir() {
    static QTemporaryDir dir;
    return dir;
}

// The tree the hub publishes from: the folder node selected, nothing else.
struct BenchTree : mainwindow::IProjectTree {
    QString selected;
    QStringList ServedKeys() const override { return {}; }
    bool InitTreeProject(bool, std::int32_t&, bool) override { return true; }
    void SaveTreeState() override {}
    bool NodeExists(const QString& key) const override { return key == selected; }
    void ClickSelectedNode(const QString&, bool, bool) override {}
    QString SelectedKey() const override { return selected; }
    void EnsureSelectedVisible() override {}
    int SubSpace() const override { return 0; }
    void FillClipboard(bool, tree::classLumivardeClipboard&) override {}
    void ProcessPasteTemplate(const tree::classLumivardeClipboard&, std::int32_t, bool, bool) override {}
    void ProcessPasteComponent(const tree::classLumivardeClipboard&, std::int32_t, bool) override {}
    bool EditDeleteObject(const tree::classLumivardeClipboard*) override { return false; }
    void EditProperties() override {}
    void Back() override {}
    void Forward() override {}
    QString NodeText(const QString&) const override { return QStringLiteral("Pages"); }
    QString NodeTag(const QString&) const override { return {}; }
    void SetNodeTag(const QString&, const QString&) override {}
    QString NodeImage(const QString&) const override { return {}; }
    void SetNodeImage(const QString&, const QString&) override {}
    QStringList NodeKeys() const override { return {selected}; }
    int NodeType(const QString&) const override { return 0; }
    void AddPublishHistory(const QString&, const QString&, bool) override {}
    QString LastPublishKey() const override { return {}; }
    bool LastPublishShowInBrowser() const override { return false; }
    int PublishHistoryCount() const override { return 0; }
    std::shared_ptr<lvengine::ParameterDictionary> RememberedParameters(const QString&) const override { return {}; }
    void RememberParameters(const QString&, std::shared_ptr<lvengine::ParameterDictionary>) override {}
    QString ExecutionKey() const override { return {}; }
    void SetExecutionKey(const QString&) override {}
    QString TemplateImageKey(dao::Recordset&, bool) const override { return {}; }
    QString ComponentImageKey(dao::Recordset&, bool) const override { return {}; }
};

using Context = lvbench::BenchToolContext;

// 1,000 templates in one folder; every tenth hands an unknown identifier, which warns.
struct Site {
    lvengine::EngineTemplates engine;
    int folder = 0;
    Site() {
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
        engine.PrepareProject(vellumkit::VellumFileName(file), nullptr, false, false, QString(), 0, QString());
        // The pages have no errors; a break would wait for the user, so one ends the run.
        QObject::connect(&engine, &lvengine::EngineTemplates::Break, [this] {
            ++breaks;
            engine.StopPublication();
        });
        QObject::connect(&engine, &lvengine::EngineTemplates::MessageEx,
                         [this](std::shared_ptr<lvengine::EngineMessage>, QString*) { ++messages; });
    }
    int breaks = 0;
    int messages = 0;
};

// One project for both runs.
Site& theSite() {
    static Site site;
    return site;
}

double g_hub = 0, g_engine = 0, g_full = 0, g_empty = 0;

void EngineAlone(benchmark::State& state) {
    Site& site = theSite();
    const QString key = "mapt" + QString::number(site.folder);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const QStringList items =
            publishing::PublishRun::Items(publishing::PublishRun::GetPublishListFromFolder(*site.engine.Project(), key));
        for (int j = 0; j < items.size(); ++j)
            site.engine.PublishListItem(items[j].toInt(), -1, "bench", true, nullptr, j == 0, j == items.size() - 1);
        const double seconds = t.nsecsElapsed() / 1e9;
        if (g_engine == 0 || seconds < g_engine) g_engine = seconds;
    }

}

void ThroughTheHub(benchmark::State& state) {
    Site& site = theSite();
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    auto* tools = new platform::toolbars::ToolBarManager(window);
    tools->Install(mainwindow::MainTools::Definitions());
    commoncontrols::ImageList iml;
    mainwindow::MainImages::Fill(iml);
    Context context;
    mainwindow::MenuState menus(*tools, iml, context);
    QTabWidget tabs;
    QToolBar bar;
    publishing::InfoPane info({&tabs, &bar}, menus);
    BenchTree tree;
    tree.selected = "mapt" + QString::number(site.folder);
    publishing::Publishing hub(menus, *tools, &window);
    auto engine = std::shared_ptr<lvengine::EngineTemplates>(&site.engine, [](lvengine::EngineTemplates*) {});
    hub.setEngine(engine);
    hub.setProjectTree(&tree);
    hub.setInfoPane(&info);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        hub.ProcessStartEngine(-1, false, QString(), false);
        const double seconds = t.nsecsElapsed() / 1e9;
        if (g_hub == 0 || seconds < g_hub) g_hub = seconds;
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
    if (full)
        for (int i = 0; i < kMessages; ++i) pane.Append(block, false, 3000);
    QElapsedTimer t;
    t.start();
    std::int64_t n = 0;
    for (auto _ : state) {
        pane.Append(block, false, 3000);
        ++n;
    }
    (full ? g_full : g_empty) = t.nsecsElapsed() / 1e9 / static_cast<double>(n);
}

}  // namespace

BENCHMARK(EngineAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ThroughTheHub)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(AppendToPane)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(200);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Paths::SetHomeForTests(workDir().filePath("home"));
    QApplication app(argc, argv);
    objApplicationSettings = std::make_shared<classApplicationSettings>();
    objApplicationSettings->sUsername = QStringLiteral("bench");
    objApplicationSettings->bDeleteMessageLog = true;
    objApplicationSettings->lNumMessageMax = 3000;
    // Every run's log is kept, so neither side trims the logs of the other's runs.
    objApplicationSettings->lNumberOfLogs = 1000;
    // No sound at the end of a run: it plays to its end.
    objApplicationSettings->objSoundFile.reset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("warnings %d, breaks %d\n", theSite().messages, theSite().breaks);
    std::printf("pane of %d messages %.1f us, empty pane %.1f us, ratio %.2f (goal: at most 2.0)\n", kMessages,
                g_full * 1e6, g_empty * 1e6, g_empty > 0 ? g_full / g_empty : 0.0);
    std::printf("fastest run: hub %.3f s, engine alone %.3f s, ratio hub/engine %.2f (goal: at most 1.3)\n", g_hub, g_engine,
                g_engine > 0 ? g_hub / g_engine : 0.0);
    return 0;
}
