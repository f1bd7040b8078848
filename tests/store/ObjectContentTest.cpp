// The content of objects from their files or their rows, the resource preview, and the undo
// of a replace-all with its report.
#include "platform/pictures/AnimatedPicture.h"
#include "platform/pictures/ScrollContainer.h"
#include "projectwizards/frmMsgBoxExternal.h"
#include "store/ObjectContent.h"
#include "store/ObjectFiles.h"
#include "store/MiscInterfaceFunctions.h"
#include "support/ScriptedInteraction.h"
#include "ProjectFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <sqlite3.h>
#include <unistd.h>

namespace {

class ObjectContentTest : public lvtest::ProjectFixture {
protected:
    void TearDown() override {
        while (MiscInterfaceFunctions::TransactionDepth > 0) MiscInterfaceFunctions::RollbackTransaction();
        ProjectFixture::TearDown();
    }
    void SetUp() override {
        ProjectFixture::SetUp();
        frmMsgBoxExternal::bDontShowNotFound = frmMsgBoxExternal::bDontShowNoAccess = false;
        // File names are appended to this directly, so the folder has to end in a separator.
        folder = GlobalRoutines::objProject()->ProjectFolder();
    }
    QString codeOf(dao::Recordset& rs) { return GlobalRoutines::ReadMemoField(rs.Fields("Code")); }
    QString folder;
};

// The code held in both the template and the component fixture. The CR LF and the two non-ASCII
// characters would show a changed line ending or a wrong decoding; the euro sign lies outside
// Latin-1.
const QString kFileCode = QStringLiteral("<html>{{Title}}</html>\r\nCaf\u00e9 \u20ac");

TEST_F(ObjectContentTest, CodeComesFromAReadableFileElseFromTheRow) {
    QFile::copy(fixture("template.lmvt"), folder + "good.lmvt");
    QFile::copy(fixture("template.lmvt"), folder + "unreadable.lmvt");
    writeBytes(folder + "header.lmvt", "\x10\0\0\0Lumivarde OBJECT");
    // One name is refused outright, whatever permissions the test user has; root, for instance,
    // would pass a check of the file's mode bits. Other paths get the real answer from access().
    vellumkit::VellumFileName::SetAccessProbeForTests([](const QString& path, int mode) {
        if (path.endsWith("unreadable.lmvt")) return false;
        return ::access(QFile::encodeName(path).constData(), mode) == 0;
    });
    struct Case {
        const char* file;
        bool quiet;
        const char* notice;   // the external object notice's mode, or a warning's words
        bool modal;
        int state;
        bool fromFile;
    };
    // Except for the readable file, each file comes twice. The quiet run must give the same state
    // and the same code as the loud one, and differ in the notice alone.
    const Case cases[] = {
        {"good.lmvt", false, nullptr, false, eaReadWrite, true},
        {"missing.lmvt", false, "notfound", true, eaFileNotFound, false},
        {"missing.lmvt", true, nullptr, false, eaFileNotFound, false},
        {"unreadable.lmvt", false, "noaccess", true, eaNoAccess, false},
        {"unreadable.lmvt", true, nullptr, false, eaNoAccess, false},
        {"header.lmvt", false, "is not a valid Lumivarde object", false, eaInvalidFormat, false},
        {"header.lmvt", true, nullptr, false, eaInvalidFormat, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " quiet " << c.quiet);
        const auto rs = table("Templates");
        add(rs, {{"Name", "Home"}, {"Code", "cached code"}, {"IsExternal", true}, {"ExternalFilename", c.file}});
        lvtest::ScopedInteraction ui;
        if (c.notice && c.modal)
            ui->expectModal("frmMsgBoxExternal", [&](platform::ui::Form& form) {
                auto& notice = static_cast<frmMsgBoxExternal&>(form);
                EXPECT_EQ(!notice.labNoAccess->isHidden(), QString::fromLatin1(c.notice) == "noaccess");
            });
        else if (c.notice)
            ui->expectMessage(QString::fromLatin1(c.notice));
        ObjectFileRecord record;
        // A marker value, so that a call that leaves the state alone shows up in the check below.
        int state = -99;
        const QString code = GlobalRoutines::GetObjectCode(*rs, record, false, c.quiet, nullptr, state);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(code, c.fromFile ? kFileCode : QStringLiteral("cached code"));
        // The record is filled from the file alone: after a failed read its Name is still empty,
        // although the row supplied the code.
        EXPECT_EQ(record.Name, c.fromFile ? QStringLiteral("Home") : QString());
        EXPECT_EQ(codeOf(*rs), QStringLiteral("cached code"));
    }
}

TEST_F(ObjectContentTest, InternalRowsLeaveTheStateAloneAndRefreshStoresTheFilesCode) {
    const auto rs = table("Templates");
    add(rs, {{"Name", "Inside"}, {"Code", "inside code"}});  // IsExternal Null
    ObjectFileRecord record;
    int state = -99;
    // A Null IsExternal counts as internal: the code comes from the row, the refresh flag has no
    // file to read, and the state keeps the -99 it went in with.
    EXPECT_EQ(GlobalRoutines::GetObjectCode(*rs, record, true, false, nullptr, state), QStringLiteral("inside code"));
    EXPECT_EQ(state, -99);

    const auto components = table("Components");
    QFile::copy(fixture("component.lmvc"), folder + "menu.lmvc");
    add(components, {{"Name", "Menu"}, {"Code", "cached"}, {"IsExternal", true}, {"ExternalFilename", "menu.lmvc"}});
    // With refresh on, the file's code is returned and also written over "cached" in the row,
    // which the read after the file's removal relies on.
    EXPECT_EQ(GlobalRoutines::GetObjectCode(*components, record, true, true, nullptr, state), kFileCode);
    EXPECT_TRUE(record.bValid);
    EXPECT_EQ(codeOf(*components), kFileCode);
    // Without the file the refreshed cache is what is shown.
    QFile::remove(folder + "menu.lmvc");
    EXPECT_EQ(GlobalRoutines::GetObjectCode(*components, record, false, true, nullptr, state), kFileCode);
    EXPECT_EQ(state, eaFileNotFound);
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

TEST_F(ObjectContentTest, CommentsAndResourceDataComeFromTheirSources) {
    QFile::copy(fixture("template.lmvt"), folder + "home.lmvt");
    QFile::copy(fixture("resource.lmvr"), folder + "logo.lmvr");
    writeBytes(folder + "linked.gif", "linked picture");
    // Starts true so that the false expected after the Templates row is seen to be written by the
    // call.
    bool bResource = true;

    const auto databases = GlobalRoutines::objProject()->Databases();
    add(databases, {{"Name", "Content"}, {"CommentRTF", "{\\rtf1 db}"}});  // the table has no IsExternal
    EXPECT_EQ(GlobalRoutines::GetObjectCommentRTF(*databases, bResource), QStringLiteral("{\\rtf1 db}"));

    const auto templates = table("Templates");
    add(templates, {{"Name", "Home"}, {"CommentRTF", "row"}, {"IsExternal", true}, {"ExternalFilename", "home.lmvt"}});
    // A readable file's comment wins over the row's "row"; when the file is missing, as in the
    // next case, the row's comment is used.
    EXPECT_EQ(GlobalRoutines::GetObjectCommentRTF(*templates, bResource), QStringLiteral("{\\rtf1 Main}"));
    EXPECT_FALSE(bResource);
    add(templates, {{"Name", "Gone"}, {"CommentRTF", "row"}, {"IsExternal", true}, {"ExternalFilename", "gone.lmvt"}});
    EXPECT_EQ(GlobalRoutines::GetObjectCommentRTF(*templates, bResource), QStringLiteral("row"));

    struct Case {
        Fields fields;
        QByteArray data;
    };
    // The two kinds of external differ when the file is missing. A linked picture
    // (ImageIsExternal) that cannot be found gives empty data even though the Blob holds "stored";
    // a missing object file (IsExternal) falls back to the Blob.
    const Case cases[] = {
        {{{"Blob", QByteArray("stored")}}, "stored"},
        {{{"Blob", QByteArray("stored")}, {"ImageIsExternal", true}, {"Location", "linked.gif"}}, "linked picture"},
        {{{"Blob", QByteArray("stored")}, {"ImageIsExternal", true}, {"Location", "missing.gif"}}, ""},
        // The file's ImageIsExternal points at pictures/logo.gif, which is missing: the row decides.
        {{{"Blob", QByteArray("stored")}, {"IsExternal", true}, {"ExternalFilename", "logo.lmvr"}}, "stored"},
        {{{"Blob", QByteArray("stored")}, {"IsExternal", true}, {"ExternalFilename", "missing.lmvr"}}, "stored"},
    };
    const auto resources = table("Resources");
    for (const auto& c : cases) {
        Fields fields = c.fields;
        fields.push_back({"Name", "Logo"});
        add(resources, fields);
        EXPECT_EQ(GlobalRoutines::GetResourceData(*resources), c.data);
    }
    // A resource file that holds its data itself.
    QByteArray own = bytesOf(fixture("resource.lmvr"));
    // Overwrites four bytes that begin 264 before the end, so in a file of 1000 bytes those at 736
    // to 739. Four bytes replace four, so everything behind them, including the last 256, keeps
    // its place.
    own.replace(own.size() - 256 - 8, 4, QByteArray(4, '\0'));
    writeBytes(folder + "own.lmvr", own);
    add(resources, {{"Name", "Own"}, {"IsExternal", true}, {"ExternalFilename", "own.lmvr"}});
    EXPECT_EQ(GlobalRoutines::GetResourceData(*resources), allBytes());
    EXPECT_EQ(GlobalRoutines::GetObjectCommentRTF(*resources, bResource), QStringLiteral("{\\rtf1 Logo}"));
    EXPECT_TRUE(bResource);
}

TEST_F(ObjectContentTest, ShowResourceSizesTheContainerToThePicture) {
    platform::pictures::ScrollContainer container;
    platform::pictures::AnimatedPicture picture(container.Canvas());
    picture.show();
    QByteArray none;
    // No recordset and no bytes means nothing to show: the picture, made visible just above, is
    // hidden again.
    MiscInterfaceFunctions::ShowResource(nullptr, picture, &container, none, QString());
    EXPECT_TRUE(picture.isHidden());

    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const auto resources = table("Resources");
    add(resources, {{"Name", "Logo"}, {"Blob", png}});
    QByteArray data;
    // The empty array is an output here: it comes back holding the row's Blob.
    MiscInterfaceFunctions::ShowResource(resources.get(), picture, &container, data, QString());
    EXPECT_EQ(data, png);
    EXPECT_FALSE(picture.isHidden());
    // The container measures fifteen units to the pixel: 40 x 15 = 600 wide and 30 x 15 = 450
    // high. The small scroll step of 150 is ten pixels.
    EXPECT_EQ(container.VirtualWidth(), 600);
    EXPECT_EQ(container.VirtualHeight(), 450);
    EXPECT_EQ(container.SmallChange(), 150);

    lvtest::ScopedInteraction ui;
    ui->expectMessage("An error occurred while displaying the resource.");
    QByteArray bad("no picture");
    // Bytes passed in without a recordset are used as they are; these cannot be decoded as an
    // image, so the message appears.
    MiscInterfaceFunctions::ShowResource(nullptr, picture, &container, bad, QString());
}

class UndoTest : public ObjectContentTest {
protected:
    // A row that the last replace-all changed (one with a backup) is known to it by what it
    // wrote: the row's code, or its file's.
    int row(const char* table, const char* name, Fields more) {
        QString file;
        bool changed = false;
        for (const auto& [field, value] : more) {
            if (field == "ExternalFilename") file = value.toString();
            if (field == "CodeBackup") changed = true;
        }
        more.push_back({"Name", name});
        more.push_back({"Code", "replaced"});
        const int id = add(this->table(table), more);
        // Components and templates differ in the key's prefix and in how their file is read. A
        // template with id 7 is entered as "tId=7", a component as "cId=7".
        const bool component = QLatin1String(table) == QLatin1String("Components");
        // For an external row the digest is taken from the file's present code, so the file must
        // already be in the folder when row() is called.
        if (changed)
            GlobalRoutines::objProject()->ReplacedCode()[QString::fromLatin1(component ? "cId=%1" : "tId=%1").arg(id)] =
                lvengine::EngineProject::CodeDigest(
                    file.isEmpty() ? QStringLiteral("replaced")
                                   : GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(folder + file), component).Code);
        return id;
    }
};

TEST_F(UndoTest, LockedAndReadOnlyRowsAreReportedAndEveryOtherRowRestored) {
    QFile::copy(fixture("template.lmvt"), folder + "readonly.lmvt");
    QFile::setPermissions(folder + "readonly.lmvt", QFileDevice::ReadOwner);
    QFile::copy(fixture("component.lmvc"), folder + "menu.lmvc");
    // A process id other than this run's marks the row as in use; the row Own below carries this
    // run's id and is restored.
    const int locked = row("Templates", "Locked", {{"CodeBackup", "before"}, {"UserProcessId", "other-run"}, {"UserName", "Jane"}});
    const int readOnly = row("Templates", "ReadOnly", {{"CodeBackup", "before"}, {"IsExternal", true}, {"ExternalFilename", "readonly.lmvt"}});
    const int plain = row("Templates", "Plain", {{"CodeBackup", "before"}});
    const int own = row("Templates", "Own", {{"CodeBackup", "before"}, {"UserProcessId", "this-run"}});
    const int added = row("Templates", "AddedSince", {});
    const int menu = row("Components", "Menu", {{"CodeBackup", "before"}, {"IsExternal", true}, {"ExternalFilename", "menu.lmvc"}});

    QString report;
    // Rows that cannot be restored do not make the call fail: it returns true and names them in
    // the report.
    ASSERT_TRUE(GlobalRoutines::UndoReplacements(report));
    // Entries are separated by NUL characters, and within an entry tabs part the key, the name and
    // the reason.
    const QStringList lines = report.split(QChar(0));
    ASSERT_EQ(lines.size(), 2) << report.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("tId=%1\tLocked\tIn use by another user").arg(locked));
    EXPECT_EQ(lines[1], QStringLiteral("tId=%1\tReadOnly\tNo write access").arg(readOnly));

