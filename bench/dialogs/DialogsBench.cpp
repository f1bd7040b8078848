// The template properties dialog opened and applied with OK (its load fills the location
// lists from every template, its OK walks every template for the duplicate-file test) on a
// project of 1,000 templates with 200 distinct paths and one of 10,000 with 2,000. The time
// per template at 10,000 is compared with that at 1,000 at the end.
#include "dialogs/frmTemplateProperties.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Interaction.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "support/BenchProject.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Presses OK in every dialog shown; answers every box with Yes.
class PressOk : public lvbench::AnswerYes {
public:
    int runModal(platform::ui::Form& form) override {
        static_cast<frmTemplateProperties&>(form).butOK->click();
        return form.result();
    }
};

// The templates' paths spread over a fifth as many folders.
struct Project : lvbench::BenchProject {
    explicit Project(int templates)
        : BenchProject(templates,
                       [templates](int i) { return QStringLiteral("\\site\\part%1").arg(i % (templates / 5)); }) {
        auto& rs = *GlobalRoutines::objProject()->Templates();
        rs.MoveFirst();
        firstId = rs.Fields(QStringLiteral("Id")).AsLong();
    }
    std::int32_t firstId = 0;
};

void TemplateDialog(benchmark::State& state) {
    const int templates = static_cast<int>(state.range(0));
    Project project(templates);
    for (auto _ : state) {
        const QString name =
            frmTemplateProperties::SetProperties(project.firstId, *GlobalRoutines::objProject()->Templates(), false);
        if (name.isEmpty()) state.SkipWithError("the dialog did not apply");
    }
    state.counters["templates"] = templates;
}

BENCHMARK(TemplateDialog)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void summary(const lvbench::RunTimes& times) {
    const double small = times("TemplateDialog/1000") / 1000, large = times("TemplateDialog/10000") / 10000;
    if (small > 0)
        std::printf("template dialog load and OK, per template at 10,000 / at 1,000 = %.2f (goal at most 1.3)\n",
                    large / small);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    objApplicationSettings = std::make_shared<classApplicationSettings>();
    objApplicationSettings->sSessionId = QStringLiteral("bench-run");
    objApplicationSettings->sUsername = QStringLiteral("Bench");
    platform::ui::installInteraction(std::make_shared<PressOk>());
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    objApplicationSettings.reset();
    return 0;
}
