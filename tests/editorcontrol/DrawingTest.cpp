// What the control draws, read back as pixels: every character in its own cell at every font
// size and style, clicks landing on the character drawn under the pointer, and one caret on
// the screen, where the text is, blinking at the desktop's rate.
#define QTEST_QPA_MOUSE_HANDLING
#include "EditorFixture.h"

#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CSpan.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWindow>

using namespace editortest;

namespace {

QString s(const char* t) { return QString::fromLatin1(t); }

// A pixel that holds ink: clearly darker than the white background.
bool ink(QRgb p) { return qGray(p) < 160; }

// The first column from x0 to x1 (exclusive) that holds ink in rows y0 to y1, or -1.
int firstInk(const QImage& image, int x0, int x1, int y0, int y1) {
    for (int x = std::max(x0, 0); x < std::min(x1, image.width()); ++x)
        for (int y = y0; y < y1; ++y)
            if (ink(image.pixel(x, y))) return x;
    return -1;
}

class Drawing : public Editor {
protected:
    Drawing() {
        ctrl.setTabArrows(false);
        // Runs of every style: bold between brackets, italic between braces, both between
        // angle brackets, underlined keywords.
        auto bold = ctrl.DefineCustomSpan(s("["), s("]"));
        bold->setTextBold(true);
        auto italic = ctrl.DefineCustomSpan(s("{"), s("}"));
        italic->setTextItalic(true);
        auto both = ctrl.DefineCustomSpan(s("<"), s(">"));
        both->setTextBold(true);
        both->setTextItalic(true);
        auto underlined = ctrl.GetDefaultSpan()->CreateKeywordSet();
        underlined->setTextUnderline(true);
        underlined->AddKeyword(s("u"));
    }
    // The style variant a character of the line is drawn in: a start delimiter takes its
    // span's, an end delimiter keeps it.
    static int variantAt(const QString& text, int i) {
        int variant = 0;
        for (int j = 0; j <= i; ++j) {
            const QChar c = text[j];
            if (c == '[') variant = 1;
            else if (c == '{') variant = 2;
            else if (c == '<') variant = 3;
            else if (j < i && (c == ']' || c == '}' || c == '>')) variant = 0;
        }
        return variant;
    }
};

// Each character, drawn in a line of runs, stands where it stands drawn alone at the left of
// its cell: the runs of a line neither gap nor overlap, whatever the size and the style.
TEST_F(Drawing, EveryCharacterStandsInItsCellAtEverySizeAndStyle) {
    // Characters stand apart (one blank between them), so that each one's ink is its own.
    // Beyond ASCII too: Latin-1, Greek, Cyrillic, the euro, and a check mark the text font
    // lacks, which comes from the desktop's fallback font into its cell.
    const QString text = s("H e l l o , w o r l d ! [ B o l d r u n ] { i t a l i c } < b o t h > u u x W M ") +
                         QStringLiteral("\u00e9 \u00df \u03bb \u0416 \u20ac \u2713 [ \u00fc \u03a9 ] { \u00f1 \u0436 } < \u00c5 >");
    for (int size = 6; size <= 36; ++size) {
        ctrl.setFontSize(static_cast<std::int16_t>(size));
        ctrl.resize(text.size() * (size + 2) + 40, 4 * size + 20);
        start(text, 0, 0);
        const QImage drawn = ctrl.viewport()->grab().toImage();
        const quilltext::CTextLine& line = *ctrl.buffer().first();
        const int w = ctrl.charWidth();
        const int baseline = QFontMetrics(ctrl.styles().font(0)).ascent();
        for (int i = 0; i < text.size(); ++i) {
            if (text[i] == ' ') continue;
            const int cell = line.XFromOffset(i);
            ASSERT_EQ(cell, i * w) << size;
            QImage alone(drawn.size(), QImage::Format_RGB32);
            alone.fill(Qt::white);
            {
                QPainter p(&alone);
                p.setFont(ctrl.styles().font(variantAt(text, i)));
                p.setPen(Qt::black);
                p.drawText(QPoint(cell, baseline), QString(text[i]));
            }
            // Above the baseline only, where no underline reaches; the neighbours' ink stands
            // a blank cell away.
            const int expected = firstInk(alone, cell - w / 2, cell + w + w / 2, 0, baseline);
            const int found = firstInk(drawn, cell - w / 2, cell + w + w / 2, 0, baseline);
            ASSERT_NE(expected, -1) << size << " " << i;
            EXPECT_EQ(found, expected) << "size " << size << ", '" << QString(text[i]).toStdString() << "' at " << i;
        }
    }
}

class ShownDrawing : public Drawing {
protected:
    ShownDrawing() {
        QApplication::setCursorFlashTime(0);  // no blinking, unless a test asks for it
        ctrl.setFontSize(11);
        ctrl.resize(900, 200);
        ctrl.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ctrl));
        ctrl.activateWindow();
        ctrl.setFocus();
        for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            QTest::mouseRelease(window(), b, Qt::NoModifier, QPoint(1, 1));
    }
    ~ShownDrawing() override { QApplication::setCursorFlashTime(1000); }
    QWindow* window() { return ctrl.window()->windowHandle(); }
    // The view as the screen shows it (what was painted into the window and kept), not a
    // painting made anew.
    QImage onScreen() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        const QPoint at = ctrl.viewport()->mapTo(ctrl.window(), QPoint(0, 0));
        return ctrl.screen()
            ->grabWindow(ctrl.window()->winId())
            .toImage()
            .copy(QRect(at, ctrl.viewport()->size()))
            .convertToFormat(QImage::Format_RGB32);
    }
};

