// The line store: tabs, edits, geometry and word bounds of one line, and the list of lines.
#include "LexFixture.h"

#include <memory>
#include <random>

using namespace quilltext;

namespace {

// The geometry tests rest on the fixture's widths: 8 pixels a character and a tab stop every 32.
// Its styles outlive the lines and buffers made inside a test, which are handed a pointer or
// reference to them.
class LineStore : public lvtest::LexFixture {};

// Only the run of tabs at the front is counted apart. The tab after "ab" stays in text(), and
// GetFullText() puts the three counted ones back.
TEST_F(LineStore, LeadingTabsBecomeTheTabCount) {
    CTextLine line(QStringLiteral("\t\t\tab\tc"), &styles);
    EXPECT_EQ(line.tabCount(), 3);
    EXPECT_EQ(line.text(), QStringLiteral("ab\tc"));
    EXPECT_EQ(line.GetFullText(), QStringLiteral("\t\t\tab\tc"));
}

TEST_F(LineStore, RangeTextKeepsOrDropsLeadingTabs) {
    CTextLine line(QStringLiteral("\t\tabcdef"), &styles);
    // Offsets start after the leading tabs. A range from 0 brings the tabs along, less the number
    // in omit, while one from 2 has none. Ends outside the line are cut to it, as -5 and 100 show,
    // and an empty or reversed range gives no text.
    struct Case { int start, end, omit; const char* expected; };
    const Case cases[] = {
        {0, 3, 0, "\t\tabc"}, {0, 3, CTextLine::kAllTabs, "abc"}, {0, 3, 1, "\tabc"}, {-5, 2, 0, "\t\tab"},
        {2, 100, 0, "cdef"},  {3, 3, 0, ""},                        {4, 2, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(line.GetRangeText(c.start, c.end, c.omit), QString::fromLatin1(c.expected))
            << c.start << ".." << c.end << " omit " << c.omit;
}

TEST_F(LineStore, EditsClearTheLexedFlagAndMoveTabs) {
    struct Case {
        const char* text;
        std::function<void(CTextLine&)> edit;
        int tabs;
        const char* expected;
        bool clearsLexed = true;
    };
    // Deleting the "a" of "a\tb" leaves a tab in front, which moves into the tab count. A tab
    // inserted at 0 of a line that has one already does not: the count stays 1 and the new tab is
    // part of the text. A deletion past the end changes nothing, so that line alone stays lexed.
    const Case cases[] = {
        {"a\tb", [](CTextLine& l) { l.DeleteChar(0); }, 1, "b"},
        {"abc", [](CTextLine& l) { l.DeleteChar(7); }, 0, "abc", false},
        {"a\t\tbc", [](CTextLine& l) { l.DeleteRange(0, 1); }, 2, "bc"},
        {"abcdef", [](CTextLine& l) { l.DeleteRange(2, 99); }, 0, "ab"},
        {"abc", [](CTextLine& l) { l.InsertAt(1, QStringLiteral("\tx")); }, 0, "a\txbc"},
        {"abc", [](CTextLine& l) { l.InsertAt(10, QStringLiteral("d")); }, 0, "abcd"},
        {"\t", [](CTextLine& l) { l.InsertAt(0, QStringLiteral("\tx")); }, 1, "\tx"},
        {"ab", [](CTextLine& l) { l.AppendText(QStringLiteral("cd")); }, 0, "abcd"},
    };
    for (const auto& c : cases) {
        CTextLine line(QString::fromLatin1(c.text), &styles);
        // Without this the flag would be false from the start, and the check that an edit clears
        // it would prove nothing.
        line.Lex();
        c.edit(line);
        EXPECT_EQ(line.tabCount(), c.tabs) << c.text;
        EXPECT_EQ(line.text(), QString::fromLatin1(c.expected)) << c.text;
        EXPECT_EQ(line.lexed(), !c.clearsLexed) << c.text;
    }
}

TEST_F(LineStore, SplitAndJoin) {
    CTextLine line(QStringLiteral("\t\tx\ty"), &styles);
    // Split(1) cuts "x\ty" after the x. The tail "\ty" loses its own tab and takes the line's
    // count of 2 instead. The caller owns the returned line.
    std::unique_ptr<CTextLine> tail(line.Split(1));
    EXPECT_EQ(line.text(), QStringLiteral("x"));
    EXPECT_EQ(tail->tabCount(), 2);
    EXPECT_EQ(tail->text(), QStringLiteral("y"));

    // A cut past the end leaves the line as it was and still returns a line, with empty text.
    std::unique_ptr<CTextLine> past(line.Split(5));
    EXPECT_EQ(line.text(), QStringLiteral("x"));
    EXPECT_TRUE(past->text().isEmpty());

    CTextLine empty(QStringLiteral("\t"), &styles);
    // Join only reads its argument: the same tail is joined again to another line below.
    empty.Join(*tail);  // an empty line takes the other's tab count
    EXPECT_EQ(empty.tabCount(), 2);
    EXPECT_EQ(empty.text(), QStringLiteral("y"));

    CTextLine full(QStringLiteral("ab"), &styles);
    full.Join(*tail);  // the other line's leading tabs are lost
    EXPECT_EQ(full.GetFullText(), QStringLiteral("aby"));
}

// Lines keep one byte a character while they can and two once a character needs them:
// every edit in either form, and across from one to the other, against the same edit of a
// plain string.
TEST_F(LineStore, EditsAcrossTheNarrowAndWideFormsKeepEveryCharacter) {
    // U+00FF is the last character that fits in one byte and U+0100 the first that does not. The
    // emoji takes two QChars, and since pieces are picked one QChar at a time, either half can
    // turn up alone.
    const QString pool = QStringLiteral("ab \t<>\u00e9\u00ff\u0100\u20ac\U0001F600\u0301x");
    std::mt19937 random(17);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto piece = [&] {
        QString out;
        // The loop counts down to 0 inclusive, so a piece has one to four characters and is never
        // empty.
        for (int i = pick(4); i >= 0; --i) out += pool[pick(static_cast<int>(pool.size()))];
        return out;
    };
    for (int run = 0; run < 40; ++run) {
        QString model = piece();
        CTextLine line(model, &styles);
        const auto full = [&] { return line.GetFullText(); };
        ASSERT_EQ(full(), model);
        for (int step = 0; step < 30; ++step) {
            // The line's offsets leave out the leading tabs while the model string holds them, so
            // offset at is index tabs + at in the model. Both numbers are read before the edit, as
            // the edit may change the tab count.
            const int size = line.length();
            const int tabs = line.tabCount();
            const int at = pick(size + 1);
            switch (pick(5)) {
            case 0: {
                const QString t = piece();
                line.InsertAt(at, t);
                model.insert(tabs + at, t);
                break;
            }
            case 1: {
                const int to = at + pick(4);
                line.DeleteRange(at, to);
                // The end can lie up to three past at and so beyond the line. The line has to cut
                // it itself, and the model cuts it here: with size 5, at 4 and to 7, one character
                // goes.
                model.remove(tabs + at, std::min(to, size) - at);
                break;
            }
            case 2:
                // pick(size + 1) can give the end of the line, where there is no character to
                // delete.
                if (at < size) {
                    line.DeleteChar(at);
                    model.remove(tabs + at, 1);
                }
                break;
            case 3: {
                const QString t = piece();
                line.AppendText(t);
                model += t;
                break;
            }
            default: {
                // Split and Join are not an exact round trip. "a\t\tb" cut at 1 gives "a" and "b"
                // and comes back as "ab", so the model gets rest without its leading tabs.
                std::unique_ptr<CTextLine> tail(line.Split(at));
                // The tail's own leading tabs give way to the line's tab count.
                QString rest = model.mid(tabs + at);
                while (rest.startsWith(QLatin1Char('\t'))) rest.remove(0, 1);
                ASSERT_EQ(tail->GetFullText(), QString(tabs, QLatin1Char('\t')) + rest) << run << "/" << step;
                model.truncate(tabs + at);
                ASSERT_EQ(full(), model) << run << "/" << step;
                line.Join(*tail);  // an empty head takes the tail's tab count, which is its own
                model += rest;
                break;
            }
            }
            ASSERT_EQ(full(), model) << run << "/" << step;
            ASSERT_EQ(line.length(), model.size() - line.tabCount()) << run << "/" << step;
            // One cell a character, unless a pair beyond the basic plane or a combining mark
            // asks for the text to be shaped.
            bool cells = true;
            // The expected answer is worked out afresh from the text after each edit, so isPlain()
            // must also turn true again once the last such character is deleted.
            for (const QChar c : line.text()) cells = cells && !c.isSurrogate() && !c.isMark();
            ASSERT_EQ(line.isPlain(), cells) << run << "/" << step;
        }
    }
}

TEST_F(LineStore, OffsetsAndPixels) {
    CTextLine abc(QStringLiteral("abc"), &styles);
    struct Case { int x, offset; };
    // An x goes to the nearer edge of the character, and the exact middle counts as left: 4 is
    // still offset 0, 5 is offset 1. Values left or right of the text give its first or last
    // offset.
    const Case cases[] = {{-3, 0}, {0, 0}, {4, 0}, {5, 1}, {12, 1}, {13, 2}, {20, 2}, {21, 3}, {500, 3}};
    for (const auto& c : cases) EXPECT_EQ(abc.OffsetFromX(c.x), c.offset) << "x " << c.x;

    CTextLine tabbed(QStringLiteral("\t\tab\tc"), &styles);
    // Two leading tabs take 64 pixels and "ab" 16 more, so the inner tab starts at 80.
    EXPECT_EQ(tabbed.XFromOffset(0), 64);
    EXPECT_EQ(tabbed.XFromOffset(2), 80);
    EXPECT_EQ(tabbed.XFromOffset(3), 96);  // the tab reaches the next multiple of 32
    EXPECT_EQ(tabbed.XFromOffset(4), 104);
    EXPECT_EQ(tabbed.OffsetFromX(10), 0);  // inside the leading tabs
    // The inner tab covers 80 to 96. Unlike a letter, it still gives its own offset 2 at 90, which
    // is past its middle at 88.
    EXPECT_EQ(tabbed.OffsetFromX(90), 2);
    EXPECT_EQ(tabbed.OffsetFromX(97), 3);
}

TEST_F(LineStore, WordBounds) {
    CTextLine line(QStringLiteral("ab cd"), &styles);
    EXPECT_EQ(line.WordStartAt(4), 3);
    // Offset 2 is the blank right after "ab" and counts with that word. Offsets outside the line,
    // such as 9 and -4 below, act like its nearest end.
    EXPECT_EQ(line.WordStartAt(2), 0);
    EXPECT_EQ(line.WordStartAt(9), 3);
    EXPECT_EQ(line.WordEndAt(0), 2);
    EXPECT_EQ(line.WordEndAt(-4), 2);
    EXPECT_EQ(line.NextWordStart(0), 3);
    // With no further word on the line, the result is the line's length.
    EXPECT_EQ(line.NextWordStart(3), 5);

    // Letters and digits of every script belong to words; other code points from 128 up do not.
    CTextLine unicode(QStringLiteral("se\u00f1or\u00a0\u0434\u043e\u043c"), &styles);
    // The no-break space at offset 5 ends the first word, and the Cyrillic word fills 6 to 8.
    EXPECT_EQ(unicode.WordEndAt(0), 5);
    EXPECT_EQ(unicode.NextWordStart(0), 6);
    EXPECT_EQ(unicode.WordStartAt(8), 6);
}

TEST_F(LineStore, TextSplitsAtEveryKindOfLineBreak) {
    TextBuffer buffer(styles);
    struct Case { QString text; QStringList lines; QString readBack; };
    // A break at the very end adds no empty line and is not read back, yet empty text still makes
    // one empty line. Text() joins with CR LF whatever the breaks were. The NUL case passes its
    // length, as the NUL would otherwise end the string early.
    const Case cases[] = {
        {QStringLiteral("abc\r\n"), {QStringLiteral("abc")}, QStringLiteral("abc")},
        {QString(), {QString()}, QString()},
        {QStringLiteral("a\r\n\tb\r\n\r\nc"), {QStringLiteral("a"), QStringLiteral("\tb"), QString(), QStringLiteral("c")},
         QStringLiteral("a\r\n\tb\r\n\r\nc")},
        // A lone CR or LF ends a line too, and loses no character.
        {QStringLiteral("a\rb\nc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         QStringLiteral("a\r\nb\r\nc")},
        {QString::fromUtf16(u"x\0y", 3), {QString::fromUtf16(u"x\0y", 3)}, QString::fromUtf16(u"x\0y", 3)},
    };
    for (const auto& c : cases) {
        buffer.SetText(c.text);
        QStringList lines;
        for (CTextLine* l = buffer.first(); l; l = l->next()) lines << l->GetFullText();
        EXPECT_EQ(lines, c.lines) << c.text.toStdString();
        EXPECT_EQ(buffer.count(), c.lines.size());
        EXPECT_EQ(buffer.Text(), c.readBack);
    }
}

// Lines go in and out in runs: the order, the neighbours, the numbers and the positions
// agree with a plain list at every step, whether or not a look-up closed the holes between.
TEST_F(LineStore, RunsOfLinesInAndOutKeepTheOrder) {
    TextBuffer buffer(styles);
    // A new buffer already holds one line, so the model starts with it.
    std::vector<CTextLine*> model{buffer.first()};
    std::mt19937 random(3);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    int made = 0;
    for (int step = 0; step < 400; ++step) {
        if (model.size() < 2 || pick(2) == 0) {
            const std::size_t after = pick(model.size());
            std::vector<CTextLine*> lines;
            // The run has zero to four lines, so inserting an empty run is tried too.
            for (std::size_t k = pick(5); k-- > 0;)
                lines.push_back(CTextLine::create(QStringLiteral("\t%1").arg(made++), &styles));
            buffer.insertAfter(model[after], lines);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(after) + 1, lines.begin(), lines.end());
        } else {
            // A run taken out line by line, as a deleted selection is.
            const std::size_t from = pick(model.size() - 1);
            // The run stops before the last line, so the buffer never becomes empty. With 5 lines
            // and from 3, n can only be 1.
            const std::size_t n = std::min<std::size_t>(1 + pick(4), model.size() - 1 - from);
            CTextLine* line = model[from];
            for (std::size_t k = 0; k < n; ++k) {
                // The neighbour must be read first, because unlink() clears the line's own link.
                // An unlinked line belongs to the caller, who deletes it.
                CTextLine* next = line->next();
                ASSERT_EQ(next, from + k + 1 < model.size() ? model[from + k + 1] : nullptr);
                buffer.unlink(line);
                EXPECT_EQ(line->next(), nullptr);
                delete line;
                line = next;
            }
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(from),
                        model.begin() + static_cast<std::ptrdiff_t>(from + n));
        }
        ASSERT_EQ(buffer.count(), static_cast<int>(model.size()));
        for (std::size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(model[i]->previous(), i > 0 ? model[i - 1] : nullptr) << step;
            ASSERT_EQ(model[i]->next(), i + 1 < model.size() ? model[i + 1] : nullptr) << step;
        }
        // Look-ups by number run in about one step in three, so several insertions and removals
        // can pile up between them.
        if (pick(3) == 0) {
            ASSERT_EQ(buffer.first(), model.front());
            ASSERT_EQ(buffer.last(), model.back());
            int offset = 0;
            for (std::size_t i = 0; i < model.size(); ++i) {
                ASSERT_EQ(buffer.lineAt(static_cast<int>(i)), model[i]);
                // GetLinePosition() counts lines from 1 where lineAt() counts from 0, and it
                // points past the leading tabs. Each line then adds its tabs, its text and 2 for
                // CR LF: "\t7" adds 4.
                ASSERT_EQ(buffer.GetLinePosition(static_cast<int>(i) + 1), offset + model[i]->tabCount()) << step;
                offset += model[i]->tabCount() + model[i]->length() + 2;
            }
        }
    }
}

TEST_F(LineStore, DocumentOffsetsAndPositions) {
    TextBuffer buffer(styles);
    buffer.SetText(QStringLiteral("ab\r\n\tcd\r\n\t\tef"));
    struct Case { int offset, line, lineOffset; };
    // The second line's tab is at 4 and its "c" at 5, so 4 and 5 both give line offset 0. Offset
    // 3, between CR and LF, already belongs to the next line. Offsets before or after the document
    // give its start or end.
    const Case cases[] = {
        {-3, 0, 0}, {0, 0, 0}, {2, 0, 2}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0}, {6, 1, 1},
        {7, 1, 2},  {8, 2, 0}, {9, 2, 0}, {11, 2, 0}, {12, 2, 1}, {13, 2, 2}, {99, 2, 2},
    };
    for (const auto& c : cases) {
        const TextPosition p = buffer.PositionFromOffset(c.offset);
        EXPECT_EQ(p.line, c.line) << c.offset;
        EXPECT_EQ(p.offset, c.lineOffset) << c.offset;
        EXPECT_EQ(p.textLine, buffer.lineAt(c.line));
    }
    EXPECT_EQ(buffer.DocumentOffset({1, 0, nullptr}), 5);
    EXPECT_EQ(buffer.DocumentOffset({2, 2, nullptr}), 13);
    EXPECT_EQ(buffer.DocumentOffset({3, 0, nullptr}), -1);
    EXPECT_EQ(buffer.GetLinePosition(0), -1);
    EXPECT_EQ(buffer.GetLinePosition(1), 0);
    EXPECT_EQ(buffer.GetLinePosition(3), 11);
    EXPECT_EQ(buffer.GetLinePosition(4), -1);

    // Leading tabs on the first line, read before anything else asked for a position.
    TextBuffer tabbed(styles);
    tabbed.SetText(QStringLiteral("\t\tab\r\ncd"));
    EXPECT_EQ(tabbed.DocumentOffset({0, 1, nullptr}), 3);
    // The two tabs fill 0 and 1, so "a" is at 2 and every offset up to 2 gives line offset 0. The
    // break is at 4 and 5, which puts "c" at 6.
    const Case tabbedCases[] = {{0, 0, 0}, {2, 0, 0}, {3, 0, 1}, {4, 0, 2}, {5, 1, 0}, {6, 1, 0}, {7, 1, 1}};
    for (const auto& c : tabbedCases) {
        const TextPosition p = tabbed.PositionFromOffset(c.offset);
        EXPECT_EQ(p.line, c.line) << c.offset;
        EXPECT_EQ(p.offset, c.lineOffset) << c.offset;
        EXPECT_EQ(p.textLine, tabbed.lineAt(c.line));
    }
}

}  // namespace
