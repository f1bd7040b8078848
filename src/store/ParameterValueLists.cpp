/*
 * Builds the texts of values that a parameter can offer by its sub-list type. PredefinedValueList
 * picks the source: a walk over a lookup cursor of the open project, the template paths, or fixed
 * words and calendar names. The table lists share joinNames, which collects the Name field of the
 * rows that its filter accepts. Failures while reading a table end in an empty text, so a caller
 * cannot tell them from an empty table.
 */
#include "store/ParameterValueLists.h"

#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "store/LookupLists.h"
#include "store/ProjectObject.h"

#include <QDate>
#include <QLocale>

namespace MiscInterfaceFunctions {

namespace {

// Walks the cursor from its first row; keep decides by the row's Type field (null for tables
// without kinds, whose rows all count). The fields are looked up once for the walk.
template <typename Keep>
QString joinNames(dao::Recordset& rs, const QString& separator, bool withType, Keep keep) {
    QString list;
    // A flag rather than a test for an empty list decides about the separator, so a first row with
    // an empty name still gets one after it.
    bool first = true;
    if (modShared::IsRecordsetEmpty(rs)) return list;
    dao::Field& name = rs.Fields(QStringLiteral("Name"));
    dao::Field* type = withType ? &rs.Fields(QStringLiteral("Type")) : nullptr;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (type && !keep(type->AsLong())) continue;
        if (!first) list += separator;
        list += name.AsText();
        first = false;
    }
    return list;
}

// The member pointer chooses the table. If the walk breaks off half way, the names gathered so far
// are lost with joinNames' local text and the result is empty, never a partial list.
QString tableNames(std::shared_ptr<dao::Recordset> (lvengine::EngineProject::*cursor)(), const QString& separator) {
    try {
        const auto rs = (GlobalRoutines::objProject().get()->*cursor)();
        return joinNames(*rs, separator, false, [](int) { return true; });
    } catch (...) {
        return {};
    }
}

}  // namespace

QString ListTemplateNames(const QString& separator, bool bIncludeScripts, bool bOnlyScripts) {
    std::shared_ptr<dao::Recordset> rs;
    QString list;
    try {
        rs = GlobalRoutines::projectObject().TemplatesLookup();
        // The walk follows the current index, so this has to come before joinNames for the names
        // to appear in name order.
        rs->setIndex(QStringLiteral("IndexName"));
        list = joinNames(*rs, separator, true, [&](int kind) {
            const bool script = kind == 1;
            // bOnlyScripts wins over bIncludeScripts: with both set a row of kind 0 is left out,
            // with bIncludeScripts alone it is kept.
            if (bOnlyScripts) return script;
            return bIncludeScripts || !script;
        });
    } catch (...) {
        list.clear();
    }
    try {
        // A separate step after the catch, so the index is put back even when the walk failed. The
        // cursor is null when the lookup itself threw.
        if (rs) rs->setIndex(QStringLiteral("IndexId"));
    } catch (...) {
    }
    return list;
}

QString ListComponentNames(const QString& separator) {
    return tableNames(&lvengine::EngineProject::ComponentsLookup, separator);
}
QString ListResourceNames(const QString& separator) {
    return tableNames(&lvengine::EngineProject::ResourcesLookup, separator);
}
QString ListDatabaseNames(const QString& separator) {
    return tableNames(&lvengine::EngineProject::DatabasesLookup, separator);
}

QString ListDayNames(const QString& separator) {
    QStringList names;
    // The default locale supplies the names, whereas the month names below are fixed text in any
    // locale.
    const QLocale locale;
    // 31 December 1899 was a Sunday.
    for (int d = 0; d < 7; ++d) names << locale.toString(QDate(1899, 12, 31).addDays(d), QStringLiteral("dddd"));
    return names.join(separator);
}

QString ListMonthNames(const QString& separator) {
    return QStringList{QStringLiteral("January"), QStringLiteral("Febraury"), QStringLiteral("March"),
                       QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                       QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                       QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")}
        .join(separator);
}

// The numbers are those of GetSublistName. Types 2, 10 and 11 read the same table and differ only
// in the flags: templates, scripts, or both. Type 4 needs its own catch because the table lists
// already handle their failures themselves.
QString PredefinedValueList(int sublistType, const QString& separator) {
    switch (sublistType) {
        case 1: return ListResourceNames(separator);
        case 2: return ListTemplateNames(separator, false, false);
        case 3: return ListComponentNames(separator);
        case 4:
            try {
                return modShared::GetTemplatePaths(separator);
            } catch (...) {
                return {};
            }
        case 5: return ListDatabaseNames(separator);
        case 6: return QStringLiteral("True") + separator + QStringLiteral("False");
        case 7: return QStringLiteral("Enabled") + separator + QStringLiteral("Disabled");
        case 8: return ListDayNames(separator);
        case 9: return ListMonthNames(separator);
        case 10: return ListTemplateNames(separator, true, true);
        case 11: return ListTemplateNames(separator, true, false);
        default: return {};
    }
}

}  // namespace MiscInterfaceFunctions