// A click on the ink of a character of a long run puts the caret before it; End puts the caret
// right after the last character drawn, where the selection of the whole line ends too; on a
// line of plain ASCII and on one with characters beyond it alike.
TEST_F(ShownDrawing, ClicksLandOnTheCharacterDrawnUnderThePointer) {
    const QString ascii = s("{{PageHeader Title='Home' Subtitle='Welcome'}} Hello, world!</p> ");
    const QString beyond = QStringLiteral("<p class='\u00fcber'>Gr\u00fc\u00dfe \u00e0 \u00e9t\u00e9, "
                                          "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1, "
                                          "\u041f\u0440\u0438\u0432\u0435\u0442 \u2014 5 \u20ac \u2713</p> ");
    for (const QString& piece : {ascii, beyond}) {
        QString text;
        while (text.size() < 98) text += piece;
        text.truncate(98);
        text += 'X';
        start(text, 0, 0);
        const QImage drawn = ctrl.viewport()->grab().toImage();
        const quilltext::CTextLine& line = *ctrl.buffer().first();
        const int w = ctrl.charWidth();
        const int h = ctrl.lineHeight();
        ASSERT_EQ(line.XFromOffset(text.size()), text.size() * w) << piece.toStdString();
        for (int i = 0; i < text.size(); ++i) {
            if (text[i] == ' ') continue;
            // The pointer on the first ink of the character's own cell, a quarter of a cell in.
            const int cell = line.XFromOffset(i);
            ASSERT_NE(firstInk(drawn, cell, cell + w, 0, h), -1) << i;
            const QPoint at = ctrl.viewport()->mapTo(ctrl.window(), QPoint(cell + w / 4, h / 2));
            QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, at);
            EXPECT_EQ(ctrl.SelStart(), i) << "'" << QString(text[i]).toStdString() << "'";
        }
        run({K(Qt::Key_End)});
        const int lastInk = [&] {
            for (int x = drawn.width() - 1; x >= 0; --x)
                for (int y = 0; y < h; ++y)
                    if (ink(drawn.pixel(x, y))) return x;
            return -1;
        }();
        EXPECT_GT(ctrl.caretPos().x(), lastInk) << piece.toStdString();
        EXPECT_LE(ctrl.caretPos().x(), lastInk + w) << piece.toStdString();
        run({K(Qt::Key_Home, Shift)});
        const QImage selected = onScreen();
        EXPECT_TRUE(ink(selected.pixel(3 * w + 1, h - 1)));  // the inverted background of the text
        EXPECT_TRUE(ink(selected.pixel(line.XFromOffset(text.size()) - 1, h - 1)));
        EXPECT_FALSE(ink(selected.pixel(line.XFromOffset(text.size()) + 1, h - 1)));
    }
}

