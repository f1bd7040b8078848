/*
 * Answers content queries from an SQLite database by running SQL on a shared dao::Database and
 * copying the whole result into memory before the recordset is closed.
 */
#include "platform/engine/EngineSqliteSource.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Error.h"

namespace lvengine {

EngineSqliteSource::EngineSqliteSource(std::shared_ptr<dao::Database> db) : m_db(std::move(db)) {}

EngineSqliteSource::~EngineSqliteSource() {
    platform::tryStep([&] { m_db->Close(); });
}

QString EngineSqliteSource::quoted(const QString& name) const {
    QString q = name;
    // An inner double quote is doubled, so a"b comes out as "a""b".
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

QString EngineSqliteSource::primaryKey(const QString& table) {
    // A composite key yields just its first column, because pk numbers the key columns from 1; a
    // table without a declared key yields an empty string.
    const Result pk = select(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), {table}, 1);
    return pk.rows.empty() ? QString() : pk.rows.front().front().toString();
}

EngineContentSource::Result EngineSqliteSource::select(const QString& sql, const QVariantList& params, int maxRows) {
    Result out;
    // Zero gives LIMIT 0 and no rows; with any limit, sql must not end in its own LIMIT clause.
    const QString limited = maxRows < 0 ? sql : sql + QStringLiteral(" LIMIT %1").arg(maxRows);
    const auto rs = m_db->OpenRecordset(limited, dao::dbOpenSnapshot, dao::dbSQLPassThrough, params);
    const int n = rs->FieldCount();
    for (int i = 0; i < n; ++i) out.names << rs->Fields(i).Name();
    while (!rs->Eof()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << rs->Fields(i).Value();
        out.rows.push_back(std::move(row));
        rs->MoveNext();
    }
    rs->Close();
    return out;
}

}  // namespace lvengine
