/*
 * Turns font choices into a pair of texts to put around a selection, and builds the
 * comma-separated list of faces for them. Fixed tag text goes through the keyword case setting,
 * while the chosen faces, size and colour do not.
 */
#include "codewizards/FontCode.h"

#include "codeeditor/syntax/HtmlKeywordCase.h"

namespace codewizards::FontCode {

using GlobalRoutines::AppendHTMLAttribute;
using GlobalRoutines::ApplyHTMLKeywordCase;

namespace {
QString K(const char* literal) { return ApplyHTMLKeywordCase(QString::fromLatin1(literal)); }
}  // namespace

Tags ConstructCode(const Font& f) {
    Tags t;
    // One of the three values is enough to need a FONT tag; with none of them only the style tags
    // are written.
    const bool font = !f.faces.isEmpty() || !f.size.isEmpty() || !f.colour.isEmpty();
    if (font) {
        t.start = K("<FONT");
        t.end = K("</FONT>");
        AppendHTMLAttribute(t.start, K("FACE"), f.faces, false);
        AppendHTMLAttribute(t.start, K("SIZE"), f.size, false);
        AppendHTMLAttribute(t.start, K("COLOR"), f.colour, false);
        t.start += QStringLiteral(">");
    }
    const struct {
        bool on;
        const char* open;
        const char* close;
    } styles[] = {{f.bold, "<B>", "</B>"}, {f.underline, "<U>", "</U>"}, {f.italic, "<I>", "</I>"}};
    for (const auto& s : styles) {
        if (!s.on) continue;
        t.start += K(s.open);
        // Closing tags go in front of what is there, so nesting stays correct: bold and italic
        // without a font give "<B><I>" and "</I></B>".
        t.end = K(s.close) + t.end;
    }
    return t;
}

// With A, B and C ticked and an order of C, X, A, the result is "C, A, B": X is dropped as not
// ticked, and B follows as new.
QString GetFonts(const QStringList& ticked, const QStringList& order, bool orderChanged) {
    if (!orderChanged) return ticked.join(QStringLiteral(", "));
    QStringList faces;
    for (const QString& f : order)
        if (ticked.contains(f)) faces << f;
    for (const QString& f : ticked)
        if (!faces.contains(f)) faces << f;
    return faces.join(QStringLiteral(", "));
}

}  // namespace codewizards::FontCode
