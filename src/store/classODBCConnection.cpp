#include "store/classODBCConnection.h"

#include "platform/odbc/OdbcConnectDialog.h"
#include "platform/ui/Interaction.h"

#include "platform/ui/Error.h"

QString classODBCConnection::GetConnect() {
    QString connect;
    try {
        const auto chosen = odbc::OdbcConnectDialog::GetConnect(platform::ui::activeOwner());
        if (chosen) connect = chosen->ToString(true);
    } catch (const platform::Error&) {
        connect.clear();
    }
    m_connect = connect;
    if (!m_connect.isEmpty()) m_elements = odbc::ConnectString::Parse(m_connect);
    return m_connect;
}

QString classODBCConnection::GetConnectElement(const QString& sElement) const { return m_elements.Value(sElement); }
