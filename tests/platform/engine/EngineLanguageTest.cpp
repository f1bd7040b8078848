// The template language's loops, Select, string and number commands: code -> the written page
// and the messages, one table per family, on templates added to a copy of a sample project.
#include "EngineRunFixture.h"

#include "platform/engine/EngineRun.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSet>

using namespace lvengine;
using lvtest::EngineRecorder;
using lvtest::EngineSample;

namespace {

// One row of a table for Language::check. A row without a third value expects a run with no
// message at all.
struct Case {
    const char* code;
    const char* output;
    const char* error = "";  // a part of the one error expected; "" for none
};

// All rows of one test share one engine and one project, so a row can also show that an earlier
// failure did no lasting harm. What a test adds, such as a component, stays available to its later
// rows.
struct Language : ::testing::Test {
    EngineSample s{"Samples/HelloWorld.lmd", "Local"};
    EngineRecorder rec{s.engine};
    // Gives each published template a new name, T1, T2 and so on, so that a run which writes
    // nothing cannot be mistaken for success by reading the page of an earlier one.
    int serial = 0;

    // Publishes the code as a template of its own and returns its page.
    QString run(const QString& code) {
        const QString name = QStringLiteral("T%1").arg(++serial);
        // Only the messages start afresh; the events pile up over the whole test, so the text
        // printed with a failure also shows the rows before it.
        rec.messages.clear();
        s.engine.PublishTemplate(lvtest::addTemplate(s.engine, name, code), 0, nullptr);
        // The result is empty both for an empty page and for one that was not written; where the
        // difference matters, a test looks for the file itself.
        return QString::fromUtf8(s.read(name + ".html"));
    }
    void check(const Case& c) {
        const QString code = QString::fromUtf8(c.code);
        // This has to come first: run() fills rec.messages and raises serial, and the checks below
        // rely on both.
        EXPECT_EQ(run(code), QString::fromUtf8(c.output)) << c.code;
        if (!*c.error) {
            EXPECT_TRUE(rec.messages.empty()) << c.code << ": " << rec.events.join("\n").toStdString();
            return;
        }
        // Exactly one message, and a fatal check, because the lines after it read the first
        // element.
        ASSERT_EQ(rec.messages.size(), 1u) << c.code << ": " << rec.events.join("\n").toStdString();
        EXPECT_EQ(rec.messages[0]->Status(), EngineMessage::Error) << c.code;
        EXPECT_TRUE(rec.messages[0]->Message().contains(QString::fromUtf8(c.error)))
            << c.code << ": " << rec.messages[0]->Message().toStdString();
        // Serial has not moved since run(), so it still gives the name of the template just
        // published.
        EXPECT_EQ(rec.messages[0]->TemplateName(), QStringLiteral("T%1").arg(serial));
    }
};

}  // namespace

