// SQL recordsets (dynasets, snapshots and forward-only copies), Execute, criteria, and the Jet dialect.
#include "support/ErrorOf.h"
#include "DaoProjectFile.h"
#include "PeerProcess.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Field.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/Workspace.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dao;

namespace {

using lvtest::errorOf;

// Translation is a plain text-to-text function, so these cases need no project file and stand
// outside the fixture. Each pair must match exactly, spaces and letter case included.
TEST(JetSqlTranslate, EachRuleAndPlacesWhereNoneMayFire) {
    struct Case { const char* jet; const char* sqlite; };
    // The second case shows two quoting rules meeting in one literal: the doubled "" inside the
    // Jet string shrinks to one quote mark, while the apostrophe in O'Brien has to be doubled
    // because the literal is now delimited by apostrophes. In the LIKE cases % and _ are ordinary
    // characters in Jet but wildcards in SQLite, so they get a backslash, and the ESCAPE clause is
    // what gives that backslash its meaning.
    const Case cases[] = {
        {"SELECT * FROM t WHERE a = \"text\"", "SELECT * FROM t WHERE a = 'text'"},
        {"SELECT * FROM t WHERE a = \"O'Brien \"\"x\"\"\"", "SELECT * FROM t WHERE a = 'O''Brien \"x\"'"},
        {"SELECT COUNT(*) FROM Templates where IsExternal=True", "SELECT COUNT(*) FROM Templates where IsExternal=-1"},
        {"UPDATE t SET b = false", "UPDATE t SET b = 0"},
        {"Delete * from DeletedTemplates where type<>1", "Delete from DeletedTemplates where type<>1"},
        {"DELETE t.* FROM t", "DELETE FROM t"},
        {"SELECT TOP 5 Name FROM t ORDER BY Name", "SELECT Name FROM t ORDER BY Name LIMIT 5"},
        {"SELECT DISTINCTROW Name FROM t", "SELECT DISTINCT Name FROM t"},
        {"SELECT a & b FROM t", "SELECT a || b FROM t"},
        {"SELECT * FROM t WHERE d = #12/14/2026#", "SELECT * FROM t WHERE d = '2026-12-14 00:00:00'"},
        {"SELECT * FROM t WHERE d = #2026-12-14 23:52:03#", "SELECT * FROM t WHERE d = '2026-12-14 23:52:03'"},
        {"SELECT * FROM t WHERE n LIKE 'a*b?'", "SELECT * FROM t WHERE n LIKE 'a%b_' ESCAPE '\\'"},
        {"SELECT * FROM t WHERE n LIKE \"50%_*\"", "SELECT * FROM t WHERE n LIKE '50\\%\\_%' ESCAPE '\\'"},
        {"SELECT * FROM t WHERE a = ?;", "SELECT * FROM t WHERE a = ?"},
        // Nothing fires inside literals, brackets or comments.
        {"SELECT 'True & False' FROM t", "SELECT 'True & False' FROM t"},
        {"SELECT [Delete * from] FROM [True]", "SELECT [Delete * from] FROM [True]"},
        {"SELECT a -- True & \"x\"\nFROM t", "SELECT a -- True & \"x\"\nFROM t"},
        {"SELECT a FROM t WHERE IsTrue = 1", "SELECT a FROM t WHERE IsTrue = 1"},
        {"SELECT Left(a, 2) FROM t LEFT JOIN u ON 1", "SELECT jet_left(a, 2) FROM t LEFT JOIN u ON 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JetSql::Translate(QString::fromUtf8(c.jet)), QString::fromUtf8(c.sqlite)) << c.jet;
    // SqlText makes a whole literal from a raw value, with the delimiters included and the inner
    // apostrophe doubled.
    EXPECT_EQ(SqlText(QStringLiteral("O'Brien")), "'O''Brien'");
}

// Every test starts from its own project with the same four Templates rows, so a test may rename
// or delete them freely. GoogleTest builds a new fixture object for each test, which is why ids
// always begins empty.
class SqlTest : public ::testing::Test {
protected:
    // The expected counts and orders below rest on these rows: two are external, the types are 0,
    // 1, 0 and 2, and the names mix upper and lower case. Sorted without regard to case they run
    // home, News, news archive, O'Brien. Another row or a changed flag here shifts results in many
    // tests.
    void SetUp() override {
        struct Row { const char* name; int type; bool external; };
        const Row rows[] = {{"home", 0, false}, {"News", 1, true}, {"news archive", 0, true}, {"O'Brien", 2, false}};
        for (const Row& r : rows)
            ids << project.addRow(QStringLiteral("Templates"), {{QStringLiteral("Name"), QString::fromUtf8(r.name)},
                                                                {QStringLiteral("Type"), r.type},
                                                                {QStringLiteral("IsExternal"), r.external}});
    }
    lvtest::DaoProjectFile project;
    // Holds the Ids in insertion order: ids[0] is home, ids[1] News, ids[2] news archive and
    // ids[3] O'Brien.
    QList<int> ids;
};

// MoveNext reads the rows that follow in batches: what another process changed or deleted
// among them since, and what this connection wrote, is what the walk meets.
TEST_F(SqlTest, ADynasetWalkedOnMeetsWhatChangedAheadOfIt) {
    // Ids in the order the rows were added, so walked[0] belongs to w00 and walked[39] to w39.
    QList<int> walked;
    // The number is padded to two digits so that sorting the names as text gives the same order as
    // sorting them by number; unpadded, w10 would come before w2.
    for (int i = 0; i < 40; ++i)
        walked << project.addRow(QStringLiteral("Templates"), {{QStringLiteral("Name"), QStringLiteral("w%1").arg(i, 2, 10, QChar('0'))},
                                                               {QStringLiteral("Code"), QStringLiteral("mine")}});
    // Newest first: the keyset runs against the rowids.
    auto rs = project.db().OpenRecordset(QStringLiteral("select * from Templates where Name like 'w*' order by Name desc"));
    // A separate process writes to the same file through its own connection, so nothing inside
    // this process can tell the recordset about the change.
    lvtest::PeerProcess peer(project.path());
    struct Step {
        int place;   // of the walk, from 0
        const char* peerSql;  // after reading that place, for a later row (%1 its Id)
        int target;  // the place of that row
    };
    // The targets lie one, two and four places ahead of where the walk stands, close enough that a
    // batch may already have fetched them. A stale batch would show up as 'mine' at place 7 or 21,
    // or as a readable row at place 9.
    const Step steps[] = {{5, "UPDATE Templates SET Code = 'theirs' WHERE Id = %1", 7},
                          {5, "DELETE FROM Templates WHERE Id = %1", 9},
                          {20, "UPDATE Templates SET Code = 'theirs' WHERE Id = %1", 21}};
    // Turns a place in the descending walk into an Id: place 0 is w39, so place 7 is walked[32],
    // the row named w32.
    auto idAt = [&](int place) { return walked[39 - place]; };
    QStringList names, codes;
    for (int place = 0; !rs->Eof(); rs->MoveNext(), ++place) {
        // The deleted row keeps its place in the keyset, so the walk still stops on it and reading
        // a field raises 3167. The continue skips the reads below, but the loop header still moves
        // both the recordset and place on, so they stay in step.
        if (place == 9) {
            EXPECT_EQ(errorOf([&] { rs->Fields(QStringLiteral("Name")).Value(); }), 3167);
            continue;
        }
        names << rs->Fields(QStringLiteral("Name")).AsText();
        codes << rs->Fields(QStringLiteral("Code")).AsText();
        // Runs after the current row has been read, so a change made at this stop can affect later
        // places but not the values just recorded. Two steps share place 5, hence no break after
        // the first match.
        for (const Step& s : steps) {
            if (s.place != place) continue;
            EXPECT_EQ(peer.sql(QString::fromLatin1(s.peerSql).arg(idAt(s.target))), "ok 1");
        }
        // A write through this connection to a row the walk read ahead.
        if (place == 12)
            project.db().Execute(QStringLiteral("UPDATE Templates SET Code = 'written' WHERE Id = ?"), 0, {idAt(14)});
    }
    // Forty places less the deleted one. This is an ASSERT because the loop below indexes both
    // lists, and a short list would run it past the end.
    ASSERT_EQ(names.size(), 39);
    // place counts positions of the walk and at counts recorded rows, so they part by one after
    // the gap at 9. At place 14, for instance, at is 13, the name is w25 and the code is
    // 'written'.
    for (int place = 0, at = 0; place < 40; ++place) {
        if (place == 9) continue;
        EXPECT_EQ(names[at], QStringLiteral("w%1").arg(39 - place, 2, 10, QChar('0')));
        EXPECT_EQ(codes[at], place == 7 || place == 21 ? "theirs" : place == 14 ? "written" : "mine") << place;
        ++at;
    }
}

TEST_F(SqlTest, ADynasetReadsItsRowsWhenVisitedAndCanBeChanged) {
    // True is Jet's spelling and has to be translated before the statement runs. It selects News
    // and news archive, in that order, so the first row is ids[1] and the second ids[2].
    auto rs = project.db().OpenRecordset(QStringLiteral("select * from Templates where IsExternal = True order by Name"));
    EXPECT_EQ(rs->Type(), dbOpenDynaset);
    // The name stays the text as it was given, not its translated form.
    EXPECT_EQ(rs->Name(), "select * from Templates where IsExternal = True order by Name");
    EXPECT_TRUE(rs->Updatable());
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Fields(QStringLiteral("name")).AsText(), "News");
    // setIndex and Seek are refused on a dynaset with 3251, even when the named index and the key
    // look plausible.
    EXPECT_EQ(errorOf([&] { rs->setIndex(QStringLiteral("IndexId")); }), 3251);
    EXPECT_EQ(errorOf([&] { rs->Seek(QStringLiteral("="), {1}); }), 3251);
    rs->Edit();
    rs->Fields(QStringLiteral("Code")).setValue(QStringLiteral("changed through the dynaset"));
    rs->Update();
    // Checks the value through the project helper rather than the recordset, so an edit that
    // merely sat in the recordset would fail here.
    EXPECT_EQ(project.stored(QStringLiteral("Templates"), ids[1], QStringLiteral("Code")),
              QVariant("changed through the dynaset"));
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).AsText(), "news archive");

