// The routines over the open project: memo fields, list fillers, default paths, tags,
// template paths, counts and folder tests, on a fresh project database.
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/grid/SpreadGrid.h"
#include "store/FolderPaths.h"
#include "store/LookupLists.h"
#include "store/MemoFields.h"
#include "store/ProjectObject.h"
#include "store/ResourceGrid.h"
#include "store/TagBuilders.h"
#include "store/modShared.h"
#include "platform/automation/Variant.h"
#include "support/ScriptedInteraction.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using GlobalRoutines::objProject;

namespace {

// Each test runs on its own project database in a temporary folder, reached through the global
// objProject() that the routines read. TearDown runs before the fixture's members are destroyed,
// so the project is released while its folder still exists.
struct ProjectRoutines : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override {
        dao::Engine().SetLockDelay(0);
        // The global must hold a project before CreateProject or a routine under test is called;
        // the last test of the file shows what they do without one.
        objProject() = std::make_shared<lvengine::EngineProject>();
        objProject()->CreateProject(vellumkit::VellumFileName(dir.filePath("Routines.lmd")));
    }
    void TearDown() override { objProject().reset(); }

    // Adds a row; fields given as name and value, memo fields through the codec.
    int add(const std::shared_ptr<dao::Recordset>& rs, const std::vector<std::pair<QString, QVariant>>& fields) {
        rs->AddNew();
        // The new row already has its Id between AddNew and Update. Reading it here keeps the
        // result independent of where the cursor stands after Update.
        const int id = rs->Fields("Id").AsLong();
        for (const auto& [name, value] : fields) {
            dao::Field& f = rs->Fields(name);
            // Memo fields hold encoded text, so a plain setValue would store something
            // ReadMemoField does not expect. Other types take the value as it is.
            if (f.Type() == dao::dbMemo) GlobalRoutines::WriteMemoField(value, f);
            else f.setValue(value);
        }
        rs->Update();
        return id;
    }
    // Joins parameter definitions with a NUL character, the separator used in the Parameters
    // field. Two definitions "a" and "b" give a, NUL, b, with none at the end.
    static QString params(std::initializer_list<const char*> dumps) {
        QStringList l;
        for (const char* d : dumps) l << QString::fromUtf8(d);
        return l.join(QChar(0));
    }
};

// Turns each entry into text=data, such as "Home=1", so that one list comparison checks the order,
// the captions and the Ids stored behind them.
QStringList entries(const QComboBox& combo) {
    QStringList out;
    for (int i = 0; i < combo.count(); ++i) out << QString("%1=%2").arg(combo.itemText(i)).arg(combo.itemData(i).toInt());
    return out;
}

}  // namespace

TEST_F(ProjectRoutines, MemoFieldsRoundTripNullNumbersAndBytes) {
    const auto rs = objProject()->Templates();
    rs->AddNew();
    const int id = rs->Fields("Id").AsLong();
    EXPECT_GT(id, 0);
    // The text mixes a line break, a NUL in the middle, accented letters and a character that
    // needs a surrogate pair. A codec that stops at NUL or works byte by byte would lose part of
    // it.
    const QString code = QString("line 1\r\nline 2 ") + QChar(0) + QString::fromUtf8(" ünïcödé 😀");
    GlobalRoutines::WriteMemoField(code, rs->Fields("Code"));
    // A null value is stored as an empty string and not as null, which the look at the raw Value
    // below confirms. The number in the next call is stored as its decimal text "42".
    GlobalRoutines::WriteMemoField(QVariant(), rs->Fields("Comment"));
    GlobalRoutines::WriteMemoField(42, rs->Fields("Resources"));
    rs->Update();
    // Seek searches by the current index, so the index has to be set first. The search also puts
    // the cursor on the saved row, so the checks read stored values.
    rs->setIndex("IndexId");
    rs->Seek("=", {id});
    EXPECT_EQ(GlobalRoutines::ReadMemoField(rs->Fields("Code")), code);
    // Field names are found without regard to case. The comparison of addresses further down goes
    // further: both spellings must give the very same Field object.
    EXPECT_EQ(GlobalRoutines::ReadMemoField(rs->Fields("comment")), "");
    EXPECT_EQ(rs->Fields("Comment").Value(), QVariant(QString()));
    EXPECT_EQ(GlobalRoutines::ReadMemoField(rs->Fields("Resources")), "42");
    // HadErrors was not written for this row, and a memo field left alone must read as empty text
    // without failing.
    EXPECT_EQ(GlobalRoutines::ReadMemoField(rs->Fields("HadErrors")), "");
    EXPECT_EQ(&rs->Fields("FileName"), &rs->Fields("Filename"));

    QByteArray bytes;
    // All 256 byte values, zero included, so that no value can be changed or end the data early.
    for (int i = 0; i < 256; ++i) bytes.append(char(i));
    const int rid = add(objProject()->Resources(), {{"Name", QString("pic")}, {"Blob", bytes}});
    const auto res = objProject()->ResourcesScan();
    res->setIndex("IndexId");
    res->Seek("=", {rid});
    EXPECT_EQ(GlobalRoutines::ReadMemoBytes(res->Fields("Blob")), bytes);
}

