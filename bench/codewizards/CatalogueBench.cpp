// The walk of the registered type libraries: 1,000 registered versions (each its own copy of
// the test library) against 100, per version. The ratio is printed at the end.
#include "codewizards/classLibraries.h"
#include "platform/system/Paths.h"
#include "platform/typelib/TypeLibRegistry.h"
#include "support/RatioReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kFew = 100, kMany = 1000;

// A home whose registry lists that many versions, each library file a copy of the fixture.
class RegisteredHome {
public:
    // The home is a setting of the whole process, so it is pointed at this object's folder before
    // the registry paths are asked for, and set back at the end.
    explicit RegisteredHome(int versions) {
        platform::Paths::SetHomeForTests(m_dir.path());
        const QString folder = typelib::TypeLibRegistry::SystemFolder();
        QDir().mkpath(folder);
        // This library gets no section in the registry text, so it does not add to the number of
        // versions that walk() expects.
        QFile::copy(QStringLiteral(LV_TYPELIB_FIXTURES "/other.tlb"), folder + QStringLiteral("/other.tlb"));
        QString text;
        for (int i = 0; i < versions; ++i) {
            const QString file = QStringLiteral("docs%1.tlb").arg(i);
            QFile::copy(QStringLiteral(LV_TYPELIB_FIXTURES "/docs.tlb"), folder + QLatin1Char('/') + file);
            // Ten versions per library GUID.
            text += QStringLiteral("[TypeLib\\{3F2504E0-4F89-11D3-9A0C-%1}\\%2.0\\0\\win32]\n@=%SystemRoot%\\%3\n")
                        .arg(i / 10, 12, 16, QLatin1Char('0'))
                        .arg(i % 10 + 1)
                        .arg(file);
        }
        QFile f(typelib::TypeLibRegistry::FilePath());
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        platform::Paths::SetHomeForTests(QString());
    }
    // Must be called before a walk, because the constructor does not leave its home set.
    void use() const { platform::Paths::SetHomeForTests(m_dir.path()); }

private:
    QTemporaryDir m_dir;
};

// The count must match exactly: versions left over from an earlier Init would show up here just as
// missing ones would.
void walk(benchmark::State& state, const RegisteredHome& home, int versions) {
    home.use();
    for (auto _ : state) {
        codewizards::classLibraries::Global().Init();
        if (codewizards::classLibraries::Global().Count() != versions) state.SkipWithError("a version was left out");
    }
    state.counters["versions"] = versions;
    platform::Paths::SetHomeForTests(QString());
}

// Benchmark functions take nothing but the state, so main hands over its two homes through these
// pointers before the run starts.
const RegisteredHome* few = nullptr;
const RegisteredHome* many = nullptr;
void Walk_100(benchmark::State& state) { walk(state, *few, kFew); }
void Walk_1000(benchmark::State& state) { walk(state, *many, kMany); }
BENCHMARK(Walk_100)->Unit(benchmark::kMillisecond);
BENCHMARK(Walk_1000)->Unit(benchmark::kMillisecond);

// Dividing by the number of versions makes the walks comparable: 8 ms for 100 is 0.08 each, 90 ms
// for 1,000 is 0.09 each, and the ratio is 1.13.
void summary(const lvbench::RunTimes& times) {
    const double perFew = times("Walk_100") / kFew, perMany = times("Walk_1000") / kMany;
    if (perFew > 0)
        std::printf("catalogue walk per registered version, 1,000 versions / 100 versions = %.2f (goal at most 1.2)\n",
                    perMany / perFew);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Both homes are built before the benchmarks run, so copying the 1,100 library files is not
    // timed.
    const RegisteredHome small(kFew), large(kMany);
    few = &small;
    many = &large;
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
