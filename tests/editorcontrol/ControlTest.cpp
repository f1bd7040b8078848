// The control: its interface by member and by dispatch id, persistence, and the window's
// metrics, scrolling, caret, painting and timer.
#include "editorcontrol/CCompletionList.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "editorcontrol/CSpan.h"
#include "editorcontrol/CTextLine.h"
#include "editorcontrol/QuilltextDispatch.h"
#include "platform/automation/PropertyBag.h"
#include "platform/ui/Error.h"

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace quilltext;
using automation::Invoke;
using automation::Variant;

namespace {

// The arguments arrive as a copy, so anything invoke writes back into them is lost to the caller;
// a test that reads output arguments has to call invoke itself.
Variant call(automation::IDispatchById& o, int id, std::vector<Variant> args = {}, Invoke kind = Invoke::Method) {
    return o.invoke(id, kind, args);
}

QString lines(int n) {
    QStringList out;
    for (int i = 0; i < n; ++i) out << QStringLiteral("line %1").arg(i);
    return out.join(QStringLiteral("\r\n"));
}

// Each test gets a fresh control that has been sized and then painted once, so charWidth(),
// lineHeight() and the visible counts can be used from the first statement on.
class Control : public ::testing::Test {
protected:
    Control() {
        ctrl.resize(400, 300);
        ctrl.grab();  // the first paint measures the font
    }
    CQuilltextCtrl ctrl;
};

// The cursor line is reported from 1, while buffer().lineAt() counts from 0. The text ends without
// a line break after its tenth line.
TEST_F(Control, StartsWithTenLines) {
    EXPECT_EQ(ctrl.buffer().count(), 10);
    EXPECT_TRUE(ctrl.Text().startsWith(QStringLiteral("Quilltext ActiveX control. Line 1.\r\n")));
    EXPECT_TRUE(ctrl.Text().endsWith(QStringLiteral("Line 10.")));
    EXPECT_EQ(ctrl.GetCursorLine(), 1);
    EXPECT_FALSE(ctrl.isModified());
    EXPECT_EQ(ctrl.GetDefaultSpan()->Name(), QStringLiteral("Default Span"));
}

// One break at the very end of the text that is set does not come back from Text() and makes no
// extra line.
TEST_F(Control, TextAndLinePositions) {
    ctrl.setText(QStringLiteral("\t\tab\r\ncd\r\n"));
    EXPECT_EQ(ctrl.Text(), QStringLiteral("\t\tab\r\ncd"));
    EXPECT_TRUE(ctrl.isModified());
    EXPECT_EQ(ctrl.GetLinePosition(0), -1);
    EXPECT_EQ(ctrl.GetLinePosition(1), 2);
    EXPECT_EQ(ctrl.GetLinePosition(2), 6);
    EXPECT_EQ(ctrl.GetLinePosition(3), -1);
    // An empty text still leaves one line in the buffer, so the line count is 1 and not 0.
    ctrl.setText(QString());
    EXPECT_EQ(ctrl.buffer().count(), 1);
    EXPECT_EQ(ctrl.Text(), QString());
}

// The number in a name is the span's slot, counted over all kinds together: quoted takes 1, line
// takes 2, attribute value takes 3. The default span is not part of this count.
TEST_F(Control, DefinedSpansAreNamedByTheirSlot) {
    EXPECT_EQ(ctrl.DefineQuotedSpan(QStringLiteral("\""))->Name(), QStringLiteral("QuotedSpan #1"));
    EXPECT_EQ(ctrl.DefineLineSpan(QStringLiteral("//"))->EndDelimiter(), QStringLiteral("\r\n"));
    EXPECT_EQ(ctrl.DefineAttrValueSpan(QStringLiteral("'"))->Name(), QStringLiteral("AttrValueSpan #3"));
    std::shared_ptr<CSpan> last;
    // Three slots are taken already, so this fills 4 to 63 and leaves none free for the next
    // definition.
    for (int i = 4; i <= 63; ++i) last = ctrl.DefineCustomSpan(QStringLiteral("<"), QStringLiteral(">"));
    EXPECT_EQ(last->Name(), QStringLiteral("CustomSpan #63"));
    try {
        ctrl.DefineQuotedSpan(QStringLiteral("'"));
        // Without this the test would pass when nothing is thrown, as the checks on the error
        // stand in the handler only.
        FAIL() << "a 64th span";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 1);
        EXPECT_EQ(e.description(), QStringLiteral("Too many Spans defined"));
    }
    // A reset frees the slots, so numbering starts again at 1.
    ctrl.ResetSpans();
    EXPECT_EQ(ctrl.DefineCustomSpan(QStringLiteral("<"), QStringLiteral(">"))->Name(), QStringLiteral("CustomSpan #1"));
}