TEST_F(ProjectRoutines, TemplateAndDatabaseListsFilterTheirRows) {
    // The database is fresh, so the three rows get the Ids 1, 2 and 3 in this order, and the
    // expected entries rely on that.
    add(objProject()->Templates(), {{"Name", QString("Home")}, {"Type", 0}});
    add(objProject()->Templates(), {{"Name", QString("Build")}, {"Type", 1}});
    add(objProject()->Templates(), {{"Name", QString("Server")}, {"Type", 2}});
    QComboBox combo;
    GlobalRoutines::ItemList list(&combo);
    // With false, the row of Type 1 is left out: the list goes from Home=1 to Server=3. With true,
    // all three are listed.
    GlobalRoutines::FillTemplateNames(list, false);
    EXPECT_EQ(entries(combo), (QStringList{"Home=1", "Server=3"}));
    combo.clear();
    GlobalRoutines::FillTemplateNames(list, true);
    EXPECT_EQ(entries(combo).size(), 3);

    // An empty file is enough, because the list asks whether the database file exists and does not
    // need to open it as a database.
    QFile present(dir.filePath("present.db"));
    ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    present.close();
    // A relative Filename is looked up in the project's folder, which is the temporary one. Of the
    // Type 0 rows, Here and Absolute find their file and stay, while Gone is dropped. The Type 1
    // row has a DSN and no file, and is listed without a file test.
    add(objProject()->Databases(), {{"Name", QString("Here")}, {"Type", 0}, {"Filename", QString("present.db")}});
    add(objProject()->Databases(), {{"Name", QString("Gone")}, {"Type", 0}, {"Filename", QString("missing.db")}});
    add(objProject()->Databases(), {{"Name", QString("Odbc")}, {"Type", 1}, {"DSN", QString("nowhere")}});
    add(objProject()->Databases(), {{"Name", QString("Absolute")}, {"Type", 0}, {"Filename", dir.filePath("present.db")}});
    combo.clear();
    GlobalRoutines::FillDatabaseNames(list);
    EXPECT_EQ(entries(combo), (QStringList{"Here=1", "Odbc=3", "Absolute=4"}));
}

// On tables without rows there is no current record to read, so the routines have to notice the
// end before touching a field. The path list is then empty text, without a lone separator.
TEST_F(ProjectRoutines, EmptyTablesFillNothingAndReportNothing) {
    QComboBox combo;
    GlobalRoutines::ItemList list(&combo);
    GlobalRoutines::FillTemplateNames(list, true);
    GlobalRoutines::FillDatabaseNames(list);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(modShared::IsRecordsetEmpty(*objProject()->TemplatesScan()));
    EXPECT_EQ(modShared::GetTemplatePaths(";"), "");
}

