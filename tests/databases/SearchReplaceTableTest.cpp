// The search-and-replace table: the special characters the wizard offers, each with its code,
// entity and name; the table made and read back in an SQLite file and in an ODBC data source;
// the failures of a field and an index with their numbers.
#include "databases/ContentDatabase.h"
#include "databases/SearchReplaceTable.h"
#include "databases/EntityCharacters.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/TableDef.h"
#include "platform/engine/EngineProject.h"
#include "platform/system/AnsiText.h"
#include "platform/ui/Error.h"
#include "support/OdbcFixture.h"
#include "wizardframe/QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using databases::ContentDatabase;
using databases::DatabaseRow;

TEST(EntityCharacters, EachRowHoldsItsCharacterNameAndEntity) {
    const auto& list = databases::EntityCharacters();
    // Stops the test on a wrong size, because the lines below index the list up to row 114.
    ASSERT_EQ(list.size(), 114u);
    const struct Case {
        int row;  // 1-based, as the grid counts
        int code;
        const char* character;  // UTF-8
        const char* entity;
        const char* target;  // "" when only the entity is checked
    } cases[] = {
        {1, 0xA1, "\xc2\xa1", "&iexcl;", ""},
        {11, 0xAB, "\xc2\xab", "&laquo;", "\xc2\xab (Left angle quote, guillemot left)"},
        {29, 0xBD, "\xc2\xbd", "&frac12;", "\xc2\xbd (Fraction (one half))"},
        {41, 0xC9, "\xc3\x89", "&Eacute;", ""},
        {73, 0xE9, "\xc3\xa9", "&eacute;", ""},
        {95, 0xFF, "\xc3\xbf", "&yuml;", ""},
        {96, 0x8C, "\xc5\x92", "&OElig;", ""},
        {100, 0x9F, "\xc5\xb8", "&Yuml;", ""},
        {103, 0x96, "\xe2\x80\x93", "&ndash;", ""},
        {107, 0x82, "\xe2\x80\x9a", "&sbquo;", ""},
        {113, 0x89, "\xe2\x80\xb0", "&permil;", ""},
        {114, 0x80, "\xe2\x82\xac", "&euro;", ""},
    };
    for (const Case& c : cases) {
        // Rows count from 1 and the list from 0, so row 114 is element 113.
        const auto& s = list[size_t(c.row - 1)];
        EXPECT_EQ(s.code, c.code) << c.row;
        EXPECT_EQ(s.character, QString::fromUtf8(c.character)) << c.row;
        EXPECT_EQ(s.entity, QString::fromLatin1(c.entity)) << c.row;
        if (*c.target) {
            // Target() is the character followed by its name in parentheses. Two rows check this,
            // one of them with parentheses inside the name itself.
            EXPECT_EQ(s.Target(), QString::fromUtf8(c.target)) << c.row;
        }
    }
    // Rows 1 to 95 run through 0xA1 to 0xFF; the rest in the given order; every character is
    // its code's in the Windows code page, every name given, every entity "&name;", none twice.
    const int tail[] = {0x8C, 0x9C, 0x8A, 0x9A, 0x9F, 0x88, 0x98, 0x96, 0x97, 0x91,
                        0x92, 0x82, 0x93, 0x94, 0x84, 0x86, 0x87, 0x89, 0x80};
    QStringList entities;
    for (size_t i = 0; i < list.size(); ++i) {
        // Index 0 gives 0xA1 and index 94 gives 0xFF; index 95 starts the tail at 0x8C and index
        // 113 ends it at 0x80. The 95 codes and the 19 of the tail make up the 114 entries, so a
        // new entry needs a change here too.
        const int code = i < 95 ? int(0xA1 + i) : tail[i - 95];
        EXPECT_EQ(list[i].code, code) << i;
        EXPECT_EQ(list[i].character, platform::AnsiText::FromWindows1252(QByteArray(1, char(code)))) << i;
        EXPECT_FALSE(list[i].name.isEmpty()) << i;
        EXPECT_TRUE(list[i].entity.startsWith(u'&') && list[i].entity.endsWith(u';')) << i;
        // Checked before the entity is added, otherwise each one would find itself.
        EXPECT_FALSE(entities.contains(list[i].entity)) << list[i].entity.toStdString();
        entities << list[i].entity;
    }
}

