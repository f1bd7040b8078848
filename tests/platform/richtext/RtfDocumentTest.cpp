/*
 * Checks the conversion between RtfDocument, a list of paragraphs made of formatted runs, and RTF
 * or plain text. The writer is held to one exact form, while the reader must also cope with RTF
 * from elsewhere and with damaged input. The helpers build expected documents in which Tahoma at
 * 17 half points is the usual format, and most comparisons go through the document's equality
 * operator. Callers cut the written text at paragraph marks, so the exact form is a rule that the
 * reader and other code lean on.
 */
#include "platform/richtext/RtfDocument.h"
#include "platform/ui/Error.h"

#include <gtest/gtest.h>

using platform::richtext::RtfDocument;
using Run = RtfDocument::Run;
using Paragraph = RtfDocument::Paragraph;

namespace {

// The default size and font match the \f0\fs17 in the expected RTF below, so a test names just the
// properties that deviate.
Run run(const QString& text, bool bold = false, bool italic = false, bool underline = false,
        std::optional<unsigned> color = std::nullopt, int halfPoints = 17, const QString& font = QStringLiteral("Tahoma")) {
    Run r;
    r.text = text;
    r.bold = bold;
    r.italic = italic;
    r.underline = underline;
    r.color = color;
    r.halfPoints = halfPoints;
    r.font = font;
    return r;
}

// Replaces the whole paragraph list, so nothing that a new document holds mixes with the expected
// content.
RtfDocument document(QList<Paragraph> paragraphs) {
    RtfDocument d;
    d.paragraphs() = std::move(paragraphs);
    return d;
}

// Gives failure messages a readable form: brackets around a paragraph, parentheses around a run. A
// bold red "more" reads as [(more b #ff0000 17 Tahoma)]. The colour is hexadecimal without leading
// zeros, so pure blue shows as #ff.
std::string describe(const RtfDocument& d) {
    std::string s;
    for (const auto& p : d.paragraphs()) {
        s += "[";
        for (const auto& r : p.runs) {
            s += "(" + r.text.toStdString() + (r.bold ? " b" : "") + (r.italic ? " i" : "") +
                 (r.underline ? " u" : "") + (r.color ? " #" + QString::number(*r.color, 16).toStdString() : "") +
                 " " + std::to_string(r.halfPoints) + " " + r.font.toStdString() + ")";
        }
        s += "]";
    }
    return s;
}

}  // namespace

// The colour table opens with an empty entry, which makes \cf1 the first real colour. Each
// paragraph restates its format from \plain on, and \par stands between paragraphs, so the last
// one has none.
TEST(RtfDocument, WritesTheSystemsForm) {
    const auto d = document({Paragraph{{run("text")}},
                             Paragraph{{run("more", true, false, false, 0xFF0000u)}}});
    EXPECT_EQ(d.toRtf().toStdString(),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}{\\colortbl ;\\red255\\green0"
              "\\blue0;}\\uc1\\pard\\plain\\f0\\fs17 text\\par \\plain\\f0\\fs17 \\b \\cf1 more}");
}

