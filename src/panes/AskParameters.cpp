/*
 * Turns a Parameters text into dialog rows and the entered name and value pairs back into a
 * parameter dictionary. Both directions use lower-cased names as keys, so a returned dictionary
 * can serve as the remembered values of a later call.
 */
#include "panes/AskParameters.h"

#include "platform/engine/ParameterDefinition.h"
#include "store/ParameterValueLists.h"

namespace panes {

std::vector<AskParameterRow> AskParameterRows(const QString& parameters,
                                              const std::shared_ptr<lvengine::ParameterDictionary>& previous,
                                              bool usePrevious) {
    std::vector<AskParameterRow> rows;
    for (const auto& d : lvengine::ParameterDefinition::ListFromText(parameters)) {
        AskParameterRow row;
        row.icon = d->Optional() == 0 ? QStringLiteral("parameter") : QStringLiteral("parameteroptional");
        row.name = d->Name();
        row.description = d->Description();
        if (!d->ValueList().isEmpty() || d->SublistType() != 0) {
            row.combo = true;
            // A sub-list type other than 0 wins over the parameter's own list. It is requested
            // with "|" as separator, so both kinds are split alike.
            const QString values = d->SublistType() != 0
                                       ? MiscInterfaceFunctions::PredefinedValueList(d->SublistType(), QStringLiteral("|"))
                                       : d->ValueList();
            // Splitting an empty text would give one empty choice.
            if (!values.isEmpty()) row.choices = values.split(QLatin1Char('|'));
        }
        const QString key = d->Name().toLower();
        // A missing or null entry falls back to the default, but a remembered empty value counts
        // and replaces it.
        if (usePrevious && previous && previous->Exists(key) && previous->Item(key))
            row.value = previous->Item(key)->Value();
        else
            row.value = d->DefaultValue();
        rows.push_back(std::move(row));
    }
    return rows;
}

std::shared_ptr<lvengine::ParameterDictionary> AskParameterResult(const std::vector<std::pair<QString, QString>>& rows) {
    auto result = std::make_shared<lvengine::ParameterDictionary>();
    for (const auto& [name, value] : rows) {
        if (name.isEmpty() || result->Exists(name.toLower())) continue;
        result->Add(name.toLower(), std::make_shared<lvengine::EngineParameter>(name, value));
    }
    return result;
}

}  // namespace panes
