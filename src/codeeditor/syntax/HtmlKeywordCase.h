#pragma once
// The letter case the user chose for HTML keywords (the forced case of the keyword set
// "HTMLKeywords" of span "HTMLTags" of group "HTML" in the program-wide syntax model),
// applied to the HTML the program writes.
#include <QString>

namespace GlobalRoutines {

// Upper or lower case as forced; unchanged without a forced case or without the HTML group.
QString ApplyHTMLKeywordCase(const QString& sWord);
// Appends a blank, name, "=" and the value in double quotes; nothing for an empty value.
// With bForceCase both name and value pass through ApplyHTMLKeywordCase.
void AppendHTMLAttribute(QString& sTag, const QString& sName, const QString& sValue, bool bForceCase);

}  // namespace GlobalRoutines
