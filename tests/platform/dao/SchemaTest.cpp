// Table and index definitions read and made through the catalogue; copy, compaction and
// repair of whole files, with another process at work on them.
#include "support/ErrorOf.h"
#include "DaoProjectFile.h"
#include "PeerProcess.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Field.h"
#include "platform/dao/Index.h"
#include "platform/dao/QueryDef.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Workspace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

using namespace dao;

namespace {

using lvtest::errorOf;

// Keeps the order of the vector, so comparing the result with a list checks the order of the
// fields as well as their names.
QStringList namesOf(const std::vector<std::shared_ptr<Field>>& fields) {
    QStringList names;
    for (const auto& f : fields) names << f->Name();
    return names;
}

// Compares the catalogue with a project whose tables are known beforehand, then adds a view and
// two tables in plain SQL, so that definitions are also read from objects that no TableDef
// created.
TEST(Schema, TheCatalogueListsTablesIndexesAndViews) {
    lvtest::DaoProjectFile project;
    project.addRow(QStringLiteral("Templates"), {{QStringLiteral("Name"), QStringLiteral("home")}});
    project.db().Execute(QStringLiteral("CREATE VIEW External AS SELECT Id, Name FROM Templates WHERE IsExternal"),
                         dbSQLPassThrough);
    QStringList names;
    for (const auto& t : project.db().TableDefs()) names << t->Name();
    // The order counts here. SQLite creates sqlite_sequence along with the first AUTOINCREMENT
    // table, so it stands right after Templates. The view made above must not appear in the list.
    EXPECT_EQ(names, QStringList({"~DaoInfo", "Templates", "sqlite_sequence", "Components", "Resources"}));
    // The name is given in lower case although the table is listed as "~DaoInfo": lookups by name
    // ignore case, as the ones for "templates" and "filename" below also show.
    EXPECT_EQ(project.db().TableDefs(QStringLiteral("~daoinfo"))->Attributes(), dbSystemObject);
    EXPECT_EQ(project.db().TableDefs(QStringLiteral("sqlite_sequence"))->Attributes(), dbSystemObject);

    auto templates = project.db().TableDefs(QStringLiteral("templates"));
    EXPECT_EQ(templates->Attributes(), 0);
    EXPECT_EQ(templates->RecordCount(), 1);
    EXPECT_EQ(templates->Fields().size(), 28u);
    EXPECT_EQ(templates->Fields(QStringLiteral("filename"))->Name(), "Filename");
    // An ASSERT, because the lines below index elements 0 and 1 and must not run on a shorter
    // list.
    ASSERT_EQ(templates->Indexes().size(), 2u);
    const auto id = templates->Indexes()[0];
    EXPECT_EQ(id->Name(), "IndexId");
    EXPECT_TRUE(id->Primary());
    EXPECT_TRUE(id->Unique());
    EXPECT_EQ(namesOf(id->Fields()), QStringList({"Id"}));
    EXPECT_EQ(templates->Indexes()[1]->Name(), "IndexName");
    EXPECT_FALSE(templates->Indexes()[1]->Primary());
    // A view is no table definition: asking for it by name gives the same error as a name that
    // does not exist at all.
    EXPECT_EQ(errorOf([&] { project.db().TableDefs(QStringLiteral("External")); }), 3265);
    EXPECT_EQ(errorOf([&] { project.db().TableDefs(QStringLiteral("Missing")); }), 3265);

    auto views = project.db().QueryDefs();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->Name(), "External");
    EXPECT_EQ(views[0]->Type(), 0);
    // SQL() gives just the SELECT, without the "CREATE VIEW External AS" in front of it.
    EXPECT_EQ(views[0]->SQL(), "SELECT Id, Name FROM Templates WHERE IsExternal");
    EXPECT_EQ(namesOf(views[0]->Fields()), QStringList({"Id", "Name"}));
    // No type is passed, so this checks the one chosen for a view: a dynaset. The brackets are
    // accepted as quoting around the name.
    auto rs = project.db().OpenRecordset(QStringLiteral("[External]"));
    EXPECT_EQ(rs->Type(), dbOpenDynaset);

