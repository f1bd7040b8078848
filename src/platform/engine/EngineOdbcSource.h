#pragma once
// A content database that is an ODBC data source: one read-only connection made without a
// prompt, names quoted with the driver's quote character.
#include "platform/engine/EngineContentSource.h"
#include "platform/odbc/OdbcConnection.h"

namespace lvengine {

class EngineOdbcSource : public EngineContentSource {
public:
    // Connects to the data source with its login. A failure raises 3151 with the driver's
    // diagnostics; the connect text itself is never part of it.
    EngineOdbcSource(const QString& dsn, const QString& uid, const QString& pwd);

    QString quoted(const QString& name) const override;
    QString primaryKey(const QString& table) override;
    Result select(const QString& sql, const QVariantList& params, int maxRows) override;

private:
    odbc::OdbcConnection m_connection;
};

}  // namespace lvengine
