// The Templates value list of a parameter (every template's name in name order, through the
// project's lookup cursor) against a raw prepared SQLite query of the same names, on a project
// of 10,000 templates; and the template pane's fill of a 1 MB template with 100 parameters
// against setting that text into the code editor alone. The ratios are printed at the end.
#include "MemoryPaneHost.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/MainImages.h"
#include "panes/ParameterCommands.h"
#include "panes/TemplatePane.h"
#include "panes/TemplatePaneFill.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/NoCaseCollation.h"
#include "platform/engine/EngineProject.h"
#include "store/ParameterValueLists.h"
#include "store/ProjectObject.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

// Sets the number of rows and also the modulus that spreads the names, so it must share no factor
// with 7919.
constexpr int kTemplates = 10000;

// Holds the shared project and a second, raw connection to the same file, so both name benchmarks
// read identical rows.
struct Project {
    static Project& instance() {
        static Project project;
        return project;
    }
    sqlite3* raw = nullptr;

private:
    Project() {
        const QString path = m_dir.filePath(QStringLiteral("bench.lmd"));
        // This is a reference to the global project pointer. Assigning through it is what gives
        // ListTemplateNames and FillFixture their project.
        auto& project = GlobalRoutines::objProject();
        project = std::make_shared<lvengine::EngineProject>();
        project->CreateProject(vellumkit::VellumFileName(path));
        auto db = project->Database();
        db->Execute(QStringLiteral("BEGIN"), dao::dbSQLPassThrough);
        // Since 7919 and 10,000 share no factor, each number appears once but out of order:
        // Page00000, Page07919, Page05838 and so on. The sort therefore has real work to do. The
        // types go round 0, 1, 2, which gives 3,333 templates type 1.
        for (int i = 0; i < kTemplates; ++i)
            db->Execute(QStringLiteral("INSERT INTO Templates (Name, Type, UserName, UserProcessId) VALUES (?, ?, '', '')"),
                        dao::dbSQLPassThrough, {QStringLiteral("Page%1").arg((i * 7919) % kTemplates, 5, 10, QLatin1Char('0')), i % 3});
        db->Execute(QStringLiteral("COMMIT"), dao::dbSQLPassThrough);
        // Opened after the commit, so the rows are visible to it. SQLITE_OPEN_NOMUTEX drops
        // SQLite's locking inside the connection, so two threads must not use it at once.
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // Collations belong to one SQLite connection. Without this call, the raw query that sorts
        // by LVNOCASE could not be prepared.
        dao::NoCaseCollation::registerOn(raw);
    }
    QTemporaryDir m_dir;
};

void TemplateNames_Layer(benchmark::State& state) {
    for (auto _ : state) {
        const QString list = MiscInterfaceFunctions::ListTemplateNames(QStringLiteral("|"), false, false);
        benchmark::DoNotOptimize(list);
    }
}

void TemplateNames_Raw(benchmark::State& state) {
    sqlite3_stmt* stmt = nullptr;
    // Prepared once, before the loop, so the passes measure stepping and building the list but not
    // parsing. The persistent flag tells SQLite that the statement will be kept for a long time.
    sqlite3_prepare_v3(Project::instance().raw, "SELECT Name, Type FROM Templates ORDER BY Name COLLATE LVNOCASE", -1,
                       SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    for (auto _ : state) {
        QString list;
        bool first = true;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // Type 1 is left out after the row has been read, so the query still sorts all 10,000
            // rows, of which 6,667 names go into the list.
            if (sqlite3_column_int(stmt, 1) == 1) continue;
            // The separator goes before each name but the first one kept. A flag decides this
            // because the first row may be one that is skipped.
            if (!first) list += QLatin1Char('|');
            list += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), sqlite3_column_bytes(stmt, 0));
            first = false;
        }
        // Rewinds the statement, so the next pass starts again from the first row.
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(list);
    }
    sqlite3_finalize(stmt);
}

BENCHMARK(TemplateNames_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(TemplateNames_Raw)->Unit(benchmark::kMillisecond);

}  // namespace