TEST_F(ProjectRoutines, DefaultPathsOfFoldersAndTemplates) {
    const int folder = add(objProject()->TemplateFolders(),
                           {{"Name", QString("News")}, {"DefaultPath", QString("\\news\\")}, {"ForceMembers", true}});
    const int inFolder = add(objProject()->Templates(), {{"Name", QString("Item")}, {"FolderId", folder}});
    const int atTop = add(objProject()->Templates(), {{"Name", QString("Home")}});
    // No folder has the Id 999, so this template points to a folder that does not exist.
    const int orphan = add(objProject()->Templates(), {{"Name", QString("Lost")}, {"FolderId", 999}});
    bool force = false;
    // The path comes from the folder row and not from the template, and ForceMembers of the same
    // folder comes back through force.
    EXPECT_EQ(GlobalRoutines::GetTemplateDefaultPath(inFolder, &force), "\\news\\");
    EXPECT_TRUE(force);
    // Set back to false, so that the later check proves that neither a template outside a folder
    // nor an unknown Id turns it on.
    force = false;
    EXPECT_EQ(GlobalRoutines::GetTemplateDefaultPath(atTop, &force), "");
    EXPECT_EQ(GlobalRoutines::GetTemplateDefaultPath(12345, &force), "");
    EXPECT_FALSE(force);
    EXPECT_EQ(GlobalRoutines::GetFolderDefaultPath(folder, &force), "\\news\\");
    lvtest::ScopedInteraction ui;
    // The message has to be announced before the call that shows it. A missing folder is reported
    // and gives an empty path, unlike the unknown template Id 12345 above, for which no message is
    // announced.
    ui->expectMessage("An error occurred while determining the default path.");
    EXPECT_EQ(GlobalRoutines::GetTemplateDefaultPath(orphan, &force), "");
    ui->expectMessage("An error occurred while determining the default path.");
    EXPECT_EQ(GlobalRoutines::GetFolderDefaultPath(777, &force), "");
}

TEST_F(ProjectRoutines, LinkAndPublishTagsCarryRequiredParameters) {
    // The third field of a definition decides: 0 makes the parameter required, so id and lang go
    // into the tag, while page with 1 is left out.
    add(objProject()->Templates(),
        {{"Name", QString("Home")}, {"Parameters", params({"id;;0;;;0", "page;;1;;1;0", "lang;;0;;;0"})}});
    add(objProject()->Templates(), {{"Name", QString("Plain")}});
    EXPECT_EQ(GlobalRoutines::MakeLinkTag("Home"), "{{Link Template='Home' id='' lang=''}}");
    // The template is found without regard to case, as its parameters appear, but the tag keeps
    // the name as the caller wrote it. An unknown name still gives a tag, just without parameters.
    EXPECT_EQ(GlobalRoutines::MakeLinkTag("home"), "{{Link Template='home' id='' lang=''}}");
    EXPECT_EQ(GlobalRoutines::MakeLinkTag("Nobody"), "{{Link Template='Nobody'}}");
    // The marks around a tag belong to the project, so changing them there changes the next tag
    // that is built.
    objProject()->setTagStart("<%");
    objProject()->setTagEnd("%>");
    EXPECT_EQ(GlobalRoutines::MakePublishTag("Plain", *objProject()), "<%Publish Template='Plain'%>");
}

TEST(FormatRequiredParameters, OnlyRequiredDefinitionsInOrder) {
    // The caret is the offset just after the first opening quote, where typing should go on. In "
    // Width='' Height=''" the space is at 0, the equals sign at 6 and the quote at 7, which gives
    // 8. When no text results it is 0.
    struct Case { QString parameters; QString quote; QString text; int caret; };
    const QChar z(0);
    // The third field must be 0 for a definition to count, so both 1 and 2 are skipped. The last
    // case also has two separators in a row, and the empty definition between them is passed over.
    const Case cases[] = {
        {QString("Width;;0;;;0") + z + "Alt;;1;;;0" + z + "Height;;0;;;0", "'", " Width='' Height=''", 8},
        {QString("Alt;;1;;;0"), "'", "", 0},
        {QString(), "\"", "", 0},
        {QString("Odd;;2;;;0") + z + z + "x;;0;;;0", "\"", " x=\"\"", 4},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that the routine sets the caret to 0 itself when nothing is
        // required.
        int caret = -1;
        EXPECT_EQ(MiscInterfaceFunctions::FormatRequiredParameters(c.parameters, c.quote, &caret), c.text);
        EXPECT_EQ(caret, c.caret);
    }
}

