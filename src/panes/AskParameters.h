#pragma once
// What the ask-parameters dialog shows and gives back, apart from its window: one row per
// parameter with the value remembered from the last publication or the default, the choices
// of a value list, and the entered values as the engine takes them.
#include "platform/engine/EngineParameterList.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace panes {

struct AskParameterRow {
    QString icon;  // "parameter" (required) or "parameteroptional"
    QString name;
    QString value;
    QString description;
    bool combo = false;   // an editable list: an empty entry, then the choices
    QStringList choices;  // without the empty entry
};

// The rows for a Parameters text; with usePrevious the remembered values (keys lower-cased
// names) replace the defaults they name. Value lists of sub-list types are read now.
std::vector<AskParameterRow> AskParameterRows(const QString& parameters,
                                              const std::shared_ptr<lvengine::ParameterDictionary>& previous,
                                              bool usePrevious);

// The result of OK: every named row under its lower-cased name; a second row of the same name
// (an older text may hold one) keeps the first.
std::shared_ptr<lvengine::ParameterDictionary> AskParameterResult(const std::vector<std::pair<QString, QString>>& rows);

}  // namespace panes
