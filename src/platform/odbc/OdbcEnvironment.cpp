/*
 * Lists data sources by walking the driver manager's enumeration once for each scope asked for, in
 * an environment that lasts just for the call.
 */
#include "platform/odbc/OdbcEnvironment.h"

#include "platform/odbc/OdbcHandle.h"

namespace odbc {

std::vector<DataSource> OdbcEnvironment::DataSources(Scope scope) {
    OdbcEnv env;
    std::vector<DataSource> out;
    const auto list = [&](SQLUSMALLINT first) {
        SQLUSMALLINT direction = first;
        for (;;) {
            SQLCHAR name[SQL_MAX_DSN_LENGTH + 1] = {};
            SQLCHAR description[512] = {};
            SQLSMALLINT nameLength = 0, descriptionLength = 0;
            const SQLRETURN rc = SQLDataSources(env.get(), direction, name, sizeof name, &nameLength, description,
                                                sizeof description, &descriptionLength);
            // The end of the list and an error both stop the walk; the entries found so far are
            // kept.
            if (!SQL_SUCCEEDED(rc)) break;
            out.push_back({QString::fromUtf8(reinterpret_cast<const char*>(name)),
                           QString::fromUtf8(reinterpret_cast<const char*>(description))});
            // The first call picks user or system sources; later calls continue within that set.
            direction = SQL_FETCH_NEXT;
        }
    };
    if (scope != Scope::System) list(SQL_FETCH_FIRST_USER);
    // A name found in both sets appears twice.
    if (scope != Scope::User) list(SQL_FETCH_FIRST_SYSTEM);
    return out;
}

}  // namespace odbc
