// The file commands (FileCopy, FileDelete, GetFile, FileExists, ForEachFile with File) and
// the confinement of every file a run writes or deletes to the server location: "..",
// absolute paths, links inside the site that point out of it, a planted temporary file, and
// server locations that are empty, the root folder or relative.
#include "EngineRunFixture.h"

#include "support/LocalFtpServer.h"

#include <QFile>
#include <QTextStream>

using namespace lvengine;
using lvtest::EngineRecorder;
using lvtest::EngineSample;

namespace {

// Creates missing parent folders and replaces an existing file. A failed ASSERT leaves only this
// helper, not the test that called it.
void writeText(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A file that cannot be opened reads as empty, so comparing with a non-empty text also proves that
// the file exists.
QByteArray readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Files : ::testing::Test {
    EngineSample s{"Samples/HelloWorld.lmd", "Local"};
    EngineRecorder rec{s.engine};
    // Numbers the templates made by run(): T1, T2 and so on. The link test plants files under
    // names it expects from this counter.
    int serial = 0;
    QString project;  // the project folder, without a trailing "/"
    QString outside;  // a folder beside the site

    void SetUp() override {
        project = s.dir.path();
        outside = s.dir.filePath("outside");
        writeText(project + "/data/a.txt", "alpha");
        // Contains a two-byte UTF-8 character, so that damage to the encoding shows up in both
        // copied files and page output.
        writeText(project + "/data/b.txt", "b\xc3\xa9ta");
        writeText(project + "/data/c.csv", "x");
        writeText(outside + "/precious.txt", "keep");
        // The site must exist before the first run, because the link test creates links directly
        // in it.
        QDir().mkpath(s.site);
    }
    // Publishes the code as a template of its own (in the folder path) and returns its page.
    QString run(const QString& code, const QString& path = QString()) {
        const QString name = QStringLiteral("T%1").arg(++serial);
        // Cleared on each call, so that errors() and the message checks speak of the latest run
        // alone.
        rec.messages.clear();
        rec.events.clear();
        s.engine.PublishTemplate(lvtest::addTemplate(s.engine, name, code, 0, path), 0, nullptr);
        // Reads the page back from the site folder. The tests count on an empty string when no
        // page was written there, as after a refused folder.
        return QString::fromUtf8(s.read((path.isEmpty() ? QString() : path + "/") + name + ".html"));
    }
    // Texts of the messages with error status only, in the order they arrived.
    QStringList errors() const {
        QStringList out;
        for (const auto& m : rec.messages)
            if (m->Status() == EngineMessage::Error) out << m->Message();
        return out;
    }
    // The listing catches files added or deleted, and the content check catches a file overwritten
    // in place.
    void expectOutsideUntouched() {
        EXPECT_EQ(lvtest::filesBelow(outside), QStringList{"precious.txt"});
        EXPECT_EQ(readText(outside + "/precious.txt"), "keep");
    }
};

}  // namespace

TEST_F(Files, CommandsReadFromTheProjectAndWriteBelowTheServerLocation) {
    // PROJECT in an output stands for the project folder, known only at run time, because {{File}}
    // yields the full path. The cases also fix that FileExists is False for a folder and that a
    // mask without matches runs the loop body zero times.
    struct Case {
        const char* code;
        const char* output;
    } cases[] = {
        {"{{FileCopy Source='data/a.txt' Destination='copies'}}{{FileCopy Source='data\\b.txt'}}-", "-"},
        {"[{{GetFile File='data/b.txt'}}]", "[b\xc3\xa9ta]"},
        {"{{FileExists File='data/a.txt' Varname='e'}}&(e)|{{FileExists File='data/none.txt' Varname='e'}}&(e)|"
         "{{FileExists File='data' Varname='e'}}&(e)",
         "True|False|False"},
        {"{{ForEachFile Mask='data/*.txt'}}[{{File}}]{{EndForEach}}", "[PROJECT/data/a.txt][PROJECT/data/b.txt]"},
        {"{{ForEachFile Mask='data/*.none'}}x{{EndForEach}}-", "-"},
        {"{{ForEachFile Mask='data/*'}}{{File}};{{ExitLoop}}{{EndForEach}}", "PROJECT/data/a.txt;"},
        {"{{ForEachFile Mask='data/*.txt'}}{{FileCopy Source=\"{{File}}\" Destination='each'}}{{EndForEach}}-", "-"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(QString::fromUtf8(c.code)), QString::fromUtf8(c.output).replace("PROJECT", project)) << c.code;
        // Stricter than errors(): no message of whatever status may appear.
        EXPECT_TRUE(rec.messages.empty()) << c.code << ": " << rec.events.join("\n").toStdString();
    }
    // Destination names a folder below the server location and the file keeps its name. Without a
    // Destination the copy lands directly in the site, as b.txt does.
    EXPECT_EQ(readText(s.site + "/copies/a.txt"), "alpha");
    EXPECT_EQ(readText(s.site + "/b.txt"), "b\xc3\xa9ta");
    // Here the source path came from {{File}} evaluated inside an attribute.
    EXPECT_EQ(readText(s.site + "/each/b.txt"), "b\xc3\xa9ta");
    // The copies are recorded with the document.
    EXPECT_EQ(run("{{FileDelete File='copies/a.txt'}}{{FileCopy Source='" + project + "/data/a.txt' Destination='" + s.site +
                  "/abs'}}-"),
              "-");
    EXPECT_TRUE(rec.messages.empty()) << rec.events.join("\n").toStdString();
    // The relative name in FileDelete was resolved against the server location, not the project,
    // where data/a.txt still serves as a source.
    EXPECT_FALSE(QFileInfo::exists(s.site + "/copies/a.txt"));
    // A full path is accepted as Destination as long as it lies below the server location.
    EXPECT_EQ(readText(s.site + "/abs/a.txt"), "alpha");
    // Errors: one each, the tag outputs nothing, the run goes on.
    for (const char* code : {"a{{FileCopy Source='data/none.txt'}}b", "a{{GetFile File='data/none.txt'}}b",
                             "a{{FileDelete File='copies/none.txt'}}b", "a{{File}}b", "a{{ForEachFile}}x{{EndForEach}}b"}) {
        // The "b" shows that the code after the failing tag still runs.
        EXPECT_EQ(run(code), "ab") << code;
        EXPECT_EQ(errors().size(), 1) << code << ": " << rec.events.join("\n").toStdString();
    }
}

TEST_F(Files, NothingIsWrittenCopiedOrDeletedOutsideTheServerLocation) {
    const QString precious = outside + "/precious.txt";
    // Ways out by "..", by full path, by drive letter and by backslashes. The last two entries,
    // empty and ".", name the server location itself, which must not be deleted either.
    const QString cases[] = {
        "{{FileCopy Source='data/a.txt' Destination='../outside'}}",
        "{{FileCopy Source='data/a.txt' Destination='" + outside + "'}}",
        "{{FileCopy Source='data/a.txt' Destination='/tmp'}}",
        "{{FileCopy Source='data/a.txt' Destination='C:\\web'}}",
        "{{FileDelete File='../outside/precious.txt'}}",
        "{{FileDelete File='" + precious + "'}}",
        "{{FileDelete File='..\\outside\\precious.txt'}}",
        "{{FileDelete File=''}}",
        "{{FileDelete File='.'}}",
    };
    for (const QString& code : cases) {
        EXPECT_EQ(run(code), "") << code.toStdString();
        // Fatal, because the next line takes the first error.
        ASSERT_EQ(errors().size(), 1) << code.toStdString() << rec.events.join("\n").toStdString();
        EXPECT_TRUE(errors()[0].contains("outside the server location")) << errors()[0].toStdString();
        expectOutsideUntouched();
    }
    // The folder is shared with other programs, so an a.txt found there counts only if it holds
    // this test's own text.
    EXPECT_FALSE(QFileInfo::exists("/tmp/a.txt") && readText("/tmp/a.txt") == "alpha");
}

TEST_F(Files, LinksInsideTheSiteNeverLeadWritesOut) {
    // Everything written below linked would really land in outside.
    ASSERT_TRUE(QFile::link(outside, s.site + "/linked"));
    writeText(s.site + "/T2.html", "old");  // replaced through a temporary file
    // The names rely on the order of the run() calls: the linked page is T1, "second" is T2 and
    // "third" is T3. Adding a run() before them makes the planted files miss their targets.
    ASSERT_TRUE(QFile::link(outside + "/precious.txt", s.site + "/T2.html.lvtmp"));  // planted for the second page
    ASSERT_TRUE(QFile::link(outside + "/precious.txt", s.site + "/T3.html"));        // the target itself a link
    // A document in a linked folder, a copy and a deletion through it.
    EXPECT_EQ(run("page", "linked"), "");
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors()[0].contains("leads out of the server location through a link")) << errors()[0].toStdString();
    expectOutsideUntouched();
    // The planted temporary name is never opened; the page is written all the same.
    EXPECT_EQ(run("second"), "second");
    EXPECT_TRUE(errors().isEmpty()) << errors().join("\n").toStdString();
    expectOutsideUntouched();
    // A link of the target's name is replaced, not written through.
    EXPECT_EQ(run("third"), "third");
    // isSymLink() looks at the name itself, not at what it points to, so this shows that a regular
    // file has taken the link's place.
    EXPECT_FALSE(QFileInfo(s.site + "/T3.html").isSymLink());
    expectOutsideUntouched();
    // In the last case the folders below the link do not exist, so the link has to be noticed in
    // an earlier part of the path and before folders are created.
    for (const char* code : {"{{FileCopy Source='data/a.txt' Destination='linked'}}", "{{FileDelete File='linked/precious.txt'}}",
                             "{{FileCopy Source='data/a.txt' Destination='linked/deeper/still'}}"}) {
        // The returned page is of no interest; the single error and the untouched folder decide.
        run(code);
        ASSERT_EQ(errors().size(), 1) << code;
        EXPECT_TRUE(errors()[0].contains("through a link")) << errors()[0].toStdString();
        expectOutsideUntouched();
    }
    // Resources written into a linked folder are refused the same way.
    s.engine.RunProfile()->setDefaultResourceLocation("linked");
    run("{{Resource Name='Logo'}}");
    // The number of errors is left open here; only the first one is examined.
    ASSERT_FALSE(errors().isEmpty());
    EXPECT_TRUE(errors()[0].contains("through a link")) << errors()[0].toStdString();
    expectOutsideUntouched();
    // A link that stays inside the site is followed.
    QDir().mkpath(s.site + "/pages");
    // Both ends lie in the site, so the page written by way of alias must appear in pages.
    ASSERT_TRUE(QFile::link(s.site + "/pages", s.site + "/alias"));
    EXPECT_EQ(run("inside", "alias"), "inside");
    EXPECT_TRUE(errors().isEmpty());
    // serial still holds the number of the latest run. Seven runs came before this one, so the
    // file is T8.html.
    EXPECT_TRUE(QFileInfo::exists(s.site + "/pages/T" + QString::number(serial) + ".html"));
}

