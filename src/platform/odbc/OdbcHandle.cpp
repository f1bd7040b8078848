/*
 * Ties an ODBC handle to the life of a C++ object and reads its diagnostic records. The
 * constructor allocates or throws, so a finished object holds a handle. A parent handle must
 * outlive its children. Diagnostics must be read before the next ODBC call on the handle, which
 * replaces them.
 */
#include "platform/odbc/OdbcHandle.h"

#include "platform/ui/Error.h"

#include <QStringList>

namespace odbc {

OdbcHandle::OdbcHandle(SQLSMALLINT type, SQLHANDLE parent) : m_type(type) {
    // The destructor does not run after this throw, and there is no handle to free.
    if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &m_handle)))
        throw platform::Error(3146, QStringLiteral("ODBC"), QStringLiteral("ODBC--call failed."));
}

OdbcHandle::~OdbcHandle() {
    if (m_handle != SQL_NULL_HANDLE) SQLFreeHandle(m_type, m_handle);
}

QString OdbcHandle::Diagnostics() const {
    QStringList lines;
    // Records count from 1; the first failed read marks the end.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR text[SQL_MAX_MESSAGE_LENGTH] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRec(m_type, m_handle, record, state, &native, text, sizeof text, &length))) break;
        lines << QStringLiteral("[%1] %2").arg(QString::fromUtf8(reinterpret_cast<const char*>(state)),
                                               QString::fromUtf8(reinterpret_cast<const char*>(text)));
    }
    return lines.join(QLatin1Char('\n'));
}

QString OdbcHandle::FirstState() const {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    // The message is not wanted, so a short buffer does: cutting it off gives
    // SQL_SUCCESS_WITH_INFO, which is accepted below.
    SQLCHAR text[8] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN rc = SQLGetDiagRec(m_type, m_handle, 1, state, &native, text, sizeof text, &length);
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO ? QString::fromUtf8(reinterpret_cast<const char*>(state))
                                                            : QString();
}

OdbcEnv::OdbcEnv() : OdbcHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE) {
    // The version must be set before a connection handle can be allocated from this environment.
    SQLSetEnvAttr(get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
}

}  // namespace odbc