// A For range includes both ends, so -1 to -1 makes one pass and 3 to 1 makes none. ExitLoop
// leaves the innermost loop only: with i from 1 to 2 the inner loop ends after its first pass each
// time, which gives "11;21;".
TEST_F(Language, Loops) {
    // In the row with s, the value grows from a to aaaa in three passes, each printing a dot,
    // hence "...aaaa". Failing rows keep the text around the tag: a loop with a bad bound drops
    // its body z and leaves "ab", and one that exceeds the limit on passes is ended while "done"
    // still follows. The upper bound 9000000000000 does not fit into 32 bits, yet it must meet the
    // limit on passes and not be rejected as a number.
    const Case cases[] = {
        {"{{For Varname='i' From='1' To='3'}}[&(i)]{{EndFor}}", "[1][2][3]"},
        {"{{For Varname='i' From='-1' To='-1'}}&(i){{EndFor}}", "-1"},
        {"{{For Varname='i' From='3' To='1'}}x{{EndFor}}-", "-"},
        {"{{For Varname='i' From='1' To='5'}}&(i){{IfEqual Value='&(i)' Value2='3'}}{{ExitLoop}}{{EndIf}}{{EndFor}}", "123"},
        {"{{For Varname='i' From='1' To='2'}}{{For Varname='j' From='1' To='9'}}&(i)&(j){{ExitLoop}}{{EndFor}};{{EndFor}}", "11;21;"},
        {"{{Set Varname='s' Value='a'}}{{WhileDifferent Value='&(s)' Value2='aaaa'}}{{Set Varname='s' Value='&(s)a'}}.{{Loop}}&(s)",
         "...aaaa"},
        {"{{Set Varname='n' Value='0'}}{{WhileEqual Value='&(n)' Value2='0'}}{{Increase Varname='n'}}x{{Loop}}&(n)", "x1"},
        {"{{WhileEqual Value='a' Value2='b'}}x{{Loop}}-", "-"},
        {"{{WhileNotIsNothing Object='o'}}x{{Loop}}-", "-"},
        {"{{WhileIsNothing Object='o'}}x{{ExitLoop}}{{Loop}}", "x"},
        {"{{IfIsNothing Object='o'}}n{{Else}}s{{EndIf}}{{IfNotIsNothing Object='o'}}y{{EndIf}}", "n"},
        {"{{SetObject Name='a' Target='b'}}{{DestroyObject Name='a'}}-", "-"},
        {"{{WhileIsNothing Object='o'}}{{Loop}}done", "done", "ran more than 100000 passes"},
        // A loop inside an attribute value counts its passes too.
        {"{{Print Value=\"{{WhileIsNothing Object='o'}}{{Loop}}\"}}done", "done", "ran more than 100000 passes"},
        {"{{Print Value=\"{{For Varname='i' From='1' To='9000000000000'}}{{EndFor}}\"}}done", "done", "ran more than 100000 passes"},
        {"a{{EndFor}}b", "ab", "The tag EndFor has no matching opening tag."},
        {"a{{Loop}}b", "ab", "The tag Loop has no matching opening tag."},
        {"a{{EndSelect}}b", "ab", "The tag EndSelect has no matching opening tag."},
        {"a{{Case Value='x'}}b", "ab", "has no matching opening tag"},
        {"a{{For Varname='i' From='1' To='2'}}b", "ab", "has no matching EndFor"},
        {"a{{WhileEqual Value='1' Value2='1'}}b", "ab", "has no matching Loop"},
        {"a{{For Varname='i' From='x' To='2'}}z{{EndFor}}b", "ab", "needs a whole number in its attribute From"},
        {"a{{For Varname='i' From='1'}}z{{EndFor}}b", "ab", "needs a whole number in its attribute To"},
        {"a{{ExitLoop}}b", "ab", "The tag ExitLoop lies outside a loop."},
    };
    for (const Case& c : cases) check(c);
}

namespace {
QString repeated(const char* piece, int n) { return QString::fromUtf8(piece).repeated(n); }

// Attribute values inside attribute values, `levels` deep, each holding `blocks` If blocks
// around the next; "w" in the innermost.
QString blocksInValues(int levels, int blocks) {
    // Built from the inside out: each round wraps the code so far into one attribute value with
    // its If blocks around it. Every level adds its blocks and the value itself, so 40 levels of
    // 10 blocks nest 40 * 11 = 440 deep and 100 levels 1100 deep.
    QString code = QStringLiteral("w");
    for (int k = 0; k < levels; ++k) {
        // The quote changes with each level: double for the innermost value, single for the one
        // around it, and so on.
        const QChar quote = k % 2 ? u'\'' : u'"';
        code = repeated("{{IfTrue Value='1'}}", blocks) + "{{Print Value=" + quote + code + quote + "}}" + repeated("{{EndIf}}", blocks);
    }
    return code;
}
}  // namespace

