// The lexer: spans, nesting, keywords and the state queries on lexed lines, and the lazy
// relexing of the list of lines.
#include "LexFixture.h"

#include <QElapsedTimer>

using namespace quilltext;

namespace {

class Lexer : public lvtest::LexFixture {
protected:
    // A tag span "<" ">" opened by the tag names, with attribute values in quotes; a comment
    // line span "//" and a script block span.
    void html() {
        tag = define(SpanKind::Custom, QStringLiteral("<"), QStringLiteral(">"));
        auto names = tag->CreateConstraintKeywordSet();
        table = names->AddKeywordPair(QStringLiteral("table"), QStringLiteral("/table"));
        table->CreateBoundKeywordSet()->AddKeyword(QStringLiteral("border"));
        names->AddKeyword(QStringLiteral("b"));
        value = define(SpanKind::AttrValue, QStringLiteral("\""), QStringLiteral("\""));
    }

    QString lex(const QString& text) {
        line.reset(CTextLine::create(text, &styles));
        return marks(*line);
    }

    std::shared_ptr<CSpan> tag, value;
    std::shared_ptr<CKeyword> table;
    std::unique_ptr<CTextLine> line;
};

TEST_F(Lexer, SpansAndKeywords) {
    html();
    auto quote = define(SpanKind::Quoted, QStringLiteral("'"), QStringLiteral("'"));
    auto comment = define(SpanKind::Line, QStringLiteral("//"), QStringLiteral("\r\n"));
    auto words = styles.GetDefaultSpan()->CreateKeywordSet();
    words->AddKeyword(QStringLiteral("for"));
    struct Case { const char* text; const char* marks; };
    const Case cases[] = {
        {"<table border=\"x\">", "S1@0+1 Ktable@1 Kborder@7 S2@14+1 E2@17+1 E1@18+1"},
        {"<TABLE>", "S1@0+1 Ktable@1 E1@7+1"},
        {"< table>", ""},            // a blank between delimiter and keyword keeps it closed
        {"<tablex>", ""},            // the keyword must be a whole word
        {"<bx <b>", "S1@4+1 Kb@5 E1@7+1"},
        {"'a' 'b", "S3@0+1 E3@3+1 S3@4+1"},  // the same delimiter opens and closes
        {"for format", "Kfor@0"},   // no keyword inside a longer word
        {"x // y", "S4@2+2"},
        {"\u00a0<b>", "S1@1+1 Kb@2 E1@4+1"},  // a blank before the span
    };
    for (const auto& c : cases) EXPECT_EQ(lex(QString::fromUtf8(c.text)), QString::fromLatin1(c.marks)) << c.text;
}

TEST_F(Lexer, LineSpanClosedByItsParent) {
    auto script = define(SpanKind::Custom, QStringLiteral("<script>"), QStringLiteral("</script>"));
    auto comment = define(SpanKind::Line, QStringLiteral("//"), QStringLiteral("\r\n"));
    EXPECT_EQ(lex(QStringLiteral("<SCRIPT>a // b</script> c")), QStringLiteral("S1@0+8 S2@10+2 E2@14+0 E1@23+9"));

    // Two lines: a line span never reaches into the next line.
    TextBuffer buffer(styles);
    buffer.SetText(QStringLiteral("<script> // x\r\ny"));
    buffer.EnsureEntryState(buffer.last());
    EXPECT_EQ(buffer.last()->entryStack().depth, 1);
    EXPECT_EQ(spanIndexOf(buffer.last()->entryStack().top()), 1);
    // A line passed on the way keeps no marks until it is asked about.
    CTextLine& first = *buffer.first();
    EXPECT_FALSE(first.lexed());
    EXPECT_TRUE(first.markers().empty());
    EXPECT_EQ(first.GetStateAt(100).stack.depth, 2);  // the comment is open to the end
    EXPECT_TRUE(first.lexed());
    EXPECT_EQ(marks(first), QStringLiteral("S1@0+8 S2@9+2"));
}

TEST_F(Lexer, EndOfTheSpanInForceIsTestedFirst) {
    auto a = define(SpanKind::Custom, QStringLiteral("["), QStringLiteral("]"));
    auto b = define(SpanKind::Custom, QStringLiteral("]"), QStringLiteral("!"));
    EXPECT_EQ(lex(QStringLiteral("[x]")), QStringLiteral("S1@0+1 E1@3+1"));
    a->InhibitNesting(a.get());
    EXPECT_EQ(lex(QStringLiteral("[[")), QStringLiteral("S1@0+1"));
    EXPECT_EQ(lex(QStringLiteral("[]]!")), QStringLiteral("S1@0+1 E1@2+1 S2@2+1 E2@4+1"));
}

TEST_F(Lexer, NestingStopsAtThirtyTwo) {
    define(SpanKind::Custom, QStringLiteral("("), QStringLiteral(")"));
    TextBuffer buffer(styles);
    buffer.SetText(QString(40, QLatin1Char('(')) + QStringLiteral(" x\r\ny"));
    buffer.EnsureEntryState(buffer.first());
    // The 33rd start leaves the rest of the line without marks and the next line's stack alone.
    EXPECT_FALSE(buffer.first()->Lex());
    EXPECT_EQ(buffer.first()->markers().size(), 32u);
    EXPECT_EQ(buffer.last()->entryStack().depth, 0);
}

TEST_F(Lexer, DisabledSpansAndSetsAndCase) {
    html();
    auto words = styles.GetDefaultSpan()->CreateKeywordSet();
    words->AddKeyword(QStringLiteral("Begin"));
    EXPECT_EQ(lex(QStringLiteral("begin BEGIN")), QStringLiteral("KBegin@0 KBegin@6"));
    words->setMatchCase(true);
    EXPECT_EQ(lex(QStringLiteral("begin Begin")), QStringLiteral("KBegin@6"));
    words->setEnabled(false);
    EXPECT_EQ(lex(QStringLiteral("Begin")), QString());
    tag->setEnabled(false);
    EXPECT_EQ(lex(QStringLiteral("<b>")), QString());
}

TEST_F(Lexer, AttributeValuesFindTheWordsBoundToTheLastKeyword) {
    html();
    auto align = table->GetBoundKeywordSet()->AddKeyword(QStringLiteral("align"));
    align->CreateBoundKeywordSet()->AddKeyword(QStringLiteral("left"));
    EXPECT_EQ(lex(QStringLiteral("<table align=\"left\" border=\"left\">")),
              QStringLiteral("S1@0+1 Ktable@1 Kalign@7 S2@13+1 Kleft@14 E2@19+1 Kborder@20 S2@27+1 E2@33+1 E1@34+1"));
}

TEST_F(Lexer, StateQueries) {
    html();
    lex(QStringLiteral("ab <table border=\"x\"> cd"));
    struct Case { int offset; int depth; };
    const Case cases[] = {{-1, 0}, {2, 0}, {3, 1}, {17, 2}, {19, 2}, {20, 1}, {21, 0}, {40, 0}};
    for (const auto& c : cases) EXPECT_EQ(line->GetStateAt(c.offset).stack.depth, c.depth) << c.offset;

    EXPECT_EQ(line->KeywordAt(4), table.get());
    EXPECT_EQ(line->KeywordAt(8), table.get());
    EXPECT_EQ(line->KeywordAt(9), nullptr);
    EXPECT_EQ(line->KeywordAt(2), nullptr);
    EXPECT_TRUE(line->IsAtSpanEnd(21));
    EXPECT_TRUE(line->IsAtSpanEnd(20));
    EXPECT_FALSE(line->IsAtSpanEnd(19));
    EXPECT_TRUE(line->IsAfterChildStart(4));
    EXPECT_FALSE(line->IsAfterChildStart(5));

    const SpanStack inTag = line->GetStateAt(10).stack;
    const CSpanMarker* end = line->FindSpanEnd(inTag, 10);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->position, 21);
    const CSpanMarker* start = line->FindSpanStart(inTag, 18);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->position, 3);
    EXPECT_EQ(line->FindSpanEnd(line->GetStateAt(1).stack, 1), nullptr);
    EXPECT_EQ(line->GetClosingTextAt(10), QStringLiteral(">\r\n</table>"));
    EXPECT_EQ(line->GetClosingTextAt(1), QString());
}

