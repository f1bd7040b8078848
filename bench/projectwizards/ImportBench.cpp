// The import of 5,000 templates, 1,000 components and 1,000 resources in folders: into a
// target of 20,000 objects against an empty one (per object), and against raw prepared
// inserts of the same rows, each committed alone.
#include "support/RatioReporter.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/NoCaseCollation.h"
#include "platform/engine/EngineProject.h"
#include "projectwizards/ImportFunctions.h"
#include "store/classApplicationSettings.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace projectwizards;

constexpr int kTemplates = 5000, kComponents = 1000, kResources = 1000;
// 7,000 objects. The folders are imported as well but are not counted in this number.
constexpr int kImported = kTemplates + kComponents + kResources;

// The import needs someone to ask about overwriting. This one gives the same answer at once, so a
// run cannot stop to wait for a user.
class NeverAsked : public IImportQuestion {
public:
    ImportOverwriteAnswer GetOverwrite(const QString&, std::int32_t, bool, bool) override { return owRename; }
};

// Fills a newly created project in one transaction. The prefix goes on the object names, which
// keeps OldPage0 in the large target apart from Page0 in the source. Folder names do not get it,
// so Folder1 to Folder40 occur in both.
void fill(lvengine::EngineProject& project, const QString& prefix, int templates, int components, int resources,
          int folders) {
    auto db = project.Database();
    const QString code = QString(QStringLiteral("<p>{{Header Title='x'}} Some text of the page. </p>\r\n")).repeated(16);
    db->Execute(QStringLiteral("BEGIN"), dao::dbSQLPassThrough);
    // Builds chains of folders, each pointing to the one before it, with a new chain at each
    // multiple of 5. Folder 1 gets 0, folders 2 to 4 get 1 to 3, folder 5 gets 0 again and 6 to 9
    // get 5 to 8. This counts on the new rows being numbered from 1 in the order of the inserts.
    for (const char* table : {"TemplateFolders", "ComponentFolders", "ResourceFolders"})
        for (int f = 1; f <= folders; ++f)
            db->Execute(QStringLiteral("INSERT INTO %1 (Name, FolderId, Expanded, ForceMembers) VALUES (?, ?, 0, 0)")
                            .arg(QLatin1String(table)),
                        dao::dbSQLPassThrough, {QStringLiteral("Folder%1").arg(f), f > 1 && f % 5 ? f - 1 : 0});
    // The remainder runs from 0 to the number of folders, so objects are spread evenly and some
    // get FolderId 0. With 40 folders, object 40 gets folder 40 and object 41 gets 0.
    for (int i = 0; i < templates; ++i)
        db->Execute(QStringLiteral("INSERT INTO Templates (Name, FolderId, Type, Code, Filename, Path, UserName, "
                                   "UserProcessId) VALUES (?, ?, 0, ?, ?, '/', '', '')"),
                    dao::dbSQLPassThrough,
                    {prefix + QStringLiteral("Page%1").arg(i), i % (folders + 1), code, QStringLiteral("page%1").arg(i)});
    for (int i = 0; i < components; ++i)
        db->Execute(QStringLiteral("INSERT INTO Components (Name, FolderId, Code, UserName, UserProcessId) "
                                   "VALUES (?, ?, ?, '', '')"),
                    dao::dbSQLPassThrough, {prefix + QStringLiteral("Part%1").arg(i), i % (folders + 1), code});
    for (int i = 0; i < resources; ++i)
        db->Execute(QStringLiteral("INSERT INTO Resources (Name, FolderId, Type, Blob, Width, Height) "
                                   "VALUES (?, ?, 'gif', ?, 16, 16)"),
                    dao::dbSQLPassThrough,
                    {prefix + QStringLiteral("Picture%1").arg(i), i % (folders + 1), QByteArray(600, 'g')});
    // Commits the whole fill at once. The 20,000 objects of the large target would take far longer
    // with a commit for each.
    db->Execute(QStringLiteral("COMMIT"), dao::dbSQLPassThrough);
}

