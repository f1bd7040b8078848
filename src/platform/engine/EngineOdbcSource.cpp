#include "platform/engine/EngineOdbcSource.h"

#include "platform/odbc/ConnectString.h"
#include "platform/ui/Error.h"

#include <QRegularExpression>

namespace lvengine {

EngineOdbcSource::EngineOdbcSource(const QString& dsn, const QString& uid, const QString& pwd) {
    // A value holding ";", "{", "}", "=" or blanks at its ends goes in braces with "}"
    // doubled, so no value adds attributes of its own.
    odbc::ConnectString connect;
    connect.Set(QStringLiteral("DSN"), dsn);
    connect.Set(QStringLiteral("UID"), uid);
    connect.Set(QStringLiteral("PWD"), pwd);
    m_connection.Open(connect, odbc::OdbcConnection::Access::ReadOnly);
    m_quote = m_connection.IdentifierQuote();
}

QString EngineOdbcSource::quoted(const QString& name) const {
    if (m_quote.isEmpty()) {
        // A driver that quotes nothing gets plain names only.
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!plain.match(name).hasMatch())
            throw platform::Error(platform::err::InvalidProcedureCall, QStringLiteral("EngineTemplates.OdbcSource"),
                                  QStringLiteral("The name %1 needs quoting, which this data source does not offer.").arg(name));
        return name;
    }
    QString q = name;
    q.replace(m_quote, m_quote + m_quote);
    return m_quote + q + m_quote;
}

odbc::OdbcStatement& EngineOdbcSource::statement(const QString& sql) {
    auto& s = m_statements[sql];
    if (!s) {
        auto prepared = std::make_shared<odbc::OdbcStatement>(m_connection);
        prepared->Prepare(sql);
        s = std::move(prepared);
    }
    return *s;
}

QString EngineOdbcSource::primaryKey(const QString& table) {
    odbc::OdbcStatement keys(m_connection);
    // A driver without the catalogue function has no keys to give: the first column serves.
    if (!platform::tryStep([&] { keys.PrimaryKeys(table); })) return QString();
    return keys.Fetch() ? keys.Value(3).toString() : QString();
}

EngineContentSource::Result EngineOdbcSource::select(const QString& sql, const QVariantList& params, int maxRows) {
    odbc::OdbcStatement& s = statement(sql);
    s.SetMaxRows(maxRows > 0 ? qulonglong(maxRows) : 0);
    Result out;
    try {
        s.Execute(params);
        for (int i = 0; i < s.ColumnCount(); ++i) out.names << s.ColumnName(i);
        while ((maxRows < 0 || int(out.rows.size()) < maxRows) && s.Fetch()) {
            QVariantList row;
            row.reserve(s.ColumnCount());
            for (int i = 0; i < s.ColumnCount(); ++i) row << s.Value(i);
            out.rows.push_back(std::move(row));
        }
    } catch (...) {
        s.Close();
        throw;
    }
    s.Close();
    return out;
}

}  // namespace lvengine
