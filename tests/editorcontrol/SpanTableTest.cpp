// The span table: 64 slots, nesting lists, the stand-in default span and shared tables.
#include "LexFixture.h"

#include "editorcontrol/ISpanChangeReceiver.h"

using namespace quilltext;

namespace {

// Both callbacks feed one counter, so a test learns that the owner was told and how often, not
// which kind of change it was.
struct Receiver : ISpanChangeReceiver {
    int calls = 0;
    void SpanChanged(CSpan&) override { ++calls; }
    void KeywordChanged(CSpan&, const QString&) override { ++calls; }
};

std::vector<CSpan*> allowed(const CSpan& s) { return s.allowedSpans(); }

TEST(SpanTable, SixtyThreeSpansFit) {
    CEditorStyles styles;
    std::vector<std::shared_ptr<CSpan>> spans;
    for (int i = 1; i <= 63; ++i) {
        spans.push_back(CSpan::Create(SpanKind::Custom, QStringLiteral("<"), QStringLiteral(">")));
        // The default span holds slot 0, so the first span added gets index 1 and the last of the
        // 63 gets index 63.
        EXPECT_EQ(styles.AddSpan(spans.back()), i);
    }
    auto extra = CSpan::Create(SpanKind::Custom, QStringLiteral("<"), QStringLiteral(">"));
    // With all 64 slots taken the call answers -1, and the count checked next stays at 64.
    EXPECT_EQ(styles.AddSpan(extra), -1);
    EXPECT_EQ(styles.spanCount(), 64);
    EXPECT_EQ(allowed(*styles.GetDefaultSpan()).size(), 63u);
    // The list of the last span includes that span itself, which is why it has 63 entries and not
    // 62.
    EXPECT_EQ(allowed(*spans.back()).size(), 63u);
}

TEST(SpanTable, NewSpansNestEverywhereInDefinitionOrder) {
    CEditorStyles styles;
    auto a = CSpan::Create(SpanKind::Custom, QStringLiteral("a"), QStringLiteral("a"));
    auto b = CSpan::Create(SpanKind::Custom, QStringLiteral("b"), QStringLiteral("b"));
    styles.AddSpan(a);
    styles.AddSpan(b);
    EXPECT_EQ(allowed(*styles.GetDefaultSpan()), (std::vector<CSpan*>{a.get(), b.get()}));
    EXPECT_EQ(allowed(*a), (std::vector<CSpan*>{a.get(), b.get()}));
    EXPECT_EQ(allowed(*b), (std::vector<CSpan*>{a.get(), b.get()}));
    // Only a's own list loses the entry; b stays in it.
    a->InhibitNesting(a.get());
    EXPECT_EQ(allowed(*a), (std::vector<CSpan*>{b.get()}));

    styles.ResetSpans();
    EXPECT_EQ(styles.spanCount(), 1);
    auto c = CSpan::Create(SpanKind::Custom, QStringLiteral("c"), QStringLiteral("c"));
    // Only the default span in slot 0 survived the reset, so numbering starts at 1 again.
    EXPECT_EQ(styles.AddSpan(c), 1);
    EXPECT_EQ(allowed(*styles.GetDefaultSpan()), (std::vector<CSpan*>{c.get()}));
    // A span that went leaves no entry behind in the lists of those that stay.
    b.reset();
    // The reset had already made the table let go of b, so the local pointer was its last holder.
    // The list of a held only b after InhibitNesting, and c never entered it because a had left
    // the table before c came.
    EXPECT_EQ(allowed(*a), std::vector<CSpan*>{});
}

TEST(SpanTable, StandInDefaultSpan) {
    CEditorStyles styles;
    const auto own = styles.GetDefaultSpan();
    auto a = CSpan::Create(SpanKind::Custom, QStringLiteral("a"), QStringLiteral("a"));
    auto b = CSpan::Create(SpanKind::Custom, QStringLiteral("b"), QStringLiteral("b"));
    styles.AddSpan(a);
    styles.AddSpan(b);
    styles.SetDefaultSpan(a);
    styles.SetDefaultSpan(b);
    EXPECT_EQ(styles.GetDefaultSpan(), b);
    styles.SetForeColor(0x0000FF);  // goes to the table's own default span
    EXPECT_EQ(own->TextColor(), 0x0000FFu);
    EXPECT_EQ(b->TextColor(), 0xFFFFFFFFu);
    styles.ResetDefaultSpan();
    EXPECT_EQ(styles.GetDefaultSpan(), own);
    EXPECT_EQ(own->Name(), QStringLiteral("Default Span"));
}

TEST(SpanTable, SharedTablesTellBothOwners) {
    Receiver first, second;
    CEditorStyles one, two;
    one.SetOwner(&first);
    two.SetOwner(&second);
    auto a = CSpan::Create(SpanKind::Custom, QStringLiteral("a"), QStringLiteral("a"));
    one.AddSpan(a);
    two.UseSpansFrom(one);
    EXPECT_EQ(two.spanCount(), 2);
    EXPECT_EQ(two.GetDefaultSpan(), one.GetDefaultSpan());
    a->setTextColor(0xFF);
    // One change to a span that sits in both tables gives one call to each owner.
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    two.UseSpansFrom(two);  // its own table: nothing lost
    EXPECT_EQ(two.spanCount(), 2);
    // After the release, two's owner hears nothing more: the next change raises first to 2 and
    // leaves second at 1.
    two.ReleaseAll();
    a->setTextColor(0xFF00);
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 1);
}

}  // namespace
