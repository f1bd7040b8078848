// Content databases: the same tags over an SQLite file and over an ODBC data source of the
// same data (the SQLite ODBC driver on a copy of the file) give the same output; connection
// failures and a source that breaks during a run give messages without the password.
#include "EngineRunFixture.h"

#include "support/ContentDatabaseRow.h"
#include "support/OdbcFixture.h"

#include <sqlite3.h>

using namespace lvengine;
using lvtest::EngineRecorder;
using lvtest::EngineSample;

namespace {

// Publishes small templates whose tags read and write content databases, and compares the pages,
// saved files and messages. The setup builds one SQLite file, copies it for the ODBC source, and
// registers the two as Local and Remote, so the same tag code can run against both. Each run
// stores a template, publishes it and reads the page back, while the recorder collects events and
// messages. The password contains characters with a meaning in ODBC connection strings, so it has
// to be quoted properly to arrive whole, and the failure tests search the messages for a part of
// it.
const char* const kPassword = "a;b}c=d{TopSecret";

// Local and Remote begin with the same data but are separate files. A statement run on one is not
// seen by the other, so a test that writes has to run on both to keep them alike.
class EngineContentDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString file = s.dir.filePath("shop.db");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        // The rows are chosen for edge cases: nulls in several column types, an empty text, a
        // quote inside a name, letters beyond ASCII, a table name with quotes and a space, and
        // Codes without a primary key. Swap is filled with Id 2 before Id 1, so reading in
        // insertion order would give a different result from reading in Id order.
        const char* sql =
            "CREATE TABLE Products (Id INTEGER PRIMARY KEY, Name VARCHAR(100), Price DOUBLE, Added DATETIME,"
            " InStock BOOLEAN, Notes LONGTEXT);"
            "INSERT INTO Products VALUES (1, 'Teapot', 24.5, '2024-03-01 00:00:00', -1, 'Six cups.' || char(13, 10) || 'White.');"
            "INSERT INTO Products VALUES (2, 'O''Brien''s mug', 7.9, '2024-03-02 14:30:05', 0, NULL);"
            "INSERT INTO Products VALUES (3, 'Kettle', 39.0, NULL, NULL, 'Ä steel kettle – whistles');"
            "INSERT INTO Products VALUES (4, NULL, NULL, NULL, NULL, '');"
            "CREATE TABLE \"Order \"\"Lines\"\"\" (Line INTEGER PRIMARY KEY, Product INTEGER, \"Unit Price\" DOUBLE, Qty INTEGER);"
            "INSERT INTO \"Order \"\"Lines\"\"\" VALUES (1, 1, 24.5, 3), (2, 3, 39, 1);"
            "CREATE TABLE Codes (Code VARCHAR(10), Label VARCHAR(50));"
            "INSERT INTO Codes VALUES ('A', 'Ant'), ('B', 'Bee');"
            "CREATE VIEW Cheap AS SELECT Id, Name FROM Products WHERE Price < 10;"
            "CREATE TABLE Swap (Id INTEGER PRIMARY KEY AUTOINCREMENT, Target VARCHAR(255), Replacement VARCHAR(255));"
            "INSERT INTO Swap VALUES (2, 'b', 'c'), (1, 'a', 'b'), (3, 'é', '&eacute;'), (4, '', 'never');"
            "CREATE TABLE Blobs (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Data BLOB);"
            "INSERT INTO Blobs VALUES (1, 'one', x'00FF41'), (2, 'two', x'0A0D');";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // The copy is made after the connection is closed, when all the data is in the file. Both
        // kinds therefore start from identical content.
        ASSERT_TRUE(QFile::copy(file, odbc.databasePath()));
        // Type 0 takes a file and leaves the source name empty; type 1 takes a source name and no
        // file.
        addDatabase("Local", 0, QString(), "shop.db");
        addDatabase("Remote", 1, "LumivardeTest");
    }

    // The default password is given to both kinds, so a message about the plain file is checked
    // for it too.
    void addDatabase(const QString& name, int type, const QString& dsn, const QString& file = QString(),
                     const QString& password = QString::fromUtf8(kPassword)) {
        lvtest::AddContentDatabase(*s.engine.Project(), name, type, dsn, file, password);
    }

    // Publishes the code as a template of its own and returns the document; rec holds the
    // events of that run alone.
    QString publish(const QString& name, const QString& code) {
        // Cleared before the run, so a message left by an earlier case can't be counted against
        // this one. The page is read back under the template's name, which is why callers add the
        // database name to keep the two pages apart.
        rec.events.clear();
        rec.messages.clear();
        s.engine.PublishTemplate(lvtest::addTemplate(s.engine, name, code), 0, nullptr);
        return QString::fromUtf8(s.read(name + ".html"));
    }

    lvtest::OdbcFixture odbc;
    EngineSample s{"Samples/Products.lmd", "Local"};
    // Declared after s because it is built on the engine in s. Members are destroyed in reverse
    // order, so the recorder also goes first.
    EngineRecorder rec{s.engine};
};

