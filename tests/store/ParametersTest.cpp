// The parameter routines of the store: the list items of a Parameters text and back, the name
// test, the predefined value lists on a real project, and the text routines at the caret.
#include "ProjectFixture.h"

#include "store/ParameterDumps.h"
#include "platform/engine/ParameterDefinition.h"
#include "store/ParameterCaret.h"
#include "store/ParameterList.h"
#include "store/ParameterValueLists.h"
#include "store/TagBuilders.h"

#include <QLocale>

using namespace MiscInterfaceFunctions;

namespace {

QString def(const QString& name, int optional, const QString& defaultValue = {}, int sublist = 0,
            const QString& values = {}, const QString& description = {}) {
    return lvtest::parameterDump(name, optional, defaultValue, sublist, values, description);
}
QString joined(const QStringList& dumps) { return lvtest::parametersText(dumps); }

QStringList tagsOf(const std::vector<ParameterListItem>& items) {
    QStringList tags;
    for (const auto& i : items) tags << i.tag;
    return tags;
}

// A text control in memory, as the code editor and the comment box behave.
class TextBox : public ICaretText {
public:
    TextBox(QString text, int caret) : text(std::move(text)), caret(caret) {}
    QString Text() const override { return text; }
    int SelStart() const override { return caret; }
    void setSelStart(int p) override {
        caret = p;
        length = 0;
    }
    void setSelText(const QString& t) override {
        text.replace(caret, length, t);
        caret += int(t.size());
        length = 0;
    }
    QString text;
    int caret;
    int length = 0;
};

const TagDelimiters kBraces{QStringLiteral("{{"), QStringLiteral("}}")};
const TagDelimiters kBrackets{QStringLiteral("[["), QStringLiteral("]]")};

}  // namespace

TEST(ParameterList, ItemsShowEachDefinitionAndReadBackTheSameText) {
    const QString width = def("Width", 0, {}, 0, "10|20|30", "Pixels");
    const QString months = def("Month", 1, "May", 9, "ignored");
    const QString frameset = QStringLiteral("TopRowHeight;Hight in pixels;0;;");
    const auto items = ParameterListItems(joined({width, months, frameset}));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].key, "paramWidth");
    EXPECT_EQ(items[0].text, " Width");
    EXPECT_EQ(items[0].icon, "parameter");
    EXPECT_EQ(items[0].description, "Pixels");
    EXPECT_EQ(items[0].defaultValue, "");
    EXPECT_EQ(items[0].possibleValues, "10 | 20 | 30");
    EXPECT_EQ(items[1].icon, "optionalparameter");
    EXPECT_EQ(items[1].defaultValue, "May");
    EXPECT_EQ(items[1].possibleValues, "<Months>");
    EXPECT_EQ(items[2].text, " TopRowHeight");
    EXPECT_EQ(items[2].description, "Hight in pixels");
    EXPECT_EQ(items[2].possibleValues, "");
    // A text form written otherwise reads back as the definition writes it.
    EXPECT_EQ(items[2].tag, "TopRowHeight;Hight in pixels;0;;;0");
    // Texts the program writes come back unchanged.
    EXPECT_EQ(GetParametersText(tagsOf(items).mid(0, 2)), joined({width, months}));
}

TEST(ParameterList, PossibleValuesSpaceEveryBar) {
    // Empty values between, before and after bars keep their places.
    const struct { const char* values; const char* shown; } cases[] = {
        {"", ""}, {"a", "a"}, {"a|b", "a | b"}, {"|a", " | a"}, {"a|", "a | "}, {"a||b", "a |  | b"}, {"|", " | "},
    };
    for (const auto& c : cases) {
        const auto items = ParameterListItems(def("P", 0, {}, 0, QString::fromLatin1(c.values)));
        ASSERT_EQ(items.size(), 1u) << c.values;
        EXPECT_EQ(items[0].possibleValues, QString::fromLatin1(c.shown)) << c.values;
    }
}

TEST(ParameterList, NothingOfTheStoredTextDropsOut) {
    // An empty field goes; an odd Optional and a second name differing only in case stay.
    const QString odd = def("Odd", 2);
    const QString a = def("Name", 0), b = def("NAME", 1);
    const auto items = ParameterListItems(joined({a, QString(), odd, b}));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].icon, "optionalparameter");
    EXPECT_EQ(items[0].key, "paramName");
    EXPECT_NE(items[2].key.toLower(), items[0].key.toLower());
    EXPECT_EQ(GetParametersText(tagsOf(items)), joined({a, odd, b}));
    EXPECT_TRUE(ParameterListItems(QString()).empty());
    EXPECT_EQ(GetParametersText({}), "");
}

