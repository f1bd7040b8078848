#pragma once
// The stored properties of a content database, its checks and its write. Database rows carry
// no edit lock: the dialog keeps the row as it read it, and OK writes only when no other run
// changed it since. The password is never put into a message.
#include <QString>
#include <cstdint>

namespace dao {
class Recordset;
}

namespace dialogs {

struct DatabaseValues {
    int type = 0;  // 1 an ODBC data source, anything else a database file
    QString name;
    QString comment;
    QString filename;
    QString dsn;
    QString password;
    QString uid;
    bool operator==(const DatabaseValues&) const = default;
};

// The current row; Null reads as "" and 0.
DatabaseValues ReadDatabase(dao::Recordset& rs);

// The first refusal of the checks, "" when the values pass them. scan walks Databases.
QString CheckDatabaseValues(const DatabaseValues& entered, const QString& nameAtLoad, dao::Recordset& scan);

// Checks, then seeks the row by id, edits it in one short transaction and writes every column;
// a row gone or changed by another run since asRead is told as deleted by another process and
// left alone. True when stored; every refusal and failure has been shown.
bool ApplyDatabaseChanges(dao::Recordset& rs, dao::Recordset& scan, std::int32_t id, const DatabaseValues& asRead,
                          const DatabaseValues& entered);

}  // namespace dialogs
