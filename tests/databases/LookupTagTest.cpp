// The Database Lookup wizard's tag by its choices: each kind of tag, a record or none, a key or
// none, a query, Global, both delimiter pairs, and values holding quotes or delimiters.
#include "databases/LookupTag.h"

#include <gtest/gtest.h>

namespace {

using databases::LookupChoices;
using databases::LookupKind;

// The choices of the worked example: Shop, Products, the column Price, the key ProductId 17.
LookupChoices shop(LookupKind kind) {
    // Choices not set here keep the defaults of LookupChoices. The expected texts depend on them:
    // without further changes the tag is delimited by {{ and }} and has no Global attribute.
    LookupChoices c;
    c.kind = kind;
    // Set for each kind, although GetField and the If tags have no Varname. Their expected texts
    // therefore also check that the name is left out.
    c.varName = QStringLiteral("Product");
    c.database = QStringLiteral("Shop");
    c.table = QStringLiteral("Products");
    // The field and the key value can be reset to hold nothing, which differs from being empty: a
    // reset key value stops a GetField tag from being built, while a Null QVariant gives
    // KeyValue="".
    c.field = QStringLiteral("Price");
    c.keyField = QStringLiteral("ProductId");
    c.keyValue = QVariant(17);
    return c;
}

// Each case changes the shop choices and compares the whole tag and the whole warning list, so a
// stray blank or an extra warning fails it. The quoting cases show the rule for values: 17 goes in
// double quotes, 12" pipe goes in single quotes because it holds a double quote, and O'Brien stays
// in double quotes. The blank before the end delimiter is part of the text as well; it is missing
// only where an empty key pair ends the tag.
TEST(LookupTag, TagsByTheirChoices) {
    // Taken from the constant, so these cases check when the warning is given and not how it is
    // worded.
    const QString noKey = databases::kNoPrimaryKeyWarning;
    const struct Case {
        const char* what;
        // Edits a copy of the shop choices in place. A case that leaves the kind alone gets a
        // GetField tag, because the loop starts from that kind.
        std::function<void(LookupChoices&)> choose;
        // An empty text means that no tag is built. Such cases expect no warning either, so the
        // refusal is silent at this level.
        const char* tag;
        // Compared in full and in order; an empty list demands that there is no warning.
        QStringList warnings;
    } cases[] = {
        {"SetNext with Global (first worked example)",
         [](LookupChoices& c) { c.kind = LookupKind::SetNext, c.global = true; },
         R"({{SetNext Varname="Product" Database="Shop" Table="Products" Field="Price" KeyField="ProductId" KeyValue="17" Global="True" }})",
         {}},
        {"IfEqual (second worked example)",
         [](LookupChoices& c) { c.kind = LookupKind::If, c.compare = "Equal"; },
         R"({{IfEqual Value="" Database="Shop" Table="Products" Field="Price" KeyField="ProductId" KeyValue="17" }})",
         {}},
        {"GetField",
         [](LookupChoices& c) { c.kind = LookupKind::GetField; },
         R"({{GetField Database="Shop" Table="Products" Field="Price" KeyField="ProductId" KeyValue="17" }})", {}},
        {"Set with an empty identifier name",
         [](LookupChoices& c) { c.kind = LookupKind::Set, c.varName.clear(); },
         R"({{Set Varname="" Database="Shop" Table="Products" Field="Price" KeyField="ProductId" KeyValue="17" }})", {}},
        {"SetPrevious",
         [](LookupChoices& c) { c.kind = LookupKind::SetPrevious; },
         R"({{SetPrevious Varname="Product" Database="Shop" Table="Products" Field="Price" KeyField="ProductId" KeyValue="17" }})",
         {}},
        {"SetFirst has no key attributes",
         [](LookupChoices& c) { c.kind = LookupKind::SetFirst, c.global = true; },
         R"({{SetFirst Varname="Product" Database="Shop" Table="Products" Field="Price" Global="True" }})", {}},
        {"SetLast on an empty table: no field, no key, still built",
         [](LookupChoices& c) { c.kind = LookupKind::SetLast, c.field.reset(), c.keyValue.reset(); },
         R"({{SetLast Varname="Product" Database="Shop" Table="Products" }})", {}},
        {"IfEmpty has no Value attribute",
         [](LookupChoices& c) { c.kind = LookupKind::If, c.compare = "Empty"; },
         R"({{IfEmpty Database="Shop" Table="Products" Field="Price" KeyField="ProductId" KeyValue="17" }})", {}},
        {"IfNotEmpty has the empty Value attribute",
         [](LookupChoices& c) { c.kind = LookupKind::If, c.compare = "NotEmpty"; },
         R"({{IfNotEmpty Value="" Database="Shop" Table="Products" Field="Price" KeyField="ProductId" KeyValue="17" }})",
         {}},
        {"Global is for Set tags only",
         [](LookupChoices& c) { c.kind = LookupKind::GetField, c.global = true; },
         R"({{GetField Database="Shop" Table="Products" Field="Price" KeyField="ProductId" KeyValue="17" }})", {}},
        {"a query: no key, warned, the empty pair without a trailing blank",
         [](LookupChoices& c) { c.kind = LookupKind::GetField, c.keyField.clear(), c.keyValue.reset(); },
         R"({{GetField Database="Shop" Table="Products" Field="Price" KeyField="" KeyValue=""}})", {noKey}},
        {"no key and Global: a blank between KeyValue and Global",
         [](LookupChoices& c) { c.kind = LookupKind::Set, c.global = true, c.keyField.clear(); },
         R"({{Set Varname="Product" Database="Shop" Table="Products" Field="Price" KeyField="" KeyValue="" Global="True" }})",
         {noKey}},
        {"the other delimiters",
         [](LookupChoices& c) { c.tagStart = "[["; c.tagEnd = "]]"; },
         R"([[GetField Database="Shop" Table="Products" Field="Price" KeyField="ProductId" KeyValue="17" ]])", {}},
        {"a Null key value reads empty",
         [](LookupChoices& c) { c.keyValue = QVariant(); },
         R"({{GetField Database="Shop" Table="Products" Field="Price" KeyField="ProductId" KeyValue="" }})", {}},
        {"a key value with a double quote goes in single quotes",
         [](LookupChoices& c) { c.keyValue = QVariant(QStringLiteral("12\" pipe")); },
         R"({{GetField Database="Shop" Table="Products" Field="Price" KeyField="ProductId" KeyValue='12" pipe' }})", {}},
        {"a key value with an apostrophe keeps the double quotes",
         [](LookupChoices& c) { c.keyValue = QVariant(QStringLiteral("O'Brien")); },
         R"({{GetField Database="Shop" Table="Products" Field="Price" KeyField="ProductId" KeyValue="O'Brien" }})", {}},
        {"the start delimiter of the project only: {{ is plain text under [[ ]]",
         [](LookupChoices& c) { c.tagStart = "[["; c.tagEnd = "]]"; c.keyValue = QVariant(QStringLiteral("{{x")); },
         R"([[GetField Database="Shop" Table="Products" Field="Price" KeyField="ProductId" KeyValue="{{x" ]])", {}},
        {"a table name with a double quote",
         [](LookupChoices& c) { c.table = "12\" stock"; },
         R"({{GetField Database="Shop" Table='12" stock' Field="Price" KeyField="ProductId" KeyValue="17" }})", {}},
        {"a field name with the start delimiter",
         [](LookupChoices& c) { c.field = QStringLiteral("a{{b"); },
         R"({{GetField Database="Shop" Table="Products" Field="" KeyField="ProductId" KeyValue="17" }})",
         {"The value of Field cannot stand in the tag as it is. Set Field manually after you are finished with this "
          "wizard."}},
        {"a key field taken for a missing primary key whose value is not unique",
         [](LookupChoices& c) { c.keyNotUnique = true; },
         R"({{GetField Database="Shop" Table="Products" Field="Price" KeyField="ProductId" KeyValue="17" }})",
         {"The value of ProductId in the chosen record is not unique in the table, so the tag may read another record. "
          "Check KeyField and KeyValue after you are finished with this wizard."}},
        {"no current record while the key value is needed: nothing",
         [](LookupChoices& c) { c.field.reset(), c.keyValue.reset(); }, "", {}},
        {"no table bound: nothing", [](LookupChoices& c) { c.table.clear(); }, "", {}},
    };
    for (const Case& k : cases) {
        // Adds the case's description to any failure in this round, since the expectations below
        // are the same lines for all the cases.
        SCOPED_TRACE(k.what);
        // Built anew in each round, so a change such as other delimiters cannot carry over into
        // the next case.
        LookupChoices c = shop(LookupKind::GetField);
        k.choose(c);
        const databases::LookupTag tag = databases::MakeLookupTag(c);
        // Compared as std::string so that GoogleTest prints both tags as readable text when they
        // differ.
        EXPECT_EQ(tag.text.toStdString(), std::string(k.tag));
        EXPECT_EQ(tag.warnings, k.warnings);
    }
}

// A key value that would break the tag or run at publishing is left empty for the user to set.
TEST(LookupTag, KeyValuesThatCannotStandInTheTagAreLeftToTheUser) {
    // No expected text is stored per case, because each of these values must lead to the same tag
    // and the same warning.
    const struct Case {
        const char* what;
        // Each value fails for its own reason. The first holds an apostrophe and a double quote,
        // so neither kind of quote can enclose it; either one alone is accepted in the test above.
        // The second holds the start delimiter {{ in use here, which would be plain text in a
        // project with [[ and ]].
        const char* value;
    } cases[] = {
        {"both quotes", "it's 12\""},
        {"the start delimiter would nest a tag", "{{FileDelete File='x'}}"},
        {"a reference would be resolved", "&(User)"},
        {"a parameter reference likewise", "%(Id)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The default delimiters matter here: the value starting with {{ is refused only because
        // {{ also starts this tag.
        LookupChoices c = shop(LookupKind::GetField);
        c.keyValue = QVariant(QString::fromUtf8(k.value));
        const databases::LookupTag tag = databases::MakeLookupTag(c);
        // The key field stays and only its value is emptied, so the user has one attribute to fill
        // in. The blank before }} stays too, unlike in a tag without a key, which ends in
        // KeyValue=""}}.
        EXPECT_EQ(tag.text.toStdString(),
                  R"({{GetField Database="Shop" Table="Products" Field="Price" KeyField="ProductId" KeyValue="" }})");
        // A Null key value gives the same text without a warning, so this check is what tells a
        // refused value from an empty one. The warning names the attribute, KeyValue, and does not
        // repeat the refused value.
        EXPECT_EQ(tag.warnings, QStringList({"The value of KeyValue cannot stand in the tag as it is. Set KeyValue "
                                             "manually after you are finished with this wizard."}));
    }
}

}  // namespace
