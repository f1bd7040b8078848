// The templates bin shown in the object list, and shown with a deleted folder of 500
// templates restored from it, in a bin listing 20,000 rows against one listing 200 rows with
// the same folder (its members are not listed): the time per listed row of the list alone
// and of both together. The ratios are printed at the end.
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/engine/EngineProject.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "support/RatioReporter.h"
#include "tree/BinCommands.h"
#include "tree/FakeTreeHost.h"
#include "tree/ProjectTree.h"
#include "tree/RecycleBins.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kMembers = 500;
constexpr int kFolderOriginalId = 9999;

// A project whose templates bin lists `rows` rows: templates deleted from the top of the
// section and one deleted folder, whose kMembers templates lie spread among them.
QString makeProject(QTemporaryDir& dir, int rows) {
    const int loose = rows - 1;
    const QString path = dir.filePath(QStringLiteral("Bin%1.lmd").arg(rows));
    lvengine::EngineProject project;
    project.CreateProject(vellumkit::VellumFileName(path));
    auto& db = *project.Database();
    dao::Engine().BeginTrans();
    db.Execute("INSERT INTO DeletedTemplateFolders (FolderId, Name, OriginalId, DeletionDate) VALUES (0, 'Gone', ?, ?)",
               dao::dbSQLPassThrough, {kFolderOriginalId, QDateTime::currentDateTime()});
    const int all = loose + kMembers;
    for (int i = 0; i < all; ++i) {
        const bool member = i % (all / kMembers) == 0 && i / (all / kMembers) < kMembers;
        db.Execute("INSERT INTO DeletedTemplates (Name, FolderId, Type, OriginalId, DeletionDate) VALUES (?, ?, 0, ?, ?)",
                   dao::dbSQLPassThrough,
                   {QString("Template %1").arg(i), member ? kFolderOriginalId : 0, 100000 + i, QDateTime::currentDateTime()});
    }
    dao::Engine().CommitTrans();
    project.CloseProject();
    return path;
}

struct Projects {
    QTemporaryDir dir;
    QString small, large;
    static constexpr int smallRows = 200, largeRows = 20000;
    static Projects& instance() {
        static Projects p;
        return p;
    }

private:
    Projects() : small(makeProject(dir, smallRows)), large(makeProject(dir, largeRows)) {}
};

// The main tree over a copy of the project, as the program has it.
struct Opened {
    QString path;
    commoncontrols::ImageList images;
    commoncontrols::TreeView tvw;
    commoncontrols::ListView lvw;
    lvtest::FakeTreeHost host;
    std::unique_ptr<tree::ProjectTree> projectTree;
    explicit Opened(const QString& source, QTemporaryDir& dir) {
        path = dir.filePath("work.lmd");
        QFile::remove(path);
        QFile::copy(source, path);
        QPixmap p(16, 16);
        p.fill(Qt::gray);
        for (const char* k : {"project", "templates", "scripts", "components", "resources", "databases", "folder",
                              "template", "templateexternal", "templateserverscript", "script", "deletedtemplates",
                              "deletedscripts", "deletedcomponents", "deletedresources", "deleteddatabases"})
            images.Add(QString::fromLatin1(k), p);
        tvw.setImageList(&images);
        lvw.setSmallIcons(&images);
        GlobalRoutines::objProject() = std::make_shared<lvengine::EngineProject>();
        GlobalRoutines::objProject()->OpenProject(vellumkit::VellumFileName(path));
        projectTree = std::make_unique<tree::ProjectTree>(tvw, &lvw, host);
        std::int32_t gauge = 0;
        projectTree->InitTreeProject(false, gauge, false);
    }
    ~Opened() {
        projectTree.reset();
        GlobalRoutines::objProject()->CloseProject();
        GlobalRoutines::objProject().reset();
    }
};

// The bin shown in the object list; with bRestore its folder is restored from it afterwards.
void Run(benchmark::State& state, const QString& source, bool bRestore) {
    QTemporaryDir work;
    for (auto _ : state) {
        state.PauseTiming();
        auto opened = std::make_unique<Opened>(source, work);
        state.ResumeTiming();
        opened->projectTree->ClickSelectedNode(QStringLiteral("deletedtemplates"), false, false);
        if (bRestore) {
            commoncontrols::ListItem* folder = opened->lvw.Items(1);
            folder->setSelected(true);
            tree::BinCommands(*opened->projectTree, opened->host).RestoreSelection();
        }
        benchmark::DoNotOptimize(opened->lvw.Count());
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
}

void Bin200_Show(benchmark::State& s) { Run(s, Projects::instance().small, false); }
void Bin20000_Show(benchmark::State& s) { Run(s, Projects::instance().large, false); }
void Bin200_ShowAndRestore(benchmark::State& s) { Run(s, Projects::instance().small, true); }
void Bin20000_ShowAndRestore(benchmark::State& s) { Run(s, Projects::instance().large, true); }

BENCHMARK(Bin200_Show)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Bin20000_Show)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Bin200_ShowAndRestore)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Bin20000_ShowAndRestore)->Unit(benchmark::kMillisecond)->Iterations(3);

// The time per listed row at 20,000 rows against at 200, 0 when a run is missing.
double perRowRatio(const lvbench::RunTimes& times, const std::string& small, const std::string& large) {
    const double s = times(small), l = times(large);
    return s > 0 && l > 0 ? (l / Projects::largeRows) / (s / Projects::smallRows) : 0.0;
}

void summary(const lvbench::RunTimes& times) {
    std::printf("bin list alone, per listed row at 20,000 / at 200 = %.2f (goal at most 1.5)\n",
                perRowRatio(times, "Bin200_Show/iterations:5", "Bin20000_Show/iterations:3"));
    std::printf("bin list and folder restore, per listed row at 20,000 / at 200 = %.2f (goal at most 1.5)\n",
                perRowRatio(times, "Bin200_ShowAndRestore/iterations:5", "Bin20000_ShowAndRestore/iterations:3"));
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    objApplicationSettings = std::make_shared<classApplicationSettings>();
    objApplicationSettings->sSessionId = QStringLiteral("bench-run");
    benchmark::Initialize(&argc, argv);
    Projects::instance();
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
