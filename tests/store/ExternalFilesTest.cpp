// External files of rows: rows written to files and files copied into rows, the stored
// names resolved against the project folder, and the access state of every file condition.
#include "platform/dao/DBEngine.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "store/ExternalFiles.h"
#include "store/MemoFields.h"
#include "store/ObjectFileRows.h"
#include "store/ProjectObject.h"
#include "support/ScriptedInteraction.h"
#include "ProjectFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using GlobalRoutines::objProject;

class ExternalFilesTest : public lvtest::ProjectFixture {};

// Checks both directions against the same fixture files: a row filled with known fields must give
// exactly the fixture's bytes, and the fixture read back must give the known fields. A change to
// the file layout therefore has to show up in both halves.
TEST_F(ExternalFilesTest, RowsWriteTheFixtureBytesAndFilesApplyToRows) {
    const auto rs = objProject()->Templates();
    add(rs, templateFields(QStringLiteral("home.lmvt")));
    vellumkit::VellumFileName written;
    // The file name goes in empty and comes back as the full path in the project folder, built
    // from the name stored in the row.
    ASSERT_TRUE(GlobalRoutines::WriteObjectFile(*rs, written, false, true));
    EXPECT_EQ(written.FullPath(), objProject()->ProjectFolder() + QStringLiteral("home.lmvt"));
    EXPECT_EQ(bytesOf(written.FullPath()), bytesOf(fixture("template.lmvt")));

    const auto components = objProject()->Components();
    add(components, componentFields(QStringLiteral("menu.lmvc")));
    // The third argument is true for components and false for templates; the result has to match
    // the component fixture, although the variable still held the template's path before the call.
    ASSERT_TRUE(GlobalRoutines::WriteObjectFile(*components, written, true, true));
    EXPECT_EQ(bytesOf(written.FullPath()), bytesOf(fixture("component.lmvc")));

    const auto resources = objProject()->Resources();
    add(resources, resourceFields(QStringLiteral("logo.lmvr")));
    ASSERT_TRUE(GlobalRoutines::WriteResourceFile(*resources, written, true));
    EXPECT_EQ(bytesOf(written.FullPath()), bytesOf(fixture("resource.lmvr")));

    // Into an empty row: everything but the name with bAllFields, the content alone without.
    for (const bool bAllFields : {true, false}) {
        SCOPED_TRACE(bAllFields);
        // Type 1 and DefaultSyntax 7 differ on purpose from the file's 2 and 3. After the update,
        // 2 and 3 show that the file's values were taken, 1 and 7 that the row kept its own.
        add(rs, {{"Name", "Other"}, {"Type", 1}, {"DefaultSyntax", 7}});
        // Applying a file sets fields of the current record, so the caller has to open the edit
        // first and store it with Update afterwards.
        rs->Edit();
        GlobalRoutines::ApplyObjectFileToRecord(
            *rs, GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(fixture("template.lmvt")), false), false, bAllFields);
        rs->Update();
        EXPECT_EQ(rs->Fields("Name").AsText(), QStringLiteral("Other"));
        // The text carries a CRLF and characters outside ASCII, so a changed line end or a wrong
        // encoding on the way from file to field fails here.
        EXPECT_EQ(GlobalRoutines::ReadMemoField(rs->Fields("Code")), QStringLiteral("<html>{{Title}}</html>\r\nCaf\u00e9 \u20ac"));
        // The description counts as content: it is taken from the file in both rounds, unlike the
        // type, the syntax and the flags below.
        EXPECT_EQ(rs->Fields("Description").AsText(), QStringLiteral("Start page"));
        EXPECT_EQ(rs->Fields("Type").AsLong(), bAllFields ? 2 : 1);
        EXPECT_EQ(rs->Fields("DefaultSyntax").AsLong(), bAllFields ? 3 : 7);
        EXPECT_EQ(rs->Fields("IsSecure").AsBool(), bAllFields);
        EXPECT_EQ(GlobalRoutines::ReadMemoField(rs->Fields("CustomProperties")), bAllFields ? QStringLiteral("prop=1") : QString());

        add(resources, {{"Name", "Other"}, {"Width", 5}});
        resources->Edit();
        GlobalRoutines::ApplyResourceFileToRecord(
            *resources, GlobalRoutines::ReadResourceFile(vellumkit::VellumFileName(fixture("resource.lmvr"))), bAllFields);
        resources->Update();
        // Compared as raw bytes in both rounds, since the blob must pass through without any text
        // conversion. Width shows the difference between the modes: 40 from the file or the row's
        // own 5.
        EXPECT_EQ(GlobalRoutines::ReadMemoBytes(resources->Fields("Blob")), allBytes());
        EXPECT_EQ(resources->Fields("Width").AsLong(), bAllFields ? 40 : 5);
        EXPECT_EQ(resources->Fields("ImageIsExternal").AsBool(), bAllFields);
        EXPECT_EQ(resources->Fields("Name").AsText(), QStringLiteral("Other"));
    }
}

