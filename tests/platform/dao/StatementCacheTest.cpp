// What a connection keeps between calls (prepared statements, the shapes of queries, layouts,
// the names found missing and the table lists) against the faults keeping could bring: a
// statement shared while another user is still stepping it, and a schema that changed
// elsewhere, in this run's own transaction or in its rollback.
#include "support/ErrorOf.h"
#include "DaoProjectFile.h"
#include "PeerProcess.h"

#include "platform/dao/Connection.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Field.h"
#include "platform/dao/QueryDef.h"
#include "platform/dao/Statement.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Workspace.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dao;

namespace {

using lvtest::errorOf;

class StatementCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine().BeginTrans();
        for (int i = 0; i < kRows; ++i)
            project.db().AddRow(QStringLiteral("Components"),
                                {{QStringLiteral("Name"), QStringLiteral("c%1").arg(i, 4, 10, QLatin1Char('0'))}});
        Engine().CommitTrans();
    }
    QStringList tableNames() {
        QStringList names;
        for (const auto& t : project.db().TableDefs()) names << t->Name();
        return names;
    }
    QStringList queryNames() {
        QStringList names;
        for (const auto& q : project.db().QueryDefs()) names << q->Name();
        return names;
    }
    // Enough rows that a dynaset's keyset is not all read at open.
    static constexpr int kRows = 1000;
    lvtest::DaoProjectFile project;
};

TEST_F(StatementCacheTest, AStatementStillSteppingIsNeverHandedToASecondUser) {
    Connection& connection = project.db().connection();
    const QString sql = QStringLiteral("SELECT Name FROM Components ORDER BY Name");
    Statement outer(connection, sql, QStringLiteral("test"), 3197);
    ASSERT_TRUE(outer.step());
    EXPECT_EQ(outer.value(0).toString(), "c0000");
    int inner = 0;
    {
        Statement second(connection, sql, QStringLiteral("test"), 3197);
        while (second.step()) ++inner;
    }
    EXPECT_EQ(inner, kRows);
    // The first user goes on where it was.
    ASSERT_TRUE(outer.step());
    EXPECT_EQ(outer.value(0).toString(), "c0001");
}

TEST_F(StatementCacheTest, DynasetsOfOneTextKeepTheirOwnParametersAndKeysets) {
    // Two open dynasets on one text, each with keyset rows still to read: each reads the rest
    // of its own, with its own parameter, whichever ran the statement last.
    Database& db = project.db();
    const QString sql = QStringLiteral("SELECT * FROM Components WHERE Name >= ? ORDER BY Name");
    auto from100 = db.OpenRecordset(sql, dbOpenDynaset, 0, {QStringLiteral("c0100")});
    auto from300 = db.OpenRecordset(sql, dbOpenDynaset, 0, {QStringLiteral("c0300")});
    auto from900 = db.OpenRecordset(sql, dbOpenDynaset, 0, {QStringLiteral("c0900")});
    EXPECT_FALSE(from100->AllRowsRead());
    EXPECT_FALSE(from300->AllRowsRead());
    EXPECT_EQ(from300->RecordCount(), 700);
    EXPECT_EQ(from100->RecordCount(), 900);
    EXPECT_EQ(from900->RecordCount(), 100);
    from100->MoveLast();
    EXPECT_EQ(from100->Fields("Name").AsText(), "c0999");
    from100->MoveFirst();
    EXPECT_EQ(from100->Fields("Name").AsText(), "c0100");
    from300->MoveFirst();
    EXPECT_EQ(from300->Fields("Name").AsText(), "c0300");
    // The same text as a snapshot and read-only: the kept shape serves each kind as its own.
    EXPECT_TRUE(from100->Updatable());
    EXPECT_FALSE(db.OpenRecordset(sql, dbOpenSnapshot, 0, {QStringLiteral("c0100")})->Updatable());
    EXPECT_FALSE(db.OpenRecordset(sql, dbOpenDynaset, dbReadOnly, {QStringLiteral("c0100")})->Updatable());
    EXPECT_EQ(db.OpenRecordset(sql, dbOpenSnapshot, 0, {QStringLiteral("c0990")})->RecordCount(), 10);
}

