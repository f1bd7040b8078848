// Documents and images from a real folder into a real project: the file walk (patterns that
// overlap, a link back up the tree), relative folders and the folders mirrored from them, the
// names files get, the rows of each road, and the runs that end early (a file that is no
// picture, a folder refused under another process's lock).
#include "PeerProcess.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/ProjectProfile.h"
#include "platform/engine/ProjectProfileList.h"
#include "projectwizards/FileImports.h"
#include "store/MemoFields.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "support/AddRow.h"
#include "support/PictureBytes.h"
#include "support/ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lvtest {
namespace {

using namespace projectwizards;

// Runs the document and image imports against a real project file and a real folder tree, both in
// a temporary directory made anew for each test. A test writes files, fills a FileCollection and a
// choices structure, runs an import, then reads the resulting rows back with SQL. The project is
// reached through the global that SetUp fills and TearDown clears, so it exists only between the
// two. Progress callbacks count into the fixture's own fields, and message boxes are scripted
// beforehand.
class FileImportsTest : public ::testing::Test {
protected:
    // The global project must be set before project() is used. The two extensions matter to the
    // document test: there .htm and .asp files are stored as using the default extension, a .css
    // file is not.
    void SetUp() override {
        dao::Engine().SetLockDelay(0);
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        objApplicationSettings->sSessionId = QStringLiteral("this-run");
        GlobalRoutines::objProject() = std::make_shared<lvengine::EngineProject>();
        project().CreateProject(vellumkit::VellumFileName(dir.filePath("Site.lmd")));
        auto profile = project().Profiles().CurrentProfile();
        profile->setExtension(QStringLiteral("htm"));
        profile->setServerScriptExtension(QStringLiteral("asp"));
        site = dir.filePath("site");
        QDir().mkpath(site);
    }
    // Closes the project while the global still points to it. The temporary directory is a member
    // and so is removed later, after the project file has been closed.
    void TearDown() override {
        project().CloseProject();
        GlobalRoutines::objProject().reset();
    }
    static lvengine::EngineProject& project() { return *GlobalRoutines::objProject(); }
    // Creates the parent folders as needed and returns the full path; writing the same name again
    // replaces the content.
    QString write(const QString& relative, const QByteArray& bytes) {
        const QString path = site + u'/' + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Turns each row into one string with its fields joined by a bar, so a whole result compares
    // as a list. The order is that of the query, which needs an ORDER BY when several rows are
    // expected.
    QStringList rows(const QString& sql) {
        QStringList out;
        const auto rs = project().Database()->OpenRecordset(sql, dao::dbOpenForwardOnly, dao::dbSQLPassThrough);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList fields;
            for (int i = 0; i < rs->FieldCount(); ++i) fields << rs->Fields(i).AsText();
            out << fields.join(u'|');
        }
        return out;
    }
    // The callbacks hold a pointer to the fixture and so must not outlive the test. The last one
    // answers true, which lets the run continue.
    FileRoadProgress progress() {
        return {[this](int max) { maximum = max; }, [this] { ++steps; }, [] { return true; }};
    }

