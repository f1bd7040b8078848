/*
 * Works on the text around a caret through the small ICaretText interface, so any control that
 * implements it can be used. The searches take a copy of the text and scan it from the caret,
 * while the inserting routine changes the control and then works out the new caret position. Tag
 * delimiters are passed in, and either may be empty when no project is open.
 */
#include "store/ParameterCaret.h"

#include "platform/engine/EngineProject.h"
#include "store/ProjectObject.h"
#include "store/TagBuilders.h"

namespace MiscInterfaceFunctions {

namespace {

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

}  // namespace

TagDelimiters ProjectTagDelimiters() {
    const auto& project = GlobalRoutines::objProject();
    if (!project) return {};
    return {project->TagStart(), project->TagEnd()};
}

bool TagCloseFollows(const ICaretText& editor, const TagDelimiters& delimiters) {
    const QString text = editor.Text();
    const qsizetype n = delimiters.end.size();
    // An empty close delimiter would match at the first position tried and report a closed tag.
    if (n == 0) return false;
    // i counts from 0 here: the character after the caret is at SelStart.
    for (qsizetype i = editor.SelStart(); i + n <= text.size(); ++i) {
        // With the delimiters <% and %>, a caret at 5 in "<%foo  %>" finds the close at 7, but in
        // "<%foo <%bar%>" it meets the open one at 6 first and gives false. The close is tested
        // first, so it wins if both are the same text.
        if (QStringView(text).mid(i, n) == delimiters.end) return true;
        if (!delimiters.start.isEmpty() && QStringView(text).mid(i, delimiters.start.size()) == delimiters.start)
            return false;
        if (isQuote(text.at(i))) return false;
    }
    return false;
}

// Takes the nearest quote without asking whether it opens or closes a value. The caret is cut to
// the text length first, so one past the end is harmless.
QString GetQuoteAtCursor(const ICaretText& editor) {
    const QString text = editor.Text();
    for (qsizetype i = std::min<qsizetype>(editor.SelStart(), text.size()) - 1; i >= 0; --i)
        if (isQuote(text.at(i))) return QString(text.at(i));
    return QStringLiteral("\"");
}

QString GetFirstQuotedValue(const QString& text, QString& quote) {
    const qsizetype dq = text.indexOf(QLatin1Char('"'));
    const qsizetype sq = text.indexOf(QLatin1Char('\''));
    qsizetype o = -1;
    if (dq >= 0 && (sq < 0 || dq < sq)) o = dq;
    else if (sq >= 0) o = sq;
    quote = (o < 0 || o == dq) ? QStringLiteral("\"") : QStringLiteral("'");
    if (o < 0) return {};
    // Either kind of quote ends the value: a='x"y' gives x, with the single quote as the opening
    // one. An opening quote without a second one gives an empty value, yet quote still receives
    // it.
    for (qsizetype c = o + 1; c < text.size(); ++c)
        if (isQuote(text.at(c))) return text.mid(o + 1, c - o - 1);
    return {};
}

void InsertParameterAttributes(const QString& parameters, ICaretText& editor, const QString& quote, bool bCaretAfter,
                               bool bNewLineAtEnd, const TagDelimiters& delimiters) {
    try {
        int offset = 0;
        const QString attributes = FormatRequiredParameters(parameters, quote, &offset);
        // Taken before the insertion moves the caret, as both final positions count from here.
        // With p 10, 12 characters of attributes and a 2-character close delimiter, the caret goes
        // to 24, or to 14 for an offset of 4.
        const int p = editor.SelStart();
        editor.setSelText(attributes);
        qsizetype written = attributes.size();
        // Asked after the insertion, when the new attributes lie before the caret and their quotes
        // cannot stop the search.
        if (!TagCloseFollows(editor, delimiters)) {
            editor.setSelText(delimiters.end);
            written += delimiters.end.size();
        }
        editor.setSelStart(int(bCaretAfter ? p + written : p + offset));
        if (bNewLineAtEnd && editor.SelStart() == editor.Text().size()) {
            editor.setSelText(QStringLiteral("\r\n"));
            editor.setSelStart(int(editor.Text().size()));
        }
    } catch (...) {
    }
}

QString GetWordAtCursor(ICaretText& editor, bool bQuotes, bool bEquals, bool bExtendRight,
                        const TagDelimiters& delimiters) {
    try {
        const QString text = editor.Text();
        QString delimiterChars = QStringLiteral(" \r\n\t<>/;:");
        if (!delimiters.start.isEmpty()) delimiterChars += delimiters.start.back();
        if (!delimiters.end.isEmpty()) delimiterChars += delimiters.end.front();
        if (bEquals) delimiterChars += QLatin1Char('=');
        if (bQuotes) delimiterChars += QStringLiteral("\"'");
        // Positions count from 1 as the caret's characters do: the one before the caret is S.
        const auto isDelimiter = [&](qsizetype pos) {
            return pos < 1 || pos > text.size() || delimiterChars.contains(text.at(pos - 1));
        };
        const qsizetype s = std::min<qsizetype>(editor.SelStart(), text.size());
        // Starting one further left steps over a quote just before the caret: id=" with the caret
        // at 4 and bExtendRight, but not bEquals, gives id= and moves the caret to 3.
        qsizetype p = bQuotes ? s - 1 : s;
        if (p < 1) return {};
        while (!isDelimiter(p) && p > 1) --p;
        // The scan stops either on a delimiter, with the word starting after it, or on the first
        // character of the text, which then belongs to the word. In "foo bar" with the caret at 5,
        // p stops at 4 and w is 5; the result is "b", or "bar" with bExtendRight.
        const qsizetype w = isDelimiter(p) ? p + 1 : p;
        qsizetype e = s;
        if (bExtendRight) {
            // The word's own first character is tested too: a caret between two delimiters
            // stands on no word, and the text's last character forms a word of its own.
            int quotes = 0;
            qsizetype i = w;
            for (; i <= text.size() && !isDelimiter(i); ++i) {
                // Counts only when bQuotes is off, as quotes are delimiters otherwise. A word may
                // hold one quoted value; a third quote ends it and is left out, so a="b"" gives
                // a="b".
                if (isQuote(text.at(i - 1)) && ++quotes == 3) break;
            }
            e = i - 1;
        }
        if (e < w) return {};
        if (bExtendRight) editor.setSelStart(int(e));
        return text.mid(w - 1, e - w + 1);
    } catch (...) {
        return {};
    }
}

}  // namespace MiscInterfaceFunctions