TEST_F(ProjectRoutines, TemplatePathsAreDistinctAfterSlashesTurn) {
    // Slashes become backslashes before the comparison, so "a/b" and "a\b" are one path. Case
    // counts, which keeps both c and C, and the empty path is dropped. A separator follows each
    // path, the last one too.
    for (const char* path : {"a/b", "a\\b", "c", "C", "", "a/b"}) add(objProject()->Templates(), {{"Path", QString(path)}});
    EXPECT_EQ(modShared::GetTemplatePaths(";"), "a\\b;c;C;");
}

TEST_F(ProjectRoutines, CountRecordsWithTheProgramsConditions) {
    add(objProject()->Templates(), {{"Name", QString("a")}, {"IsExternal", true}});
    add(objProject()->Templates(), {{"Name", QString("b")}});
    EXPECT_EQ(GlobalRoutines::CountRecords(*objProject(), "Templates"), 2);
    // The second argument may carry a condition after the table name. One of the two templates has
    // IsExternal set, so the count falls from 2 to 1.
    EXPECT_EQ(GlobalRoutines::CountRecords(*objProject(), "Templates where IsExternal=True"), 1);
    EXPECT_EQ(GlobalRoutines::CountRecords(*objProject(), "Components"), 0);
    // An unknown table raises an error and does not count as 0, so a wrong name cannot pass for an
    // empty table.
    EXPECT_THROW(GlobalRoutines::CountRecords(*objProject(), "NoSuchTable"), platform::Error);
    EXPECT_TRUE(GlobalRoutines::IsAutoIncrementField(objProject()->Components()->Fields("Id")));
    EXPECT_FALSE(GlobalRoutines::IsAutoIncrementField(objProject()->Components()->Fields("FolderId")));
}

TEST_F(ProjectRoutines, FolderIsEmptyCountsOnlyItsOwnSection) {
    auto& p = *objProject();
    const int templateFolder = add(p.TemplateFolders(), {{"Name", QString("T")}});
    // Each folder table numbers its own rows. This extra row moves the next script folder to
    // another Id than the template folder, and the assertion below stops the test if the two are
    // still equal.
    add(p.MakeFolders(), {{"Name", QString("first")}});
    const int scriptFolder = add(p.MakeFolders(), {{"Name", QString("S")}});
    ASSERT_NE(scriptFolder, templateFolder);
    // The row carries the template folder's Id, but its Type 1 places it among the scripts. The
    // template folder therefore counts as empty, while the make folder with the same number does
    // not.
    add(p.Templates(), {{"Name", QString("script")}, {"Type", 1}, {"FolderId", templateFolder}});
    EXPECT_TRUE(MiscInterfaceFunctions::IsFolderEmpty(templateFolder, *p.TemplateFoldersLookup(), *p.TemplatesScan()));
    EXPECT_FALSE(MiscInterfaceFunctions::IsFolderEmpty(templateFolder, *p.MakeFoldersLookup(), *p.TemplatesScan()));
    // The reverse case: a row of Type 0 does not fill a make folder, even when the Id matches.
    add(p.Templates(), {{"Name", QString("page")}, {"Type", 0}, {"FolderId", scriptFolder}});
    EXPECT_TRUE(MiscInterfaceFunctions::IsFolderEmpty(scriptFolder, *p.MakeFoldersLookup(), *p.TemplatesScan()));
    const int parent = add(p.ComponentFolders(), {{"Name", QString("P")}});
    EXPECT_TRUE(MiscInterfaceFunctions::IsFolderEmpty(parent, *p.ComponentFoldersLookup(), *p.ComponentsScan()));
    // A folder inside the folder is enough to make it non-empty, even though there are no
    // components at all.
    add(p.ComponentFolders(), {{"Name", QString("Child")}, {"FolderId", parent}});
    EXPECT_FALSE(MiscInterfaceFunctions::IsFolderEmpty(parent, *p.ComponentFoldersLookup(), *p.ComponentsScan()));
}

