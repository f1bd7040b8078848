// Span, keyword-set and keyword objects: their members, by dispatch id too, change notices
// and lifetimes.
#include "LexFixture.h"

#include "editorcontrol/ISpanChangeReceiver.h"
#include "platform/ui/Error.h"

using namespace quilltext;
using automation::Invoke;
using automation::Variant;

namespace {

// Exercises spans, keyword sets and keywords on their own, with no editor control: matching of
// text, links between the objects, change notices and access by dispatch id. A span creates its
// sets, a set creates its keywords, and a keyword can in turn be bound to a further set. Notices
// go from any of these to the receivers registered with the span, which the counting receiver here
// records. The last test repeats much of the same work through numeric ids and checks the result
// mostly through the typed members.
struct CountingReceiver : ISpanChangeReceiver {
    int calls = 0;
    QStringList names;  // the keyword names told, each also a call
    void SpanChanged(CSpan&) override { ++calls; }
    void KeywordChanged(CSpan&, const QString& name) override {
        ++calls;
        names << name;
    }
};

// The defaults fit a method without arguments; property access passes Get or Put explicitly.
Variant call(automation::IDispatchById& o, int id, std::vector<Variant> args = {}, Invoke kind = Invoke::Method) {
    return o.invoke(id, kind, args);
}
template <typename T>
std::shared_ptr<T> as(const Variant& v) {
    // An object of another type gives null, so a wrong result from a dispatch call shows up as a
    // failed check on the pointer.
    return std::dynamic_pointer_cast<T>(automation::toObject(v));
}

TEST(SpanObjects, DelimitersCompareWithoutCase) {
    auto script = CSpan::Create(SpanKind::Custom, QStringLiteral("<script>"), QStringLiteral("</script>"));
    CKeyword* none = nullptr;
    // MatchStart() and MatchEnd() return the number of characters matched, or 0 for no match:
    // "<SCRIPT>" is 8 long and "</Script>" is 9.
    EXPECT_EQ(script->MatchStart(u"<SCRIPT> x", none), 8);
    EXPECT_EQ(script->MatchEnd(u"</Script>"), 9);
    EXPECT_EQ(script->MatchEnd(u"</scrip"), 0);
    script->setEnabled(false);
    EXPECT_EQ(script->MatchStart(u"<script>", none), 0);
    EXPECT_EQ(script->MatchEnd(u"</script>"), 9);  // an open span still closes

    auto quote = CSpan::Create(SpanKind::Quoted, QStringLiteral("''"), QStringLiteral("''"));
    // The delimiter is two apostrophes, so one alone must not open the span.
    EXPECT_EQ(quote->MatchStart(u"'x", none), 0);
    EXPECT_EQ(quote->MatchStart(u"''x", none), 2);
    auto empty = CSpan::Create(SpanKind::Custom, QString(), QString());
    // An empty delimiter gives 0, the same as no match, so such a span neither opens nor closes.
    EXPECT_EQ(empty->MatchStart(u"x", none), 0);
    EXPECT_EQ(empty->MatchEnd(u"x"), 0);
}

TEST(SpanObjects, ConstraintKeywordsOpenTheSpan) {
    auto tag = CSpan::Create(SpanKind::Custom, QStringLiteral("<"), QStringLiteral(">"));
    auto names = tag->CreateConstraintKeywordSet();
    auto table = names->AddKeyword(QStringLiteral("table"));
    CKeyword* found = nullptr;
    struct Case { const char16_t* text; int length; bool keyword; };
    // With a constraint set the start delimiter counts only if one of its keywords follows
    // directly and ends there. "<tables" fails because the word goes on, and "< table" because of
    // the blank. The length stays 1 on success: the keyword is looked at but not consumed.
    const Case cases[] = {{u"<table>", 1, true}, {u"<TABLE x", 1, true}, {u"< table", 0, false},
                          {u"<tables", 0, false}, {u"<", 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(tag->MatchStart(c.text, found), c.length) << QString::fromUtf16(c.text).toStdString();
        // The pointer is shared by all cases, so after a match a failed MatchStart() has to set it
        // back to null.
        EXPECT_EQ(found != nullptr, c.keyword);
    }
    // Ids of constraint keywords start at 1, and looking up an id that was not given out yields
    // null.
    EXPECT_EQ(table->id(), 1);
    EXPECT_EQ(tag->FindConstraintKeyword(1), table.get());
    EXPECT_EQ(tag->FindConstraintKeyword(2), nullptr);
}

TEST(SpanObjects, GetKeywordPrefersKeywordSets) {
    auto span = CSpan::Create(SpanKind::Custom, QStringLiteral("<"), QStringLiteral(">"));
    auto constrained = span->CreateConstraintKeywordSet()->AddKeyword(QStringLiteral("td"));
    auto plain = span->CreateKeywordSet()->AddKeyword(QStringLiteral("td"));
    // The constraint set was created first, yet the keyword from the plain set is returned: the
    // kind of set decides, not the order of creation.
    EXPECT_EQ(span->GetKeyword(QStringLiteral("TD")), plain);
    // The lookup takes the word at the start of the text, so "td>" finds td while "tdx" is a
    // different word.
    EXPECT_EQ(span->GetKeyword(QStringLiteral("td>")), plain);
    EXPECT_EQ(span->GetKeyword(QStringLiteral("tdx")), nullptr);
}

TEST(SpanObjects, KeywordSetLookups) {
    // The empty weak pointer makes a set without an owner span; adding, finding and removing work
    // without one.
    auto set = std::make_shared<CKeywordSet>(std::weak_ptr<CSpan>(), false);
    auto first = set->AddKeyword(QStringLiteral("Table"));
    auto second = set->AddKeyword(QStringLiteral("TABLE"));
    EXPECT_EQ(set->GetKeyword(QStringLiteral("table")), first);  // the first added wins
    EXPECT_EQ(set->GetKeyword(QStringLiteral("table border")), first);
    EXPECT_EQ(set->GetKeyword(QStringLiteral("tables")), nullptr);
    set->setMatchCase(true);
    EXPECT_EQ(set->GetKeyword(QStringLiteral("table")), nullptr);
    // Both spellings were kept as separate keywords, so with case matching on the second becomes
    // reachable.
    EXPECT_EQ(set->GetKeyword(QStringLiteral("TABLE")), second);
    set->setEnabled(false);
    EXPECT_EQ(set->GetKeyword(QStringLiteral("TABLE")), nullptr);
    // Case matching is still on, so it is the second keyword that goes and "Table" that stays.
    set->RemoveKeyword(QStringLiteral("TABLE"));  // regardless of Enabled
    EXPECT_EQ(set->keywords().size(), 1u);
    // The test still holds the removed keyword, which no longer reports a set.
    EXPECT_EQ(second->GetKeywordSet(), nullptr);
}

TEST(SpanObjects, PairsAndBoundSets) {
    auto span = CSpan::Create(SpanKind::Custom, QStringLiteral("<"), QStringLiteral(">"));
    auto set = span->CreateKeywordSet();
    auto open = set->AddKeywordPair(QStringLiteral("b"), QStringLiteral("/b"));
    auto close = open->GetPeerKeyword();
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(open->isFirstOfPair());
    EXPECT_FALSE(close->isFirstOfPair());
    EXPECT_EQ(close->GetPeerKeyword(), open);
    set->RemoveKeyword(QStringLiteral("b"));
    // The variable open keeps the removed keyword alive, so the null peer comes from the removal
    // itself and not from the object's end.
    EXPECT_EQ(close->GetPeerKeyword(), nullptr);

    auto bound = close->CreateBoundKeywordSet();
    // A second call returns the set already bound instead of replacing it.
    EXPECT_EQ(close->CreateBoundKeywordSet(), bound);
    // A bound set belongs to the span of the keyword it was created from.
    EXPECT_EQ(bound->ownerSpan(), span);
    close->SetBoundKeywordSet(nullptr);
    EXPECT_EQ(close->GetBoundKeywordSet(), nullptr);
}

TEST(SpanObjects, SplitSuffix) {
    auto set = std::make_shared<CKeywordSet>(std::weak_ptr<CSpan>(), false);
    struct Case { const char* suffix; const char* text; int caret; };
    // The ^ marks where the caret goes and is dropped from the text: ="^" becomes ="" with the
    // caret at 2, between the quotes. Without a ^ the caret goes to the end. A * is dropped too
    // but still counts for that end, so "*" gives an empty text and 1, while "^*" gives 0.
    const Case cases[] = {{"=\"^\"", "=\"\"", 2}, {"()", "()", 2}, {"*", "", 1}, {"^*", "", 0}, {"", "", 0}};
    for (const auto& c : cases) {
        set->setCompletionSuffix(QString::fromLatin1(c.suffix));
        QString text;
        EXPECT_EQ(set->SplitSuffix(text), c.caret) << c.suffix;
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.suffix;
    }
}

TEST(SpanObjects, EveryReceiverIsTold) {
    auto span = CSpan::Create(SpanKind::Custom, QStringLiteral("<"), QStringLiteral(">"));
    // The vector gets its full size at once, since the span is given the addresses of its elements
    // and growth would move them.
    std::vector<CountingReceiver> receivers(12);
    for (auto& r : receivers) span->AddChangeReceiver(&r);
    auto set = span->CreateKeywordSet();
    // Taken after the set is created, so that a notice from the creation does not enter the counts
    // below.
    const auto before = receivers[11].calls;
    set->AddKeyword(QStringLiteral("x"));
    span->setTextBold(true);
    // One notice for the added keyword and one for the bold text.
    for (const auto& r : receivers) EXPECT_EQ(r.calls, before + 2);

    // Members that tell nobody.
    span->setName(QStringLiteral("Tag"));
    span->InheritTextColor();
    set->setCompletion(false);
    set->setIconID(3);
    EXPECT_EQ(receivers[0].calls, before + 2);
    // A plain keyword coming, going or renamed is told by its names alone.
    auto y = set->AddKeyword(QStringLiteral("y"));
    y->setName(QStringLiteral("z"));
    set->RemoveKeyword(QStringLiteral("Z"));
    // Renaming y tells the old name and then the new one, and removing "Z" tells the stored
    // spelling "z". With the addition of y that makes four calls on top of the earlier two, hence
    // before + 6.
    EXPECT_EQ(receivers[0].names, (QStringList{"x", "y", "y", "z", "z"}));
    EXPECT_EQ(receivers[0].calls, before + 6);
    span->RemoveChangeReceiver(&receivers[0]);
    span->setTextItalic(true);
    EXPECT_EQ(receivers[0].calls, before + 6);
    // The receiver that stayed registered gets the italic notice as its seventh call, while the
    // removed one remains at six.
    EXPECT_EQ(receivers[1].calls, before + 7);
}

TEST(SpanObjects, ConstraintIdsAreRenumberedAtTheLimit) {
    auto span = CSpan::Create(SpanKind::Custom, QStringLiteral("<"), QStringLiteral(">"));
    auto set = span->CreateConstraintKeywordSet();
    auto first = set->AddKeyword(QStringLiteral("k0"));
    // Together with k0 this makes 1023 keywords holding the ids 1 to 1023.
    for (int i = 1; i < 1023; ++i) set->AddKeyword(QStringLiteral("k%1").arg(i));
    set->RemoveKeyword(QStringLiteral("k0"));
    EXPECT_EQ(set->keywords().back()->id(), 1023);
    // Removing k0 left 1022 keywords with ids 2 to 1023. Renumbering moves them to 1 to 1022,
    // which frees 1023 for the new one.
    auto next = set->AddKeyword(QStringLiteral("again"));  // the 1024th id renumbers first
    EXPECT_EQ(set->keywords().front()->id(), 1);
    EXPECT_EQ(next->id(), 1023);
}

TEST(SpanObjects, SetsOutliveTheirSpan) {
    std::shared_ptr<CKeywordSet> set;
    std::shared_ptr<CKeywordSet> bound;
    {
        auto span = CSpan::Create(SpanKind::Custom, QStringLiteral("<"), QStringLiteral(">"));
        set = span->CreateKeywordSet();
        bound = set->AddKeyword(QStringLiteral("a"))->CreateBoundKeywordSet();
        bound->AddKeyword(QStringLiteral("b"))->SetBoundKeywordSet(set);  // a cycle of bound sets
        EXPECT_EQ(bound->ownerSpan(), span);
    }
    // The sets do not keep their span alive: once the block ends, both report no owner, although
    // they are still held here and remain usable.
    EXPECT_EQ(set->ownerSpan(), nullptr);
    EXPECT_EQ(bound->ownerSpan(), nullptr);
    set->AddKeyword(QStringLiteral("c"));  // tells nobody
    // Cuts the link from b back to the first set, so the cycle is gone before the test lets go of
    // its pointers.
    bound->keywords().front()->SetBoundKeywordSet(nullptr);
}

TEST(SpanObjects, ColoursTranslate) {
    auto span = CSpan::Create(SpanKind::Custom, QStringLiteral("<"), QStringLiteral(">"));
    // This value stands for a span with no text colour of its own; it is the initial state and
    // what InheritTextColor() returns to.
    EXPECT_EQ(span->TextColor(), 0xFFFFFFFFu);
    span->setTextColor(0x00123456);
    EXPECT_EQ(span->TextColor(), 0x00123456u);
    span->setTextColor(0x12000000);  // not a colour: left as it was
    EXPECT_EQ(span->TextColor(), 0x00123456u);
    span->setTextColor(0x80000005);  // a system colour, resolved
    // The actual colour depends on the system, so only the cleared top byte is checked, which
    // marks a plain colour value.
    EXPECT_EQ(span->TextColor() & 0xFF000000u, 0u);
    span->InheritTextColor();
    EXPECT_EQ(span->TextColor(), 0xFFFFFFFFu);
}

TEST(SpanObjects, DispatchIds) {
    auto span = CSpan::Create(SpanKind::Custom, QStringLiteral("<"), QStringLiteral(">"));
    call(*span, 1, {QStringLiteral("Tag")}, Invoke::Put);
    EXPECT_EQ(automation::toString(call(*span, 1, {}, Invoke::Get)), QStringLiteral("Tag"));
    call(*span, 8, {true}, Invoke::Put);
    EXPECT_TRUE(span->TextBold());
    call(*span, 7, {std::int32_t(255)}, Invoke::Put);
    EXPECT_EQ(automation::toInt32(call(*span, 7, {}, Invoke::Get)), 255);
    call(*span, 3, {QStringLiteral("[")}, Invoke::Put);
    call(*span, 4, {QStringLiteral("]")}, Invoke::Put);
    call(*span, 2, {false}, Invoke::Put);
    call(*span, 5, {true}, Invoke::Put);
    call(*span, 6, {true}, Invoke::Put);
    // Joining the two delimiters checks in one comparison that ids 3 and 4 were not swapped.
    EXPECT_EQ(span->StartDelimiter() + span->EndDelimiter(), QStringLiteral("[]"));
    EXPECT_FALSE(span->Enabled());
    EXPECT_TRUE(span->TextItalic() && span->TextUnderline());
    // Id 13 undoes the colour set through id 7, as InheritTextColor() does.
    call(*span, 13);
    EXPECT_EQ(span->TextColor(), 0xFFFFFFFFu);

    auto names = as<CKeywordSet>(call(*span, 9));
    ASSERT_NE(names, nullptr);
    EXPECT_TRUE(names->isConstraint());
    auto set = as<CKeywordSet>(call(*span, 12));
    ASSERT_NE(set, nullptr);
    const struct { int id; Variant value; } setProps[] = {
        {1, true}, {2, std::int32_t(4)}, {3, std::int32_t(5)}, {4, false}, {5, true}, {6, true},
        {7, true}, {8, true}, {9, QStringLiteral("=^")}, {10, std::int32_t(0xFF00)}, {11, true}, {12, true},
    };
    for (const auto& p : setProps) {
        call(*set, p.id, {p.value}, Invoke::Put);
        // Both sides are compared as strings so that one loop can serve the boolean, number and
        // text properties; the id in the message tells which one failed.
        EXPECT_EQ(automation::toString(call(*set, p.id, {}, Invoke::Get)), automation::toString(p.value)) << p.id;
    }
    auto kw = as<CKeyword>(call(*set, 13, {QStringLiteral("td")}));
    ASSERT_NE(kw, nullptr);
    auto pair = as<CKeyword>(call(*set, 16, {QStringLiteral("tr"), QStringLiteral("/tr")}));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(as<CKeyword>(call(*set, 18, {QStringLiteral("td")})), kw);
    // The span's own lookup, id 11, reaches the keyword through the set created above.
    EXPECT_EQ(as<CKeyword>(call(*span, 11, {QStringLiteral("tr")})), pair);
    // Only the set lets go of the keyword; kw still holds it, and the calls below go on using it
    // outside any set.
    call(*set, 14, {QStringLiteral("td")});
    EXPECT_EQ(as<CKeyword>(call(*set, 18, {QStringLiteral("td")})), nullptr);

    call(*kw, 1, {QStringLiteral("tId=4")}, Invoke::Put);
    call(*kw, 2, {QStringLiteral("cell")}, Invoke::Put);
    call(*kw, 3, {true}, Invoke::Put);
    call(*kw, 4, {QStringLiteral("th")}, Invoke::Put);
    // The three texts differ, so the joined string also proves that each id wrote to its own
    // property.
    EXPECT_EQ(kw->Tag() + kw->Description() + kw->Name(), QStringLiteral("tId=4cellth"));
    EXPECT_TRUE(automation::toBool(call(*kw, 3, {}, Invoke::Get)));
    auto bound = as<CKeywordSet>(call(*kw, 5));
    EXPECT_EQ(as<CKeywordSet>(call(*kw, 7)), bound);
    EXPECT_EQ(as<CKeyword>(call(*pair, 6))->Name(), QStringLiteral("/tr"));
    EXPECT_EQ(as<CKeywordSet>(call(*pair, 8)), set);
    // Leaving out the argument unbinds the set, like passing null to SetBoundKeywordSet().
    call(*kw, 9, {});
    EXPECT_EQ(kw->GetBoundKeywordSet(), nullptr);
    call(*kw, 9, {std::static_pointer_cast<automation::IDispatchById>(bound)});
    EXPECT_EQ(kw->GetBoundKeywordSet(), bound);
    call(*span, 10, {std::static_pointer_cast<automation::IDispatchById>(span)});
    call(*set, 15);
    // The pair tr and /tr was still in the set, so id 15 has something to clear.
    EXPECT_TRUE(set->keywords().empty());

    try {
        // An id that no member has must raise an error with the NotSupported number; returning
        // normally fails the test.
        call(*span, 99);
        FAIL() << "unknown id";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::err::NotSupported);
    }
}

}  // namespace