// The depth has to be bounded by a count of the engine's own, with a message; input this deep
// could otherwise exhaust the call stack and take the process down.
TEST_F(Language, DeepNestingPublishesOrEndsTheObjectWithAMessage) {
    // Blocks inside blocks and tags inside attribute values, at the deepest a run takes and
    // far beyond it; the run goes on with the next template either way.
    struct Deep {
        // Held as a QString because the code is put together at run time, unlike the literals in
        // the other tables.
        QString code;
        const char* output;
        const char* error;
    };
    // Blocks, tags and the mixture each have a row that passes and a row that fails. Nesting that
    // is too deep in the template itself leaves an empty page, whereas blocks too deep inside one
    // attribute value cost only that value, so the "-" after it is still printed. The mixed rows
    // need a shared count: 10 blocks in one value are few, and only the sum over all levels is too
    // much.
    const Deep cases[] = {
        {repeated("{{IfTrue Value='1'}}", 200) + "x" + repeated("{{EndIf}}", 200), "x", ""},
        {repeated("{{IfTrue Value='1'}}", 100000) + "x" + repeated("{{EndIf}}", 100000), "", "blocks are nested too deeply"},
        {repeated("{{For Varname='i' From='1' To='1'}}", 100000) + "x" + repeated("{{EndFor}}", 100000), "",
         "blocks are nested too deeply"},
        {repeated("{{Print Value=\"", 200) + "y" + repeated("\"}}", 200), "y", ""},
        {repeated("{{Print Value=\"", 100000) + "y" + repeated("\"}}", 100000), "", "tags are nested too deeply"},
        // Inside one attribute value: its own blocks are matched and bounded alike.
        {"{{Print Value=\"" + repeated("{{IfTrue Value='1'}}", 100000) + "z" + repeated("{{EndIf}}", 100000) + "\"}}-", "-",
         "nested too deeply"},
        // Levels of different kinds add up: ten blocks in each of a hundred attribute values.
        {blocksInValues(100, 10), "", "stands too deeply inside blocks, attribute values and calls"},
        {blocksInValues(40, 10), "w", ""},
    };
    for (const Deep& c : cases) {
        QElapsedTimer clock;
        // The time includes adding the template. The If row with 100000 blocks is 100000 * (20 +
        // 9) + 1 = 2900001 characters long, so work that grew with the square of the length would
        // miss the bound by far.
        clock.start();
        // Failure texts show only the first 60 characters, since the whole code can run to
        // millions.
        EXPECT_EQ(run(c.code), QString::fromUtf8(c.output)) << c.code.left(60).toStdString();
        // Well inside what the slowest machine takes for so much code: the work grows with its length.
        // A sanitized build runs several times slower.
#ifdef __SANITIZE_ADDRESS__
        constexpr qint64 kBound = 120000;
#else
        constexpr qint64 kBound = 20000;
#endif
        EXPECT_LT(clock.elapsed(), kBound) << c.code.left(60).toStdString();
        if (!*c.error) {
            EXPECT_TRUE(rec.messages.empty()) << c.code.left(60).toStdString() << ": " << rec.events.join("\n").toStdString();
            continue;
        }
        // Unlike check(), this accepts further messages after the first, which has to be the
        // expected one.
        ASSERT_FALSE(rec.messages.empty()) << c.code.left(60).toStdString();
        EXPECT_EQ(rec.messages[0]->Status(), EngineMessage::Error);
        EXPECT_TRUE(rec.messages[0]->Message().contains(QString::fromUtf8(c.error))) << rec.messages[0]->Message().toStdString();
    }
    // A plain template on the same engine shows that no depth counted in the failed runs is
    // carried over.
    EXPECT_EQ(run("after"), "after");
}