    // Rows deleted by others raise 3167; rows added by others appear after Requery.
    auto other = Engine().CreateWorkspace(QStringLiteral("other"));
    auto otherDb = other->OpenDatabase(project.path());
    // ids[2] is news archive, the row rs stands on at this moment, so the next read meets a
    // current record that has gone.
    otherDb->Execute(QStringLiteral("DELETE FROM Templates WHERE Id = ?"), 0, {ids[2]});
    EXPECT_EQ(errorOf([&] { rs->Fields(QStringLiteral("Name")).Value(); }), 3167);
    otherDb->Execute(QStringLiteral("INSERT INTO Templates (Name, IsExternal) VALUES ('added', True)"));
    // Still 2, because the deleted row keeps its place and the inserted one has none yet. After
    // Requery the count is again 2 but for other rows, added and News, which is why the names at
    // both ends are checked as well.
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->MoveLast();
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).AsText(), "News");
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).AsText(), "added");

    // AddNew appends to the keyset.
    rs->AddNew();
    rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("through the dynaset"));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->MoveLast();
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).AsText(), "through the dynaset");
    otherDb->Close();
}

TEST_F(SqlTest, ALargeDynasetReadsTheRestOfItsKeysetWhenItIsNeeded) {
    // Enough rows that the keyset is not all read at open.
    constexpr int kRows = 1000;
    Database& db = project.db();
    // One transaction around the thousand inserts makes them a single commit; left alone, each
    // would be committed separately and the setup would be slow.
    Engine().BeginTrans();
    for (int i = 0; i < kRows; ++i)
        db.AddRow(QStringLiteral("Components"), {{QStringLiteral("Name"), QStringLiteral("c%1").arg(i, 4, 10, QLatin1Char('0'))}});
    Engine().CommitTrans();
    const QString sql = QStringLiteral("SELECT * FROM Components ORDER BY Name DESC");
    const auto nameAt = [](Recordset& rs) { return rs.Fields("Name").AsText(); };

    // A walk sees every row once, in the statement's order.
    auto walk = db.OpenRecordset(sql);
    // Asked straight after the open, before anything that needs the whole keyset. RowsRead is used
    // because RecordCount would answer with the full 1000 and say nothing about how much had been
    // read.
    EXPECT_FALSE(walk->AllRowsRead());
    EXPECT_LT(walk->RowsRead(), kRows);
    int seen = 0;
    // "z" sorts after every c name, so the first comparison passes. With each name strictly below
    // the one before, no row can come twice, and the final count of 1000 then proves that none was
    // skipped.
    QString previous = QStringLiteral("z");
    for (walk->MoveFirst(); !walk->Eof(); walk->MoveNext(), ++seen) {
        EXPECT_LT(nameAt(*walk), previous);
        previous = nameAt(*walk);
    }
    EXPECT_EQ(seen, kRows);
    EXPECT_TRUE(walk->AllRowsRead());

    // Counts, the last row, positions, searches and bookmarks beyond the rows read at open.
    struct Case { const char* what; std::function<QString(Recordset&)> step; QString expected; };
    const Case cases[] = {
        {"RecordCount", [](Recordset& rs) { return QString::number(rs.RecordCount()); }, QString::number(kRows)},
        {"MoveLast", [&](Recordset& rs) { rs.MoveLast(); return nameAt(rs); }, QStringLiteral("c0000")},
        {"AbsolutePosition", [&](Recordset& rs) { rs.setAbsolutePosition(kRows - 2); return nameAt(rs); }, QStringLiteral("c0001")},
        {"FindFirst", [&](Recordset& rs) { rs.FindFirst(QStringLiteral("Name = 'c0003'")); return nameAt(rs); }, QStringLiteral("c0003")},
        {"a bookmark of a clone", [&](Recordset& rs) {
             auto clone = rs.Clone();
             clone->MoveLast();
             rs.setBookmark(clone->bookmark());
             return nameAt(rs);
         }, QStringLiteral("c0000")},
    };
    // A fresh recordset for each case, since one that had already read its keyset to the end would
    // let the next case pass without testing anything.
    for (const Case& c : cases) {
        auto rs = db.OpenRecordset(sql);
        EXPECT_EQ(c.step(*rs), c.expected) << c.what;
    }

    // A row added here follows every row, the ones not read yet too.
    auto adding = db.OpenRecordset(sql);
    adding->AddNew();
    adding->Fields("Name").setValue(QStringLiteral("added here"));
    adding->Update();
    EXPECT_EQ(adding->RecordCount(), kRows + 1);
    adding->MoveLast();
    EXPECT_EQ(nameAt(*adding), "added here");

    // Rows another run adds or deletes after the open: added ones are left out until
    // Requery, deleted ones no longer come.
    auto other = Engine().CreateWorkspace(QStringLiteral("other"));
    auto otherDb = other->OpenDatabase(project.path());
    // Must be opened before the three statements that follow. In descending order c9999 would come
    // ahead of every row and 'a' behind every row, so the two inserts test both the part already
    // read and the part still to be read, while c0000 lies near the far end.
    auto late = db.OpenRecordset(sql);
    otherDb->Execute(QStringLiteral("INSERT INTO Components (Name) VALUES ('c9999')"));
    otherDb->Execute(QStringLiteral("INSERT INTO Components (Name) VALUES ('a')"));
    otherDb->Execute(QStringLiteral("DELETE FROM Components WHERE Name = 'c0000'"));
    EXPECT_EQ(late->RecordCount(), kRows);  // the row added here above counts, c0000 no longer
    late->MoveLast();
    EXPECT_EQ(nameAt(*late), "added here");
    late->MovePrevious();
    // "added here" is last and c0000 has dropped out between it and c0001, so one step back lands
    // on c0001.
    EXPECT_EQ(nameAt(*late), "c0001");
    late->MoveFirst();
    // c9999 would stand first if the insert had leaked into the open keyset.
    EXPECT_EQ(nameAt(*late), "c0999");
    late->Requery();
    // The 1001 rows at the open, plus the two inserted, less the one deleted, make 1002.
    EXPECT_EQ(late->RecordCount(), kRows + 2);
    otherDb->Close();
}

