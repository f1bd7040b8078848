#pragma once
// Small steps on a cursor's current row that the tree's object operations share.
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"

#include <QString>
#include <cstdint>

namespace tree {

// Positions the cursor on the row whose key in the index is id; false when there is none. The
// index is set only when another one is current, since setting it also reads the first row.
inline bool SeekOn(dao::Recordset& rs, const char* index, qint64 id) {
    const QString name = QString::fromLatin1(index);
    if (rs.Index().compare(name, Qt::CaseInsensitive) != 0) rs.setIndex(name);
    rs.Seek(QStringLiteral("="), {id});
    return !rs.NoMatch();
}
inline bool SeekId(dao::Recordset& rs, qint64 id) { return SeekOn(rs, "IndexId", id); }

// Whether the cursor's table has the field (names compared without regard to case).
inline bool HasField(dao::Recordset& rs, const QString& name) {
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (rs.Fields(i).Name().compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace tree