TEST(ParameterList, NameClashes) {
    const QString text = joined({def("Width", 0), def("Height", 0)});
    struct Case {
        const char* oldName;
        const char* newName;
        bool clash;
    } cases[] = {{"", "width", true},       {"Width", "WIDTH", false}, {"Height", "Width", true},
                 {"", "Depth", false},      {"Width", "Width", false}, {"", "", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ParameterNameExists(text, c.oldName, c.newName), c.clash) << c.oldName << " -> " << c.newName;
}

TEST(ParameterList, SublistNames) {
    EXPECT_EQ(GetSublistName(0, false), "None");
    EXPECT_EQ(GetSublistName(7, false), "Enabled/Disabled");
    EXPECT_EQ(GetSublistName(11, true), "<Templates+Scripts>");
    EXPECT_EQ(GetSublistName(12, true), "<>");
    EXPECT_EQ(GetSublistName(-1, false), "");
}

class ValueListsTest : public lvtest::ProjectFixture {};

TEST_F(ValueListsTest, TableListsOnAProject) {
    const auto templates = table("Templates");
    add(templates, {{"Name", "beta"}, {"Type", 0}, {"Path", "site/a"}});
    add(templates, {{"Name", "Alpha"}, {"Type", 2}, {"Path", "site\\a"}});
    add(templates, {{"Name", "Gamma"}, {"Type", 1}, {"Path", "other"}});
    add(table("Components"), {{"Name", "Header"}});
    add(table("Components"), {{"Name", "Footer"}});
    const auto lookup = GlobalRoutines::objProject()->TemplatesLookup();
    struct Case {
        int type;
        const char* list;
    } cases[] = {{2, "Alpha|beta"}, {10, "Gamma"}, {11, "Alpha|beta|Gamma"}, {3, "Header|Footer"},
                 {1, ""},           {5, ""},      {4, "site\\a|other"},     {6, "True|False"},
                 {7, "Enabled|Disabled"}, {0, ""}, {12, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(PredefinedValueList(c.type, QStringLiteral("|")), c.list) << c.type;
        EXPECT_EQ(lookup->Index(), "IndexId") << c.type;
    }
}

TEST(ValueLists, FixedNames) {
    EXPECT_EQ(ListMonthNames(QStringLiteral("|")), "January|Febraury|March|April|May|June|July|August|September|"
                                                   "October|November|December");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ListDayNames(QStringLiteral(",")), "Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday");
    QLocale::setDefault(QLocale::system());
}

TEST(ParameterCaret, RequiredAttributes) {
    int caret = -1;
    EXPECT_EQ(FormatRequiredParameters(joined({def("Width", 0), def("Alt", 1), def("Height", 0)}), "'", &caret),
              " Width='' Height=''");
    EXPECT_EQ(caret, 8);
    EXPECT_EQ(FormatRequiredParameters(def("Alt", 1), "'", &caret), "");
    EXPECT_EQ(caret, 0);
}

TEST(ParameterCaret, TagCloseFollows) {
    struct Case {
        const char* text;
        int caret;
        TagDelimiters delimiters;
        bool follows;
    } cases[] = {{"{{Comp   }}", 6, kBraces, true},   {"{{Comp 'x'}}", 6, kBraces, false},
                 {"{{Comp {{X}}", 6, kBraces, false}, {"{{Comp", 6, kBraces, false},
                 {"[[Comp ]]", 6, kBrackets, true},   {"[[Comp }}", 6, kBrackets, false},
                 {"{{Comp}}", 6, kBraces, true},      {"{{Comp}", 6, kBraces, false}};
    for (const auto& c : cases) {
        TextBox box(QString::fromUtf8(c.text), c.caret);
        EXPECT_EQ(TagCloseFollows(box, c.delimiters), c.follows) << c.text;
    }
}

TEST(ParameterCaret, QuotesAtTheCaretAndFirstQuotedValue) {
    struct Case {
        const char* text;
        int caret;
        const char* quote;
    } at[] = {{"<a href=\"{{Comp", 15, "\""}, {"x='y' {{C", 9, "'"}, {"plain", 5, "\""}, {"'a\"", 1, "'"}};
    for (const auto& c : at) {
        TextBox box(QString::fromUtf8(c.text), c.caret);
        EXPECT_EQ(GetQuoteAtCursor(box), c.quote) << c.text;
    }
    struct Value {
        const char* text;
        const char* value;
        const char* quote;
    } values[] = {{"Template='Home'", "Home", "'"}, {"Template=\"Home'", "Home", "\""},
                  {"none", "", "\""},               {"open='only", "", "'"},
                  {"a='' b", "", "'"}};
    for (const auto& c : values) {
        QString quote;
        EXPECT_EQ(GetFirstQuotedValue(QString::fromUtf8(c.text), quote), c.value) << c.text;
        EXPECT_EQ(quote, c.quote) << c.text;
    }
}

TEST(ParameterCaret, InsertAttributes) {
    const QString params = joined({def("Width", 0), def("Alt", 1), def("Height", 0)});
    struct Case {
        const char* text;
        int caret;
        const char* parameters;
        bool caretAfter, newLine;
        const char* result;
        int caretAt;
    } cases[] = {
        // Completion: caret into the first value; the close delimiter is added.
        {"{{Img", 5, "p", false, false, "{{Img Width='' Height=''}}", 13},
        // A drop: caret after everything, a line break at the end.
        {"{{Img", 5, "p", true, true, "{{Img Width='' Height=''}}\r\n", 28},
        // The close delimiter already follows.
        {"{{Img }}", 5, "p", true, false, "{{Img Width='' Height='' }}", 24},
        // No required parameter: only the close delimiter, the caret stays or goes after it.
        {"{{Img", 5, "", false, false, "{{Img}}", 5},
        {"{{Img", 5, "", true, false, "{{Img}}", 7},
        // Not at the end: no line break.
        {"{{Img x", 5, "p", true, true, "{{Img Width='' Height=''}} x", 26},
    };
    for (const auto& c : cases) {
        TextBox box(QString::fromUtf8(c.text), c.caret);
        InsertParameterAttributes(QString::fromUtf8(c.parameters) == "p" ? params : QString(), box, "'", c.caretAfter,
                                  c.newLine, kBraces);
        EXPECT_EQ(box.text, c.result) << c.text;
        EXPECT_EQ(box.caret, c.caretAt) << c.text;
    }
}

TEST(ParameterCaret, WordAtCursor) {
    struct Case {
        const char* text;
        int caret;
        bool quotes, equals, extend;
        TagDelimiters delimiters;
        const char* word;
        int caretAfter;
    } cases[] = {
        // Three letters into a keyword, extended: the whole keyword, the caret after it.
        {"{{Publish Template='Home'}}", 5, false, false, true, kBraces, "Publish", 9},
        // Inside an attribute with one quoted value: name, "=" and the value together.
        {"{{Publish Template='Home'}}", 12, false, false, true, kBraces, "Template='Home'", 25},
        // The equals option ends the word at "=".
        {"{{Publish Template='Home'}}", 12, false, true, true, kBraces, "Template", 18},
        // Without extending, the word ends at the caret, which stays.
        {"{{Publish Template='Home'}}", 13, false, false, false, kBraces, "Tem", 13},
        // The quote option starts one to the left and keeps the character before the caret.
        {"x='Home'", 8, true, false, false, kBraces, "Home'", 8},
        // Start of the text: empty, the caret stays.
        {"word", 0, false, false, true, kBraces, "", 0},
        // A line break on the left is no part of the word.
        {"a\r\nword", 5, false, false, true, kBraces, "word", 7},
        // Other delimiters: "[[" and "]]".
        {"[[Comp]]", 4, false, false, true, kBrackets, "Comp", 6},
        // Decided: the text's last character forms a word of its own...
        {"a b", 3, false, false, true, kBraces, "b", 3},
        // ...and a caret between two delimiters stands on no word.
        {"a  b", 2, false, false, true, kBraces, "", 2},
        {"", 0, true, true, true, kBraces, "", 0},
    };
    for (const auto& c : cases) {
        TextBox box(QString::fromUtf8(c.text), c.caret);
        EXPECT_EQ(GetWordAtCursor(box, c.quotes, c.equals, c.extend, c.delimiters), c.word) << c.text << " @" << c.caret;
        EXPECT_EQ(box.caret, c.caretAfter) << c.text << " @" << c.caret;
    }
}
