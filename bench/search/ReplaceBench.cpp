// Replace All of a common word over a project of 100 MB of code, with its undo buffer, against
// the same change made by raw SQLite statements in one transaction on a copy of the file.
#include "SearchProject.h"
#include "platform/dao/DBEngine.h"
#include "search/classSearchReplace.h"
#include "support/BenchProject.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <sqlite3.h>

namespace {

using lvbench::SearchProject;

// Each iteration needs a fresh copy, since a replacement leaves no match for the next one.
// QFile::copy does not overwrite, so the old copy has to go first. It lies beside the project file
// and goes with the temporary folder.
QString copyOfProject() {
    const QString copy = SearchProject::instance().projectFile() + QStringLiteral(".copy.lmd");
    QFile::remove(copy);
    QFile::copy(SearchProject::instance().projectFile(), copy);
    return copy;
}

void ReplaceAll_Layer(benchmark::State& state) {
    SearchProject::instance();
    // A reference to the global pointer, so the assignments below change the project that the
    // whole program sees.
    auto& project = GlobalRoutines::objProject();
    for (auto _ : state) {
        state.PauseTiming();
        // Lets go of the project that is open, at first the one SearchProject made, before its
        // file is copied.
        project.reset();
        const QString copy = copyOfProject();
        project = std::make_shared<lvengine::EngineProject>();
        project->OpenProject(vellumkit::VellumFileName(copy));
        search::classSearchReplace engine;
        engine.InitDatabases(*project);
        engine.SearchCurrent = false;
        engine.CaseSensitive = true;
        engine.SearchText = SearchProject::kCommon;
        engine.ReplaceText = QStringLiteral("grid");
        qsizetype location = 0;
        engine.SetStart(1, location, 0, false);
        // Only ReplaceAll() is timed; copying, opening and setting up the engine are not.
        state.ResumeTiming();
        engine.ReplaceAll();
        state.PauseTiming();
        // The engine lets go of its databases before the project is released, and both happen
        // before the next iteration removes the copy.
        engine.CloseDatabases();
        project.reset();
        state.ResumeTiming();
    }
}

void ReplaceAll_Raw(benchmark::State& state) {
    SearchProject::instance();
    for (auto _ : state) {
        state.PauseTiming();
        const QString copy = copyOfProject();
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(copy).constData(), &db);
        state.ResumeTiming();
        // Copying Code to CodeBackup in every row stands for the undo buffer, so that both sides
        // pay for keeping the old text. The transaction begun here stays open over both tables.
        sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE Templates SET CodeBackup = Code; UPDATE Components SET CodeBackup = Code;",
                     nullptr, nullptr, nullptr);
        // A table name cannot be bound as a parameter, so each table has its own statement.
        for (const char* table : {"Templates", "Components"}) {
            // ?1 appears twice but is bound once. The instr condition leaves rows without the word
            // unwritten, and replace() heeds case, as the layer does with CaseSensitive set.
            const QByteArray sql = QByteArray("UPDATE ") + table + " SET Code = replace(Code, ?1, ?2) WHERE instr(Code, ?1) > 0";
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
            // -1 lets SQLite measure the string, and SQLITE_STATIC spares a copy, which is allowed
            // because a literal outlives the statement.
            sqlite3_bind_text(stmt, 1, "table", -1, SQLITE_STATIC);
            sqlite3_bind_text(stmt, 2, "grid", -1, SQLITE_STATIC);
            // One step carries out the whole UPDATE, as it returns no rows.
            sqlite3_step(stmt);
            sqlite3_finalize(stmt);
        }
        // The commit is timed, since it is part of the cost of the change; closing the file is
        // not.
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

BENCHMARK(ReplaceAll_Layer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ReplaceAll_Raw)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void summary(const lvbench::RunTimes& times) {
    // The names must match the Iterations(3) and UseRealTime() of the registrations above, or no
    // ratio is printed.
    const double ours = times("ReplaceAll_Layer/iterations:3/real_time");
    const double raw = times("ReplaceAll_Raw/iterations:3/real_time");
    if (ours > 0 && raw > 0) std::printf("Replace All / raw SQLite = %.2f (goal at most 2.0)\n", ours / raw);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    dao::Engine().SetLockDelay(0);
    platform::ui::installInteraction(std::make_shared<lvbench::AnswerYes>());
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
