/*
 * Asks the ODBC driver manager for a data source, closes the connection once its connect string is
 * read, and answers element lookups from the parsed string.
 */
#include "store/classODBCConnection.h"

#include "platform/dao/OdbcDatabase.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"

QString classODBCConnection::GetConnect() {
    QString connect;
    try {
        // The driver manager's data-source dialog: the user picks a source and logs in.
        auto db = dao::OdbcDatabase::Open(QString(), dao::dbDriverPrompt, QStringLiteral("ODBC;"),
                                          platform::ui::activeOwner());
        connect = db->Connect();
        db->Close();
    } catch (const platform::Error&) {
        connect.clear();
    }
    m_connect = connect;
    // An empty string is not parsed, so m_elements still holds the elements of the last successful
    // connect.
    if (!m_connect.isEmpty()) m_elements = odbc::ConnectString::Parse(m_connect);
    return m_connect;
}

QString classODBCConnection::GetConnectElement(const QString& sElement) const { return m_elements.Value(sElement); }
