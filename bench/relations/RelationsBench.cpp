// Who uses an object, over a project of 10,000 templates and 2,000 components (about 100 MB
// of code), against ripgrep looking for the name in the same code as one file per object.
#include "support/RatioReporter.h"
#include "platform/codec/MemoTextCodec.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/engine/EngineProject.h"
#include "relations/Relations.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Rows are numbered from 0, so Page9999 and Comp1999 are the last of their tables. codeOf links by
// formula only to Page0 to Page8999 and calls only Comp0 to Comp59, which leaves the unused names
// without users; changing a count or one of those limits can change who uses what.
constexpr int kTemplates = 10000;
constexpr int kComponents = 2000;

// The names looked for: much used, rare and unused, of each kind (the tree's SubSpace).
struct Name {
    const char* label;
    const char* name;
    int kind;
};
// The position in this list is the benchmark's argument and the end of its name: Incoming/1 looks
// for RareBox, and summary() reads the times back the same way. Nowhere has no row in Resources,
// while the other unused names do exist.
const Name kNames[] = {
    {"component much used", "Comp3", 3}, {"component rare", "RareBox", 3},   {"component unused", "Comp1999", 3},
    {"template much used", "Page12", 0}, {"template rare", "Page9001", 0},   {"template unused", "Page9999", 0},
    {"resource much used", "Pic4", 2},   {"resource unused", "Nowhere", 2},  {"database much used", "Shop2", 5},
};

// About 8 KB of page text with the tags of one object.
QString codeOf(int i, bool component) {
    QString code;
    code.reserve(9000);
    code += QStringLiteral("<html><head><title>Page %1</title></head>\r\n<body>\r\n").arg(i);
    for (int p = 0; p < 60; ++p) {
        code += QStringLiteral("<p class=\"text\">Products, services and news of the shop, paragraph %1 of page %2, "
                               "with a few words more to fill the line.</p>\r\n")
                    .arg(p)
                    .arg(i);
        // True for p = 5, 25 and 45, so an object carries three of these blocks. For i = 17 and p
        // = 5 the block calls Comp22, links to Page124 and calls Comp22 again inside the link's
        // text, a use nested in another tag's attribute.
        if (p % 20 == 5) {
            code += QStringLiteral("{{Comp%1 Level='%2'}}\r\n").arg((i + p) % 40).arg(p);
            code += QStringLiteral("{{Link Template='Page%1' Text=\"Next {{Comp%2}}\"}}\r\n")
                        .arg((i * 7 + p) % 9000)
                        .arg((i + p) % 60);
            code += QStringLiteral("{{Resource Name='Pic%1'}}{{GetField Database='Shop%2' Table='Items' Field='Name'}}\r\n")
                        .arg(i % 30)
                        .arg(i % 5);
        }
    }
    // These two lines alone give the rare names their users: three templates call RareBox, and ten
    // (3, 1003 and so on to 9003) link to Page9001. Components are left out of both.
    if (!component && (i == 17 || i == 4321 || i == 8888)) code += QStringLiteral("{{RareBox}}\r\n");
    if (!component && i % 1000 == 3) code += QStringLiteral("{{Link Template='Page9001'}}\r\n");
    code += QStringLiteral("</body></html>\r\n");
    return code;
}

struct Fixture {
    QTemporaryDir dir;
    QString files;  // one file per object
    Fixture() {
        auto& project = GlobalRoutines::objProject();
        project = std::make_shared<lvengine::EngineProject>();
        project->CreateProject(vellumkit::VellumFileName(dir.filePath(QStringLiteral("bench.lmd"))));
        files = dir.filePath(QStringLiteral("code"));
        QDir().mkpath(files);
        auto db = project->Database();
        const auto& codec = codec::MemoTextCodec::Instance();
        const auto write = [&](const QString& file, const QString& code) {
            QFile f(files + u'/' + file);
            if (f.open(QIODevice::WriteOnly)) f.write(code.toUtf8());
        };
        // One transaction holds all the inserts, since a commit for each of the 12,000 objects
        // would make the set-up far slower.
        db->Execute(QStringLiteral("BEGIN"), dao::dbSQLPassThrough);
        // Row i gets Id i + 1, and userFiles() relies on that to get from an Id back to the file
        // name, so the insert order and the file numbers must stay in step.
        for (int i = 0; i < kTemplates; ++i) {
            const QString code = codeOf(i, false);
            db->Execute(QStringLiteral("INSERT INTO Templates (Name, Type, Code, UserName, UserProcessId) VALUES (?, ?, ?, '', '')"),
                        dao::dbSQLPassThrough, {QStringLiteral("Page%1").arg(i), i % 10 == 0 ? 2 : 0, codec.Encode(code)});
            // ripgrep reads the plain UTF-8 text, while the row holds the codec's encoding of the
            // same string.
            write(QStringLiteral("t%1.txt").arg(i), code);
        }
        const QString parameters = QStringLiteral("Level;;0;;;0");
        for (int i = 0; i < kComponents; ++i) {
            const QString code = codeOf(i, true);
            db->Execute(QStringLiteral("INSERT INTO Components (Name, Code, Parameters, UserName, UserProcessId) VALUES (?, ?, ?, '', '')"),
                        dao::dbSQLPassThrough, {QStringLiteral("Comp%1").arg(i), codec.Encode(code), codec.Encode(parameters)});
            write(QStringLiteral("c%1.txt").arg(i), code);
        }
        // Added after the loop so that Comp0 to Comp1999 keep the Ids 1 to 2000. Its code is
        // empty, so it uses nothing and needs no file.
        db->Execute(QStringLiteral("INSERT INTO Components (Name, Code, UserName, UserProcessId) VALUES ('RareBox', '', '', '')"),
                    dao::dbSQLPassThrough);
        for (int i = 0; i < 30; ++i)
            db->Execute(QStringLiteral("INSERT INTO Resources (Name) VALUES (?)"), dao::dbSQLPassThrough,
                        {QStringLiteral("Pic%1").arg(i)});
        for (int i = 0; i < 5; ++i)
            db->Execute(QStringLiteral("INSERT INTO Databases (Name, Type) VALUES (?, 0)"), dao::dbSQLPassThrough,
                        {QStringLiteral("Shop%1").arg(i)});
        db->Execute(QStringLiteral("COMMIT"), dao::dbSQLPassThrough);
    }
    // The body runs before the members are destroyed, so the project is let go before
    // QTemporaryDir deletes the folder its file is in.
    ~Fixture() { GlobalRoutines::objProject().reset(); }
};