    // A table made by another program: its INTEGER PRIMARY KEY is the primary index "PrimaryKey".
    project.db().Execute(QStringLiteral("CREATE TABLE Foreign1 (Key INTEGER PRIMARY KEY, Note TEXT, Amount NUMERIC)"),
                         dbSQLPassThrough);
    // In SQLite an INTEGER PRIMARY KEY is the rowid itself and has no index of its own in the
    // schema, so the one index expected here has to be derived from the column.
    auto foreign = project.db().TableDefs(QStringLiteral("Foreign1"));
    ASSERT_EQ(foreign->Indexes().size(), 1u);
    EXPECT_EQ(foreign->Indexes()[0]->Name(), "PrimaryKey");
    // TEXT declared without a length reads as a memo, not as a text field of limited size; NUMERIC
    // reads as a double.
    EXPECT_EQ(foreign->Fields(QStringLiteral("Note"))->Type(), dbMemo);
    EXPECT_EQ(foreign->Fields(QStringLiteral("Amount"))->Type(), dbDouble);

    // Dates as other programs declare them read as dates, not as numbers.
    project.db().Execute(QStringLiteral("CREATE TABLE Foreign2 (Day DATE, At TIME, Stamp TIMESTAMP)"), dbSQLPassThrough);
    project.db().Execute(QStringLiteral("INSERT INTO Foreign2 VALUES ('2024-03-01', '13:45:00', "
                                        "'2024-03-01 08:30:00')"),
                         dbSQLPassThrough);
    auto dates = project.db().OpenRecordset(QStringLiteral("Foreign2"));
    EXPECT_EQ(dates->Fields(QStringLiteral("Day")).Type(), dbDate);
    // A date without a time reads as midnight of that day.
    EXPECT_EQ(dates->Fields(QStringLiteral("Day")).Value().toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    // A time without a date is placed on 30 December 1899, the zero day of DAO dates, so
    // '13:45:00' becomes 1899-12-30 13:45.
    EXPECT_EQ(dates->Fields(QStringLiteral("At")).Value().toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(13, 45)));
    EXPECT_EQ(dates->Fields(QStringLiteral("Stamp")).Value().toDateTime(),
              QDateTime(QDate(2024, 3, 1), QTime(8, 30)));
}

TEST(Schema, FilesOfOneSchemaShareLayoutsAndAnyOtherSchemaIsReadForItself) {
    // Two files of the same schema, then one of them changed elsewhere, and a default that is
    // evaluated as the file is opened.
    QTemporaryDir dir;
    // Closes the database before handing back the path, so every later open starts from a finished
    // file that this helper no longer holds.
    const auto make = [&](const QString& name, const QString& table) {
        const QString path = dir.filePath(name);
        auto db = Engine().CreateDatabase(path);
        db->Execute(table, dbSQLPassThrough);
        db->Close();
        return path;
    };
    const QString first = make(QStringLiteral("first.db"), QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name VARCHAR(40) DEFAULT 'none')"));
    const QString second = make(QStringLiteral("second.db"), QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name VARCHAR(40) DEFAULT 'none')"));
    const QString timed = make(QStringLiteral("timed.db"), QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Made VARCHAR(40) DEFAULT CURRENT_TIMESTAMP)"));
    // Opens the file afresh on each call, so the result shows the layout as read at that open.
    // Each entry is name=default: a field without a default ends in "=", as in "Id=", and a text
    // default keeps its SQL quotes, as in "Name='none'".
    const auto fieldsOf = [](const QString& path) {
        auto db = Engine().OpenDatabase(path);
        auto rs = db->OpenRecordset(QStringLiteral("Items"), dbOpenTable);
        QStringList names;
        for (int i = 0; i < rs->FieldCount(); ++i)
            names << rs->Fields(i).Name() + QLatin1Char('=') + rs->Fields(i).DefaultValue();
        rs->Close();
        db->Close();
        return names;
    };
    EXPECT_EQ(fieldsOf(first), QStringList({"Id=", "Name='none'"}));
    EXPECT_EQ(fieldsOf(second), QStringList({"Id=", "Name='none'"}));
    {
        // Changed by another program: the next open reads the new layout.
        lvtest::PeerProcess peer(second);
        // Only second.db is altered. Its next open has to notice that the schema is no longer the
        // one it had in common with first.db, while first.db must go on showing two fields.
        ASSERT_TRUE(peer.sql(QStringLiteral("ALTER TABLE Items ADD COLUMN Extra INTEGER DEFAULT 3")).startsWith("ok"));
    }
    EXPECT_EQ(fieldsOf(second), QStringList({"Id=", "Name='none'", "Extra=3"}));
    EXPECT_EQ(fieldsOf(first), QStringList({"Id=", "Name='none'"}));
    // A default of the moment is the moment of each open.
    const auto madeDefault = [&] {
        // AddNew fills the new row with its defaults, which is where the evaluated timestamp can
        // be read. CancelUpdate then drops the row, so nothing is stored between the two calls.
        auto db = Engine().OpenDatabase(timed);
        auto rs = db->OpenRecordset(QStringLiteral("Items"), dbOpenTable);
        rs->AddNew();
        const QString made = rs->Fields("Made").AsText();
        rs->CancelUpdate();
        rs->Close();
        db->Close();
        return made;
    };
    const QString before = madeDefault();
    // CURRENT_TIMESTAMP counts in whole seconds, so a pause of more than one second is needed for
    // the two texts to be sure to differ.
    QThread::msleep(1100);
    EXPECT_NE(madeDefault(), before);
}

