/*
 * Splits a tag into keyword and attributes with a state machine that keeps one frame for each open
 * tag. The loop in run() deals with delimiters and quoted text itself and hands other characters
 * to step(). Tokens in progress are gathered in m_current and appended to the layout when they
 * end, for the outermost tag only. scanTag ends at the tag's own closing delimiter, while
 * scanInnerText takes the end of the text as the end of the tag.
 */
#include "platform/engine/EngineTagSyntax.h"

#include <QVarLengthArray>

#include <algorithm>

namespace lvengine::tagsyntax {

namespace {

// The text if a = "x" passes through Lead, Keyword, Gap, Name, AfterName, AfterEquals and Quoted,
// then returns to Gap. AfterName exists because "=" may still follow a name after white space.
enum class State { Lead, Keyword, Gap, Name, AfterName, AfterEquals, Quoted, Word };

// The state of one open tag; both positions serve only to report where a failure began.
struct Frame {
    State state = State::Lead;
    QChar quote;
    qsizetype tagStart = 0;
    qsizetype quoteStart = 0;
};

// Walks one tag with a stack of open tags; only the outermost tag's tokens are recorded.
class Scanner {
public:
    Scanner(QStringView code, QStringView tagStart, QStringView tagEnd, TagLayout* layout, bool innerText)
        : m_code(code), m_ts(tagStart), m_te(tagEnd), m_layout(layout), m_innerText(innerText) {}

    ScanResult run(qsizetype from, qsizetype tagStartPosition) {
        m_frames.push_back(Frame{State::Lead, QChar(), tagStartPosition, 0});
        qsizetype i = from;
        while (i < m_code.size()) {
            // The reference is good for this round only: openNested may grow m_frames and move the
            // frames, so nothing uses frame after that call.
            Frame& frame = m_frames.back();
            const bool outer = m_frames.size() == 1;
            // Handled before the test for the closing delimiter, which therefore is plain text
            // inside quotes.
            if (frame.state == State::Quoted) {
                if (at(i, m_ts)) {
                    openNested(i);
                    i += m_ts.size();
                } else {
                    if (m_code[i] == frame.quote) {
                        if (outer) {
                            m_current.valueEnd = i;
                            recordAttribute();
                            // The lead of the next name starts right behind the quote; in a="1"b=2
                            // the lead of b is empty.
                            m_gapStart = i + 1;
                        }
                        frame.state = State::Gap;
                    }
                    ++i;
                }
                continue;
            }
            if (at(i, m_ts)) {
                openNested(i);
                i += m_ts.size();
                continue;
            }
            // In inner text the outermost tag has no closing delimiter, so one found at that level
            // is read as ordinary text; nested tags still need theirs.
            if ((!outer || !m_innerText) && at(i, m_te)) {
                if (outer) {
                    finish(i);
                    return done(Failure::None, i, 0);
                }
                // The enclosing frame was left in the state of the token holding the nested tag,
                // so that token simply goes on behind it.
                m_frames.pop_back();
                i += m_te.size();
                continue;
            }
            // step() may return i unchanged to have the same character judged in the new state.
            // Each such return changes the state, and the new state then consumes the character,
            // so the loop advances.
            i = step(frame, i, outer);
        }
        const Frame& open = m_frames.back();
        // The innermost frame decides: when a tag opened inside a quoted value is left open
        // outside any quote of its own, the result is UnclosedTag at that tag, not
        // UnbalancedQuote.
        if (open.state == State::Quoted) return done(Failure::UnbalancedQuote, i, open.quoteStart);
        if (m_frames.size() > 1 || !m_innerText) return done(Failure::UnclosedTag, i, open.tagStart);
        finish(i);
        return done(Failure::None, i, 0);
    }

private:
    ScanResult done(Failure failure, qsizetype end, qsizetype errorPosition) const {
        // Written on failure too, so callers can read the keyword of a tag that is broken further
        // on; attributes completed before the failure stay in the layout as well.
        if (m_layout) {
            m_layout->keywordStart = m_keywordStart;
            m_layout->keywordEnd = m_keywordEnd;
        }
        return ScanResult{failure, end, errorPosition, m_keywordStart, m_keywordEnd, m_depth};
    }

    bool at(qsizetype i, QStringView delimiter) const {
        // The first character decides for almost every position.
        return !delimiter.isEmpty() && m_code[i] == delimiter[0] && m_code.sliced(i).startsWith(delimiter);
    }

    // A nested tag is part of the token it stands in; in a gap it starts the next token.
    void openNested(qsizetype i) {
        Frame& frame = m_frames.back();
        const bool outer = m_frames.size() == 1;
        switch (frame.state) {
        case State::Lead: startKeyword(frame, i, outer); break;
        case State::Gap: startName(frame, m_gapStart, i, outer); break;
        case State::AfterName:
            // The name before was a bare one and must be recorded now, since startName resets
            // m_current.
            if (outer) recordAttribute();
            startName(frame, m_current.nameEnd, i, outer);
            break;
        case State::AfterEquals: startWord(frame, i, outer); break;
        default: break;
        }
        // Pushed last, because this may invalidate the frame reference used above.
        m_frames.push_back(Frame{State::Lead, QChar(), i, 0});
        m_depth = std::max(m_depth, int(m_frames.size()));
    }

