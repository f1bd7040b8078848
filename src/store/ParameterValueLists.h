#pragma once
// The predefined value lists a parameter may offer instead of its own values: object names of
// the open project read afresh at each call, and the fixed day and month names. Each list is
// one text, the values joined by the separator; an empty table or a failure gives "".
#include <QString>

namespace MiscInterfaceFunctions {

// Templates rows by lower-cased name: templates only (kinds 0 and 2), scripts only (kind 1,
// both flags) or both (bIncludeScripts alone). The lookup cursor is left on "IndexId".
QString ListTemplateNames(const QString& separator, bool bIncludeScripts, bool bOnlyScripts);
// In the order of the project's lookup cursor on the table.
QString ListComponentNames(const QString& separator);
QString ListResourceNames(const QString& separator);
QString ListDatabaseNames(const QString& separator);
// The user's locale's full day names, Sunday first.
QString ListDayNames(const QString& separator);
// The twelve month names as the templates compare them (the second is spelled "Febraury").
QString ListMonthNames(const QString& separator);

// The values a sub-list type offers (1 to 11), "" for 0 and any other value.
QString PredefinedValueList(int sublistType, const QString& separator);

}  // namespace MiscInterfaceFunctions
