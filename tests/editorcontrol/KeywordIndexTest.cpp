// Keyword look-up through the sets' index against the plain set-order scan, and the lines
// lexed again after keywords come, go or are renamed against a full relex.
#include "LexFixture.h"

#include "editorcontrol/CQuilltextCtrl.h"

#include <random>

using namespace quilltext;

namespace {

// The rule the index must keep: the first keyword in set order that matches as a whole word.
CKeyword* scan(const CKeywordSet& set, QStringView text, bool ignoreEnabled = false) {
    // A disabled set finds nothing; ignoreEnabled gives the answer FindAny must give, which looks
    // into disabled sets too.
    if (!set.Enabled() && !ignoreEnabled) return nullptr;
    // The first match wins even if a later keyword is longer or matches the case better, so the
    // order of adding decides.
    for (const auto& k : set.keywords())
        if (k->MatchAt(text, set.MatchCase()) != 0) return k.get();
    return nullptr;
}

// Seeded by each test, so every run draws the same sets and texts and a failing round can be
// repeated.
class Random {
public:
    explicit Random(unsigned seed) : m_gen(seed) {}
    // Gives 0 to n - 1; n must be at least 1, which is why callers check for an empty set first.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_gen); }
    // Short texts over few characters, so that names meet, differ in case, hold non-word
    // characters and run into longer words.
    QString text(int maxLength, const QString& alphabet) {
        QString s;
        // The length runs from 0 to maxLength, both included, so empty names and texts occur too.
        for (int n = below(maxLength + 1); n > 0; --n) s += alphabet[below(static_cast<int>(alphabet.size()))];
        return s;
    }

private:
    std::mt19937 m_gen;
};

// Both cases of an accented letter test case folding beyond ASCII. Names never hold a space, texts
// do, so a text can end a word where no name can.
const QString kNameChars = QStringLiteral("abAB_1-<\u00e9\u00c9");
const QString kTextChars = QStringLiteral("abAB_1-< \u00e9\u00c9");

TEST(KeywordIndex, FindsWhatTheSetOrderScanFinds) {
    Random rnd(17);
    for (int round = 0; round < 300; ++round) {
        auto span = CSpan::Create(SpanKind::Custom, QStringLiteral("<"), QStringLiteral(">"));
        // Every third round uses a constraint set, so both kinds of set are held to the same rule.
        auto set = round % 3 == 0 ? span->CreateConstraintKeywordSet() : span->CreateKeywordSet();
        set->setMatchCase(rnd.below(2) == 0);
        // Keeps added keywords alive after they leave the set, so a look-up that still finds a
        // removed one gives a wrong answer rather than a dangling pointer.
        std::vector<std::shared_ptr<CKeyword>> held;
        for (int i = rnd.below(40); i > 0; --i) {
            // Half of the draws (4 to 7) add a keyword; the others add a pair, remove, rename or
            // switch the case rule, so the index has to follow changes made in the middle of
            // filling.
            switch (rnd.below(8)) {
                case 0: set->AddKeywordPair(rnd.text(3, kNameChars), rnd.text(3, kNameChars)); break;
                case 1: set->RemoveKeyword(rnd.text(3, kNameChars)); break;
                // The rename goes through the keyword and not through the set, yet the set's
                // look-up has to know the new name.
                case 2:
                    if (!set->keywords().empty())
                        set->keywords()[rnd.below(static_cast<int>(set->keywords().size()))]->setName(
                            rnd.text(3, kNameChars));
                    break;
                // Switching the case rule changes which of the existing names match, without any
                // keyword being added or removed.
                case 3: set->setMatchCase(!set->MatchCase()); break;
                default: held.push_back(set->AddKeyword(rnd.text(3, kNameChars)));
            }
        }
        for (int t = 0; t < 60; ++t) {
            // Texts are up to 6 characters and names up to 3, so a name is often followed by more
            // letters and must then fail as a whole word.
            const QString text = rnd.text(6, kTextChars);
            ASSERT_EQ(set->FindKeyword(text), scan(*set, text)) << round << " \"" << text.toStdString() << '"';
            ASSERT_EQ(set->GetKeyword(text).get(), scan(*set, text)) << round;
        }
        // Id 0 means no id, so looking it up finds nothing, even when a keyword has it.
        for (const auto& k : set->keywords()) EXPECT_EQ(set->FindKeywordById(k->id()), k->id() ? k.get() : nullptr);
        // Once the set is disabled FindKeyword must find nothing, while FindAny still answers as
        // the scan does.
        set->setEnabled(false);
        EXPECT_EQ(set->FindKeyword(u"a"), nullptr);
        EXPECT_EQ(set->FindAny(u"a"), scan(*set, u"a", true));
    }
}

TEST(KeywordIndex, LexerFindsWhatTheScanFinds) {
    // Constraint keywords behind a start delimiter, their bound sets inside the span, and bound
    // sets of attribute values: the marks equal those of a lexer that scans every set.
    Random rnd(5);
    for (int round = 0; round < 40; ++round) {
        CEditorStyles styles;
        auto tag = CSpan::Create(SpanKind::Custom, QStringLiteral("<"), QStringLiteral(">"));
        auto value = CSpan::Create(SpanKind::AttrValue, QStringLiteral("\""), QStringLiteral("\""));
        styles.AddSpan(tag);
        styles.AddSpan(value);
        auto names = tag->CreateConstraintKeywordSet();
        auto words = tag->CreateKeywordSet();
        auto outside = styles.GetDefaultSpan()->CreateKeywordSet();
        // The set outside the tags is told to match case, so the lexer has to apply each set's own
        // rule.
        outside->setMatchCase(true);
        for (int i = 0; i < 30; ++i) {
            auto n = names->AddKeyword(rnd.text(2, QStringLiteral("abAB")));
            // About half of the keywords get a bound set, so the lexer meets keywords with and
            // without one.
            if (rnd.below(2)) n->CreateBoundKeywordSet()->AddKeyword(rnd.text(2, QStringLiteral("abAB")));
            auto w = words->AddKeyword(rnd.text(2, QStringLiteral("abAB")));
            if (rnd.below(2)) w->CreateBoundKeywordSet()->AddKeyword(rnd.text(2, QStringLiteral("abAB")));
            outside->AddKeyword(rnd.text(2, QStringLiteral("abAB")));
        }
        for (int t = 0; t < 30; ++t) {
            CTextLine line(rnd.text(30, QStringLiteral("abAB <>\"=")), &styles);
            line.Lex();
            // Each keyword mark is the one the scan finds where the lexer stood.
            SpanStack stack = line.entryStack();
            // The bound set of the last keyword marked; inside an attribute value it is the only
            // set that applies.
            const CKeywordSet* bound = nullptr;
            const CSpanMarker* previous = nullptr;
            for (const auto& m : line.markers()) {
                const CSpanMarker* before = previous;
                previous = &m;
                if (!m.isKeyword()) {
                    // The test replays the spans from the marks alone: a start pushes its entry
                    // and an end pops one, so the top of the stack is the span the lexer stood in.
                    if (m.start()) stack.push(m.entry());
                    else stack.pop();
                    // The bound set survives only the mark that opens an attribute value. Any
                    // other span mark, the value's closing quote included, ends its reach, so the
                    // next value needs a new keyword.
                    if (!m.start() || spanIndexOf(m.entry()) != value->tableIndex()) bound = nullptr;
                    continue;
                }
                const QString text = line.text();
                const QStringView rest = QStringView(text).mid(m.position);
                const CSpan* in = styles.spanAt(spanIndexOf(stack.top()));
                // A keyword directly behind the tag's start delimiter comes from the constraint
                // set, so it is compared with that set and then left out of the rules below.
                if (before && before->start() && before->entry() != 0 && spanIndexOf(before->entry()) == tag->tableIndex() &&
                    m.position == before->position + before->length()) {
                    // The constraint keyword that opened the tag.
                    ASSERT_EQ(styles.markedKeyword(m), scan(*names, rest)) << line.text().toStdString();
                    continue;
                }
                CKeyword* expected = nullptr;
                // In a value a mark without a bound set is an error in itself: the expected
                // keyword is then null.
                if (in == value.get()) {
                    expected = bound ? scan(*bound, rest) : nullptr;
                } else {
                    // The stack entry carries the id of the keyword that opened the tag. That
                    // keyword's bound set is asked first, and the span's own sets follow in order
                    // only if it finds nothing.
                    if (const int id = keywordIdOf(stack.top()))
                        for (const auto& k : names->keywords())
                            if (k->id() == id && k->boundSet()) expected = scan(*k->boundSet(), rest);
                    for (const auto& set : in->keywordSets())
                        if (!expected) expected = scan(*set, rest);
                }
                ASSERT_EQ(styles.markedKeyword(m), expected) << line.text().toStdString() << " @" << m.position;
                bound = styles.markedKeyword(m)->boundSet();
            }
        }
    }
}

// Lexes every line of a buffer as painting the whole text would.
void lexAll(TextBuffer& buffer) {
    for (CTextLine* line = buffer.first(); line; line = line->next()) {
        // The entry state comes first, as lexing starts from it. When Lex returns true, the lines
        // below are marked before the loop reaches them, so one pass from top to bottom is enough.
        buffer.EnsureEntryState(line);
        if (!line->lexed() && line->Lex() && line->next()) buffer.MarkFollowing(line->next());
    }
}

class KeywordRelex : public lvtest::LexFixture {};

// Changes one keyword at a time in a lexed text, then checks two things: lines that cannot hold
// the name stay lexed, and the marks equal those of the same text lexed from nothing.
TEST_F(KeywordRelex, ChangedKeywordsRelexTheLinesThatHoldThem) {
    Random rnd(11);
    CQuilltextCtrl ctrl;
    auto tag = ctrl.DefineCustomSpan(QStringLiteral("<"), QStringLiteral(">"));
    auto value = ctrl.DefineAttrValueSpan(QStringLiteral("\""));
    auto names = tag->CreateConstraintKeywordSet();
    auto words = ctrl.GetDefaultSpan()->CreateKeywordSet();
    auto attributes = tag->CreateKeywordSet();
    const QString alphabet = QStringLiteral("abcAB");
    for (int i = 0; i < 20; ++i) {
        names->AddKeyword(rnd.text(2, alphabet));
        words->AddKeyword(rnd.text(3, alphabet))->CreateBoundKeywordSet()->AddKeyword(rnd.text(2, alphabet));
        attributes->AddKeyword(rnd.text(3, alphabet));
    }
    QStringList lines;
    for (int i = 0; i < 300; ++i) lines << rnd.text(24, QStringLiteral("abcAB <>\"=-"));
    ctrl.setText(lines.join(QStringLiteral("\r\n")));
    TextBuffer& buffer = ctrl.buffer();
    // Everything is lexed before the first change, so a line found unlexed later was marked by
    // that change.
    lexAll(buffer);

    for (int round = 0; round < 60; ++round) {
        const QString name = rnd.text(3, alphabet);
        // Takes turns between keywords with bound sets outside the tags and plain attribute
        // keywords inside them.
        CKeywordSet& set = round % 2 ? *words : *attributes;
        QStringList touched{name};
        // Every tenth round adds a constraint keyword instead, for which no line is expected to
        // stay lexed.
        bool everyLine = round % 10 == 9;
        // Taken before the change: if a keyword is destroyed by it, the round makes no claim about
        // lines left alone.
        const auto destroyed = CKeyword::destroyedCount();
        std::shared_ptr<CKeyword> held;
        switch (everyLine ? 4 : rnd.below(4)) {
            case 0: set.RemoveKeyword(name); break;
            case 1:
                if (!set.keywords().empty()) {
                    CKeyword& k = *set.keywords()[rnd.below(static_cast<int>(set.keywords().size()))];
                    // The old name is noted before the rename, because lines that hold it lose
                    // their mark just as lines with the new name gain one.
                    touched << k.Name();
                    k.setName(name);
                }
                break;
            case 2: held = set.AddKeyword(name); break;
            // The second name of the pair goes into touched first and is read back from there, so
            // both names count as changed.
            case 3: touched << rnd.text(3, alphabet); set.AddKeywordPair(name, touched.back()); break;
            default: names->AddKeyword(name);  // may open tags: every line is lexed again
        }
        // Plain names leave alone every line that cannot hold them.
        everyLine = everyLine || touched.contains(QString()) || CKeyword::destroyedCount() != destroyed;
        // Skipped when every line may be lexed again, which includes an empty name: QString()
        // equals any empty string, and every line contains that.
        for (CTextLine* line = buffer.first(); line && !everyLine; line = line->next()) {
            bool holds = false;
            // Compared without regard to case, so a line that differs from the name only in case
            // is not expected to stay lexed.
            for (const QString& n : touched) holds = holds || line->text().contains(n, Qt::CaseInsensitive);
            if (!holds) {
                EXPECT_TRUE(line->lexed()) << round << " " << touched.join(QLatin1Char(',')).toStdString() << ": " << line->text().toStdString();
            }
        }
        // Lexes just the lines the change has marked; a line wrongly left alone keeps its old
        // marks and fails the comparison below.
        lexAll(buffer);
        // The same text lexed from scratch.
        TextBuffer fresh(ctrl.styles());
        // The second buffer uses the control's own styles, so both are lexed with the same
        // keywords and differ only in how they got there.
        fresh.SetText(ctrl.Text());
        lexAll(fresh);
        const CTextLine* a = buffer.first();
        for (CTextLine* b = fresh.first(); a && b; a = a->next(), b = b->next())
            ASSERT_EQ(marks(const_cast<CTextLine&>(*a)), marks(*b))
                << round << ": " << b->text().toStdString() << " after " << touched.join(QLatin1Char(',')).toStdString();
    }
}

}  // namespace
