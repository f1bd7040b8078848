/*
 * Finds the forced letter case in the global syntax model and applies it to HTML words. The lookup
 * runs on each call, so a changed setting counts from the next word on.
 */
#include "codeeditor/syntax/HtmlKeywordCase.h"

#include "codeeditor/syntax/classSyntaxManager.h"

namespace GlobalRoutines {

QString ApplyHTMLKeywordCase(const QString& sWord) {
    int eForce = ForceNone;
    // Each step down may yield a null pointer; the case then stays ForceNone.
    if (const GroupPtr html = classSyntaxManager::Global().group(QStringLiteral("HTML")))
        if (const SpanPtr tags = html->dicSpans.Value(QStringLiteral("htmltags")))
            if (const KeywordsPtr keywords = tags->dicKeySets.Value(QStringLiteral("htmlkeywords")))
                eForce = keywords->ForceCase();
    return ForcedCase(sWord, eForce);
}

void AppendHTMLAttribute(QString& sTag, const QString& sName, const QString& sValue, bool bForceCase) {
    if (sValue.isEmpty()) return;
    const QString name = bForceCase ? ApplyHTMLKeywordCase(sName) : sName;
    const QString value = bForceCase ? ApplyHTMLKeywordCase(sValue) : sValue;
    // Name align and value left append a blank and align="left".
    sTag += QStringLiteral(" ") + name + QStringLiteral("=\"") + value + QStringLiteral("\"");
}

}  // namespace GlobalRoutines
