#pragma once
// Small steps on a cursor's current row that the tree's object operations share.
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"

#include <QString>
#include <cstdint>

namespace tree {

// Positions the cursor on the row whose key in the index is id; false when there is none.
inline bool SeekOn(dao::Recordset& rs, const char* index, std::int32_t id) {
    rs.setIndex(QString::fromLatin1(index));
    rs.Seek(QStringLiteral("="), {id});
    return !rs.NoMatch();
}
inline bool SeekId(dao::Recordset& rs, std::int32_t id) { return SeekOn(rs, "IndexId", id); }

// Whether the cursor's table has the field (names compared without regard to case).
inline bool HasField(dao::Recordset& rs, const QString& name) {
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (rs.Fields(i).Name().compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace tree
