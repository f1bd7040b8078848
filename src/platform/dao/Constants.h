#pragma once
// DAO's constants, with DAO's names and values, as the program's callers pass them.
#include <QtGlobal>

namespace dao {

// Recordset types.
inline constexpr int dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4, dbOpenForwardOnly = 8;
// Recordset and Execute options.
inline constexpr int dbDenyWrite = 1, dbDenyRead = 2, dbReadOnly = 4, dbAppendOnly = 8, dbSQLPassThrough = 64,
                     dbFailOnError = 128, dbForwardOnly = 256, dbSeeChanges = 512;
// CommitTrans, Idle, Update.
inline constexpr int dbForceOSFlush = 1;
inline constexpr int dbFreeLocks = 1, dbRefreshCache = 8;
inline constexpr int dbUpdateRegular = 1;
// EditMode.
inline constexpr int dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2;
// Workspace types.
inline constexpr int dbUseODBC = 1, dbUseJet = 2;
// Field types.
inline constexpr int dbBoolean = 1, dbByte = 2, dbInteger = 3, dbLong = 4, dbCurrency = 5, dbSingle = 6,
                     dbDouble = 7, dbDate = 8, dbText = 10, dbLongBinary = 11, dbMemo = 12;
// Field and table attributes.
inline constexpr int dbFixedField = 1, dbAutoIncrField = 16;
inline constexpr qint32 dbHiddenObject = 1;
inline constexpr qint32 dbSystemObject = qint32(0x80000002u);
// CreateDatabase options and locale.
inline constexpr int dbVersion30 = 32;
inline constexpr const char* dbLangGeneral = ";LANGID=0x0409;CP=1252;COUNTRY=0";

}  // namespace dao
