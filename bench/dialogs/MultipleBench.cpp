// OK of the Set Multiple Template Properties walk over every template of a project of 500
// and of 5,000, each ticked, against the same rows changed by raw prepared UPDATEs with a
// commit each. The last lines compare the walk with the raw updates at 5,000, and its time
// per row at 5,000 with that at 500.
#include "dialogs/MultiObjectWalk.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Interaction.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "support/BenchProject.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Every template in one folder.
struct Project : lvbench::BenchProject {
    explicit Project(int templates) : BenchProject(templates, [](int) { return QStringLiteral("\\site"); }) {}
};

// Each pass writes values that differ from the last: pass 1 stores \site1 with the flag false,
// pass 2 \site2 with it true. The project is built before the loop, so its creation is not timed.
void MultipleOk(benchmark::State& state) {
    Project project(static_cast<int>(state.range(0)));
    // Stands in for the ticks in the dialog: true for each Id, with the string list left
    // untouched.
    const auto everyRow = [](std::int32_t, QStringList&) { return true; };
    int round = 0;
    for (auto _ : state) {
        dialogs::MultiValues values;
        // The increment must stay ahead of the parity test below, which reads the new number.
        values.location = QStringLiteral("\\site%1").arg(++round);
        values.addParameters = round % 2 == 0;
        QString report;
        if (!dialogs::ApplyMultipleProperties(dialogs::MultiKind::Templates, values, everyRow, report))
            state.SkipWithError("the walk did not complete");
    }
}

// The baseline writes the same path and flag sequence as MultipleOk, so the two times differ by
// the walk's own work.
void RawUpdates(benchmark::State& state) {
    const int templates = static_cast<int>(state.range(0));
    Project project(templates);
    auto db = GlobalRoutines::objProject()->Database();
    int round = 0;
    for (auto _ : state) {
        ++round;
        // Relies on the project's Ids running from 1 to the template count; an UPDATE for an
        // absent Id would change no row and make the baseline too fast.
        for (int id = 1; id <= templates; ++id)
            db->Execute(QStringLiteral("UPDATE Templates SET Path = ?, AddParametersToFilename = ? WHERE Id = ?"),
                        dao::dbSQLPassThrough, {QStringLiteral("\\site%1").arg(round), round % 2 == 0, id});
    }
}

// The arguments become part of the run names, such as MultipleOk/500, that summary looks up;
// change both together.
BENCHMARK(MultipleOk)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(RawUpdates)->Arg(5000)->Unit(benchmark::kMillisecond);

void summary(const lvbench::RunTimes& times) {
    const double walk = times("MultipleOk/5000"), raw = times("RawUpdates/5000");
    // Times per template: 50 ms at 500 is 0.1 ms, 600 ms at 5,000 is 0.12 ms, which prints 1.20.
    const double small = times("MultipleOk/500") / 500, large = walk / 5000;
    if (raw > 0)
        std::printf("OK over 5,000 ticked templates / raw per-row UPDATEs with a commit each = %.2f (goal at most 2)\n",
                    walk / raw);
    if (small > 0)
        std::printf("OK per template at 5,000 / at 500 = %.2f (goal at most 1.3)\n", large / small);
}

}  // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    objApplicationSettings = std::make_shared<classApplicationSettings>();
    objApplicationSettings->sSessionId = QStringLiteral("bench-run");
    objApplicationSettings->sUsername = QStringLiteral("Bench");
    platform::ui::installInteraction(std::make_shared<lvbench::AnswerYes>());
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Releases the global settings while the QApplication still exists, not during static
    // destruction.
    objApplicationSettings.reset();
    return 0;
}
