// Building the Templates section of a project tree from 17,000 templates in 1,000 folders
// whose rows come children first, against raw prepared reads of the same rows; and the time
// per object at 17,000 against that at 1,700 (100 folders). The ratios are printed at the end.
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/engine/EngineProject.h"
#include "tree/TreeBuilder.h"
#include "tree/TreeHelpers.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

// A project of `objects` templates in `folders` template folders: folder k (its id) lies in
// folder k + 100, the last hundred at the top, so every child row comes before its parent.
QString makeProject(QTemporaryDir& dir, int objects, int folders) {
    const QString path = dir.filePath(QStringLiteral("Tree%1.lmd").arg(objects));
    lvengine::EngineProject project;
    project.CreateProject(vellumkit::VellumFileName(path));
    auto& db = *project.Database();
    dao::Engine().BeginTrans();
    // The insert names no Id, so the parent numbers count on the rows being numbered from 1 in
    // insert order. With 1,000 folders, folder 1 lies in 101, that one in 201 and so on up to 901
    // at the top, ten levels deep; with 100 folders k + 100 is past the end for each k, so all of
    // them lie at the top.
    for (int k = 1; k <= folders; ++k)
        db.Execute("INSERT INTO TemplateFolders (FolderId, Name, Expanded) VALUES (?, ?, ?)", dao::dbSQLPassThrough,
                   {k + 100 <= folders ? k + 100 : 0, QString("Folder %1").arg(k), k % 3 == 0});
    // The templates are dealt out in turn: with 1,000 folders, template 999 goes to folder 1000
    // and template 1000 to folder 1 again. Both project sizes come to 17 templates a folder, so
    // the two times per object compare like with like.
    for (int i = 0; i < objects; ++i)
        db.Execute("INSERT INTO Templates (Name, FolderId, Type, IsExternal) VALUES (?, ?, ?, ?)", dao::dbSQLPassThrough,
                   {QString("Template %1").arg(i), (i % folders) + 1, i % 20 == 0 ? 1 : 0, i % 7 == 0});
    dao::Engine().CommitTrans();
    project.CloseProject();
    return path;
}

struct Project {
    // Must stay declared before the paths: members are initialised in this order, and makeProject
    // needs the folder to exist.
    QTemporaryDir dir;
    QString small, large;
    static Project& instance() {
        static Project p;
        return p;
    }

private:
    Project() : small(makeProject(dir, 1700, 100)), large(makeProject(dir, 17000, 1000)) {}
};

// The project is opened outside the loop, so a pass times the clearing, filling and sorting of the
// tree but not the opening.
void Layer(benchmark::State& state, const QString& path) {
    lvengine::EngineProject project;
    project.OpenProject(vellumkit::VellumFileName(path));
    commoncontrols::TreeView tree;
    tree.setPathSeparator("|");
    for (auto _ : state) {
        tree::SetRedraw(&tree, false);
        // A pass adds the key "project" again, so the nodes of the last pass have to go first;
        // clearing them is part of the measured time.
        tree::ClearTree(tree, false);
        tree.Add(QString(), commoncontrols::tvwLast, "project", "Tree.lmd");
        std::int32_t gauge = 0;
        tree::FillOptions o;
        o.bRecycleBin = true;
        tree::FillTemplates(tree, project, o, gauge, true, nullptr);
        tree::SortTree(tree, false);
        tree::SetRedraw(&tree, true);
        benchmark::DoNotOptimize(tree.Count());
    }
    project.CloseProject();
}

// A NULL column comes as a null pointer with length 0 and gives an empty string; this matters for
// Description, which makeProject leaves unset.
QString text(sqlite3_stmt* s, int c) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
}

// Both statements are prepared once and run again in each pass; the sum draws on each selected
// column, so that the reads have a used result.
void Raw(benchmark::State& state, const QString& file) {
    const QByteArray path = file.toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* folders = nullptr;
    sqlite3_stmt* templates = nullptr;
    sqlite3_prepare_v2(db, "SELECT Id, FolderId, Name, Expanded FROM TemplateFolders ORDER BY rowid", -1, &folders, nullptr);
    sqlite3_prepare_v2(db, "SELECT Id, Name, FolderId, Type, IsExternal, Description FROM Templates ORDER BY rowid", -1,
                       &templates, nullptr);
    for (auto _ : state) {
        std::int64_t sum = 0;
        while (sqlite3_step(folders) == SQLITE_ROW)
            sum += sqlite3_column_int(folders, 0) + sqlite3_column_int(folders, 1) + text(folders, 2).size() +
                   sqlite3_column_int(folders, 3);
        sqlite3_reset(folders);
        while (sqlite3_step(templates) == SQLITE_ROW)
            sum += sqlite3_column_int(templates, 0) + text(templates, 1).size() + sqlite3_column_int(templates, 2) +
                   sqlite3_column_int(templates, 3) + sqlite3_column_int(templates, 4) + text(templates, 5).size();
        sqlite3_reset(templates);
        benchmark::DoNotOptimize(sum);
    }
    // Statements go before the connection, as sqlite3_close refuses to close while one is still
    // open.
    sqlite3_finalize(folders);
    sqlite3_finalize(templates);
    sqlite3_close(db);
}

void Tree1700_Layer(benchmark::State& s) { Layer(s, Project::instance().small); }
void Tree17000_Layer(benchmark::State& s) { Layer(s, Project::instance().large); }
void Tree17000_Raw(benchmark::State& s) { Raw(s, Project::instance().large); }

// Without a fixed iteration count the reported names carry no suffix, so summary finds the times
// under the plain function names.
BENCHMARK(Tree1700_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(Tree17000_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(Tree17000_Raw)->Unit(benchmark::kMillisecond);

void summary(const lvbench::RunTimes& times) {
    const double small = times("Tree1700_Layer"), large = times("Tree17000_Layer"), raw = times("Tree17000_Raw");
    // Both values are divisors, and a run left out by a filter has the time 0. With 20 ms for
    // large, 2 ms for small and 16 ms for raw the lines show 1.00 and 1.25.
    if (small > 0 && raw > 0) {
        std::printf("per object at 17,000 / at 1,700 = %.2f (goal at most 1.3)\n", (large / 17000) / (small / 1700));
        std::printf("tree of 17,000 / raw SQLite reads = %.2f (goal at most 1.5)\n", large / raw);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin when constructed; a value
    // set by the caller is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Project::instance();
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