// Puts each property by its dispatch id and reads it back, then checks what the values do
// together. The later checks rely on the values left by the table, such as 8 under id 4 for the
// tab spacing.
TEST_F(Control, PropertiesAndTheirEffects) {
    struct Case { int id; Variant value; };
    const Case cases[] = {
        {1, std::int16_t(200)}, {2, true}, {3, std::int32_t(0x00FF00)}, {4, std::int16_t(8)}, {5, false},
        {6, std::int16_t(15)}, {7, false}, {-501, std::int32_t(0x00FFFF)}, {-513, std::int32_t(0x0000FF)}, {-514, false},
        {8, std::int32_t(3)}, {9, std::int32_t(2)},
    };
    auto d = ctrl.dispatch();
    for (const auto& c : cases) {
        // Cleared before every put, so the check below shows that this very property marks the
        // control as modified, not an earlier one.
        ctrl.setModified(false);
        call(*d, c.id, {c.value}, Invoke::Put);
        EXPECT_TRUE(ctrl.isModified()) << c.id;
        // Compared as text, so the type held by the returned variant need not match the one that
        // was put.
        EXPECT_EQ(automation::toString(call(*d, c.id, {}, Invoke::Get)), automation::toString(c.value)) << c.id;
    }
    // Both colours are stored, and the lock decides which one shows: 0x00FF00 from id 3 while
    // Locked, 0x00FFFF from id -501 once it is released.
    EXPECT_EQ(ctrl.styles().backColor(), 0x00FF00u);  // Locked: the lock colour
    ctrl.setLocked(false);
    EXPECT_EQ(ctrl.styles().backColor(), 0x00FFFFu);
    ctrl.setLockColor(0x123456);  // not Locked: no effect
    EXPECT_EQ(ctrl.styles().backColor(), 0x00FFFFu);
    EXPECT_EQ(ctrl.GetDefaultSpan()->TextColor(), 0x0000FFu);
    // The font size was changed by the table, so another paint has to measure the new font before
    // the metrics are compared.
    ctrl.grab();
    EXPECT_EQ(ctrl.lineHeight(), QFontMetrics(ctrl.styles().font(0)).height() + 1);
    EXPECT_EQ(ctrl.styles().tabWidth(), 8 * ctrl.charWidth());
    // A spacing of 0 counts as 1, so a tab stays one character wide and does not shrink to
    // nothing.
    ctrl.setTabSpacing(0);
    EXPECT_EQ(ctrl.styles().tabWidth(), ctrl.charWidth());
}

// Properties that still have their default value are left out of the bag, so an untouched control
// writes only its two extents.
TEST_F(Control, Persistence) {
    automation::PropertyBag bag;
    ctrl.WriteProperties(bag);
    EXPECT_EQ(bag.names(), (std::vector<QString>{QStringLiteral("_ExtentX"), QStringLiteral("_ExtentY")}));

    automation::PropertyBag stored;
    // Written in lower case on purpose of the check below: Locked() has to become true, so names
    // are matched without regard to case.
    stored.WriteProperty(QStringLiteral("locked"), true);
    stored.WriteProperty(QStringLiteral("FontSize"), 20);
    stored.WriteProperty(QStringLiteral("TabSpacing"), 2);
    stored.WriteProperty(QStringLiteral("ForeColor"), 0xFF0000);
    stored.WriteProperty(QStringLiteral("LockColor"), 0x101010);
    stored.WriteProperty(QStringLiteral("TabArrows"), false);
    CQuilltextCtrl other;
    other.ReadProperties(stored);
    EXPECT_TRUE(other.Locked());
    EXPECT_EQ(other.FontSize(), 20);
    EXPECT_EQ(other.GetDefaultSpan()->TextColor(), 0xFF0000u);
    EXPECT_EQ(other.styles().backColor(), 0x101010u);
    EXPECT_FALSE(other.styles().tabArrows());
    // This control was never painted, so the font size must reach the styles from ReadProperties
    // itself.
    EXPECT_EQ(other.styles().font(0).pixelSize(), 20);

    automation::PropertyBag written;
    other.WriteProperties(written);
    // The second argument is the fallback for a missing name. It differs from the expected value,
    // so only a property really written can pass.
    EXPECT_EQ(written.readInt16(QStringLiteral("FontSize"), 0), 20);
    EXPECT_EQ(written.readColor(QStringLiteral("LockColor"), 0), 0x101010u);
    // The lock colour is what shows, yet BackColor itself is still at its default and therefore is
    // not written.
    EXPECT_FALSE(written.contains(QStringLiteral("BackColor")));
}

