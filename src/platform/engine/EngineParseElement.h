#pragma once
// One top-level element of parsed template code: text, a tag or a comment.
#include "platform/engine/EngineTag.h"

#include <QString>
#include <memory>

namespace lvengine {

class EngineParseElement {
public:
    enum Kinds { TextElement = 0, TagElement = 1, CommentElement = 2 };

    EngineParseElement(int kind, QString text, qsizetype start, qsizetype length, int line,
                       std::shared_ptr<EngineTag> tag)
        : m_kind(kind), m_text(std::move(text)), m_start(start), m_length(length), m_line(line), m_tag(std::move(tag)) {}

    // 0 text, 1 tag, 2 comment; every kind but a tag is written back by its Text.
    int Kind() const { return m_kind; }
    // The exact source text; a tag's and a comment's with their delimiters. (A text element's
    // references are resolved when the parse was asked to.)
    const QString& Text() const { return m_text; }
    // From 1, in the code given to the parser; Length in characters.
    qsizetype Start() const { return m_start; }
    qsizetype Length() const { return m_length; }
    // The line the element starts on, from 1.
    int Line() const { return m_line; }
    // The tag of a tag element, else nothing.
    const std::shared_ptr<EngineTag>& Tag() const { return m_tag; }

private:
    int m_kind;
    QString m_text;
    qsizetype m_start;
    qsizetype m_length;
    int m_line;
    std::shared_ptr<EngineTag> m_tag;
};

}  // namespace lvengine
