#pragma once
// Picks an ODBC data source with the connect dialog and answers questions about the connect
// string it gave: the data source name, the user, the password.
#include "platform/odbc/ConnectString.h"

#include <QString>

class classODBCConnection {
public:
    // The connect string ("ODBC;DSN=...;UID=...;PWD=...;") of the source the user connected
    // to; empty on Cancel or any failure. Nothing is shown besides the dialog.
    QString GetConnect();
    // The value of an element of the last connect string, the key compared without case;
    // empty when absent or empty. Values keep every "=" they hold; of repeated keys the
    // first counts.
    QString GetConnectElement(const QString& sElement) const;

private:
    QString m_connect;
    odbc::ConnectString m_elements;
};
