#pragma once
// A content database as a run reads it: an SQLite file (EngineSqliteSource) or an ODBC data
// source (EngineOdbcSource). EngineContentData writes the statements; a source quotes names
// in its own way, knows its tables' keys and runs the statements with bound parameters.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace lvengine {

class EngineContentSource {
public:
    // The columns of a result and its rows, each value as the source types it (Null QVariant()).
    struct Result {
        QStringList names;
        std::vector<QVariantList> rows;
    };

    virtual ~EngineContentSource() = default;

    // A table or field name as an identifier of the source's SQL; nothing in it is SQL.
    virtual QString quoted(const QString& name) const = 0;
    // The first column of the table's primary key; "" when it has none.
    virtual QString primaryKey(const QString& table) = 0;
    // Runs a SELECT with its "?" parameters bound as texts and reads at most maxRows rows
    // (-1: all; 0: only the column names). Failures raise.
    virtual Result select(const QString& sql, const QVariantList& params, int maxRows) = 0;
};

}  // namespace lvengine