// A block of rows read at once gives each row as its fields would, whatever the order of the
// statement (a range of rowids or a list of them) and whatever the kind of the values stored,
// and leaves the current record where it was.
TEST_F(SqlTest, ABlockOfRowsGivesWhatTheFieldsGiveAndKeepsTheCurrentRecord) {
    Database& db = project.db();
    // The column types cover text, memo, floating point, two widths of integer, boolean, date and
    // binary, so each kind of field conversion is compared between the two ways of reading.
    db.Execute(QStringLiteral("CREATE TABLE Mixed (Id INTEGER PRIMARY KEY, T VARCHAR(50), M LONGTEXT, R REAL, "
                              "L INTEGER, S SMALLINT, B BOOLEAN, W DATETIME, X BLOB)"),
               dbSQLPassThrough);
    // The Ids leave gaps (4, and 6 to 39), so a block taken as a range of rowids cannot assume
    // that place and Id run together. Row 2 is all nulls, and row 3 offers values at odds with
    // their columns, such as text for a number and for a date. Row 5 has empty text, an empty blob
    // and the lowest 32-bit integer.
    db.Execute(QStringLiteral("INSERT INTO Mixed VALUES (1, 'text', 'memo', 1.5, 7, 3, -1, '2026-12-14 23:52:03', "
                              "x'00ff'), (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
                              "(3, 42, 2.5, 'x', 3.7, 9, 0, 'not a date', 'text in a blob'), "
                              "(5, '', '', 4, -2147483648, -1, 1, NULL, x''), (40, 'far', 'on', 0.25, 1, 1, 0, NULL, NULL)"),
               dbSQLPassThrough);
    const struct {
        const char* sql;
        int type;
    } cases[] = {
        {"SELECT * FROM Mixed", dbOpenDynaset},
        {"SELECT * FROM Mixed ORDER BY Id DESC", dbOpenDynaset},
        {"SELECT * FROM Mixed WHERE Id <> 2", dbOpenDynaset},
        {"SELECT R, T, Id FROM Mixed ORDER BY T", dbOpenDynaset},
        {"SELECT * FROM Mixed", dbOpenSnapshot},
        {"SELECT Id, T || '!' AS E, R * 2 AS F, L FROM Mixed", dbOpenDynaset},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        auto walk = db.OpenRecordset(sql, c.type);
        // The reference result, gathered one field at a time. Comparing against it, rather than
        // against written-out values, is what ties block reading to the conversions the fields
        // make.
        QList<QVariantList> expected;
        for (; !walk->Eof(); walk->MoveNext()) {
            QVariantList values;
            for (int f = 0; f < walk->FieldCount(); ++f) values << walk->Fields(f).Value();
            expected << values;
        }
        // A second recordset, so the block comes from one that has not been walked. Moving to the
        // second row gives a current record that differs from the default, which a block read
        // could disturb visibly.
        auto rs = db.OpenRecordset(sql, c.type);
        rs->Move(1);
        const QVariant current = rs->Fields(0).Value();
        // The second argument is an upper limit: asking for 64 rows gives the four or five there
        // are. The next two calls take a block from the middle and one that starts on the last row
        // and is cut short.
        EXPECT_EQ(rs->Rows(0, 64), expected) << c.sql;
        EXPECT_EQ(rs->Rows(2, 2), expected.mid(2, 2)) << c.sql;
        EXPECT_EQ(rs->Rows(int(expected.size()) - 1, 64), expected.mid(expected.size() - 1)) << c.sql;
        EXPECT_EQ(rs->AbsolutePosition(), 1) << c.sql;
        EXPECT_EQ(rs->Fields(0).Value(), current) << c.sql;
        // A start just past the last row raises 3001 instead of giving an empty list, and so does
        // a negative one.
        EXPECT_EQ(errorOf([&] { rs->Rows(int(expected.size()), 1); }), 3001) << c.sql;
        EXPECT_EQ(errorOf([&] { rs->Rows(-1, 1); }), 3001) << c.sql;
    }
}

