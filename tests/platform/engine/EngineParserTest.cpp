#include "platform/engine/EngineCommands.h"
#include "platform/engine/EngineParser.h"

#include <gtest/gtest.h>

using namespace lvengine;

namespace {

const QString TS = QStringLiteral("{{");
const QString TE = QStringLiteral("}}");

std::shared_ptr<EngineParser> parsed(const QString& code, const QString& ts = TS, const QString& te = TE) {
    auto parser = std::make_shared<EngineParser>();
    parser->SetCode(code, ts, te);
    parser->ParseElements(EngineParameterList(), false, false);
    return parser;
}

// How every caller writes parsed code back.
QString writtenBack(const EngineParser& parser, const QString& ts = TS, const QString& te = TE) {
    QString code;
    for (qsizetype i = 1; i <= parser.ElementCount(); ++i) {
        const auto element = parser.Element(i);
        if (element->Kind() != EngineParseElement::TagElement) {
            code += element->Text();
            continue;
        }
        const auto tag = element->Tag();
        code += ts + (tag->HasFullText() ? tag->FullText() : tag->NestedCode()) + te;
    }
    return code;
}

// The reference rewriting's form of a tag whose attributes it changed.
QString rebuilt(const EngineTag& tag) {
    QString inner = tag.Keyword();
    for (const auto& attribute : tag.Attributes()->Items()) {
        if (attribute->Name() == QStringLiteral("_@_component")) continue;
        const QChar quote = attribute->DoubleQuoted() ? u'"' : u'\'';
        inner += attribute->LeadingText() + attribute->Name() + u'=' + quote + attribute->Value() + quote;
    }
    return inner;
}

std::shared_ptr<EngineTag> onlyTag(const QString& code) {
    auto parser = parsed(code);
    EXPECT_EQ(parser->ElementCount(), 1) << code.toStdString();
    auto tag = parser->Element(1)->Tag();
    EXPECT_TRUE(tag) << code.toStdString();
    return tag;
}

struct Attr {
    const char* key;
    const char* leading;
    const char* name;
    const char* value;
    bool doubleQuoted;
};

void expectAttributes(EngineTag& tag, std::initializer_list<Attr> expected, const std::string& context) {
    const auto keys = tag.Attributes()->Keys();
    ASSERT_EQ(keys.size(), qsizetype(expected.size())) << context << ": " << keys.join(u',').toStdString();
    qsizetype i = 0;
    for (const auto& e : expected) {
        EXPECT_EQ(keys[i].toStdString(), e.key) << context;
        const auto a = tag.Attributes()->Item(keys[i]);
        EXPECT_EQ(a->LeadingText().toStdString(), e.leading) << context << " " << e.key;
        EXPECT_EQ(a->Name().toStdString(), e.name) << context << " " << e.key;
        EXPECT_EQ(a->Value().toStdString(), e.value) << context << " " << e.key;
        EXPECT_EQ(a->DoubleQuoted(), e.doubleQuoted) << context << " " << e.key;
        ++i;
    }
}

}  // namespace

