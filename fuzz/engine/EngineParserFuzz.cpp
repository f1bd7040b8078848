// Template code of any shape: the parser never fails, writes every text back exactly,
// and its strict parse, tag objects and attribute reader agree with it.
#include "platform/engine/EngineParser.h"
#include "platform/engine/EngineTagSyntax.h"

#include <cstdint>
#include <cstdlib>

using namespace lvengine;

namespace {

// Calls abort() itself, so the checks also hold in builds where assert() is switched off.
void check(bool condition) {
    if (!condition) std::abort();
}

struct Delimiters {
    const char16_t* start;
    const char16_t* end;
};

// The usual pair, other real ones, and pairs whose texts overlap the comment mark or each other.
constexpr Delimiters delimiters[] = {
    {u"{{", u"}}"}, {u"<%", u"%>"}, {u"[", u"]"}, {u"{", u"!}"}, {u"<", u"<<"}, {u"!{", u"}"},
};

// Parses the code tolerantly and checks the elements against it, then does the same for the code
// inside tags, and last compares a strict parse with the tolerant one.
void checkParse(const QString& code, const QString& ts, const QString& te, int depth) {
    EngineParser parser;
    parser.SetCode(code, ts, te);
    parser.ParseElements(EngineParameterList(), false, false);
    check(parser.Succeeded());

    QString written;
    // The position, counted from 1, where the next element must start, so gaps and overlaps are
    // caught. "a{{b}}" gives a text at 1 and a tag at 2 with length 5, and next ends at 7, the
    // size plus 1.
    qsizetype next = 1;
    int line = 1;
    for (qsizetype i = 1; i <= parser.ElementCount(); ++i) {
        const auto element = parser.Element(i);
        check(element->Start() == next && element->Length() > 0);
        check(element->Text() == code.sliced(element->Start() - 1, element->Length()));
        check(element->Line() >= line);
        line = element->Line();
        next += element->Length();
        const auto tag = element->Tag();
        check((tag != nullptr) == (element->Kind() == EngineParseElement::TagElement));
        if (!tag) {
            written += element->Text();
            continue;
        }
        check(element->Text() == ts + tag->NestedCode() + te);
        written += ts + tag->NestedCode() + te;

        // Attributes may be malformed, but only these two errors may report it.
        try {
            tag->ReadAttributes(EngineParameterList(), 0, true, true, 0);
            for (const auto& attribute : tag->Attributes()->Items()) check(!attribute->Name().isEmpty());
        } catch (const platform::Error& e) {
            check(e.number() == err::TagNotClosed || e.number() == err::AttributeSyntax);
        }

        // A new keyword replaces the keyword's text and nothing else.
        const QString before = tag->NestedCode();
        // For "  If x" with the keyword "If", keywordAt is 2 and tail is " x", so the renamed tag
        // must read "  K x".
        qsizetype keywordAt = 0;
        while (keywordAt < before.size() && tagsyntax::isSpace(before[keywordAt])) ++keywordAt;
        check(before.sliced(keywordAt).startsWith(tag->Keyword()));
        const QString tail = before.sliced(keywordAt + tag->Keyword().size());
        EngineTag renamed(before, ts, te);
        renamed.setKeyword(QStringLiteral("K"));
        check(renamed.NestedCode() == before.first(keywordAt) + u'K' + tail);

        // The depth runs from 0 to 3, which bounds the work on deeply nested tags.
        if (depth < 3 && tag->NestedCode().contains(ts)) checkParse(tag->NestedCode(), ts, te, depth + 1);
    }
    check(next == code.size() + 1);
    check(written == code);

    EngineParser strict;
    strict.SetCode(code, ts, te);
    strict.Parse();
    // A strict parse either yields the same texts as the tolerant one or no elements at all.
    // ErrorPosition() counts from 0, unlike Start(), so it must stay below the size; empty code
    // therefore has to succeed.
    if (strict.Succeeded()) {
        check(strict.ElementCount() == parser.ElementCount());
        for (qsizetype i = 1; i <= strict.ElementCount(); ++i)
            check(strict.Element(i)->Text() == parser.Element(i)->Text());
    } else {
        check(strict.ElementCount() == 0);
        check(strict.ErrorPosition() >= 0 && strict.ErrorPosition() < code.size());
        // The tolerant parse turned the failing rest into text to the end.
        check(parser.ElementCount() > 0 &&
              parser.Element(parser.ElementCount())->Kind() == EngineParseElement::TextElement);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the delimiters, so an empty input has nothing to test.
    if (size == 0) return 0;
    // Six pairs: a byte of 8 gives 8 % 6 = 2, the square brackets.
    const auto& pair = delimiters[data[0] % std::size(delimiters)];
    const QString code = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    checkParse(code, QString::fromUtf16(pair.start), QString::fromUtf16(pair.end), 0);
    return 0;
}
