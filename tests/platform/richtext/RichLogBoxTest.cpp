// The rich-text log: it reads back as the rich-text box reads back the same edits, lays its
// paragraphs out as they come into view (wrapped lines, the height an empty line carries), keeps
// the reader's place when its start is cut, and answers the mouse, the keys and its pop-up menu.
#include "platform/richtext/RichLogBox.h"
#include "platform/richtext/RichTextBox.h"
#include "support/ScriptedInteraction.h"
#include "support/UserGestures.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

using platform::richtext::RichLogBox;
using platform::richtext::RichTextBox;
using platform::richtext::RtfDocument;

namespace {

RtfDocument::Run run(const QString& text, bool bold = false, std::optional<unsigned> color = std::nullopt,
                     int halfPoints = 17) {
    RtfDocument::Run r;
    r.text = text;
    r.bold = bold;
    r.color = color;
    r.halfPoints = halfPoints;
    return r;
}

RtfDocument document(const QList<QList<RtfDocument::Run>>& paragraphs) {
    RtfDocument d;
    d.paragraphs().clear();
    for (const auto& runs : paragraphs) d.paragraphs().append(RtfDocument::Paragraph{runs});
    return d;
}

// A log shown in a window of its own, laid out for the screen.
struct Shown {
    QWidget window;
    RichLogBox* log = new RichLogBox(&window);
    explicit Shown(QSize size = QSize(320, 200)) {
        (new QVBoxLayout(&window))->addWidget(log);
        window.resize(size);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    // The middle of line n of the view, when every line has the height of the default run.
    QPoint line(int n, int x = 2) const {
        const qreal h = QFontMetricsF(lineFont()).height();
        return QPoint(x, int(4 + (n + 0.5) * h));
    }
    QFont lineFont() const {
        QFont f = log->font();
        f.setFamilies({QStringLiteral("Tahoma")});
        f.setPointSizeF(8.5);
        return f;
    }
    QWidget* viewport() const { return log->viewport(); }
};

}  // namespace

// Each edit made on both the log and a text box: the text, the RTF and every selection read the
// same afterwards.
TEST(RichLogBox, ReadsBackAsTheRichTextBoxReadsTheSameEdits) {
    const RtfDocument marks = document({{run("Error", true, 0xFF0000), run(" in \\ {braces}", false, 0xFF0000)},
                                        {},
                                        {run("tab\there, line\nbreak, \xe9t\xe9 \u20ac \u4e2d", false, 0x0000FF)},
                                        {run("a mark\rsplits" + QString(QChar::ParagraphSeparator) + "it")}});
    const RtfDocument continuing = document({{run(" and more", true)}, {run("next", false, 0x006400)}});
    const QString older = QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red0\\green128\\blue0;}"
        "{\\f1\\fs24\\cf1 big green}\\par plain\\line line\\tab tab\\par {\\b bold \\i italic}}");
    using Step = std::function<void(RichTextBox*, RichLogBox*)>;
    const auto both = [](auto edit) -> Step {
        return [edit](RichTextBox* box, RichLogBox* log) {
            edit(*box);
            edit(*log);
        };
    };
    struct Case {
        const char* name;
        Step step;
    } cases[] = {
        {"text set", both([](auto& b) { b.setText("first\r\nsecond\r\n\r\nfourth\nsame paragraph"); })},
        {"formats appended", both([&](auto& b) { b.AppendDocument(marks); })},
        {"the last line continued", both([&](auto& b) { b.AppendDocument(continuing); })},
        {"the start cut", both([](auto& b) { b.RemoveParagraphs(1, 2); })},
        {"a cut inside", both([](auto& b) { b.RemoveParagraphs(3, 2); })},
        {"a cut past the end", both([](auto& b) { b.RemoveParagraphs(2, 100); })},
        {"an older project's RTF", both([&](auto& b) { b.setTextRTF(older); })},
        {"more after it", both([&](auto& b) { b.AppendDocument(marks); })},
        {"text that is not RTF", both([](auto& b) { b.setTextRTF("plain\r\ntext"); })},
        {"emptied", both([](auto& b) { b.setText(QString()); })},
        {"appended to the empty text", both([&](auto& b) { b.AppendDocument(continuing); })},
    };
    RichTextBox box;
    RichLogBox log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.step(&box, &log);
        ASSERT_EQ(log.Text(), box.Text());
        ASSERT_EQ(log.TextRTF(), box.TextRTF());
        ASSERT_EQ(log.PlainLength(), box.Text().size());
        const int length = int(box.Text().size());
        for (int start = 0; start <= length + 1; ++start)
            for (const int span : {0, 1, 2, 5, length}) {
                box.setSelStart(start);
                box.setSelLength(span);
                log.setSelStart(start);
                log.setSelLength(span);
                const std::string at = std::to_string(start) + "+" + std::to_string(span);
                ASSERT_EQ(log.SelStart(), box.SelStart()) << at;
                ASSERT_EQ(log.SelLength(), box.SelLength()) << at;
                ASSERT_EQ(log.SelText(), box.SelText()) << at;
                ASSERT_EQ(log.SelRTF(), box.SelRTF()) << at;
                ASSERT_EQ(log.SelColor(), box.SelColor()) << at;
            }
    }
}