struct ReadBack {
    QString type;
    bool notNull = false;
    bool primaryKey = false;
};

// What SQLite's catalogue says of a column of the table.
std::map<QString, ReadBack> columnsOf(const QString& file, const QString& table) {
    // Reads through the SQLite library directly, not through the DAO layer, so a mistake made
    // alike in that layer's writing and reading still shows. A table that does not exist gives no
    // rows and so an empty map.
    std::map<QString, ReadBack> columns;
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)", -1, &st, nullptr);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the name; the byte array from toUtf8() is
    // gone once this statement ends.
    sqlite3_bind_text(st, 1, table.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    // The type is put in capitals so the tests compare it regardless of case. The pk column holds
    // 0 or the column's place in the primary key counted from 1, hence the test for not zero.
    while (sqlite3_step(st) == SQLITE_ROW)
        columns[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] = {
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).toUpper(),
            sqlite3_column_int(st, 2) != 0, sqlite3_column_int(st, 3) != 0};
    // The statement has to go before the connection: sqlite3_close refuses to close while a
    // statement is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return columns;
}

std::vector<std::tuple<int, QString, QString>> rowsOf(const QString& file, const QString& table) {
    std::vector<std::tuple<int, QString, QString>> rows;
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_stmt* st = nullptr;
    // A table name cannot be bound as a parameter here, so it is put in double quotes, which lets
    // a name such as Odd name's [table] stand as one identifier. Sorting by Id lets the tests
    // compare rows by position.
    const QByteArray sql = "SELECT Id, Target, Replacement FROM \"" + table.toUtf8() + "\" ORDER BY Id";
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.emplace_back(sqlite3_column_int(st, 0), QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                          QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// The position in this list decides the Id each pair is expected to get, 1 to 3. The last pair is
// empty on both sides and must still become a row.
const std::vector<std::pair<QString, QString>> kPairs = {
    {QString::fromUtf8("\xc2\xbd"), QStringLiteral("&frac12;")},
    {QString::fromUtf8("\xc3\xa9"), QStringLiteral("&eacute;")},
    {QString(), QString()},
};

TEST(SearchReplaceTable, MadeInAnSqliteFileAndReadBack) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Content.db"));
    // Makes the empty file and closes it at once, so that ContentDatabase opens it afresh below.
    dao::Engine().CreateDatabase(file)->Close();
    lvengine::EngineProject project;
    DatabaseRow row;
    row.filename = file;
    // The second name has spaces, an apostrophe and brackets, to show that the SQL built for
    // making, filling and reading the table quotes it properly. Both tables end up in the same
    // file.
    for (const char* name : {"SearchReplaceTable", "Odd name's [table]"}) {
        auto db = ContentDatabase::Open(row, project, true);
        databases::MakeSearchReplaceTable(*db, QString::fromUtf8(name));
        databases::FillSearchReplaceTable(*db, QString::fromUtf8(name), kPairs);
        // The definition as the DAO layer reads it again.
        const auto definition = db->file()->TableDefs(QString::fromUtf8(name));
        ASSERT_NE(definition, nullptr);
        QStringList fields;
        for (const auto& f : definition->Fields()) fields << f->Name();
        EXPECT_EQ(fields, QStringList({"Id", "Target", "Replacement"}));
        // Needed because the checks inside the loop run only for a primary index; without the flag
        // a table that had none would pass.
        bool indexed = false;
        for (const auto& index : definition->Indexes())
            if (index->Primary()) {
                indexed = true;
                EXPECT_TRUE(index->Unique());
                ASSERT_EQ(index->Fields().size(), 1u);
                EXPECT_EQ(index->Fields()[0]->Name(), "Id");
            }
        EXPECT_TRUE(indexed);
        EXPECT_TRUE(definition->Fields("Target")->AllowZeroLength());
        EXPECT_FALSE(definition->Fields("Target")->Required());
        EXPECT_EQ(definition->Fields("Replacement")->Size(), 255);
        // The counter is the file's row number: never empty, numbered by the file.
        EXPECT_EQ(definition->Fields("Id")->Attributes() & 16, 16);
        // Closed before the file is read through a separate connection, so the checks below see
        // what was stored in the file.
        db->Close();
        const auto columns = columnsOf(file, QString::fromUtf8(name));
        ASSERT_EQ(columns.size(), 3u);
        EXPECT_TRUE(columns.at("Id").primaryKey);
        // In SQLite a primary key declared exactly INTEGER is the row number itself, which is what
        // lets the file number the rows; another integer type name would not do this.
        EXPECT_EQ(columns.at("Id").type, "INTEGER");
        EXPECT_EQ(columns.at("Target").type, "VARCHAR(255)");
        const auto rows = rowsOf(file, QString::fromUtf8(name));
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0], std::make_tuple(1, kPairs[0].first, kPairs[0].second));
        EXPECT_EQ(rows[1], std::make_tuple(2, kPairs[1].first, kPairs[1].second));
        // The empty strings compare equal to the null strings of the third pair. The row counts as
        // much as the others: blank text is stored and takes the next number.
        EXPECT_EQ(rows[2], std::make_tuple(3, QString(""), QString("")));
    }
    // A second table of a name taken fails, and leaves the first as it was.
    auto db = ContentDatabase::Open(row, project, true);
    // Written in small letters on purpose: SQLite compares table names without regard to case, so
    // this is the name SearchReplaceTable over again.
    EXPECT_THROW(databases::MakeSearchReplaceTable(*db, QStringLiteral("searchreplacetable")), platform::Error);
    db->Close();
    EXPECT_EQ(rowsOf(file, QStringLiteral("SearchReplaceTable")).size(), 3u);
}