TEST_F(ExternalFilesTest, WritersNeedACurrentRowAndAWritableFile) {
    const auto rs = objProject()->Templates();
    // With the last argument false the writer uses the path given here instead of the row's stored
    // name.
    vellumkit::VellumFileName file(dir.filePath("x.lmvt"));
    EXPECT_FALSE(GlobalRoutines::WriteObjectFile(*rs, file, false, false));  // empty table
    // A refused write must not leave an empty file behind either.
    EXPECT_FALSE(QFile::exists(file.FullPath()));
    add(rs, templateFields(QStringLiteral("x.lmvt")));
    writeBytes(dir.filePath("plain"), "x");
    // "plain" is a regular file, so no path below it can be created. This fails for every user,
    // root included, which a folder without write permission would not.
    vellumkit::VellumFileName blocked(dir.filePath("plain/x.lmvt"));
    EXPECT_FALSE(GlobalRoutines::WriteObjectFile(*rs, blocked, false, false));
}

TEST_F(ExternalFilesTest, StoredNamesResolveAgainstTheProjectFolder) {
    const QString folder = objProject()->ProjectFolder();
    // resolved is the full path expected from the stored name, relative the form to be stored
    // again. Only a file directly in the project folder is shortened: "sub/home.lmvt" below it
    // keeps its full path, just as one from elsewhere does. An empty name stays empty and does not
    // turn into the folder itself.
    struct Case {
        QString stored, resolved, relative;
    };
    const Case cases[] = {
        {"home.lmvt", folder + "home.lmvt", "home.lmvt"},
        {folder + "home.lmvt", folder + "home.lmvt", "home.lmvt"},
        {folder + "sub/home.lmvt", folder + "sub/home.lmvt", folder + "sub/home.lmvt"},
        {"/elsewhere/home.lmvt", "/elsewhere/home.lmvt", "/elsewhere/home.lmvt"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        QString path = c.stored;
        // The path is returned and also written back into the argument, which callers go on using;
        // the next line checks that second result.
        EXPECT_EQ(MiscInterfaceFunctions::ResolveProjectPath(objProject().get(), nullptr, path).FullPath(), c.resolved);
        EXPECT_EQ(path, c.resolved);
        // Starts again from the stored form, because the call above has replaced it with the
        // resolved one.
        path = c.stored;
        MiscInterfaceFunctions::MakeProjectRelativePath(objProject().get(), nullptr, path);
        EXPECT_EQ(path, c.relative);
    }
    writeBytes(folder + "linked.gif", "GIF89a");
    QString linked = QStringLiteral("linked.gif");
    EXPECT_EQ(GlobalRoutines::ReadExternalFile(linked), QByteArray("GIF89a"));
    // Reading resolves the name in place as well, so the caller ends up with the full path.
    EXPECT_EQ(linked, folder + "linked.gif");
    QString missing = QStringLiteral("missing.gif");
    // A missing file gives empty bytes, the same as an empty file would; the content alone does
    // not tell them apart.
    EXPECT_TRUE(GlobalRoutines::ReadExternalFile(missing).isEmpty());
}

TEST_F(ExternalFilesTest, EveryFileConditionGivesItsState) {
    const QString folder = objProject()->ProjectFolder();
    QFile::copy(fixture("template.lmvt"), folder + "good.lmvt");
    QFile::copy(fixture("template.lmvt"), folder + "readonly.lmvt");
    QFile::setPermissions(folder + "readonly.lmvt", QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    QFile::copy(fixture("resource.lmvr"), folder + "resource.lmvr");
    // Changes only the case of the header text and keeps the length, so the file is refused for
    // its header and not for missing data.
    writeBytes(folder + "header.lmvt", bytesOf(fixture("template.lmvt")).replace("Lumivarde object", "Lumivarde OBJECT"));
    // The first 60 bytes keep the header but end within the data, so the failure comes later,
    // while a string is being read, and brings up an error box.
    writeBytes(folder + "cut.lmvt", bytesOf(fixture("template.lmvt")).left(60));
    QDir(folder).mkdir("folder.lmvt");
    QFile::copy(fixture("template.lmvt"), folder + "unreadable.lmvt");
    QFile::copy(fixture("template.lmvt"), folder + "locked.lmvt");
    // Root reads and writes whatever the modes say: these two go through the file layer's seam.
    vellumkit::VellumFileName::SetAccessProbeForTests([&](const QString& path, int mode) {
        // Refuses just the pure read test; existence and write tests succeed, which leaves a file
        // that can only be written.
        if (path.endsWith("unreadable.lmvt")) return mode != R_OK;
        // Refuses every mode, the existence test too. The expected state is still eaNoAccess and
        // not eaFileNotFound, so existence must not be judged by this probe.
        if (path.endsWith("locked.lmvt")) return false;
        if ((path.endsWith("/shut") || path.endsWith("/shut/")) && (mode & W_OK)) return false;  // takes no new files
        // Everything else gets the real answer of the system, so the other files are judged by
        // their actual modes.
        return ::access(QFile::encodeName(path).constData(), mode) == 0;
    });
    struct Case {
        const char* file;
        const char* table;
        ExternalAccessState state;
        bool errorBox;
    };
    // Each row pairs a file with the table whose layout it must have, so good.lmvt is fine under
    // Templates and invalid under Resources. A folder with a matching name counts as not found,
    // and an unreadable file gives eaWrite because its format cannot be tested.
    const Case cases[] = {
        {"good.lmvt", "Templates", eaReadWrite, false},
        {"readonly.lmvt", "Templates", eaRead, false},
        {"unreadable.lmvt", "Templates", eaWrite, false},
        {"locked.lmvt", "Components", eaNoAccess, false},
        {"missing.lmvt", "Templates", eaFileNotFound, false},
        {"folder.lmvt", "Templates", eaFileNotFound, false},
        {"header.lmvt", "Templates", eaInvalidFormat, false},
        {"cut.lmvt", "Components", eaInvalidFormat, true},
        {"resource.lmvr", "Templates", eaInvalidFormat, false},
        {"resource.lmvr", "Resources", eaReadWrite, false},
        {"good.lmvt", "Resources", eaInvalidFormat, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        SCOPED_TRACE(c.table);
        const auto rs = table(c.table);
        add(rs, {{"Name", c.file}, {"IsExternal", true}, {"ExternalFilename", c.file}});
        lvtest::ScopedInteraction ui;
        if (c.errorBox) ui->expectMessage(QStringLiteral("Cannot read string"));
        // An empty name makes the call take the one stored in the current row, and it must stay
        // empty: the resolved path is not handed back in this case.
        QString none;
        bool bIsResource = false;
        // Of the cases above, the flag becomes true for the two Resources rows, even for
        // good.lmvt, whose format is then refused.
        EXPECT_EQ(GlobalRoutines::GetExternalAccessState(rs.get(), none, bIsResource), c.state);
        // The recordset decides the layout once the file proved to exist and be readable or writable.
        EXPECT_EQ(bIsResource, QString::fromLatin1(c.table) == QLatin1String("Resources") && c.state != eaFileNotFound &&
                                   c.state != eaWrite);
        EXPECT_TRUE(none.isEmpty());
    }
    // A writable file in a folder that takes no new files cannot be written (writes go through
    // a temporary file beside it): read only.
    QDir(folder).mkdir("shut");
    // The copy works because the folder is really writable; just the probe claims otherwise.
    QFile::copy(fixture("template.lmvt"), folder + "shut/inside.lmvt");
    QString inside = folder + "shut/inside.lmvt";
    bool bIsResource = false;
    // The file itself passes the write test, so eaRead can come only from the check of its folder.
    EXPECT_EQ(GlobalRoutines::GetExternalAccessState(nullptr, inside, bIsResource), eaRead);
    // The probe is static and would go on answering for later tests. The checks above use EXPECT,
    // which does not end the test, so a failed one still reaches this reset.
    vellumkit::VellumFileName::SetAccessProbeForTests({});
}

TEST_F(ExternalFilesTest, NotExternalRowsNeedNoFileButAGivenNameIsTested) {
    const auto rs = objProject()->Templates();
    // The stored name points to a folder that does not exist; eaNotExternal instead of
    // eaFileNotFound shows that the flag is looked at first.
    add(rs, {{"Name", "Inside"}, {"IsExternal", false}, {"ExternalFilename", "/no/such/folder/x.lmvt"}});
    QString none;
    bool bIsResource = false;
    EXPECT_EQ(GlobalRoutines::GetExternalAccessState(rs.get(), none, bIsResource), eaNotExternal);
    // IsExternal is not set at all here, and an unset flag counts as not external.
    add(rs, {{"Name", "NullFlag"}});
    EXPECT_EQ(GlobalRoutines::GetExternalAccessState(rs.get(), none, bIsResource), eaNotExternal);

    QFile::copy(fixture("template.lmvt"), objProject()->ProjectFolder() + "given.lmvt");
    QString given = QStringLiteral("given.lmvt");
    // The current row is still not external, but a name passed in takes precedence over the flag:
    // the file is tested, and its resolved path comes back in the argument.
    EXPECT_EQ(GlobalRoutines::GetExternalAccessState(rs.get(), given, bIsResource), eaReadWrite);
    EXPECT_EQ(given, objProject()->ProjectFolder() + "given.lmvt");
    // Without a recordset the caller says which layout the file must have.
    bIsResource = true;
    // The same file that was read/write a moment ago is now invalid, because it holds a template
    // while the flag asks for the resource layout.
    EXPECT_EQ(GlobalRoutines::GetExternalAccessState(nullptr, given, bIsResource), eaInvalidFormat);
}

TEST_F(ExternalFilesTest, StateTextsAndWriteAccess) {
    const char* texts[] = {"read", "read/write", "write", "file not found", "invalid file format", "no access rights"};
    // Runs past both ends of the six texts: -1, 6 and 7 have none and must give an empty string,
    // without a pair of empty brackets. State 1, for example, gives "read/write" or
    // "(read/write)".
    for (int state = -1; state <= 7; ++state) {
        SCOPED_TRACE(state);
        const QString text = state >= 0 && state <= 5 ? QString::fromLatin1(texts[state]) : QString();
        EXPECT_EQ(GlobalRoutines::AccessStateText(state, false), text);
        EXPECT_EQ(GlobalRoutines::AccessStateText(state, true), text.isEmpty() ? QString() : "(" + text + ")");
        // Writing is allowed for read/write (1) and write (2) alone; states outside the range are
        // refused as well.
        EXPECT_EQ(GlobalRoutines::AccessStateAllowsWrite(state), state == 1 || state == 2);
    }
}

}  // namespace
