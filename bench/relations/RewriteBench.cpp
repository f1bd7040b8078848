// Rewriting the references after a component is renamed, over 2,000 templates of about 8 KB
// of which 10, 100 or 1,000 call the component, against a bare write of the same rows with
// the same new code (one short transaction each, as the rewriting writes them), and the
// rename of a component nobody calls against the scan that finds nobody.
#include "support/RatioReporter.h"
#include "platform/codec/MemoTextCodec.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "relations/ProjectMutations.h"
#include "relations/Relations.h"
#include "relations/ScanProgress.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

using namespace ProjectMutations;

constexpr int kTemplates = 2000;
const int kChanged[] = {10, 100, 1000};

// A progress that shows nothing and is never cancelled.
class QuietProgress : public relations::IScanProgress {
public:
    void InitGauge(std::int32_t, const QString&, const QString&, bool) override {}
    void SetGauge(std::int32_t&, const QString&) override {}
    void CloseGauge() override {}
    bool Cancelled() const override { return false; }
};

// About 8 KB of page text; callers of `name` call it three times.
QString codeOf(int i, const QString& name) {
    QString code;
    code.reserve(9000);
    for (int p = 0; p < 60; ++p) {
        code += QStringLiteral("<p class=\"text\">Products, services and news of the shop, paragraph %1 of page %2, "
                               "with a few words more to fill the line.</p>\r\n")
                    .arg(p)
                    .arg(i);
        if (!name.isEmpty() && p % 20 == 5) code += QStringLiteral("{{%1 Level='%2'}}\r\n").arg(name).arg(p);
        if (p % 20 == 9) code += QStringLiteral("{{Link Template='Page%1'}}\r\n").arg((i * 7 + p) % kTemplates);
    }
    return code;
}

// One project per count of callers: templates 1 to `changed` call Box<changed>.
struct Fixture {
    QTemporaryDir dir;
    explicit Fixture(int changed) {
        auto& project = GlobalRoutines::objProject();
        project = std::make_shared<lvengine::EngineProject>();
        project->CreateProject(vellumkit::VellumFileName(dir.filePath(QStringLiteral("rewrite.lmd"))));
        auto db = project->Database();
        const auto& codec = codec::MemoTextCodec::Instance();
        db->Execute(QStringLiteral("BEGIN"), dao::dbSQLPassThrough);
        for (int i = 0; i < kTemplates; ++i)
            db->Execute(QStringLiteral("INSERT INTO Templates (Name, Type, Code, UserName, UserProcessId) VALUES (?, 0, ?, '', '')"),
                        dao::dbSQLPassThrough,
                        {QStringLiteral("Page%1").arg(i), codec.Encode(codeOf(i, i < changed ? QStringLiteral("Box") : QString()))});
        db->Execute(QStringLiteral("INSERT INTO Components (Name, Code, UserName, UserProcessId) VALUES ('Box', '', '', '')"),
                    dao::dbSQLPassThrough);
        db->Execute(QStringLiteral("COMMIT"), dao::dbSQLPassThrough);
    }
};

std::unique_ptr<Fixture> g_fixture;
int g_fixtureFor = -1;

void useFixture(int changed) {
    if (g_fixtureFor == changed) return;
    GlobalRoutines::objProject().reset();
    g_fixture.reset();
    g_fixture = std::make_unique<Fixture>(changed);
    g_fixtureFor = changed;
}

// Each iteration renames the component and back is not counted: the names alternate, so
// every iteration changes the same rows.
void Rewrite(benchmark::State& state) {
    const int changed = kChanged[state.range(0)];
    useFixture(changed);
    QuietProgress progress;
    relations::setScanProgressForTests(&progress);
    QString from = QStringLiteral("Box"), to = QStringLiteral("Crate");
    std::int32_t counter = 0;
    bool cancelled = false;
    for (auto _ : state) {
        UpdateReferencesInTable(*GlobalRoutines::objProject()->TemplatesScan(), from, to, counter, mkComponentRenamed,
                                QString(), cancelled);
        std::swap(from, to);
    }
    relations::setScanProgressForTests(nullptr);
    state.counters["changed"] = changed;
}