// What others changed is read with the block, a row they deleted holds nulls, and an edit or a
// new record pending here stays pending while blocks are read.
TEST_F(SqlTest, ABlockSeesOthersChangesAndDeletionsAndKeepsAnEditPending) {
    Database& db = project.db();
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Id, Name FROM Templates ORDER BY Name"), dbOpenDynaset,
                               dbSeeChanges);
    // Shows a row as its name, or as "-" when its Id is null. An Id is not null in a live row, so
    // the dash marks a deleted one.
    const auto names = [](const QList<QVariantList>& rows) {
        QStringList seen;
        for (const QVariantList& row : rows) seen << (row.value(0).isNull() ? QStringLiteral("-") : row.value(1).toString());
        return seen;
    };
    ASSERT_EQ(names(rs->Rows(0, 4)), QStringList({"home", "News", "news archive", "O'Brien"}));
    // Changes come from two sides, a deletion by another process and an update by a second
    // workspace in this one. The block was already read once above, so the second read has to
    // notice both.
    lvtest::PeerProcess peer(project.path());
    ASSERT_TRUE(peer.sql(QStringLiteral("DELETE FROM Templates WHERE Name = 'News'")).startsWith("ok"));
    auto other = Engine().CreateWorkspace(QStringLiteral("other"));
    auto otherDb = other->OpenDatabase(project.path());
    otherDb->Execute(QStringLiteral("UPDATE Templates SET Name = 'changed' WHERE Name = 'home'"));
    const QList<QVariantList> rows = rs->Rows(0, 4);
    EXPECT_EQ(names(rows), QStringList({"changed", "-", "news archive", "O'Brien"}));
    // QVariantList(2) is a list of two null values: the deleted row keeps its place and its full
    // width, so the rows after it are not shifted.
    EXPECT_EQ(rows[1], QVariantList(2));
    otherDb->Close();

    rs->MoveLast();
    rs->Edit();
    rs->Fields("Name").setValue(QStringLiteral("edited"));
    // The block shows O'Brien, the stored name, and not the pending "edited". Four rows were asked
    // for from place 2 but only two remain.
    EXPECT_EQ(names(rs->Rows(2, 4)), QStringList({"news archive", "O'Brien"}));
    EXPECT_EQ(rs->EditMode(), dbEditInProgress);
    rs->Update();
    // The renamed row stays at place 3, although "edited" would now sort before "news archive":
    // the keyset is not sorted again by an update.
    EXPECT_EQ(names(rs->Rows(3, 1)), QStringList({"edited"}));

    rs->AddNew();
    rs->Fields("Name").setValue(QStringLiteral("added"));
    // The pending new record is not among the rows. The 4 includes the place of the deleted News;
    // after Update the new row follows as place 4.
    EXPECT_EQ(rs->Rows(0, 64).size(), 4);
    EXPECT_EQ(rs->EditMode(), dbEditAdd);
    rs->Update();
    EXPECT_EQ(names(rs->Rows(3, 64)), QStringList({"edited", "added"}));
    rs->setBookmark(rs->LastModified());
    EXPECT_EQ(rs->Fields("Name").AsText(), "added");
}

