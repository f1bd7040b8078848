// Table recordsets over a project file: fields, seeks, moves, bookmarks, clones, changes,
// round trips of every stored kind, and the errors with their numbers.
#include "support/ErrorOf.h"
#include "DaoProjectFile.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <sqlite3.h>
#include <functional>

using namespace dao;

namespace {

using lvtest::errorOf;

// Raises 3021 when there is no current row, and the tests use it to show just that.
QString nameOf(Recordset& rs) { return rs.Fields(QStringLiteral("Name")).AsText(); }

// Five templates, added so that rowid order and name order differ. By rowid they are école, Alpha,
// beta, Gamma, delta, which is also the order of ids; by IndexName they are Alpha, beta, delta,
// Gamma, école. The row a test lands on therefore tells which order the recordset follows.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"école", "Alpha", "beta", "Gamma", "delta"})
            ids << project.addRow(QStringLiteral("Templates"), {{QStringLiteral("Name"), QString::fromUtf8(name)}});
    }
    lvtest::DaoProjectFile project;
    QList<int> ids;
};

TEST_F(RecordsetTest, FieldsByNameIgnoreCaseAndDescribeTheirColumns) {
    auto rs = project.table(QStringLiteral("Templates"));
    EXPECT_EQ(rs->Name(), "Templates");
    // Addresses are compared: both spellings must give the same Field object, not two alike.
    EXPECT_EQ(&rs->Fields(QStringLiteral("Filename")), &rs->Fields(QStringLiteral("FileName")));
    EXPECT_EQ(&rs->Fields(QStringLiteral("ID")), &rs->Fields(0));
    // With 28 columns the valid positions are 0 to 27, so 28 below is the first one refused.
    EXPECT_EQ(rs->FieldCount(), 28);
    EXPECT_EQ(errorOf([&] { rs->Fields(QStringLiteral("NoSuchField")); }), 3265);
    EXPECT_EQ(errorOf([&] { rs->Fields(28); }), 3265);

    struct Case { const char* field; int type; int size; qint32 attributes; };
    // Types and sizes come from the declared column types: VARCHAR(50) gives a text of size 50,
    // LONGTEXT a memo of size 0, SMALLINT an integer of 2 bytes.
    const Case cases[] = {
        {"Id", dbLong, 4, dbAutoIncrField | dbFixedField}, {"Name", dbText, 255, 0},
        {"Code", dbMemo, 0, 0},                            {"RemoveTabCrLf", dbBoolean, 1, dbFixedField},
        {"LastGenerated", dbDate, 8, dbFixedField},        {"DefaultSyntax", dbInteger, 2, dbFixedField},
        {"Extension", dbText, 50, 0},
    };
    for (const Case& c : cases) {
        const Field& f = rs->Fields(QString::fromUtf8(c.field));
        EXPECT_EQ(f.Type(), c.type) << c.field;
        EXPECT_EQ(f.Size(), c.size) << c.field;
        EXPECT_EQ(f.Attributes(), c.attributes) << c.field;
    }
    auto res = project.table(QStringLiteral("Resources"));
    EXPECT_EQ(res->Fields(QStringLiteral("Blob")).Type(), dbLongBinary);
    // Required follows from NOT NULL, and the ban on empty text from the CHECK on the name. The
    // Templates name has neither.
    EXPECT_TRUE(res->Fields(QStringLiteral("Name")).Required());
    EXPECT_FALSE(res->Fields(QStringLiteral("Name")).AllowZeroLength());
    EXPECT_TRUE(rs->Fields(QStringLiteral("Name")).AllowZeroLength());
}

