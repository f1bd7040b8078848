// The rows and the result of the ask-parameters dialog.
#include "LockingFixture.h"

#include "store/ParameterDumps.h"
#include "panes/AskParameters.h"
#include "platform/engine/ParameterDefinition.h"

namespace {

// The description is always the name followed by " text", which the row checks below rely on.
QString def(const QString& name, int optional, const QString& defaultValue, int sublist = 0, const QString& values = {}) {
    return lvtest::parameterDump(name, optional, defaultValue, sublist, values, name + " text");
}

class AskParametersTest : public lvtest::LockingFixture {};

}  // namespace

TEST_F(AskParametersTest, RowsShowRememberedValuesOrDefaults) {
    // The dumps are joined by a null character, which separates one parameter from the next. Month
    // uses sublist 9, which offers the twelve months and disregards the value list given with it.
    const QString text = QStringList{def("Title", 0, ""), def("Colour", 1, "red", 0, "red|green"),
                                     def("Month", 1, "May", 9, "ignored")}
                             .join(QChar(0));
    auto previous = std::make_shared<lvengine::ParameterDictionary>();
    // Remembered values are keyed by the lower-cased name, so "Title" in the definition has to
    // find "title" here. Colour has no entry and falls back to its default.
    previous->Add("title", std::make_shared<lvengine::EngineParameter>("Title", "Hello"));
    previous->Add("month", std::make_shared<lvengine::EngineParameter>("Month", "June"));
    auto rows = panes::AskParameterRows(text, previous, true);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].value, "Hello");
    EXPECT_EQ(rows[1].value, "red");
    EXPECT_EQ(rows[2].value, "June");
    EXPECT_EQ(rows[0].icon, "parameter");
    EXPECT_EQ(rows[1].icon, "parameteroptional");
    EXPECT_EQ(rows[1].description, "Colour text");
    EXPECT_FALSE(rows[0].combo);
    EXPECT_EQ(rows[1].choices, (QStringList{"red", "green"}));
    ASSERT_TRUE(rows[2].combo);
    EXPECT_EQ(rows[2].choices.size(), 12);
    EXPECT_EQ(rows[2].choices[1], "Febraury");
    // Clear: every value back to its default.
    rows = panes::AskParameterRows(text, previous, false);
    // The remembered values are still passed in; the last argument being false makes the rows
    // ignore them.
    EXPECT_EQ(rows[0].value, "");
    EXPECT_EQ(rows[2].value, "May");
    // A project without resources offers only the empty entry.
    rows = panes::AskParameterRows(def("Picture", 0, "", 1), nullptr, true);
    EXPECT_TRUE(rows[0].combo);
    EXPECT_TRUE(rows[0].choices.isEmpty());
}

TEST_F(AskParametersTest, TheResultIsKeyedByLowerCasedNames) {
    // "TITLE" falls on the same key as "Title", and the first one wins with its own spelling and
    // value. A row without a name is dropped, but one with an empty value is kept.
    const auto result = panes::AskParameterResult({{"Title", "Hi"}, {"Empty", ""}, {"", "skipped"}, {"TITLE", "second"}});
    EXPECT_EQ(result->Keys(), (QStringList{"title", "empty"}));
    EXPECT_EQ(result->Item("title")->Name(), "Title");
    EXPECT_EQ(result->Item("title")->Value(), "Hi");
    EXPECT_EQ(result->Item("empty")->Value(), "");
}
