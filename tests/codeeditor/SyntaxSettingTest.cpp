/*
 * Checks how a format text is read and written. SetAll splits it at the semicolons into italic,
 * bold, underline and colour, and GetAll writes the four back in one fixed spelling, with -1 for
 * true and a blank before a colour that is not negative. A bad text raises an error, but the
 * fields before the bad one stay changed.
 */
#include "codeeditor/syntax/classSyntaxSetting.h"
#include "platform/ui/Error.h"

#include <gtest/gtest.h>

TEST(SyntaxSetting, FormatTextsReadAndWritten) {
    struct Case { const char* in; const char* out; bool italic, bold, underline; std::int32_t color; };
    // Flags may be words in any case or numbers, where 2.5 counts as true; the colour 12.5 becomes
    // 12, and fields past the fourth are ignored.
    const Case cases[] = {
        {"0;0;0;0", "0;0;0; 0", false, false, false, 0},
        {"0;-1;0;255", "0;-1;0; 255", false, true, false, 255},
        {"True;false;0;1", "-1;0;0; 1", true, false, false, 1},
        {"1;0;1;-1", "-1;0;-1;-1", true, false, true, -1},
        {"0;0;0; 16776960 ", "0;0;0; 16776960", false, false, false, 16776960},
        {"0;0;0;-2147483648", "0;0;0;-2147483648", false, false, false, -2147483647 - 1},
        {"0;0;0;2147483647;extra;fields", "0;0;0; 2147483647", false, false, false, 2147483647},
        {" TRUE ;2.5;0;12.5", "-1;-1;0; 12", true, true, false, 12},
    };
    for (const auto& c : cases) {
        classSyntaxSetting s;
        s.SetAll(c.in);
        EXPECT_EQ(s.GetAll(), c.out) << c.in;
        EXPECT_EQ(s.Italic(), c.italic) << c.in;
        EXPECT_EQ(s.Bold(), c.bold) << c.in;
        EXPECT_EQ(s.Underline(), c.underline) << c.in;
        EXPECT_EQ(s.Color(), c.color) << c.in;
    }
    EXPECT_EQ(classSyntaxSetting().GetAll(), "0;0;0; 0");
}

TEST(SyntaxSetting, BadFormatTextsRaise64006AndKeepWhatWasTaken) {
    // Each case starts from a bold blue record; the fields before the bad one take their new values.
    struct Case { const char* in; const char* after; };
    // In "-1;0;1;blue" three flags are taken before the word fails, so only the colour stays.
    // 2147483648 is one above the 32-bit range.
    const Case cases[] = {
        {"", "0;-1;0; 16711680"},
        {"yes;0;0;0", "0;-1;0; 16711680"},
        {"0;0;0", "0;0;0; 16711680"},
        {"-1;0;1;blue", "-1;0;-1; 16711680"},
        {"0;0;0;2147483648", "0;0;0; 16711680"},
        {"0;0;0;", "0;0;0; 16711680"},
    };
    for (const auto& c : cases) {
        classSyntaxSetting s;
        s.setBold(true);
        s.setColor(16711680);
        try {
            s.SetAll(c.in);
            ADD_FAILURE() << "accepted " << c.in;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), 64006) << c.in;
            EXPECT_EQ(e.source(), "classSyntaxSetting.SetAll");
            EXPECT_FALSE(e.description().isEmpty());
        }
        EXPECT_EQ(s.GetAll(), c.after) << c.in;
    }
}
