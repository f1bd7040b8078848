#pragma once
// A row of the project's Databases table: a content database of the project, an SQLite file
// (type 0) or an ODBC data source (type 1), with the login "jane" and the password given.
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"

namespace lvtest {

inline void AddContentDatabase(lvengine::EngineProject& project, const QString& name, int type, const QString& dsn,
                               const QString& file, const QString& password) {
    const auto rs = project.Databases();
    rs->AddNew();
    rs->Fields("Name").setValue(name);
    rs->Fields("Type").setValue(type);
    rs->Fields("DSN").setValue(dsn);
    rs->Fields("UID").setValue(QStringLiteral("jane"));
    rs->Fields("Password").setValue(password);
    rs->Fields("Filename").setValue(file);
    rs->Update();
}

}  // namespace lvtest
