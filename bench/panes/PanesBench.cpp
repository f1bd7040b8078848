// The Templates value list of a parameter (every template's name in name order, through the
// project's lookup cursor) against a raw prepared SQLite query of the same names, on a project
// of 10,000 templates. The ratio is printed at the end.
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/NoCaseCollation.h"
#include "platform/engine/EngineProject.h"
#include "store/ParameterValueLists.h"
#include "store/ProjectObject.h"
#include "support/RatioReporter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kTemplates = 10000;

struct Project {
    static Project& instance() {
        static Project project;
        return project;
    }
    sqlite3* raw = nullptr;

private:
    Project() {
        const QString path = m_dir.filePath(QStringLiteral("bench.lmd"));
        auto& project = GlobalRoutines::objProject();
        project = std::make_shared<lvengine::EngineProject>();
        project->CreateProject(vellumkit::VellumFileName(path));
        auto db = project->Database();
        db->Execute(QStringLiteral("BEGIN"), dao::dbSQLPassThrough);
        for (int i = 0; i < kTemplates; ++i)
            db->Execute(QStringLiteral("INSERT INTO Templates (Name, Type, UserName, UserProcessId) VALUES (?, ?, '', '')"),
                        dao::dbSQLPassThrough, {QStringLiteral("Page%1").arg((i * 7919) % kTemplates, 5, 10, QLatin1Char('0')), i % 3});
        db->Execute(QStringLiteral("COMMIT"), dao::dbSQLPassThrough);
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        dao::NoCaseCollation::registerOn(raw);
    }
    QTemporaryDir m_dir;
};

void TemplateNames_Layer(benchmark::State& state) {
    for (auto _ : state) {
        const QString list = MiscInterfaceFunctions::ListTemplateNames(QStringLiteral("|"), false, false);
        benchmark::DoNotOptimize(list);
    }
}

void TemplateNames_Raw(benchmark::State& state) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(Project::instance().raw, "SELECT Name, Type FROM Templates ORDER BY Name COLLATE LVNOCASE", -1,
                       SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    for (auto _ : state) {
        QString list;
        bool first = true;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            if (sqlite3_column_int(stmt, 1) == 1) continue;
            if (!first) list += QLatin1Char('|');
            list += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0));
            first = false;
        }
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(list);
    }
    sqlite3_finalize(stmt);
}

BENCHMARK(TemplateNames_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(TemplateNames_Raw)->Unit(benchmark::kMillisecond);

void summary(const lvbench::RunTimes& times) {
    const double layer = times("TemplateNames_Layer"), raw = times("TemplateNames_Raw");
    if (raw > 0) std::printf("ListTemplateNames / raw SQLite = %.2f (goal at most 2.0)\n", layer / raw);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Project::instance();
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    GlobalRoutines::objProject().reset();
    return 0;
}
