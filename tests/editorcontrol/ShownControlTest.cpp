// The control in a shown window, driven by key and mouse events through the window system:
// scrolling at Enter, undo of a join, the pointing hand, the completion list's order, width
// and double-click, and paired tags accepted as lines.
#define QTEST_QPA_MOUSE_HANDLING
#include "EditorFixture.h"

#include "editorcontrol/CCompletionList.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CSpan.h"

#include <QScrollBar>

using namespace editortest;

namespace {

QString s(const char* t) { return QString::fromLatin1(t); }

class Shown : public Editor {
protected:
    Shown() {
        ctrl.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ctrl));
        ctrl.activateWindow();
        ctrl.setFocus();
        // A press or double-click sent straight to a widget leaves the test library's button held.
        for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            QTest::mouseRelease(window(), b, Qt::NoModifier, QPoint(1, 1));
        QObject::connect(&ctrl, &quilltext::CQuilltextCtrl::KeyDown, [this](platform::ui::KeyArgs&) { ++keyDowns; });
        QObject::connect(&ctrl, &quilltext::CQuilltextCtrl::KeyPress,
                         [this](platform::ui::KeyAsciiArgs& a) { chars << a.KeyAscii; });
    }
    QWindow* window() { return ctrl.window()->windowHandle(); }
    QPoint inWindow(QPoint viewportPoint) { return ctrl.viewport()->mapTo(ctrl.window(), viewportPoint); }
    QPoint pointOf(int line, int offset) {
        return QPoint(ctrl.buffer().lineAt(line)->XFromOffset(offset) + 1,
                      (line - ctrl.firstVisibleLine()) * ctrl.lineHeight() + ctrl.lineHeight() / 2);
    }
    int keyDowns = 0;
    QList<int> chars;
};

TEST_F(Shown, EnterOnTheBottomRowScrollsOneLine) {
    QStringList lines;
    for (int i = 0; i < 60; ++i) lines << QStringLiteral("line %1").arg(i);
    const int bottom = ctrl.visibleLines() - 1;
    start(lines.join(s("\r\n")), bottom, 4);
    run({K(Qt::Key_Return)});
    EXPECT_EQ(ctrl.firstVisibleLine(), 1);
    EXPECT_EQ(caret(), std::make_pair(bottom + 1, 0));
    EXPECT_EQ(ctrl.caretPos().y(), bottom * ctrl.lineHeight());  // the caret stays on the bottom row
}

TEST_F(Shown, UndoOfDeleteAtAnEmptyIndentedLineKeepsBothIndents) {
    struct Case { const char* text; const char* joined; };
    const Case cases[] = {
        {"\t\t\r\n\tfoo", "\tfoo"},    // more tabs above than below
        {"\t\r\n\t\tfoo", "\t\tfoo"},  // fewer
        {"\r\n\tfoo", "\tfoo"},        // none above
        {"ab\r\n\tfoo", "abfoo"},      // a line with text keeps its own, the lower line's come back
    };
    for (const auto& c : cases) {
        start(s(c.text), 0, ctrl.buffer().first()->length());
        run({K(Qt::Key_Delete)});
        EXPECT_EQ(ctrl.Text(), s(c.joined)) << c.text;
        run({K(Qt::Key_Z, Ctrl)});
        EXPECT_EQ(ctrl.Text(), s(c.text)) << c.text;
        run({K(Qt::Key_Z, Ctrl)});  // and the swapped record does the join again
        EXPECT_EQ(ctrl.Text(), s(c.joined)) << c.text;
    }
}