    qsizetype step(Frame& frame, qsizetype i, bool outer) {
        const QChar c = m_code[i];
        const bool space = isSpace(c);
        switch (frame.state) {
        case State::Lead:
            if (space) return i + 1;
            startKeyword(frame, i, outer);
            return i;
        case State::Keyword:
            if (!space) return i + 1;
            if (outer) endKeyword(i);
            frame.state = State::Gap;
            // Nested tags may overwrite this without harm: opening one moves the outer tag out of
            // its gap, and the outer tag sets m_gapStart again when it next enters one.
            m_gapStart = i;
            return i;
        case State::Gap:
            if (space) return i + 1;
            // A stray "=" also starts a name here; that name stays empty, and recordAttribute
            // marks it malformed.
            startName(frame, m_gapStart, i, outer);
            return i;
        case State::Name:
            if (space) {
                if (outer) m_current.nameEnd = i;
                frame.state = State::AfterName;
                return i;
            }
            if (c == u'=') {
                if (outer) {
                    m_current.nameEnd = i;
                    m_current.hasValue = true;
                }
                frame.state = State::AfterEquals;
            }
            return i + 1;
        case State::AfterName:
            if (space) return i + 1;
            if (c == u'=') {
                if (outer) m_current.hasValue = true;
                frame.state = State::AfterEquals;
                return i + 1;
            }
            if (outer) recordAttribute();
            // In a b the white space after a becomes the lead of b; nameEnd is passed by value, so
            // it survives the reset of m_current.
            startName(frame, m_current.nameEnd, i, outer);
            return i;
        case State::AfterEquals:
            if (space) return i + 1;
            if (c == u'"' || c == u'\'') {
                if (outer) {
                    m_current.quote = c;
                    m_current.valueStart = i + 1;
                }
                frame.state = State::Quoted;
                frame.quote = c;
                frame.quoteStart = i;
                return i + 1;
            }
            startWord(frame, i, outer);
            return i;
        case State::Word:
            // Only white space ends a word, so quotes and "=" inside it are plain text: a=x"y z"
            // gives a the value x"y, followed by the bare name z".
            if (!space) return i + 1;
            if (outer) {
                m_current.valueEnd = i;
                recordAttribute();
                m_gapStart = i;
            }
            frame.state = State::Gap;
            return i;
        case State::Quoted: break;
        }
        return i + 1;
    }

    void startKeyword(Frame& frame, qsizetype i, bool outer) {
        // Start and end are equal until the keyword is complete, so a scan that fails inside the
        // keyword reports an empty one.
        if (outer) m_keywordStart = m_keywordEnd = i;
        frame.state = State::Keyword;
    }
    void endKeyword(qsizetype i) { m_keywordEnd = i; }
    void startName(Frame& frame, qsizetype leadStart, qsizetype i, bool outer) {
        if (outer) {
            m_current = AttributeSpan{};
            m_current.leadStart = leadStart;
            m_current.nameStart = m_current.nameEnd = i;
        }
        frame.state = State::Name;
    }
    void startWord(Frame& frame, qsizetype i, bool outer) {
        if (outer) m_current.valueStart = i;
        frame.state = State::Word;
    }

    // The outer tag ends at i: the token in progress ends there too.
    void finish(qsizetype i) {
        switch (m_frames.front().state) {
        case State::Lead: m_keywordStart = m_keywordEnd = i; break;
        case State::Keyword: endKeyword(i); break;
        case State::Name:
            m_current.nameEnd = i;
            recordAttribute();
            break;
        case State::AfterName: recordAttribute(); break;
        case State::AfterEquals:
            // Nothing follows "=", as in a tag ending with a=; the empty span is recorded as
            // malformed for the caller to reject.
            m_current.valueStart = m_current.valueEnd = i;
            m_current.malformed = true;
            recordAttribute();
            break;
        case State::Word:
            m_current.valueEnd = i;
            recordAttribute();
            break;
        // A gap has no token pending, and a quoted value cannot get here, because run() reports
        // the unbalanced quote first.
        default: break;
        }
    }

    void recordAttribute() {
        if (!m_layout) return;
        if (m_current.nameStart == m_current.nameEnd) m_current.malformed = true;
        // A bare name gets an empty value right behind it, so code slicing the value needs no
        // special case.
        if (!m_current.hasValue) m_current.valueStart = m_current.valueEnd = m_current.nameEnd;
        m_layout->attributes.append(m_current);
    }

    QStringView m_code, m_ts, m_te;
    TagLayout* m_layout;
    bool m_innerText;
    QVarLengthArray<Frame, 8> m_frames;  // deeper nesting than this is rare
    qsizetype m_keywordStart = 0, m_keywordEnd = 0;
    AttributeSpan m_current;
    qsizetype m_gapStart = 0;
    int m_depth = 1;
};

}  // namespace

ScanResult scanTag(QStringView code, qsizetype from, QStringView tagStart, QStringView tagEnd, TagLayout* layout) {
    // from must stand directly behind the opening delimiter; stepping back by its length gives the
    // position reported if the tag is not closed.
    return Scanner(code, tagStart, tagEnd, layout, false).run(from, from - tagStart.size());
}

ScanResult scanInnerText(QStringView inner, QStringView tagStart, QStringView tagEnd, TagLayout* layout) {
    return Scanner(inner, tagStart, tagEnd, layout, true).run(0, 0);
}

}  // namespace lvengine::tagsyntax