// Calls the methods through their ids, as a host does, and checks the results against the
// control's own members where there are any.
TEST_F(Control, DispatchMethods) {
    auto d = ctrl.dispatch();
    auto span = std::dynamic_pointer_cast<CSpan>(automation::toObject(call(*d, 21, {QStringLiteral("<"), QStringLiteral(">")})));
    ASSERT_NE(span, nullptr);
    EXPECT_NE(automation::toObject(call(*d, 22, {QStringLiteral("'")})), nullptr);
    EXPECT_NE(automation::toObject(call(*d, 23, {QStringLiteral("//")})), nullptr);
    EXPECT_NE(automation::toObject(call(*d, 30, {QStringLiteral("\"")})), nullptr);
    EXPECT_EQ(automation::toObject(call(*d, 11)), std::static_pointer_cast<automation::IDispatchById>(ctrl.GetDefaultSpan()));
    // The variant holds objects as pointers to IDispatchById, so the span has to be cast to that
    // type first.
    call(*d, 32, {std::static_pointer_cast<automation::IDispatchById>(span)});
    EXPECT_EQ(ctrl.GetDefaultSpan(), span);
    call(*d, 33);
    EXPECT_NE(ctrl.GetDefaultSpan(), span);
    EXPECT_EQ(automation::toInt32(call(*d, 27, {std::int32_t(2)})), 36);
    EXPECT_EQ(automation::toInt32(call(*d, 28)), 1);
    // Preset to -1, so that the zeros below can only come from the call. It goes to invoke
    // directly because the call helper would drop the values written back.
    std::vector<Variant> out{std::int16_t(-1), std::int16_t(-1)};
    d->invoke(29, Invoke::Method, out);
    EXPECT_EQ(automation::toInt16(out[0]), 0);
    EXPECT_EQ(automation::toInt16(out[1]), 0);
    EXPECT_EQ(automation::toInt16(call(*d, 31)), ctrl.visibleColumns());
    // The result is a variant that holds a null object, which differs from a variant without an
    // object; both checks are needed to tell them apart.
    const Variant internal = call(*d, 36);  // Nothing
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<automation::IDispatchById>>(internal));
    EXPECT_EQ(automation::toObject(internal), nullptr);
    call(*d, 25);
    call(*d, -550);
    call(*d, 18);
    // The default span is counted too, so 1 means that none of the defined spans is left.
    EXPECT_EQ(ctrl.styles().spanCount(), 1);
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::red);
    EXPECT_EQ(automation::toInt32(call(*d, 26, {icon, std::int32_t(0xFF)})), 1);

    // Two different failures: an argument that is no object is a type mismatch, while an object
    // that is not a control gets past the conversion and is refused with error 1.
    try {
        call(*d, 35, {QStringLiteral("not a control")});
        FAIL() << "UseSpansFrom with a text";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::err::TypeMismatch);
    }
    try {
        call(*d, 35, {std::static_pointer_cast<automation::IDispatchById>(span)});
        FAIL() << "UseSpansFrom with a span";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 1);
        EXPECT_EQ(e.description(), QStringLiteral("Invalid parameter"));
    }
}

// After the link both controls use one set of spans, so a change to a span made through one has to
// reach the text of the other.
TEST_F(Control, LinkedControlsShareSpansAndRelexTogether) {
    CQuilltextCtrl linked;
    auto span = ctrl.DefineCustomSpan(QStringLiteral("<"), QStringLiteral(">"));
    call(*linked.dispatch(), 35, {ctrl.dispatch()});
    EXPECT_EQ(linked.styles().spanCount(), 2);
    linked.setText(QStringLiteral("<a>"));
    ctrl.setText(QStringLiteral("<b>"));
    // Both lines are lexed first; otherwise the checks after the colour change would hold without
    // any effect of that change.
    linked.buffer().first()->Lex();
    ctrl.buffer().first()->Lex();
    ctrl.grab();
    linked.grab();
    span->setTextColor(0xFF);
    EXPECT_FALSE(ctrl.buffer().first()->lexed());
    EXPECT_FALSE(linked.buffer().first()->lexed());
}