// One row written in a transaction of its own; a failure ends the benchmark, so that the peer
// never measures nothing.
void commitAlone(sqlite3* db, sqlite3_stmt* write) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // An INSERT gives no rows, so SQLITE_DONE is its one successful result, and anything else is
    // an error.
    if (sqlite3_step(write) != SQLITE_DONE) {
        std::fprintf(stderr, "raw insert failed: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    // A statement that has been stepped must be reset before new values can be bound to it, which
    // the caller does for the next row.
    sqlite3_reset(write);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Built once and shared: a source with 7,000 objects in 40 folders of each kind, an empty target
// and a target with 20,000 objects. The benchmarks work on copies of the targets, so these files
// keep their starting state.
struct Projects {
    QTemporaryDir dir;
    QString source, empty, large;
    classImportSelection selection;
    static Projects& instance() {
        static Projects p;
        return p;
    }
    Projects() {
        source = dir.filePath(QStringLiteral("source.lmd"));
        empty = dir.filePath(QStringLiteral("empty.lmd"));
        large = dir.filePath(QStringLiteral("large.lmd"));
        {
            // Each project has a block of its own, so it is closed and destroyed before the next
            // is made and before its file is copied.
            lvengine::EngineProject p;
            p.CreateProject(vellumkit::VellumFileName(source));
            fill(p, QString(), kTemplates, kComponents, kResources, 40);
            p.CloseProject();
        }
        {
            lvengine::EngineProject p;
            p.CreateProject(vellumkit::VellumFileName(empty));
            p.CloseProject();
        }
        {
            lvengine::EngineProject p;
            p.CreateProject(vellumkit::VellumFileName(large));
            fill(p, QStringLiteral("Old"), 14000, 3000, 3000, 200);
            p.CloseProject();
        }
        // The keys are made from a prefix and an Id without reading the source. This holds because
        // the tables were new and their rows were inserted in order, which gives Ids from 1 up. A
        // fill in another order or with gaps would break the selection.
        for (int i = 1; i <= kTemplates; ++i) selection.AddKey(QStringLiteral("tId=%1").arg(i));
        for (int i = 1; i <= kComponents; ++i) selection.AddKey(QStringLiteral("cId=%1").arg(i));
        for (int i = 1; i <= kResources; ++i) selection.AddKey(QStringLiteral("pId=%1").arg(i));
        // Adds three keys for each of the 40 folder numbers, 120 in all. The 40 has to match the
        // folder count given to fill for the source.
        for (int f = 1; f <= 40; ++f) {
            selection.AddKey(QStringLiteral("mapt%1").arg(f));
            selection.AddKey(QStringLiteral("mapc%1").arg(f));
            selection.AddKey(QStringLiteral("mapp%1").arg(f));
        }
    }
};

void freshCopy(const QString& from, const QString& to) {
    // QFile::copy fails when the target exists, so the file of the last pass has to go first.
    QFile::remove(to);
    QFile::copy(from, to);
}

// Measures one import into a fresh copy of the given target. Copying the file and opening and
// closing both projects happen while the timer is paused, so the ImportObjects call makes up the
// time.
void Import(benchmark::State& state, const QString& targetFile) {
    Projects& p = Projects::instance();
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("target.lmd"));
    for (auto _ : state) {
        state.PauseTiming();
        freshCopy(targetFile, path);
        // The projects are held by pointers so that they can be destroyed at a chosen point, while
        // the timer is paused. As plain locals they would be destroyed at the end of the pass,
        // after the timer has resumed.
        auto source = std::make_unique<lvengine::EngineProject>();
        source->OpenProject(vellumkit::VellumFileName(p.source));
        auto target = std::make_unique<lvengine::EngineProject>();
        target->OpenProject(vellumkit::VellumFileName(path));
        NeverAsked question;
        ImportFunctions import(question);
        state.ResumeTiming();
        benchmark::DoNotOptimize(import.ImportObjects(*source, *target, p.selection, false, false, false, true));
        state.PauseTiming();
        // Has to happen before the next pass, which removes and copies the target file again.
        target.reset();
        source.reset();
        state.ResumeTiming();
    }
}

// The same rows read from the source and inserted by prepared statements, each committed alone.
void RawInserts(benchmark::State& state) {
    Projects& p = Projects::instance();
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("target.lmd"));
    for (auto _ : state) {
        state.PauseTiming();
        // Starts from the same empty project as ImportIntoEmpty, so the two times can be compared.
        freshCopy(p.empty, path);
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        // Collations are registered for each SQLite connection, so this new one needs it before
        // statements on the project's tables are prepared.
        dao::NoCaseCollation::registerOn(db);
        // Makes the source readable on the same connection under the name src. The SELECTs name
        // src, while the INSERTs have no prefix and so go to the target, which SQLite searches
        // first.
        sqlite3_exec(db, ("ATTACH '" + p.source.toStdString() + "' AS src").c_str(), nullptr, nullptr, nullptr);
        state.ResumeTiming();
        // In each entry the two column lists have to be in the same order, and columns has to
        // equal their length, because values are passed by position. A column added to one list
        // alone would shift the ones after it. Ids are not copied, so the target gives out its
        // own.
        const struct {
            const char* read;
            const char* write;
            int columns;
        } tables[] = {
            {"SELECT Name, FolderId, Expanded, DefaultPath, ForceMembers FROM src.TemplateFolders",
             "INSERT INTO TemplateFolders (Name, FolderId, Expanded, DefaultPath, ForceMembers) VALUES (?,?,?,?,?)", 5},
            {"SELECT Name, FolderId, Expanded, DefaultPath, ForceMembers FROM src.ComponentFolders",
             "INSERT INTO ComponentFolders (Name, FolderId, Expanded, DefaultPath, ForceMembers) VALUES (?,?,?,?,?)", 5},
            {"SELECT Name, FolderId, Expanded, DefaultPath, ForceMembers FROM src.ResourceFolders",
             "INSERT INTO ResourceFolders (Name, FolderId, Expanded, DefaultPath, ForceMembers) VALUES (?,?,?,?,?)", 5},
            {"SELECT Name, FolderId, Code, Comment, CommentRTF, Type, Resources, Parameters, Dependencies, RemoveTabCrLf, "
             "ExposeInExternalEngine, LastGenerated, HadErrors, Description, CustomProperties, DefaultSyntax, IsSecure, "
             "Path, Filename, UseDefaultExtension, Extension, AddParametersToFilename, IsExternal FROM src.Templates",
             "INSERT INTO Templates (Name, FolderId, Code, Comment, CommentRTF, Type, Resources, Parameters, Dependencies, "
             "RemoveTabCrLf, ExposeInExternalEngine, LastGenerated, HadErrors, Description, CustomProperties, "
             "DefaultSyntax, IsSecure, Path, Filename, UseDefaultExtension, Extension, AddParametersToFilename, "
             "IsExternal) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
             23},
            {"SELECT Name, FolderId, Code, Comment, CommentRTF, Parameters, Dependencies, Resources, RemoveTabCrLf, "
             "IsVisibleInDebug, Type, DefaultSyntax, Description, IsExternal FROM src.Components",
             "INSERT INTO Components (Name, FolderId, Code, Comment, CommentRTF, Parameters, Dependencies, Resources, "
             "RemoveTabCrLf, IsVisibleInDebug, Type, DefaultSyntax, Description, IsExternal) "
             "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
             14},
            {"SELECT Name, FolderId, Comment, CommentRTF, Type, Width, Height, Tooltip, Blob, IsExternal, "
             "ImageIsExternal, Location FROM src.Resources",
             "INSERT INTO Resources (Name, FolderId, Comment, CommentRTF, Type, Width, Height, Tooltip, Blob, IsExternal, "
             "ImageIsExternal, Location) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
             12},
        };
        for (const auto& t : tables) {
            // Each table's pair of statements is prepared once and used for its rows, so 5,000
            // templates cost one parse of each text.
            sqlite3_stmt* read = nullptr;
            sqlite3_prepare_v2(db, t.read, -1, &read, nullptr);
            sqlite3_stmt* write = nullptr;
            sqlite3_prepare_v2(db, t.write, -1, &write, nullptr);
            while (sqlite3_step(read) == SQLITE_ROW) {
                // Result columns count from 0 and parameters from 1, hence c + 1. Binding the
                // value object keeps its type, so nulls, numbers and blobs arrive unchanged.
                for (int c = 0; c < t.columns; ++c) sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
                // Commits while the SELECT is still open, which SQLite allows, so the walk goes
                // on. With the 120 folders this makes 7,120 commits in one pass.
                commitAlone(db, write);
            }
            // Both statements are finalized before the connection closes, since sqlite3_close
            // would otherwise return SQLITE_BUSY and leave it open.
            sqlite3_finalize(write);
            sqlite3_finalize(read);
        }
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

// BENCHMARK takes a function with the state as its one parameter, so these two wrappers supply the
// target file.
void ImportIntoEmpty(benchmark::State& s) { Import(s, Projects::instance().empty); }
void ImportIntoLarge(benchmark::State& s) { Import(s, Projects::instance().large); }

// One pass each, since an import is long. Iterations(1) adds "/iterations:1" to the reported
// names, which the summary uses to find the times, so the two have to change together.
BENCHMARK(ImportIntoEmpty)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ImportIntoLarge)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RawInserts)->Unit(benchmark::kMillisecond)->Iterations(1);