TEST_F(RecordsetTest, SeekFollowsTheIndexOrderAndIgnoresCase) {
    auto rs = project.table(QStringLiteral("Templates"), QStringLiteral("IndexName"));
    struct Case { const char* op; const char* key; const char* found; };
    // A key longer than the field can hold is in no row, and is still ordered among them.
    const std::string tooLong(300, 'b');
    // The index order is Alpha, beta, delta, Gamma, école. So ">=" with "b" lands on beta, ">"
    // with "gamma" skips Gamma and finds école, and "<" with "alpha" finds nothing, as Alpha
    // equals the key when case is ignored. The key of 300 times "b" sorts before "beta", because
    // "b" comes before "e" at the second letter.
    const Case cases[] = {
        {"=", "ÉCOLE", "école"}, {"=", "BETA", "beta"}, {">=", "b", "beta"}, {">", "beta", "delta"},
        {"<", "beta", "Alpha"},  {"<=", "beta", "beta"}, {">", "gamma", "école"}, {"=", "zeta", nullptr},
        {"<", "alpha", nullptr}, {"=", tooLong.c_str(), nullptr}, {">=", tooLong.c_str(), "beta"},
    };
    for (const Case& c : cases) {
        rs->Seek(QString::fromUtf8(c.op), {QString::fromUtf8(c.key)});
        if (!c.found) {
            EXPECT_TRUE(rs->NoMatch()) << c.op << c.key;
            // A failed seek leaves no current row, not the row of the seek before.
            EXPECT_EQ(errorOf([&] { nameOf(*rs); }), 3021);
        } else {
            ASSERT_FALSE(rs->NoMatch()) << c.op << c.key;
            EXPECT_EQ(nameOf(*rs), QString::fromUtf8(c.found)) << c.op << c.key;
        }
    }
    // A Null key matches no row here and raises no error.
    rs->Seek(QStringLiteral("="), {QVariant()});
    EXPECT_TRUE(rs->NoMatch());

    rs->setIndex(QStringLiteral("IndexId"));
    rs->Seek(QStringLiteral("="), {ids[2]});
    EXPECT_EQ(nameOf(*rs), "beta");
    // An unknown index raises 3800; having no index at all is allowed, but then Seek has no order
    // to search and raises 3019.
    EXPECT_EQ(errorOf([&] { rs->setIndex(QStringLiteral("IndexMissing")); }), 3800);
    rs->setIndex(QString());
    EXPECT_EQ(errorOf([&] { rs->Seek(QStringLiteral("="), {1}); }), 3019);
}

TEST_F(RecordsetTest, SeekWithAPrefixOfATwoColumnKey) {
    // The five templates of SetUp are in folder 0 by the column's default, so the new row in
    // folder 7 comes after all of them in this index.
    project.db().Execute(
        QStringLiteral("CREATE INDEX \"Templates.IndexFolderName\" ON \"Templates\" (\"FolderId\", \"Name\")"),
        dbSQLPassThrough);
    const int inFolder = project.addRow(QStringLiteral("Templates"),
                                        {{QStringLiteral("Name"), QStringLiteral("aaa")}, {QStringLiteral("FolderId"), 7}});
    auto rs = project.table(QStringLiteral("Templates"), QStringLiteral("IndexFolderName"));
    // One value for a key of two columns is compared with FolderId alone.
    rs->Seek(QStringLiteral("="), {7});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields(QStringLiteral("Id")).AsLong(), inFolder);
    rs->Seek(QStringLiteral("="), {0, QStringLiteral("GAMMA")});
    EXPECT_EQ(nameOf(*rs), "Gamma");
    rs->Seek(QStringLiteral(">"), {0, QStringLiteral("gamma")});
    EXPECT_EQ(nameOf(*rs), "école");
    // école is the last name in folder 0, so the next entry is aaa in folder 7, although "aaa"
    // sorts before "école": the folder is compared first.
    rs->Seek(QStringLiteral(">"), {0, QStringLiteral("école")});
    EXPECT_EQ(nameOf(*rs), "aaa");
}

TEST_F(RecordsetTest, MovesWalkTheIndexAndStopAtBothEnds) {
    auto rs = project.table(QStringLiteral("Templates"), QStringLiteral("IndexName"));
    QStringList order;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) order << nameOf(*rs);
    EXPECT_EQ(order, QStringList({"Alpha", "beta", "delta", "Gamma", "école"}));
    // The loop ended past the last row. A further step forward is an error there, while a step
    // back returns to the last row.
    EXPECT_EQ(errorOf([&] { rs->MoveNext(); }), 3021);
    rs->MovePrevious();
    EXPECT_EQ(nameOf(*rs), "école");
    rs->MoveFirst();
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(errorOf([&] { rs->MovePrevious(); }), 3021);
    rs->MoveLast();
    // Positions count from 0, so the last of five rows is at 4, and two steps back reach delta at
    // 2.
    EXPECT_EQ(rs->AbsolutePosition(), 4);
    rs->Move(-2);
    EXPECT_EQ(nameOf(*rs), "delta");
    rs->setAbsolutePosition(1);
    EXPECT_EQ(nameOf(*rs), "beta");
    // Position 5 equals the row count and is thus the first one out of range.
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(5); }), 3001);
    EXPECT_EQ(rs->RecordCount(), 5);

    // A block of rows by place, in index order: the walk to them ends after them.
    const auto names = [](const QList<QVariantList>& rows) {
        QStringList seen;
        // Value 1 of a row is its Name, the second column of the table.
        for (const QVariantList& row : rows) seen << row.value(1).toString();
        return seen;
    };
    // Takes the rows at positions 2 and 3 and leaves the recordset on position 4, which is école.
    EXPECT_EQ(names(rs->Rows(2, 2)), QStringList({"delta", "Gamma"}));
    EXPECT_EQ(nameOf(*rs), "école");
    // Asking for more rows than are left gives those that exist, here two, and ends at Eof. Only a
    // start beyond the last row is an error.
    EXPECT_EQ(names(rs->Rows(3, 64)), QStringList({"Gamma", "école"}));
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(errorOf([&] { rs->Rows(5, 1); }), 3001);

    // Without an index: rowid order.
    rs->setIndex(QString());
    // Changing the index moved the recordset from Eof to the first row of the new order; no move
    // was made in between.
    EXPECT_EQ(nameOf(*rs), "école");
    rs->MoveLast();
    EXPECT_EQ(nameOf(*rs), "delta");

    // An empty table is at both ends at once, and even MoveFirst and MoveLast raise 3021.
    auto empty = project.table(QStringLiteral("Components"));
    EXPECT_TRUE(empty->Bof());
    EXPECT_TRUE(empty->Eof());
    EXPECT_EQ(errorOf([&] { empty->MoveFirst(); }), 3021);
    EXPECT_EQ(errorOf([&] { empty->MoveLast(); }), 3021);
    EXPECT_EQ(empty->AbsolutePosition(), -1);
}