TEST(EngineParser, ElementPositions) {
    struct Element { int kind; qsizetype start; qsizetype length; int line; };
    struct Case { const char* code; std::vector<Element> elements; };
    const Case cases[] = {
        {"", {}},
        {"plain text", {{0, 1, 10, 1}}},
        {"{{Print Value=1}}", {{1, 1, 17, 1}}},
        {"a{{Print}}b", {{0, 1, 1, 1}, {1, 2, 9, 1}, {0, 11, 1, 1}}},
        {"{{A}}{{B}}", {{1, 1, 5, 1}, {1, 6, 5, 1}}},
        {"x\r\ny\n{{A}}\rz{{!note!}}", {{0, 1, 5, 1}, {1, 6, 5, 3}, {0, 11, 2, 3}, {2, 13, 10, 4}}},
        // a multi-line call: the tag starts on line 2, the text after it on line 4
        {"<p>\n{{Menu\n  Item=\"a\"\n  Level='2'}}\n</p>", {{0, 1, 4, 1}, {1, 5, 31, 2}, {0, 36, 5, 4}}},
        // the end delimiter inside quotes does not end the tag
        {"{{Print Value=\"}}\"}}!", {{1, 1, 20, 1}, {0, 21, 1, 1}}},
        // a nested Link in a quoted value is part of its tag
        {"{{Menu TopLink=\"{{Link Template='Top'}}\"}}.", {{1, 1, 42, 1}, {0, 43, 1, 1}}},
        // a comment may hold a tag
        {"{{! {{Print Value=1}} !}}x", {{2, 1, 25, 1}, {0, 26, 1, 1}}},
        // unclosed tag or comment: text to the end, merged with the text before it
        {"ab{{Print Value=1", {{0, 1, 17, 1}}},
        {"{{A}}b{{Print Value=\"x}}", {{1, 1, 5, 1}, {0, 6, 19, 1}}},
        // without its closing "!" it is no comment but a tag
        {"{{! no end }}x", {{1, 1, 13, 1}, {0, 14, 1, 1}}},
        {"{{!}}", {{1, 1, 5, 1}}},
        {"{{!x}}{{!y!}}", {{2, 1, 13, 1}}},  // the first "!" + TE after the opening one ends it
        {"{{! never closed", {{0, 1, 16, 1}}},
        {"{{A{{B}}", {{0, 1, 8, 1}}},
        // a quote inside a word is a character like any other
        {"{{Print Value=it's}}", {{1, 1, 20, 1}}},
        // a lone end delimiter is text
        {"a}}b", {{0, 1, 4, 1}}},
        {"{{}}", {{1, 1, 4, 1}}},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromUtf8(c.code);
        const auto parser = parsed(code);
        ASSERT_EQ(parser->ElementCount(), qsizetype(c.elements.size())) << c.code;
        for (qsizetype i = 0; i < parser->ElementCount(); ++i) {
            const auto e = parser->Element(i + 1);
            const auto& x = c.elements[i];
            EXPECT_EQ(e->Kind(), x.kind) << c.code << " #" << i + 1;
            EXPECT_EQ(e->Start(), x.start) << c.code << " #" << i + 1;
            EXPECT_EQ(e->Length(), x.length) << c.code << " #" << i + 1;
            EXPECT_EQ(e->Line(), x.line) << c.code << " #" << i + 1;
            EXPECT_EQ(e->Text(), code.sliced(x.start - 1, x.length)) << c.code << " #" << i + 1;
            EXPECT_EQ(e->Tag() != nullptr, x.kind == 1) << c.code << " #" << i + 1;
        }
        EXPECT_EQ(writtenBack(*parser), code) << c.code;
    }
}

TEST(EngineParser, OtherDelimitersAndCharacters) {
    const QString code = QStringLiteral("é<%Print Value='ü%>'%>z<%!c!%>");
    const auto parser = parsed(code, QStringLiteral("<%"), QStringLiteral("%>"));
    ASSERT_EQ(parser->ElementCount(), 4);
    EXPECT_EQ(parser->Element(2)->Start(), 2);
    EXPECT_EQ(parser->Element(2)->Length(), 21);
    EXPECT_EQ(parser->Element(2)->Tag()->Keyword(), QStringLiteral("Print"));
    EXPECT_EQ(parser->Element(4)->Kind(), EngineParseElement::CommentElement);
    EXPECT_EQ(writtenBack(*parser, QStringLiteral("<%"), QStringLiteral("%>")), code);

    // Without delimiters nothing is a tag.
    const auto none = parsed(QStringLiteral("{{A}}"), QString(), TE);
    ASSERT_EQ(none->ElementCount(), 1);
    EXPECT_EQ(none->Element(1)->Kind(), EngineParseElement::TextElement);
}

