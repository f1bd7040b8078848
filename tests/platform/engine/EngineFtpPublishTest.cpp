// Publications to an "ftp:" server location, against a local FTP server: the same bytes and
// log rows as a local publication, failures that name their files, confinement below the
// root, folders made on demand or beforehand, a stop in the middle of an upload, and no
// password in what the run reports.
#include "EngineRunFixture.h"
#include "support/LocalFtpServer.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"

#include <QElapsedTimer>

using namespace lvengine;
using lvtest::EngineRecorder;
using lvtest::EngineSample;
using lvtest::LocalFtpServer;
using lvtest::closedPort;

namespace {

// FtpSample puts it into every profile, even where no firewall is chosen, so expectNoPassword has
// a second secret to look for. It is distinctive so that a search for it cannot hit ordinary text
// by chance.
const QString kFirewallPassword = QStringLiteral("fw-pass-5150");

// The HelloWorld sample publishing to "ftp:\site\" on a local server, with the protocol
// lines the engine reports.
struct FtpSample {
    // The order of the members matters: rec is built on sample.engine and so must follow sample,
    // and the server, built first and destroyed last, is there for as long as the engine may talk
    // to it.
    LocalFtpServer server;
    EngineSample sample{"Samples/HelloWorld.lmd", "Local"};
    EngineRecorder rec{sample.engine};
    // The first argument of every Message2 signal, in order and across all publications of one
    // sample. The tests count its lines by their FTP verb: USER for logins, STOR for uploads, MKD
    // for folders made.
    QStringList trace;

    // Sets up the profile before anything is published; a test then changes single settings
    // through profile() between construction and its first publication. The mode goes straight to
    // the local server, as with "slow" in the stop test.
    explicit FtpSample(const QString& mode = QStringLiteral("ftp")) : server(mode) {
        const auto p = profile();
        p->setServerLocation("ftp:\\site\\");  // as the profiles dialog writes it
        p->setFTPServer("127.0.0.1");
        p->setFTPPort(server.port());
        p->setFTPUsername(LocalFtpServer::kUser);
        p->setFTPPassword(LocalFtpServer::kPassword);
        p->setFTPFirewallPassword(kFirewallPassword);
        p->setPassiveConnection(true);
        // The lambda holds this object's address, so a sample must stay where it was built; a copy
        // would leave the lines going to the first one. Without a context object the slot runs
        // directly, inside the publishing call, so trace is complete when that call returns.
        QObject::connect(&sample.engine, &EngineTemplates::Message2, [this](const QString& text, const QString&) { trace << text; });
    }
    std::shared_ptr<ProjectProfile> profile() { return sample.engine.RunProfile(); }
    // Paths relative to the server's root, compared as ordered lists; expected lists must
    // therefore be in the same sorted order, with capitals before small letters.
    QStringList files() const { return lvtest::filesBelow(server.root()); }
    int publishSite() {
        sample.engine.PublishObject(sample.id("PublishSite"), 0, "tester", true, nullptr, true, true);
        return sample.id("PublishSite");
    }
};

// Name, file, URL and the packed fields of every PublishLog row, in order.
QStringList logRows(EngineTemplates& engine) {
    // Ordering by ID makes two publications comparable row by row. The column list and the bound
    // of 8 in the loop below belong together: a column added here is not read until that bound
    // grows too.
    const auto rs = engine.Project()->Database()->OpenRecordset(
        "SELECT Name, FileName, URL, Parameters, Links, Resources, Files, Report FROM PublishLog ORDER BY ID", dao::dbOpenSnapshot,
        dao::dbSQLPassThrough);
    QStringList rows;
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList fields;
        for (int i = 0; i < 8; ++i) fields << rs->Fields(i).Value().toString();
        // One tab-joined string per row lets the tests search or replace in a whole row with the
        // plain QStringList functions.
        rows << fields.join(QChar(9));
    }
    return rows;
}

// Neither password in a message, a log row or a protocol line.
void expectNoPassword(const FtpSample& s, const QStringList& rows, const QString& password) {
    // Pools the protocol lines, the log rows given and the recorded messages, then searches the
    // joined text once for each secret. The password must be the one the run used and must not be
    // empty, since every text contains the empty string.
    QStringList texts = s.trace + rows;
    for (const auto& m : s.rec.messages) texts << m->Message();
    for (const QString& secret : {password, kFirewallPassword})
        EXPECT_FALSE(texts.join('\n').contains(secret)) << secret.toStdString();
}

}  // namespace

