#pragma once
// Seeking a row by its ID on a table cursor that stays open.
#include "platform/dao/Recordset.h"

#include <QString>

namespace publishing {

// Seeks the row of the id on the cursor's IndexId index; the index is set only when another
// one is current, since setting it also moves the cursor to its first row.
inline void SeekId(dao::Recordset& rs, long long id) {
    const QString index = QStringLiteral("IndexId");
    if (rs.Index() != index) rs.setIndex(index);
    rs.Seek(QStringLiteral("="), {id});
}

}  // namespace publishing