TEST(EngineParser, CommandsAndKeywords) {
    struct Case { const char* code; int command; const char* keyword; bool database; bool resource; };
    const Case cases[] = {
        {"{{}}", 0, "", false, false},
        {"{{  }}", 0, "", false, false},
        {"{{ Set Varname=a Value=1}}", 1, "Set", true, false},
        {"{{getfield Database=d}}", 2, "getfield", true, false},
        {"{{IfEqual Value=1 Value2=1}}", 7, "IfEqual", true, false},
        {"{{Else}}", 17, "Else", false, false},
        {"{{ForEachRecord Database=d Table=t}}", 19, "ForEachRecord", true, false},
        {"{{Field Name=x}}", 21, "Field", false, false},
        {"{{Publish Template=a}}", 24, "Publish", false, false},
        {"{{MAKE Template=a}}", 24, "MAKE", false, false},
        {"{{Link Template=a}}", 25, "Link", false, false},
        {"{{Resource Name=r}}", 26, "Resource", false, true},
        {"{{ResourceTooltip Name=r}}", 29, "ResourceTooltip", false, true},
        {"{{Return Value=1}}", 33, "Return", false, false},
        {"{{Menu Level=1}}", 34, "Menu", false, false},
        {"{{SearchReplace Database=d Table=t}}", 35, "SearchReplace", true, false},
        {"{{NumRecords}}", 51, "NumRecords", true, false},
        {"{{SQLExecute}}", 72, "SQLExecute", true, false},
        {"{{Rnd}}", 73, "Rnd", false, false},
        {"{{TransformStyle}}", 75, "TransformStyle", false, false},
        {"{{CallByName}}", 82, "CallByName", false, false},
        {"{{DestroyObject}}", 84, "DestroyObject", false, false},
        {"{{\r\n\tPrint\r\nValue=1}}", 30, "Print", false, false},
        {"{{! no comment}}", 34, "!", false, false},
        {"{{{{Field Name=x}}Tail a=1}}", 34, "{{Field Name=x}}Tail", false, false},
        {"{{ It's Value=1}}", 34, "It's", false, false},
        // Keywords compare by full case folding, beyond ASCII too ("ſ" folds to "s").
        {"{{ſet Varname=x}}", 1, "ſet", true, false},
        {"{{Größe}}", 34, "Größe", false, false},
    };
    for (const auto& c : cases) {
        const auto tag = onlyTag(QString::fromUtf8(c.code));
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->Command(), c.command) << c.code;
        EXPECT_EQ(tag->Keyword().toStdString(), c.keyword) << c.code;
        // The parser hands its tags the keyword it found; a tag made from the text alone agrees.
        const EngineTag alone(tag->NestedCode(), TS, TE);
        EXPECT_EQ(alone.Keyword(), tag->Keyword()) << c.code;
        EXPECT_EQ(alone.Command(), tag->Command()) << c.code;
        EXPECT_EQ(tag->IsDatabaseTag(), c.database) << c.code;
        EXPECT_EQ(tag->IsResourceTag(), c.resource) << c.code;
        EXPECT_FALSE(tag->HasFullText()) << c.code;
        EXPECT_EQ(tag->FullText(), tag->NestedCode()) << c.code;
    }
}

TEST(EngineParser, CommandGroups) {
    int database = 0, resource = 0;
    for (int command = 0; command <= 84; ++command) {
        database += commands::isDatabaseCommand(command);
        resource += commands::isResourceCommand(command);
    }
    EXPECT_EQ(database, 23);
    EXPECT_EQ(resource, 4);

    // A new inner text brings its own keyword and command.
    EngineTag tag(QStringLiteral("Menu"), TS, TE);
    tag.setNestedCode(QStringLiteral("\r\n Link Template=a"));
    EXPECT_EQ(tag.Keyword(), QStringLiteral("Link"));
    EXPECT_EQ(tag.Command(), 25);
}

