/*
 * Opens a database through ODBC and keeps the connection with its completed details. A first
 * attempt uses the details given, unless the prompt mode asks for the dialog at once; where the
 * mode allows, the dialog supplies what was missing and a second attempt follows. Failures are
 * recorded with the engine and thrown.
 */
#include "platform/dao/OdbcDatabase.h"

#include "platform/dao/DBEngine.h"
#include "platform/odbc/ConnectString.h"
#include "platform/odbc/OdbcConnectDialog.h"
#include "platform/odbc/OdbcConnection.h"

namespace dao {

namespace {

const QString kSource = QStringLiteral("DAO.OdbcDatabase");

[[noreturn]] void raise(int number, const QString& description) {
    const platform::Error error(number, kSource, description);
    Engine().recordError(error);
    throw error;
}

// Details the user can supply: a missing source, a wrong login.
bool detailsMissing(const QString& state) {
    // SQLSTATE 28000 is a refused login, 08001 a connection that could not be made, IM002 a data
    // source name not found.
    return state == QLatin1String("28000") || state == QLatin1String("08001") || state == QLatin1String("IM002");
}

}  // namespace

OdbcDatabase::OdbcDatabase() : m_connection(std::make_unique<odbc::OdbcConnection>()) {}

// Defined here because the header just declares OdbcConnection, and deleting it needs the full
// type.
OdbcDatabase::~OdbcDatabase() = default;

std::shared_ptr<OdbcDatabase> OdbcDatabase::Open(const QString& name, int prompt, const QString& connect, QWidget* owner,
                                                 bool readOnly) {
    const auto access = readOnly ? odbc::OdbcConnection::Access::ReadOnly : odbc::OdbcConnection::Access::ReadWrite;
    std::shared_ptr<OdbcDatabase> db(new OdbcDatabase);
    odbc::ConnectString details = odbc::ConnectString::Parse(connect);
    if (!name.isEmpty()) details.Set(QStringLiteral("DSN"), name);
    std::optional<odbc::ConnectString> completed;
    if (prompt != dbDriverPrompt) {
        try {
            completed = db->m_connection->Open(details, access);
        } catch (const platform::Error& e) {
            // Falling out of this handler leaves completed empty, which leads to the dialog below.
            if (prompt == dbDriverNoPrompt || !detailsMissing(db->m_connection->LastState())) raise(e.number(), e.description());
        }
    }
    if (!completed) {
        completed = odbc::OdbcConnectDialog::GetConnect(owner, details);
        if (!completed) raise(3059, QStringLiteral("Operation canceled by user."));
        // The dialog tested the source; this database keeps a connection of its own.
        try {
            *completed = db->m_connection->Open(*completed, access);
        } catch (const platform::Error& e) {
            raise(e.number(), e.description());
        }
    }
    db->m_name = completed->Value(QStringLiteral("DSN"));
    db->m_connect = completed->ToString(true);
    return db;
}

void OdbcDatabase::Close() { m_connection->Close(); }

}  // namespace dao
