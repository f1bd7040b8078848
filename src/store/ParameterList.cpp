#include "store/ParameterList.h"

#include "platform/engine/ParameterDefinition.h"

#include <QSet>
#include <array>

namespace MiscInterfaceFunctions {

QString GetSublistName(int sublistType, bool bBrackets) {
    static const std::array<const char*, 12> names = {"None",      "Resources",    "Templates",         "Components",
                                                      "Destinations", "Databases", "True/False",        "Enabled/Disabled",
                                                      "Days",      "Months",       "Scripts",           "Templates+Scripts"};
    const QString name = sublistType >= 0 && sublistType < int(names.size()) ? QString::fromLatin1(names[sublistType])
                                                                              : QString();
    return bBrackets ? QLatin1Char('<') + name + QLatin1Char('>') : name;
}

bool ParameterNameExists(const QString& parameters, const QString& sOldName, const QString& sNewName) {
    try {
        for (const auto& d : lvengine::ParameterDefinition::ListFromText(parameters))
            if (d->Name().compare(sNewName, Qt::CaseInsensitive) == 0)
                return sOldName.toLower() != sNewName.toLower();
    } catch (...) {
    }
    return false;
}

std::vector<ParameterListItem> ParameterListItems(const QString& parameters) {
    std::vector<ParameterListItem> items;
    QSet<QString> keys;
    for (const auto& d : lvengine::ParameterDefinition::ListFromText(parameters)) {
        ParameterListItem item;
        item.key = QStringLiteral("param") + d->Name();
        // The list's keys ignore case like the names; a clash that an older text may hold
        // still lists, under a key of its own.
        for (int n = 2; keys.contains(item.key.toLower()); ++n)
            item.key = QStringLiteral("param") + d->Name() + QLatin1Char('#') + QString::number(n);
        keys.insert(item.key.toLower());
        item.text = QLatin1Char(' ') + d->Name();
        item.icon = d->Optional() == 0 ? QStringLiteral("parameter") : QStringLiteral("optionalparameter");
        item.description = d->Description();
        item.defaultValue = d->DefaultValue();
        item.possibleValues = d->SublistType() != 0 ? GetSublistName(d->SublistType(), true)
                                                    : QString(d->ValueList()).replace(QLatin1Char('|'), QStringLiteral(" | "));
        item.tag = d->Dump();
        items.push_back(std::move(item));
    }
    return items;
}

QString GetParametersText(const QStringList& tags) { return tags.join(QChar(0)); }

}  // namespace MiscInterfaceFunctions