TEST_F(SqlTest, ParametersAreBoundNeverPasted) {
    // The parameter carries an apostrophe that would end a pasted literal early. It is also in
    // lower case, so finding O'Brien shows that the comparison ignores case for bound values too.
    // The alias becomes the field's name.
    auto rs = project.db().OpenRecordset(QStringLiteral("select Id, Name as Title from Templates where Name = ?"),
                                         dbOpenDynaset, 0, {QStringLiteral("o'brien")});
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("Title")).AsText(), "O'Brien");
    EXPECT_EQ(rs->Fields(QStringLiteral("Id")).AsLong(), ids[3]);
    project.db().Execute(QStringLiteral("UPDATE Templates SET Description = ? WHERE Name = ?"), 0,
                         {QStringLiteral("x'); DROP TABLE Templates; --"), QStringLiteral("home")});
    EXPECT_EQ(project.db().RecordsAffected(), 1);
    // The text comes back character for character, and reading it from Templates at all shows that
    // the table is still there.
    EXPECT_EQ(project.stored(QStringLiteral("Templates"), ids[0], QStringLiteral("Description")),
              QVariant("x'); DROP TABLE Templates; --"));
}

TEST_F(SqlTest, ARepeatedStatementBindsEachRunAnewAcrossLayoutChanges) {
    Database& db = project.db();
    // The same text is run again and again below, so a prepared statement may be reused. Values
    // left over from an earlier run would then show up in the wrong row.
    const QString rename = QStringLiteral("UPDATE Templates SET Description = ? WHERE Id = ?");
    const auto described = [&](int i) { return project.stored(QStringLiteral("Templates"), ids[i], QStringLiteral("Description")); };
    db.Execute(rename, 0, {QStringLiteral("first"), ids[0]});
    db.Execute(rename, 0, {QStringLiteral("second"), ids[1]});
    EXPECT_EQ(described(0), QVariant("first"));
    EXPECT_EQ(described(1), QVariant("second"));
    // Counts the last run alone, not the two together.
    EXPECT_EQ(db.RecordsAffected(), 1);
    // A run that matches no row changes none.
    db.Execute(rename, 0, {QStringLiteral("nobody"), -1});
    EXPECT_EQ(db.RecordsAffected(), 0);
    // Changes the layout of the table the repeated statement writes to; the next run has to work
    // regardless.
    db.Execute(QStringLiteral("ALTER TABLE Templates ADD COLUMN Extra TEXT"));
    db.Execute(rename, 0, {QStringLiteral("third"), ids[0]});
    EXPECT_EQ(described(0), QVariant("third"));
    db.Execute(QStringLiteral("CREATE TABLE Scratch (Id INTEGER PRIMARY KEY, Note TEXT)"));
    const QString note = QStringLiteral("INSERT INTO Scratch (Note) VALUES (?)");
    // This first run must succeed, so that the second one repeats a known statement against a
    // table that has since been dropped. It then fails with 3078, the number a missing table gives
    // elsewhere.
    db.Execute(note, 0, {QStringLiteral("kept")});
    db.Execute(QStringLiteral("DROP TABLE Scratch"));
    EXPECT_EQ(errorOf([&] { db.Execute(note, 0, {QStringLiteral("gone")}); }), 3078);
}