TEST(RtfDocument, EscapesText) {
    struct Case { const char16_t* text; const char* body; };
    const Case cases[] = {
        {u"a\\b{c}", "a\\'5cb\\'7bc\\'7d"},
        {u"x\ty\nz", "x\\tab y\\line z"},
        {u"\u00e9\u20ac\u00ff", "\\'e9\\'80\\'ff"},
        {u"\u4e2d", "\\u20013?"},
        {u"\uffe0", "\\u-32?"},
        {u"\U0001F600", "\\u-10179?\\u-8704?"},
        {u"\u0081", "\\u129?"},
        {u"\\par x", "\\'5cpar x"},
        {u" lead", " lead"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const auto d = document({Paragraph{{run(text)}}});
        const QString rtf = d.toRtf();
        // The space at the end of the prefix ends the control word \fs17 and is not text. The case
        // " lead" therefore shows a second space, its own.
        const QString prefix = QStringLiteral("\\pard\\plain\\f0\\fs17 ");
        const qsizetype at = rtf.indexOf(prefix);
        ASSERT_GE(at, 0);
        // chopped(1) drops the brace that closes the document, leaving the body alone.
        EXPECT_EQ(rtf.sliced(at + prefix.size()).chopped(1).toStdString(), c.body) << text.toStdString();
        EXPECT_EQ(RtfDocument::fromRtf(rtf), d) << text.toStdString();
    }
}

TEST(RtfDocument, RoundTrips) {
    // Covers a new document, empty paragraphs at the start, where nothing but the \par marks tells
    // how many there are, and runs with several fonts, sizes and colours, which need table entries
    // beyond the first.
    const QList<RtfDocument> documents = {
        RtfDocument(),
        document({Paragraph{}, Paragraph{}, Paragraph{{run("after two empty")}}}),
        document({Paragraph{{run("plain "), run("bold", true),
                             run("all", true, true, true, 0x0000FFu, 20, "Courier New")}},
                  Paragraph{{run("green", false, false, false, 0x00FF00u, 17, "Courier New"),
                             run("red", false, false, false, 0xFF0000u)}}}),
    };
    for (const auto& d : documents) {
        const auto read = RtfDocument::fromRtf(d.toRtf());
        EXPECT_EQ(read, d) << describe(read) << " vs " << describe(d);
    }
}

// The sample holds things the writer does not produce: a style sheet, document info, \* groups, a
// picture, a header and a field. Their contents must vanish from the text, except for the field's
// result "link".
TEST(RtfDocument, ReadsForeignRtf) {
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1251\\deff1\\deflang1031{\\fonttbl\\f0\\fswiss Arial;\\f1\\fnil\\fcharset0 Tahoma;}\r\n"
        "{\\colortbl ;\\red0\\green128\\blue0;}\r\n"
        "{\\stylesheet{\\s1 heading 1;}}{\\info{\\title secret}}{\\*\\generator Riched20 10.0;}\r\n"
        "\\viewkind4\\uc1\\pard\\sa200\\f0\\fs20 Caf\\'e9 \\b bold\\b0  \\ul under\\ulnone  \\ul x\\ul0 "
        "\\lquote q\\rquote  \\ldblquote d\\rdblquote  a\\endash b\\emdash c\r\n"
        "\\par {\\cf1 green {\\i it}} back\\u8364\\'80 \\uc2\\u8364\\'80\\'80 end\r\n"
        "\\par {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}{\\pict\\wmetafile8 0102}{\\header head}\\plain z\\tab\\line\r\n"
        "\\par}");
    const auto d = RtfDocument::fromRtf(rtf);
    EXPECT_EQ(d.toPlainText().toStdString(),
              QString::fromUtf16(u"Caf\u00e9 bold under x\u2018q\u2019 \u201cd\u201d a\u2013b\u2014c\r\n"
                                 u"green it back\u20ac \u20ac end\r\nlinkz\t\n\r\n")
                  .toStdString());
    // Three \par marks make four paragraphs, the last of them empty.
    ASSERT_EQ(d.paragraphs().size(), 4);
    // The first run is everything up to \b. One of the two spaces behind \b0 ends the control word
    // and the other is text, which is why run 2 is a lone unformatted space and "under" is run 3.
    const auto& first = d.paragraphs()[0].runs;
    ASSERT_GE(first.size(), 4);
    EXPECT_EQ(first[0].font, QStringLiteral("Arial"));
    EXPECT_EQ(first[0].halfPoints, 20);
    EXPECT_TRUE(first[1].bold);
    EXPECT_EQ(first[1].text, QStringLiteral("bold"));
    EXPECT_FALSE(first[2].bold);
    EXPECT_TRUE(first[3].underline);
    // The inner group adds italic and inherits green, and closing the outer group restores the
    // state from before it, so " back" has no colour.
    const auto& second = d.paragraphs()[1].runs;
    EXPECT_EQ(second[0].color, std::optional<unsigned>(0x008000u));
    EXPECT_TRUE(second[1].italic);
    EXPECT_EQ(second[1].color, std::optional<unsigned>(0x008000u));
    EXPECT_FALSE(second[2].color);
    // \plain goes back to the default font.
    EXPECT_EQ(d.paragraphs()[2].runs.back().font, QStringLiteral("Tahoma"));
}

TEST(RtfDocument, MalformedInputNeverFails) {
    const char* inputs[] = {
        "{\\rtf1 unclosed {group", "}}}{\\rtf1 x}}}", "{\\rtf1 \\", "{\\rtf1 \\'", "{\\rtf1 \\'4", "{\\rtf1 \\u",
        "{\\rtf1 \\u-", "{\\rtf1 \\fs99999999999999 x}", "{\\rtf1 \\cf7 x}", "{\\rtf1 \\f9 x}", "{\\colortbl ;\\red1",
        "{\\rtf1 \\uc9999 \\u65 abc}", "{\\*}", "\\",
    };
    for (const char* input : inputs) {
        EXPECT_NO_THROW(RtfDocument::fromRtf(QString::fromLatin1(input))) << input;
    }
    // A colour or font index without an entry falls back to no colour and Tahoma. Without \fs the
    // size is 24 half points, the default of RTF.
    EXPECT_EQ(RtfDocument::fromRtf(QStringLiteral("{\\rtf1 \\cf7 \\f9 x}")).paragraphs()[0].runs[0],
              (run("x", false, false, false, std::nullopt, 24)));
}

