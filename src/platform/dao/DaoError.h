#pragma once
// The numbered failures of the database layer, with Jet's numbers and texts, and the
// translation of SQLite's result codes into them.
#include "platform/ui/Error.h"

#include <QString>

struct sqlite3;

namespace dao {

class DaoError {
public:
    // Jet's description for a number; "%1" in it is filled with the detail (a name or a message).
    static QString description(int number, const QString& detail = QString());

    // Records the failure as the engine's last error and throws it.
    [[noreturn]] static void raise(int number, const QString& source, const QString& detail = QString());

    // Throws the error a failed SQLite call stands for. `busyNumber` is the locked-class number of
    // the operation (3218 for a write, 3046 for a commit, 3197 for a read); `object` names the
    // table or file for the texts that mention it.
    [[noreturn]] static void raiseSqlite(sqlite3* db, int rc, const QString& source, int busyNumber,
                                         const QString& object = QString());

    // The number of a failed SQLite call, as raiseSqlite would raise it, with its detail.
    static int numberForSqlite(sqlite3* db, int rc, int busyNumber, const QString& object, QString* detail);
};

}  // namespace dao