// The local publication is the reference for files, bytes and log rows. Each transfer mode then
// gets a sample of its own, so that neither files nor rows nor protocol lines of the first mode
// can satisfy the checks of the second.
TEST(EngineFtpPublish, UploadsWhatALocalPublicationWritesOverOneConnection) {
    EngineSample local("Samples/HelloWorld.lmd", "Local");
    local.engine.PublishObject(local.id("PublishSite"), 0, "tester", true, nullptr, true, true);
    const QStringList localRows = logRows(local.engine);
    // With an empty reference the comparisons of files below would have nothing to prove, so the
    // test ends here instead.
    ASSERT_FALSE(local.files().isEmpty());
    for (bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        FtpSample s;
        s.profile()->setPassiveConnection(passive);
        s.publishSite();
        EXPECT_TRUE(s.rec.only("Message").isEmpty()) << s.rec.events.join("\n").toStdString();
        // The event comes once in a run that reaches its end; the stop test expects it to be
        // absent.
        EXPECT_EQ(s.rec.only("CheckHyperlinks").size(), 1);
        QStringList expected;
        for (const QString& f : local.files()) expected << "site/" + f;
        ASSERT_EQ(s.files(), expected) << "no temporary file is left";
        for (const QString& f : local.files()) EXPECT_EQ(s.server.read("site/" + f), local.read(f)) << f.toStdString();
        // The log rows are the local ones with the folder as "ftp:" + the server's path.
        const QStringList rows = logRows(s.sample.engine);
        // Turns the local folder into the server's in each row, so a file logged as local.site +
        // "/index.html" is expected as "ftp:/site/index.html". It works on a copy because
        // replaceInStrings changes the list it is called on, and localRows is needed again for the
        // next mode.
        EXPECT_EQ(rows, QStringList(localRows).replaceInStrings(local.site + "/", "ftp:/site/"));
        ASSERT_FALSE(s.rec.entries.empty());
        EXPECT_EQ(s.rec.entries.front()->File().FullPath(), "ftp:/site/index.html");
        EXPECT_EQ(s.rec.entries.front()->URL(), "http://localhost/helloworld/index.html");
        // A session logs in with one USER line, so counting them counts the connections that were
        // opened for the whole site.
        EXPECT_EQ(s.trace.filter(QRegularExpression("^USER ")).size(), 1) << s.trace.join("\n").toStdString();
        // FTP opens a separate data connection for each transfer, announced by EPSV or PASV when
        // passive and by EPRT or PORT when active. Equal counts mean that each upload asked once
        // and in the chosen mode; a second attempt with the older command for each file would
        // break the equality.
        EXPECT_EQ(s.trace.filter(QRegularExpression(passive ? "^(EPSV|PASV)" : "^(EPRT|PORT) ")).size(),
                  s.trace.filter(QRegularExpression("^STOR ")).size());
        EXPECT_TRUE(s.trace.contains("PASS ****"));
        expectNoPassword(s, rows, LocalFtpServer::kPassword);
    }
}

TEST(EngineFtpPublish, TheItemsOfAListPublicationShareOneConnection) {
    FtpSample s;
    const std::vector<int> ids{s.sample.id("Home"), s.sample.id("About")};
    // The last two arguments mark the first and the last item of the list. With two items the
    // calls pass true, false and then false, true, and the connection has to survive from the one
    // call to the other.
    for (std::size_t i = 0; i < ids.size(); ++i)
        s.sample.engine.PublishListItem(ids[i], 0, "tester", true, nullptr, i == 0, i + 1 == ids.size());
    EXPECT_TRUE(s.rec.only("Message").isEmpty()) << s.rec.events.join("\n").toStdString();
    EXPECT_EQ(s.rec.only("TemplatePublished").size(), 2);
    EXPECT_EQ(s.trace.filter(QRegularExpression("^USER ")).size(), 1) << s.trace.join("\n").toStdString();
    // The connection closed with the list: a publication after it logs in afresh.
    s.publishSite();
    // The trace still holds the login of the list, so the second publication raises the count from
    // 1 to 2.
    EXPECT_EQ(s.trace.filter(QRegularExpression("^USER ")).size(), 2);
}