TEST(EngineParser, AttributesAsWritten) {
    {
        const auto tag = onlyTag(QStringLiteral("{{Menu TopLink=\"{{Link Template='DocumentTop'}}\" Level = '2'\r\n\tBare Word=x}}"));
        tag->ReadAttributes(EngineParameterList(), 0, true, true, 0);
        expectAttributes(*tag,
                         {{"toplink", " ", "TopLink", "{{Link Template='DocumentTop'}}", true},
                          {"level", " ", "Level", "2", false},
                          {"bare", "\r\n\t", "Bare", "", false},
                          {"word", " ", "Word", "x", false},
                          {"_@_component", "", "_@_component", "Menu", false}},
                         "call");
        EXPECT_EQ(tag->Attribute(QStringLiteral("TOPLINK"), false), QStringLiteral("{{Link Template='DocumentTop'}}"));
        EXPECT_EQ(tag->Attribute(QStringLiteral("_@_component"), false), QStringLiteral("Menu"));
        EXPECT_EQ(tag->Attribute(QStringLiteral("missing"), false), QString());
        try {
            tag->Attribute(QStringLiteral("Missing"), true);
            ADD_FAILURE() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), 63050);
            EXPECT_EQ(e.description(), QStringLiteral("Unknown attribute Missing"));
        }
    }
    {
        // A repeated attribute: two entries, both written back by the rebuild.
        const auto tag = onlyTag(QStringLiteral("{{Link Template=\"a\" p=1 P='2' p=\"3\"}}"));
        tag->ReadAttributes(EngineParameterList(), 0, true, true, 0);
        expectAttributes(*tag,
                         {{"template", " ", "Template", "a", true},
                          {"p", " ", "p", "1", false},
                          {"p#2", " ", "P", "2", false},
                          {"p#3", " ", "p", "3", true}},
                         "repeated");
        EXPECT_EQ(tag->Attribute(QStringLiteral("p"), false), QStringLiteral("1"));
        EXPECT_EQ(rebuilt(*tag), QStringLiteral("Link Template=\"a\" p='1' P='2' p=\"3\""));
    }
    {
        // Without AddComponentName, and for a command, no pseudo-attribute.
        const auto call = onlyTag(QStringLiteral("{{Menu}}"));
        call->ReadAttributes(EngineParameterList(), 0, true, false, 0);
        EXPECT_EQ(call->Attributes()->Count(), 0);
        const auto command = onlyTag(QStringLiteral("{{Print Value=\"\"}}"));
        command->ReadAttributes(EngineParameterList(), 0, true, true, 0);
        expectAttributes(*command, {{"value", " ", "Value", "", true}}, "empty value");
    }
}

TEST(EngineParser, AttributeErrors) {
    struct Case { const char* nested; int number; };
    const Case cases[] = {
        {"Print Value=", 63049},          // no value after "="
        {"Print Value= ", 63049},
        {"Print =x", 63049},              // no name
        {"Print Value=\"open", 63049},    // the quote never closes
        {"Print Value='{{Link x}}", 63049},
        {"Print Value={{Link", 63048},    // a nested tag that is not closed
        {"Print Value=\"{{Link\"", 63048},
    };
    for (const auto& c : cases) {
        EngineTag tag(QString::fromUtf8(c.nested), TS, TE);
        try {
            tag.ReadAttributes(EngineParameterList(), 0, true, true, 0);
            ADD_FAILURE() << c.nested << ": no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), c.number) << c.nested;
        }
        try {
            tag.ResolveAttributes(EngineParameterList(), false, true, true);
            ADD_FAILURE() << c.nested << ": no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), c.number) << c.nested;
        }
        EXPECT_EQ(tag.Attributes()->Count(), 0) << c.nested;
    }
}

