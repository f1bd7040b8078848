/*
 * Checks the helpers that split an update text into numbered lines, the remainder after a given
 * line break, dates and flags. Lines count from 1, and a missing line is empty.
 */
#include "controls/UpdateInfoText.h"

#include <gtest/gtest.h>

using namespace UpdateInfoText;

TEST(UpdateInfoText, DatesCarryTwoDigitYearsReadAsTheSystemDoesAndEmptyLinesKeepTheDateBefore) {
    const QDate before(1999, 12, 31);
    struct Case {
        QString line;
        QDate date;
    };
    // Parts out of range carry over: month 13 of 2002 is January 2003, and February 30 is March 2.
    // Fractions are cut off. Of the two-digit years, 29 becomes 2029 and 30 becomes 1930, while
    // 100 stays as it is.
    const Case cases[] = {
        {"2/14/2002", QDate(2002, 2, 14)},
        {"13/1/2002", QDate(2003, 1, 1)},
        {"2/30/2002", QDate(2002, 3, 2)},
        {"0/14/2002", QDate(2001, 12, 14)},
        {"2.9/14.7/2002", QDate(2002, 2, 14)},
        {"2/14/02", QDate(2002, 2, 14)},
        {"2/14/29", QDate(2029, 2, 14)},
        {"2/14/30", QDate(1930, 2, 14)},
        {"12/31/99", QDate(1999, 12, 31)},
        {"2/14/100", QDate(100, 2, 14)},
        {"", before},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadDate(c.line, before), c.date) << c.line.toStdString();
}

TEST(UpdateInfoText, LinesFlagsAndTheTextAfterABreak) {
    const QString text = "4.0.12 \r\nTrue\r\nhttp://x/\r\n2 MB\r\n";
    // The blank before the break is kept, so trimming is left to the caller.
    EXPECT_EQ(Line(text, 1), "4.0.12 ");
    EXPECT_EQ(Line(text, 4), "2 MB");
    EXPECT_EQ(Line(text, 9), "");
    EXPECT_EQ(After(text, 4), "") << "nothing after the fourth break gives empty notes";
    EXPECT_EQ(After("a\r\nb\r\nc\r\nd", 1), "b\r\nc\r\nd");
    EXPECT_EQ(After("a", 1), "");
    for (const auto& [line, flag] : std::vector<std::pair<QString, bool>>{
             {"True", true}, {"false", false}, {"1", true}, {"0", false}, {"-1", true}, {"yes", false}})
        EXPECT_EQ(ReadFlag(line), flag) << line.toStdString();
}