TEST_F(RecordsetTest, AWalkTakesTheCounterFromTheRowidOnlyWhereItIsTheRowid) {
    // Past the first rows a walk reads only the fields read so far, and the counter, where it
    // is the rowid under its own name, is not read again; a key declared descending is a
    // column of its own, which keeps its values.
    auto& db = *project.database();
    // In SQLite a column declared INTEGER PRIMARY KEY is the rowid, but with DESC added it is not.
    // The rows here have rowids from 1 upwards while Id runs down from 1000, so a walk that took
    // the rowid for the Id would give 1 in place of 1000.
    db.Execute(QStringLiteral("CREATE TABLE Numbered (Id INTEGER PRIMARY KEY DESC, Name TEXT)"), dbSQLPassThrough);
    QList<int> numbered;
    for (int i = 0; i < 30; ++i) {
        ids << project.addRow(QStringLiteral("Templates"), {{QStringLiteral("Name"), QStringLiteral("t%1").arg(i)}});
        numbered << 1000 - i;
        db.Execute(QStringLiteral("INSERT INTO Numbered (Id, Name) VALUES (?, ?)"), dbSQLPassThrough,
                   {numbered.back(), QStringLiteral("n%1").arg(i)});
    }
    const std::pair<const char*, QList<int>> cases[] = {{"Templates", ids}, {"Numbered", numbered}};
    for (const auto& [table, expected] : cases) {
        // No index, so both tables are walked in rowid order, the order of the inserts and of the
        // expected lists.
        auto rs = project.table(QString::fromLatin1(table), QString());
        QList<int> walked;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            // The value is not needed; the read makes Name one of the fields that the walk has
            // used.
            nameOf(*rs);
            walked << rs->Fields(QStringLiteral("Id")).AsLong();
        }
        EXPECT_EQ(walked, expected) << table;
    }
}

TEST_F(RecordsetTest, BookmarksHoldAcrossClonesWhichStartWithoutAnIndex) {
    auto rs = project.table(QStringLiteral("Templates"), QStringLiteral("IndexName"));
    rs->Seek(QStringLiteral("="), {QStringLiteral("delta")});
    const Bookmark mark = rs->bookmark();
    auto clone = rs->Clone();
    EXPECT_EQ(clone->Index(), QString());
    EXPECT_EQ(errorOf([&] { clone->Seek(QStringLiteral("="), {QStringLiteral("beta")}); }), 3019);
    // A clone has no current row until it is given a bookmark or moved.
    EXPECT_EQ(errorOf([&] { nameOf(*clone); }), 3021);
    clone->setBookmark(mark);
    EXPECT_EQ(nameOf(*clone), "delta");
    clone->setIndex(QStringLiteral("IndexName"));
    clone->Seek(QStringLiteral("="), {QStringLiteral("alpha")});
    EXPECT_EQ(nameOf(*clone), "Alpha");
    EXPECT_EQ(nameOf(*rs), "delta");  // the original kept its place
    rs->Delete();
    // The bookmark came from the other recordset, yet the clone too finds its row deleted.
    EXPECT_EQ(errorOf([&] { clone->setBookmark(mark); }), 3167);
}

