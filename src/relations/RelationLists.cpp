#include "relations/RelationLists.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineParser.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/ParameterDefinition.h"
#include "platform/ui/Error.h"

#include <limits>
#include "store/MemoFields.h"

namespace relations {

void CheckNesting(const lvengine::EngineParser& parser, int depth) {
    if (depth == 0 || depth + parser.NestingDepth() <= lvengine::EngineParser::kMaxNesting) return;
    QString text = lvengine::EngineParser::TooDeeplyNestedText();
    text[0] = text[0].toUpper();
    throw platform::Error(platform::err::InvalidProcedureCall, QStringLiteral("Relations"), text);
}

void ForRowsThatMayHold(lvengine::EngineProject& project, bool components, const QString& name,
                        const std::function<bool(dao::Recordset& row)>& each) {
    // A name counts whole unless a tag delimiter could run on into it.
    const auto nameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    const QString& start = project.TagStart();
    const QString& end = project.TagEnd();
    const bool whole = !(start.isEmpty() || nameChar(start.back()) || end.isEmpty() || nameChar(end.front()));
    const QString sql =
        QStringLiteral("SELECT Id, Name, %1IsExternal, CASE WHEN IsExternal <> 0 OR MayHoldFolded(Code, ?, ?) THEN Code "
                       "END AS Code FROM %2 WHERE Id > ? ORDER BY Id LIMIT ?")
            .arg(components ? QString() : QStringLiteral("Type, "),
                 components ? QStringLiteral("Components") : QStringLiteral("Templates"));
    // A batch of rows in memory at a time, however large the table; the file's pages read
    // through a mapping of it.
    constexpr int kBatch = 1024;
    const dao::MappedReads mapped(*project.Database());
    qint64 after = std::numeric_limits<qint64>::min();
    while (true) {
        const auto rows = project.Database()->OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbSQLPassThrough,
                                                            {name, whole ? 1 : 0, after, kBatch});
        int read = 0;
        for (; !rows->Eof(); rows->MoveNext(), ++read) {
            after = rows->Fields("Id").Value().toLongLong();
            if (!each(*rows)) return;
        }
        if (read < kBatch) return;
    }
}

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
