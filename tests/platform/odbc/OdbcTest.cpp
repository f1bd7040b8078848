// The ODBC layer: connect strings as drivers and DAO write them, the data sources of the
// driver manager, and the connect dialog against a real SQLite data source.
#include "platform/odbc/ConnectString.h"
#include "platform/odbc/OdbcConnectDialog.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcEnvironment.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/ui/Error.h"
#include "support/ScriptedInteraction.h"
#include "support/OdbcFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using odbc::ConnectString;

// One lookup in a parsed connect string. An empty value stands both for a key that is present
// without a value and for a key that is absent.
struct ParseCase {
    const char* text;
    const char* key;
    const char* value;
};

TEST(ConnectStringTest, ParsesElementsAsDriversWriteThem) {
    // Inside braces ";" and "=" are plain characters and "}}" is one "}", so {se;c=r}}t} gives
    // se;c=r}t. Outside them the first "=" ends the key, which makes the filter a=b. Of two equal
    // keys the first counts, spaces are dropped around a key but kept in its value, and an
    // unclosed brace takes the rest of the text.
    const ParseCase cases[] = {
        {"ODBC;DSN=Sales;UID=jane;PWD=secret;", "dsn", "Sales"},
        {"ODBC;DSN=Sales;UID=jane;PWD=secret;", "Pwd", "secret"},
        {"ODBC;DSN=Sales", "ODBC", ""},
        {"DSN=Sales;PWD=;", "PWD", ""},
        {"DSN=Sales;Filter=a=b", "Filter", "a=b"},
        {"DSN=Sales;PWD={se;c=r}}t};UID=x", "PWD", "se;c=r}t"},
        {"DSN=Sales;PWD={se;cret};UID=x", "UID", "x"},
        {"DSN=First;dsn=Second", "DSN", "First"},
        {" DSN = Sales ;", "DSN", " Sales "},
        {"", "DSN", ""},
        {";;;", "DSN", ""},
        {"DSN={unclosed;UID=x", "DSN", "unclosed;UID=x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConnectString::Parse(QString::fromUtf8(c.text)).Value(QString::fromUtf8(c.key)), QString::fromUtf8(c.value));
    }
}

TEST(ConnectStringTest, WritesValuesQuotedAsOdbcRequires) {
    ConnectString c;
    c.Set(QStringLiteral("DSN"), QStringLiteral("Sales"));
    c.Set(QStringLiteral("UID"), QStringLiteral(" jane"));
    c.Set(QStringLiteral("PWD"), QStringLiteral("a;b}c=d{"));
    // Keys match without regard to case: this replaces the value of the first element, which keeps
    // its place and its spelling, DSN.
    c.Set(QStringLiteral("dsn"), QStringLiteral("Stock"));
    // The leading space and the special characters call for braces, while Stock goes without. Only
    // "}" is doubled, so the password ends in its own "{" followed by the closing brace.
    EXPECT_EQ(c.ToString(true), QStringLiteral("ODBC;DSN=Stock;UID={ jane};PWD={a;b}}c=d{};"));
    // What is written reads back as it was.
    const ConnectString back = ConnectString::Parse(c.ToString(true));
    for (const QString& key : {QStringLiteral("DSN"), QStringLiteral("UID"), QStringLiteral("PWD")})
        EXPECT_EQ(back.Value(key), c.Value(key));
}

class OdbcSourceTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so a source added in one test is not
    // carried in the fixture of the next.
    lvtest::OdbcFixture fixture;
};

TEST_F(OdbcSourceTest, ListsAndConnectsToTheFixtureSource) {
    const auto sources = odbc::OdbcEnvironment::DataSources();
    // Stops the test here, as front() on an empty list is undefined.
    ASSERT_FALSE(sources.empty());
    EXPECT_EQ(sources.front().name, QStringLiteral("LumivardeTest"));
    EXPECT_EQ(sources.front().description, QStringLiteral("SQLite3"));

    odbc::OdbcConnection connection;
    ConnectString connect;
    connect.Set(QStringLiteral("DSN"), QStringLiteral("LumivardeTest"));
    // Open returns the connect string as completed, so the test looks up the DSN in it and does
    // not compare the whole text.
    const ConnectString completed = connection.Open(connect);
    EXPECT_TRUE(connection.IsOpen());
    EXPECT_EQ(completed.Value(QStringLiteral("dsn")), QStringLiteral("LumivardeTest"));
    connection.Close();
    EXPECT_FALSE(connection.IsOpen());
}