// Lines wrapped at the view's width count in the scroll bar once they are laid out: the end
// shown is the end of the text, also after the view gets narrower.
TEST(RichLogBox, WrappedLinesCountWhenTheEndIsShown) {
    Shown s;
    RtfDocument many;
    for (int i = 0; i < 400; ++i) many.paragraphs().append(RtfDocument::Paragraph{{run("line " + QString::number(i))}});
    s.log->AppendDocument(many);
    const QString words = QString("many words ").repeated(60);
    s.log->AppendDocument(document({{}, {run(words + "last")}}));
    for (const int width : {320, 200}) {
        SCOPED_TRACE(width);
        s.window.resize(width, 200);
        s.log->ScrollToEnd();
        s.settle();
        EXPECT_TRUE(s.log->ShowsTheEnd());
        const QPoint bottom(s.viewport()->width() - 6, s.viewport()->height() - 8);
        EXPECT_EQ(s.log->Text().mid(s.log->CharFromPoint(bottom) - 4, 4), "last");
        EXPECT_GT(s.log->verticalScrollBar()->maximum(), 400);
    }
}

// An empty line is as high as the text before it, as in a text box: with a large line before
// it, a point one small line below the large one is still on the empty line.
TEST(RichLogBox, AnEmptyLineIsAsHighAsTheTextBeforeIt) {
    Shown s;
    s.log->AppendDocument(document({{run("big", false, std::nullopt, 48)}, {}, {run("tail")}}));
    s.settle();
    QFont big = s.lineFont();
    big.setPointSizeF(24);
    const int y = int(4 + QFontMetricsF(big).height() + 1.5 * QFontMetricsF(s.lineFont()).height());
    EXPECT_EQ(s.log->CharFromPoint(QPoint(2, y)), 5);
}

// Cutting the start while the reader looks further down keeps the line they read at the top.
TEST(RichLogBox, ACutAtTheStartKeepsTheReadersPlace) {
    Shown s;
    RtfDocument many;
    for (int i = 0; i < 200; ++i) many.paragraphs().append(RtfDocument::Paragraph{{run("line " + QString::number(i))}});
    s.log->AppendDocument(many);
    s.settle();
    s.log->verticalScrollBar()->setValue(100);
    s.settle();
    const auto topText = [&] {
        const int at = s.log->CharFromPoint(s.line(0));
        return s.log->Text().mid(at, s.log->Text().indexOf("\r\n", at) - at);
    };
    const QString before = topText();
    EXPECT_EQ(before, "line 99");
    s.log->RemoveParagraphs(1, 50);
    s.settle();
    EXPECT_EQ(topText(), before);
    // A cut that takes the line read shows what follows the cut.
    s.log->RemoveParagraphs(1, 100);
    s.settle();
    EXPECT_EQ(topText(), "line 150");
}

