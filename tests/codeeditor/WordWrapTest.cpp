// Breaking long lines for display.
#include "codeeditor/WordWrap.h"

#include <QStringList>
#include <gtest/gtest.h>

using codeeditor::WordWrap;

TEST(WordWrap, BreaksBeforeTheLastBreakCharacterThatFits) {
    struct Case {
        const char* code;
        int width;
        bool onlyAtSpace;
        const char* wrapped;
        int widthAfter;
    };
    const Case cases[] = {
        {"abcd efgh ijkl", 11, true, "abcd\r\n efgh\r\n ijkl", 9},
        // No break character: hard breaks at the width.
        {"abcdefghij", 6, true, "abcd\r\nefgh\r\nij", 4},
        // Tags begin every piece after the first.
        {"<b>bold</b><i>it</i>", 12, false, "<b>bold\r\n</b><i>it\r\n</i>", 10},
        // Quotes and tabs break too, unless only blanks may.
        {"aaa\"bbbbbb", 7, false, "aaa\r\n\"bbbb\r\nbb", 5},
        {"aaa\tbbbbbb", 7, false, "aaa\r\n\tbbbb\r\nbb", 5},
        {"aaa\"bbbbbb", 7, true, "aaa\"b\r\nbbbbb", 5},
        // The first character never breaks.
        {" abcdefg", 6, true, " abc\r\ndefg", 4},
        // A line of exactly the width stays whole; lines that fit come back unchanged.
        {"abcd", 6, true, "abcd", 4},
        {"ab\r\ncd", 4, true, "ab\r\ncd", 2},
        {"abcdef\r\nxy", 6, true, "abcd\r\nef\r\nxy", 4},
        // Only CR LF ends a line.
        {"ab\ncdef", 6, true, "ab\nc\r\ndef", 4},
        {"ab\r\n", 6, true, "ab\r\n", 4},
        {"", 6, true, "", 4},
        {"abc", 2, true, "", 0},
        {"abc", 1, false, "", -1},
    };
    for (const Case& c : cases) {
        int width = c.width;
        EXPECT_EQ(WordWrap(QString::fromLatin1(c.code), width, c.onlyAtSpace), QString::fromLatin1(c.wrapped))
            << c.code << " " << c.width;
        EXPECT_EQ(width, c.widthAfter) << c.code;
    }
}

TEST(WordWrap, NoPieceIsLongerThanTheWidth) {
    const QString code = QStringLiteral("<table><tr><td class=\"x\">some words here</td></tr></table>\r\n") +
                         QString(50, QLatin1Char('z')) + QStringLiteral(" 'quoted text' and\tmore");
    for (int w = 3; w < 40; ++w) {
        int width = w;
        const QString wrapped = WordWrap(code, width, false);
        QString joined = wrapped;
        for (const QString& piece : wrapped.split(QStringLiteral("\r\n"))) EXPECT_LE(piece.size(), width) << w;
        // Nothing is lost or added but the breaks.
        EXPECT_EQ(joined.remove(QStringLiteral("\r\n")), QString(code).remove(QStringLiteral("\r\n"))) << w;
    }
}