TEST(NormalizeFolderPath, ServerPathsKeepBackslashes) {
    // The result has backslashes and ends with one. It also begins with one unless the path starts
    // with a drive, so "a" becomes "\a\" but "d:" becomes "d:\". A backslash already there is not
    // doubled: "/x/" gives "\x\".
    const std::pair<QString, QString> cases[] = {
        {"", "\\"}, {"a", "\\a\\"}, {"d:", "d:\\"}, {"pages/news", "\\pages\\news\\"},
        {"c:\\web", "c:\\web\\"}, {"\\", "\\"}, {"/x/", "\\x\\"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(GlobalRoutines::NormalizeFolderPath(in), out) << in.toStdString();
}

TEST(ResourceGrid, FillAndReadBack) {
    platform::grid::SpreadGrid grid;
    grid.setMaxCols(2);
    grid.setMaxRows(5);
    // Cells are addressed by column and then row, and row 0 is the header. Filling must keep the
    // header and clear old rows below the new entries, here row 5.
    grid.setCellText(1, 0, "Resource");
    grid.setCellText(1, 5, "stale");
    GlobalRoutines::FillResourceGrid(grid, "logo|;photo|%(_ServerPath)images");
    EXPECT_EQ(grid.cellText(1, 0), "Resource");
    EXPECT_EQ(grid.cellText(1, 5), "");
    // The entry "logo|" has no path and is given %(_ServerPath), so the text read back differs
    // from the text that was filled in.
    EXPECT_EQ(grid.cellText(2, 1), "%(_ServerPath)");
    EXPECT_EQ(GlobalRoutines::GetResourceGridText(grid), "logo|%(_ServerPath);photo|%(_ServerPath)images");
    // On reading, a slash or backslash directly after %(_ServerPath) is removed at both places,
    // while the slash after img stays. That gives "%(_ServerPath)img/%(_ServerPath)x".
    grid.setCellText(2, 2, "%(_ServerPath)\\img/%(_ServerPath)/x");
    // Row 3 is empty and row 4 has no path: the gap is skipped without ending the list, and the
    // path is filled in on reading.
    grid.setCellText(1, 4, "late");
    EXPECT_EQ(GlobalRoutines::GetResourceGridText(grid),
              "logo|%(_ServerPath);photo|%(_ServerPath)img/%(_ServerPath)x;late|%(_ServerPath)");
    GlobalRoutines::FillResourceGrid(grid, "");
    EXPECT_EQ(GlobalRoutines::GetResourceGridText(grid), "");
}

TEST(SpreadColumns, EveryHeaderColumnGetsTheValue) {
    platform::grid::SpreadGrid grid;
    grid.setMaxCols(3);
    // The columns start at 7, so a 0 afterwards can only come from the call. Columns are numbered
    // from 1.
    for (int col = 1; col <= 3; ++col) grid.setColumnHeaderValue(col, 7);
    modShared::SetSpreadColumnsValue(grid, 0);
    for (int col = 1; col <= 3; ++col) EXPECT_EQ(automation::toInt32(grid.ColumnHeaderValue(col)), 0) << col;
}

TEST(NoProjectOpen, ListFillersAndPathRoutinesReportInsteadOfFailing) {
    // Leaves the global pointer empty. Each routine must turn the resulting error into a message
    // and return normally, with an empty path or an unfilled list.
    GlobalRoutines::objProject().reset();
    QComboBox combo;
    GlobalRoutines::ItemList list(&combo);
    lvtest::ScopedInteraction ui;
    ui->expectMessage("An error occurred while retrieving all template names. Object variable or With block variable not set");
    GlobalRoutines::FillTemplateNames(list, true);
    ui->expectMessage("An error occurred while retrieving all database names. \r\nObject variable");
    GlobalRoutines::FillDatabaseNames(list);
    ui->expectMessage("An error occurred while determining the default path.\r\n");
    bool force = false;
    EXPECT_EQ(GlobalRoutines::GetTemplateDefaultPath(1, &force), "");
    ui->expectMessage("An error occurred while determining the default path.\r\n");
    EXPECT_EQ(GlobalRoutines::GetFolderDefaultPath(1, &force), "");
    EXPECT_EQ(combo.count(), 0);
}