TEST_F(Lexer, GetStateAtMinusOneIsTheEntryStack) {
    html();
    lex(QStringLiteral("<b>"));
    const auto s = line->GetStateAt(-1);
    EXPECT_EQ(s.stack.depth, 0);
    ASSERT_NE(s.nextMark, nullptr);
    EXPECT_EQ(s.nextMark->position, 0);
    EXPECT_EQ(line->GetStateAt(0).stack.depth, 1);  // a start mark at the offset counts as open
}

// Keyword marks carry numbers the styles hand out; once every number is taken the numbers
// start again before the next line is lexed, and no mark ever names another keyword.
TEST_F(Lexer, KeywordMarksStayRightWhenTheNumbersRunOut) {
    auto words = styles.GetDefaultSpan()->CreateKeywordSet();
    constexpr int kLines = 70;
    constexpr int kPerLine = 1000;
    QStringList lines;
    for (int l = 0; l < kLines; ++l) {
        QStringList line;
        for (int w = 0; w < kPerLine; ++w) {
            const QString name = QStringLiteral("w%1").arg(l * kPerLine + w);
            words->AddKeyword(name);
            line << name;
        }
        lines << line.join(QLatin1Char(' '));
    }
    TextBuffer buffer(styles);
    buffer.SetText(lines.join(QStringLiteral("\r\n")));
    for (int pass = 0; pass < 2; ++pass) {
        for (CTextLine* line = buffer.first(); line; line = line->next()) {
            if (!line->lexed()) line->Lex();
            for (const CSpanMarker& m : line->markers()) {
                ASSERT_TRUE(m.isKeyword());
                ASSERT_EQ(styles.markedKeyword(m)->Name(), line->textMid(m.position, m.length())) << pass;
            }
        }
    }
    // A line lexed after the numbers started again shows every keyword.
    CTextLine* last = buffer.last();
    last->Lex();
    EXPECT_EQ(last->markers().size(), static_cast<std::size_t>(kPerLine));
}