TEST_F(Shown, CtrlShowsTheHandOverAHyperlink) {
    auto links = ctrl.GetDefaultSpan()->CreateKeywordSet();
    links->AddKeyword(s("target"));
    links->setHyperlinked(true);
    start(s("a target here"), 0, 0);
    ctrl.grab();
    const QPoint over = inWindow(pointOf(0, 4));
    // A move elsewhere first: the window system passes on no move to where the pointer is.
    QTest::mouseEvent(QTest::MouseMove, window(), Qt::NoButton, Qt::NoModifier, over + QPoint(3, 40));
    QTest::mouseEvent(QTest::MouseMove, window(), Qt::NoButton, Qt::ControlModifier, over);
    EXPECT_EQ(ctrl.viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseEvent(QTest::MouseMove, window(), Qt::NoButton, Qt::ControlModifier, inWindow(pointOf(0, 11)));
    EXPECT_EQ(ctrl.viewport()->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseEvent(QTest::MouseMove, window(), Qt::NoButton, Qt::ControlModifier, over);
    QTest::mouseEvent(QTest::MouseMove, window(), Qt::NoButton, Qt::NoModifier, over + QPoint(1, 0));
    EXPECT_EQ(ctrl.viewport()->cursor().shape(), Qt::IBeamCursor);  // without Ctrl
}

class ShownCompletion : public Shown {
protected:
    ShownCompletion() {
        auto tag = ctrl.DefineCustomSpan(s("<"), s(">"));
        tags = tag->CreateConstraintKeywordSet();
        for (const char* n : {"TD", "tr", "table", "TH", "body", "Br", "div", "em", "form", "h1", "img", "li"})
            tags->AddKeyword(s(n));
        tags->AddKeywordPair(s("ul"), s("/ul"));
    }
    QStringList rows() const {
        QStringList out;
        const auto& list = ctrl.completionList();
        for (int i = 0; i < list.itemCount(); ++i) out << list.nameAt(i);
        return out;
    }
    QString chosen() const {
        QString name;
        return ctrl.completionList().GetSelected(name) ? name : s("<none>");
    }
    std::shared_ptr<quilltext::CKeywordSet> tags;
};

TEST_F(ShownCompletion, TheListSortsWithoutRegardToCase) {
    start(s(""), 0, 0);
    run({T(s("<"))});
    ASSERT_TRUE(ctrl.completionList().listVisible());
    EXPECT_EQ(rows(), (QStringList{"/ul", "body", "Br", "div", "em", "form", "h1", "img", "li", "table", "TD", "TH", "tr",
                                   "ul"}));
    run({T(s("t"))});
    EXPECT_EQ(chosen(), s("table"));
    run({T(s("d"))});
    EXPECT_EQ(chosen(), s("TD"));
}

TEST_F(ShownCompletion, TheListIsWideEnoughForItsRows) {
    start(s(""), 0, 0);
    run({T(s("<"))});
    auto& list = ctrl.completionList();
    ASSERT_TRUE(list.listVisible());
    QApplication::processEvents();
    EXPECT_TRUE(list.verticalScrollBar()->isVisible());  // 13 rows, 8 shown
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
}

TEST_F(ShownCompletion, ADoubleClickSendsTheEnterCharacterAlone) {
    start(s(""), 0, 0);
    run({T(s("<di"))});
    auto& list = ctrl.completionList();
    ASSERT_EQ(chosen(), s("div"));
    keyDowns = 0;
    chars.clear();
    const int before = changes;
    ASSERT_GE(list.currentRow(), 0);
    const QPoint at = list.viewport()->mapTo(ctrl.window(), list.rowRect(list.currentRow()).center());
    QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(ctrl.Text(), s("<div>"));
    EXPECT_EQ(keyDowns, 0);
    EXPECT_EQ(chars, QList<int>{13});
    EXPECT_EQ(changes, before + 1);
}

TEST_F(ShownCompletion, APairedTagIsAcceptedAsLines) {
    start(s("x"), 0, 1);
    run({T(s(" <u")), K(Qt::Key_Return)});
    EXPECT_EQ(ctrl.Text(), s("x <ul>\r\n</ul>"));
    ASSERT_EQ(ctrl.buffer().count(), 2);
    for (auto* line = ctrl.buffer().first(); line; line = line->next()) {
        EXPECT_FALSE(line->text().contains(QLatin1Char('\r')));
        EXPECT_FALSE(line->text().contains(QLatin1Char('\n')));
    }
    EXPECT_EQ(caret(), std::make_pair(1, 5));
    // The closing tag is lexed as a tag of its own line.
    ctrl.grab();
    ASSERT_FALSE(ctrl.buffer().lineAt(1)->markers().empty());
    EXPECT_EQ(ctrl.buffer().lineAt(1)->markers().front().position, 0);
}

}  // namespace

namespace {

TEST_F(Shown, LinesBeyondAsciiAreMeasuredAsDrawn) {
    // A combining accent, a character beyond the basic plane, one from a fallback font, a tab.
    const QString text = QStringLiteral("a\u00e9\u0301b") + QString::fromUcs4(U"\U0001D11E") + QStringLiteral("c\u6f22d\te");
    start(QStringLiteral("\t") + text + QStringLiteral("\r\nplain"), 0, 0);
    const quilltext::CTextLine& line = *ctrl.buffer().first();
    const QFontMetrics fm(ctrl.styles().font(0));
    const int t = ctrl.styles().tabWidth();
    const int boundaries[] = {0, 1, 3, 4, 6, 7, 8, 9};
    for (const int n : boundaries) {
        EXPECT_NEAR(line.XFromOffset(n), t + fm.horizontalAdvance(text.left(n)), 1) << n;
        QPoint p(line.XFromOffset(n), ctrl.lineHeight() / 2);
        const quilltext::TextPosition at = ctrl.PositionFromPoint(p);
        EXPECT_EQ(at.offset, n) << n;
        EXPECT_EQ(p.x(), line.XFromOffset(n)) << n;
    }
    // The tab reaches to the next tab stop after the measured text.
    const int beforeTab = line.XFromOffset(9);
    EXPECT_EQ(line.XFromOffset(10), (beforeTab / t + 1) * t);
    // The caret follows the measured text, plain lines keep their fixed cells.
    place(0, 7);
    EXPECT_EQ(ctrl.caretPos().x(), line.XFromOffset(7));
    const quilltext::CTextLine& plain = *ctrl.buffer().lineAt(1);
    EXPECT_TRUE(plain.isPlain());
    EXPECT_FALSE(line.isPlain());
    EXPECT_EQ(plain.XFromOffset(4), 4 * ctrl.charWidth());
    // The selection is inverted over the measured cells of what it holds.
    ctrl.setSelStart(1 + 6);  // after the leading tab: the c
    ctrl.setSelLength(1);
    const QImage shot = ctrl.viewport()->grab().toImage();
    ctrl.setSelLength(0);
    const QImage plainShot = ctrl.viewport()->grab().toImage();
    const int y = ctrl.lineHeight() / 2;
    for (int x = 0; x < shot.width(); ++x) {
        const bool inside = x >= line.XFromOffset(6) && x < line.XFromOffset(7);
        EXPECT_EQ(shot.pixel(x, y) != plainShot.pixel(x, y), inside) << x;
    }
}

}  // namespace