    // Opens a new recordset each time, so it sees what is stored rather than a row loaded before
    // the undo.
    const auto code = [&](const char* tableName, int id) {
        const auto rs = table(tableName);
        rs->setIndex("IndexId");
        rs->Seek("=", {id});
        return std::make_pair(codeOf(*rs), GlobalRoutines::ReadMemoField(rs->Fields("CodeBackup")));
    };
    EXPECT_EQ(code("Templates", locked).first, QStringLiteral("replaced"));
    EXPECT_EQ(code("Templates", readOnly).first, QStringLiteral("replaced"));
    EXPECT_EQ(code("Templates", plain), std::make_pair(QStringLiteral("before"), QString()));
    EXPECT_EQ(code("Templates", own).first, QStringLiteral("before"));
    // A row with no backup keeps its code, so a second undo cannot wipe what the first restored.
    EXPECT_EQ(code("Templates", added).first, QStringLiteral("replaced"));
    EXPECT_EQ(code("Components", menu).first, QStringLiteral("before"));
    // For an external row both copies go back: the cached code in the table and the code inside
    // the file.
    EXPECT_EQ(GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(folder + "menu.lmvc"), true).Code, QStringLiteral("before"));

    ASSERT_TRUE(GlobalRoutines::UndoReplacements(report));
    EXPECT_EQ(code("Templates", plain).first, QStringLiteral("before"));
}

