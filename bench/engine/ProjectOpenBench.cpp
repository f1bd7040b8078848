// Opening a large project as the program does before it shows it: open, the counts of the
// loading gauge, and one walk over every template reading Name, FolderId and Code; against
// the same reads with raw SQLite on the same file.
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "store/LookupLists.h"
#include "store/MemoFields.h"
#include "support/RatioReporter.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

// The fixture holds 17,000 objects, plus 50 folders for each of the three kinds.
constexpr int kTemplates = 10000, kComponents = 2000, kResources = 5000, kFolders = 50;

// One project file for every run of the process.
const QString& projectPath() {
    // The folder has to be declared before the path, whose initializer writes into it. Both are
    // static, so the project is built at the first call and later calls return the same path.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath("Large.lmd");
        lvengine::EngineProject project;
        project.CreateProject(vellumkit::VellumFileName(p));
        auto& db = *project.Database();
        // The eight copies each hold a %1, and one arg(i) call replaces them together. Each object
        // therefore gets its own text of the same shape.
        const QString code = QString("<html><body>{{Header Title='x'}}<p>%1</p>{{Footer}}</body></html>\r\n").repeated(8);
        // One transaction covers the 17,150 inserts; without it each row would be committed on its
        // own and the setup would take far longer.
        dao::Engine().BeginTrans();
        // Folders 1 to 10 get FolderId 0 and the later ones a number from 1 to 10: folder 11 gets
        // 11 % 10 + 1 = 2 and folder 20 gets 1.
        for (const char* table : {"TemplateFolders", "ComponentFolders", "ResourceFolders"})
            for (int i = 1; i <= kFolders; ++i)
                db.Execute(QString("INSERT INTO %1 (FolderId, Name) VALUES (?, ?)").arg(table), dao::dbSQLPassThrough,
                           {i > 10 ? (i % 10) + 1 : 0, QString("Folder %1").arg(i)});
        // The folder numbers run from 1 to 50 in turn, so each is given to 200 templates. Type is
        // 1 for each twentieth template, 500 in total, and 0 for the rest.
        for (int i = 0; i < kTemplates; ++i)
            db.Execute("INSERT INTO Templates (Name, FolderId, Code, Type) VALUES (?, ?, ?, ?)", dao::dbSQLPassThrough,
                       {QString("Template %1").arg(i), (i % kFolders) + 1, code.arg(i), i % 20 == 0 ? 1 : 0});
        for (int i = 0; i < kComponents; ++i)
            db.Execute("INSERT INTO Components (Name, FolderId, Code) VALUES (?, ?, ?)", dao::dbSQLPassThrough,
                       {QString("Component %1").arg(i), (i % kFolders) + 1, code.arg(i)});
        for (int i = 0; i < kResources; ++i)
            db.Execute("INSERT INTO Resources (Name, FolderId, Type, Blob) VALUES (?, ?, 'png', ?)", dao::dbSQLPassThrough,
                       {QString("Resource %1").arg(i), (i % kFolders) + 1, QByteArray(512, char(i))});
        dao::Engine().CommitTrans();
        // Closed here so that both benchmarks begin with a project that this function no longer
        // holds open.
        project.CloseProject();
        return p;
    }();
    return path;
}

void LayerOpenCountWalk(benchmark::State& state) {
    const QString path = projectPath();
    for (auto _ : state) {
        // A new project object in each pass makes the opening and closing part of the measured
        // time.
        lvengine::EngineProject project;
        project.OpenProject(vellumkit::VellumFileName(path));
        std::int64_t gauge = 0;
        for (const char* table : {"Templates", "Components", "Resources", "Databases"})
            gauge += GlobalRoutines::CountRecords(project, table);
        const auto rs = project.TemplatesScan();
        std::int64_t chars = 0;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            // Adding the sizes and the folder number forces the three fields to be read for each
            // row, and the sum is handed to DoNotOptimize below so that the compiler cannot drop
            // the work.
            chars += rs->Fields("Name").AsText().size() + rs->Fields("FolderId").AsLong();
            chars += GlobalRoutines::ReadMemoField(rs->Fields("Code")).size();
        }
        benchmark::DoNotOptimize(gauge + chars);
        project.CloseProject();
    }
}

void RawOpenCountWalk(benchmark::State& state) {
    const QByteArray path = projectPath().toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        // Without the create flag, a wrong path gives an error instead of a new empty database.
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        std::int64_t gauge = 0;
        for (const char* table : {"Templates", "Components", "Resources", "Databases"}) {
            sqlite3_stmt* stmt = nullptr;
            // SQLite cannot bind a table name as a parameter, so it is joined into the statement's
            // text.
            sqlite3_prepare_v2(db, (QByteArray("SELECT COUNT(*) FROM ") + table).constData(), -1, &stmt, nullptr);
            if (sqlite3_step(stmt) == SQLITE_ROW) gauge += sqlite3_column_int64(stmt, 0);
            sqlite3_finalize(stmt);
        }
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT Name, FolderId, Code FROM Templates ORDER BY rowid", -1, &stmt, nullptr);
        std::int64_t chars = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // Both texts are turned into QString, so this side also pays for the conversion from
            // UTF-8 and its sizes count UTF-16 units.
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0));
            const QString code = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)), sqlite3_column_bytes(stmt, 2));
            chars += name.size() + sqlite3_column_int(stmt, 1) + code.size();
        }
        // Statements have to be finalized before the close, because sqlite3_close refuses with
        // SQLITE_BUSY while one is left.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        benchmark::DoNotOptimize(gauge + chars);
    }
}

}  // namespace

// MinTime adds "/min_time:2.000" to the reported name. The summary looks the times up under that
// full name, so a new minimum time has to be changed there too.
BENCHMARK(LayerOpenCountWalk)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RawOpenCountWalk)->Unit(benchmark::kMillisecond)->MinTime(2.0);

static void summary(const lvbench::RunTimes& times) {
    const double layer = times("LayerOpenCountWalk/min_time:2.000"), raw = times("RawOpenCountWalk/min_time:2.000");
    // A raw time of 0 prints nothing, which also avoids a division by zero.
    if (raw > 0) std::printf("project open, counts and walk / raw SQLite = %.2f (goal at most 1.5)\n", layer / raw);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds the project before the first benchmark starts, so that no measured run carries the
    // cost of the setup.
    projectPath();
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