TEST_F(Language, OutputBeyondItsBoundEndsTheDocumentAndTheRunGoesOn) {
    // The first value bounds one document, the second the whole run. The run's bound of 1048576 is
    // kept far above 1000, so that the rows below can meet only the document's.
    EngineRun::setOutputLimits({1000, 1 << 20});
    // The limits are set on the class, not on this engine, and would reach every later test in the
    // process. The guard puts the defaults back even when a fatal check leaves the test early.
    const auto restore = qScopeGuard([] { EngineRun::setOutputLimits({}); });
    struct Big {
        const char* code;
        const char* error;
    };
    // Each row passes 1000 in its own way. "ab" needs 501 passes, long before the limit on passes.
    // The variable starts with 2 characters and doubles, reaching 1024 after 9 passes; it is never
    // printed, so values must be bounded as well as pages, and all 30 passes would ask for 2^31
    // characters. Three calls of Twice make 3 * 400 = 1200.
    const Big cases[] = {
        // Text, an attribute value's loop, a variable that doubles and a component's output.
        {"{{For Varname='i' From='1' To='2000'}}ab{{EndFor}}", "grew past 1000 characters"},
        {"{{Print Value=\"{{For Varname='i' From='1' To='2000000000'}}ab{{EndFor}}\"}}", "grew past 1000 characters"},
        {"{{Set Varname='s' Value='ab'}}{{For Varname='i' From='1' To='30'}}{{Set Varname='s' Value='&(s)&(s)'}}{{EndFor}}",
         "grew past 1000 characters"},
        {"{{Twice}}{{Twice}}{{Twice}}", "grew past 1000 characters"},
    };
    // Must exist before the loop, whose last row calls it: 40 times ten digits, 400 characters per
    // call.
    lvtest::addComponent(s.engine, "Twice", repeated("0123456789", 40));
    for (const Big& c : cases) {
        EXPECT_EQ(run(QString::fromUtf8(c.code)), "") << c.code;
        // The file must be absent, since an empty result from run() would not tell a missing page
        // from an empty one; nor may a page cut off at the bound be left behind.
        EXPECT_FALSE(QFileInfo::exists(s.site + QStringLiteral("/T%1.html").arg(serial))) << c.code;
        ASSERT_EQ(rec.messages.size(), 1u) << c.code << ": " << rec.events.join("\n").toStdString();
        EXPECT_TRUE(rec.messages[0]->Message().contains(QString::fromUtf8(c.error))) << rec.messages[0]->Message().toStdString();
    }
    // One call stays below the bound with its 400 characters, so the same engine publishes
    // normally after the failures.
    EXPECT_EQ(run("{{Twice}}"), repeated("0123456789", 40));
    // The run's bound: the documents of a script past it are not written, the run goes on.
    EngineRun::setOutputLimits({1000, 900});
    lvtest::addTemplate(s.engine, "Part", "{{Twice}}");
    // This publication does not go through run(), which would otherwise have cleared the messages.
    rec.messages.clear();
    s.engine.PublishTemplate(lvtest::addTemplate(s.engine, "Parts", "{{Publish Template='Part'}}{{Publish Template='Part'}}"
                                                                     "{{Publish Template='Part'}}", 1),
                             0, nullptr);
    ASSERT_EQ(rec.messages.size(), 1u) << rec.events.join("\n").toStdString();
    EXPECT_TRUE(rec.messages[0]->Message().contains("the most one run writes")) << rec.messages[0]->Message().toStdString();
    // All three publications write to the same file, so its full content shows that the refused
    // third one did not damage what the earlier ones wrote.
    EXPECT_EQ(s.read("Part.html"), repeated("0123456789", 40).toUtf8());
}

// A component called inside a loop is an object of its own: its ExitLoop cannot reach the caller's
// loop, and its Return ends the component but not the page that called it.
TEST_F(Language, ExitLoopAndReturnEndOnlyTheirOwnObjectsLoops) {
    lvtest::addComponent(s.engine, "Leave", "<{{ExitLoop}}>");
    lvtest::addComponent(s.engine, "Early", "{{For Varname='k' From='1' To='9'}}&(k){{Return Value='r'}}{{EndFor}}never");
    // Leave has no loop itself, so its ExitLoop is an error in each of the two passes. The
    // caller's loop still runs to its end, and the brackets around the failed tag are printed.
    EXPECT_EQ(run("{{For Varname='i' From='1' To='2'}}&(i){{Leave}}{{EndFor}}"), "1<>2<>");
    EXPECT_EQ(rec.messages.size(), 2u);
    EXPECT_EQ(rec.messages[0]->ComponentName(), "Leave");
    // Early prints 1 in its first pass and then returns, which skips both the other eight passes
    // and the word "never". The value r arrives in v, giving "1|r".
    EXPECT_EQ(run("{{Early ReturnVar='v'}}|&(v)"), "1|r");
    EXPECT_TRUE(rec.messages.empty());
}