// Both failures hit the connection itself, not a single file, yet every file a local publication
// would write has to be named in a message.
TEST(EngineFtpPublish, AnUnreachableServerOrARefusedLoginNamesEveryFile) {
    struct Case {
        const char* name;
        bool closed;
        const char* password;
        // The USER lines expected in the trace: a refused login has sent one, while a closed port
        // never gets far enough to send any.
        int logins;
    } cases[] = {{"refused login", false, "not-the-pw-8086", 1}, {"closed port", true, LocalFtpServer::kPassword, 0}};
    EngineSample local("Samples/HelloWorld.lmd", "Local");
    local.engine.PublishObject(local.id("PublishSite"), 0, "tester", true, nullptr, true, true);
    QStringList expected;
    for (const QString& f : local.files()) expected << "ftp:/site/" + f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FtpSample s;
        // This must follow the construction of the sample, which has already entered the port of
        // the running server.
        if (c.closed) s.profile()->setFTPPort(closedPort());
        s.profile()->setFTPPassword(c.password);
        s.publishSite();
        QStringList named;
        for (const auto& m : s.rec.messages) {
            EXPECT_EQ(m->Status(), EngineMessage::Error);
            const QString text = m->Message();
            EXPECT_TRUE(text.startsWith("The file ftp:/site/") && text.contains(" cannot be uploaded: ")) << text.toStdString();
            // "The file " is 9 characters long, so the path starts at index 9 and ends before "
            // cannot". For "The file ftp:/site/index.html cannot be uploaded: " the second index
            // is 29, and 29 - 9 = 20 characters give "ftp:/site/index.html".
            named << text.mid(9, text.indexOf(" cannot") - 9);
        }
        named.removeDuplicates();  // a resource that did not go up is tried again by the next page
        // Messages arrive in the order of publication, while the expected names follow the sorted
        // list of local files.
        named.sort();
        EXPECT_EQ(named, expected);
        EXPECT_TRUE(s.files().isEmpty());
        EXPECT_EQ(s.trace.filter(QRegularExpression("^USER ")).size(), c.logins) << "the server is not tried again";
        // The run goes on as with a folder that cannot be written: rows with their errors.
        const QStringList rows = logRows(s.sample.engine);
        EXPECT_EQ(rows.size(), 5);
        // Four of the five rows carry an upload error; the run still logs a row that has none.
        EXPECT_EQ(rows.filter("cannot be uploaded").size(), 4);
        EXPECT_EQ(s.rec.only("CheckHyperlinks").size(), 1);
        expectNoPassword(s, rows, c.password);
    }
}

TEST(EngineFtpPublish, ARefusedTransferNamesItsFileAndTheOthersGoUp) {
    FtpSample s;
    // A plain file in the folder's place can neither be entered nor replaced by MKD, so everything
    // below site/pages has to fail while its neighbours are unaffected.
    s.server.put("site/pages", "a file where the folder should be");
    s.publishSite();
    QStringList failed;
    // The third word of "The file ftp:/site/pages/About.html cannot be uploaded" is the path; this
    // holds as long as no published path contains a space.
    for (const auto& m : s.rec.messages) failed << m->Message().section(' ', 2, 2);
    failed.removeDuplicates();
    failed.sort();
    EXPECT_EQ(failed, (QStringList{"ftp:/site/pages/About.html", "ftp:/site/pages/Logo.svg", "ftp:/site/pages/news/Logo.svg",
                                   "ftp:/site/pages/news/NewsItem_1.html", "ftp:/site/pages/news/NewsItem_2.html"}));
    // The entry "site/pages" is the file put there above, still in place after the failed uploads.
    EXPECT_EQ(s.files(), (QStringList{"site/Logo.svg", "site/images/Logo.svg", "site/index.html", "site/pages"}));
    EXPECT_EQ(s.trace.filter(QRegularExpression("^USER ")).size(), 1) << "the connection stays";
}