TEST(EngineParser, ResolveAttributesReplacesKnownReferences) {
    const auto tag = onlyTag(QStringLiteral("{{Link Template=\"%(Page)\" Title='&(title) %(other)'}}"));
    EngineParameterList identifiers;
    identifiers.Add(QStringLiteral("Page"), QStringLiteral("Home"));
    identifiers.Add(QStringLiteral("title"), QStringLiteral("Welcome"));
    tag->ResolveAttributes(identifiers, false, true, true);
    EXPECT_EQ(tag->Attribute(QStringLiteral("template"), false), QStringLiteral("Home"));
    EXPECT_EQ(tag->Attribute(QStringLiteral("title"), false), QStringLiteral("Welcome %(other)"));
    // The relationship analysis passes an empty list: values stay raw.
    tag->ResolveAttributes(EngineParameterList(), false, true, true);
    EXPECT_EQ(tag->Attribute(QStringLiteral("template"), false), QStringLiteral("%(Page)"));
}

TEST(EngineParser, StrictParse) {
    struct Case { const char* code; bool succeeded; qsizetype errorPosition; const char* errorText; qsizetype count; };
    const Case cases[] = {
        {"a{{Print Value=1}}b{{!c!}}", true, 0, "", 4},
        {"", true, 0, "", 0},
        {"ab{{Print Value=1", false, 2, "Tag is not closed", 0},
        {"{{A}}{{! open", false, 5, "Tag is not closed", 0},
        {"{{Menu a=\"{{Link x}}", false, 9, "Attribute syntax error", 0},
        {"{{Menu a=\"{{Link x=' }}\"}}", false, 19, "Attribute syntax error", 0},
        {"{{A {{B {{C}} }}", false, 0, "Tag is not closed", 0},
        {"{{A a=\"{{B\"}}", false, 6, "Attribute syntax error", 0},  // the nested tag closes, the quote never
    };
    for (const auto& c : cases) {
        EngineParser parser;
        parser.SetCode(QString::fromUtf8(c.code), TS, TE);
        parser.Parse();
        EXPECT_EQ(parser.Succeeded(), c.succeeded) << c.code;
        EXPECT_EQ(parser.ErrorPosition(), c.errorPosition) << c.code;
        EXPECT_EQ(parser.ErrorText().toStdString(), c.errorText) << c.code;
        EXPECT_EQ(parser.Count(), c.count) << c.code;
        if (c.succeeded) {
            EXPECT_EQ(writtenBack(parser), QString::fromUtf8(c.code)) << c.code;
        }
    }
}