TEST_F(Files, AnEmptyOrRootServerLocationIsRefusedAndARelativeOneLiesInTheProject) {
    // "/tmp/.." looks like a subfolder but resolves to the root, and the last entry consists of
    // blanks only.
    for (const char* location : {"", "/", "\\", "/tmp/..", "  "}) {
        s.engine.RunProfile()->setServerLocation(location);
        // Cleared by hand, since run() is not used: this template needs a file name of its own
        // that can be looked for in the root folder.
        rec.events.clear();
        rec.messages.clear();
        s.engine.PublishTemplate(lvtest::addTemplate(s.engine, "RootProbe", "x", 0, "", "lv-root-probe"), 0, nullptr);
        // The refusal is reported exactly once, and the next check makes sure that no page is
        // announced as published.
        EXPECT_EQ(rec.only("Message 0").size(), 1) << location << rec.events.join("\n").toStdString();
        EXPECT_TRUE(rec.only("TemplatePublished").isEmpty()) << location;
        EXPECT_FALSE(QFileInfo::exists("/lv-root-probe.html"));
        // Removes a page written by mistake, so that one failing location does not make the
        // following ones fail as well.
        QFile::remove("/lv-root-probe.html");
    }
    // The backslash acts as a folder separator, giving out/site below the project.
    s.engine.RunProfile()->setServerLocation("out\\site");
    // Empty because run() looks in the usual site folder, while the page now lies under the
    // project. It is read from there two lines down.
    EXPECT_EQ(run("rel"), "");
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_EQ(readText(project + "/out/site/T" + QString::number(serial) + ".html"), "rel");
}

