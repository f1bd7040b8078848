#pragma once
// Splits template code into its top-level elements. One parser per parse.
#include "platform/engine/EngineParameterList.h"
#include "platform/engine/EngineParseElement.h"
#include "platform/engine/EngineTagSyntax.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace lvengine {

// The top-level tags and comments of code one at a time, where a parse finds them, without
// making elements of them: a reader that wants only some of the tags stops where it likes.
// Both delimiters must be given (without them the code is all text).
class EngineTagWalk {
public:
    enum class Kind { End, Comment, Tag, Unclosed };
    struct Step {
        Kind kind = Kind::End;
        qsizetype open = 0;  // the TS
        qsizetype end = 0;   // after the TE
        // A tag's scan: its inner text is [open + TS size, scan.end); for Unclosed the
        // failure (a tolerant parse reads the rest of the code from `open` as text).
        tagsyntax::ScanResult scan;
    };

    EngineTagWalk(QStringView code, QStringView tagStart, QStringView tagEnd)
        : m_code(code), m_tagStart(tagStart), m_tagEnd(tagEnd), m_commentEnd(u'!' + tagEnd.toString()) {}
    // The next tag or comment after the last one; End when the rest is text, and after
    // Unclosed nothing more.
    Step Next();
    // The most tags open inside each other among the tags walked so far, and the TS of the
    // first tag that reached it.
    int NestingDepth() const { return m_nesting; }
    qsizetype DeepestTagPosition() const { return m_deepestTag; }

private:
    QStringView m_code, m_tagStart, m_tagEnd;
    QString m_commentEnd;
    qsizetype m_position = 0;
    qsizetype m_commentEndAt = -2;  // the last "!" + TE found (-1: none further), so searches stay linear
    bool m_done = false;
    int m_nesting = 0;
    qsizetype m_deepestTag = 0;
};

class EngineParser {
public:
    void SetCode(const QString& code, const QString& tagStart, const QString& tagEnd);

    // Tolerant parse: a tag or comment without its end becomes text to the end of the code;
    // never throws. ResolveText replaces the references of identifiers in text elements;
    // SkipComments leaves comments out.
    void ParseElements(const EngineParameterList& identifiers, bool resolveText, bool skipComments);
    // Strict parse: an unclosed tag or comment or an unbalanced quote sets Succeeded False,
    // ErrorPosition (from 0) and ErrorText, and leaves no elements.
    void Parse();
    bool Succeeded() const { return m_succeeded; }
    qsizetype ErrorPosition() const { return m_errorPosition; }
    const QString& ErrorText() const { return m_errorText; }
    // The most tags open inside each other in the last parse (1 for tags without tags in their
    // attributes, 0 without tags), and the TS of the first tag that reached it.
    int NestingDepth() const { return m_nesting; }
    qsizetype DeepestTagPosition() const { return m_deepestTag; }
    // How deep tags may stand inside the attribute values of tags (and blocks inside blocks)
    // in one code text: a run refuses deeper code, and so do the walks over tags' nested
    // code, each level of which is taken by a call of its own.
    static constexpr int kMaxNesting = 200;
    // "the tags are nested too deeply in attribute values (more than 200 levels)"
    static QString TooDeeplyNestedText();

    // The top-level elements in text order, from 1; 9 outside 1..ElementCount.
    qsizetype ElementCount() const { return m_elements.size(); }
    qsizetype Count() const { return ElementCount(); }
    std::shared_ptr<EngineParseElement> Element(qsizetype index) const;
    std::shared_ptr<EngineParseElement> Item(qsizetype index) const { return Element(index); }

private:
    struct Failure {
        qsizetype position;
        QString text;
    };
    // Fills the elements; returns the first failure of a strict parse (tolerant: none).
    std::optional<Failure> split(bool strict, const EngineParameterList* resolve, bool skipComments);

    QString m_code;
    QString m_tagStart;
    QString m_tagEnd;
    QList<std::shared_ptr<EngineParseElement>> m_elements;
    bool m_succeeded = false;
    qsizetype m_errorPosition = 0;
    QString m_errorText;
    int m_nesting = 0;
    qsizetype m_deepestTag = 0;
};

}  // namespace lvengine
