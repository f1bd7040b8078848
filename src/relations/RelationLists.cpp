#include "relations/RelationLists.h"

#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/ParameterDefinition.h"
#include "store/MemoFields.h"

namespace relations {

bool HoldsEntry(const QString& list, const QString& entry, const QString& separator) {
    if (list.isEmpty()) return false;
    if (separator.isEmpty()) return list == entry;
    for (qsizetype at = list.indexOf(entry); at >= 0; at = list.indexOf(entry, at + 1)) {
        const qsizetype end = at + entry.size();
        const bool starts = at == 0 || QStringView(list).sliced(0, at).endsWith(separator);
        const bool ends = end == list.size() || QStringView(list).sliced(end).startsWith(separator);
        if (starts && ends) return true;
    }
    return false;
}

void AddEntry(QString& list, const QString& entry, const QString& separator) {
    if (HoldsEntry(list, entry, separator)) return;
    if (!list.isEmpty()) list += separator;
    list += entry;
}

ParameterTypes::ParameterTypes(dao::Recordset& cursor, const QString& objectName) {
    try {
        if (cursor.Index() != QLatin1String("IndexName")) cursor.setIndex(QStringLiteral("IndexName"));
        cursor.Seek(QStringLiteral("="), {objectName});
        if (cursor.NoMatch()) return;
        const QString parameters = GlobalRoutines::ReadMemoField(cursor.Fields("Parameters"));
        for (const auto& definition : lvengine::ParameterDefinition::ListFromText(parameters)) {
            const QString key = definition->Name().toCaseFolded();
            if (!m_types.contains(key)) m_types.insert(key, definition->SublistType());
        }
    } catch (...) {
        m_types.clear();
    }
}

int ParameterTypes::SublistType(const QString& parameterName) const {
    return m_types.value(parameterName.toCaseFolded(), 0);
}

}  // namespace relations
