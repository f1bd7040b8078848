#pragma once
// The record loop the Database Table wizard writes: a ForEachRecord block over one table or
// query whose chosen fields are written out (Field tags) or kept in identifiers (Set tags), as
// a one-column HTML table, a plain list, or an HTML table that starts a new row after every
// n records.
#include <QString>
#include <functional>
#include <vector>

namespace databases {

enum class RecordLayout { OneColumn, SimpleList, MultiColumn };

struct LoopField {
    QString name;
    bool identifier = false;  // kept in an identifier named after the field, not written out
};

struct RecordLoop {
    RecordLayout layout = RecordLayout::OneColumn;
    int columns = 2;  // MultiColumn: records per table row
    QString database;
    QString table;
    std::vector<LoopField> fields;  // in grid order; the same field may come twice
    QString tagStart = QStringLiteral("{{");
    QString tagEnd = QStringLiteral("}}");
    // The project's HTML keyword case, applied to every HTML literal.
    std::function<QString(const QString&)> htmlCase = [](const QString& s) { return s; };
};

// CR LF ends every line but the last (one-column table, simple list), or every line
// (multi-column).
QString ConstructRecordLoop(const RecordLoop& loop);

}  // namespace databases
