#pragma once
// Adds a row to a project table through its recordset, memo and binary fields through the
// memo routine. Free of the test framework, so the screenshot program uses it too.
#include "platform/dao/Constants.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "store/MemoFields.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

namespace lvtest {

using RowFields = std::vector<std::pair<QString, QVariant>>;

// The new row's Id.
inline int AddRow(const std::shared_ptr<dao::Recordset>& rs, const RowFields& fields) {
    rs->AddNew();
    const int id = rs->Fields(QStringLiteral("Id")).AsLong();
    for (const auto& [name, value] : fields) {
        dao::Field& f = rs->Fields(name);
        if (f.Type() == dao::dbMemo || f.Type() == dao::dbLongBinary)
            GlobalRoutines::WriteMemoField(value, f);
        else
            f.setValue(value);
    }
    rs->Update();
    return id;
}

}  // namespace lvtest
