/*
 * Writes the definitions by plain concatenation: the rows in the order given, then the table tag
 * and the default style tag. Those last two are written even when there are no rows.
 */
#include "codewizards/StyleTransCode.h"

namespace codewizards::StyleTransCode {

QString ConstructCode(const std::vector<StyleRow>& rows, const TableTexts& t, const QString& defaultStyle) {
    const QString crlf = QStringLiteral("\r\n");
    QString code;
    for (const StyleRow& r : rows) {
        // A row without a style name gives no line at all, even if its other texts are filled.
        if (r.style.isEmpty()) continue;
        code += QStringLiteral("<TransformStyle Style='") + r.style + QStringLiteral("' Type='") + r.type +
                QStringLiteral("' Prefix='") + r.prefix + QStringLiteral("' Postfix='") + r.postfix + QStringLiteral("'");
        // The list texts go out only for a type spelled exactly "List"; under another type they
        // are ignored. The closing ">" comes after this test because both forms share it.
        if (r.type == QLatin1String("List"))
            code += QStringLiteral(" ListPrefix='") + r.listPrefix + QStringLiteral("' ListPostfix='") + r.listPostfix +
                    QStringLiteral("'");
        code += QStringLiteral(">") + crlf;
    }
    code += QStringLiteral("<TransformTable TablePrefix='") + t.tablePrefix + QStringLiteral("' TablePostfix='") +
            t.tablePostfix + QStringLiteral("' RowPrefix='") + t.rowPrefix + QStringLiteral("' RowPostfix='") +
            t.rowPostfix + QStringLiteral("' ColPrefix='") + t.columnPrefix + QStringLiteral("' ColPostfix='") +
            t.columnPostfix + QStringLiteral("'>") + crlf;
    code += QStringLiteral("<TransformDefaultStyle Name='") + defaultStyle + QStringLiteral("'>") + crlf;
    return code;
}

}  // namespace codewizards::StyleTransCode