// The steps build on each other, each starting from the position the one before it left.
TEST_F(Control, ScrollingAndVisibility) {
    ctrl.setText(lines(100));
    const int visible = ctrl.visibleLines();
    // Keeps the page step, visible - 2, at 3 or more, so that a page and a line remain distinct
    // moves.
    ASSERT_GT(visible, 4);
    ctrl.VScroll(CQuilltextCtrl::ScrollCode::PageDown);
    EXPECT_EQ(ctrl.firstVisibleLine(), visible - 2);
    ctrl.VScroll(CQuilltextCtrl::ScrollCode::LineUp);
    EXPECT_EQ(ctrl.firstVisibleLine(), visible - 3);
    // The thumb goes straight to the line it names, even beyond the last full page.
    ctrl.VScroll(CQuilltextCtrl::ScrollCode::ThumbTrack, 99);
    EXPECT_EQ(ctrl.firstVisibleLine(), 99);
    ctrl.VScroll(CQuilltextCtrl::ScrollCode::LineDown);  // at most line count − visible lines
    EXPECT_EQ(ctrl.firstVisibleLine(), 99);
    ctrl.VScroll(CQuilltextCtrl::ScrollCode::ThumbTrack, 50);
    EXPECT_TRUE(ctrl.EnsureVisible(TextPosition{3, 0, ctrl.buffer().lineAt(3)}, 3));
    EXPECT_EQ(ctrl.firstVisibleLine(), 0);
    EXPECT_FALSE(ctrl.EnsureVisible(TextPosition{2, 0, ctrl.buffer().lineAt(2)}, 3));
    ctrl.setCursor(TextPosition{1, 2, ctrl.buffer().lineAt(1)});
    ctrl.PlaceCaret(ctrl.cursor());
    EXPECT_EQ(ctrl.caretPos(), QPoint(2 * ctrl.charWidth(), ctrl.lineHeight()));
    EXPECT_EQ(ctrl.GetCursorLine(), 2);

    ctrl.setHScrollRange(3);
    for (int i = 0; i < 5; ++i) ctrl.HScroll(CQuilltextCtrl::ScrollCode::LineDown);  // the arrow passes the range
    EXPECT_EQ(ctrl.firstVisibleColumn(), 5);
    ctrl.HScroll(CQuilltextCtrl::ScrollCode::ThumbTrack, 0);
    ctrl.HScroll(CQuilltextCtrl::ScrollCode::PageDown);  // a page stops at it
    EXPECT_EQ(ctrl.firstVisibleColumn(), 3);
    ctrl.HScroll(CQuilltextCtrl::ScrollCode::PageUp);
    EXPECT_EQ(ctrl.firstVisibleColumn(), 0);
}

// The page step is the visible lines less two, but at least 1: 10 lines give 8, while 2 and 1
// would give 0 and -1 and still move by one line.
TEST(ControlPages, PageIsVisibleLinesLessTwo) {
    for (const auto& [height, page] : std::vector<std::pair<int, int>>{{10, 8}, {2, 1}, {1, 1}}) {
        CQuilltextCtrl ctrl;
        ctrl.setText(lines(100));
        ctrl.resize(300, 300);
        ctrl.grab();
        // What the control needs around its viewport. Adding it to a multiple of the line height
        // makes exactly that many lines fit, which needs the paint above to have measured the
        // font.
        const int frame = ctrl.height() - ctrl.viewport()->height();
        ctrl.resize(300, frame + height * ctrl.lineHeight());
        ctrl.grab();
        ASSERT_EQ(ctrl.visibleLines(), height);
        ctrl.VScroll(CQuilltextCtrl::ScrollCode::PageDown);
        EXPECT_EQ(ctrl.firstVisibleLine(), page) << height;
    }
}

