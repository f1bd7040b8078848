/*
 * Turns a stored parameter text into rows for a list and back. ParameterListItems splits the text
 * at Chr(0), parses each non-empty field as a definition and fills one item from it, with
 * GetSublistName or spacedBars supplying the values shown. GetParametersText joins the tags of
 * such items again, so the tag alone carries a definition through the round trip.
 * ParameterNameExists searches the same text for a name.
 */
#include "store/ParameterList.h"

#include "platform/engine/ParameterDefinition.h"

#include <QSet>
#include <array>
#include <utility>

namespace MiscInterfaceFunctions {

// The position in the table is the sub-list type, so the order of the names must stay in step with
// the cases of PredefinedValueList: 8 gives "Days", or "<Days>" with brackets.
QString GetSublistName(int sublistType, bool bBrackets) {
    // Both forms of every name, made once.
    static const std::array<std::array<QString, 2>, 12> names = [] {
        static const std::array<const char*, 12> plain = {"None",         "Resources", "Templates",        "Components",
                                                          "Destinations", "Databases", "True/False",       "Enabled/Disabled",
                                                          "Days",         "Months",    "Scripts",          "Templates+Scripts"};
        std::array<std::array<QString, 2>, 12> both;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            both[i][0] = QString::fromLatin1(plain[i]);
            both[i][1] = QLatin1Char('<') + both[i][0] + QLatin1Char('>');
        }
        return both;
    }();
    if (sublistType < 0 || sublistType >= int(names.size())) return bBrackets ? QStringLiteral("<>") : QString();
    return names[std::size_t(sublistType)][bBrackets ? 1 : 0];
}

// The first definition that bears the new name decides. Renaming "Title" to "TITLE" finds the
// parameter itself, and as both names agree in lower case the result is false; with an empty old
// name the same match gives true.
bool ParameterNameExists(const QString& parameters, const QString& sOldName, const QString& sNewName) {
    try {
        for (const auto& d : lvengine::ParameterDefinition::ListFromText(parameters))
            if (d->Name().compare(sNewName, Qt::CaseInsensitive) == 0)
                return sOldName.toLower() != sNewName.toLower();
    } catch (...) {
    }
    return false;
}

namespace {

// The values of a value list with every "|" written as " | ", made in one step.
QString spacedBars(const QString& values) {
    const qsizetype bars = values.count(QLatin1Char('|'));
    if (bars == 0) return values;
    QString spaced;
    // Each bar grows from one character to three, hence two more per bar: "a|b" has 3 characters
    // and becomes "a | b" with 5.
    spaced.reserve(values.size() + 2 * bars);
    bool first = true;
    for (QStringView part : QStringView(values).tokenize(QLatin1Char('|'))) {
        if (!std::exchange(first, false)) spaced += QLatin1String(" | ");
        spaced += part;
    }
    return spaced;
}

}  // namespace

std::vector<ParameterListItem> ParameterListItems(const QString& parameters) {
    std::vector<ParameterListItem> items;
    const qsizetype fields = parameters.count(QChar(0)) + 1;
    items.reserve(size_t(fields));
    QSet<QString> keys;
    keys.reserve(fields);
    const QString prefix = QStringLiteral("param");
    const QString required = QStringLiteral("parameter"), optional = QStringLiteral("optionalparameter");
    // The definitions as ListFromText reads them, each parsed in place.
    lvengine::ParameterDefinition d;
    for (QStringView field : QStringView(parameters).tokenize(QChar(0), Qt::SkipEmptyParts)) {
        d.SetDump(field);
        ParameterListItem item;
        item.key = prefix + d.Name();
        // The list's keys ignore case like the names; a clash that an older text may hold
        // still lists, under a key of its own.
        QString folded = item.key.toCaseFolded();
        // "Title" followed by "title" gives the keys "paramTitle" and "paramtitle#2". The number
        // rises until the folded key is free, so an earlier parameter really named "title#2" moves
        // the clash on to "#3".
        for (int n = 2; keys.contains(folded); ++n) {
            item.key = prefix + d.Name() + QLatin1Char('#') + QString::number(n);
            folded = item.key.toCaseFolded();
        }
        keys.insert(folded);
        item.text = QLatin1Char(' ') + d.Name();
        item.icon = d.Optional() == 0 ? required : optional;
        item.description = d.Description();
        item.defaultValue = d.DefaultValue();
        item.possibleValues = d.SublistType() != 0 ? GetSublistName(d.SublistType(), true) : spacedBars(d.ValueList());
        // The text form as stored, unless it reads back otherwise.
        item.tag = d.DumpIs(field) ? field.toString() : d.Dump();
        items.push_back(std::move(item));
    }
    return items;
}

QString GetParametersText(const QStringList& tags) { return tags.join(QChar(0)); }

}  // namespace MiscInterfaceFunctions
