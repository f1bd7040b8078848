#pragma once
// A content database reached through the ODBC driver manager, as a workspace of type
// dbUseODBC opens it: the connection, made with DAO's prompt modes, and its connect text.
#include <QString>
#include <memory>

class QWidget;

namespace odbc {
class OdbcConnection;
}

namespace dao {

// Prompt modes of an ODBC open.
inline constexpr int dbDriverComplete = 0, dbDriverNoPrompt = 1, dbDriverPrompt = 2, dbDriverCompleteRequired = 3;

class OdbcDatabase {
public:
    ~OdbcDatabase();
    OdbcDatabase(const OdbcDatabase&) = delete;
    OdbcDatabase& operator=(const OdbcDatabase&) = delete;

    // name: "" or the data source; connect: "ODBC;DSN=...;UID=...;PWD=...;" in any case and
    // order. dbDriverNoPrompt never shows the connect dialog (details missing or wrong: 3151);
    // dbDriverPrompt always shows it; dbDriverComplete and dbDriverCompleteRequired show it,
    // filled in, when the details are missing or wrong. Cancel raises 3059, another driver
    // failure 3151. No description carries the password. readOnly opens the connection in
    // the read-only access mode.
    static std::shared_ptr<OdbcDatabase> Open(const QString& name, int prompt, const QString& connect,
                                              QWidget* owner = nullptr, bool readOnly = false);

    // The data source.
    QString Name() const { return m_name; }
    // The completed connect text, "ODBC;" in front.
    QString Connect() const { return m_connect; }
    void Close();
    // The open connection, for catalogue reads.
    odbc::OdbcConnection& connection() const { return *m_connection; }

private:
    OdbcDatabase();

    std::unique_ptr<odbc::OdbcConnection> m_connection;
    QString m_name;
    QString m_connect;
};

}  // namespace dao