// However the caret moves (keys, a click, a scrolled line), the screen shows it once, where the
// text is: what the window keeps equals a painting made anew.
TEST_F(ShownDrawing, TheCaretIsDrawnOnceWhereTheTextIs) {
    QStringList lines;
    for (int i = 0; i < 40; ++i) lines << QStringLiteral("line %1 with some text").arg(i);
    start(lines.join(s("\r\n")), 3, 4);
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Step> steps = {
        {"Right", [&] { run({K(Qt::Key_Right)}); }},
        {"Down", [&] { run({K(Qt::Key_Down)}); }},
        {"Down again", [&] { run({K(Qt::Key_Down)}); }},
        {"Up", [&] { run({K(Qt::Key_Up)}); }},
        {"End", [&] { run({K(Qt::Key_End)}); }},
        {"Home", [&] { run({K(Qt::Key_Home)}); }},
        {"typing", [&] { run({T(s("abc"))}); }},
        {"Backspace", [&] { run({K(Qt::Key_Backspace)}); }},
        {"Page Down", [&] { run({K(Qt::Key_PageDown)}); }},
        {"Page Up", [&] { run({K(Qt::Key_PageUp)}); }},
        {"Up at the top", [&] {
             run({K(Qt::Key_Home, Ctrl)});
             for (int i = 0; i < ctrl.visibleLines() + 2; ++i) run({K(Qt::Key_Down)});
             run({K(Qt::Key_Up)});
             for (int i = 0; i < ctrl.visibleLines() + 2; ++i) run({K(Qt::Key_Up)});
         }},
        {"a click", [&] {
             QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
                               ctrl.viewport()->mapTo(ctrl.window(), QPoint(10 * ctrl.charWidth(), 2 * ctrl.lineHeight() + 2)));
         }},
    };
    for (const Step& step : steps) {
        step.act();
        const QImage screen = onScreen();
        const QImage anew = ctrl.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(screen == anew) << step.what;
        // The one caret stands at the cursor.
        const QPoint caret = ctrl.caretPos();
        const quilltext::CTextLine* line = ctrl.buffer().lineAt(ctrl.cursor().line);
        EXPECT_EQ(caret.x(), line->XFromOffset(ctrl.cursor().offset) - ctrl.firstVisibleColumn() * ctrl.charWidth())
            << step.what;
        EXPECT_EQ(caret.y(), (ctrl.cursor().line - ctrl.firstVisibleLine()) * ctrl.lineHeight()) << step.what;
        EXPECT_TRUE(ink(screen.pixel(caret.x(), caret.y() + ctrl.lineHeight() - 1))) << step.what;
    }
}

// The caret blinks at the desktop's rate, shows at once where it moves to, and stays on without
// a rate.
TEST_F(ShownDrawing, TheCaretBlinksAtTheDesktopsRate) {
    start(s("ab\r\n\r\ncd"), 1, 0);  // on the empty line: nothing but the caret there
    const int h = ctrl.lineHeight();
    const auto caretShown = [&] { return ink(onScreen().pixel(ctrl.caretPos().x(), h + h / 2)); };
    QApplication::setCursorFlashTime(400);
    // Waits until the caret shows (or not), at most a second; the time waited.
    const auto until = [&](bool shown) {
        QElapsedTimer waited;
        waited.start();
        while (caretShown() != shown && waited.elapsed() < 1000) QTest::qWait(10);
        EXPECT_EQ(caretShown(), shown);
        return waited.elapsed();
    };
    run({K(Qt::Key_Up), K(Qt::Key_Down)});
    EXPECT_TRUE(caretShown());
    QElapsedTimer phase;
    phase.start();
    until(false);
    EXPECT_GE(phase.elapsed(), 180);  // half the rate on, half off
    until(true);
    until(false);
    run({K(Qt::Key_Up), K(Qt::Key_Down)});  // a move shows it at once
    EXPECT_TRUE(caretShown());
    QApplication::setCursorFlashTime(0);
    run({K(Qt::Key_Up), K(Qt::Key_Down)});
    QTest::qWait(500);
    EXPECT_TRUE(caretShown());
}

}  // namespace