// The template pane's fill of a 1 MB template with 100 parameters (code into the editor, the
// parameter list, comments, status and history, as a tree selection does) against setting that
// text into the editor alone.
namespace {

// 1,048,576. The loop in bigCode compares it with a count of UTF-16 units, which equals the UTF-8
// bytes here because the text is plain ASCII.
constexpr int kCodeBytes = 1 << 20;
constexpr int kParameters = 100;

// The pane's surroundings in memory, but with the real code editor and parameter list, filled
// as the window fills them, the list with its pictures and columns.
class WidgetPaneHost : public lvtest::MemoryPaneHost {
public:
    WidgetPaneHost() {
        mainwindow::MainImages::Fill(images);  // the window's image list
        // The list gets the address of the image list, so images has to live at least as long. Its
        // place before list in the class means that it is destroyed after it.
        list.setSmallIcons(&images);
        for (const char* header : {"Parameters", "Description", "Default Value", "Possible Values"})
            list.AddColumnHeader(QString::fromLatin1(header), 1800);
    }
    QString CodeText() const override { return editor.Text(); }
    void setCodeText(const QString& text) override { editor.setText(text); }
    int CodeCaret() const override { return editor.SelStart(); }
    void setCodeCaret(int position) override { editor.setSelStart(position); }
    void FillParameterList(const QString& parameters) override {
        // The model has to hold the new parameters before the list is shown from it.
        model.Fill(parameters);
        panes::ShowParameterList(list, &model);
    }
    quilltext::CQuilltextCtrl editor;
    commoncontrols::ImageList images;
    commoncontrols::ListView list;
    panes::ParameterListModel model;
};

// Repeats a numbered line until the text reaches the size, and passes it by less than one line,
// for which the extra 200 units are reserved. The variant stands in each line, so the two texts
// differ throughout. The lines go through Param0 to Param99 in turn.
QString bigCode(int variant) {
    QString code;
    code.reserve(kCodeBytes + 200);
    for (int line = 0; code.size() < kCodeBytes; ++line)
        code += QStringLiteral("<p class=\"row%1\">{{GetField Field='Name%2'}} %(Param%3) text of line %4</p>\r\n")
                    .arg(variant)
                    .arg(line % 50)
                    .arg(line % kParameters)
                    .arg(line);
    return code;
}

// Adds two large templates to the global project, so Project::instance() must have run before. It
// is built at the first use, inside a fill benchmark, and with the registered order the name
// benchmarks have by then finished on 10,000 templates.
struct FillFixture {
    static FillFixture& instance() {
        static FillFixture fixture;
        return fixture;
    }
    // Has to stand before inUse, which is constructed from it.
    WidgetPaneHost host;
    panes::ObjectInUse inUse{host};
    QString keys[2];
    QString codes[2];

private:
    FillFixture() {
        QStringList parameters;
        // Both %1 markers take the same number, so entry 7 reads Param7;Parameter number
        // 7;0;a|b|c;a;1. The entries are joined below with a null character.
        for (int i = 0; i < kParameters; ++i)
            parameters << QStringLiteral("Param%1;Parameter number %1;0;a|b|c;a;1").arg(i);
        const auto rs = GlobalRoutines::objProject()->Templates();
        for (int v = 0; v < 2; ++v) {
            codes[v] = bigCode(v);
            rs->AddNew();
            rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("Big%1").arg(v));
            rs->Fields(QStringLiteral("Type")).setValue(0);
            rs->Fields(QStringLiteral("UserName")).setValue(QString());
            rs->Fields(QStringLiteral("UserProcessId")).setValue(QString());
            GlobalRoutines::WriteMemoField(codes[v], rs->Fields(QStringLiteral("Code")));
            GlobalRoutines::WriteMemoField(parameters.join(QChar(0)), rs->Fields(QStringLiteral("Parameters")));
            // The key is taken before Update, which relies on the new row having its Id from
            // AddNew on.
            keys[v] = QStringLiteral("tId=") + rs->Fields(QStringLiteral("Id")).Value().toString();
            rs->Update();
        }
    }
};

void TemplateFill_Pane(benchmark::State& state) {
    FillFixture& f = FillFixture::instance();
    int n = 0;
    for (auto _ : state) {
        // Alternates between the two templates, so each pass replaces the editor's text with a
        // different one and none can profit from finding the same text already there.
        const QString& key = f.keys[n++ % 2];
        f.host.show(key);
        panes::processTemplateComponentClick(f.host, f.inUse, key, true);
    }
    // Checked once after the loop: a fill that left the list without its 100 rows would be fast
    // but would measure the wrong thing.
    if (f.host.list.Count() != kParameters) state.SkipWithError("the list was not filled");
}

void TemplateFill_EditorAlone(benchmark::State& state) {
    FillFixture& f = FillFixture::instance();
    int n = 0;
    // Uses the same editor object and the same two texts as the pane benchmark, so the ratio shows
    // what the rest of the pane adds.
    for (auto _ : state) f.host.editor.setText(f.codes[n++ % 2]);
}

BENCHMARK(TemplateFill_Pane)->Unit(benchmark::kMillisecond);
BENCHMARK(TemplateFill_EditorAlone)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The names carry no suffix here because the benchmarks are registered without a minimum time or
// an iteration count. A pair filtered out on the command line leaves its divisor at 0 and its line
// unprinted.
void summary(const lvbench::RunTimes& times) {
    const double layer = times("TemplateNames_Layer"), raw = times("TemplateNames_Raw");
    const double fill = times("TemplateFill_Pane"), editor = times("TemplateFill_EditorAlone");
    if (raw > 0) std::printf("ListTemplateNames / raw SQLite = %.2f (goal at most 2.0)\n", layer / raw);
    if (editor > 0) std::printf("1 MB template fill / editor alone = %.2f (goal at most 1.3)\n", fill / editor);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Creates the project before the timing starts and sets the global pointer that the benchmarks
    // depend on.
    Project::instance();
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Lets go of the global project while the application object still exists, instead of leaving
    // it to the destruction of statics after main.
    GlobalRoutines::objProject().reset();
    return 0;
}
