/*
 * Checks the text forms of parameter definitions and parameter lists, and the dictionary behind a
 * list. A definition is read from a line of fields parted by semicolons and written back in one
 * fixed form; several definitions are parted by null characters. A list is written as key=value
 * lines with escapes, and reading that text back must give the same entries. Keys are compared
 * without regard to case, in lookups as well as in references inside a text.
 */
#include "platform/engine/EngineParameterList.h"
#include "platform/engine/ParameterDefinition.h"

#include <gtest/gtest.h>

using namespace lvengine;

TEST(ParameterDefinition, TextFormReadsFiveAndSixFieldLines) {
    struct Case {
        QString text;
        QString name, description, valueList, defaultValue;
        int optional, sublistType;
    };
    // The fields are name, description, optional, value list, default and sublist type. Missing
    // fields become empty or 0, a number that cannot be read becomes 0, and fields after the sixth
    // are dropped: "A;b;x;c;d;3;extra;more" gives optional 0 and sublist type 3.
    const Case cases[] = {
        {"Width;Width in pixels;1;;100;0", "Width", "Width in pixels", "", "100", 1, 0},
        {"LeftBorder;Does the frame have a border?;0;yes|no|0;", "LeftBorder", "Does the frame have a border?", "yes|no|0", "", 0, 0},
        {"TopRowHeight;Hight in pixels;0;;", "TopRowHeight", "Hight in pixels", "", "", 0, 0},
        {"Month;;1;;;9", "Month", "", "", "", 1, 9},
        {"Odd;;2;;;x", "Odd", "", "", "", 2, 0},
        {"Bare", "Bare", "", "", "", 0, 0},
        {"A;b;x;c;d;3;extra;more", "A", "b", "c", "d", 0, 3},
        {"Spaced;; 1;;;0", "Spaced", "", "", "", 1, 0},
        {"Zeros;;01;;;09", "Zeros", "", "", "", 1, 9},
        {"Signs;;-1;;;-12", "Signs", "", "", "", -1, -12},
        {"Trailing;;1;;;0;", "Trailing", "", "", "", 1, 0},
        {"Short;;1;;;", "Short", "", "", "", 1, 0},
    };
    for (const auto& c : cases) {
        ParameterDefinition d;
        d.SetDump(c.text);
        EXPECT_EQ(d.Name(), c.name) << c.text.toStdString();
        EXPECT_EQ(d.Description(), c.description);
        EXPECT_EQ(d.ValueList(), c.valueList);
        EXPECT_EQ(d.DefaultValue(), c.defaultValue);
        EXPECT_EQ(d.Optional(), c.optional);
        EXPECT_EQ(d.SublistType(), c.sublistType);
        ParameterDefinition again;
        again.SetDump(d.Dump());
        // Whatever the input looked like, one pass brings it to a form that no longer changes: six
        // fields with five semicolons, even for "Bare".
        EXPECT_EQ(again.Dump(), d.Dump());
        EXPECT_EQ(d.Dump().count(';'), 5);
        // Only the very text Dump makes is said to be it.
        EXPECT_EQ(d.DumpIs(c.text), d.Dump() == c.text) << c.text.toStdString();
        EXPECT_TRUE(d.DumpIs(d.Dump())) << c.text.toStdString();
        EXPECT_FALSE(d.DumpIs(d.Dump().chopped(1))) << c.text.toStdString();
    }
}

TEST(ParameterDefinition, ListFromTextSkipsEmptyFields) {
    // The null characters are appended as QChar because one inside the literal would end the C
    // string. The doubled one encloses an empty field, which must not become a definition.
    const QString text = QString("a;;0;;;0") + QChar(0) + QChar(0) + "b;;1;;;0" + QChar(0);
    const auto list = ParameterDefinition::ListFromText(text);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Name(), "a");
    EXPECT_EQ(list[1]->Optional(), 1);
    EXPECT_TRUE(ParameterDefinition::ListFromText("").empty());
}

TEST(EngineParameterList, TextEscapesAndRoundTrips) {
    EngineParameterList list;
    list.Add("Plain", "value");
    list.Add("Eq=Name", "a=b");
    list.Add("Lines", "one\r\ntwo\tthree");
    list.Add("Slash", QString("c:\\dir") + QChar(0) + "end");
    const QString text = list.Text();
    // An equals sign is escaped in the key but not in the value: the first unescaped one parts the
    // two, so Eq\=Name=a=b reads as the key Eq=Name and the value a=b. Line ends, tabs, null
    // characters and backslashes are escaped, and the last line has no line end.
    EXPECT_EQ(text, QString("Plain=value\r\nEq\\=Name=a=b\r\nLines=one\\r\\ntwo\\tthree\r\nSlash=c:\\\\dir\\0end"));
    EngineParameterList back;
    back.setText(text);
    ASSERT_EQ(back.Dictionary()->Count(), 4);
    EXPECT_EQ(back.Dictionary()->Item("eq=name")->Value(), "a=b");
    EXPECT_EQ(back.Dictionary()->Item("lines")->Value(), "one\r\ntwo\tthree");
    EXPECT_EQ(back.Dictionary()->Item("slash")->Value(), QString("c:\\dir") + QChar(0) + "end");
    EXPECT_EQ(back.Text(), text);
    // setText replaces the entries instead of adding to them, so an empty text leaves none.
    back.setText("");
    EXPECT_EQ(back.Dictionary()->Count(), 0);
}

TEST(EngineParameterList, KeysIgnoreCaseAndDuplicatesRaise457) {
    EngineParameterList list;
    list.Add("Title", "x");
    EXPECT_TRUE(list.Exists("TITLE"));
    try {
        list.Add("title", "y");
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 457);
    }
    list.Remove("TiTlE");
    EXPECT_FALSE(list.Exists("title"));
}

TEST(EngineParameterList, ResolveTextReplacesKnownReferences) {
    EngineParameterList list;
    list.Add("name", "World");
    // Both forms, %(...) and &(...), are replaced. An unknown name and a reference without its
    // closing bracket stay in the text as they are.
    EXPECT_EQ(list.ResolveText("Hello %(Name) &(name) %(other) %(name", 0, 0), "Hello World World %(other) %(name");
}

TEST(EngineParameterList, SettingTheDictionaryShares) {
    auto shared = std::make_shared<ParameterDictionary>();
    EngineParameterList list;
    list.setDictionary(shared);
    list.Add("a", "1");
    // The list keeps the dictionary it was given, not a copy, so an entry added through the list
    // shows up in shared.
    EXPECT_EQ(shared->Count(), 1);
}