TEST_F(UndoTest, EmptyTablesAndFailedRewritesAndRowsThatCannotBeChanged) {
    QString report = QStringLiteral("old");
    EXPECT_TRUE(GlobalRoutines::UndoReplacements(report));
    EXPECT_TRUE(report.isEmpty());

    // A name so long that no file can be made beside it: the file exists, its rewrite fails.
    const QString longName = QString(250, QLatin1Char('x')) + QStringLiteral(".lmvt");
    QFile::copy(fixture("template.lmvt"), folder + longName);
    const int id = row("Templates", "Long", {{"CodeBackup", "before"}, {"IsExternal", true}, {"ExternalFilename", longName}});
    EXPECT_TRUE(GlobalRoutines::UndoReplacements(report));
    EXPECT_EQ(report, QStringLiteral("tId=%1\tLong\tThe external object could not be written").arg(id));
    EXPECT_EQ(GlobalRoutines::ReadObjectFile(vellumkit::VellumFileName(folder + longName), false).Code, kFileCode);

    // Another process holds the file's write lock: the edit begins, the update cannot.
    row("Components", "Busy", {{"CodeBackup", "before"}});
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath("Project.lmd")).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // A locked database ends the table with false, unlike the failures above, which are tied to
    // one row and go into the report.
    EXPECT_FALSE(GlobalRoutines::UndoReplacementsInTable(*table("Components"), report));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A newly opened table stands on its first row, and Busy is the one component here. The other
    // connection's lock is released before this read.
    EXPECT_EQ(codeOf(*table("Components")), QStringLiteral("replaced"));
    EXPECT_EQ(MiscInterfaceFunctions::TransactionDepth, 0);
}

}  // namespace
