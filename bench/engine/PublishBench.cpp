// Publishing a site of 1,000 templates, each calling 5 components with two parameters and
// running one ForEachRecord over a 50-row content table, into a local folder; against the
// same site built by Hugo (1,000 pages, 5 partials each, a 50-row data file) in the same run.
// The ratio of the two means is printed at the end.
#include "HugoRun.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineTemplates.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// These sizes feed both generators, so a change keeps the engine's site and Hugo's site alike.
constexpr int kPages = 1000, kComponents = 5, kRows = 50;

// One temporary folder for the process. The content database and the project file lie side by side
// in it, and each generator has its own output folder below.
QTemporaryDir& workDir() {
    static QTemporaryDir dir;
    return dir;
}

// Makes the parent folders before opening, which lets makeHugoSite name deep paths such as
// layouts/partials without preparing them.
void writeText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
}

// The project: content database, components and templates; returns the template ids.
std::vector<int> makeProject(lvengine::EngineTemplates& engine) {
    const QString file = workDir().filePath("Bench.lmd");
    {
        // The content database is written and closed first. The project then refers to it by the
        // bare name Rows.db, so the two files have to stay in the same folder.
        auto content = dao::DBEngine::instance().CreateDatabase(workDir().filePath("Rows.db"));
        content->Execute("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Title TEXT, Price DOUBLE)", dao::dbSQLPassThrough);
        // Prices rise by 1.5 per row, from 1.5 in row 1 to 75 in row 50. The Hugo data file uses
        // the same formula.
        for (int r = 1; r <= kRows; ++r)
            content->Execute("INSERT INTO Items (Id, Title, Price) VALUES (?, ?, ?)", dao::dbSQLPassThrough,
                             {r, QString("Item %1").arg(r), r * 1.5});
        content->Close();
    }
    std::vector<int> ids;
    {
        lvengine::EngineProject project;
        project.CreateProject(vellumkit::VellumFileName(file));
        auto& db = *project.Database();
        dao::Engine().BeginTrans();
        db.Execute("INSERT INTO Databases (Name, Type, Filename) VALUES ('Rows', 0, 'Rows.db')", dao::dbSQLPassThrough);
        QString calls;
        for (int c = 1; c <= kComponents; ++c) {
            // The two parameter entries, A and B, are separated by a null character, which is
            // appended as a QChar because a plain string literal would end there. In the code, arg
            // replaces the numbered %1 and leaves %(A) and %(B) for the engine.
            db.Execute("INSERT INTO Components (Name, Code, Parameters, IsVisibleInDebug) VALUES (?, ?, ?, -1)", dao::dbSQLPassThrough,
                       {QString("Part%1").arg(c), QString("<div class=\"part%1\"><h2>%(A)</h2><p>%(B)</p></div>\r\n").arg(c),
                        QString("A;;0;;;0") + QChar(0) + "B;;0;;;0"});
            // Collects one call for each component. The result goes into each page, and
            // &(Template.Name) makes the output differ although the 1,000 templates share one
            // code.
            calls += QString("{{Part%1 A='Title of &(Template.Name)' B='Part %1'}}\r\n").arg(c);
        }
        const QString code = "<html><head><title>&(Template.Name)</title></head><body>\r\n" + calls +
                             "<table>{{ForEachRecord Database='Rows' Table='Items'}}<tr><td>{{Field Name='Title'}}</td>"
                             "<td>{{Field Name='Price'}}</td></tr>{{EndForEach}}</table>\r\n</body></html>\r\n";
        for (int p = 0; p < kPages; ++p)
            db.Execute("INSERT INTO Templates (Name, Code, Type, Path) VALUES (?, ?, 0, 'pages')", dao::dbSQLPassThrough,
                       {QString("Page%1").arg(p), code});
        dao::Engine().CommitTrans();
        // Read back in Id order, so the publishing loop below has a fixed first and last page.
        const auto rs = db.OpenRecordset("SELECT Id FROM Templates ORDER BY Id", dao::dbOpenSnapshot, dao::dbSQLPassThrough);
        for (; !rs->Eof(); rs->MoveNext()) ids.push_back(rs->Fields(0).Value().toInt());
        project.CloseProject();
    }
    // The project object above is closed and out of scope by now, so the engine opens a finished
    // file. The output folder set next is the one that the benchmark empties before each pass.
    engine.PrepareProject(vellumkit::VellumFileName(file), nullptr, false, false, QString(), 0, QString());
    engine.RunProfile()->setServerLocation(workDir().filePath("engine-site"));
    return ids;
}

