// Mouse, selection, highlight and hyperlinks through real mouse events on the offscreen platform.
#include "EditorFixture.h"

#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CSpan.h"

using namespace editortest;

namespace {

// Drives the editor control with mouse events and checks what comes out: the signals raised, the
// caret and the selected text. The fixture turns signals into strings in one shared list, so a
// test can compare both which signals came and their order. Points are computed from line and
// column through the control's own character metrics, which ties the tests to cells rather than
// pixels. A test loads its text and caret with start(), sends events or calls members directly,
// and clears the list between steps when it needs to tell them apart.
QString s(const char* t) { return QString::fromLatin1(t); }

class Mouse : public Editor {
protected:
    Mouse() {
        // The button number becomes part of the entry, so a left press reads MouseDown1 and a
        // right press MouseDown2.
        QObject::connect(&ctrl, &quilltext::CQuilltextCtrl::MouseDown, [this](int b, int, int, int) {
            events << QStringLiteral("MouseDown%1").arg(b);
        });
        QObject::connect(&ctrl, &quilltext::CQuilltextCtrl::MouseUp, [this](int b, int, int, int) {
            events << QStringLiteral("MouseUp%1").arg(b);
        });
        QObject::connect(&ctrl, &quilltext::CQuilltextCtrl::Click, [this] { events << s("Click"); });
        QObject::connect(&ctrl, &quilltext::CQuilltextCtrl::DblClick, [this] { events << s("DblClick"); });
        QObject::connect(&ctrl, &quilltext::CQuilltextCtrl::CursorMove,
                         [this](std::int16_t, std::int16_t) { events << s("CursorMove"); });
        QObject::connect(&ctrl, &quilltext::CQuilltextCtrl::HyperlinkClick,
                         [this](const std::shared_ptr<quilltext::CKeyword>& k) { events << s("Hyperlink ") + k->Name(); });
    }
    // The point in the middle of a character cell.
    QPoint at(int line, int column) const {
        // A quarter of a cell in from the left keeps the point nearer to the wanted column than to
        // the next one: with cells 8 wide, column 3 gives x = 26, between 24 and 32. The sum
        // ignores scrolling and tabs, so it fits only unscrolled rows of fixed-width text.
        return QPoint(column * ctrl.charWidth() + ctrl.charWidth() / 4, line * ctrl.lineHeight() + ctrl.lineHeight() / 2);
    }
    void click(int line, int column, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mouseClick(ctrl.viewport(), Qt::LeftButton, mods, at(line, column));
    }
    // The marker keeps a missing selection apart from a selected text in the comparisons.
    QString selected() const { return ctrl.hasSelection() ? ctrl.SelText() : s("<none>"); }
    QStringList events;
};

TEST_F(Mouse, LeftClickEventsInOrder) {
    start(s("hello world\r\nsecond"), 0, 0);
    click(1, 3);
    // Click comes twice, once with the press and once with the release; the caret has moved before
    // the release.
    EXPECT_EQ(events, (QStringList{s("MouseDown1"), s("Click"), s("CursorMove"), s("MouseUp1"), s("Click")}));
    EXPECT_EQ(caret(), std::make_pair(1, 3));
    EXPECT_FALSE(ctrl.hasSelection());  // press and release without moving
}

TEST_F(Mouse, CtrlClickOnAHyperlinkedKeyword) {
    auto set = ctrl.GetDefaultSpan()->CreateKeywordSet();
    set->AddKeyword(s("link"));
    start(s("a link here"), 0, 0);
    click(0, 3, Ctrl);  // not hyperlinked yet: an ordinary click
    EXPECT_TRUE(events.contains(s("CursorMove")));
    events.clear();
    set->setHyperlinked(true);
    click(0, 3, Ctrl);
    // Following the link replaces both the press's Click and CursorMove; the release still reports
    // MouseUp and Click.
    EXPECT_EQ(events, (QStringList{s("MouseDown1"), s("Hyperlink link"), s("MouseUp1"), s("Click")}));
    events.clear();
    // Offset 4 is inside "link", which covers 2 to 6. ClickHyperlink() goes by the caret, with no
    // mouse event involved.
    place(0, 4);
    ctrl.ClickHyperlink();
    EXPECT_EQ(events, QStringList{s("Hyperlink link")});
    set->setHyperlinked(false);
    events.clear();
    ctrl.ClickHyperlink();  // beeps
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(Mouse, ShiftClickSelectsFromTheOldCursorOnceClickedBefore) {
    start(s("0123456789"), 0, 6);
    click(0, 2, Shift);  // the first click since the focus only moves the cursor
    EXPECT_FALSE(ctrl.hasSelection());
    EXPECT_EQ(caret(), std::make_pair(0, 2));
    // The caret left at 2 is now the anchor, so the selection runs from 2 up to, but not
    // including, 8.
    click(0, 8, Shift);
    EXPECT_EQ(selected(), s("234567"));
    click(0, 0);
    place(0, 6);
    click(0, 3, Shift);  // before the cursor: from the click to the old cursor
    EXPECT_EQ(selected(), s("345"));
}

TEST_F(Mouse, DoubleClickSelectsAWordOrWithShiftTheSpan) {
    ctrl.DefineCustomSpan(s("<"), s(">"));
    start(s("ab <cd ef> gh"), 0, 0);
    // The text has < at 3, "cd" at 4 and 5, a blank at 6 and > at 9. The caret ends after the
    // word, at 6.
    QTest::mouseDClick(ctrl.viewport(), Qt::LeftButton, Qt::NoModifier, at(0, 4));
    EXPECT_EQ(selected(), s("cd"));
    EXPECT_EQ(caret(), std::make_pair(0, 6));
    EXPECT_TRUE(events.contains(s("DblClick")));
    // On a blank the word start looks back to the word before it; the word end stays on the blank.
    QTest::mouseDClick(ctrl.viewport(), Qt::LeftButton, Qt::NoModifier, at(0, 6));
    EXPECT_EQ(selected(), s("cd"));
    // With Shift the selection takes in both delimiters, offsets 3 to 10.
    QTest::mouseDClick(ctrl.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(0, 5));
    EXPECT_EQ(selected(), s("<cd ef>"));
    ctrl.SelectSpan(5);
    EXPECT_EQ(selected(), s("<cd ef>"));
}

TEST_F(Mouse, DragSelectsAndScrollsOnTheTimer) {
    QStringList lines;
    for (int i = 0; i < 100; ++i) lines << QStringLiteral("line %1").arg(i);
    start(lines.join(s("\r\n")), 0, 0);
    click(0, 0);
    QTest::mousePress(ctrl.viewport(), Qt::LeftButton, Qt::NoModifier, at(1, 2));
    // During a drag Qt reports no button as the cause of a move and the left one as held, so the
    // event is built with exactly that pair.
    QMouseEvent move(QEvent::MouseMove, QPointF(at(3, 2)), ctrl.viewport()->mapToGlobal(QPointF(at(3, 2))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ctrl.viewport(), &move);
    EXPECT_EQ(selected(), s("ne 1\r\nline 2\r\nli"));
    // Two pixels above the lower edge is still inside the viewport, yet near enough to it to
    // scroll.
    const QPoint below(10, ctrl.viewport()->height() - 2);
    QMouseEvent drag(QEvent::MouseMove, QPointF(below), ctrl.viewport()->mapToGlobal(QPointF(below)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ctrl.viewport(), &drag);
    const int first = ctrl.firstVisibleLine();
    // The move itself scrolls one line; each of the two ticks below adds one more, giving 3.
    EXPECT_EQ(first, 1);
    ctrl.TimerTick();
    ctrl.TimerTick();
    EXPECT_EQ(ctrl.firstVisibleLine(), 3);
    EXPECT_GT(ctrl.selectionEnd().line, 3);
    QTest::mouseRelease(ctrl.viewport(), Qt::LeftButton, Qt::NoModifier, below);
    ctrl.TimerTick();
    EXPECT_EQ(ctrl.firstVisibleLine(), 3);  // released: no more scrolling
}

TEST_F(Mouse, RightPressMovesTheCursorWithoutCursorMove) {
    start(s("abc\r\ndef"), 0, 0);
    QTest::mousePress(ctrl.viewport(), Qt::RightButton, Qt::NoModifier, at(1, 1));
    // The press alone is sent, so there is no MouseUp2. The caret still moves, which is why it is
    // checked separately from the signals.
    EXPECT_EQ(events, (QStringList{s("MouseDown2"), s("Click")}));
    EXPECT_EQ(caret(), std::make_pair(1, 1));
}

TEST_F(Mouse, SelectAllAndSelectionProperties) {
    start(s("ab\r\n\tcd"), 1, 1);
    ctrl.SelectAll();
    EXPECT_EQ(ctrl.SelStart(), 0);
    // Two characters, two for the line break, then the tab and two more: 7.
    EXPECT_EQ(ctrl.SelLength(), 7);
    EXPECT_EQ(ctrl.SelText(), s("ab\r\n\tcd"));
    ctrl.setSelStart(4);  // inside the tab
    EXPECT_FALSE(ctrl.hasSelection());
    // Caret columns start after the leading tabs, so position 4, before the tab, has no column of
    // its own and goes to column 0. That is position 5, as the next check shows.
    EXPECT_EQ(caret(), std::make_pair(1, 0));
    EXPECT_EQ(ctrl.SelStart(), 5);
    ctrl.setSelLength(0);
    EXPECT_FALSE(ctrl.hasSelection());
}

TEST_F(Mouse, HighlightScrollsWithoutMovingTheCursor) {
    QStringList lines;
    for (int i = 0; i < 200; ++i) lines << QStringLiteral("row %1").arg(i);
    start(lines.join(s("\r\n")), 0, 0);
    ctrl.Highlight(ctrl.GetLinePosition(150), 3, 0x00FF00);
    EXPECT_GT(ctrl.firstVisibleLine(), 100);
    EXPECT_EQ(caret(), std::make_pair(0, 0));
    EXPECT_EQ(ctrl.styles().highlightColor(), 0x00FF00u);
    ctrl.Highlight(10, 0, 0);  // length 0 removes it
    // Rendering the control runs the paint code once with the highlight removed.
    ctrl.grab();
}

TEST_F(Mouse, CursorPositionMembers) {
    start(s("abc\r\ndef"), 0, 0);
    ctrl.SetCursorPos(ctrl.charWidth() * 2 + 1, ctrl.lineHeight() * 50);  // below the last line
    // The line is held to the last one, and the odd pixel in x is rounded away to column 2.
    EXPECT_EQ(caret(), std::make_pair(1, 2));
    // GetCursorLine() counts from 1, while caret() counts from 0.
    EXPECT_EQ(ctrl.GetCursorLine(), 2);
    std::int16_t x = 0, y = 0;
    ctrl.GetCursorPos(x, y);
    EXPECT_EQ(x, ctrl.charWidth() * 2);
    EXPECT_EQ(y, ctrl.lineHeight());
    // Moving the caret by a call raises none of the recorded signals.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(Mouse, CursorInfoGivesTheSpanAndKeyword) {
    auto tag = ctrl.DefineCustomSpan(s("<"), s(">"));
    tag->CreateKeywordSet()->AddKeyword(s("table"));
    start(s("x <table>"), 0, 4);
    std::shared_ptr<quilltext::CSpan> span;
    std::shared_ptr<quilltext::CKeyword> keyword;
    ctrl.GetCursorInfo(span, keyword);
    EXPECT_EQ(span, tag);
    ASSERT_TRUE(keyword);
    EXPECT_EQ(keyword->Name(), s("table"));
    place(0, 0);
    // Both variables still hold the results for the tag, so this also shows that the keyword is
    // reset to null where there is none.
    ctrl.GetCursorInfo(span, keyword);
    EXPECT_EQ(span, ctrl.GetDefaultSpan());
    EXPECT_FALSE(keyword);
}

}  // namespace
