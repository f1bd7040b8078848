/*
 * Splits template code into text, tag and comment elements in source order. EngineTagWalk::Next
 * finds one tag or comment per call and moves past it; split loops over these steps and turns the
 * gaps between them into text elements. SetCode supplies the code and delimiters first, then
 * either ParseElements runs, which tolerates an unclosed tag, or Parse, which fails on one and
 * keeps no elements. Offsets count from 0 during the walk and from 1 in the finished elements.
 */
#include "platform/engine/EngineParser.h"

#include "platform/engine/EngineTagSyntax.h"

namespace lvengine {

namespace {

// Counts lines incrementally as the elements are found in text order.
class LineCounter {
public:
    explicit LineCounter(const QString& code) : m_code(code) {}
    int lineAt(qsizetype position) {
        for (; m_position < position; ++m_position) {
            const QChar c = m_code[m_position];
            if (c == u'\n' || (c == u'\r' && (m_position + 1 >= m_code.size() || m_code[m_position + 1] != u'\n')))
                ++m_line;
        }
        return m_line;
    }

private:
    // A reference, so the code must outlive the counter and stay unchanged.
    const QString& m_code;
    qsizetype m_position = 0;
    int m_line = 1;
};

}  // namespace

// Needs a non-empty m_tagStart, since its first character is taken; split checks that before it
// builds a walk.
EngineTagWalk::Step EngineTagWalk::Next() {
    if (m_done) return Step{};
    const qsizetype size = m_code.size();
    // The first character is looked for alone (a far faster search), then the rest compared.
    qsizetype open = m_position;
    while ((open = m_code.indexOf(m_tagStart.front(), open)) >= 0 && !m_code.sliced(open).startsWith(m_tagStart)) ++open;
    if (open < 0) {
        m_done = true;
        return Step{};
    }
    const qsizetype inner = open + m_tagStart.size();
    // A comment runs to the first "!" + TE after its own "!"; without one it is read as a tag.
    qsizetype close = -1;
    if (inner < size && m_code[inner] == u'!') {
        // The last comment end found is reused until it lies behind, and -1 stays for good, so
        // many openings without an end do not each search the rest. The search starts after the
        // opening's own exclamation mark, so with delimiters <% and %> the text <%!%> does not
        // close itself.
        if (m_commentEndAt != -1 && m_commentEndAt < inner + 1) m_commentEndAt = m_code.indexOf(m_commentEnd, inner + 1);
        close = m_commentEndAt;
    }
    if (close >= 0) {
        // For ab<%!x!%> open is 2, inner 4 and the comment end 6, so the next search starts at 9.
        m_position = close + m_commentEnd.size();
        return Step{Kind::Comment, open, m_position, {}};
    }
    const auto scan = tagsyntax::scanTag(m_code, inner, m_tagStart, m_tagEnd);
    if (scan.failure != tagsyntax::Failure::None) {
        m_done = true;
        return Step{Kind::Unclosed, open, size, scan};
    }
    // Strictly greater, so the first of several equally deep tags is the one reported.
    if (scan.depth > m_nesting) {
        m_nesting = scan.depth;
        m_deepestTag = open;
    }
    m_position = scan.end + m_tagEnd.size();
    return Step{Kind::Tag, open, m_position, scan};
}

void EngineParser::SetCode(const QString& code, const QString& tagStart, const QString& tagEnd) {
    m_code = code;
    m_tagStart = tagStart;
    m_tagEnd = tagEnd;
    m_elements.clear();
    m_succeeded = false;
    m_errorPosition = 0;
    m_errorText.clear();
    m_nesting = 0;
    m_deepestTag = 0;
}

void EngineParser::ParseElements(const EngineParameterList& identifiers, bool resolveText, bool skipComments) {
    split(false, resolveText ? &identifiers : nullptr, skipComments);
    m_succeeded = true;
}

void EngineParser::Parse() {
    const auto failure = split(true, nullptr, false);
    m_succeeded = !failure;
    m_errorPosition = failure ? failure->position : 0;
    m_errorText = failure ? failure->text : QString();
    if (failure) m_elements.clear();
}

std::shared_ptr<EngineParseElement> EngineParser::Element(qsizetype index) const {
    if (index < 1 || index > m_elements.size())
        err::raise(err::SubscriptOutOfRange, QStringLiteral("EngineParser.Element"), QStringLiteral("Subscript out of range"));
    return m_elements[index - 1];
}

// A null resolve leaves the text as written. A strict failure returns before the walk's nesting is
// copied, so both nesting values then stay 0.
std::optional<EngineParser::Failure> EngineParser::split(bool strict, const EngineParameterList* resolve,
                                                         bool skipComments) {
    m_elements.clear();
    m_nesting = 0;
    m_deepestTag = 0;
    LineCounter lines(m_code);
    const qsizetype size = m_code.size();
    qsizetype textStart = 0;  // the text element in progress starts here

    const auto addText = [&](qsizetype end) {
        if (end <= textStart) return;
        QString text = m_code.sliced(textStart, end - textStart);
        if (resolve) text = resolve->ResolveText(text);
        // Start and length describe the source, so resolved text may be longer or shorter than the
        // length says. A text from offset 4 up to 9 gets start 5 and length 5.
        m_elements.append(std::make_shared<EngineParseElement>(EngineParseElement::TextElement, std::move(text),
                                                               textStart + 1, end - textStart, lines.lineAt(textStart),
                                                               nullptr));
    };

    // Without both delimiters no tag can be told from text.
    if (m_tagStart.isEmpty() || m_tagEnd.isEmpty()) {
        addText(size);
        return std::nullopt;
    }

    EngineTagWalk walk(m_code, m_tagStart, m_tagEnd);
    while (true) {
        const auto step = walk.Next();
        if (step.kind == EngineTagWalk::Kind::End) break;
        if (step.kind == EngineTagWalk::Kind::Unclosed) {
            if (strict)
                return Failure{step.scan.errorPosition, step.scan.failure == tagsyntax::Failure::UnbalancedQuote
                                                            ? QStringLiteral("Attribute syntax error")
                                                            : QStringLiteral("Tag is not closed")};
            // textStart has not moved, so the last addText takes the text before the unclosed tag
            // and everything after it as one element.
            break;
        }
        const qsizetype open = step.open, end = step.end;
        // The text goes in before the tag or comment that ends it, which keeps the source order
        // and the line counter moving forward.
        addText(open);
        if (step.kind == EngineTagWalk::Kind::Comment) {
            if (!skipComments)
                m_elements.append(std::make_shared<EngineParseElement>(EngineParseElement::CommentElement,
                                                                       m_code.sliced(open, end - open), open + 1,
                                                                       end - open, lines.lineAt(open), nullptr));
        } else {
            const qsizetype inner = open + m_tagStart.size();
            const auto& scan = step.scan;
            // The keyword's offsets are made relative to the text between the delimiters: with <%
            // at 10, inner is 12 and a keyword at 13 is passed as 1.
            auto tag = std::make_shared<EngineTag>(m_code.sliced(inner, scan.end - inner), m_tagStart, m_tagEnd,
                                                   scan.keywordStart - inner, scan.keywordEnd - inner);
            m_elements.append(std::make_shared<EngineParseElement>(EngineParseElement::TagElement,
                                                                   m_code.sliced(open, end - open), open + 1,
                                                                   end - open, lines.lineAt(open), std::move(tag)));
        }
        // Moves past a skipped comment too, so the texts on either side of it remain two elements.
        textStart = end;
    }
    m_nesting = walk.NestingDepth();
    m_deepestTag = walk.DeepestTagPosition();
    addText(size);
    return std::nullopt;
}

// Only words the limit; split records the depth without comparing it.
QString EngineParser::TooDeeplyNestedText() {
    return QStringLiteral("the tags are nested too deeply in attribute values (more than %1 levels)").arg(kMaxNesting);
}

}  // namespace lvengine
