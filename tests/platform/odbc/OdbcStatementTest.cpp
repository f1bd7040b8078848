// Statements over the fixture source: typed values as the SQLite ODBC driver reports its
// columns, long values read in chunks, parameters that stay values, keys and failures.
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/ui/Error.h"
#include "support/OdbcFixture.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Reads through ODBC what was written with the SQLite library directly, so a fault in writing
// cannot hide one in reading. SetUp builds the Items table anew for each test and then opens a
// read-only connection. The tests run statements on that connection and gather the results with
// rows, which also closes the cursor.
class OdbcStatementTest : public ::testing::Test {
protected:
    void SetUp() override {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(fixture.databasePath().toUtf8().constData(), &db), SQLITE_OK);
        // Row 1 fills every column, row 2 only Ok, and row 3 nothing but its key, so that values,
        // a stored zero and nulls can be told apart.
        const char* sql =
            "CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name VARCHAR(50), Price DOUBLE, Small SMALLINT, Made DATETIME,"
            " Day DATE, Hour TIME, Ok BOOLEAN, Notes LONGTEXT, Data BLOB);"
            "INSERT INTO Items VALUES (1, 'O''Brien', 24.5, 7, '2024-03-01 14:30:05', '2024-03-01', '10:30:00', -1,"
            " 'Äpfel – 𝄞', x'00ff10');"
            "INSERT INTO Items (Id, Ok) VALUES (2, 0);"
            "INSERT INTO Items (Id) VALUES (3);";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        // The SQLite handle is closed before ODBC opens the same file, so the table is complete by
        // then.
        sqlite3_close(db);
        odbc::ConnectString connect;
        connect.Set(QStringLiteral("DSN"), QStringLiteral("LumivardeTest"));
        connection.Open(connect, odbc::OdbcConnection::Access::ReadOnly);
    }

    // The rows of a statement, every column read.
    std::vector<QVariantList> rows(odbc::OdbcStatement& s) {
        std::vector<QVariantList> out;
        while (s.Fetch()) {
            QVariantList row;
            for (int i = 0; i < s.ColumnCount(); ++i) row << s.Value(i);
            out.push_back(row);
        }
        // Closing the cursor lets the caller execute the same prepared statement again, as the
        // parameter test does in its loop.
        s.Close();
        return out;
    }

    // Declared before the connection, so it is destroyed after it: the source outlasts the
    // connection that uses it.
    lvtest::OdbcFixture fixture;
    odbc::OdbcConnection connection;
};

