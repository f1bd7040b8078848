/*
 * Opens, questions and closes one ODBC connection. Both ways to connect run prepare, then a driver
 * manager call, then finish, which either sets m_open or drops the handle and throws. Open passes
 * a plain login on to OpenSource and sends other connect strings to the driver whole. m_open
 * guards the methods that ask the driver something, since m_dbc is null on a closed connection.
 * Statements made on Handle() must be gone before Close or another Open, because both free that
 * handle.
 */
#include "platform/odbc/OdbcConnection.h"

#include "platform/ui/Error.h"

#include <QByteArray>
#include <QRegularExpression>

#include <algorithm>

namespace odbc {

OdbcConnection::OdbcConnection() = default;

// Disconnects while m_env, the parent of the connection handle, still exists.
OdbcConnection::~OdbcConnection() { Close(); }

void OdbcConnection::prepare(Access access) {
    // Opening again on the same object drops the earlier connection first, even if the new attempt
    // then fails.
    Close();
    m_dbc = std::make_unique<OdbcHandle>(SQL_HANDLE_DBC, m_env.get());
    // Set before connecting, so drivers that open files can open them read-only; a driver
    // that cannot answers with a warning (01S02), which leaves the connection usable.
    if (access == Access::ReadOnly)
        SQLSetConnectAttr(m_dbc->get(), SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
}

void OdbcConnection::finish(SQLRETURN rc, const QString& dsn) {
    m_lastState.clear();
    if (!SQL_SUCCEEDED(rc)) {
        // The diagnostic records belong to the handle, so the state and the messages are read
        // before the reset frees it.
        m_lastState = m_dbc->FirstState();
        const QString diagnostics = m_dbc->Diagnostics();
        m_dbc.reset();
        QString description = QStringLiteral("ODBC--connection to '%1' failed.").arg(dsn);
        if (!diagnostics.isEmpty()) description += QLatin1Char('\n') + diagnostics;
        throw platform::Error(3151, QStringLiteral("ODBC.OdbcConnection"), description);
    }
    m_open = true;
}

ConnectString OdbcConnection::Open(const ConnectString& connect, Access access) {
    // A login to a named source passes its details apart: some drivers split a connect string
    // at every ";", braces or not, so a user name or password holding ";Database=...;" would
    // otherwise point the source at another database.
    const QStringList keys = connect.Keys();
    // DSN=Sales;UID=app counts as a plain login. One more key, such as DATABASE=x, has no place in
    // SQLConnect and sends the string through SQLDriverConnect below.
    const bool plainLogin = connect.Contains(QStringLiteral("DSN")) && std::all_of(keys.begin(), keys.end(), [](const QString& key) {
        return key.compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0 || key.compare(QLatin1String("UID"), Qt::CaseInsensitive) == 0 ||
               key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0;
    });
    if (plainLogin) {
        OpenSource(connect.Value(QStringLiteral("DSN")), connect.Value(QStringLiteral("UID")), connect.Value(QStringLiteral("PWD")), access);
        // SQLConnect gives back no completed string, so the caller gets its own one.
        return connect;
    }
    prepare(access);
    QByteArray in = connect.ToString().toUtf8();
    SQLCHAR out[4096] = {};
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnect(m_dbc->get(), nullptr, reinterpret_cast<SQLCHAR*>(in.data()),
                                          static_cast<SQLSMALLINT>(in.size()), out, sizeof out, &outLength,
                                          SQL_DRIVER_NOPROMPT);
    // Overwrites this copy, which may hold a password. It comes before finish because finish
    // throws on failure and would skip it.
    in.fill('\0');
    finish(rc, connect.Value(QStringLiteral("DSN")));
    ConnectString completed = ConnectString::Parse(QString::fromUtf8(reinterpret_cast<const char*>(out)));
    // The details it was given stand as they were: drivers echo them without the braces a
    // value with ";" needs.
    for (const QString& key : {QStringLiteral("DSN"), QStringLiteral("UID"), QStringLiteral("PWD")})
        if (connect.Contains(key)) completed.Set(key, connect.Value(key));
    return completed;
}

void OdbcConnection::OpenSource(const QString& dsn, const QString& uid, const QString& pwd, Access access) {
    prepare(access);
    QByteArray name = dsn.toUtf8();
    QByteArray user = uid.toUtf8();
    QByteArray password = pwd.toUtf8();
    const SQLRETURN rc = SQLConnect(m_dbc->get(), reinterpret_cast<SQLCHAR*>(name.data()), SQLSMALLINT(name.size()),
                                    reinterpret_cast<SQLCHAR*>(user.data()), SQLSMALLINT(user.size()),
                                    reinterpret_cast<SQLCHAR*>(password.data()), SQLSMALLINT(password.size()));
    // Wiped before finish, which may throw.
    password.fill('\0');
    finish(rc, dsn);
}

QString OdbcConnection::IdentifierQuote() const {
    // A closed connection and a driver that gives no answer both return "", which Quoted takes as
    // no quoting at all.
    if (!m_open) return QString();
    SQLCHAR quote[8] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(m_dbc->get(), SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length))) return QString();
    // A blank is the driver's way of saying that it quotes nothing.
    return QString::fromUtf8(reinterpret_cast<const char*>(quote)).trimmed();
}

QString OdbcConnection::Quoted(const QString& name) const {
    const QString quote = IdentifierQuote();
    // Without a quote character the name would go into the SQL bare, so one such as "order
    // details" raises an error instead.
    if (quote.isEmpty()) {
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!plain.match(name).hasMatch())
            throw platform::Error(platform::err::InvalidProcedureCall, QStringLiteral("ODBC.OdbcConnection"),
                                  QStringLiteral("The name %1 needs quoting, which this data source does not offer.").arg(name));
        return name;
    }
    QString q = name;
    // Doubling keeps a quote character inside the name from ending the identifier: with " as the
    // quote, a"b becomes "a""b".
    q.replace(quote, quote + quote);
    return quote + q + quote;
}

void OdbcConnection::RolledBack(const std::function<void()>& step) {
    const auto autoCommit = [this](bool on) {
        SQLSetConnectAttr(m_dbc->get(), SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                          SQL_IS_UINTEGER);
    };
    // The rollback has to come first: switching auto-commit back on commits a transaction that is
    // still open, which would keep the step's changes.
    const auto undo = [&] {
        SQLEndTran(SQL_HANDLE_DBC, m_dbc->get(), SQL_ROLLBACK);
        autoCommit(true);
    };
    // Checked before either lambda runs, since both use m_dbc, which is null on a closed
    // connection.
    if (!m_open) throw platform::Error(3151, QStringLiteral("ODBC"), QStringLiteral("The connection is not open."));
    autoCommit(false);
    try {
        step();
    } catch (...) {
        // The same undo runs when the step throws; the caller then gets the step's own exception.
        undo();
        throw;
    }
    undo();
}

bool OdbcConnection::ReadOnlySource() const {
    // A closed connection counts as read-only, while an open one whose driver does not answer
    // counts as writable.
    if (!m_open) return true;
    SQLCHAR answer[8] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(m_dbc->get(), SQL_DATA_SOURCE_READ_ONLY, answer, sizeof answer, &length))) return false;
    return answer[0] == 'Y';
}

void OdbcConnection::Close() {
    // ODBC wants a connected handle disconnected before it is freed. A second call finds m_open
    // false and m_dbc null and does nothing.
    if (m_open) SQLDisconnect(m_dbc->get());
    m_open = false;
    m_dbc.reset();
}

}  // namespace odbc