// Local is held against the written output, and Remote against Local. A mistake shared by both
// kinds is caught by the first comparison, a difference between the kinds by the second.
TEST_F(EngineContentDataTest, SqliteFileAndOdbcSourceGiveTheSameOutput) {
    // In OrderedByKey, SetLast takes the Price of the last Name: Teapot sorts after Kettle and
    // O'Brien's mug, which gives 24.5. In KeyValuesStayValues, texts that look like SQL match no
    // row and give empty brackets, and the final lookup of row 2 shows that the Products table is
    // still there.
    struct Case {
        const char* name;
        const char* code;  // "@DB" stands for the database
        const char* output;
    } cases[] = {
        {"KeyLookup", "[{{GetField Database='@DB' Table='Products' Field='Name' KeyField='Id' KeyValue='1'}}]", "[Teapot]"},
        {"PrimaryKeyByDefault", "[{{GetField Database='@DB' Table='Products' Field='Price' KeyValue='3'}}]", "[39]"},
        {"FirstColumnByDefault", "[{{GetField Database='@DB' Table='Codes' Field='Label' KeyValue='B'}}]", "[Bee]"},
        {"LoopWithFields",
         "{{ForEachRecord Database='@DB' Table='Products'}}{{Field Name='Id'}}|{{Field Name='name'}}|{{Field Name='Price'}}|"
         "{{Field Name='Added'}}|{{Field Name='InStock'}}|{{Field Name='[Notes]'}};{{EndForEach}}",
         "1|Teapot|24.5|2024-03-01|true|Six cups.\r\nWhite.;2|O'Brien's mug|7.9|2024-03-02 14:30:05|false|;"
         "3|Kettle|39|||Ä steel kettle – whistles;4|||||;"},
        {"SelectStatement",
         "{{ForEachRecord Database='@DB' Table='select Name, Price * 2 AS Twice from Products where Price > 5 order by Price desc'}}"
         "{{Field Name='Name'}}={{Field Name='Twice'}};{{EndForEach}}",
         "Kettle=78;Teapot=49;O'Brien's mug=15.8;"},
        {"LookupInASelect", "[{{GetField Database='@DB' Table='select * from Products where Price > 5' Field='Name' KeyValue='2'}}]",
         "[O'Brien's mug]"},
        {"View", "{{ForEachRecord Database='@DB' Table='Cheap'}}{{Field Name='Name'}};{{EndForEach}}", "O'Brien's mug;"},
        {"ValuesEvaluatedAnewEachRow",
         "{{ForEachRecord Database='@DB' Table='Products'}}{{Set Varname='p' Value=\"{{Field Name='Id'}}\"}}"
         "{{Print Value=\"<&(p)>\"}}&(p);{{EndForEach}}",
         "<1>1;<2>2;<3>3;<4>4;"},
        {"NoMatchingRow",
         "[{{GetField Database='@DB' Table='Products' Field='Name' KeyValue='99'}}]"
         "[{{SetNext Varname='n' Database='@DB' Table='Products' Field='Name' KeyField='Id' KeyValue='4'}}&(n)]",
         "[][]"},
        {"NullFields",
         "[{{GetField Database='@DB' Table='Products' Field='Name' KeyValue='4'}}]"
         "{{IfEmpty Database='@DB' Table='Products' Field='Added' KeyValue='3'}}empty{{EndIf}}",
         "[]empty"},
        {"OrderedByKey",
         "{{SetFirst Varname='a' Database='@DB' Table='Products' Field='Name' KeyField='Id'}}"
         "{{SetLast Varname='b' Database='@DB' Table='Products' Field='Price' KeyField='Name'}}"
         "{{SetNext Varname='c' Database='@DB' Table='Products' Field='Name' KeyField='Id' KeyValue='1'}}"
         "{{SetPrevious Varname='d' Database='@DB' Table='Products' Field='Name' KeyField='Id' KeyValue='2'}}&(a)/&(b)/&(c)/&(d)",
         "Teapot/24.5/O'Brien's mug/Teapot"},
        {"KeyValuesStayValues",
         "[{{GetField Database='@DB' Table='Products' Field='Price' KeyField='Name' KeyValue=\"O'Brien's mug\"}}]"
         "[{{GetField Database='@DB' Table='Products' Field='Name' KeyField='Id' KeyValue='1 OR 1=1'}}]"
         "[{{GetField Database='@DB' Table='Products' Field='Name' KeyField='Name' KeyValue=\"x'; DROP TABLE Products; --\"}}]"
         "[{{GetField Database='@DB' Table='Products' Field='Id' KeyField='Notes' KeyValue='Ä steel kettle – whistles'}}]"
         "[{{GetField Database='@DB' Table='Products' Field='Name' KeyValue='2'}}]",
         "[7.9][][][3][O'Brien's mug]"},
        {"NamesNeedingQuotes",
         "{{ForEachRecord Database='@DB' Table='Order \"Lines\"'}}{{Field Name='Qty'}}x{{Field Name='[Unit Price]'}},{{EndForEach}}"
         "[{{GetField Database='@DB' Table='[Order \"Lines\"]' Field='Unit Price' KeyValue='2'}}]",
         "3x24.5,1x39,[39]"},
        {"ComparedWithAField", "{{IfEqual Value='Kettle' Database='@DB' Table='Products' Field='Name' KeyValue='3'}}yes{{EndIf}}",
         "yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString outputs[2];
        int i = 0;
        for (const char* database : {"Local", "Remote"}) {
            const QString code = QString::fromUtf8(c.code).replace("@DB", database);
            outputs[i++] = publish(QString::fromLatin1(c.name) + database, code);
            // An empty result is the right answer in cases such as NoMatchingRow, and a failed
            // lookup would print the same. Requiring that no message was given tells the two
            // apart.
            EXPECT_TRUE(rec.messages.empty()) << database << ": " << rec.events.join("\n").toStdString();
        }
        EXPECT_EQ(outputs[0], QString::fromUtf8(c.output));
        EXPECT_EQ(outputs[0].toUtf8(), outputs[1].toUtf8());
    }
}

// Unlike the read-only cases above, some of these change the data or write files. The loop below
// checks the page, and what was left on disk is checked afterwards.
TEST_F(EngineContentDataTest, CountsReplacementsSavedDataAndStatementsOverBothKinds) {
    // ReplacedAfterTheTagInIdOrder leaves the text before the tag alone. After it, "a é b" becomes
    // "b é b" by row 1, "c é c" by row 2 and "c &eacute; c" by row 3; row 4 has an empty target
    // and changes nothing. Taking row 2 before row 1 would have given b for the first letter.
    struct Case {
        const char* name;
        const char* code;  // "@DB" stands for the database
        const char* output;
    } cases[] = {
        {"Count",
         "{{NumRecords Varname='n' Database='@DB' Table='Products'}}&(n)|"
         "{{NumRecords Varname='n' Database='@DB' Table='select * from Products where Price > 20'}}&(n)",
         "4|2"},
        {"SelectByLookup",
         "{{Select Database='@DB' Table='Codes' Field='Label' KeyValue='A'}}{{Case Value='Ant'}}ant{{CaseElse}}x{{EndSelect}}", "ant"},
        {"CaseByField",
         "{{ForEachRecord Database='@DB' Table='Codes'}}{{Select Value='B'}}{{Case Field='Code'}}[{{Field Name='Label'}}]"
         "{{EndSelect}}{{EndForEach}}",
         "[Bee]"},
        {"ExitLoopLeavesTheRecords",
         "{{ForEachRecord Database='@DB' Table='Products'}}{{Field Name='Id'}}{{IfEqual Value='2' Field='Id'}}{{ExitLoop}}{{EndIf}}"
         "{{EndForEach}}",
         "12"},
        {"ReplacedAfterTheTagInIdOrder", "a \xc3\xa9 {{SearchReplace Database='@DB' Table='Swap'}}a \xc3\xa9 b", "a \xc3\xa9 c &eacute; c"},
        {"StatementRunsAndLaterTagsSeeIt",
         "{{NumRecords Varname='n' Database='@DB' Table='Codes'}}&(n)"
         "{{SQLExecute Database='@DB' SQL=\"INSERT INTO Codes VALUES ('C', 'Cat')\"}}"
         "{{NumRecords Varname='n' Database='@DB' Table='Codes'}}&(n)"
         "[{{GetField Database='@DB' Table='Codes' Field='Label' KeyValue='C'}}]",
         "23[Cat]"},
        {"SavedBytes",
         "{{SaveData Filename='@DB.bin' Database='@DB' Table='Blobs' Field='Data' KeyValue='1'}}"
         "{{ForEachRecord Database='@DB' Table='Blobs'}}{{SaveData Filename=\"{{Field Name='Name'}}.bin\" Field='Data' "
         "Destination='files/@DB'}}{{EndForEach}}",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each database has its own copy of Codes, so the insert takes the count from 2 to 3 in
        // both passes, and the page reads 23 followed by the new label.
        for (const char* database : {"Local", "Remote"}) {
            const QString code = QString::fromUtf8(c.code).replace("@DB", database);
            EXPECT_EQ(publish(QString::fromLatin1(c.name) + database, code), QString::fromUtf8(c.output)) << database;
            EXPECT_TRUE(rec.messages.empty()) << database << ": " << rec.events.join("\n").toStdString();
        }
    }
    for (const char* database : {"Local", "Remote"}) {
        // The length is given because the first byte is zero and would otherwise end the text at
        // once. It also shows that the data is saved as bytes, not as a string.
        EXPECT_EQ(s.read(QString(database) + ".bin"), QByteArray("\x00\xff\x41", 3)) << database;
        // These files come from the loop, where SaveData names no database or table and takes Data
        // from the current record. The file name comes from the record as well, and Destination
        // adds the folder.
        EXPECT_EQ(s.read(QString("files/") + database + "/one.bin"), QByteArray("\x00\xff\x41", 3)) << database;
        // The bytes are a line feed and then a carriage return, so a conversion of line ends while
        // saving would change them.
        EXPECT_EQ(s.read(QString("files/") + database + "/two.bin"), QByteArray("\n\r")) << database;
        // The statement's row stays: it was committed at once, not with the run's log rows.
        sqlite3* db = nullptr;
        // The file is opened with a connection of its own, apart from the engine's. Such a
        // connection sees committed rows alone, so a count of 3 can't come from a change still
        // pending.
        const QString file = QString(database) == "Local" ? s.dir.filePath("shop.db") : odbc.databasePath();
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Codes", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 3) << database;
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}

// Each refused tag must leave an empty page and exactly one message, with no file written. Paths
// are tried by way of the destination, by way of the file name, and as an absolute path.
TEST_F(EngineContentDataTest, SavedDataStaysInsideTheSiteAndTheProjectIsNeverWritten) {
    // The project's own file is registered as a content database. The refusal must therefore go by
    // the file behind the entry, since the entry itself looks like any other.
    addDatabase("Project", 0, QString(), s.engine.Project()->ProjectFile().FileName());
    // The message is just a part of the text to expect. For the missing table, that part is the
    // table name, so the database's own diagnostic has to reach the user.
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"{{SaveData Filename='x.bin' Database='Local' Table='Blobs' Field='Data' KeyValue='1' Destination='../out'}}",
         "lies outside the server location"},
        {"{{SaveData Filename='../x.bin' Database='Local' Table='Blobs' Field='Data' KeyValue='1'}}", "lies outside the server location"},
        {"{{SaveData Filename='/tmp/x.bin' Database='Local' Table='Blobs' Field='Data' KeyValue='1'}}", "lies outside the server location"},
        {"{{SaveData Database='Local' Table='Blobs' Field='Data' KeyValue='1'}}", "needs a Filename"},
        {"{{SQLExecute Database='Project' SQL='DELETE FROM Templates'}}", "is the project database"},
        {"{{SQLExecute Database='Local' SQL='DELETE FROM NoSuchTable'}}", "NoSuchTable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(publish("Refused", c.code), "");
        ASSERT_EQ(rec.messages.size(), 1u) << rec.events.join("\n").toStdString();
        EXPECT_TRUE(rec.messages[0]->Message().contains(c.message)) << rec.messages[0]->Message().toStdString();
    }
    // Looks through the whole folder rather than for the names used above, so a file saved under a
    // changed name would be found too.
    EXPECT_EQ(lvtest::filesBelow(s.dir.path()).filter(".bin"), QStringList());
    EXPECT_GT(s.id("Refused"), 0);
}

// Covers a source that is not defined, a source whose file can't be opened, and queries that fail
// after connecting. The connection failures have to name the database and the source.
TEST_F(EngineContentDataTest, FailuresGiveMessagesWithoutThePassword) {
    // The path goes through content.db as if it were a folder, so no file can be opened or created
    // there. The source itself exists, which sets this case apart from NoSource.
    odbc.addSource("Broken", odbc.folder() + "/content.db/below-a-file.db");
    addDatabase("NoSource", 1, "NoSuchSource");
    addDatabase("Unopenable", 1, "Broken");
    // In the last two cases the password serves as the name of a table that doesn't exist. The
    // database repeats the unknown name in its error, and the asterisks show that the text was
    // masked before it became a message.
    struct Case {
        const char* database;
        const char* table;
        const char* message;
    } cases[] = {
        {"NoSource", "Products", "The database NoSource: ODBC--connection to 'NoSuchSource' failed."},
        {"Unopenable", "Products", "The database Unopenable: ODBC--connection to 'Broken' failed."},
        // A diagnostic that repeats the password.
        {"Remote", "a;b}c=d{TopSecret", "****"},
        {"Local", "a;b}c=d{TopSecret", "****"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database);
        const QString output = publish(QStringLiteral("Failing%1").arg(c.database),
                                       QStringLiteral("a{{GetField Database='%1' Table='%2' Field='Name' KeyValue='1'}}b")
                                           .arg(c.database, c.table));
        // The failed tag prints nothing, and the text on both sides of it is still published.
        EXPECT_EQ(output, "ab");
        ASSERT_EQ(rec.messages.size(), 1u) << rec.events.join("\n").toStdString();
        const QString message = rec.messages[0]->Message();
        EXPECT_TRUE(message.contains(c.message)) << message.toStdString();
        // Looks for a part of the password, so a message that masked it only in part would fail as
        // well.
        EXPECT_FALSE(message.contains("TopSecret")) << message.toStdString();
        // The run is not cut short by the failure: it still gets to CheckHyperlinks, and does so
        // once.
        EXPECT_EQ(rec.only("CheckHyperlinks").size(), 1);
    }
}

// The damage has to fall between two lookups of one run. A script publishes both templates, and
// the recorder's callback spoils the file after the first page is out.
TEST_F(EngineContentDataTest, ASourceThatBreaksDuringTheRunGivesAMessage) {
    lvtest::addTemplate(s.engine, "Before", "[{{GetField Database='Remote' Table='Products' Field='Name' KeyValue='1'}}]");
    lvtest::addTemplate(s.engine, "After", "[{{GetField Database='Remote' Table='Products' Field='Name' KeyValue='3'}}]");
    const int script = lvtest::addTemplate(s.engine, "Both", "{{Publish Template='Before'}}{{Publish Template='After'}}", 1);
    rec.onPublished = [&](const QString& name) {
        // The callback fires for each published template, and After must not set off the damage
        // again.
        if (name != "Before") return;
        // The file under the open connection stops being a database.
        QFile f(odbc.databasePath());
        // Opening for reading and writing doesn't truncate, so the bytes replace the start of the
        // same file in place, including the SQLite header. The connection already open on that
        // file then reads the damage; a new file under the same name might have left it with the
        // old data.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(8192, 'x'));
    };
    s.engine.PublishTemplate(script, 0, nullptr);
    EXPECT_EQ(s.read("Before.html"), "[Teapot]");
    // The lookup gives nothing, but the brackets around it are published, as with a source that
    // failed from the start.
    EXPECT_EQ(s.read("After.html"), "[]");
    ASSERT_EQ(rec.messages.size(), 1u) << rec.events.join("\n").toStdString();
    EXPECT_TRUE(rec.messages[0]->Message().startsWith("The database Remote: ")) << rec.messages[0]->Message().toStdString();
    // The message belongs to the template whose tag failed, not to the script that published it.
    EXPECT_EQ(rec.messages[0]->TemplateName(), "After");
    EXPECT_FALSE(rec.messages[0]->Message().contains("TopSecret"));
    EXPECT_EQ(rec.only("CheckHyperlinks").size(), 1);
    // The engine has to end the run properly after the failure, or it would still count as
    // running.
    EXPECT_FALSE(s.engine.IsRunning());
}

}  // namespace
