// The editor control loading and colouring a large HTML page, relexing one changed line of a
// long text, typing in the middle of a long text, reading the selection there, going to the
// end of a long text with few and with thousands of keywords, a keyword added to a coloured
// text, and pasting a large text and undoing it; QScintilla with its HTML lexer on the same
// work when it is installed. The last lines are the table of these against their goals.
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "editorcontrol/CSpan.h"
#include "editorcontrol/CTextLine.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <map>
#include <string>

#ifdef LV_HAVE_QSCINTILLA
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#endif

namespace {

using namespace quilltext;

const char* const kBlock[] = {
    "<table border=\"1\" width=\"100%\">",
    "\t<tr><td class=\"cell\">A row of the visitors' table with a few words</td></tr>",
    "</table>",
    "<script>",
    "\t// greet the visitor by name",
    "\tfunction greet(name) { var text = 'Hello, ' + name; return text; }",
    "</script>",
    "<!-- the paragraph below -->",
    "<p>Paragraph with <b>bold</b> and <i>italic</i> text.</p>",
};
constexpr int kBlockLines = sizeof(kBlock) / sizeof(kBlock[0]);

QString htmlLines(int lines) {
    QString text;
    for (int i = 0; i < lines; ++i) {
        if (i) text += QLatin1String("\r\n");
        text += QLatin1String(kBlock[i % kBlockLines]);
    }
    return text;
}

const QString& page20MB() {
    static const QString page = [] {
        QString text;
        const QString block = htmlLines(kBlockLines) + QLatin1String("\r\n");
        while (text.size() < 20 * 1024 * 1024) text += block;
        return text;
    }();
    return page;
}

// The keyword sets of the HTML syntax that more keywords go into.
struct HtmlSets {
    std::shared_ptr<CKeywordSet> names;
    std::shared_ptr<CKeywordSet> attributes;
    std::shared_ptr<CKeywordSet> words;
};

// HTML tags with their names and attributes, attribute values, comments, and script blocks
// with their keywords, comments and strings.
HtmlSets defineHtml(CQuilltextCtrl& ctrl) {
    auto script = ctrl.DefineCustomSpan(QStringLiteral("<script>"), QStringLiteral("</script>"));
    auto comment = ctrl.DefineCustomSpan(QStringLiteral("<!--"), QStringLiteral("-->"));
    auto tag = ctrl.DefineCustomSpan(QStringLiteral("<"), QStringLiteral(">"));
    auto value = ctrl.DefineAttrValueSpan(QStringLiteral("\""));
    auto jsComment = ctrl.DefineLineSpan(QStringLiteral("//"));
    auto jsString = ctrl.DefineQuotedSpan(QStringLiteral("'"));
    for (CSpan* s : {ctrl.GetDefaultSpan().get(), tag.get(), value.get()}) {
        s->InhibitNesting(jsComment.get());
        s->InhibitNesting(jsString.get());
    }
    for (CSpan* s : {script.get(), comment.get(), tag.get(), value.get(), jsComment.get(), jsString.get()})
        for (CSpan* inner : {script.get(), comment.get(), tag.get()}) s->InhibitNesting(inner);
    auto names = tag->CreateConstraintKeywordSet();
    for (const char* n : {"tr", "/tr", "td", "/td", "p", "/p", "b", "/b", "i", "/i", "/script"})
        names->AddKeyword(QString::fromLatin1(n));
    auto table = names->AddKeywordPair(QStringLiteral("table"), QStringLiteral("/table"));
    for (const char* a : {"border", "width"}) table->CreateBoundKeywordSet()->AddKeyword(QString::fromLatin1(a));
    auto attributes = tag->CreateKeywordSet();
    attributes->AddKeyword(QStringLiteral("class"));
    auto js = script->CreateKeywordSet();
    for (const char* k : {"function", "var", "return", "if", "else"}) js->AddKeyword(QString::fromLatin1(k));
    auto words = ctrl.GetDefaultSpan()->CreateKeywordSet();
    return HtmlSets{names, attributes, words};
}

constexpr int kHtmlKeywords = 21;  // the names, attributes and script words above

// The HTML syntax with keywords up to the total, a third each tag names, attributes and
// words outside tags (as the template language and the project's objects add them).
HtmlSets defineHtml(CQuilltextCtrl& ctrl, int keywords) {
    const HtmlSets sets = defineHtml(ctrl);
    for (int i = 0; i < keywords - kHtmlKeywords; ++i) {
        CKeywordSet& set = i % 3 == 0 ? *sets.names : i % 3 == 1 ? *sets.attributes : *sets.words;
        set.AddKeyword(QStringLiteral("object%1").arg(i));
    }
    return sets;
}

// The HTML syntax and a text of that many lines, painted once in an 800 by 600 window.
void showHtml(CQuilltextCtrl& ctrl, int lines) {
    defineHtml(ctrl);
    ctrl.resize(800, 600);
    ctrl.setText(htmlLines(lines));
    ctrl.grab();
}

std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void reportMemory(benchmark::State& state, std::size_t bytes) {
    const double fileBytes = static_cast<double>(page20MB().size());  // one byte per character in the file
    state.counters["heap_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["heap_per_file_byte"] = static_cast<double>(bytes) / fileBytes;
}

void BM_Quilltext_LoadAndColour20MB(benchmark::State& state) {
    const QString& page = page20MB();
    std::size_t used = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        auto ctrl = std::make_unique<CQuilltextCtrl>();
        defineHtml(*ctrl);
        ctrl->setText(page);
        ctrl->buffer().EnsureEntryState(ctrl->buffer().last());
        ctrl->buffer().last()->Lex();
        used = heapInUse() - before;
        state.PauseTiming();
        ctrl.reset();
        state.ResumeTiming();
    }
    reportMemory(state, used);
}
BENCHMARK(BM_Quilltext_LoadAndColour20MB)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef LV_HAVE_QSCINTILLA
void BM_QScintilla_LoadAndColour20MB(benchmark::State& state) {
    const QString& page = page20MB();
    std::size_t used = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        auto editor = std::make_unique<QsciScintilla>();
        auto* lexer = new QsciLexerHTML(editor.get());
        editor->setLexer(lexer);
        editor->setText(page);
        editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        used = heapInUse() - before;
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    reportMemory(state, used);
}
BENCHMARK(BM_QScintilla_LoadAndColour20MB)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

// One line in the middle of the view changes, is relexed and the view repainted.
void BM_Quilltext_RelexChangedLine(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    CQuilltextCtrl ctrl;
    showHtml(ctrl, lines);
    ctrl.VScroll(CQuilltextCtrl::ScrollCode::ThumbTrack, lines / 2);
    QImage image(ctrl.viewport()->size(), QImage::Format_RGB32);
    ctrl.viewport()->render(&image);
    CTextLine* line = ctrl.buffer().lineAt(lines / 2 + 5);
    bool inserted = false;
    for (auto _ : state) {
        if (inserted) line->DeleteChar(0);
        else line->InsertAt(0, QStringLiteral("x"));
        inserted = !inserted;
        if (line->Lex() && line->next()) ctrl.buffer().MarkFollowing(line->next());
        ctrl.viewport()->render(&image);
    }
}
BENCHMARK(BM_Quilltext_RelexChangedLine)->Arg(2000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// The text pasted: 10 MB of the page's lines with the clipboard's line ends.
const QString& paste10MB() {
    static const QString text = [] {
        QString block = htmlLines(kBlockLines) + QLatin1String("\r\n");
        block.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QString out;
        while (out.size() < 10 * 1024 * 1024) out += block;
        return out;
    }();
    return text;
}

// A character typed through a key event in the middle of the text, and the view repainted.
// Every 256 characters the line gets its text back, off the clock.
void BM_Quilltext_TypeInTheMiddle(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    CQuilltextCtrl ctrl;
    showHtml(ctrl, lines);
    const int middle = lines / 2;
    ctrl.setSelStart(ctrl.GetLinePosition(middle + 1) + 3);
    QImage image(ctrl.viewport()->size(), QImage::Format_RGB32);
    ctrl.viewport()->render(&image);
    const QString original = ctrl.buffer().lineAt(middle)->text();
    int typed = 0;
    for (auto _ : state) {
        QTest::keyClick(&ctrl, Qt::Key_X);
        ctrl.viewport()->render(&image);
        if (++typed == 256) {
            state.PauseTiming();
            ctrl.cursor().textLine->DeleteRange(3, 3 + typed);
            ctrl.setSelStart(ctrl.GetLinePosition(middle + 1) + 3);
            typed = 0;
            state.ResumeTiming();
        }
    }
    if (ctrl.cursor().line != middle) state.SkipWithError("the cursor left its line");
}
BENCHMARK(BM_Quilltext_TypeInTheMiddle)->Arg(2000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// 10 MB pasted into the middle of a 100,000-line text, then undone, repainting after each.
void BM_Quilltext_Paste10MBAndUndo(benchmark::State& state) {
    CQuilltextCtrl ctrl;
    showHtml(ctrl, 100000);
    QApplication::clipboard()->setText(paste10MB());
    const int lines = ctrl.buffer().count();
    QImage image(ctrl.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        ctrl.setSelStart(ctrl.GetLinePosition(50001) + 3);
        ctrl.Paste();
        ctrl.viewport()->render(&image);
        ctrl.Undo();
        ctrl.viewport()->render(&image);
    }
    if (ctrl.buffer().count() != lines) state.SkipWithError("undo left other lines");
}
BENCHMARK(BM_Quilltext_Paste10MBAndUndo)->Unit(benchmark::kMillisecond)->Iterations(5);

// Ctrl+End from the top of a 50,000-line text not yet coloured: every line is lexed on the
// way to the last one, with the given number of keywords.
void BM_Quilltext_CtrlEnd(benchmark::State& state) {
    CQuilltextCtrl ctrl;
    defineHtml(ctrl, static_cast<int>(state.range(0)));
    ctrl.resize(800, 600);
    const QString text = htmlLines(50000);
    QImage image(ctrl.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        state.PauseTiming();
        ctrl.setText(text);
        ctrl.viewport()->render(&image);
        state.ResumeTiming();
        QTest::keyClick(&ctrl, Qt::Key_End, Qt::ControlModifier);
        ctrl.viewport()->render(&image);
    }
    if (ctrl.cursor().line != 49999) state.SkipWithError("Ctrl+End did not reach the last line");
}
BENCHMARK(BM_Quilltext_CtrlEnd)->Arg(30)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(5);

// At the end of a coloured 50,000-line text with 3,000 keywords: a keyword added and the view
// repainted, against the repaint alone.
struct ColouredEnd {
    CQuilltextCtrl ctrl;
    HtmlSets sets;
    QImage image;
    ColouredEnd() : sets(defineHtml(ctrl, 3000)) {
        ctrl.resize(800, 600);
        ctrl.setText(htmlLines(50000));
        image = QImage(ctrl.viewport()->size(), QImage::Format_RGB32);
        ctrl.viewport()->render(&image);
        QTest::keyClick(&ctrl, Qt::Key_End, Qt::ControlModifier);
        ctrl.viewport()->render(&image);
    }
};

void BM_Quilltext_AddKeywordAndRepaint(benchmark::State& state) {
    ColouredEnd end;
    int added = 0;
    for (auto _ : state) {
        end.sets.attributes->AddKeyword(QStringLiteral("added%1").arg(added++));
        end.ctrl.viewport()->render(&end.image);
    }
}
BENCHMARK(BM_Quilltext_AddKeywordAndRepaint)->Unit(benchmark::kMicrosecond);

void BM_Quilltext_Repaint(benchmark::State& state) {
    ColouredEnd end;
    for (auto _ : state) end.ctrl.viewport()->render(&end.image);
}
BENCHMARK(BM_Quilltext_Repaint)->Unit(benchmark::kMicrosecond);

// The host's read of SelStart in the middle of the text, right after a character was typed.
void BM_Quilltext_SelStart(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    CQuilltextCtrl ctrl;
    showHtml(ctrl, lines);
    ctrl.setSelStart(ctrl.GetLinePosition(lines / 2 + 1) + 3);
    QTest::keyClick(&ctrl, Qt::Key_X);
    for (auto _ : state) benchmark::DoNotOptimize(ctrl.SelStart());
}
BENCHMARK(BM_Quilltext_SelStart)->Arg(2000)->Arg(200000)->Unit(benchmark::kNanosecond);

#ifdef LV_HAVE_QSCINTILLA
std::unique_ptr<QsciScintilla> htmlScintilla(int lines) {
    auto editor = std::make_unique<QsciScintilla>();
    editor->setLexer(new QsciLexerHTML(editor.get()));
    editor->resize(800, 600);
    editor->setText(htmlLines(lines));
    editor->grab();
    return editor;
}

void BM_QScintilla_TypeInTheMiddle(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    auto editor = htmlScintilla(lines);
    const int middle = lines / 2;
    editor->setCursorPosition(middle, 3);
    editor->ensureLineVisible(middle);
    QImage image(editor->viewport()->size(), QImage::Format_RGB32);
    editor->viewport()->render(&image);
    int typed = 0;
    for (auto _ : state) {
        QTest::keyClick(editor.get(), Qt::Key_X);
        editor->viewport()->render(&image);
        if (++typed == 256) {
            state.PauseTiming();
            editor->setSelection(middle, 3, middle, 3 + typed);
            editor->removeSelectedText();
            typed = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_QScintilla_TypeInTheMiddle)->Arg(2000)->Arg(200000)->Unit(benchmark::kMicrosecond);

void BM_QScintilla_Paste10MBAndUndo(benchmark::State& state) {
    auto editor = htmlScintilla(100000);
    QApplication::clipboard()->setText(paste10MB());
    QImage image(editor->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        editor->setCursorPosition(50000, 3);
        editor->paste();
        editor->viewport()->render(&image);
        editor->undo();
        editor->viewport()->render(&image);
    }
}
BENCHMARK(BM_QScintilla_Paste10MBAndUndo)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

// Keeps every run's time per iteration and counters for the table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    struct Result {
        double ns = 0;
        double heapMB = 0;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.iterations == 0) continue;
            Result& out = results[r.benchmark_name()];
            out.ns = r.real_accumulated_time / static_cast<double>(r.iterations) * 1e9;
            const auto heap = r.counters.find("heap_MB");
            if (heap != r.counters.end()) out.heapMB = heap->second.value;
        }
    }
    std::map<std::string, Result> results;
};

// One row of the table: a ratio of two results and its goal.
struct Row {
    const char* what;
    double ours;
    double peer;
    double goal;
    const char* peerName;
};

void printTable(const TableReporter& reporter) {
    const auto get = [&](const char* name, bool heap = false) {
        const auto it = reporter.results.find(name);
        if (it == reporter.results.end()) return -1.0;
        return heap ? it->second.heapMB : it->second.ns;
    };
    const Row rows[] = {
        {"20 MB HTML: load and full colouring (ms)", get("BM_Quilltext_LoadAndColour20MB/iterations:3") / 1e6,
         get("BM_QScintilla_LoadAndColour20MB/iterations:3") / 1e6, 0.5, "QScintilla"},
        {"20 MB HTML: heap (MB)", get("BM_Quilltext_LoadAndColour20MB/iterations:3", true),
         get("BM_QScintilla_LoadAndColour20MB/iterations:3", true), 1.0, "QScintilla"},
        {"Ctrl+End, 50,000 lines: 3,000 keywords against 30 (ms)", get("BM_Quilltext_CtrlEnd/3000/iterations:5") / 1e6,
         get("BM_Quilltext_CtrlEnd/30/iterations:5") / 1e6, 1.2, "30 keywords"},
        {"AddKeyword then repaint, against the repaint alone (us)", get("BM_Quilltext_AddKeywordAndRepaint") / 1e3,
         get("BM_Quilltext_Repaint") / 1e3, 2.0, "repaint"},
        {"SelStart read: 200,000 lines against 2,000 (ns)", get("BM_Quilltext_SelStart/200000"),
         get("BM_Quilltext_SelStart/2000"), 1.2, "2,000 lines"},
        {"One keystroke: 200,000 lines against 2,000 (us)", get("BM_Quilltext_TypeInTheMiddle/200000") / 1e3,
         get("BM_Quilltext_TypeInTheMiddle/2000") / 1e3, 1.2, "2,000 lines"},
    };
    std::printf("\n| what | Quilltext | against | ratio | goal | met |\n|---|---|---|---|---|---|\n");
    std::string last = "ratios:";
    for (const Row& r : rows) {
        if (r.ours < 0 || r.peer <= 0) {
            std::printf("| %s | not run | | | at most %.1fx | |\n", r.what, r.goal);
            last += std::string(" ") + r.what + " not run;";
            continue;
        }
        const double ratio = r.ours / r.peer;
        const bool met = ratio <= r.goal;
        std::printf("| %s | %.3g | %.3g (%s) | %.2fx | at most %.1fx | %s |\n", r.what, r.ours, r.peer, r.peerName, ratio,
                    r.goal, met ? "yes" : "no");
        char part[200];
        std::snprintf(part, sizeof part, " %s %.2fx %s (goal %.1fx, %s);", r.what, ratio, r.peerName, r.goal,
                      met ? "met" : "not met");
        last += part;
    }
    std::printf("%s\n", last.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(reporter);
    benchmark::Shutdown();
    return 0;
}