TEST_F(OdbcStatementTest, ColumnsReadAsTheirTypes) {
    odbc::OdbcStatement s(connection);
    s.Prepare(QStringLiteral("SELECT * FROM Items ORDER BY Id"));
    s.Execute();
    ASSERT_EQ(s.ColumnCount(), 10);
    EXPECT_EQ(s.ColumnName(4), QStringLiteral("Made"));
    const auto r = rows(s);
    ASSERT_EQ(r.size(), 3u);
    struct Case {
        int column;
        QVariant value;
    };
    // The byte array is given its length, 3, because its first byte is zero and would otherwise
    // end it at once.
    const Case cases[] = {
        {0, QVariant(qint64(1))},
        {1, QVariant(QStringLiteral("O'Brien"))},
        {2, QVariant(24.5)},
        {3, QVariant(qint64(7))},
        {4, QVariant(QDateTime(QDate(2024, 3, 1), QTime(14, 30, 5)))},
        {5, QVariant(QDate(2024, 3, 1))},
        {6, QVariant(QTime(10, 30))},
        {7, QVariant(true)},  // stored -1, as Booleans are
        {8, QVariant(QStringLiteral("Äpfel – 𝄞"))},
        {9, QVariant(QByteArray("\x00\xff\x10", 3))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // The types are compared apart, since QVariant can find values of different numeric types
        // equal: an int 1 would pass for a qint64 1.
        EXPECT_EQ(r[0][c.column].typeId(), c.value.typeId());
        EXPECT_EQ(r[0][c.column], c.value);
        // Row 3 was given only its Id, so every column but 0 must be null there.
        EXPECT_TRUE(r[2][c.column].isNull() || c.column == 0);
    }
    // Row 2 stored 0 in Ok: it reads as false, where the missing value of row 3 reads as null.
    EXPECT_EQ(r[1][7], QVariant(false));
}

TEST_F(OdbcStatementTest, LongValuesAreReadWhole) {
    QString text;
    // The four characters take 2, 3, 4 and 1 bytes in UTF-8, 30000 bytes in all, so the end of a
    // chunk can fall inside a character.
    for (int i = 0; i < 3000; ++i) text += QStringLiteral("ü€𝄞|");
    QByteArray bytes;
    // Runs through all 256 byte values again and again, zeros included, so a read that stops at a
    // zero byte comes out short.
    for (int i = 0; i < 10000; ++i) bytes += char(i % 256);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(fixture.databasePath().toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "UPDATE Items SET Notes = ?, Data = ? WHERE Id = 1", -1, &insert, nullptr);
    const QByteArray utf8 = text.toUtf8();
    // The length is that of the UTF-8 bytes, 30000, not of the 15000 UTF-16 units in the QString.
    sqlite3_bind_text(insert, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(insert, 2, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    // Finalized before the close, because sqlite3_close refuses while a statement is still open.
    sqlite3_finalize(insert);
    sqlite3_close(db);

    odbc::OdbcStatement s(connection);
    s.Prepare(QStringLiteral("SELECT Notes, Data FROM Items WHERE Id = 1"));
    s.Execute();
    const auto r = rows(s);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toString(), text);
    EXPECT_EQ(r[0][1].toByteArray(), bytes);
}

TEST_F(OdbcStatementTest, ParametersStayValuesAcrossExecutions) {
    odbc::OdbcStatement s(connection);
    s.Prepare(QStringLiteral("SELECT Id FROM Items WHERE Name = ? OR Id = ?"));
    struct Case {
        QVariantList params;
        std::size_t rows;
    };
    // Quotes and operators inside a parameter are compared as text: "2 OR 1=1" equals no Id, so no
    // row comes back. A null Name matches nothing, not even the null names of rows 2 and 3, so the
    // fourth case finds only Id 3.
    const Case cases[] = {
        {{QStringLiteral("O'Brien"), QStringLiteral("0")}, 1},
        {{QStringLiteral("x' OR '1'='1"), QStringLiteral("0")}, 0},
        {{QStringLiteral("x"), QStringLiteral("2 OR 1=1")}, 0},
        {{QVariant(), QStringLiteral("3")}, 1},
        {{QString(), QString()}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.value(0).toString().toStdString());
        s.Execute(c.params);
        EXPECT_EQ(rows(s).size(), c.rows);
    }
}

TEST_F(OdbcStatementTest, KeysQuotesAndFailures) {
    EXPECT_EQ(connection.IdentifierQuote(), QStringLiteral("\""));
    odbc::OdbcStatement keys(connection);
    keys.PrimaryKeys(QStringLiteral("Items"));
    const auto r = rows(keys);
    ASSERT_EQ(r.size(), 1u);
    // In the result ODBC defines for primary keys, the fourth column holds the column name; there
    // is one row for each column of the key.
    EXPECT_EQ(r[0][3].toString(), QStringLiteral("Id"));

    odbc::OdbcStatement s(connection);
    try {
        s.Prepare(QStringLiteral("SELECT * FROM NoSuchTable"));
        // Prepare and Execute share the try block, as the missing table may be reported by either.
        s.Execute();
        ADD_FAILURE() << "a missing table was read";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 3146);
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("ODBC--call failed.\n")));
        EXPECT_TRUE(e.description().contains(QStringLiteral("no such table"))) << e.description().toStdString();
    }
}

}  // namespace