TEST(Schema, TextsOfAFileThatKeepsThemInUtf16ReadAsTheyWereWritten) {
    // Another program made the file with UTF-16 texts: every way of reading a row gives the
    // texts it wrote (empty, with a NUL, beyond the basic plane, longer than a page, longer
    // than 64 KB).
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.db"));
    {
        // SQLite takes a file of zero length as an empty database, whose encoding can still be
        // chosen.
        QFile empty(path);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    {
        lvtest::PeerProcess peer(path);
        // Has to come before the first CREATE TABLE: once a database has content, SQLite ignores a
        // change of its encoding.
        ASSERT_TRUE(peer.sql(QStringLiteral("PRAGMA encoding = 'UTF-16le'")).startsWith("ok"));
        ASSERT_TRUE(peer.sql(QStringLiteral("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Note TEXT)")).startsWith("ok"));
        // hex() gives two digits for each byte, so zeroblob(3000) becomes 6000 zeros and then 6000
        // times é, which is 12000 bytes in UTF-16. Row 5 has 80000 characters in the same way, or
        // 160000 bytes.
        ASSERT_TRUE(peer.sql(QStringLiteral("INSERT INTO Notes (Id, Note) VALUES (1, ''), (2, 'a' || char(0) || 'b'), "
                                            "(3, char(233, 128512)), (4, replace(hex(zeroblob(3000)), '0', 'é')), "
                                            "(5, replace(hex(zeroblob(40000)), '0', 'é'))"))
                        .startsWith("ok"));
    }
    // Must match the INSERT row by row, in the order of Id. The text of row 2 goes on after its
    // NUL, so a reader that stops at a terminator would return just "a". The character in row 3
    // after é takes two UTF-16 units.
    const QStringList written = {QString(""), QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"),
                                 QString(QChar(0xE9)) + QString::fromUcs4(U"\U0001F600"), QString(6000, QChar(0xE9)),
                                 QString(80000, QChar(0xE9))};
    auto db = Engine().OpenDatabase(path);
    // Reads from the current row to the end and leaves the recordset there, so each recordset can
    // be read just once. Every text is fetched both through Value() and through AsText(), and the
    // two must agree.
    const auto read = [](Recordset& rs) {
        QStringList texts;
        for (; !rs.Eof(); rs.MoveNext()) {
            EXPECT_EQ(rs.Fields("Note").Value(), QVariant(rs.Fields("Note").AsText()));
            texts << rs.Fields("Note").AsText();
        }
        return texts;
    };
    // The same rows go through three kinds of recordset. The table one has no ORDER BY, so the
    // comparison also expects its rows in the order of Id.
    auto table = db->OpenRecordset(QStringLiteral("Notes"), dbOpenTable);
    EXPECT_EQ(read(*table), written);
    auto dynaset = db->OpenRecordset(QStringLiteral("SELECT Id, Note FROM Notes ORDER BY Id"), dbOpenDynaset);
    EXPECT_EQ(read(*dynaset), written);
    auto once = db->OpenRecordset(QStringLiteral("SELECT Note FROM Notes ORDER BY Id"), dbOpenForwardOnly);
    EXPECT_EQ(read(*once), written);
    table->Close();
    dynaset->Close();
    once->Close();
    db->Close();
}

// Builds a table from definitions alone, reads it back through the catalogue, uses it through a
// recordset, and then tries the definitions that must be refused. The later steps depend on the
// table and the indexes made by the earlier ones.
TEST(Schema, TablesAndIndexesMadeThroughDefinitions) {
    lvtest::DaoProjectFile project;
    Database& db = project.db();
    auto table = db.CreateTableDef(QStringLiteral("Search Table"));
    auto id = table->CreateField(QStringLiteral("Id"), dbLong);
    id->setAttributes(dbAutoIncrField);
    table->AppendField(id);
    // The name contains double quotes and the table name a space, so both have to be quoted
    // correctly wherever they end up in SQL. The apostrophe in the default of Note tests the same
    // for text values.
    auto name = table->CreateField(QStringLiteral("Name \"quoted\""), dbText, 20);
    name->setRequired(true);
    table->AppendField(name);
    auto flag = table->CreateField(QStringLiteral("Flag"), dbBoolean);
    flag->setDefaultValue(QStringLiteral("True"));
    table->AppendField(flag);
    auto note = table->CreateField(QStringLiteral("Note"), dbMemo);
    note->setDefaultValue(QStringLiteral("it's new"));
    table->AppendField(note);
    // "flag" differs from the field "Flag" just in case and counts as a duplicate. The refused
    // field must leave the definition usable, since the table is still appended below.
    EXPECT_EQ(errorOf([&] { table->AppendField(table->CreateField(QStringLiteral("flag"), dbLong)); }), 3191);
    // Added before AppendTableDef because SQLite cannot give an existing table a primary key.
    // IndexName, in contrast, is appended once the table is in the database.
    auto primary = table->CreateIndex(QStringLiteral("IndexId"));
    primary->setFields(QStringLiteral("Id"));
    primary->setPrimary(true);
    table->AppendIndex(primary);
    db.AppendTableDef(table);

    auto byName = table->CreateIndex(QStringLiteral("IndexName"));
    // Fields are separated by ";" and each may carry a sign for its direction: "-" for descending,
    // "+" for ascending. The signs are no part of the names, as the check of the index's fields
    // below shows.
    byName->setFields(QStringLiteral("-Name \"quoted\";+Flag"));
    byName->setUnique(true);
    table->AppendIndex(byName);
    // Fetched anew from the database, so the checks concern what was stored and not the objects
    // that were filled in above.
    auto made = db.TableDefs(QStringLiteral("search table"));
    ASSERT_EQ(made->Indexes().size(), 2u);
    EXPECT_TRUE(made->Indexes()[0]->Primary());
    EXPECT_EQ(namesOf(made->Indexes()[1]->Fields()), QStringList({"Name \"quoted\"", "Flag"}));
    // Only dbAutoIncrField was set; dbFixedField is added for a field of this type when it is read
    // back.
    EXPECT_EQ(made->Fields(QStringLiteral("Id"))->Attributes(), dbAutoIncrField | dbFixedField);
    EXPECT_TRUE(made->Fields(QStringLiteral("Name \"quoted\""))->Required());
    EXPECT_FALSE(made->Fields(QStringLiteral("Note"))->AllowZeroLength());

    auto rs = db.OpenRecordset(QStringLiteral("Search Table"));
    rs->AddNew();
    // The number is already there after AddNew, before Update stores the row, and so are the
    // defaults: the text "True" has become a boolean.
    EXPECT_EQ(rs->Fields(QStringLiteral("Id")).AsLong(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("Flag")).Value(), QVariant(true));
    EXPECT_EQ(rs->Fields(QStringLiteral("Note")).AsText(), "it's new");
    rs->Fields(QStringLiteral("Name \"quoted\"")).setValue(QStringLiteral("b"));
    rs->Update();
    // Seek works on the current index, so that has to be chosen first. One value is given for an
    // index of two fields, and "B" finds the row stored as "b": the match is made on the leading
    // field and ignores case.
    rs->setIndex(QStringLiteral("IndexName"));
    rs->Seek(QStringLiteral("="), {QStringLiteral("B")});
    EXPECT_FALSE(rs->NoMatch());

    // One refused operation each: what is printed if the check fails, the step to run, and the
    // error number it must end with.
    struct Case { const char* what; std::function<void()> step; int number; };
    const Case cases[] = {
        {"an existing table", [&] {
             auto again = db.CreateTableDef(QStringLiteral("SEARCH TABLE"));
             // The table gets a field so that the error can only come from its name; without one
             // it would be 3264, as in the next case.
             again->AppendField(again->CreateField(QStringLiteral("a"), dbLong));
             db.AppendTableDef(again);
         }, 3010},
        {"a table without fields", [&] { db.AppendTableDef(db.CreateTableDef(QStringLiteral("Empty"))); }, 3264},
        {"another type", [&] {
             auto odd = db.CreateTableDef(QStringLiteral("Odd"));
             odd->AppendField(odd->CreateField(QStringLiteral("a"), 99));
             db.AppendTableDef(odd);
         }, 3259},
        {"an index without fields", [&] { table->AppendIndex(table->CreateIndex(QStringLiteral("Nothing"))); }, 3264},
        {"an index name the table has", [&] {
             auto twice = table->CreateIndex(QStringLiteral("indexname"));
             // Given a field for the same reason: the clash of names has to be what is refused,
             // not an empty index.
             twice->setFields(QStringLiteral("Flag"));
             table->AppendIndex(twice);
         }, 3284},
        {"changing an appended field", [&] { made->Fields(QStringLiteral("Flag"))->setRequired(true); }, 3219},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.step), c.number) << c.what;
}

