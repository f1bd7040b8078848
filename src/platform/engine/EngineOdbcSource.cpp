#include "platform/engine/EngineOdbcSource.h"

#include "platform/odbc/OdbcStatement.h"
#include "platform/ui/Error.h"

#include <algorithm>

namespace lvengine {

EngineOdbcSource::EngineOdbcSource(const QString& dsn, const QString& uid, const QString& pwd) {
    // The login goes apart from the source's name, never inside a connect string: drivers
    // that split connect strings at every ";" would otherwise read attributes out of a value.
    m_connection.OpenSource(dsn, uid, pwd, odbc::OdbcConnection::Access::ReadOnly);
}

QString EngineOdbcSource::quoted(const QString& name) const { return m_connection.Quoted(name); }

QString EngineOdbcSource::primaryKey(const QString& table) {
    odbc::OdbcStatement keys(m_connection);
    // A driver without the catalogue function has no keys to give: the first column serves.
    if (!platform::tryStep([&] { keys.PrimaryKeys(table); })) return QString();
    return keys.Fetch() ? keys.Value(3).toString() : QString();
}

EngineContentSource::Result EngineOdbcSource::select(const QString& sql, const QVariantList& params, int maxRows) {
    // A statement of its own each time: the SQLite driver answers a prepared statement run
    // again on a database that became unreadable with no rows instead of its error.
    odbc::OdbcStatement s(m_connection);
    if (maxRows >= 0) s.SetMaxRows(qulonglong(std::max(maxRows, 1)));
    s.Prepare(sql);
    s.Execute(params);
    Result out;
    for (int i = 0; i < s.ColumnCount(); ++i) out.names << s.ColumnName(i);
    while ((maxRows < 0 || int(out.rows.size()) < maxRows) && s.Fetch()) {
        QVariantList row;
        row.reserve(s.ColumnCount());
        for (int i = 0; i < s.ColumnCount(); ++i) row << s.Value(i);
        out.rows.push_back(std::move(row));
    }
    return out;
}

}  // namespace lvengine