void summary(const lvbench::RunTimes& times) {
    const double empty = times("ImportIntoEmpty/iterations:1"), large = times("ImportIntoLarge/iterations:1"),
                 raw = times("RawInserts/iterations:1");
    // Both imports bring in the same 7,000 objects, so the ratio of the whole times is also the
    // ratio per object: 2.6 s against 2.0 s gives 1.30. If the divisor is 0, as when a benchmark
    // was filtered out, 0.00 is printed.
    std::printf("import of %d objects, per object into 20,000 objects / into an empty project = %.2f (goal at most 1.3)\n",
                kImported, empty > 0 ? large / empty : 0.0);
    std::printf("import into an empty project / raw prepared inserts, each committed alone = %.2f (goal at most 2.0)\n",
                raw > 0 ? empty / raw : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    // Set before the application object, which reads it while it is built. A value already in the
    // environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The settings object is global, so it is put in place before the projects are built and the
    // imports run.
    objApplicationSettings = std::make_shared<classApplicationSettings>();
    objApplicationSettings->sSessionId = QStringLiteral("bench-run");
    dao::Engine().SetLockDelay(0);
    benchmark::Initialize(&argc, argv);
    // Building the three projects takes long, so it is done here and not inside the first
    // benchmark that asks for them.
    Projects::instance();
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