TEST_F(Language, Select) {
    // The first matching Case wins and later ones are skipped: 10 equals 10.0 as a number, so
    // "again" is not printed. Letters match regardless of case unless MatchCase is True. The blank
    // between Select and its first Case is not output. In the nested row the inner Select claims
    // the cases 1 and 2 for itself, and the outer branch goes on after it with "!".
    const Case cases[] = {
        {"{{Select Value='b'}} {{Case Value='a'}}A{{Case Value='B'}}B{{CaseElse}}E{{EndSelect}}", "B"},
        {"{{Select Value='z'}}{{Case Value='a'}}A{{CaseElse}}E{{EndSelect}}", "E"},
        {"{{Select Value='z'}}{{Case Value='a'}}A{{EndSelect}}-", "-"},
        {"{{Select Value='10'}}{{Case Value='10.0'}}ten{{Case Value='10'}}again{{EndSelect}}", "ten"},
        {"{{Select Value='b' MatchCase='True'}}{{Case Value='B'}}x{{CaseElse}}y{{EndSelect}}", "y"},
        {"{{Select Value='a'}}{{Case Value='a'}}{{Select Value='2'}}{{Case Value='1'}}1{{Case Value='2'}}2{{EndSelect}}!"
         "{{Case Value='b'}}B{{EndSelect}}",
         "2!"},
        {"{{For Varname='i' From='1' To='3'}}{{Select Value='&(i)'}}{{Case Value='2'}}two{{CaseElse}}&(i){{EndSelect}}{{EndFor}}",
         "1two3"},
        {"a{{Select Value='x'}}b", "ab", "has no matching EndSelect"},
    };
    for (const Case& c : cases) check(c);
}

// Lengths and positions count whole characters, and positions start at 1, with 0 for a target that
// is not found. Asking for more than a string holds gives what there is, without an error.
TEST_F(Language, Strings) {
    // The byte escapes spell an accented letter of two bytes and an emoji of four, which takes two
    // units in a QString. Counting units would make the length 4 instead of 3 and cut the emoji in
    // half in the StringLeft row. Searching and replacing respect case, and an empty target
    // changes nothing. In a date format nn stands for minutes, as mm is the month. 55296 is a
    // surrogate, half of a pair and no character by itself, so StringChr refuses it.
    const Case cases[] = {
        {"{{StringLeft String='abc' Length='2'}}|{{StringLeft String='' Length='3'}}|{{StringLeft String='ab' Length='9'}}", "ab||ab"},
        {"{{StringLeft String='h\xc3\xa9\xf0\x9f\x98\x80x' Length='3'}}", "h\xc3\xa9\xf0\x9f\x98\x80"},
        {"{{StringRight String='abc' Length='2'}}|{{StringRight String='\xc3\xa9\xf0\x9f\x98\x80x' Length='2'}}|"
         "{{StringRight String='' Length='1'}}",
         "bc|\xf0\x9f\x98\x80x|"},
        {"{{StringMid String='abcdef' StartPosition='2' Length='3'}}|{{StringMid String='abc' StartPosition='2'}}|"
         "{{StringMid String='abc' StartPosition='5' Length='1'}}|{{StringMid String='\xc3\xa9\xf0\x9f\x98\x80x' StartPosition='2' "
         "Length='1'}}",
         "bcd|bc||\xf0\x9f\x98\x80"},
        {"{{StringChr Value='65'}}{{StringChr Value='8364'}}{{StringChr Value='128512'}}", "A\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"{{StringFormat Expression='1234.5' Format='#,##0.00'}}|{{StringFormat Expression='0.5' Format='#.##'}}|"
         "{{StringFormat Expression='-3' Format='000'}}|{{StringFormat Expression='1234567' Format='#,###'}}",
         "1,234.50|.5|-003|1,234,567"},
        {"{{StringFormat Expression='2024-03-05 07:08:09' Format='dd.mm.yyyy hh:nn:ss'}}", "05.03.2024 07:08:09"},
        {"{{StringLength Varname='n' String='\xc3\xa9\xf0\x9f\x98\x80x'}}&(n)|{{StringLength Varname='n' String=''}}&(n)", "3|0"},
        {"{{StringSearch Varname='p' String='abcabc' Target='ca'}}&(p)|{{StringSearch Varname='p' String='abc' Target='B'}}&(p)|"
         "{{StringSearch Varname='p' String='\xc3\xa9\xf0\x9f\x98\x80x' Target='x'}}&(p)",
         "3|0|3"},
        {"{{StringReplace String='a-b-c' Target='-' Replacement='+'}}|{{StringReplace String='aA' Target='a' Replacement='x'}}|"
         "{{StringReplace String='ab' Target='' Replacement='x'}}",
         "a+b+c|xA|ab"},
        {"[{{LTrim String='  a b  '}}][{{RTrim String='  a b  '}}][{{Trim String='  a b  '}}][{{Trim String=''}}]",
         "[a b  ][  a b][a b][]"},
        {"a{{StringLeft String='abc' Length='x'}}b", "ab", "needs a whole number in its attribute Length"},
        {"a{{StringMid String='abc' StartPosition='0'}}b", "ab", "counts its StartPosition from 1"},
        {"a{{StringChr Value='55296'}}b", "ab", "StringChr"},
        {"a{{StringFormat Expression='abc' Format='0.0'}}b", "ab", "does not fit its Format"},
    };
    for (const Case& c : cases) check(c);
}

