#pragma once
// Parameter definitions as the program stores them, for the tests' Parameters texts.
#include "platform/engine/ParameterDefinition.h"

#include <QStringList>

namespace lvtest {

inline QString parameterDump(const QString& name, int optional = 0, const QString& defaultValue = {}, int sublist = 0,
                             const QString& values = {}, const QString& description = {}) {
    lvengine::ParameterDefinition d;
    d.setName(name);
    d.setOptional(optional);
    d.setDefaultValue(defaultValue);
    d.setSublistType(sublist);
    d.setValueList(values);
    d.setDescription(description);
    return d.Dump();
}
// Definitions joined as a Parameters text.
inline QString parametersText(const QStringList& dumps) { return dumps.join(QChar(0)); }

}  // namespace lvtest