// Font names read escapes like text, hold no control characters, and survive a round trip.
TEST(RtfDocument, FontNames) {
    struct Case { const char* rtf; const char16_t* font; };
    const Case cases[] = {
        {"{\\rtf1{\\fonttbl{\\f0\\fnil Caf\\u233?;}}\\plain\\f0 x}", u"Caf\u00e9"},
        {"{\\rtf1{\\fonttbl{\\f0\\fnil Caf\\'e9 Sans;}}\\plain\\f0 x}", u"Caf\u00e9 Sans"},
        {"{\\rtf1{\\fonttbl{\\f0 A\\tab B\\'00C\tD;}}\\plain\\f0 x}", u"ABCD"},
        {"{\\rtf1{\\fonttbl{\\f0 {\\*\\panose 020b}Arial{\\*\\falt Helvetica};}}\\plain\\f0 x}", u"Arial"},
    };
    for (const auto& c : cases) {
        const auto d = RtfDocument::fromRtf(QString::fromLatin1(c.rtf));
        ASSERT_EQ(d.paragraphs()[0].runs.size(), 1) << c.rtf;
        EXPECT_EQ(d.paragraphs()[0].runs[0].font, QString::fromUtf16(c.font)) << c.rtf;
        EXPECT_EQ(RtfDocument::fromRtf(d.toRtf()), d) << c.rtf;
    }
}

// Up to 64 open groups are read as RTF. One more and the entire source comes back as plain text,
// braces included, instead of an error.
TEST(RtfDocument, LimitsOfNestingAndSize) {
    const QString deep = QStringLiteral("{").repeated(65) + QStringLiteral("\\b x") + QStringLiteral("}").repeated(65);
    EXPECT_EQ(RtfDocument::fromRtf(deep).toPlainText(), deep);
    const QString allowed = QStringLiteral("{").repeated(64) + QStringLiteral("\\b x") + QStringLiteral("}").repeated(64);
    EXPECT_EQ(RtfDocument::fromRtf(allowed).toPlainText(), QStringLiteral("x"));

    // One character over the limit must raise error 321. Chopping it off leaves exactly
    // MaxInputSize, which is still accepted.
    QString huge(RtfDocument::MaxInputSize + 1, u'a');
    try {
        RtfDocument::fromRtf(huge);
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 321);
    }
    huge.chop(1);
    EXPECT_NO_THROW(RtfDocument::fromRtf(huge));
}

// The message pane keeps the header and cuts the body at a "\par ": the rest must read as
// the later paragraphs with their own formatting.
TEST(RtfDocument, CutAtAnyParagraphStaysFormatted) {
    const auto d = document({Paragraph{{run("one", true, false, false, 0xFF0000u)}},
                             Paragraph{{run("two", false, true), run("!", false, false, false, 0x0000FFu)}},
                             Paragraph{},
                             Paragraph{{run("four", false, false, true, std::nullopt, 30)}}});
    const QString rtf = d.toRtf();
    // The header runs through "\pard", five characters, so what follows the cut must bring its own
    // \plain and format.
    const qsizetype bodyAt = rtf.indexOf(QStringLiteral("\\pard")) + 5;
    const QString header = rtf.first(bodyAt);
    qsizetype cut = bodyAt;
    // kept is the number of paragraphs left at the end: 3, 2, then 1. Each search starts at the
    // previous cut and steps past the five characters of "\par ", whose space keeps it from
    // matching "\pard". With kept 3 the expected list starts at index 4 - 3 = 1, the paragraph
    // "two!".
    for (qsizetype kept = d.paragraphs().size() - 1; kept >= 1; --kept) {
        cut = rtf.indexOf(QStringLiteral("\\par "), cut) + 5;
        const auto read = RtfDocument::fromRtf(header + rtf.sliced(cut));
        const auto expected = document(d.paragraphs().sliced(d.paragraphs().size() - kept));
        EXPECT_EQ(read, expected) << describe(read);
    }
}

TEST(RtfDocument, PlainTextAndAppend) {
    // CR LF, a lone LF and a lone CR each end a paragraph, and the break at the very end leaves an
    // empty fifth one. On the way out they are all written as CR LF.
    const auto plain = RtfDocument::fromPlainText(QStringLiteral("a\r\nb\nc\rd\r\n"));
    EXPECT_EQ(plain.paragraphs().size(), 5);
    EXPECT_EQ(plain.toPlainText(), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
    EXPECT_EQ(RtfDocument().toPlainText(), QString());

    RtfDocument report;
    // Appending to a new document must not leave a blank paragraph in front; later appends begin a
    // paragraph of their own.
    report.append(RtfDocument::fromPlainText(QStringLiteral("first")));
    EXPECT_EQ(report.paragraphs().size(), 1);
    report.append(RtfDocument::fromPlainText(QStringLiteral("second\r\nthird")));
    EXPECT_EQ(report.toPlainText(), QStringLiteral("first\r\nsecond\r\nthird"));
    EXPECT_EQ(RtfDocument::fromRtf(report.toRtf()), report);
}