TEST(EngineParser, ElementIndexOutOfRange) {
    const auto parser = parsed(QStringLiteral("x"));
    EXPECT_EQ(parser->Item(1)->Text(), QStringLiteral("x"));
    for (qsizetype i : {qsizetype(0), qsizetype(2)}) {
        try {
            parser->Element(i);
            ADD_FAILURE() << i;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
}

TEST(EngineParser, SkipCommentsAndResolveText) {
    EngineParser parser;
    parser.SetCode(QStringLiteral("Hi %(who)!{{!x!}}{{A}}"), TS, TE);
    EngineParameterList identifiers;
    identifiers.Add(QStringLiteral("who"), QStringLiteral("you"));
    parser.ParseElements(identifiers, true, true);
    ASSERT_EQ(parser.ElementCount(), 2);
    EXPECT_EQ(parser.Element(1)->Text(), QStringLiteral("Hi you!"));
    EXPECT_EQ(parser.Element(1)->Length(), 10);
    EXPECT_EQ(parser.Element(2)->Start(), 18);
}

TEST(EngineParser, RewritingForms) {
    // A new keyword replaces only the keyword's text.
    auto parser = parsed(QStringLiteral("<b>{{ \tmenu  Level='1'}}</b>"));
    auto tag = parser->Element(2)->Tag();
    tag->setKeyword(QStringLiteral("NewMenu"));
    EXPECT_EQ(tag->NestedCode(), QStringLiteral(" \tNewMenu  Level='1'"));
    EXPECT_EQ(tag->Command(), 34);
    EXPECT_EQ(writtenBack(*parser), QStringLiteral("<b>{{ \tNewMenu  Level='1'}}</b>"));
    tag->setKeyword(QStringLiteral("Print"));
    EXPECT_EQ(tag->Command(), 30);

    // Changed attributes: keyword, then leading text, name, "=", the quote of DoubleQuoted.
    parser = parsed(QStringLiteral("{{Link\r\n  Template=Home Anchor=\"top\"   }}"));
    tag = parser->Element(1)->Tag();
    tag->ReadAttributes(EngineParameterList(), 0, true, true, 0);
    tag->Attributes()->Item(QStringLiteral("template"))->setValue(QStringLiteral("Start"));
    tag->setNestedCode(rebuilt(*tag));
    EXPECT_EQ(writtenBack(*parser), QStringLiteral("{{Link\r\n  Template='Start' Anchor=\"top\"}}"));
    EXPECT_EQ(tag->Keyword(), QStringLiteral("Link"));

    // "_@_component" is there to read but never written back.
    parser = parsed(QStringLiteral("{{Menu A=1}}"));
    tag = parser->Element(1)->Tag();
    tag->ReadAttributes(EngineParameterList(), 0, true, true, 0);
    EXPECT_TRUE(tag->Attributes()->Exists(QStringLiteral("_@_component")));
    tag->setNestedCode(rebuilt(*tag));
    EXPECT_EQ(writtenBack(*parser), QStringLiteral("{{Menu A='1'}}"));

    // FullText is written instead of NestedCode.
    tag->setFullText(QStringLiteral("Other"));
    EXPECT_TRUE(tag->HasFullText());
    EXPECT_EQ(writtenBack(*parser), QStringLiteral("{{Other}}"));
    EXPECT_EQ(tag->NestedCode(), QStringLiteral("Menu A='1'"));
}

TEST(EngineParser, ManyUnendedCommentsStayLinear) {
    const QString code = QStringLiteral("{{!a}}").repeated(200000);
    const auto parser = parsed(code);
    ASSERT_EQ(parser->ElementCount(), 200000);
    EXPECT_EQ(parser->Element(200000)->Tag()->Keyword(), QStringLiteral("!a"));
    EXPECT_EQ(writtenBack(*parser), code);
}

TEST(EngineParser, DeepNestingNeedsNoCallStack) {
    const int depth = 200000;
    QString code = QString(TS).repeated(depth) + QStringLiteral("X") + QString(TE).repeated(depth);
    auto parser = parsed(code);
    ASSERT_EQ(parser->ElementCount(), 1);
    EXPECT_EQ(parser->Element(1)->Kind(), EngineParseElement::TagElement);
    EXPECT_EQ(writtenBack(*parser), code);
    code.chop(2);
    parser = parsed(code);
    ASSERT_EQ(parser->ElementCount(), 1);
    EXPECT_EQ(parser->Element(1)->Kind(), EngineParseElement::TextElement);
}

TEST(EngineParser, InPlaceAttributeEdits) {
    // Each edit changes only its own span: blanks, quotes, bare names and nested tags of the
    // other attributes stay byte for byte.
    enum Edit { Value, Rename, Remove, Keyword };
    struct Case {
        const char* code;
        Edit edit;
        int index;
        const char* text;
        const char* expected;  // nullptr: refused, the tag unchanged
    };
    const Case cases[] = {
        {"{{Link  Template = \"Home\"\tAnchor=top Bare}}", Value, 0, "Start", "{{Link  Template = \"Start\"\tAnchor=top Bare}}"},
        {"{{Link Template='Home' X=\"{{Menu A='1'}}\"}}", Value, 0, "Start", "{{Link Template='Start' X=\"{{Menu A='1'}}\"}}"},
        {"{{Link Template=Home X=1}}", Value, 0, "Start", "{{Link Template=Start X=1}}"},
        {"{{Link Template='Home'}}", Value, 0, "It's", nullptr},
        {"{{Link Template=\"Home\"}}", Value, 0, "It's", "{{Link Template=\"It's\"}}"},
        {"{{Link Template=Home}}", Value, 0, "Two words", nullptr},
        {"{{Link Template=Home}}", Value, 0, "", nullptr},
        {"{{Link Template='Home'}}", Value, 0, "a}}b", nullptr},
        {"{{Menu Bare}}", Value, 0, "x", nullptr},
        {"{{Menu Level = '1' Other=2}}", Rename, 0, "Depth", "{{Menu Depth = '1' Other=2}}"},
        {"{{Menu Bare Other=2}}", Rename, 0, "Flag", "{{Menu Flag Other=2}}"},
        {"{{Menu Level='1'}}", Rename, 0, "a b", nullptr},
        {"{{Menu Level='1'}}", Rename, 0, "a=b", nullptr},
        {"{{Menu  A=\"1\"\r\n  B='2'   C=3}}", Remove, 1, "", "{{Menu  A=\"1\"\r\n     C=3}}"},
        {"{{Menu A=1 B}}", Remove, 1, "", "{{Menu A=1 }}"},
        {"{{Menu A=1 B=x}}", Remove, 1, "", "{{Menu A=1 }}"},
        {"{{Menu A={{X}} B=2}}", Remove, 0, "", "{{Menu  B=2}}"},
        {"{{ menu\tA='1'}}", Keyword, 0, "Menu2", "{{ Menu2\tA='1'}}"},
        {"{{menu A='1'}}", Keyword, 0, "Link", nullptr},
        {"{{menu A='1'}}", Keyword, 0, "Me nu", nullptr},
        {"{{menu A='1'}}", Keyword, 0, "!x", nullptr},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromUtf8(c.code);
        auto parser = parsed(code);
        ASSERT_EQ(parser->ElementCount(), 1) << c.code;
        auto tag = parser->Element(1)->Tag();
        tag->ReadAttributes(EngineParameterList(), 0, true, true, 0);
        const QString text = QString::fromUtf8(c.text);
        bool done = true;
        switch (c.edit) {
        case Value: done = tag->SetAttributeValueAt(c.index, text); break;
        case Rename: done = tag->RenameAttributeAt(c.index, text); break;
        case Remove: tag->RemoveAttributeAt(c.index); break;
        case Keyword: done = tag->TrySetKeyword(text); break;
        }
        EXPECT_EQ(done, c.expected != nullptr) << c.code << " / " << c.text;
        EXPECT_EQ(writtenBack(*parser), c.expected ? QString::fromUtf8(c.expected) : code) << c.code << " / " << c.text;
        // The attributes read afterwards are those of the new text.
        EngineTag fresh(tag->NestedCode(), TS, TE);
        fresh.ReadAttributes(EngineParameterList(), 0, true, true, 0);
        EXPECT_EQ(tag->Attributes()->Keys(), fresh.Attributes()->Keys()) << c.code;
    }
}

TEST(EngineParser, InPlaceEditsKeepLaterPlaces) {
    // After one edit the places of the others still name the same attributes.
    auto parser = parsed(QStringLiteral("{{Link Template='Home' a=\"1\" b=2 c='3'}}"));
    auto tag = parser->Element(1)->Tag();
    tag->ReadAttributes(EngineParameterList(), 0, true, false, 0);
    ASSERT_TRUE(tag->SetAttributeValueAt(0, QStringLiteral("A much longer name")));
    tag->RemoveAttributeAt(2);
    ASSERT_TRUE(tag->RenameAttributeAt(2, QStringLiteral("cc")));
    EXPECT_EQ(writtenBack(*parser), QStringLiteral("{{Link Template='A much longer name' a=\"1\"  cc='3'}}"));
    EXPECT_FALSE(tag->SetAttributeValueAt(5, QStringLiteral("x")));
    EXPECT_FALSE(tag->RenameAttributeAt(-1, QStringLiteral("x")));
}