// PositionFromPoint returns the text position and also moves the point it is given to where that
// position is drawn.
TEST_F(Control, PointToPosition) {
    ctrl.setText(QStringLiteral("abc\r\n\tx\r\nlast"));
    const int w = ctrl.charWidth();
    const int h = ctrl.lineHeight();
    struct Case { QPoint in; int line, offset; QPoint snapped; };
    // Points outside the text are brought to the nearest line or line end: x = 99 widths on "last"
    // gives offset 4, and a y above or below the text gives the first or last line.
    const Case cases[] = {
        {{w + 1, 1}, 0, 1, {w, 0}},
        {{w / 2 + 1, h + 1}, 1, 0, {4 * w, h}},      // inside the leading tab
        {{99 * w, 2 * h + 2}, 2, 4, {4 * w, 2 * h}},
        {{0, 40 * h}, 2, 0, {0, 2 * h}},            // below the last line
        {{0, -3 * h}, 0, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        // A copy, because the call overwrites its argument and the messages below still need the
        // original point.
        QPoint p = c.in;
        const TextPosition pos = ctrl.PositionFromPoint(p);
        EXPECT_EQ(pos.line, c.line) << c.in.x() << "," << c.in.y();
        EXPECT_EQ(pos.offset, c.offset) << c.in.x() << "," << c.in.y();
        EXPECT_EQ(p, c.snapped) << c.in.x() << "," << c.in.y();
    }
}

TEST_F(Control, PaintingColoursSpansAndKeywordsLazily) {
    auto comment = ctrl.DefineCustomSpan(QStringLiteral("/*"), QStringLiteral("*/"));
    comment->setTextColor(0x0000FF);  // red
    auto words = ctrl.GetDefaultSpan()->CreateKeywordSet();
    words->setTextColor(0xFF0000);  // blue
    words->AddKeyword(QStringLiteral("WWWW"));
    // The comment is never closed, so its state has to be carried from line to line, and 2000
    // lines leave most of the text far below the view.
    ctrl.setText(QStringLiteral("WWWW /*\r\n") + lines(2000));
    const QImage image = ctrl.grab().toImage();
    // The image shows the whole control, frame included, so viewport coordinates must be shifted
    // by this origin.
    const QPoint origin = ctrl.viewport()->mapTo(&ctrl, QPoint(0, 0));
    // Looks for one pixel near the colour in the first 40 cells of a row. The three channel
    // differences are added up: (40, 40, 255) is 80 away from blue and counts, (64, 64, 255) is
    // 128 away and does not.
    auto rowHas = [&](int row, QColor c) {
        for (int x = 0; x < 40 * ctrl.charWidth(); ++x)
            for (int y = row * ctrl.lineHeight(); y < (row + 1) * ctrl.lineHeight(); ++y)
                if (const QColor p = image.pixelColor(origin + QPoint(x, y));  // glyph edges are smoothed
                    std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < 90)
                    return true;
        return false;
    };
    EXPECT_TRUE(rowHas(0, Qt::blue));
    EXPECT_TRUE(rowHas(0, Qt::red));
    EXPECT_TRUE(rowHas(3, Qt::red));  // the open comment reaches the following lines
    EXPECT_FALSE(rowHas(3, Qt::blue));
    // Only the rows shown were lexed.
    EXPECT_FALSE(ctrl.buffer().lineAt(1500)->lexed());
    EXPECT_FALSE(ctrl.buffer().lineAt(1500)->entryStateValid());
}

// The delay is counted in ticks, and the test makes them by hand, so it does not depend on the
// clock: after OpenCompletion(2) the first tick shows nothing and the second opens the list.
TEST_F(Control, TimerOpensTheCompletionList) {
    auto tag = ctrl.DefineCustomSpan(QStringLiteral("<"), QStringLiteral(">"));
    tag->CreateConstraintKeywordSet()->AddKeyword(QStringLiteral("table"));
    ctrl.setText(QStringLiteral("<"));
    // The cursor stands right behind the "<", inside the span whose constraint set supplies the
    // list.
    ctrl.setCursor(TextPosition{0, 1, ctrl.buffer().first()});
    ctrl.OpenCompletion(2);
    ctrl.TimerTick();
    EXPECT_FALSE(ctrl.completionList().listVisible());
    ctrl.TimerTick();
    EXPECT_TRUE(ctrl.completionList().listVisible());
    QString name;
    EXPECT_NE(ctrl.completionList().GetSelected(name), nullptr);  // one item, nothing typed
    EXPECT_EQ(name, QStringLiteral("table"));
    ctrl.setLocked(true);  // hides it
    EXPECT_FALSE(ctrl.completionList().listVisible());
    EXPECT_EQ(ctrl.completionDelay(), 0);
}

}  // namespace
