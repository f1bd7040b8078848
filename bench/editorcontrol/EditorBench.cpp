// The editor control loading and colouring a large HTML page, relexing one changed line of a
// long text, typing in the middle of a long text and pasting a large text and undoing it;
// QScintilla with its HTML lexer on the same work when it is installed.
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

// HTML tags with their names and attributes, attribute values, comments, and script blocks
// with their keywords, comments and strings.
void defineHtml(CQuilltextCtrl& ctrl) {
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
    tag->CreateKeywordSet()->AddKeyword(QStringLiteral("class"));
    auto js = script->CreateKeywordSet();
    for (const char* k : {"function", "var", "return", "if", "else"}) js->AddKeyword(QString::fromLatin1(k));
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
    defineHtml(ctrl);
    ctrl.resize(800, 600);
    ctrl.setText(htmlLines(lines));
    ctrl.grab();
    ctrl.VScroll(CQuilltextCtrl::ScrollCode::ThumbTrack, lines / 2);
    QImage image(ctrl.viewport()->size(), QImage::Format_RGB32);
    ctrl.viewport()->render(&image);
    CTextLine* line = ctrl.buffer().lineAt(lines / 2 + 5);
    bool inserted = false;
    for (auto _ : state) {
        if (inserted) line->DeleteChar(0);
        else line->InsertAt(0, QStringLiteral("x"));
        inserted = !inserted;
        if (line->Lex() && line->next) ctrl.buffer().MarkFollowing(line->next);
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
    defineHtml(ctrl);
    ctrl.resize(800, 600);
    ctrl.setText(htmlLines(lines));
    ctrl.grab();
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
    defineHtml(ctrl);
    ctrl.resize(800, 600);
    ctrl.setText(htmlLines(100000));
    ctrl.grab();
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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