// Starts each test with its own open project of ten rows, Ids 1 to 10, in a file that has room to
// reclaim. Tests that need the file to themselves close the database first.
class FileOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 20; ++i)
            project.addRow(QStringLiteral("Templates"), {{QStringLiteral("Name"), QStringLiteral("t%1").arg(i)},
                                                         {QStringLiteral("Code"), QString(2000, u'x')}});
        // SQLite normally keeps the pages of deleted rows in the file. Ten rows of 2000 characters
        // leave about 20000 bytes unused, which the size check after compaction depends on.
        project.db().Execute(QStringLiteral("DELETE FROM Templates WHERE Id > 10"));
    }
    QString in(const QString& name) const { return project.folder() + QLatin1Char('/') + name; }
    // Opens the file in a workspace of its own and closes it before returning, so the check does
    // not stand in the way of a lock taken afterwards.
    int rowsIn(const QString& path) {
        auto db = Engine().CreateWorkspace(QStringLiteral("check"))->OpenDatabase(path);
        const int n = db->TableDefs(QStringLiteral("Templates"))->RecordCount();
        db->Close();
        return n;
    }
    lvtest::DaoProjectFile project;
};

TEST_F(FileOperationsTest, CompactionWritesAWholeNewFileUnderTheExclusiveLock) {
    const QString compacted = in(QStringLiteral("compacted.lmd"));
    project.database()->Close();
    Engine().CompactDatabase(project.path(), compacted, QString::fromLatin1(dbLangGeneral) + QStringLiteral(";pwd=kvez"));
    EXPECT_EQ(rowsIn(compacted), 10);
    // Smaller because the space of the ten deleted rows is not carried over.
    EXPECT_LT(QFileInfo(compacted).size(), QFileInfo(project.path()).size());
    EXPECT_NO_THROW(Engine().RepairDatabase(compacted));
    // A target that exists is refused and not replaced.
    EXPECT_EQ(errorOf([&] { Engine().CompactDatabase(project.path(), compacted); }), 3204);
    EXPECT_EQ(errorOf([&] { Engine().CompactDatabase(in(QStringLiteral("none.lmd")), in(QStringLiteral("x.lmd"))); }),
              3024);

    // Under the guard the compaction runs; nobody else may open the file meanwhile.
    auto guard = Engine().LockFileExclusive(project.path());
    EXPECT_EQ(errorOf([&] { Engine().OpenDatabase(project.path()); }), 3006);
    EXPECT_EQ(errorOf([&] { Engine().LockFileExclusive(project.path()); }), 3045);
    Engine().CompactDatabase(project.path(), in(QStringLiteral("guarded.lmd")));
    EXPECT_TRUE(Engine().CopyDatabase(project.path(), in(QStringLiteral("guarded copy.lmd"))));
    guard.reset();
    EXPECT_EQ(rowsIn(in(QStringLiteral("guarded.lmd"))), 10);
    // The name a temporary file for this target would have, with the number of this process at its
    // end; none may be left behind.
    EXPECT_FALSE(QFileInfo::exists(in(QStringLiteral("guarded.lmd.tmp-%1").arg(QCoreApplication::applicationPid()))));
}

