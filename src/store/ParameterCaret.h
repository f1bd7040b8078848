#pragma once
// Text routines at the caret of a code editor or comment box: the word around the caret, the
// quote in force, the first quoted value of a text, whether the tag is closed further on, and
// the required parameters written as empty attributes. Positions count characters from 0.
#include <QString>

namespace MiscInterfaceFunctions {

// What the routines use of a text control.
class ICaretText {
public:
    virtual ~ICaretText() = default;
    virtual QString Text() const = 0;
    // Characters before the caret.
    virtual int SelStart() const = 0;
    // Moves the caret and clears the selection.
    virtual void setSelStart(int position) = 0;
    // Replaces the selection (or inserts at the caret) and leaves the caret after the text.
    virtual void setSelText(const QString& text) = 0;
};

// The project's tag delimiters are given by the caller (the open project's at each call).
struct TagDelimiters {
    QString start;
    QString end;
};
// The open project's delimiters, read now.
TagDelimiters ProjectTagDelimiters();

// True when the close delimiter follows the caret before an open delimiter or a quote.
bool TagCloseFollows(const ICaretText& editor, const TagDelimiters& delimiters);
// The quote nearest before the caret; the double quote when there is none.
QString GetQuoteAtCursor(const ICaretText& editor);
// The text between the first quote of either kind and the next one; quote receives the
// opening quote (the double quote when the text has none). "" when there is no such pair.
QString GetFirstQuotedValue(const QString& text, QString& quote);
// Writes the required parameters as empty attributes at the caret and the close delimiter
// unless one follows. bCaretAfter: the caret goes after all that was written, else into the
// first empty value. bNewLineAtEnd: a line break is added when the caret is then at the end.
void InsertParameterAttributes(const QString& parameters, ICaretText& editor, const QString& quote, bool bCaretAfter,
                               bool bNewLineAtEnd, const TagDelimiters& delimiters);
// The word around the caret. bQuotes makes quotes delimiters and starts one character further
// left; bEquals makes "=" a delimiter; bExtendRight takes the word on to its end and moves the
// caret there. "" on any failure (the caret then stays).
QString GetWordAtCursor(ICaretText& editor, bool bQuotes, bool bEquals, bool bExtendRight,
                        const TagDelimiters& delimiters);

}  // namespace MiscInterfaceFunctions
