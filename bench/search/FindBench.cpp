// Find All over a project of 100 MB of code against ripgrep over the same code as files, on
// one thread; the counts of both must agree.
#include "SearchProject.h"
#include "search/classSearchReplace.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QProcess>
#include <cstdio>

namespace {

using lvbench::SearchProject;

// Counts the hits the engine reports to its listener and drops the items themselves, so no result
// list adds to the time.
struct Counter : search::ISearchEvents {
    qint64 hits = 0;
    void AllItemFound(const search::FoundItem&) override { ++hits; }
};

// Index 0 is the exact search and 1 the one that ignores case, in both arrays. -1 means that the
// benchmark has not run.
qint64 g_found[2] = {-1, -1};
qint64 g_rg[2] = {-1, -1};

void FindAll(benchmark::State& state, bool matchCase) {
    auto& project = SearchProject::instance();
    search::classSearchReplace engine;
    Counter counter;
    engine.addListener(&counter);
    for (auto _ : state) {
        // Reset in each iteration, so that the count left after the loop is that of one pass and
        // can be compared with one run of ripgrep.
        counter.hits = 0;
        // Setting up the engine is inside the timed loop, as starting the process is for ripgrep.
        engine.InitDatabases(*GlobalRoutines::objProject());
        engine.SearchCurrent = false;
        engine.SearchComment = false;
        engine.CaseSensitive = matchCase;
        // The stored word is Zephyrine; looking for zephyrine makes the search that ignores case
        // depend on folding, as an exact comparison would find nothing.
        engine.SearchText = matchCase ? SearchProject::kWord : SearchProject::kWord.toLower();
        qsizetype location = 0;
        engine.SetStart(1, location, 0, false);
        engine.FindAll();
    }
    g_found[matchCase ? 0 : 1] = counter.hits;
    state.counters["hits"] = double(counter.hits);
    // bytes() is the UTF-8 size of the code, the same bytes ripgrep reads from the files.
    state.SetBytesProcessed(state.iterations() * project.bytes());
}

qint64 runRipgrep(const QStringList& options, bool matchCase) {
    QProcess rg;
    QStringList args = options;
    // --count-matches counts every match and not just the lines with one, as Find All does. With
    // --no-filename each output line is a bare number.
    args << QStringLiteral("--count-matches") << QStringLiteral("-F") << QStringLiteral("--no-filename");
    if (!matchCase) args << QStringLiteral("-i");
    args << (matchCase ? SearchProject::kWord : SearchProject::kWord.toLower()) << SearchProject::instance().filesFolder();
    rg.start(QStringLiteral("rg"), args);
    rg.waitForFinished(-1);
    qint64 total = 0;
    // Output of 3, 3 and a final line end splits into two numbers and an empty piece, which is
    // skipped, and adds up to 6. Files without a match print no line.
    for (const QByteArray& line : rg.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) total += line.toLongLong();
    return total;
}

void Ripgrep(benchmark::State& state, bool matchCase, bool oneThread) {
    // Makes the project and its files before the timing starts.
    SearchProject::instance();
    qint64 total = 0;
    for (auto _ : state) total = runRipgrep(oneThread ? QStringList{QStringLiteral("-j1")} : QStringList{}, matchCase);
    // Only the one-thread runs leave their count for the comparison in summary(); the run with all
    // threads is there for its time.
    if (oneThread) g_rg[matchCase ? 0 : 1] = total;
    state.counters["hits"] = double(total);
}

void FindAll_Exact(benchmark::State& s) { FindAll(s, true); }
void FindAll_IgnoreCase(benchmark::State& s) { FindAll(s, false); }
void Ripgrep_Exact(benchmark::State& s) { Ripgrep(s, true, true); }
void Ripgrep_IgnoreCase(benchmark::State& s) { Ripgrep(s, false, true); }
void Ripgrep_ExactAllThreads(benchmark::State& s) { Ripgrep(s, true, false); }

// Real time is needed because ripgrep works in a process of its own, whose CPU time is not this
// process's. Iterations and UseRealTime also add /iterations:3/real_time to the names, which
// summary() spells out, so a change here must be made there too.
BENCHMARK(FindAll_Exact)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(Ripgrep_Exact)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(FindAll_IgnoreCase)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(Ripgrep_IgnoreCase)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(Ripgrep_ExactAllThreads)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void summary(const lvbench::RunTimes& times) {
    const double defaultRg = times("Ripgrep_ExactAllThreads/iterations:3/real_time");
    if (defaultRg > 0) std::printf("ripgrep with its own threads: %.1f ms\n", defaultRg);
    const char* names[2] = {"Exact", "IgnoreCase"};
    for (int i = 0; i < 2; ++i) {
        const double ours = times(std::string("FindAll_") + names[i] + "/iterations:3/real_time");
        const double peer = times(std::string("Ripgrep_") + names[i] + "/iterations:3/real_time");
        // If neither search of a pair ran, both counts are still -1 and nothing is printed.
        if (g_found[i] != g_rg[i])
            std::printf("counts differ: Find All %lld, ripgrep %lld\n", static_cast<long long>(g_found[i]),
                        static_cast<long long>(g_rg[i]));
        if (ours > 0 && peer > 0)
            std::printf("Find All %-10s / ripgrep -j1 = %.2f (goal at most 1.0)\n", names[i], ours / peer);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
