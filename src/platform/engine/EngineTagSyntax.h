#pragma once
// The tag grammar of the template-script language, shared by the parser (which needs
// where a tag ends) and the tag object (which needs its keyword and attributes):
//
//   tag       := TS [ws] keyword { attribute } [ws] TE
//   attribute := ws name [ws] "=" [ws] value  |  ws name
//   value     := '"' { char | tag } '"'  |  "'" { char | tag } "'"  |  word
//
// A quote opens a value only right after "=" and only the same quote closes it; TE inside
// it does not end the tag. TS anywhere inside a tag opens a nested tag that must close
// first; nested tags are skipped as one unit. The scanner keeps its own stack, so deep
// nesting costs memory, never the call stack.
#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

namespace lvengine::tagsyntax {

// One attribute as written, as offsets into the scanned text.
struct AttributeSpan {
    qsizetype leadStart = 0;  // the white space before the name starts here
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    bool hasValue = false;     // "=" was written
    qsizetype valueStart = 0;  // inside the quotes for a quoted value
    qsizetype valueEnd = 0;
    QChar quote;               // '"', '\'' or null for a word or a bare name
    bool malformed = false;    // no value after "=", an empty name or an unclosed quote
};

// The keyword and attributes of the scanned tag itself (nested tags are not split up).
struct TagLayout {
    qsizetype keywordStart = 0;
    qsizetype keywordEnd = 0;
    QList<AttributeSpan> attributes;
};

enum class Failure { None, UnclosedTag, UnbalancedQuote };

struct ScanResult {
    Failure failure = Failure::None;
    qsizetype end = 0;            // where the closing TE starts (or the text's end for inner text)
    qsizetype errorPosition = 0;  // the innermost open tag's TS or the open quote
    qsizetype keywordStart = 0;   // the scanned tag's keyword, as in TagLayout
    qsizetype keywordEnd = 0;
    int depth = 1;                // the most tags open at once: 1 for a tag without tags inside
};

// Scans the tag whose inner text starts at `from` in `code` up to its TE; the attributes
// are split up only when a layout is given.
ScanResult scanTag(QStringView code, qsizetype from, QStringView tagStart, QStringView tagEnd,
                   TagLayout* layout = nullptr);

// Scans a tag's inner text (between the delimiters) as a whole: its end is the text's end.
ScanResult scanInnerText(QStringView inner, QStringView tagStart, QStringView tagEnd, TagLayout* layout);

inline bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

}  // namespace lvengine::tagsyntax