TEST_F(SqlTest, AddRowTakesValuesAsAFieldWouldAndGivesTheNextCounter) {
    Database& db = project.db();
    const QString templates = QStringLiteral("Templates");
    // A cancelled AddNew has used a counter: the added row goes past it, as AddNew would.
    auto rs = project.table(templates);
    rs->AddNew();
    const int taken = rs->Fields(QStringLiteral("Id")).AsLong();
    rs->CancelUpdate();
    // FolderId is given as text and IsExternal as a bool to check the conversion: they are stored
    // as the 32-bit number 12 and as true.
    const qint64 id = db.AddRow(templates, {{QStringLiteral("Name"), QStringLiteral("added")},
                                            {QStringLiteral("FolderId"), QStringLiteral("12")},
                                            {QStringLiteral("IsExternal"), true}});
    // The cancelled record took the number in taken and it is not handed out again, so the added
    // row gets the next one.
    EXPECT_EQ(id, taken + 1);
    EXPECT_EQ(project.stored(templates, int(id), QStringLiteral("FolderId")), QVariant(qint32(12)));
    EXPECT_EQ(project.stored(templates, int(id), QStringLiteral("IsExternal")), QVariant(true));
    // Columns left out take their defaults; the next row with other columns gets its own statement.
    EXPECT_EQ(db.AddRow(templates, {{QStringLiteral("Name"), QStringLiteral("second")}}), id + 1);
    EXPECT_EQ(project.stored(templates, int(id) + 1, QStringLiteral("UseDefaultExtension")), QVariant(true));

    // The values are a vector of pairs because AddRow takes its columns that way. Each case should
    // be refused with its number before a row is written.
    struct Case { const char* what; const char* table; std::vector<std::pair<QString, QVariant>> values; int number; };
    const Case cases[] = {
        {"text longer than its size", "Resources", {{QStringLiteral("Name"), QStringLiteral("logo")}, {QStringLiteral("Type"), QString(11, u'x')}}, 3163},
        {"the counter", "Templates", {{QStringLiteral("Name"), QStringLiteral("x")}, {QStringLiteral("Id"), 99}}, 3164},
        {"a number that does not convert", "Templates", {{QStringLiteral("Name"), QStringLiteral("x")}, {QStringLiteral("FolderId"), QStringLiteral("x")}}, 3421},
        {"a field that does not exist", "Templates", {{QStringLiteral("Nowhere"), 1}}, 3265},
        {"a table that does not exist", "Nowhere", {{QStringLiteral("Name"), QStringLiteral("x")}}, 3265},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { db.AddRow(QString::fromUtf8(c.table), c.values); }), c.number) << c.what;
    // The four fixture rows and the two successful adds make 6; a refused row that had been stored
    // after all would raise this.
    EXPECT_EQ(project.table(templates)->RecordCount(), ids.size() + 2);
}

TEST_F(SqlTest, SnapshotsAndExpressionsAreReadOnlyCopies) {
    auto count = project.db().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Templates where IsExternal=True"));
    EXPECT_FALSE(count->Updatable());
    // The count arrives as a 32-bit integer, and the type is part of what is checked.
    EXPECT_EQ(count->Fields(0).Value(), QVariant(qint32(2)));
    EXPECT_EQ(errorOf([&] { count->Edit(); }), 3027);

    auto snapshot = project.db().OpenRecordset(QStringLiteral("Templates"), dbOpenSnapshot);
    EXPECT_EQ(snapshot->Type(), dbOpenSnapshot);
    EXPECT_FALSE(snapshot->Updatable());
    project.db().Execute(QStringLiteral("UPDATE Templates SET Name = 'renamed' WHERE Id = ?"), 0, {ids[0]});
    EXPECT_EQ(snapshot->Fields(QStringLiteral("Name")).AsText(), "home");  // a copy
    EXPECT_EQ(snapshot->Fields(QStringLiteral("IsExternal")).Value(), QVariant(false));
    // The clone is used after its source has been closed, so it must not depend on the source
    // staying open.
    auto clone = snapshot->Clone();
    snapshot->Close();
    clone->MoveLast();
    EXPECT_EQ(clone->Fields(QStringLiteral("Name")).AsText(), "O'Brien");
    clone->Close();

    // The statement draws on two tables, and its result is not updatable. The next recordset could
    // be edited by its statement alone and is read-only purely through the dbReadOnly option.
    auto joined = project.db().OpenRecordset(
        QStringLiteral("SELECT t.Name, c.Name AS Component FROM Templates t, Components c"));
    EXPECT_FALSE(joined->Updatable());
    auto readOnly = project.db().OpenRecordset(QStringLiteral("SELECT * FROM Templates"), dbOpenDynaset, dbReadOnly);
    EXPECT_EQ(errorOf([&] { readOnly->AddNew(); }), 3027);
}

