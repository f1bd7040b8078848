#pragma once
// The Word style transformation definitions: a TransformStyle tag per style row, then the
// table texts and the style assumed for paragraphs without one, one tag a line.
#include <QString>
#include <vector>

namespace codewizards::StyleTransCode {

struct StyleRow {
    QString style, type, prefix, postfix, listPrefix, listPostfix;
};
struct TableTexts {
    QString tablePrefix = QStringLiteral("<TABLE>"), rowPrefix = QStringLiteral("<TR>"),
            columnPrefix = QStringLiteral("<TD>"), columnPostfix = QStringLiteral("</TD>"),
            rowPostfix = QStringLiteral("</TR>"), tablePostfix = QStringLiteral("</TABLE>");
};

QString ConstructCode(const std::vector<StyleRow>& rows, const TableTexts& table, const QString& defaultStyle);

}  // namespace codewizards::StyleTransCode