TEST_F(RecordsetTest, AddNewGivesTheIdAtOnceAndReturnsToThePreviousRow) {
    auto rs = project.table(QStringLiteral("Templates"), QStringLiteral("IndexName"));
    rs->Seek(QStringLiteral("="), {QStringLiteral("beta")});
    rs->AddNew();
    EXPECT_EQ(rs->EditMode(), dbEditAdd);
    const int id = rs->Fields(QStringLiteral("Id")).AsLong();
    // SetUp added the last row of the table, so the next counter is one above its Id.
    EXPECT_EQ(id, ids.last() + 1);
    // The column's default of -1 already shows in the pending row and reads as true; Name has no
    // default and reads as Null.
    EXPECT_EQ(rs->Fields(QStringLiteral("UseDefaultExtension")).Value(), QVariant(true));
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).Value(), QVariant());
    rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("Template%1").arg(id));
    rs->Update();
    EXPECT_EQ(rs->EditMode(), dbEditNone);
    // Update returns to the row that was current before AddNew. The new row is reached only
    // through LastModified.
    EXPECT_EQ(nameOf(*rs), "beta");
    rs->setBookmark(rs->LastModified());
    EXPECT_EQ(nameOf(*rs), QStringLiteral("Template%1").arg(id));

    // A cancelled add leaves a gap: counters are never reused.
    rs->AddNew();
    const int cancelled = rs->Fields(QStringLiteral("Id")).AsLong();
    rs->CancelUpdate();
    rs->AddNew();
    EXPECT_EQ(rs->Fields(QStringLiteral("Id")).AsLong(), cancelled + 1);
    rs->CancelUpdate();
    EXPECT_EQ(project.stored(QStringLiteral("Templates"), cancelled, QStringLiteral("Name")), QVariant("<no row>"));
}

TEST_F(RecordsetTest, DeleteThenMoveNextGoesToTheFollowingRow) {
    auto rs = project.table(QStringLiteral("Templates"), QStringLiteral("IndexName"));
    rs->Seek(QStringLiteral("="), {QStringLiteral("beta")});
    rs->Delete();
    // The deleted row keeps the recordset's place but can be neither read nor edited. MoveNext
    // goes on from that place, so delta is not skipped.
    EXPECT_EQ(errorOf([&] { nameOf(*rs); }), 3167);
    EXPECT_EQ(errorOf([&] { rs->Edit(); }), 3167);
    rs->MoveNext();
    EXPECT_EQ(nameOf(*rs), "delta");
    EXPECT_EQ(rs->RecordCount(), 4);
}

TEST_F(RecordsetTest, EditAndUpdateChangeOnlyTheAssignedFields) {
    auto rs = project.table(QStringLiteral("Templates"));
    rs->Seek(QStringLiteral("="), {ids[1]});
    rs->Edit();
    EXPECT_EQ(rs->EditMode(), dbEditInProgress);
    rs->Fields(QStringLiteral("Code")).setValue(QStringLiteral("<p>"));
    // The assigned value is visible on the recordset before Update has stored it.
    EXPECT_EQ(rs->Fields(QStringLiteral("Code")).AsText(), "<p>");
    rs->Update();
    EXPECT_EQ(rs->Fields(QStringLiteral("Code")).AsText(), "<p>");
    EXPECT_EQ(project.stored(QStringLiteral("Templates"), ids[1], QStringLiteral("Name")), QVariant("Alpha"));
    // Updating an edit stays on the edited row, unlike updating an added one, so the last modified
    // row is the current one.
    EXPECT_EQ(rs->LastModified(), rs->bookmark());

    rs->Edit();
    rs->Fields(QStringLiteral("Code")).setValue(QStringLiteral("changed"));
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields(QStringLiteral("Code")).AsText(), "<p>");
    rs->Edit();
    rs->Fields(QStringLiteral("Code")).setValue(QStringLiteral("dropped"));
    rs->MoveNext();  // a move drops a pending edit
    EXPECT_EQ(rs->EditMode(), dbEditNone);
    // Read by a separate SELECT, so it shows that "dropped" never reached the file.
    EXPECT_EQ(project.stored(QStringLiteral("Templates"), ids[1], QStringLiteral("Code")), QVariant("<p>"));
}