TEST_F(SqlTest, AForwardOnlyRecordsetIsACopyReadAtOpenThatMovesOnOnly) {
    Database& db = project.db();
    const QString sql = QStringLiteral("SELECT Name, Type FROM Templates WHERE Type <> ? ORDER BY Name");
    // The parameter 1 leaves out News, so home, news archive and O'Brien remain.
    auto rs = db.OpenRecordset(sql, dbOpenForwardOnly, dbSQLPassThrough, {1});
    EXPECT_EQ(rs->Type(), dbOpenForwardOnly);
    EXPECT_FALSE(rs->Updatable());
    // A copy: a change another process commits after the open is not seen, and the open
    // holds no lock on the file, so that process writes at once.
    lvtest::PeerProcess peer(project.path());
    ASSERT_TRUE(peer.sql(QStringLiteral("UPDATE Templates SET Name = 'changed' WHERE Name = 'home'")).startsWith("ok"));
    QStringList seen;
    for (; !rs->Eof(); rs->MoveNext()) seen << rs->Fields("Name").AsText() + QLatin1Char('=') + rs->Fields("Type").AsText();
    // The first entry is still home although the other process has renamed it by now.
    EXPECT_EQ(seen, QStringList({"home=0", "news archive=0", "O'Brien=2"}));
    EXPECT_EQ(rs->RecordCount(), 3);

    struct Case { const char* what; std::function<void(Recordset&)> step; int number; };
    const Case cases[] = {
        {"MoveFirst", [](Recordset& r) { r.MoveFirst(); }, 3251},
        {"MovePrevious", [](Recordset& r) { r.MovePrevious(); }, 3251},
        {"MoveLast", [](Recordset& r) { r.MoveLast(); }, 3251},
        {"Move back", [](Recordset& r) { r.Move(-1); }, 3251},
        {"a bookmark", [](Recordset& r) { r.setBookmark(r.bookmark()); }, 3251},
        {"Clone", [](Recordset& r) { r.Clone(); }, 3251},
        {"FindFirst", [](Recordset& r) { r.FindFirst(QStringLiteral("Type = 2")); }, 3251},
        {"Edit", [](Recordset& r) { r.Edit(); }, 3027},
        {"AddNew", [](Recordset& r) { r.AddNew(); }, 3027},
    };
    for (const Case& c : cases) {
        // Opened anew for each step so that every one starts on the first row and no earlier
        // failure can influence it.
        auto fresh = db.OpenRecordset(sql, dbOpenForwardOnly, dbSQLPassThrough, {1});
        EXPECT_EQ(errorOf([&] { c.step(*fresh); }), c.number) << c.what;
    }
    // The same text again, with another parameter and after the other process's change.
    auto again = db.OpenRecordset(sql, dbOpenForwardOnly, dbSQLPassThrough, {0});
    seen.clear();
    for (; !again->Eof(); again->Move(1)) seen << again->Fields("Name").AsText();
    EXPECT_EQ(seen, QStringList({"News", "O'Brien"}));
    // No row has type -1, so despite the variable's name all four rows qualify. The count is
    // complete straight after the open, with no walk needed.
    auto none = db.OpenRecordset(sql, dbOpenForwardOnly, dbSQLPassThrough, {-1});
    EXPECT_EQ(none->RecordCount(), 4);
    // An empty result is at both ends at once, so a loop that tests Eof first does not enter.
    auto empty = db.OpenRecordset(QStringLiteral("SELECT Name FROM Templates WHERE 0"), dbOpenForwardOnly);
    EXPECT_TRUE(empty->Eof() && empty->Bof());
}

TEST_F(SqlTest, FindFirstAndFindNextWalkTheMatchesInKeysetOrder) {
    // Without regard to case the descending order is O'Brien, news archive, News, home, so the
    // first match for news* is news archive at place 1.
    auto rs = project.db().OpenRecordset(QStringLiteral("SELECT * FROM Templates ORDER BY Name DESC"));
    rs->FindFirst(QStringLiteral("Name LIKE 'news*'"));
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).AsText(), "news archive");
    rs->FindNext(QStringLiteral("Name LIKE 'news*'"));
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).AsText(), "News");
    rs->FindNext(QStringLiteral("Name LIKE 'news*'"));
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).AsText(), "News");  // the position is kept
    // O'Brien lies before the current News, so this passes only if FindFirst searches from the
    // beginning rather than from the current record.
    rs->FindFirst(QStringLiteral("Type = ?"), {2});
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).AsText(), "O'Brien");
    // A syntax error in the criteria has its own number, 3077, apart from the 3075 that a
    // malformed statement gives.
    EXPECT_EQ(errorOf([&] { rs->FindFirst(QStringLiteral("Name = = 1")); }), 3077);
}

TEST_F(SqlTest, StatementsThatCannotRunRaiseTheirNumber) {
    Database& db = project.db();
    struct Case { const char* what; std::function<void()> step; int number; };
    // The steps are closures because some go through Execute and others through OpenRecordset. The
    // numbers tell causes apart: a missing table is 3078 and a missing column 3061.
    const Case cases[] = {
        {"a select through Execute", [&] { db.Execute(QStringLiteral("SELECT * FROM Templates")); }, 3065},
        {"a second statement", [&] { db.Execute(QStringLiteral("DELETE FROM Templates; DROP TABLE Components")); }, 3142},
        {"an action statement as a recordset", [&] { db.OpenRecordset(QStringLiteral("DELETE FROM Templates")); }, 3219},
        {"a missing table", [&] { db.OpenRecordset(QStringLiteral("SELECT * FROM Missing")); }, 3078},
        {"a missing column", [&] { db.OpenRecordset(QStringLiteral("SELECT Missing FROM Templates")); }, 3061},
        {"an unknown function", [&] { db.OpenRecordset(QStringLiteral("SELECT Frobnicate(Name) FROM Templates")); }, 3085},
        {"a syntax error", [&] { db.OpenRecordset(QStringLiteral("SELECT FROM WHERE")); }, 3075},
        {"an owner-qualified name", [&] { db.OpenRecordset(QStringLiteral("SELECT * FROM dbo.MyTable")); }, 3024},
        {"table type on SQL", [&] { db.OpenRecordset(QStringLiteral("SELECT * FROM Templates"), dbOpenTable); }, 3219},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.step), c.number) << c.what;
    // The front of the error list must belong to the last case run, the table type on SQL, so this
    // depends on the order of the cases above.
    EXPECT_EQ(Engine().Errors().front().number(), 3219);
}

