// A template with a For loop of 100,000 passes, each running one StringMid and one IfEqual,
// published into a local folder; against Hugo running 100,000 passes of range over seq with
// substr and eq in one template, in the same run. The ratio of the two means is printed at
// the end.
#include "HugoRun.h"

#include "platform/engine/EngineTemplates.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Both loops are sized from this number. The engine counts to it directly, while Hugo's outer
// range gets kPasses / 2000 = 50, an integer division, so a value that is not a multiple of 2,000
// would give Hugo fewer passes than the engine.
constexpr int kPasses = 100000;

// Created at the first call and shared by both benchmarks, so the project, both sites and their
// pages lie under one folder that is removed when the process ends.
QTemporaryDir& workDir() {
    static QTemporaryDir dir;
    return dir;
}

// Creates the parent folders first, because QFile::open does not make them. An existing file is
// replaced.
void writeText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
}

double g_engineSeconds = 0, g_hugoSeconds = 0;
QByteArray g_engineOutput, g_hugoOutput;

void BM_EngineLoop(benchmark::State& state) {
    const QString file = workDir().filePath("Loop.lmd");
    // Declared outside the block so that the id outlives the project object, which is closed and
    // destroyed before the engine opens the same file.
    int id = 0;
    {
        lvengine::EngineProject project;
        project.CreateProject(vellumkit::VellumFileName(file));
        // The %1 marker becomes the loop's upper bound. The value 50000 in IfEqual is fixed text,
        // so it has to change by hand, together with Hugo's two eq tests, if kPasses changes.
        const QString code = QStringLiteral(
                                 "{{For Varname='i' From='1' To='%1'}}{{StringMid String='abcdefghij' StartPosition='3' Length='4'}}"
                                 "{{IfEqual Value='&(i)' Value2='50000'}}half{{EndIf}}{{EndFor}}")
                                 .arg(kPasses);
        project.Database()->Execute("INSERT INTO Templates (Name, Code, Type) VALUES ('Loop', ?, 0)", dao::dbSQLPassThrough, {code});
        const auto rs = project.Database()->OpenRecordset("SELECT Id FROM Templates", dao::dbOpenSnapshot, dao::dbSQLPassThrough);
        id = rs->Fields(0).Value().toInt();
        project.CloseProject();
    }
    lvengine::EngineTemplates engine;
    engine.PrepareProject(vellumkit::VellumFileName(file), nullptr, false, false, QString(), 0, QString());
    engine.RunProfile()->setServerLocation(workDir().filePath("engine-site"));
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        // Starts after the project is written and prepared, so the total covers the publishing
        // calls alone.
        t.start();
        engine.PublishObject(id, 0, "bench", true, nullptr, true, true);
        total += t.nsecsElapsed() / 1e9;
    }
    g_engineSeconds = total / state.iterations();
    QFile out(workDir().filePath("engine-site/Loop.htm"));
    if (out.open(QIODevice::ReadOnly)) g_engineOutput = out.readAll();
}

void BM_HugoLoop(benchmark::State& state) {
    const QString site = workDir().filePath("hugo");
    writeText(site + "/hugo.toml",
              "baseURL = 'http://localhost/'\ndisableKinds = ['taxonomy', 'term', 'RSS', 'sitemap', 'robotsTXT', '404', 'section']\n");
    // Hugo's seq gives at most 2,000 numbers: 50 x 2,000 passes, one substr and one eq each
    // (the outer eq runs 50 times), writing the same page.
    writeText(site + "/layouts/index.html",
              QStringLiteral("{{ range $o := seq %1 }}{{ range $i := seq 2000 }}{{ substr \"abcdefghij\" 2 4 }}"
                             "{{ if eq $i 2000 }}{{ if eq $o 25 }}half{{ end }}{{ end }}{{ end }}{{ end }}")
                  .arg(kPasses / 2000));
    // A result of 0 means that the build was skipped or failed, and main then prints no ratio.
    g_hugoSeconds = lvbench::hugoBuild(state, site);
    QFile out(site + "/public/index.html");
    if (out.open(QIODevice::ReadOnly)) g_hugoOutput = out.readAll();
}

// Real time is needed because Hugo works in a child process, whose CPU time would not count for
// this one. The fixed count makes both means cover five runs.
BENCHMARK(BM_EngineLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_HugoLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The comparison waits for a Hugo page, so a machine without Hugo gets no message about
    // differing pages.
    if (!g_hugoOutput.isEmpty() && g_engineOutput != g_hugoOutput)
        std::printf("the two pages differ (%lld and %lld bytes)\n", qlonglong(g_engineOutput.size()), qlonglong(g_hugoOutput.size()));
    if (g_engineSeconds > 0 && g_hugoSeconds > 0)
        std::printf("engine %.3f s, hugo %.3f s, ratio engine/hugo %.2f (goal: at most 1.00)\n", g_engineSeconds, g_hugoSeconds,
                    g_engineSeconds / g_hugoSeconds);
    return 0;
}