TEST_F(StatementCacheTest, WhatIsKeptFollowsSchemaChangesMadeElsewhere) {
    // Everything is read once first, so that a stale copy would answer.
    Database& db = project.db();
    const QString query = QStringLiteral("SELECT * FROM Components WHERE Name = ?");
    const auto fieldsOf = [&] {
        auto rs = db.OpenRecordset(query, dbOpenDynaset, 0, {QStringLiteral("c0001")});
        QStringList names;
        for (int i = 0; i < rs->FieldCount(); ++i) names << rs->Fields(i).Name();
        return names;
    };
    const QStringList before = fieldsOf();
    const QStringList tablesBefore = tableNames();
    EXPECT_EQ(errorOf([&] { db.OpenRecordset(QStringLiteral("Later")); }), 3075);
    EXPECT_FALSE(queryNames().contains("Recent"));

    struct Case {
        const char* what;
        std::function<void(const QString&)> run;  // runs a statement elsewhere
    };
    auto otherWorkspace = Engine().CreateWorkspace(QStringLiteral("other"));
    auto otherDb = otherWorkspace->OpenDatabase(project.path());
    lvtest::PeerProcess peer(project.path());
    const Case cases[] = {
        {"another connection of this run",
         [&](const QString& sql) { otherDb->Execute(sql, dbSQLPassThrough); }},
        {"another process",
         [&](const QString& sql) { ASSERT_TRUE(peer.sql(sql).startsWith("ok")) << qPrintable(sql); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run(QStringLiteral("ALTER TABLE Components ADD COLUMN Extra INTEGER DEFAULT 7"));
        EXPECT_EQ(fieldsOf(), before + QStringList{"Extra"});
        auto rs = db.OpenRecordset(query, dbOpenDynaset, 0, {QStringLiteral("c0001")});
        EXPECT_EQ(rs->Fields("Extra").AsLong(), 7);
        rs->Edit();
        rs->Fields("Extra").setValue(8);
        rs->Update();
        EXPECT_EQ(project.stored(QStringLiteral("Components"), rs->Fields("Id").AsLong(), QStringLiteral("Extra")), QVariant(8));
        rs->Close();

        c.run(QStringLiteral("CREATE TABLE Later (Id INTEGER PRIMARY KEY, Note VARCHAR(20))"));
        c.run(QStringLiteral("CREATE VIEW Recent AS SELECT Name FROM Components WHERE Extra = 8"));
        EXPECT_EQ(tableNames(), tablesBefore + QStringList{"Later"});
        EXPECT_TRUE(queryNames().contains("Recent"));
        EXPECT_EQ(db.OpenRecordset(QStringLiteral("Later"))->FieldCount(), 2);
        EXPECT_EQ(db.OpenRecordset(QStringLiteral("Recent"))->RecordCount(), 1);

        c.run(QStringLiteral("DROP VIEW Recent"));
        c.run(QStringLiteral("DROP TABLE Later"));
        c.run(QStringLiteral("ALTER TABLE Components DROP COLUMN Extra"));
        EXPECT_EQ(fieldsOf(), before);
        EXPECT_EQ(tableNames(), tablesBefore);
        EXPECT_FALSE(queryNames().contains("Recent"));
        EXPECT_EQ(errorOf([&] { db.OpenRecordset(QStringLiteral("Later")); }), 3075);
    }
    otherDb->Close();
}

TEST_F(StatementCacheTest, ARolledBackSchemaChangeIsForgotten) {
    Database& db = project.db();
    const QStringList before = tableNames();
    struct Case {
        const char* what;
        int depth;  // transactions begun; the innermost is rolled back
    };
    for (const Case& c : {Case{"a transaction", 1}, Case{"a nested transaction", 2}}) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.depth; ++i) Engine().BeginTrans();
        db.AddRow(QStringLiteral("Components"), {{QStringLiteral("Name"), QStringLiteral("written first")}});
        db.Execute(QStringLiteral("CREATE TABLE Undone (Id INTEGER PRIMARY KEY)"), dbSQLPassThrough);
        EXPECT_EQ(tableNames(), before + QStringList{"Undone"});
        EXPECT_EQ(db.OpenRecordset(QStringLiteral("Undone"))->FieldCount(), 1);
        Engine().Rollback();
        EXPECT_EQ(tableNames(), before);
        EXPECT_EQ(errorOf([&] { db.OpenRecordset(QStringLiteral("Undone")); }), 3075);
        for (int i = 1; i < c.depth; ++i) Engine().Rollback();
    }
    // Made and committed in a transaction: there after the commit too.
    Engine().BeginTrans();
    db.Execute(QStringLiteral("CREATE TABLE Kept (Id INTEGER PRIMARY KEY)"), dbSQLPassThrough);
    EXPECT_EQ(tableNames(), before + QStringList{"Kept"});
    Engine().CommitTrans();
    EXPECT_EQ(tableNames(), before + QStringList{"Kept"});
}

}  // namespace