TEST_F(SqlTest, JetFunctionsAndCaseBlindComparisons) {
    struct Case { const char* expression; QVariant value; };
    // Lengths and positions count characters: école is 5 long although its é takes two bytes in
    // UTF-8. InStr counts from 1 and ignores case, so after the six characters of "Hello " the
    // match is at 7.
    const Case cases[] = {
        {"Nz(NULL, 'x')", "x"}, {"Len('école')", 5},      {"Left('abcdef', 2)", "ab"}, {"Right('abcdef', 2)", "ef"},
        {"Mid('abcdef', 2, 3)", "bcd"}, {"UCase('école')", "ÉCOLE"}, {"LCase('ÉCOLE')", "école"},
        {"InStr('Hello World', 'world')", 7}, {"'ÉCOLE' = 'école' COLLATE LVNOCASE", 1}, {"IIf(1 > 2, 'a', 'b')", "b"},
    };
    for (const Case& c : cases) {
        auto rs = project.db().OpenRecordset(QStringLiteral("SELECT ") + QString::fromUtf8(c.expression), dbOpenSnapshot);
        // Both sides are compared as text, so the width of the integer a function returns does not
        // matter here.
        EXPECT_EQ(rs->Fields(0).Value().toString(), c.value.toString()) << c.expression;
    }
    // No collation is named in this statement, yet NEWS finds News: the column itself compares
    // without regard to case. The count of 1 shows that it is still equality, since news archive
    // does not match.
    auto rs = project.db().OpenRecordset(QStringLiteral("SELECT Name FROM Templates WHERE Name = 'NEWS'"));
    EXPECT_EQ(rs->RecordCount(), 1);
}

// The answer is a filter's: 0 means the text does not hold the needle, while 1 means it might and
// a closer look is needed. A wrong 1 costs time, but a wrong 0 would lose a match.
TEST_F(SqlTest, MayHoldFoldedNeverTurnsAwayATextThatHoldsTheNeedle) {
    struct Case {
        QVariant text;
        const char* needle;
        int mayHold;
        // Left at 0 the needle may sit inside a longer name, as PAGE1 does in Page12; at 1 such a
        // place does not count.
        int whole = 0;
    };
    // In the long texts the lengths are chosen by position. After 30 letters Comp3 fills offsets
    // 30 to 34 and so straddles the edge at 32, and 61 letters with COMP end one character before
    // a match would be complete. The repeated text holds forty near misses, which must not hide
    // the single real match after them.
    const Case cases[] = {
        {"a {{Comp3 x}}", "comp3", 1}, {"xx COMP3", "Comp3", 1}, {"comp", "comp3", 0}, {"Page1", "page12", 0},
        {"Page12", "PAGE1", 1}, {"aaaab", "aab", 1}, {"ab", "abc", 0}, {"", "x", 0}, {QVariant(), "x", 0},
        {"anything", "", 1},
        // Letters that fold to "s" and "k" let the text through for a needle with them.
        {"\u017Fhop", "Shop", 1}, {"\u017Fhop", "Home", 0}, {"\u212Aey", "key", 1},
        // A needle beyond ASCII is looked at closer, whatever the text.
        {"abc", "\u00DC", 1}, {"\u00E9cole", "\u00C9COLE", 1},
        // Whole: not run on into more of a name, on a side where the needle ends in one.
        {"{{Comp30}} xComp3 Comp3_ \u00E9Comp3", "comp3", 0, 1}, {"{{COMP3 a}}", "comp3", 1, 1},
        {"Template='comp3'", "Comp3", 1, 1}, {"a Comp3", "Comp3", 1, 1}, {"Comp3-x", "Comp3", 1, 1},
        {"xx+b", "+b", 1, 1}, {"x+bb", "+b", 0, 1},
        // Long texts, taken 16 or 32 bytes at a time: a match in the first block, across the
        // blocks' edges, at the very end, cut off by the end, and places turned away whole.
        {QString(200, u'x') + " COMP3", "comp3", 1, 1}, {QString(200, u'x') + "COMP3", "comp3", 0, 1},
        {QString(30, u'x') + "Comp3" + QString(90, u'x'), "comp3", 1},
        {QString(29, u'x') + " Comp3 " + QString(90, u'x'), "comp3", 1, 1},
        {QString(61, u'x') + "COMP", "comp3", 0}, {"Comp3" + QString(120, u'x'), "comp3", 1},
        {QString("xComp3 Comp30 ").repeated(20), "comp3", 0, 1},
        {QString("xComp3 Comp30 ").repeated(20) + "{{Comp3}}", "comp3", 1, 1},
        {QString(100, u'y') + "\u017Fhop", "shop", 1},
    };
    for (const Case& c : cases) {
        // All three arguments are bound, so null text, braces and apostrophes reach the function
        // as they stand.
        auto rs = project.db().OpenRecordset(QStringLiteral("SELECT MayHoldFolded(?, ?, ?)"), dbOpenSnapshot,
                                             dbSQLPassThrough, {c.text, QString::fromUtf8(c.needle), c.whole});
        EXPECT_EQ(rs->Fields(0).Value().toInt(), c.mayHold) << c.text.toString().toStdString() << " / " << c.needle;
    }
}

}  // namespace