TEST_F(OdbcSourceTest, FailedConnectionNamesTheSourceButNotThePassword) {
    odbc::OdbcConnection connection;
    try {
        // The password is part of the input, so the check below would notice if the message
        // repeated the connect string.
        connection.Open(ConnectString::Parse(QStringLiteral("DSN=NoSuchSource;PWD=TopSecret")));
        ADD_FAILURE() << "connected to a missing source";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 3151);
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("ODBC--connection to 'NoSuchSource' failed.")));
        EXPECT_FALSE(e.description().contains(QStringLiteral("TopSecret")));
    }
}

TEST_F(OdbcSourceTest, LoginDetailsCannotPointTheSourceAtAnotherDatabase) {
    // The driver splits a connect string at every ";", braces or not: a login's details reach
    // it apart, so neither a user name nor a password can name another database file.
    const QString other = fixture.folder() + QStringLiteral("/other.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.toUtf8().constData(), &db), SQLITE_OK);
    // The fixture's own database has no Secret table, so reading it could succeed only if the
    // connection had reached this file. Asserting that the table was made keeps the expected error
    // from having another cause.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE Secret (Value TEXT); INSERT INTO Secret VALUES ('s');", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    for (const QString& key : {QStringLiteral("PWD"), QStringLiteral("UID")}) {
        SCOPED_TRACE(key.toStdString());
        ConnectString connect;
        connect.Set(QStringLiteral("DSN"), QStringLiteral("LumivardeTest"));
        // Pasted into one flat string, this value would end at "x" and add a Database element of
        // its own.
        connect.Set(key, QStringLiteral("x;Database=") + other + QStringLiteral(";"));
        odbc::OdbcConnection connection;
        // The connection must succeed and hand the value back unchanged, semicolons included,
        // rather than refuse or shorten it.
        EXPECT_EQ(connection.Open(connect).Value(key), connect.Value(key));
        odbc::OdbcStatement read(connection);
        EXPECT_THROW(
            {
                read.Prepare(QStringLiteral("SELECT * FROM Secret"));
                read.Execute();
            },
            platform::Error);
    }
}

TEST_F(OdbcSourceTest, DialogConnectsToTheChosenSource) {
    lvtest::ScopedInteraction ui;
    // Queued before GetConnect, because the dialog is modal and the call returns only after it has
    // closed.
    ui->expectModal(QStringLiteral("OdbcConnectDialog"), [](platform::ui::Form& form) {
        auto& dlg = static_cast<odbc::OdbcConnectDialog&>(form);
        ASSERT_EQ(dlg.lvwDataSources->topLevelItemCount(), 1);
        // The first source is already current when the dialog opens, so OK needs no choice from
        // the user.
        EXPECT_EQ(dlg.lvwDataSources->currentItem()->text(0), QStringLiteral("LumivardeTest"));
        EXPECT_EQ(dlg.txtPWD->echoMode(), QLineEdit::Password);
        dlg.txtUID->setText(QStringLiteral("jane"));
        dlg.butOK->click();
    });
    const auto result = odbc::OdbcConnectDialog::GetConnect(nullptr);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Value(QStringLiteral("DSN")), QStringLiteral("LumivardeTest"));
    EXPECT_EQ(result->Value(QStringLiteral("UID")), QStringLiteral("jane"));
}

TEST_F(OdbcSourceTest, DialogStaysOpenAfterAFailureAndCancelGivesNothing) {
    // A source whose database lies under a regular file cannot be opened.
    QFile blocker(fixture.folder() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Added before the dialog opens, so that its list shows two sources.
    fixture.addSource(QStringLiteral("Broken"), fixture.folder() + QStringLiteral("/blocker/x.db"));

    lvtest::ScopedInteraction ui;
    ui->expectModal(QStringLiteral("OdbcConnectDialog"), [](platform::ui::Form& form) {
        auto& dlg = static_cast<odbc::OdbcConnectDialog&>(form);
        ASSERT_EQ(dlg.lvwDataSources->topLevelItemCount(), 2);
        // The choice is made by position: the fixture's source comes first and Broken second.
        dlg.lvwDataSources->setCurrentItem(dlg.lvwDataSources->topLevelItem(1));
        dlg.txtPWD->setText(QStringLiteral("TopSecret"));
        dlg.butOK->click();
        EXPECT_TRUE(dlg.isVisible() || dlg.result() != QDialog::Accepted);
        // After the failed OK the handler goes on in the same dialog, where the message names the
        // source but leaves out the password.
        EXPECT_TRUE(dlg.labMessage->text().contains(QStringLiteral("'Broken'")));
        EXPECT_FALSE(dlg.labMessage->text().contains(QStringLiteral("TopSecret")));
        dlg.butCancel->click();
    });
    // Cancel gives an empty optional, even though a connect string was passed in to start from.
    EXPECT_FALSE(odbc::OdbcConnectDialog::GetConnect(nullptr, ConnectString::Parse(QStringLiteral("DSN=Broken"))).has_value());
}

}  // namespace