// Does without the Files fixture and sets up its own sample. The server is declared first and so
// outlives the engine that connects to it.
TEST(FilesOverFtp, CopiesAndDeletionsGoThroughTheFtpOutput) {
    lvtest::LocalFtpServer server(QStringLiteral("ftp"));
    EngineSample s("Samples/HelloWorld.lmd", "Local");
    EngineRecorder rec(s.engine);
    const auto p = s.engine.RunProfile();
    // The path after "ftp:" is taken from the server's root, so files arrive in root()/site.
    p->setServerLocation("ftp:/site/");
    p->setFTPServer("127.0.0.1");
    p->setFTPPort(server.port());
    p->setFTPUsername(lvtest::LocalFtpServer::kUser);
    p->setFTPPassword(lvtest::LocalFtpServer::kPassword);
    p->setPassiveConnection(true);
    // The fixture's SetUp does not run for this test, so the source file has to be made here.
    writeText(s.dir.filePath("data/a.txt"), "alpha");
    s.engine.PublishTemplate(
        lvtest::addTemplate(s.engine, "Up", "{{FileCopy Source='data/a.txt' Destination='files'}}{{FileCopy Source='data/a.txt'}}"),
        0, nullptr);
    EXPECT_TRUE(rec.messages.empty()) << rec.events.join("\n").toStdString();
    EXPECT_EQ(readText(server.root() + "/site/files/a.txt"), "alpha");
    EXPECT_EQ(readText(server.root() + "/site/a.txt"), "alpha");
    s.engine.PublishTemplate(
        lvtest::addTemplate(s.engine, "Down", "{{FileDelete File='files/a.txt'}}{{FileDelete File='../outside.txt'}}"), 0, nullptr);
    // Two deletions but one message: the first succeeds silently and the second is refused.
    ASSERT_EQ(rec.messages.size(), 1u) << rec.events.join("\n").toStdString();
    EXPECT_TRUE(rec.messages[0]->Message().contains("outside the server location"));
    EXPECT_FALSE(QFileInfo::exists(server.root() + "/site/files/a.txt"));
    // The copy outside files was not named in a deletion and must survive.
    EXPECT_TRUE(QFileInfo::exists(server.root() + "/site/a.txt"));
}

TEST_F(Files, ASiteRemovedBetweenTheItemsOfAListIsMadeAgain) {
    const int first = lvtest::addTemplate(s.engine, "First", "1", 0, "pages");
    const int second = lvtest::addTemplate(s.engine, "Second", "2", 0, "pages");
    // The last two arguments mark the first and the last item of the list: true, false opens it
    // and false, true closes it.
    s.engine.PublishListItem(first, 0, "tester", true, nullptr, true, false);
    // Proves that the pages folder was made during the first item; otherwise the removal below
    // would test nothing.
    ASSERT_EQ(s.read("pages/First.html"), "1");
    // Takes away the site together with pages, so the second item cannot rely on folders made for
    // the first and has to create both levels again.
    ASSERT_TRUE(QDir(s.site).removeRecursively());
    s.engine.PublishListItem(second, 0, "tester", true, nullptr, false, true);
    EXPECT_TRUE(rec.messages.empty()) << rec.events.join("\n").toStdString();
    EXPECT_EQ(s.read("pages/Second.html"), "2");
}