TEST_F(RecordsetTest, ValuesRoundTripAsTheirTypesGiveThem) {
    // Holds a zero character, a line break, a space before the last character and one outside the
    // basic plane, so text cut at a zero or badly encoded would show.
    const QString memo = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b\r\nc ") + QString::fromUcs4(U"\U0001F600");
    QByteArray bytes;
    // Each of the 256 byte values occurs once.
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    const QDateTime when(QDate(2026, 12, 14), QTime(23, 52, 3));

    struct Case { const char* table; const char* field; QVariant in; QVariant out; };
    // Each input must come back in the field's own type: 42 in a memo reads as text, and Null in a
    // flag as false. 2.5 in a whole-number field gives 2, because a half rounds to the even
    // neighbour. Empty text and Null stay two different values.
    const Case cases[] = {
        {"Templates", "Code", memo, memo},
        {"Templates", "Code", QString(""), QString("")},
        {"Templates", "Code", QVariant(), QVariant()},
        {"Templates", "Code", 42, QString("42")},
        {"Templates", "RemoveTabCrLf", true, true},
        {"Templates", "RemoveTabCrLf", QStringLiteral("False"), false},
        {"Templates", "RemoveTabCrLf", QVariant(), false},
        {"Templates", "RemoveTabCrLf", -1, true},
        {"Templates", "LastGenerated", when, when},
        {"Templates", "LastGenerated", QStringLiteral("2026-12-14 23:52:03"), when},
        {"Templates", "DefaultSyntax", 7, QVariant::fromValue(qint16(7))},
        {"Templates", "DefaultSyntax", 2.5, QVariant::fromValue(qint16(2))},
        {"Templates", "FolderId", QStringLiteral("12"), qint32(12)},
        {"Resources", "Blob", bytes, bytes},
    };
    for (const Case& c : cases) {
        const QString table = QString::fromUtf8(c.table), field = QString::fromUtf8(c.field);
        auto rs = project.table(table);
        rs->AddNew();
        // Resources refuses a row without a name.
        if (table == QLatin1String("Resources")) rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("pic"));
        rs->Fields(field).setValue(c.in);
        rs->Update();
        // After Update the recordset is no longer on the new row, so the bookmark brings it back
        // before the value is read.
        rs->setBookmark(rs->LastModified());
        EXPECT_EQ(rs->Fields(field).Value(), c.out) << c.field << " " << c.in.toString().toStdString();
        // Names in Resources are unique, so the row must go before another case could add "pic"
        // again.
        if (table == QLatin1String("Resources")) rs->Delete();
    }
    auto rs = project.table(QStringLiteral("Templates"));
    // The first row comes from SetUp, which gave it only a name, so its Description is Null.
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields(QStringLiteral("Description")).AsText(), "");  // Null reads as ""
    EXPECT_EQ(rs->Fields(QStringLiteral("Description")).AsLong(), 0);
    EXPECT_FALSE(rs->Fields(QStringLiteral("Description")).AsBool());
    EXPECT_EQ(rs->Fields(QStringLiteral("RemoveTabCrLf")).AsText(), "False");
}

TEST_F(RecordsetTest, TextNumberAndFlagReadsAgreeWithTheValueWhateverIsStored) {
    // Values as other programs may have stored them, read through AsText, AsLong and AsBool.
    struct Case { const char* field; const char* stored; const char* text; qint32 number; bool flag; int error; };
    // A flag reads as -1 for true whatever nonzero number was stored, so a stored 1 gives -1.
    // 4294967296 is above 2147483647, the largest Long, and raises 3349. Where an error is given,
    // only that is checked; the text, number and flag beside it are not compared.
    const Case cases[] = {
        {"Name", "'plain'", "plain", 0, false, 3421},
        {"Name", "'12'", "12", 12, true, 0},
        {"Name", "NULL", "", 0, false, 0},
        {"Name", "7", "7", 7, true, 0},          // an integer in a text field
        {"Name", "2.5", "2.5", 2, true, 0},      // a real: the number rounds half to even
        {"FolderId", "42", "42", 42, true, 0},
        {"FolderId", "0", "0", 0, false, 0},
        {"FolderId", "NULL", "", 0, false, 0},
        {"FolderId", "'17'", "17", 17, true, 0},  // a text in a number field
        {"FolderId", "4294967296", "", 0, false, 3349},  // beyond a Long
        {"IsExternal", "-1", "True", -1, true, 0},
        {"IsExternal", "1", "True", -1, true, 0},
        {"IsExternal", "0", "False", 0, false, 0},
        {"IsExternal", "NULL", "", 0, false, 0},
        {"IsExternal", "'True'", "True", -1, true, 0},
    };
    for (const Case& c : cases) {
        const QString field = QString::fromUtf8(c.field);
        // The stored value is put into the statement as an SQL literal, quotes included, so a case
        // decides whether a text, a number or Null is sent. It goes past the field's own
        // conversion, which would have changed or refused some of these.
        project.db().Execute(QStringLiteral("UPDATE Templates SET %1 = %2 WHERE Id = ?").arg(field, QString::fromUtf8(c.stored)),
                             dbSQLPassThrough, {ids[0]});
        auto rs = project.table(QStringLiteral("Templates"));
        rs->Seek(QStringLiteral("="), {ids[0]});
        const Field& f = rs->Fields(field);
        // A walk's reads of the row give the same, and the same errors.
        const RowReads row(*rs);
        if (c.error) {
            EXPECT_EQ(errorOf([&] { f.AsLong(); }), c.error) << c.field << " " << c.stored;
            EXPECT_EQ(errorOf([&] { row.Long(f); }), c.error) << c.field << " " << c.stored;
            continue;
        }
        EXPECT_EQ(f.AsText(), QString::fromUtf8(c.text)) << c.field << " " << c.stored;
        EXPECT_EQ(f.AsLong(), c.number) << c.field << " " << c.stored;
        EXPECT_EQ(f.AsBool(), c.flag) << c.field << " " << c.stored;
        EXPECT_EQ(row.Text(f), QString::fromUtf8(c.text)) << c.field << " " << c.stored;
        EXPECT_EQ(row.Long(f), c.number) << c.field << " " << c.stored;
        EXPECT_EQ(row.Bool(f), c.flag) << c.field << " " << c.stored;
    }
    // During an edit the edited value answers.
    auto rs = project.table(QStringLiteral("Templates"));
    rs->Seek(QStringLiteral("="), {ids[1]});
    rs->Edit();
    rs->Fields("Name").setValue(QStringLiteral("edited"));
    rs->Fields("FolderId").setValue(9);
    rs->Fields("IsExternal").setValue(true);
    EXPECT_EQ(rs->Fields("Name").AsText(), "edited");
    EXPECT_EQ(rs->Fields("FolderId").AsLong(), 9);
    EXPECT_TRUE(rs->Fields("IsExternal").AsBool());
    // Made while the edit is pending, so these reads too must give the edited values and not the
    // stored ones.
    const RowReads edited(*rs);
    EXPECT_EQ(edited.Text(rs->Fields("Name")), "edited");
    EXPECT_EQ(edited.Long(rs->Fields("FolderId")), 9);
    EXPECT_TRUE(edited.Bool(rs->Fields("IsExternal")));
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields("Name").AsText(), "Alpha");
}