TEST(SearchReplaceTable, MadeInAnOdbcSourceAndReadBack) {
    // Lives to the end of the test, as both the data source and the database file behind it are
    // used up to the last check.
    lvtest::OdbcFixture odbc;
    {
        sqlite3* db = nullptr;
        sqlite3_open(odbc.databasePath().toUtf8().constData(), &db);
        // Gives the source a table of its own before the wizard's table is added. The block closes
        // this connection before the ODBC one is opened.
        sqlite3_exec(db, "CREATE TABLE Other (x INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    lvengine::EngineProject project;
    DatabaseRow row;
    // With this type the row names its database by data source and user; the SQLite test leaves
    // the type at its default and gives a file name instead.
    row.type = 1;
    row.dsn = QStringLiteral("LumivardeTest");
    row.uid = QStringLiteral("jane");
    auto db = ContentDatabase::Open(row, project, true);
    databases::MakeSearchReplaceTable(*db, QStringLiteral("Swap table"));
    databases::FillSearchReplaceTable(*db, QStringLiteral("Swap table"), kPairs);
    // These three questions go through the ODBC connection itself; the rows are then read from the
    // SQLite file behind the source, after that connection is closed.
    EXPECT_TRUE(db->HasTable(QStringLiteral("Swap table")));
    EXPECT_EQ(db->Fields(QStringLiteral("Swap table")), QStringList({"Id", "Target", "Replacement"}));
    EXPECT_EQ(db->PrimaryKey(QStringLiteral("Swap table"), false), "Id");
    db->Close();
    const auto rows = rowsOf(odbc.databasePath(), QStringLiteral("Swap table"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], std::make_tuple(1, kPairs[0].first, kPairs[0].second));
    EXPECT_EQ(rows[1], std::make_tuple(2, kPairs[1].first, kPairs[1].second));
}

// Each field is tried on one table, which is then stored and read back, so a row checks both that
// MakeField accepts its type and that the type survives in the file.
TEST(SearchReplaceTable, FieldsByTypeAndTheNumbersOfTheirFailures) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Fields.db"));
    auto db = dao::Engine().CreateDatabase(file);
    const auto table = db->CreateTableDef(QStringLiteral("Kinds"));
    const struct Case {
        const char* name;
        int type;
        int size;
        bool required;
        const char* defaultValue;
        bool zeroLength;
        // Counter and Number share the type 4; the attribute 16 is what makes the first a counter.
        int attributes;
        // Whether MakeField should succeed. Odd, with the type 99, is the one row that must fail.
        bool made;
    } cases[] = {
        {"Flag", 1, 0, false, "True", false, 0, true},
        {"Counter", 4, 0, false, "", false, 16, true},
        {"Number", 4, 0, false, "7", false, 0, true},
        {"When", 8, 0, false, "", false, 0, true},
        {"Word", 10, 40, false, "none", true, 0, true},
        {"Note", 12, 0, true, "none", false, 0, true},
        {"Odd", 99, 0, false, "", false, 0, false},
    };
    for (const Case& c : cases) {
        // Both ways out are checked: a field made against expectation fails the test after the
        // call, and an unexpected error fails it in the handler, which also fixes the number and
        // source of the error.
        try {
            databases::MakeField(*table, QString::fromLatin1(c.name), c.type, c.size, c.required,
                                 QString::fromLatin1(c.defaultValue), c.zeroLength, c.attributes);
            EXPECT_TRUE(c.made) << c.name;
        } catch (const platform::Error& e) {
            EXPECT_FALSE(c.made) << c.name;
            EXPECT_EQ(e.number(), 63000);
            EXPECT_EQ(e.source(), "DatabaseStuff.MakeField");
        }
    }
    // Appended only after all fields were tried, so the table goes to the file with the six that
    // were made. The failed one must not keep the others from being stored.
    db->AppendTableDef(table);
    const auto read = db->TableDefs(QStringLiteral("Kinds"));
    ASSERT_NE(read, nullptr);
    for (const Case& c : cases) {
        if (!c.made) {
            // Asking for a field the table does not have throws, which shows that the failed
            // MakeField left nothing behind.
            EXPECT_THROW(read->Fields(QString::fromLatin1(c.name)), platform::Error) << c.name;
            continue;
        }
        const auto f = read->Fields(QString::fromLatin1(c.name));
        EXPECT_EQ(f->Type(), c.type) << c.name;
        EXPECT_EQ(f->Required(), c.required) << c.name;
    }
    EXPECT_EQ(read->Fields("Word")->Size(), 40);
    EXPECT_EQ(read->Fields("Counter")->Attributes() & 16, 16);
    // The defaults as the file keeps them: a number as a number, a text quoted.
    sqlite3* raw = nullptr;
    // The DAO connection is still open at this point, so this second one finds the table only if
    // AppendTableDef has already written it to the file.
    sqlite3_open(file.toUtf8().constData(), &raw);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "SELECT name, dflt_value FROM pragma_table_info('Kinds')", -1, &st, nullptr);
    // A column without a default is entered as the word null. That cannot be confused with a text
    // default, since SQLite gives the default as it stands in the SQL, quotes included.
    std::map<QString, QString> defaults;
    while (sqlite3_step(st) == SQLITE_ROW)
        defaults[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))] =
            sqlite3_column_type(st, 1) == SQLITE_NULL
                ? QStringLiteral("null")
                : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    sqlite3_close(raw);
    EXPECT_EQ(defaults["Number"], "7");
    EXPECT_EQ(defaults["Word"], "'none'");
    // When was made with an empty default value, which has to mean no default at all, not an empty
    // text.
    EXPECT_EQ(defaults["When"], "null");
    EXPECT_EQ(read->Fields("Number")->Attributes() & 16, 0);
    // Caught by hand because the number and the source are checked, not just the type of the
    // error. The failure after the call reports the case where nothing is thrown.
    try {
        databases::MakeIndex(*db, QStringLiteral("Missing"), QStringLiteral("IndexId"), QStringLiteral("Id"), true);
        ADD_FAILURE() << "an index on a missing table";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 63001);
        EXPECT_EQ(e.source(), "DatabaseStuff.MakeIndex");
    }
    db->Close();
}

}  // namespace