    QTemporaryDir dir;
    QString site;
    // Minus one tells a maximum that was never reported from a reported zero.
    int maximum = -1, steps = 0;
};

TEST_F(FileImportsTest, TheWalkTakesEachMatchingFileOnceFolderByFolderAndSurvivesALinkLoop) {
    write("b.html", "b");
    write("a.HTM", "a");
    write("notes.txt", "n");
    write("img/nav/deep.htm", "d");
    write("img/top.html", "t");
    write("empty/readme.txt", "r");
    ASSERT_TRUE(QFile::link(site, site + "/img/back"));  // a link back up the tree
    FileCollection c;
    // The folder's own files pattern by pattern (one file two patterns match comes once), then
    // its folders depth first; a file chosen as it is comes as it is.
    c.CreateFileListStartFolder({site + "/notes.txt", site + "/img", site + "/empty"}, "*.html;*.htm*;*.HTML");
    QStringList found;
    for (const QString& k : c.objFiles.Keys()) found << QDir(site).relativeFilePath(c.objFiles.Value(k));
    // Through the link, b.html precedes a.HTM because the first pattern finds it, and the second
    // then adds only a.HTM. The img folder met again behind the link is not walked a second time.
    // The folder named empty adds nothing, its one file matching no pattern.
    EXPECT_EQ(found, (QStringList{"notes.txt", "img/top.html", "img/back/b.html", "img/back/a.HTM", "img/nav/deep.htm"}));
}

TEST_F(FileImportsTest, RelativeFoldersAndTheirAncestorsComeParentsFirst) {
    // The results use backslashes as separators and keep the case. A backslash inside a folder
    // name would read as a separator, so x\y becomes x_y. No file is created here: the paths alone
    // decide.
    const struct {
        const char* file;
        const char* relative;
    } cases[] = {{"a.htm", "\\"}, {"Img/Nav/b.htm", "\\Img\\Nav"}, {"x\\y/c.htm", "\\x_y"}};
    for (const auto& c : cases)
        EXPECT_EQ(FileCollection::RelativeFolder(site + u'/' + c.file, site).toStdString(), c.relative) << c.file;
    FileCollection c;
    c.objFiles.Add(site + "/Img/Nav/b.htm", site + "/Img/Nav/b.htm");
    c.objFiles.Add(site + "/a.htm", site + "/a.htm");
    c.objFiles.Add(site + "/img/x.htm", site + "/img/x.htm");
    c.ProcessFolders(site);
    // The first file gives \img and then \img\nav, the second the root, and the third nothing new,
    // because Img and img fall together in lower case.
    EXPECT_EQ(c.objFolders.Keys(), (QStringList{"\\img", "\\img\\nav", "\\"}));
}

TEST_F(FileImportsTest, NamesAreCleanedAndMadeFreeInTheProjectAndInTheRun) {
    // These two rows are the names already held by the project; the cases below run into them.
    AddRow(project().Templates(), {{"Name", "taken"}, {"Type", 0}});
    AddRow(project().Templates(), {{"Name", "busy1"}, {"Type", 0}});
    // A name taken by the project gets _1, one taken in the run gets a counter. The second
    // taken.htm finds taken_1 used by the run and becomes taken_11; the second busy.htm would be
    // busy1, which the project holds, so it becomes busy2.
    const struct {
        const char* what;
        QStringList files;
        QStringList names;
    } cases[] = {
        {"removed characters go", {"my-page.old.html"}, {"mypageold"}},
        {"one base name twice", {"index.html", "sub/index.htm"}, {"index", "index1"}},
        {"a name the project holds", {"taken.html", "sub/taken.htm"}, {"taken_1", "taken_11"}},
        {"a number the project holds", {"busy.html", "sub/busy.htm"}, {"busy", "busy2"}},
        {"nothing left of the name", {"--.html", "sub/...htm"}, {"Document", "Document1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so names given in one case do not count in the next.
        ImportEntries entries;
        QStringList names;
        for (const QString& f : c.files) {
            const QString name = ImportObjectName(site + u'/' + f, *project().TemplatesLookup(), entries, "Document");
            // No template row is written here, so this entry is what makes the next file see the
            // name as used.
            entries.AddImportEntry(name);
            names << name;
        }
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(FileImportsTest, DocumentsBecomeTemplatesInTheirFoldersWithTheirKindAndLocation) {
    write("page.ASP", "<% x %>");
    write("Img/Nav/menu.htm", "caf\xe9");  // Windows-1252
    write("style.css", QString::fromUtf8("body {} /* \u00e9t\u00e9 */").toUtf8());
    // The chosen folder has parent 0, which matches no row, so the inner join on parents below
    // lists only the folders the import made.
    const int target = AddRow(project().TemplateFolders(), {{"Name", "Site"}, {"FolderId", 0}});
    FileCollection collection;
    ImportEntries documents;
    DocumentChoices choices;
    choices.files = {{site + "/page.ASP", site + "/Img", site + "/style.css"}, site, "*.html;*.htm;*.asp;*.jsp;*.css"};
    choices.targetFolderId = target;
    ASSERT_TRUE(ImportDocuments(project(), collection, documents, choices, progress()));
    EXPECT_EQ(maximum, 3 + 3);  // the files, and the folders "\", "\img", "\img\nav"
    EXPECT_EQ(steps, maximum);
    // Path keeps the case found on disk, unlike the folder names. Type is 2 for the server script
    // and 0 for the other two.
    EXPECT_EQ(rows("SELECT Name, Filename, Path, Type, UseDefaultExtension, AddParametersToFilename FROM Templates "
                   "ORDER BY Id"),
              (QStringList{"page|page|\\|2|True|True", "menu|menu|\\Img\\Nav|0|True|True", "style|style|\\|0|False|True"}));
    // The mirrored folders take their names in lower case, the first under the chosen one.
    EXPECT_EQ(rows("SELECT f.Name, p.Name FROM TemplateFolders f JOIN TemplateFolders p ON p.Id = f.FolderId ORDER BY f.Id"),
              (QStringList{"img|Site", "nav|img"}));
    // The root "\" stands for the chosen folder itself and gets no row of its own, so page and
    // style go straight into Site.
    EXPECT_EQ(rows("SELECT t.Name, f.Name FROM Templates t JOIN TemplateFolders f ON f.Id = t.FolderId ORDER BY t.Id"),
              (QStringList{"page|Site", "menu|nav", "style|Site"}));
    const auto code = project().Database()->OpenRecordset("SELECT Code FROM Templates WHERE Name = 'menu'",
                                                          dao::dbOpenForwardOnly, dao::dbSQLPassThrough);
    // The single byte 0xE9 has to come back as the one character U+00E9.
    EXPECT_EQ(GlobalRoutines::ReadMemoField(code->Fields(0)), QString::fromUtf8("caf\u00e9"));
}

TEST_F(FileImportsTest, TheWrapWidthBelowTenOrLeftEmptyBecomesEighty) {
    const QString line = QString(100, u'x');
    for (const char* typed : {"5", ""}) {
        SCOPED_TRACE(typed);
        // The length of the typed text goes into the name, giving w1.htm and w0.htm, so the second
        // pass does not reuse the first file.
        const QString file = write(QStringLiteral("w%1.htm").arg(QString::fromLatin1(typed).size()), line.toLatin1());
        QString box = QString::fromLatin1(typed);
        FileCollection collection;
        ImportEntries documents;
        DocumentChoices choices;
        choices.files = {{file}, site, "*.htm"};
        choices.useFolderLocation = false;
        choices.serverLocation = "\\same\\";
        choices.wrap = true;
        // The two callbacks play the text box: the import reads the width from it and writes the
        // corrected one back, which is checked after the run.
        choices.wrapChars = [&] { return box; };
        choices.setWrapChars = [&](const QString& t) { box = t; };
        ASSERT_TRUE(ImportDocuments(project(), collection, documents, choices, progress()));
        EXPECT_EQ(box, "80");
    }
    // At width 80 the 100 letters break after 78; the two characters of the line break and the
    // remaining 22 make 102. Both rows carry the fixed location, since the folder location is
    // switched off.
    EXPECT_EQ(rows("SELECT Path, length(Code) FROM Templates ORDER BY Id"),
              (QStringList{"\\same\\|" + QString::number(78 + 2 + 22), "\\same\\|" + QString::number(78 + 2 + 22)}));
}

TEST_F(FileImportsTest, ImagesAreStoredOrLinkedByteForByteWithTheirMeasuredSize) {
    // PNG bytes under a .gif name show which source each column has: Type gives gif, while width
    // and height are those of the picture.
    const QByteArray gif = pngOf(7, 3);  // the type follows the extension, the size the picture
    const QByteArray jpg = pictureBytes(QImage(5, 4, QImage::Format_RGB32), "JPG");
    const QString logo = write("LOGO.GIF", gif);
    const QString photo = write("pics/photo.jpg", jpg);
    // The second pass starts with empty run entries, so its _1 names come from the rows the first
    // pass stored.
    for (bool link : {false, true}) {
        SCOPED_TRACE(link);
        FileCollection collection;
        ImportEntries images;
        ImageChoices choices;
        choices.files = {{logo, site + "/pics"}, site, "*.gif;*.jpg"};
        choices.link = link;
        choices.mirrorFolders = false;
        ASSERT_TRUE(ImportImages(project(), collection, images, choices, progress()));
    }
    // A stored image keeps the bare file name as its location, a linked one the full path. Without
    // mirrored folders the files in pics also stay in folder 0.
    EXPECT_EQ(rows("SELECT Name, Type, Width, Height, ImageIsExternal, Location, FolderId FROM Resources ORDER BY Id"),
              (QStringList{"LOGO|gif|7|3|False|LOGO.GIF|0", "photo|jpg|5|4|False|photo.jpg|0",
                           "LOGO_1|gif|7|3|True|" + logo + "|0", "photo_1|jpg|5|4|True|" + photo + "|0"}));
    const auto rs = project().Database()->OpenRecordset("SELECT Blob FROM Resources ORDER BY Id", dao::dbOpenForwardOnly,
                                                        dao::dbSQLPassThrough);
    // Linked images are expected to hold their bytes too, so the same two pictures come twice.
    for (const QByteArray& expected : {gif, jpg, gif, jpg}) {
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(GlobalRoutines::ReadMemoBytes(rs->Fields(0)), expected);
        rs->MoveNext();
    }
}

TEST_F(FileImportsTest, AFileThatIsNoPictureEndsTheRunWithItsReasonAndEarlierRowsStay) {
    write("a.gif", pngOf(2, 2));
    write("b.gif", "this is text");
    write("c.gif", pngOf(2, 2));
    FileCollection collection;
    ImportEntries images;
    ImageChoices choices;
    choices.files = {{site}, site, "*.gif"};
    // The message is scripted before the import runs, as it is shown during the run.
    ScopedInteraction ui;
    ui->expectMessage("An error occured while adding the resource.\r\nThe file b.gif is not a picture");
    EXPECT_FALSE(ImportImages(project(), collection, images, choices, progress()));
    // The files are taken in name order: a.gif is stored, b.gif ends the run, and the good c.gif
    // is not reached.
    EXPECT_EQ(rows("SELECT Name FROM Resources"), QStringList{"a"});
}

TEST_F(FileImportsTest, AFolderRefusedUnderAnotherProcessesLockSendsItsFilesToTheSection) {
    write("sub/a.htm", "a");
    PeerProcess peer(project().ProjectFile().FullPath());
    FileCollection collection;
    collection.objFiles.Add(site + "/sub/a.htm", site + "/sub/a.htm");
    collection.ProcessFolders(site);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the folder insert in this process is
    // refused although the peer has changed nothing.
    ASSERT_EQ(peer.sql("BEGIN IMMEDIATE").left(2), "ok");
    {
        ScopedInteraction ui;
        ui->expectMessage("This object cannot be changed because it is locked by another process.");
        // The refusal is shown as a message and the call returns, so an import could go on without
        // the folder.
        collection.CreateAllFolders(project(), 0, true, {});
    }
    ASSERT_EQ(peer.sql("ROLLBACK").left(2), "ok");
    // The folder has no id to give, and the answer is 0, not the 7 passed in.
    EXPECT_EQ(collection.FolderIdOf(site + "/sub/a.htm", site, true, 7), 0);
    EXPECT_TRUE(rows("SELECT Name FROM TemplateFolders").isEmpty());
}

}  // namespace
}  // namespace lvtest

namespace lvtest {
namespace {

TEST_F(FileImportsTest, AWindowClosedWhileTheImagesRoadPausesStopsItAfterTheStoredRow) {
    for (const char* name : {"a.gif", "b.gif", "c.gif"}) write(name, pngOf(2, 2));
    FileCollection collection;
    ImportEntries images;
    ImageChoices choices;
    choices.files = {{site}, site, "*.gif"};
    FileRoadProgress closedAtFirstPause = progress();
    // Only the pause answer is replaced; the counting callbacks stay as they are.
    closedAtFirstPause.yield = [] { return false; };
    // The pause comes after a row is stored, so a.gif remains while b.gif and c.gif are not
    // imported. The stop is reported as false, the same result as a failed run.
    EXPECT_FALSE(ImportImages(project(), collection, images, choices, closedAtFirstPause));
    EXPECT_EQ(rows("SELECT Name FROM Resources"), QStringList{"a"});
}

}  // namespace
}  // namespace lvtest