TEST_F(RecordsetTest, LongTextsReadAsStoredWhicheverRowWasReadBefore) {
    // Texts far beyond a page, with characters of two, three and four UTF-8 bytes, in two
    // fields of every row; the rows are sought and walked in turn, each read in every way a
    // text is read, before and after the fields were first read.
    const auto longText = [](int row, const char16_t* piece) {
        // The row number at the start and the running length after each piece make the texts
        // differ between rows and from place to place, so a text of another row or a shifted part
        // cannot pass as right.
        QString text = QStringLiteral("row %1 ").arg(row);
        while (text.size() < 70000) text += QString::fromUtf16(piece) + QString::number(text.size());
        return text;
    };
    QList<QString> codes, parameters;
    // For Parameters, rows 0, 2 and 4 get long texts, row 1 a short one and row 3 a Null. A value
    // left over from a row read earlier would therefore differ.
    for (int i = 0; i < ids.size(); ++i) {
        codes << longText(i, u"<p>\u00e9\u20ac");
        // Long, short or Null in turn.
        parameters << (i % 2 == 0 ? longText(i, u"\U0001F600;") : i == 1 ? QStringLiteral("short") : QString());
        project.db().Execute(QStringLiteral("UPDATE Templates SET Code = ?, Parameters = ? WHERE Id = ?"), dbSQLPassThrough,
                             {codes[i], i == 3 ? QVariant() : QVariant(parameters[i]), ids[i]});
    }
    auto rs = project.table(QStringLiteral("Templates"));
    // Checks the current row against the expected texts of row i in each way of reading. RowReads
    // is made anew on each call, since the recordset has moved or changed since the last one.
    const auto expectRow = [&](int i, const char* when) {
        const Field& code = rs->Fields(QStringLiteral("Code"));
        const Field& params = rs->Fields(QStringLiteral("Parameters"));
        const RowReads row(*rs);
        EXPECT_EQ(nameOf(*rs), project.stored(QStringLiteral("Templates"), ids[i], QStringLiteral("Name")).toString()) << when;
        EXPECT_EQ(code.AsText(), codes[i]) << when << " row " << i;
        EXPECT_EQ(row.Text(code), codes[i]) << when << " row " << i;
        EXPECT_EQ(code.Value(), QVariant(codes[i])) << when << " row " << i;
        EXPECT_EQ(code.FieldSize(), codes[i].size()) << when << " row " << i;
        // Offset and length count characters as QString does, not UTF-8 bytes. With characters of
        // several bytes before it, a byte offset would give another part of the text.
        EXPECT_EQ(code.GetChunk(60000, 20), QVariant(codes[i].mid(60000, 20))) << when << " row " << i;
        EXPECT_EQ(params.AsText(), parameters[i]) << when << " row " << i;
        EXPECT_EQ(row.Text(params), parameters[i]) << when << " row " << i;
        // Value() tells the Null of row 3 from an empty text, which AsText above does not.
        EXPECT_EQ(params.Value(), i == 3 ? QVariant() : QVariant(parameters[i])) << when << " row " << i;
    };
    // The first round meets fields that have not been read yet, the second repeats it with them
    // known. The rows go back and forth, so a long text follows a short one and a Null follows a
    // long one.
    for (const char* when : {"first reads", "fields read before"})
        for (int i : {2, 0, 1, 0, 3, 2}) {
            rs->Seek(QStringLiteral("="), {ids[i]});
            expectRow(i, when);
        }
    // A walk from a sought row gives each following row's own texts.
    rs->Seek(QStringLiteral("="), {ids[0]});
    for (int i = 1; i < ids.size(); ++i) {
        // The table helper set IndexId, so each step goes to the next Id, which is the next entry
        // of ids.
        rs->MoveNext();
        expectRow(i, "walk");
    }
    // A change of the sought row: the edit's value, then the stored one.
    rs->Seek(QStringLiteral("="), {ids[3]});
    rs->Edit();
    // The expected text is changed first, so that expectRow compares with the new one while the
    // edit is still pending.
    codes[3] = longText(3, u"\u00fc");
    rs->Fields(QStringLiteral("Code")).setValue(codes[3]);
    expectRow(3, "edit");
    rs->Update();
    expectRow(3, "after the update");
    // Leaving the row and coming back makes the recordset find it again, rather than answer from
    // the place where the update left it.
    rs->Seek(QStringLiteral("="), {ids[4]});
    rs->Seek(QStringLiteral("="), {ids[3]});
    expectRow(3, "sought after the update");
    // Another writer's change of the row is read again.
    codes[3] = longText(3, u"\u00f6");
    project.db().Execute(QStringLiteral("UPDATE Templates SET Code = ? WHERE Id = ?"), dbSQLPassThrough, {codes[3], ids[3]});
    expectRow(3, "changed by a statement");
}