// The bare write: the same rows, their new code encoded and written one short transaction
// each, found by their ids.
void BareWrite(benchmark::State& state) {
    const int changed = kChanged[state.range(0)];
    useFixture(changed);
    auto db = GlobalRoutines::objProject()->Database();
    const auto& codec = codec::MemoTextCodec::Instance();
    std::vector<QString> codes[2];
    for (int i = 0; i < changed; ++i) {
        codes[0].push_back(codeOf(i, QStringLiteral("Crate")));
        codes[1].push_back(codeOf(i, QStringLiteral("Box")));
    }
    int turn = 0;
    for (auto _ : state) {
        for (int i = 0; i < changed; ++i) {
            db->Execute(QStringLiteral("BEGIN IMMEDIATE"), dao::dbSQLPassThrough);
            db->Execute(QStringLiteral("UPDATE Templates SET Code=? WHERE Id=?"), dao::dbSQLPassThrough,
                        {codec.Encode(codes[turn][size_t(i)]), i + 1});
            db->Execute(QStringLiteral("COMMIT"), dao::dbSQLPassThrough);
        }
        turn = 1 - turn;
    }
}

// Renaming a component nobody calls, against the scan that finds its users.
void RewriteNothing(benchmark::State& state) {
    useFixture(kChanged[0]);
    QuietProgress progress;
    relations::setScanProgressForTests(&progress);
    std::int32_t counter = 0;
    bool cancelled = false;
    for (auto _ : state)
        UpdateReferencesInTable(*GlobalRoutines::objProject()->TemplatesScan(), QStringLiteral("Nobody"),
                                QStringLiteral("Somebody"), counter, mkComponentRenamed, QString(), cancelled);
    relations::setScanProgressForTests(nullptr);
}

void ScanNothing(benchmark::State& state) {
    useFixture(kChanged[0]);
    QuietProgress progress;
    relations::setScanProgressForTests(&progress);
    for (auto _ : state)
        GlobalRoutines::GetIncomingRelations(*GlobalRoutines::objProject(), QStringLiteral("Nobody"), 3, true);
    relations::setScanProgressForTests(nullptr);
}

void summary(const lvbench::RunTimes& times) {
    double worst = 0;
    for (size_t i = 0; i < std::size(kChanged); ++i) {
        const double ours = times("Rewrite/" + std::to_string(i)), peer = times("BareWrite/" + std::to_string(i));
        if (ours <= 0 || peer <= 0) continue;
        std::printf("rewriting %d changed objects / a bare write of them = %.2f\n", kChanged[i], ours / peer);
        worst = std::max(worst, ours / peer);
    }
    const double nothing = times("RewriteNothing"), scan = times("ScanNothing");
    if (nothing > 0 && scan > 0) std::printf("a rename changing nothing / the scan = %.2f (goal at most 1)\n", nothing / scan);
    if (worst > 0) std::printf("rewriting, the worst count / a bare write of the same rows = %.2f (goal at most 1.5)\n", worst);
}

}  // namespace

BENCHMARK(Rewrite)->DenseRange(0, std::size(kChanged) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BareWrite)->DenseRange(0, std::size(kChanged) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(RewriteNothing)->Unit(benchmark::kMillisecond);
BENCHMARK(ScanNothing)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    objApplicationSettings = std::make_shared<classApplicationSettings>();
    objApplicationSettings->sSessionId = QStringLiteral("bench-run");
    objApplicationSettings->sUsername = QStringLiteral("Bench");
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_fixture.reset();
    GlobalRoutines::objProject().reset();
    objApplicationSettings.reset();
    return 0;
}
