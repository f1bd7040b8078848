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
#include "support/RatioReporter.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Presses OK in every dialog shown; answers every box with Yes.
class PressOk : public platform::ui::IInteraction {
public:
    platform::ui::MsgResult message(const platform::ui::MessageRequest&) override { return platform::ui::Yes; }
    int runModal(platform::ui::Form& form) override {
        static_cast<frmTemplateProperties&>(form).butOK->click();
        return form.result();
    }
    QAction* popup(QMenu&, QPoint) override { return nullptr; }
    std::optional<QStringList> fileDialog(const platform::ui::FileRequest&) override { return std::nullopt; }
    std::optional<QColor> colorDialog(QWidget*, QColor, int) override { return std::nullopt; }
};

struct Project {
    explicit Project(int templates) {
        auto& project = GlobalRoutines::objProject();
        project = std::make_shared<lvengine::EngineProject>();
        project->CreateProject(vellumkit::VellumFileName(m_dir.filePath(QStringLiteral("bench.lmd"))));
        auto db = project->Database();
        db->Execute(QStringLiteral("BEGIN"), dao::dbSQLPassThrough);
        for (int i = 0; i < templates; ++i)
            db->Execute(QStringLiteral("INSERT INTO Templates (Name, Type, Filename, Path, UseDefaultExtension, UserName, "
                                       "UserProcessId) VALUES (?, 0, ?, ?, 1, '', '')"),
                        dao::dbSQLPassThrough,
                        {QStringLiteral("Page%1").arg(i), QStringLiteral("page%1").arg(i),
                         QStringLiteral("\\site\\part%1").arg(i % (templates / 5))});
        db->Execute(QStringLiteral("COMMIT"), dao::dbSQLPassThrough);
        auto& rs = *project->Templates();
        rs.MoveFirst();
        firstId = rs.Fields(QStringLiteral("Id")).AsLong();
    }
    ~Project() { GlobalRoutines::objProject().reset(); }
    std::int32_t firstId = 0;

private:
    QTemporaryDir m_dir;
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