TEST_F(RecordsetTest, AWalkReadsAheadTheFieldsItNamesAndTheOthersWhenRead) {
    // Every row has a long code, read once through the cursor; a walk that names only the
    // name then reads its batches without the code, and the code still reads right on a row.
    QList<QString> codes;
    for (int i = 0; i < ids.size(); ++i) {
        // Length and letter both differ by row: 40000 times "a", 40001 times "b" and so on.
        codes << QString(40000 + i, QChar(u'a' + i));
        project.db().Execute(QStringLiteral("UPDATE Templates SET Code = ? WHERE Id = ?"), dbSQLPassThrough, {codes[i], ids[i]});
    }
    auto rs = project.table(QStringLiteral("Templates"));
    rs->MoveFirst();
    rs->MoveNext();
    // Code is now a field this recordset has read. Without the call of setReadAhead below, a walk
    // could go on fetching it.
    EXPECT_EQ(rs->Fields("Code").AsText(), codes[1]);
    QStringList statements;
    // Collects the text of every statement the connection starts. The callback writes to the local
    // list through a pointer, so tracing has to stop before the list goes out of scope.
    sqlite3_trace_v2(
        project.db().connection().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* list, void*, void* sql) {
            static_cast<QStringList*>(list)->append(QString::fromUtf8(static_cast<const char*>(sql)));
            return 0;
        },
        &statements);
    rs->setReadAhead({&rs->Fields("Name")});
    QStringList names;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) names << nameOf(*rs);
    // Switched off before the Code fields are read again below, as those statements do name the
    // column.
    sqlite3_trace_v2(project.db().connection().handle(), 0, nullptr, nullptr);
    EXPECT_EQ(names, (QStringList{QString::fromUtf8("école"), "Alpha", "beta", "Gamma", "delta"}));
    // With an empty list the loop below would pass without having checked anything.
    ASSERT_FALSE(statements.isEmpty());
    // The search also hits CodeBackup, so a walk that fetched that long column would fail here as
    // well.
    for (const QString& sql : statements) EXPECT_FALSE(sql.contains(QStringLiteral("Code"))) << qPrintable(sql);
    // A field read later is read for its row, and again ahead.
    for (int i = 0; i < ids.size(); ++i) {
        if (i == 0) rs->MoveFirst(); else rs->MoveNext();
        // Code is no longer among the fields named for reading ahead, but each row must still give
        // its own text.
        EXPECT_EQ(rs->Fields("Code").AsText(), codes[i]) << i;
        EXPECT_EQ(nameOf(*rs), names[i]) << i;
    }
}

TEST_F(RecordsetTest, FieldsNamedByTheCallersTextAreFoundByWhatItSays) {
    auto rs = project.table(QStringLiteral("Templates"));
    EXPECT_EQ(&rs->Fields("name"), &rs->Fields(QStringLiteral("Name")));
    EXPECT_EQ(errorOf([&] { rs->Fields("NoSuchField"); }), 3265);
    // The same place holding another name later finds that name.
    char name[16] = "Code";
    EXPECT_EQ(&rs->Fields(name), &rs->Fields(QStringLiteral("Code")));
    // The buffer keeps its address and only its content changes. A lookup that remembered names by
    // address alone would still return Code.
    std::strcpy(name, "FolderId");
    EXPECT_EQ(&rs->Fields(name), &rs->Fields(QStringLiteral("FolderId")));
    std::strcpy(name, "Nowhere");
    EXPECT_EQ(errorOf([&] { rs->Fields(name); }), 3265);
}