TEST_F(FileOperationsTest, AGuardHoldingTheDatabaseKeepsEveryWriterOutUntilItEnds) {
    project.database()->Close();
    lvtest::PeerProcess peer(project.path());  // takes no side lock: only SQLite's lock stops it
    {
        // With true as second argument the guard holds SQLite's own lock on the database too,
        // which is what stops a program that knows nothing of the side lock.
        auto guard = Engine().LockFileExclusive(project.path(), true);
        // Error 5 is SQLITE_BUSY.
        EXPECT_TRUE(peer.sql(QStringLiteral("UPDATE Templates SET Code = 'theirs' WHERE Id = 1")).startsWith("error 5 "));
        // The copy is the file as it stands, which nobody can change meanwhile.
        ASSERT_TRUE(Engine().CopyDatabase(project.path(), in(QStringLiteral("held copy.lmd"))));
        EXPECT_EQ(rowsIn(in(QStringLiteral("held copy.lmd"))), 10);
        EXPECT_NO_THROW(Engine().RepairDatabase(in(QStringLiteral("held copy.lmd"))));
    }
    EXPECT_EQ(peer.sql(QStringLiteral("UPDATE Templates SET Code = 'theirs' WHERE Id = 1")), "ok 1");

    // A writer that holds SQLite's lock keeps the guard from being taken.
    ASSERT_EQ(peer.sql(QStringLiteral("BEGIN IMMEDIATE")), "ok 0");
    // No waiting, so the refusal comes at once.
    Engine().SetLockDelay(0);
    EXPECT_EQ(errorOf([&] { Engine().LockFileExclusive(project.path(), true); }), 3045);
    Engine().SetLockDelay(500);
    ASSERT_EQ(peer.sql(QStringLiteral("COMMIT")), "ok 0");
    // Nothing keeps the returned guard, so it is released again at the end of this statement.
    EXPECT_NO_THROW(Engine().LockFileExclusive(project.path(), true));
}