// The mouse selects by dragging and by a double click, the keys move and extend the selection,
// Ctrl+C and the pop-up menu copy it as text and RTF, the wheel scrolls.
TEST(RichLogBox, TheMouseAndTheKeysSelectCopyAndScroll) {
    lvtest::ScopedInteraction seam;
    Shown s;
    RtfDocument lines;
    lines.paragraphs().clear();
    for (int i = 0; i < 60; ++i)
        lines.paragraphs().append(RtfDocument::Paragraph{{run("alpha" + QString::number(i) + " beta", i == 1, 0xFF0000)}});
    s.log->setText(QString());
    s.log->AppendDocument(lines);
    s.settle();
    QWidget* view = s.viewport();

    // A drag along the second line.
    QTest::mousePress(view, Qt::LeftButton, {}, s.line(1, 1));
    QTest::mouseMove(view, s.line(1, view->width() - 2));
    QTest::mouseRelease(view, Qt::LeftButton, {}, s.line(1, view->width() - 2));
    EXPECT_EQ(s.log->SelText(), "alpha1 beta");
    EXPECT_TRUE(s.log->hasFocus());
    // Shift+Down and Shift+End take the next line in.
    QTest::keyClick(s.log, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(s.log, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(s.log->SelText(), "alpha1 beta\r\nalpha2 beta");
    QApplication::clipboard()->clear();
    QTest::keyClick(s.log, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), "alpha1 beta\r\nalpha2 beta");
    const RtfDocument rtf = RtfDocument::fromRtf(QString::fromLatin1(copied->data("text/rtf")));
    ASSERT_EQ(rtf.paragraphs().size(), 2);
    EXPECT_TRUE(rtf.paragraphs().first().runs.first().bold);
    EXPECT_EQ(rtf.paragraphs().first().runs.first().color, 0xFF0000u);

    // A double click takes the word; Left leaves the selection at its start.
    lvtest::DoubleClick(*view, s.line(3, 20));
    EXPECT_EQ(s.log->SelText(), "alpha3");
    QTest::keyClick(s.log, Qt::Key_Left);
    EXPECT_EQ(s.log->SelLength(), 0);
    EXPECT_EQ(s.log->SelStart(), s.log->Text().indexOf("alpha3"));

    // The pop-up menu: Copy is offered only for a selection; Select All, then Copy.
    seam->expectPopup("mnuLogPopup", "");
    QTest::mouseClick(view, Qt::RightButton, {}, s.line(2));
    auto* menu = s.log->findChild<QMenu*>("mnuLogPopup");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->actions().first()->isEnabled());
    seam->expectPopup("mnuLogPopup", "mnuLogSelectAll");
    QTest::mouseClick(view, Qt::RightButton, {}, s.line(2));
    EXPECT_EQ(s.log->SelLength(), s.log->PlainLength());
    seam->expectPopup("mnuLogPopup", "mnuLogCopy");
    QTest::mouseClick(view, Qt::RightButton, {}, s.line(2));
    EXPECT_EQ(QApplication::clipboard()->text(), s.log->Text());

    // The wheel scrolls down and back; Ctrl+End goes to the end and shows it.
    QScrollBar* bar = s.log->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    QWheelEvent down(s.line(2), view->mapToGlobal(s.line(2)), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &down);
    EXPECT_GT(bar->value(), 0);
    QTest::keyClick(s.log, Qt::Key_End, Qt::ControlModifier);
    s.settle();
    EXPECT_EQ(s.log->SelStart(), s.log->PlainLength());
    EXPECT_TRUE(s.log->ShowsTheEnd());
    // Page Up moves the caret a page up, the view along with it.
    QTest::keyClick(s.log, Qt::Key_PageUp);
    EXPECT_LT(s.log->SelStart(), s.log->PlainLength());
    EXPECT_FALSE(s.log->ShowsTheEnd());
    EXPECT_EQ(seam->pending(), "");
}

// A screen reader reads the log's text and its selection, and knows it cannot edit it.
TEST(RichLogBox, AScreenReaderReadsTheTextAndTheSelection) {
    Shown s;
    s.log->setText("first line\r\nsecond line");
    s.log->setSelStart(12);
    s.log->setSelLength(6);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(s.log);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::EditableText);
    EXPECT_TRUE(reader->state().readOnly);
    QAccessibleTextInterface* text = reader->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 23);
    EXPECT_EQ(text->text(0, 23), s.log->Text());
    int start = 0, end = 0;
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(s.log->Text().mid(start, end - start), "second");
}

// A text set shows its start; a selection given by code is scrolled into view, as a text box
// scrolls to its caret; a narrower view keeps the line at its top.
TEST(RichLogBox, ATextSetShowsItsStartAndASelectionByCodeIsScrolledTo) {
    Shown s;
    QStringList lines;
    for (int i = 0; i < 200; ++i) lines << "line " + QString::number(i);
    const QString text = lines.join("\r\n");
    const auto topText = [&] {
        const int at = s.log->CharFromPoint(s.line(0));
        const qsizetype end = s.log->Text().indexOf("\r\n", at);
        return s.log->Text().mid(at, (end < 0 ? s.log->Text().size() : end) - at);
    };
    s.log->setText(text);
    s.settle();
    EXPECT_EQ(topText(), "line 0");
    s.log->setSelStart(int(text.indexOf("line 150")));
    s.settle();
    EXPECT_LE(s.log->verticalScrollBar()->value(), 150);
    EXPECT_GT(s.log->verticalScrollBar()->value() + s.log->verticalScrollBar()->pageStep(), 150);
    const QString top = topText();
    s.window.resize(260, 200);
    s.settle();
    EXPECT_EQ(topText(), top);
    s.log->setSelStart(int(text.size()));
    s.settle();
    EXPECT_TRUE(s.log->ShowsTheEnd());
    s.log->setTextRTF(RtfDocument::fromPlainText(text).toRtf());
    s.settle();
    EXPECT_EQ(topText(), "line 0");
}