Fixture& fixture() {
    // Built on the first call, so the benchmarks call fixture() ahead of their timed loops to keep
    // the set-up out of the times.
    static Fixture f;
    return f;
}

QStringList ripgrep(const QString& name) {
    QProcess rg;
    // The name is taken literally (-F) and in any case (-i), and -l prints just the path of each
    // file with a match. Substrings count too: Comp3 also finds a file that only calls Comp30.
    rg.start(QStringLiteral("rg"), {QStringLiteral("-F"), QStringLiteral("-i"), QStringLiteral("-l"), name, fixture().files});
    rg.waitForFinished(-1);
    return QString::fromUtf8(rg.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The users' files of an incoming list: t<id-1>.txt or c<id-1>.txt.
QSet<QString> userFiles(const QString& list) {
    QSet<QString> files;
    for (const QString& entry : list.split(QChar(0), Qt::SkipEmptyParts)) {
        const QString key = entry.section(u'|', 0, 0);
        // A key t=18 gives Id 18 and so t17.txt, the file of Page17. Dashes are dropped before the
        // number is read, and a key that does not begin with t is taken as a component's. The set
        // folds several entries of one user into one file.
        const int id = key.section(u'=', 1).remove(u'-').toInt();
        files << (key.startsWith(u't') ? QStringLiteral("t%1.txt") : QStringLiteral("c%1.txt")).arg(id - 1);
    }
    return files;
}

QStringList g_missed;

void Incoming(benchmark::State& state) {
    const Name& n = kNames[state.range(0)];
    fixture();
    QString list;
    for (auto _ : state)
        list = GlobalRoutines::GetIncomingRelations(*GlobalRoutines::objProject(), QString::fromUtf8(n.name), n.kind, true);
    QSet<QString> found;
    for (const QString& path : ripgrep(QString::fromUtf8(n.name))) found << QFileInfo(path).fileName();
    // Checked in one direction only, because ripgrep's substring matches can list files that do
    // not use the object itself. This runs after the timed loop, on the list of the last
    // iteration.
    for (const QString& file : userFiles(list))
        if (!found.contains(file)) g_missed << QString::fromUtf8(n.label) + u' ' + file;
    // Entries are separated by a null character, so two separators mean three entries; an empty
    // list has to be told apart or it would count as one.
    state.counters["users"] = double(list.isEmpty() ? 0 : list.count(QChar(0)) + 1);
}

void Ripgrep(benchmark::State& state) {
    const Name& n = kNames[state.range(0)];
    fixture();
    ripgrep(QString::fromUtf8(n.name));  // warm
    for (auto _ : state) ripgrep(QString::fromUtf8(n.name));
}

void summary(const lvbench::RunTimes& times) {
    if (!g_missed.isEmpty())
        std::printf("users the peer did not find: %s\n", qPrintable(g_missed.join(QStringLiteral(", "))));
    double worst = 0;
    for (size_t i = 0; i < std::size(kNames); ++i) {
        const double ours = times("Incoming/" + std::to_string(i)), peer = times("Ripgrep/" + std::to_string(i));
        // A ratio needs both times, so a name without one of them is passed over. If no pair is
        // left, worst stays 0 and the last line is not printed.
        if (ours <= 0 || peer <= 0) continue;
        std::printf("incoming users of the %s / ripgrep = %.2f\n", kNames[i].label, ours / peer);
        worst = std::max(worst, ours / peer);
    }
    if (worst > 0) std::printf("incoming users, the slowest name / ripgrep over the same code = %.2f (goal at most 1)\n", worst);
}

}  // namespace

// DenseRange includes its upper end, hence the - 1.
BENCHMARK(Incoming)->DenseRange(0, std::size(kNames) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(Ripgrep)->DenseRange(0, std::size(kNames) - 1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come first;
    // offscreen lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    objApplicationSettings = std::make_shared<classApplicationSettings>();
    objApplicationSettings->sSessionId = QStringLiteral("bench-run");
    objApplicationSettings->sUsername = QStringLiteral("Bench");
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    objApplicationSettings.reset();
    return 0;
}