// The refusal is a matter of settings, so it has to come before the first contact with the server.
// Unlike an unreachable server, which leaves a log row with an error for each file, it leaves one
// message and no rows.
TEST(EngineFtpPublish, AFirewallTypeTheLayerRefusesEndsTheRunBeforeAnyUpload) {
    struct Case {
        int type;
        const char* user;
        const char* name;
    } cases[] = {{4, "", "Proxy SITE command"}, {7, "", "Simple Pipe"}, {3, "fwuser", "Proxy USER command"}};
    for (const Case& c : cases) {
        FtpSample s;
        s.profile()->setFTPFirewallType(c.type);
        s.profile()->setFTPFirewallHost("127.0.0.1");
        s.profile()->setFTPFirewallUsername(c.user);
        s.publishSite();
        EXPECT_EQ(s.rec.only("Message"),
                  QStringList{QString("Message 0 The firewall type \"%1\" is not supported on this system.").arg(c.name)});
        EXPECT_TRUE(s.files().isEmpty());
        EXPECT_TRUE(s.trace.isEmpty()) << "no connection was made";
        EXPECT_TRUE(logRows(s.sample.engine).isEmpty());
    }
}

// The first table tries the template's own path and file name, the second the target folder of a
// copied resource; both decide where bytes land on the server.
TEST(EngineFtpPublish, NoFileLandsOutsideTheRoot) {
    // The rows climb with "..", in either slash style and also after a valid folder, or start at
    // an absolute path, a drive or a location of their own. A "~" is refused with a different
    // message because FTP servers commonly expand it to a home folder, which no comparison of
    // paths can foresee.
    struct Case {
        const char* path;
        const char* filename;
        const char* message;
    } cases[] = {{"..", "", "lies outside the server location"},
                 {"../elsewhere", "", "lies outside the server location"},
                 {"/site", "", "lies outside the server location"},
                 {"\\..\\tmp", "", "lies outside the server location"},
                 {"C:\\web", "", "lies outside the server location"},
                 {"pages/../..", "", "lies outside the server location"},
                 {"", "../../escape", "lies outside the server location"},
                 {"../../ftp:/elsewhere", "", "lies outside the server location"},
                 {"~", "", "can stand for another folder"},
                 {"pages", "~lvuser", "can stand for another folder"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.filename);
        FtpSample s;
        s.sample.engine.PublishTemplate(lvtest::addTemplate(s.sample.engine, "Escape", "text", 0, c.path, c.filename), 0, nullptr);
        const QStringList errors = s.rec.only("MessageEx 0");
        ASSERT_EQ(errors.size(), 1) << s.rec.events.join("\n").toStdString();
        EXPECT_TRUE(errors[0].contains(c.message)) << errors[0].toStdString();
        EXPECT_TRUE(s.files().isEmpty());
    }
    // Copied files: only locations below the root.
    struct Copy {
        // Becomes the part after the bar in the Resources field. "ftp:/site/../x" begins with the
        // root's text and still leaves it, so comparing prefixes without resolving ".." would let
        // it through.
        const char* location;
        // Null where the copy must be refused; otherwise the one extra file expected on the
        // server.
        const char* lands;
    } copies[] = {{"../outside", nullptr}, {"/tmp", nullptr}, {"ftp:/elsewhere", nullptr}, {"ftp:/site/../x", nullptr},
                  {"%(_ServerPath)", "site/pages/note.txt"}, {"ftp:/site/copies", "site/copies/note.txt"}};
    for (const Copy& c : copies) {
        SCOPED_TRACE(c.location);
        FtpSample s;
        // The Resources entry names the file without a folder, so it has to lie in the sample's
        // directory, and it is closed first so that its bytes are on disk when the engine reads
        // it.
        QFile note(s.sample.dir.filePath("note.txt"));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("note");
        note.close();
        const int id = lvtest::addTemplate(s.sample.engine, "Copier", "text", 0, "pages");
        s.sample.engine.Project()->Database()->Execute("UPDATE Templates SET Resources = ? WHERE Id = ?", dao::dbSQLPassThrough,
                                                       {QString("note.txt|") + c.location, id});
        s.sample.engine.PublishTemplate(id, 0, nullptr);
        // The page is expected in every case: a refused copy costs only the copied file.
        QStringList expected{"site/pages/Copier.html"};
        if (c.lands) expected << c.lands;
        // "site/copies/note.txt" sorts before "site/pages/Copier.html", although it was added
        // after it.
        expected.sort();
        EXPECT_EQ(s.files(), expected);
        EXPECT_EQ(s.rec.only("MessageEx 0").size(), c.lands ? 0 : 1) << s.rec.events.join("\n").toStdString();
        if (c.lands) {
            EXPECT_EQ(s.server.read(c.lands), QByteArray("note"));
        }
    }
}