TEST_F(FileOperationsTest, TemporaryCopiesOfRunsThatEndedAreRemoved) {
    const QString target = in(QStringLiteral("target.lmd"));
    const QString ended = target + QStringLiteral(".tmp-2147483646");  // no such process
    // The suffix tells whose copy it is. This process is still running, so RemoveStaleTemporaries
    // has to leave the file alone, as it might be in use.
    const QString own = target + QStringLiteral(".tmp-%1").arg(QCoreApplication::applicationPid());
    for (const QString& f : {ended, own}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    DBEngine::RemoveStaleTemporaries(target);
    EXPECT_FALSE(QFileInfo::exists(ended));
    EXPECT_TRUE(QFileInfo::exists(own));
    // A copy to the target clears them too, its own leftover included.
    QFile(ended).open(QIODevice::WriteOnly);
    EXPECT_TRUE(Engine().CopyDatabase(project.path(), target));
    EXPECT_FALSE(QFileInfo::exists(ended));
    EXPECT_FALSE(QFileInfo::exists(own));
}

TEST_F(FileOperationsTest, TheLastRunThatClosesAFileRemovesItsSideFile) {
    // The project is open here, which is why its side file must already exist.
    const QString side = FileLock::sideFileName(project.path());
    ASSERT_TRUE(QFileInfo::exists(side));
    {
        // Unlike the peers in the other tests, this one is started with true and takes part in the
        // side lock, so it counts as another run that has the file open.
        lvtest::PeerProcess peer(project.path(), true);
        project.database()->Close();
        EXPECT_TRUE(QFileInfo::exists(side));  // the other run still holds it
        EXPECT_EQ(errorOf([&] { Engine().LockFileExclusive(project.path()); }), 3045);
    }
    // The peer has ended with its block and was the last holder.
    EXPECT_FALSE(QFileInfo::exists(side));
    auto again = Engine().OpenDatabase(project.path());
    EXPECT_TRUE(QFileInfo::exists(side));
    again->Close();
    EXPECT_FALSE(QFileInfo::exists(side));
    // Taking and dropping a guard must not leave a side file either, even though no database was
    // opened.
    Engine().LockFileExclusive(project.path()).reset();
    EXPECT_FALSE(QFileInfo::exists(side));
}

TEST_F(FileOperationsTest, CopiesStayConsistentWhileAnotherProcessCommits) {
    lvtest::PeerProcess peer(project.path());
    // Both sides wait up to five seconds for each other's locks, so that a short collision between
    // a commit and a copy does not fail the test.
    ASSERT_EQ(peer.sql(QStringLiteral("PRAGMA busy_timeout = 5000")), "ok 0");
    Engine().SetLockDelay(5000);
    // send() does not wait for the result, so the updates run while the copies below are made;
    // answer() collects it afterwards. The expression gives numbers from 1 to 10, the Ids that
    // SetUp leaves. Each new Code has 6000 characters, more than a page of 4096 bytes, so an
    // update touches several pages and a copy mixing two states could be noticed.
    peer.send(QStringLiteral("repeat 200 UPDATE Templates SET Code = hex(randomblob(3000)) WHERE Id = 1 + abs(random()) % 10"));
    for (int i = 0; i < 5; ++i) {
        const QString copy = in(QStringLiteral("copy%1.lmd").arg(i));
        ASSERT_TRUE(Engine().CopyDatabase(project.path(), copy)) << Engine().Errors().front().what();
        // Serves as the integrity check: RepairDatabase throws for a damaged file. The updates
        // never add or remove rows, so the count has to stay at 10.
        EXPECT_NO_THROW(Engine().RepairDatabase(copy));
        EXPECT_EQ(rowsIn(copy), 10);
    }
    EXPECT_EQ(peer.answer(), "ok 200");
    Engine().SetLockDelay(0);

    // A target that cannot be written (its folder is a file) answers False with the reason kept.
    QFile blocker(in(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // CopyDatabase reports failure through its result and Errors(), whereas CompactDatabase throws
    // for a missing source.
    EXPECT_FALSE(Engine().CopyDatabase(project.path(), in(QStringLiteral("blocker/copy.lmd"))));
    ASSERT_FALSE(Engine().Errors().empty());
    EXPECT_EQ(Engine().Errors().front().number(), 3051);
    EXPECT_FALSE(Engine().CopyDatabase(in(QStringLiteral("none.lmd")), in(QStringLiteral("copy.lmd"))));
    // The front entry is now the error of this call and no longer the 3051 of the one before.
    EXPECT_EQ(Engine().Errors().front().number(), 3024);
}

TEST_F(FileOperationsTest, RepairReportsADamagedFile) {
    const QString damaged = in(QStringLiteral("damaged.lmd"));
    ASSERT_TRUE(Engine().CopyDatabase(project.path(), damaged));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Overwrites bytes 4196 to 12195, which lie in the second and third page at 4096 bytes each.
    // The first page with the SQLite header stays intact, so the file still looks like a database
    // and the damage has to be found by checking its contents.
    f.seek(4096 + 100);  // inside the pages after the header page
    f.write(QByteArray(8000, '\xA5'));
    // Closing writes out what QFile still buffers, so that the repair sees the damage.
    f.close();
    EXPECT_EQ(errorOf([&] { Engine().RepairDatabase(damaged); }), 3049);
}

}  // namespace