// Results are written as short as their value allows: 2.5 * 4 gives 10 without a decimal point, -2
// * 0 gives 0 without a sign, and 1e20, too large for a 64-bit integer, appears with all its
// digits.
TEST_F(Language, Numbers) {
    // A division by zero leaves the variable as it was, hence "keep". With a variable named, Rnd
    // stores its number and prints nothing, otherwise the first part would read 55. In the last
    // row Multiply has to change the global g itself, because the component Show reads it from
    // outside the template: 2 * 3 = 6.
    const Case cases[] = {
        {"{{Multiply Varname='x' Value='6' Value2='7'}}&(x)|{{Multiply Varname='x' Value='2.5' Value2='4'}}&(x)|"
         "{{Multiply Varname='x' Value='3' Value2='3.5'}}&(x)|{{Multiply Varname='x' Value='-2' Value2='0'}}&(x)",
         "42|10|10.5|0"},
        {"{{Divide Varname='x' Value='21' Value2='2'}}&(x)|{{Divide Varname='x' Value='42' Value2='1'}}&(x)|"
         "{{Divide Varname='x' Value='1' Value2='3'}}&(x)|{{Multiply Varname='x' Value='1e20' Value2='1'}}&(x)",
         "10.5|42|0.3333333333333333|100000000000000000000"},
        {"{{Set Varname='q' Value='keep'}}{{Divide Varname='q' Value='1' Value2='0'}}&(q)", "keep", "divides by zero"},
        {"a{{Multiply Varname='x' Value='x' Value2='2'}}b", "ab", "needs a number in its attribute Value"},
        {"a{{Divide Varname='x' Value='1'}}b", "ab", "needs a number in its attribute Value2"},
        {"{{Rnd Rnd='r' From='5' To='5'}}&(r)|{{Rnd From='3' To='3'}}", "5|3"},
        {"a{{Rnd From='1' To='z'}}b", "ab", "needs a whole number in its attribute To"},
        {"{{Set Varname='g' Value='2' Global='True'}}{{Multiply Varname='g' Value='&(g)' Value2='3'}}{{Show}}", "6"},
    };
    // Needed by the last row of the table, so it is added before the loop.
    lvtest::addComponent(s.engine, "Show", "&(g)");
    for (const Case& c : cases) check(c);
    // Both ends of the range must turn up. With 300 draws from three values, the chance that one
    // of them is missing is below 1 in 10^50, so the check does not fail at random.
    const QString many = run("{{For Varname='i' From='1' To='300'}}{{Rnd From='1' To='3'}}{{EndFor}}");
    // Every number drawn is a single digit, so 300 passes make exactly 300 characters.
    ASSERT_EQ(many.size(), 300);
    EXPECT_EQ(QSet<QChar>(many.begin(), many.end()), (QSet<QChar>{u'1', u'2', u'3'}));
}

TEST_F(Language, AnErrorNamesTheTemplateTheComponentAndTheAttribute) {
    // The error lies in the component, not in the template that calls it, so that the two names in
    // the message can be told apart.
    lvtest::addComponent(s.engine, "Cut", "[{{StringLeft String='abc' Length='many'}}]");
    // The failing tag yields nothing, while the brackets around it are still printed.
    EXPECT_EQ(run("{{Cut}}"), "[]");
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0]->TemplateName(), QStringLiteral("T%1").arg(serial));
    EXPECT_EQ(rec.messages[0]->ComponentName(), "Cut");
    EXPECT_TRUE(rec.messages[0]->Message().contains("Length"));
}
