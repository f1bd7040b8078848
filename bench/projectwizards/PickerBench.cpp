// The object picker's tick on a template that needs 2,000 objects (1,000 templates it
// publishes and 1,000 components it calls, all in folders), in a source of 10,000 templates
// against one of 1,000: the tick walks the graph built at opening, so the size of the rest of
// the project should not count.
#include "support/RatioReporter.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/engine/EngineProject.h"
#include "projectwizards/ObjectPicker.h"
#include "store/classApplicationSettings.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>
#include <memory>

namespace {

using namespace projectwizards;

constexpr int kRelated = 1000;  // templates, and as many components
// Folders are numbered 1 to 50; rows are placed with i % 51, so folder id 0 stands for the top
// level.
constexpr int kFolders = 50;

// A project of the given number of templates, the first kRelated of them and kRelated
// components used by the template "Hub".
QString makeSource(const QTemporaryDir& dir, const QString& name, int templates) {
    const QString path = dir.filePath(name);
    lvengine::EngineProject project;
    project.CreateProject(vellumkit::VellumFileName(path));
    auto db = project.Database();
    // One transaction holds all the inserts of a source, up to some 11,000 rows, so they are
    // committed once and not row by row.
    db->Execute(QStringLiteral("BEGIN"), dao::dbSQLPassThrough);
    // The parent is the folder before, except that folder 1 and each multiple of 5 start at the
    // top: 1 to 4 form one chain, 5 to 9 the next, 10 to 14 another, and 50 stands alone. The
    // parent ids take it that a new table numbers its rows from 1 in the order of insertion.
    for (const char* table : {"TemplateFolders", "ComponentFolders"})
        for (int f = 1; f <= kFolders; ++f)
            db->Execute(QStringLiteral("INSERT INTO %1 (Name, FolderId, Expanded, ForceMembers) VALUES (?, ?, 0, 0)")
                            .arg(QLatin1String(table)),
                        dao::dbSQLPassThrough, {QStringLiteral("Folder%1").arg(f), f > 1 && f % 5 ? f - 1 : 0});
    QString hub;
    const QString page = QStringLiteral("<p>Some text of the page {{Part%1}}.</p>\r\n");
    // Past the first 1,000, pages name the same components again (Page1050 holds Part50), so a
    // larger source adds templates that the hub does not reach but no components.
    for (int i = 0; i < templates; ++i) {
        db->Execute(QStringLiteral("INSERT INTO Templates (Name, FolderId, Type, Code, Filename, Path, UserName, "
                                   "UserProcessId) VALUES (?, ?, 0, ?, ?, '/', '', '')"),
                    dao::dbSQLPassThrough,
                    {QStringLiteral("Page%1").arg(i), i % (kFolders + 1), page.arg(i % kRelated),
                     QStringLiteral("page%1").arg(i)});
        // Both %1 markers take the same number, so i = 7 gives a line that publishes Page7 and
        // calls Part7.
        if (i < kRelated) hub += QStringLiteral("{{Publish Template='Page%1'}}{{Part%1}}\r\n").arg(i);
    }
    for (int i = 0; i < kRelated; ++i)
        db->Execute(QStringLiteral("INSERT INTO Components (Name, FolderId, Code, UserName, UserProcessId) "
                                   "VALUES (?, ?, 'plain', '', '')"),
                    dao::dbSQLPassThrough, {QStringLiteral("Part%1").arg(i), i % (kFolders + 1)});
    // The hub goes in last, after all the pages, which makes its id the number of templates plus
    // one. Tick builds its key from that, so a template inserted after this one is harmless, but
    // one inserted before it moves the id.
    db->Execute(QStringLiteral("INSERT INTO Templates (Name, FolderId, Type, Code, Filename, Path, UserName, "
                               "UserProcessId) VALUES ('Hub', 0, 0, ?, 'hub', '/', '', '')"),
                dao::dbSQLPassThrough, {hub});
    db->Execute(QStringLiteral("COMMIT"), dao::dbSQLPassThrough);
    project.CloseProject();
    return path;
}

// The directory is the first member, so it exists before the constructor body writes the two
// projects into it, and it goes at the end of the process.
struct Sources {
    QTemporaryDir dir;
    QString large, small;
    static Sources& instance() {
        static Sources s;
        return s;
    }

private:
    Sources() {
        large = makeSource(dir, QStringLiteral("Large.lmd"), 10000);
        small = makeSource(dir, QStringLiteral("Small.lmd"), 1000);
    }
};

// The user's tick on the hub's check box, as the tree's model takes it from the view.
void Tick(benchmark::State& state, const QString& path, std::vector<double>& times) {
    // Declared before the picker, so it is destroyed after it and the controls outlive the picker
    // that uses them.
    QWidget page;
    const PickerControls controls = ObjectPicker::MakeControls(&page, PickerKind::Import);
    ObjectPicker picker(PickerKind::Import, controls, nullptr);
    if (!picker.StartImportProject(path)) {
        state.SkipWithError("the source did not open");
        return;
    }
    // Filling the tree and building the relationships happen once, ahead of the loop, and stay out
    // of the measured time.
    picker.FillRepository();
    picker.InitRelationships();
    commoncontrols::TreeView& tree = *controls.tvwPredefinedProject;
    // The id follows from the order of insertion in makeSource: 10,000 pages and then the hub give
    // tId=10001, 1,000 pages give tId=1001. A change of either size must be made here as well.
    const QString key = QStringLiteral("tId=%1").arg(path == Sources::instance().large ? 10001 : 1001);
    commoncontrols::Node* hub = tree.find(key);
    if (!hub) {
        state.SkipWithError("no hub node");
        return;
    }
    const QModelIndex index = tree.indexOf(hub);
    std::size_t checked = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tree.model()->setData(index, Qt::Checked, Qt::CheckStateRole);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The benchmarks are registered with UseManualTime, so the library counts what is handed
        // over here; the counting and unticking below stay out of it.
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        // Must be read before the nodes are unticked. The last count is reported as a counter,
        // which shows whether both sources ticked equally many objects.
        checked = picker.CheckedNodes().size();
        // Without this the next iteration would tick a hub that is already ticked.
        for (commoncontrols::Node* n : tree.allNodes()) n->setChecked(false);
    }
    state.counters["checked"] = double(checked);
}

std::vector<double> g_large, g_small;

void TickInLargeSource(benchmark::State& s) { Tick(s, Sources::instance().large, g_large); }
void TickInSmallSource(benchmark::State& s) { Tick(s, Sources::instance().small, g_small); }

// The fixed count gives 15 samples to take the median of, with no trial runs by the library to
// find a count of its own.
BENCHMARK(TickInLargeSource)->Unit(benchmark::kMillisecond)->Iterations(15)->UseManualTime();
BENCHMARK(TickInSmallSource)->Unit(benchmark::kMillisecond)->Iterations(15)->UseManualTime();

void summary(const lvbench::RunTimes&) {
    const double large = lvbench::Median(g_large), small = lvbench::Median(g_small);
    std::printf("ticking a template that needs 2,000 objects, source of 10,000 templates / of 1,000 = %.2f "
                "(goal at most 1.2)\n",
                small > 0 ? large / small : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    // Has to be settled before QApplication is made, which reads it; a platform chosen in the
    // environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    objApplicationSettings = std::make_shared<classApplicationSettings>();
    objApplicationSettings->sSessionId = QStringLiteral("bench-run");
    dao::Engine().SetLockDelay(0);
    benchmark::Initialize(&argc, argv);
    // Makes both projects now, before the first benchmark asks for them.
    Sources::instance();
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