TEST_F(Lexer, RelexingStopsWhereNothingChanges) {
    auto block = define(SpanKind::Custom, QStringLiteral("/*"), QStringLiteral("*/"));
    TextBuffer buffer(styles);
    buffer.SetText(QStringLiteral("a\r\nb\r\nc\r\nd"));
    buffer.EnsureEntryState(buffer.last());
    buffer.last()->Lex();

    CTextLine* second = buffer.lineAt(1);
    second->InsertAt(0, QStringLiteral("x"));
    EXPECT_FALSE(second->Lex());  // the end state did not change: nothing to pass on
    second->InsertAt(0, QStringLiteral("/*"));
    EXPECT_TRUE(second->Lex());
    buffer.MarkFollowing(second->next());
    EXPECT_TRUE(buffer.lineAt(2)->entryStateValid());
    EXPECT_FALSE(buffer.lineAt(3)->entryStateValid());
    buffer.EnsureEntryState(buffer.last());
    EXPECT_EQ(buffer.last()->entryStack().depth, 1);
    // An empty line passes its entry stack on.
    buffer.SetText(QStringLiteral("/*\r\n\r\nz"));
    buffer.EnsureEntryState(buffer.last());
    EXPECT_EQ(buffer.last()->entryStack().depth, 1);
}

TEST_F(Lexer, MarksOfAKeywordThatWentAreNotRead) {
    html();
    // A set made by a span that is let go tells nobody, yet another span's keyword may hold it.
    auto gone = CSpan::Create(SpanKind::Custom, QStringLiteral("["), QStringLiteral("]"));
    auto words = gone->CreateKeywordSet();
    words->AddKeyword(QStringLiteral("width"));
    table->SetBoundKeywordSet(words);
    gone.reset();
    EXPECT_EQ(lex(QStringLiteral("<table width>")), QStringLiteral("S1@0+1 Ktable@1 Kwidth@7 E1@13+1"));
    words->Clear();
    EXPECT_FALSE(line->lexed());
    EXPECT_EQ(marks(*line), QStringLiteral("S1@0+1 Ktable@1 E1@13+1"));
}

TEST_F(Lexer, BadInputNeverHangs) {
    define(SpanKind::Custom, QString(), QString());
    define(SpanKind::Custom, QStringLiteral("a"), QStringLiteral("a"));
    define(SpanKind::Custom, QStringLiteral("aa"), QString());
    define(SpanKind::Line, QStringLiteral("a"), QStringLiteral("\r\n"));
    QString text = QString::fromUtf16(u"\0a\0\xd800" u"aa\xdfff", 7);
    for (int i = 0; i < 17; ++i) text += text;  // about a million characters
    QElapsedTimer timer;
    timer.start();
    CTextLine big(text, &styles);
    big.Lex();
    EXPECT_GT(big.markers().size(), 0u);
    EXPECT_LT(timer.elapsed(), 20000);
}

}  // namespace