TEST(EngineFtpPublish, FoldersAreMadeWhenTheServerRefusesThemOrBeforeTheirFirstFile) {
    struct Case {
        int directoryError;
        // The exact MKD lines in their order. With -1 the names are relative to the folder last
        // entered, and pages is absent because kept.txt already brought it into being. With 0 the
        // paths are absolute and include /site and /site/pages, so a refusal to make an existing
        // folder must not count as an error.
        QStringList made;
    } cases[] = {
        // The server's refusal to enter a missing folder makes it; existing ones cost nothing.
        {-1, {"MKD news", "MKD deep"}},
        // Without that refusal every folder is made once, before its first file.
        {0, {"MKD /site", "MKD /site/pages", "MKD /site/pages/news", "MKD /site/pages/news/deep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directoryError);
        FtpSample s;
        s.server.put("site/pages/kept.txt", "kept");
        s.profile()->setFTPDirectoryError(c.directoryError);
        auto& engine = s.sample.engine;
        lvtest::addTemplate(engine, "Deep1", "1", 0, "pages/news/deep");
        lvtest::addTemplate(engine, "Deep2", "2", 0, "pages/news/deep");
        lvtest::addTemplate(engine, "Shallow", "3", 0, "pages");
        // One script publishes all three within a single run: Deep2 shows that a folder just made
        // is not made again, Shallow that going back up to an existing one costs no MKD either.
        const int script = lvtest::addTemplate(
            engine, "Run", "{{Publish Template='Deep1'}}{{Publish Template='Deep2'}}{{Publish Template='Shallow'}}", 1);
        engine.PublishTemplate(script, 0, nullptr);
        EXPECT_TRUE(s.rec.messages.empty()) << s.rec.events.join("\n").toStdString();
        EXPECT_EQ(s.files(), (QStringList{"site/pages/Shallow.html", "site/pages/kept.txt", "site/pages/news/deep/Deep1.html",
                                          "site/pages/news/deep/Deep2.html"}));
        EXPECT_EQ(s.trace.filter(QRegularExpression("^MKD ")), c.made) << s.trace.join("\n").toStdString();
    }
}

TEST(EngineFtpPublish, AStopDuringAnUploadKeepsTheEarlierFilesAndTheOldTarget) {
    FtpSample s("slow");
    // An earlier version of the page, which the interrupted upload must leave untouched.
    s.server.put("site/Big.html", "old");
    auto& engine = s.sample.engine;
    lvtest::addTemplate(engine, "First", "first");
    lvtest::addTemplate(engine, "Big", QString(4 << 20, u'x'));  // about a minute at the server's pace
    lvtest::addTemplate(engine, "Last", "last");
    const int script = lvtest::addTemplate(
        engine, "Run", "{{Publish Template='First'}}{{Publish Template='Big'}}{{Publish Template='Last'}}", 1);
    // The stop comes from inside the publishing call, at the moment the protocol shows the upload
    // of Big beginning. Only the start of the line is compared, so an upload name that continues
    // after "Big.html" matches as well.
    QObject::connect(&engine, &EngineTemplates::Message2, [&](const QString& line, const QString&) {
        if (line.startsWith("STOR Big.html")) {
            EXPECT_TRUE(engine.StopPublication());
        }
    });
    QElapsedTimer clock;
    clock.start();
    engine.PublishObject(script, 0, "tester", true, nullptr, true, true);
    // Half a minute lies well below the time the whole upload would take, so waiting for its end
    // before stopping would fail here.
    EXPECT_LT(clock.elapsed(), 30000) << "the upload was ended, not finished";
    EXPECT_EQ(s.files(), (QStringList{"site/Big.html", "site/First.html"}));
    EXPECT_EQ(s.server.read("site/Big.html"), QByteArray("old"));
    EXPECT_EQ(s.server.read("site/First.html"), QByteArray("first"));
    // Big was under way and Last not yet begun, so neither may have a log entry.
    EXPECT_EQ(s.rec.only("LogAdded"), QStringList{"LogAdded First"});
    EXPECT_EQ(logRows(engine).size(), 1);
    EXPECT_EQ(s.rec.events.last(), "Message 2 Publication stopped by the user.");
    EXPECT_TRUE(s.rec.only("CheckHyperlinks").isEmpty());
    EXPECT_FALSE(engine.IsRunning());
    expectNoPassword(s, logRows(engine), LocalFtpServer::kPassword);
}
