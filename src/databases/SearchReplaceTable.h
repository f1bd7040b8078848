#pragma once
// The search-and-replace table of the SearchReplace tag: a counter Id, the text to find
// (Target) and the text put in its place (Replacement), both texts of at most 255 characters
// that may be empty, and the primary, unique index "IndexId" on Id. It is made in an SQLite
// file through the DAO layer's table definitions, or in an ODBC data source by statements
// with quoted names.
#include <QString>
#include <utility>
#include <vector>

namespace dao {
class Database;
class TableDef;
}  // namespace dao

namespace databases {

class ContentDatabase;

// One field made and appended to the table definition (types 1, 4, 8, 10, 12); another type
// or a failure raises 63000 "DatabaseStuff.MakeField" with the failure's description.
void MakeField(dao::TableDef& table, const QString& name, int type, int size, bool required,
               const QString& defaultValue, bool allowZeroLength, int attributes);
// The index made on the appended table; a failure raises 63001 "DatabaseStuff.MakeIndex".
void MakeIndex(dao::Database& db, const QString& table, const QString& index, const QString& field, bool primary);

// Makes the table; its failure is raised (the table is then not there).
void MakeSearchReplaceTable(ContentDatabase& db, const QString& table);
// Writes the pairs in order, Target then Replacement; the rows written before a failure stay.
void FillSearchReplaceTable(ContentDatabase& db, const QString& table,
                            const std::vector<std::pair<QString, QString>>& pairs);

}  // namespace databases
