#pragma once
// Builds a Hugo site once per benchmark iteration into an empty public folder and returns
// the mean time of one build in seconds (0 when Hugo is missing or fails: the state says why).
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

namespace lvbench {

inline double hugoBuild(benchmark::State& state, const QString& site) {
    const QString hugo = QStandardPaths::findExecutable("hugo");
    if (hugo.isEmpty()) {
        state.SkipWithError("hugo is not installed (scripts/bootstrap installs it)");
        return 0;
    }
    double total = 0;
    for (auto _ : state) {
        QDir(site + "/public").removeRecursively();
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(hugo, {"--quiet", "--source", site, "--destination", site + "/public"});
        p.waitForFinished(-1);
        total += t.nsecsElapsed() / 1e9;
        if (p.exitCode() != 0) {
            state.SkipWithError(p.readAllStandardError().constData());
            return 0;
        }
    }
    return total / double(state.iterations());
}

}  // namespace lvbench
