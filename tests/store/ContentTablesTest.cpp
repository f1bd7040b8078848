/*
 * Builds a small database of tables and views, lets FillTableNames write their names into a combo
 * box and compares the entries as text=data, so order, kind and omissions show in one list. The
 * same database then serves the TableExists checks, the last of them after Close.
 */
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "store/ContentTables.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ContentTables, ListsTablesThenQueriesWithoutSystemOrTildeNames) {
    QTemporaryDir dir;
    auto db = dao::Engine().CreateDatabase(dir.filePath("content.db"));
    // AUTOINCREMENT makes SQLite create its own table sqlite_sequence, which the list has to leave
    // out.
    for (const char* sql : {"CREATE TABLE Products (Id INTEGER PRIMARY KEY, Name TEXT)", "CREATE TABLE \"~Temp\" (a)",
                            "CREATE TABLE Orders (Id INTEGER PRIMARY KEY AUTOINCREMENT)",
                            "CREATE VIEW Cheap AS SELECT * FROM Products", "CREATE VIEW \"~Hidden\" AS SELECT 1"})
        db->Execute(sql, dao::dbSQLPassThrough);
    QComboBox combo;
    combo.addItem("kept");
    GlobalRoutines::ItemList list(&combo);
    GlobalRoutines::FillTableNames(list, *db);
    QStringList got;
    // An entry without data reads as 0, hence "kept=0"; views carry 1.
    for (int i = 0; i < combo.count(); ++i) got << QString("%1=%2").arg(combo.itemText(i)).arg(combo.itemData(i).toInt());
    EXPECT_EQ(got, (QStringList{"kept=0", "Products=0", "Orders=0", "Cheap=1"}));
    EXPECT_TRUE(modShared::TableExists(*db, "products"));
    EXPECT_FALSE(modShared::TableExists(*db, "Cheap"));
    EXPECT_FALSE(modShared::TableExists(*db, "nothing"));
    db->Close();
    EXPECT_FALSE(modShared::TableExists(*db, "Products"));
}