// The same site as Hugo sources.
QString makeHugoSite() {
    const QString site = workDir().filePath("hugo");
    writeText(site + "/hugo.toml",
              "baseURL = 'http://localhost/'\ndisableKinds = ['taxonomy', 'term', 'RSS', 'sitemap', 'robotsTXT', '404', 'home', 'section']\n");
    QString rows = "[";
    // The comma stands before each row but the first, which keeps the array valid JSON. Row 2, for
    // example, becomes ,{"Title": "Item 2", "Price": 3}.
    for (int r = 1; r <= kRows; ++r) rows += QString("%1{\"Title\": \"Item %2\", \"Price\": %3}").arg(r > 1 ? "," : "").arg(r).arg(r * 1.5);
    writeText(site + "/data/items.json", rows + "]");
    QString calls;
    for (int c = 1; c <= kComponents; ++c) {
        writeText(site + QString("/layouts/partials/part%1.html").arg(c),
                  QString("<div class=\"part%1\"><h2>{{ .A }}</h2><p>{{ .B }}</p></div>\n").arg(c));
        // The arg call fills both %1 markers but leaves %s alone, since it has no number, and so
        // Hugo's own printf receives it and puts the page title there.
        calls += QString("{{ partial \"part%1.html\" (dict \"A\" (printf \"Title of %s\" .Title) \"B\" \"Part %1\") }}\n").arg(c);
    }
    // Inside the range the dot is the current data row, so .Title there is the item's title, while
    // in the head it is the page's.
    writeText(site + "/layouts/_default/single.html",
              "<html><head><title>{{ .Title }}</title></head><body>\n" + calls +
                  "<table>{{ range .Site.Data.items }}<tr><td>{{ .Title }}</td><td>{{ .Price }}</td></tr>{{ end }}</table>\n</body></html>\n");
    // The pages have front matter and no body. Their titles run from Page0 to Page999, the names
    // of the engine's templates.
    for (int p = 0; p < kPages; ++p) writeText(site + QString("/content/pages/page%1.md").arg(p), QString("---\ntitle: Page%1\n---\n").arg(p));
    return site;
}

// Each benchmark stores its mean here for main. A value left at 0 means that its side gave no
// time, and then no ratio is printed.
double g_engineSeconds = 0, g_hugoSeconds = 0;

void BM_EnginePublish(benchmark::State& state) {
    lvengine::EngineTemplates engine;
    // Writing and preparing the project happens before the loop, so it counts in neither the
    // reported time nor the ratio.
    const auto ids = makeProject(engine);
    double total = 0;
    for (auto _ : state) {
        // Both sides build into an empty folder, as Hugo's side does below.
        state.PauseTiming();
        QDir(workDir().filePath("engine-site")).removeRecursively();
        state.ResumeTiming();
        // This timer starts after the folder is gone and supplies the mean for the ratio. The
        // state's own timer, paused for the removal, supplies the table.
        QElapsedTimer t;
        t.start();
        // The last two arguments mark the first and the last item of the list: true and false for
        // index 0, false and true for index 999, and false for both in between.
        for (std::size_t i = 0; i < ids.size(); ++i)
            engine.PublishListItem(ids[i], 0, "bench", true, nullptr, i == 0, i + 1 == ids.size());
        total += t.nsecsElapsed() / 1e9;
    }
    g_engineSeconds = total / state.iterations();
    state.counters["pages"] = kPages;
}

void BM_HugoBuild(benchmark::State& state) {
    const QString site = makeHugoSite();
    g_hugoSeconds = lvbench::hugoBuild(state, site);
    // Hugo writes each page into a folder of its own, such as pages/page7/index.html, so counting
    // the folders counts the pages. A build that already failed is not checked, which leaves its
    // own error message in place.
    if (g_hugoSeconds > 0 && QDir(site + "/public/pages").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() != kPages)
        state.SkipWithError("hugo did not write every page");
}

// Three fixed passes for each side, in real time because Hugo's work is done in another process.
BENCHMARK(BM_EnginePublish)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_HugoBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_engineSeconds > 0 && g_hugoSeconds > 0)
        std::printf("engine %.3f s, hugo %.3f s, ratio engine/hugo %.2f (goal: at most 0.50)\n", g_engineSeconds, g_hugoSeconds,
                    g_engineSeconds / g_hugoSeconds);
    return 0;
}
