/*
 * Cuts the text piece by piece from the front of a shrinking remainder: a line longer than the
 * width loses one piece per round, a line that fits goes over whole with its CR LF.
 */
#include "codeeditor/WordWrap.h"

namespace codeeditor {

QString WordWrap(const QString& sCode, int& lWidth, bool bBreakOnlyAtSpace) {
    lWidth -= 2;
    const qsizetype width = lWidth;
    if (width <= 0) return QString();
    const QString breaks = bBreakOnlyAtSpace ? QStringLiteral(" ") : QStringLiteral(" <\"'\t");
    const QString crlf = QStringLiteral("\r\n");
    QString rest = sCode;
    QString result;
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf(crlf);
        const qsizetype lineLength = end < 0 ? rest.size() : end;
        if (lineLength > width) {
            const QString head = rest.left(width);
            // The last break character within the width; the first character never breaks.
            qsizetype p = width - 1;
            while (p >= 1 && !breaks.contains(head[p])) --p;
            if (p >= 1) {
                result += head.left(p) + crlf;
                // The break character opens the next piece. With lWidth 12 the width is 10, and
                // "hello world foo" gives "hello" and " world foo", which just fits.
                rest = head.mid(p) + rest.mid(width);
            } else {
                result += head + crlf;
                rest = rest.mid(width);
            }
        } else if (end >= 0) {
            result += rest.left(end) + crlf;
            rest = rest.mid(end + 2);
        } else {
            result += rest;
            rest.clear();
        }
    }
    return result;
}

}  // namespace codeeditor
