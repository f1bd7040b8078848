#pragma once
// An ODBC handle freed with its owner, and the diagnostics of a failed call.
#include <QString>
#include <sql.h>
#include <sqlext.h>

namespace odbc {

class OdbcHandle {
public:
    OdbcHandle(SQLSMALLINT type, SQLHANDLE parent);
    ~OdbcHandle();
    OdbcHandle(const OdbcHandle&) = delete;
    OdbcHandle& operator=(const OdbcHandle&) = delete;

    SQLHANDLE get() const { return m_handle; }
    SQLSMALLINT type() const { return m_type; }
    // "[SQLSTATE] message" lines of the handle's diagnostic records.
    QString Diagnostics() const;
    // The SQLSTATE of the first record ("" when there is none).
    QString FirstState() const;

private:
    SQLSMALLINT m_type;
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

// A fresh environment handle set to ODBC 3.
class OdbcEnv : public OdbcHandle {
public:
    OdbcEnv();
};

}  // namespace odbc
