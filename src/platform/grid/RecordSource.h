#pragma once
// What a data control reads and writes: the records of one table or query of a content
// database, by their place (0-based). The data control keeps the current record, the pending
// record and the rows read; a source only reads and writes, whatever the kind of database.
// Every failure raises the database's error (a platform::Error).
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <map>

namespace platform::grid {

class RecordSource {
public:
    virtual ~RecordSource() = default;

    virtual QStringList FieldNames() = 0;
    // One flag a field: the database numbers it.
    virtual QList<bool> AutoIncrement() = 0;
    virtual bool Updatable() = 0;
    virtual int RecordCount() = 0;
    // The records known without reading further, and whether they are all of them (a source
    // that reads the rest of its records later counts them in RecordCount).
    virtual int RowsKnown() { return RecordCount(); }
    virtual bool AllRowsKnown() { return true; }
    // Up to count records from first, each with the value of every field, read at once; a
    // record another user deleted since the source read its keys holds nulls.
    virtual QList<QVariantList> Rows(int first, int count) = 0;
    // Writes the values (by field) into the record at row.
    virtual void UpdateRow(int row, const std::map<int, QVariant>& values) = 0;
    // Adds a record with the values (the other fields take their defaults); returns its place
    // among the records, which it has joined.
    virtual int AddRow(const std::map<int, QVariant>& values) = 0;
    // Deletes the record at row; the records after it move up.
    virtual void DeleteRow(int row) = 0;
    // Reads the records again (those of other users included).
    virtual void Requery() = 0;
    // Lets the database go.
    virtual void Close() = 0;
};

}  // namespace platform::grid