TEST_F(RecordsetTest, RefusedChangesKeepTheEditPending) {
    auto rs = project.table(QStringLiteral("Resources"));
    rs->AddNew();
    rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("logo"));
    rs->Update();

    struct Case { const char* what; std::function<void()> step; int number; };
    // The steps run in this order on one pending row. The Type column holds 10 characters, so 11
    // are refused at the assignment; Name has not been set by then, so the Update that follows
    // fails on the required field.
    const Case cases[] = {
        {"text longer than its size", [&] { rs->Fields(QStringLiteral("Type")).setValue(QString(11, u'x')); }, 3163},
        {"required field left Null", [&] { rs->Update(); }, 3314},
    };
    rs->AddNew();
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.step), c.number) << c.what;
    EXPECT_EQ(rs->EditMode(), dbEditAdd);
    rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("LOGO"));
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3022);  // the unique index ignores case
    // An empty QString counts as zero-length text and not as Null, hence 3315 here and not the
    // 3314 from above.
    rs->Fields(QStringLiteral("Name")).setValue(QString());
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3315);
    EXPECT_EQ(rs->EditMode(), dbEditAdd);
    ASSERT_FALSE(Engine().Errors().empty());
    // Several errors have been raised by now; the front of the list must be the latest one.
    EXPECT_EQ(Engine().Errors().front().number(), 3315);
    EXPECT_EQ(Engine().Errors().front().description(), "Field 'Name' cannot be a zero-length string.");
    rs->CancelUpdate();
    // Only "logo" was ever stored; none of the refused updates left a row behind.
    EXPECT_EQ(rs->RecordCount(), 1);
}

TEST_F(RecordsetTest, MisuseRaisesItsNumber) {
    auto rs = project.table(QStringLiteral("Templates"));
    struct Case { const char* what; std::function<void()> step; int number; };
    // The order matters, since all steps share one recordset. Assigning the counter leaves its
    // AddNew pending, and the three cases after it need that: without a pending row they would
    // raise 3020. The seek for 999 then leaves no current row, and Close comes last because
    // nothing works on the recordset after it. 70000 is too large for a SMALLINT field, which ends
    // at 32767.
    const Case cases[] = {
        {"Update without Edit", [&] { rs->Update(); }, 3020},
        {"assignment without Edit", [&] { rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("x")); }, 3020},
        {"assigning the counter", [&] { rs->AddNew(); rs->Fields(QStringLiteral("Id")).setValue(1); }, 3164},
        {"another update type", [&] { rs->Update(2); }, 3251},
        {"a number that does not convert", [&] { rs->Fields(QStringLiteral("FolderId")).setValue(QStringLiteral("x")); }, 3421},
        {"a number too large", [&] { rs->Fields(QStringLiteral("DefaultSyntax")).setValue(70000); }, 3349},
        {"Edit after a failed seek", [&] { rs->Seek(QStringLiteral("="), {999}); rs->Edit(); }, 3021},
        {"FindFirst on a table", [&] { rs->FindFirst(QStringLiteral("Id = 1")); }, 3251},
        {"Close then read", [&] { rs->Close(); rs->MoveFirst(); }, 3420},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.step), c.number) << c.what;
}

TEST(DaoOpen, FilesThatCannotBeOpenedRaiseTheirNumber) {
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.lmd"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content is long enough to hold a file header but does not begin with SQLite's, so the
    // file opens as a file and is refused as a database.
    f.write(QByteArray(4096, 'x'));
    f.close();
    const QString existing = dir.filePath(QStringLiteral("a.lmd"));
    // Left on disk and closed: creating over it must fail with 3204, and it is opened again at the
    // end.
    Engine().CreateDatabase(existing)->Close();
    struct Case { const char* what; std::function<void()> step; int number; };
    const Case cases[] = {
        {"missing file", [&] { Engine().OpenDatabase(dir.filePath(QStringLiteral("none.lmd"))); }, 3024},
        {"not an SQLite file", [&] { Engine().OpenDatabase(text); }, 3343},
        {"a folder", [&] { Engine().OpenDatabase(dir.path()); }, 3051},
        {"creating over a file", [&] { Engine().CreateDatabase(existing); }, 3204},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.step), c.number) << c.what;
    // A connect text with a password is accepted and ignored; "\" separators are turned round.
    QString windowsStyle = existing;
    // The replacement changes windowsStyle itself, while existing keeps its forward slashes and
    // serves as the expected name.
    auto db = Engine().OpenDatabase(windowsStyle.replace(QLatin1Char('/'), QLatin1Char('\\')), false, false,
                                    QStringLiteral("MS Access;PWD=secret;UID=admin"));
    EXPECT_EQ(db->Name(), existing);
    // The connect text is handed back exactly as it was given.
    EXPECT_EQ(db->Connect(), "MS Access;PWD=secret;UID=admin");
}

}  // namespace
