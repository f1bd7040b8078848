#pragma once
// One connection to an ODBC data source through the driver manager. Drivers never show
// dialogs here: details that are missing or wrong make Open fail.
#include "platform/odbc/ConnectString.h"
#include "platform/odbc/OdbcHandle.h"

#include <functional>
#include <memory>

namespace odbc {

class OdbcConnection {
public:
    // What the connection asks of the driver (SQL_ATTR_ACCESS_MODE). Read-only is a request:
    // drivers that cannot keep it accept the connection all the same.
    enum class Access { ReadWrite, ReadOnly };

    OdbcConnection();
    ~OdbcConnection();
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    // Connects and returns the completed connect string. A failure raises 3151
    // "ODBC--connection to '<DSN>' failed." with the driver's diagnostics on the next lines;
    // the connect string itself never enters the description.
    ConnectString Open(const ConnectString& connect, Access access = Access::ReadWrite);
    // Connects to a data source by name with a login given apart (SQLConnect): no value is
    // read as a connect string, so no character in them adds or changes an attribute, whatever
    // the driver's own parsing of connect strings. Failures as for Open.
    void OpenSource(const QString& dsn, const QString& uid, const QString& pwd, Access access = Access::ReadWrite);
    void Close();
    bool IsOpen() const { return m_open; }
    // The connection handle, for the statements made on it.
    SQLHDBC Handle() const { return m_dbc ? m_dbc->get() : SQL_NULL_HDBC; }
    // The character the driver quotes identifiers with (SQL_IDENTIFIER_QUOTE_CHAR), "" when it
    // has none.
    QString IdentifierQuote() const;
    // A table or column name as an identifier of the driver's SQL, quoted with its quote
    // character (doubled inside); nothing in it is SQL. A driver that quotes nothing takes
    // plain names only (others raise 5).
    QString Quoted(const QString& name) const;
    // Runs the step in a transaction of its own that is then rolled back, so that nothing the
    // step's statements change stays, whatever the driver makes of the read-only request.
    void RolledBack(const std::function<void()>& step);
    // Whether the data source takes no changes (SQL_DATA_SOURCE_READ_ONLY).
    bool ReadOnlySource() const;
    // The SQLSTATE of the last failed Open ("" after a success).
    const QString& LastState() const { return m_lastState; }

private:
    // A new connection handle with the access mode set.
    void prepare(Access access);
    // Raises 3151 for a failed connect call (rc), or takes the connection as open.
    void finish(SQLRETURN rc, const QString& dsn);

    OdbcEnv m_env;
    std::unique_ptr<OdbcHandle> m_dbc;
    bool m_open = false;
    QString m_lastState;
};

}  // namespace odbc
