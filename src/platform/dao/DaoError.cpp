/*
 * Turns failures into thrown platform::Error objects that carry a DAO number, a source and an
 * English text. A caller that knows its number raises directly; one that holds an SQLite result
 * code goes through a translation that picks the number and the name or message to put into the
 * text, then takes the same path. That path records the error in the engine before throwing it.
 * The translation needs the connection while it still describes the failed call, because much of
 * the answer is read from its last message and system error.
 */
#include "platform/dao/DaoError.h"

#include "platform/dao/DBEngine.h"

#include <sqlite3.h>

#include <QHash>

#include <cerrno>

namespace dao {

namespace {

// Texts by DAO number. A "%1" marks the place of the detail; a text without it takes none.
const QHash<int, QString>& texts() {
    // Built once, on first use. Every call returns the same object, which lets description()
    // compare an iterator from one call with the end from another.
    static const QHash<int, QString> table = {
        {3000, QStringLiteral("Reserved error %1.")},
        {3001, QStringLiteral("Invalid argument.")},
        {3003, QStringLiteral("Could not start transaction; too many transactions already nested.")},
        {3006, QStringLiteral("Database '%1' is exclusively locked.")},
        {3008, QStringLiteral("The table '%1' is already opened exclusively by another user, or it is already open "
                              "through the user interface and cannot be manipulated programmatically.")},
        {3010, QStringLiteral("Table '%1' already exists.")},
        {3019, QStringLiteral("Operation invalid without a current index.")},
        {3020, QStringLiteral("Update or CancelUpdate without AddNew or Edit.")},
        {3021, QStringLiteral("No current record.")},
        {3022, QStringLiteral("The changes you requested to the table were not successful because they would create "
                              "duplicate values in the index, primary key, or relationship.")},
        {3024, QStringLiteral("Could not find file '%1'.")},
        {3026, QStringLiteral("Not enough space on disk.")},
        {3027, QStringLiteral("Cannot update. Database or object is read-only.")},
        {3034, QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction.")},
        {3035, QStringLiteral("System resource exceeded.")},
        {3043, QStringLiteral("Disk or network error.")},
        {3045, QStringLiteral("Could not use '%1'; file already in use.")},
        {3046, QStringLiteral("Could not save; currently locked by another user.")},
        {3049, QStringLiteral("Cannot open database '%1'. It may not be a database that your application recognizes, "
                              "or the file may be corrupt.")},
        {3051, QStringLiteral("The database engine cannot open the file '%1'. It is already opened exclusively by "
                              "another user, or you need permission to view its data.")},
        {3061, QStringLiteral("Too few parameters. Expected 1.")},
        {3065, QStringLiteral("Cannot execute a select query.")},
        {3075, QStringLiteral("Syntax error in query expression: %1")},
        {3077, QStringLiteral("Syntax error in expression: %1")},
        {3078, QStringLiteral("The Microsoft Jet database engine cannot find the input table or query '%1'. Make sure "
                              "it exists and that its name is spelled correctly.")},
        {3085, QStringLiteral("Undefined function '%1' in expression.")},
        {3142, QStringLiteral("Characters found after end of SQL statement.")},
        {3163, QStringLiteral("The field is too small to accept the amount of data you attempted to add. Try "
                              "inserting or pasting less data.")},
        {3164, QStringLiteral("Field cannot be updated.")},
        {3167, QStringLiteral("Record is deleted.")},
        {3191, QStringLiteral("Cannot define field more than once.")},
        {3197, QStringLiteral("The database engine stopped the process because you and another user are attempting "
                              "to change the same data at the same time.")},
        {3204, QStringLiteral("Database already exists.")},
        {3218, QStringLiteral("Could not update; currently locked.")},
        {3219, QStringLiteral("Invalid operation.")},
        {3251, QStringLiteral("Operation is not supported for this type of object.")},
        {3259, QStringLiteral("Invalid field data type.")},
        {3264, QStringLiteral("No field defined--cannot append TableDef or Index.")},
        {3265, QStringLiteral("Item not found in this collection.")},
        {3284, QStringLiteral("Index already exists.")},
        {3314, QStringLiteral("The field '%1' cannot contain a Null value because the Required property for this "
                              "field is set to True. Enter a value in this field.")},
        {3315, QStringLiteral("Field '%1' cannot be a zero-length string.")},
        {3329, QStringLiteral("Record in table '%1' was changed by another user.")},
        {3343, QStringLiteral("Unrecognized database format '%1'.")},
        {3349, QStringLiteral("Numeric field overflow.")},
        {3420, QStringLiteral("Object invalid or no longer set.")},
        {3421, QStringLiteral("Data type conversion error.")},
        {3464, QStringLiteral("Data type mismatch in criteria expression.")},
        {3800, QStringLiteral("'%1' is not an index in this table.")},
    };
    return table;
}

// Without a connection only the code's general text is available, with no table or column name in
// it.
QString sqliteMessage(sqlite3* db, int rc) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
}

// The quoted or bare name SQLite puts after a prefix such as "no such table: ".
QString nameAfter(const QString& message, const QString& prefix) {
    // The prefix must occur in the message, since the cut is counted from where it is found. "no
    // such table: Orders" gives "Orders".
    return message.mid(message.indexOf(prefix) + prefix.size()).trimmed();
}

}  // namespace

// A number without a text yields the detail alone, which may be empty.
QString DaoError::description(int number, const QString& detail) {
    const auto it = texts().constFind(number);
    if (it == texts().constEnd()) return detail;
    // QString::arg warns when there is no marker to fill, so the detail is dropped for such texts:
    // 3021 stays "No current record." whatever is passed.
    return it->contains(QLatin1String("%1")) ? it->arg(detail) : *it;
}

void DaoError::raise(int number, const QString& source, const QString& detail) {
    platform::Error error(number, source, description(number, detail));
    // Recorded before the throw, so Errors() shows the failure even when a caller catches the
    // exception and carries on. It replaces the previous entry.
    Engine().recordError(error);
    throw error;
}

// Returns the DAO number and sets *detail, which starts as the caller's object and is replaced
// where SQLite names something more exact. detail must not be null.
int DaoError::numberForSqlite(sqlite3* db, int rc, int busyNumber, const QString& object, QString* detail) {
    const QString message = sqliteMessage(db, rc);
    *detail = object;
    // The low byte is the primary code, so extended codes share a case: 2067 (unique) & 0xff is
    // 19, SQLITE_CONSTRAINT. The inner switch compares the whole rc and so tells constraints apart
    // only when extended codes are on.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
        // What a busy file means depends on the operation, so the caller chooses: compaction
        // passes 3045, the integrity check 3197.
        return busyNumber;
    case SQLITE_LOCKED:
        // SQLITE_LOCKED is a conflict inside one connection or a shared cache, not with another
        // process, so busyNumber does not apply.
        return 3008;
    case SQLITE_CONSTRAINT:
        switch (rc) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return 3022;
        case SQLITE_CONSTRAINT_NOTNULL:
            *detail = nameAfter(message, QStringLiteral("failed: "));
            // "NOT NULL constraint failed: Orders.Name" leaves "Orders.Name", table included.
            return 3314;
        case SQLITE_CONSTRAINT_CHECK:
            // Recognized by the constraint's name: "zls:Name" in the message gives 3315 for
            // "Name". Other checks end as 3000.
            if (message.contains(QLatin1String("zls:"))) {
                *detail = nameAfter(message, QStringLiteral("zls:"));
                return 3315;
            }
            break;
        default:
            break;
        }
        break;
    case SQLITE_READONLY:
        return 3027;
    case SQLITE_FULL:
        return 3026;
    case SQLITE_IOERR:
        return 3043;
    case SQLITE_NOMEM:
        return 3035;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        // The message names the damaged file, also where the caller named none.
        if (detail->isEmpty() && db) *detail = QString::fromUtf8(sqlite3_db_filename(db, "main"));
        return 3049;
    case SQLITE_CANTOPEN:
        // Inside a statement the file is open already: what SQLite could not open is its
        // journal or a temporary file, and the system's reason tells which answer is true.
        if (db) {
            switch (sqlite3_system_errno(db)) {
            case ENOENT:
                *detail = QString::fromUtf8(sqlite3_db_filename(db, "main"));
                return 3024;
            case EACCES:
            case EPERM:
            case EROFS:
                return 3027;
            case ENOSPC:
            case EDQUOT:
                return 3026;
            // Also taken when the system reported no error number.
            default:
                return 3043;
            }
        }
        // With no connection there is no system error to ask; the detail stays the caller's
        // object.
        return 3024;
    case SQLITE_PERM:
        return 3051;
    case SQLITE_MISMATCH:
        return 3464;
    case SQLITE_ERROR:
        // SQLITE_ERROR covers many failures, so only the wording tells them apart. These tests
        // depend on SQLite's exact message texts.
        if (message.startsWith(QLatin1String("no such table: "))) {
            *detail = nameAfter(message, QStringLiteral("no such table: "));
            // "dbo.MyTable" without brackets reads as a schema and a table: Jet's answer is 3024.
            return detail->contains(QLatin1Char('.')) ? 3024 : 3078;
        }
        if (message.startsWith(QLatin1String("unknown database "))) {
            // "dbo.MyTable" without brackets is read by SQLite as a schema and a table.
            *detail = nameAfter(message, QStringLiteral("unknown database "));
            return 3024;
        }
        // Jet takes an unknown name in a query for a parameter without a value, hence this number.
        // Its text has no place for the name.
        if (message.startsWith(QLatin1String("no such column: "))) return 3061;
        if (message.startsWith(QLatin1String("no such function: "))) {
            *detail = nameAfter(message, QStringLiteral("no such function: "));
            return 3085;
        }
        // Searched anywhere, because the message begins with the offending token, as in: near
        // "FORM": syntax error.
        if (message.contains(QLatin1String("syntax error")) || message.contains(QLatin1String("incomplete input"))) {
            *detail = message;
            return 3075;
        }
        break;
    default:
        break;
    }
    *detail = QStringLiteral("(%1): %2").arg(rc).arg(message);
    // Keeps the full code and SQLite's words, so nothing is lost: an interrupted statement reads
    // "Reserved error (9): interrupted."
    return 3000;
}

// Never returns. rc should be a failure: SQLITE_OK or SQLITE_DONE would be raised as 3000.
void DaoError::raiseSqlite(sqlite3* db, int rc, const QString& source, int busyNumber, const QString& object) {
    QString detail;
    // detail is passed by reference and filled while the arguments are evaluated, so raise() sees
    // the final text whichever argument comes first.
    raise(numberForSqlite(db, rc, busyNumber, object, &detail), source, detail);
}

}  // namespace dao
