// Link checks on log rows of a real project: targets on the disk and on a local FTP server,
// each tested once, missing ones marked under every document, Stop between documents, and
// a failure that closes the check with its reason instead of counting links as missing.
#include "LogsFixture.h"
#include "support/LocalFtpServer.h"

#include "platform/ftp/FtpClient.h"
#include "publishing/LinkCheck.h"
#include "publishing/LogFields.h"

#include <QDir>
#include <QRegularExpression>
#include <thread>

using namespace lvtest;
using publishing::LinkCheck;
namespace LogFields = publishing::LogFields;

namespace {

// A fixed time for every run of the fixture, so the log rows do not depend on the clock.
const QDateTime kWhen(QDate(2026, 3, 1), QTime(10, 0, 0));

struct CheckFixture : LogsFixture {
    QTemporaryDir site;
    long long run = 0;
    CheckFixture() {
        objApplicationSettings->bCheckLinks = true;
        // The run must be in the database before the selector is filled, or it would not be among
        // the logs offered.
        run = addRun("tester", kWhen);
        logs->FillPublishLogsSelected(true, false);
    }
    // Returns the path in either case; with create set it also leaves an empty file there. A link
    // to a path made without it is a missing target.
    QString file(const QString& name, bool create) {
        const QString path = site.filePath(name);
        if (create) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        return path;
    }
    // Adds a log row whose links are joined by NUL, the way the check reads them, and shows the
    // log again so the new row has its node in the tree. The id returned is what marked() takes.
    long long document(const QString& name, const QStringList& targets) {
        QStringList links;
        for (const QString& t : targets) links << linkRecord(QFileInfo(t).fileName(), t);
        const long long id = addEntry(run, {name, site.filePath(name), "http://h/" + name, QString(), QString(), links.join(QChar(0))});
        logs->ShowLog(run, 0, false);
        return id;
    }
    // A link counts as marked only with all three signs: the question image, bold type and the
    // colour. A document whose links were never filled also gives an empty list, so a test that
    // has to tell the two apart must look for the links node itself.
    QStringList marked(long long id) {
        QStringList out;
        auto* group = tvwPublicationLog.find(LogFields::LinksKey(LogFields::TopKey(id)));
        if (!group) return out;
        for (const auto* link : group->childNodes())
            if (link->Image() == "question" && link->Bold() && link->ForeColor() == 255u) out << link->Text();
        return out;
    }
    QString closing() const { return messages.isEmpty() ? QString() : messages.last(); }
};

}  // namespace

TEST(LinkCheck, MarksAMissingFileUnderEveryDocumentAndTellsCaseApart) {
    CheckFixture f;
    // The two names differ only in case and just one file exists. A comparison that ignored case
    // would find About.htm for both links and mark nothing.
    const QString present = f.file("About.htm", true);
    const QString missing = f.file("about.htm", false);  // differs from the present one in case only
    const long long a = f.document("a.htm", {present, missing});
    const long long b = f.document("b.htm", {missing, present});
    // Neither top node was expanded: the check fills them before marking.
    f.logs->CheckLinks();
    EXPECT_EQ(f.marked(a), QStringList{"about.htm"});
    EXPECT_EQ(f.marked(b), QStringList{"about.htm"});
    // Only the opening and the closing message: targets on the disk are tested without a message
    // of their own, unlike those on a server.
    ASSERT_EQ(f.messages.size(), 2);
    EXPECT_EQ(f.messages.first(), "2 " + LinkCheck::kStartTitle + ": " + LinkCheck::kStartText);
    EXPECT_EQ(f.closing(), "1 " + LinkCheck::kEndTitle + ": " + LinkCheck::kMissing);
}

TEST(LinkCheck, QuietWithoutRowsOrWithTheSettingOff) {
    CheckFixture f;
    // No document has been added yet, so there is nothing to check and not even the opening
    // message appears.
    f.logs->CheckLinks();
    EXPECT_TRUE(f.messages.isEmpty());
    f.document("a.htm", {f.file("gone.htm", false)});
    objApplicationSettings->bCheckLinks = false;
    f.logs->CheckLinks();
    EXPECT_TRUE(f.messages.isEmpty());
    objApplicationSettings->bCheckLinks = true;
    // The same document is reported as soon as the setting is back on, which shows that the
    // setting alone caused the silence before.
    f.logs->CheckLinks();
    EXPECT_EQ(f.closing(), "1 " + LinkCheck::kEndTitle + ": " + LinkCheck::kMissing);
}

TEST(LinkCheck, StopEndsAfterTheCurrentDocument) {
    struct Case {
        bool firstMissing;
        QString closing;
        int checkedDocuments;
    };
    // Stopping closes with the cancelled text and status 2 only when nothing was found missing.
    // Otherwise the missing link takes precedence, with status 1.
    for (const Case& c : {Case{false, "2 " + LinkCheck::kEndTitle + ": " + LinkCheck::kCancelled, 1},
                          Case{true, "1 " + LinkCheck::kEndTitle + ": " + LinkCheck::kMissing, 1}}) {
        CheckFixture f;
        const long long first = f.document("a.htm", {f.file("x.htm", !c.firstMissing)});
        const long long later = f.document("b.htm", {f.file("y.htm", false)});
        f.document("c.htm", {f.file("z.htm", false)});
        // Stop is clicked while the first document is checked.
        f.logs->hooks.message = [&f](const QString& title, int status, const QString& text) {
            f.messages << QStringLiteral("%1 %2: %3").arg(status).arg(title, text);
            // The hook sets the flag at every message, the opening one included. The first
            // document is nevertheless finished, and b.htm, whose file is missing too, stays
            // unmarked.
            f.hub.bStopRequested = true;
        };
        f.logs->CheckLinks();
        EXPECT_EQ(f.closing(), c.closing);
        EXPECT_EQ(f.marked(first).size(), c.firstMissing ? 1 : 0);
        EXPECT_TRUE(f.marked(later).isEmpty());
    }
}

TEST(LinkCheck, ADocumentMissingFromTheTreeClosesWithTheReason) {
    CheckFixture f;
    f.document("a.htm", {f.file("gone.htm", false)});
    // Clears the tree but not the database, so the check finds a row for which there is no node to
    // mark.
    f.logs->ClearLogTree();
    f.logs->CheckLinks();
    ASSERT_EQ(f.messages.size(), 2);
    // The closing has status 0 and carries the reason after the fixed text, so its beginning and
    // the reason are checked separately.
    EXPECT_TRUE(f.closing().startsWith("0 " + LinkCheck::kEndTitle + ": " + LinkCheck::kFailed)) << f.closing().toStdString();
    EXPECT_TRUE(f.closing().contains("not in the log tree"));
}

TEST(LinkCheck, AtTheEndOfACompleteRunOnly) {
    CheckFixture f;
    f.document("a.htm", {f.file("gone.htm", false)});
    // The argument tells whether the run was complete. An incomplete run, or a complete one with a
    // stop requested, checks nothing; the last call has neither obstacle.
    f.logs->objTemplates_CheckHyperlinks(false);
    EXPECT_TRUE(f.messages.isEmpty());
    f.hub.bStopRequested = true;
    f.logs->objTemplates_CheckHyperlinks(true);
    EXPECT_TRUE(f.messages.isEmpty());
    f.hub.bStopRequested = false;
    f.logs->objTemplates_CheckHyperlinks(true);
    EXPECT_EQ(f.closing(), "1 " + LinkCheck::kEndTitle + ": " + LinkCheck::kMissing);
}

namespace {

// The current profile pointing at a local FTP server, with the protocol lines of the
// window's connection.
struct FtpCheckFixture : CheckFixture {
    std::unique_ptr<LocalFtpServer> server = std::make_unique<LocalFtpServer>();
    QStringList trace;
    FtpCheckFixture() {
        auto profile = sample.engine.Project()->Profiles().CurrentProfile();
        profile->setFTPServer("127.0.0.1");
        profile->setFTPPort(server->port());
        profile->setFTPUsername(LocalFtpServer::kUser);
        profile->setFTPPassword(LocalFtpServer::kPassword);
        profile->setPassiveConnection(true);
        // The protocol lines have to be switched on, because sizeQueries counts the queries in
        // them.
        ftp.traceSetting = [] { return true; };
        // Short limits, so that a test in which the server goes away fails over quickly instead of
        // waiting.
        ftp.setTimeoutsForTests(std::chrono::milliseconds(1500), std::chrono::milliseconds(1000));
        QObject::connect(&ftp, &publishing::TargetFtp::Debug, [this](const QString& line) { trace << line; });
    }
    // Counts the SIZE commands sent; the anchor leaves out lines that merely mention the word.
    int sizeQueries() const { return static_cast<int>(trace.filter(QRegularExpression("^SIZE ")).size()); }
};

}  // namespace

TEST(LinkCheck, AsksTheServerOncePerDistinctTarget) {
    FtpCheckFixture f;
    f.server->put("site/a.htm", "a");
    // Five links in two documents, but only two distinct targets, hence two queries. The missing
    // one is marked under both documents all the same.
    const long long one = f.document("one.htm", {"ftp:/site/a.htm", "ftp:/site/gone.htm", "ftp:/site/a.htm"});
    const long long two = f.document("two.htm", {"ftp:/site/gone.htm", "ftp:/site/a.htm"});
    f.logs->CheckLinks();
    EXPECT_EQ(f.sizeQueries(), 2);
    EXPECT_EQ(f.marked(one), QStringList{"gone.htm"});
    EXPECT_EQ(f.marked(two), QStringList{"gone.htm"});
    // One "Checking hyperlinks" message per target tested, between the opening and the closing.
    EXPECT_EQ(f.messages.filter("2 " + LinkCheck::kCheckTitle + ": Checking hyperlink: ").size(), 2);
    EXPECT_EQ(f.closing(), "1 " + LinkCheck::kEndTitle + ": " + LinkCheck::kMissing);
    // Neither the user's messages nor the protocol lines may show the password, though the
    // connection logs in with it.
    EXPECT_FALSE((f.messages + f.trace).join('\n').contains(LocalFtpServer::kPassword));
}

TEST(LinkCheck, AServerGoneMidCheckIsReportedNotCountedAsMissing) {
    FtpCheckFixture f;
    f.server->put("site/a.htm", "a");
    const long long one = f.document("one.htm", {"ftp:/site/a.htm"});
    // no
    const long long two = f.document("two.htm", {"ftp:/site/b.htm"});
    // The server stops as it answers the first test, wherever the tests run.
    f.ftp.onNewClient = [&f](platform::ftp::FtpClient& client) {
        QObject::connect(
            &client, &platform::ftp::FtpClient::Debug, &client,
            [&f](const QString& line) {
                // 213 is the FTP reply that carries a file's size, so the first target has been
                // answered when the server stops.
                if (line.startsWith("213")) f.server->kill();
            },
            Qt::DirectConnection);
    };
    f.logs->CheckLinks();
    // b.htm was never put on the server and would rightly be missing, but no answer was received
    // for it. The check must end as failed rather than mark it.
    EXPECT_TRUE(f.marked(one).isEmpty());
    EXPECT_TRUE(f.marked(two).isEmpty());
    EXPECT_TRUE(f.closing().startsWith("0 " + LinkCheck::kEndTitle + ": " + LinkCheck::kFailed)) << f.closing().toStdString();
}

TEST(LinkCheck, DocumentsFilledWhileTheServerAnswersAreMarkedOnlyInTheirTurn) {
    struct Case {
        const char* name;
        bool stop;    // Stop is clicked while the first document is checked
        bool delete_; // the second document's row goes before it could be filled
        QString closing;
    };
    for (const Case& c : {Case{"stopped", true, false, "1 " + LinkCheck::kEndTitle + ": " + LinkCheck::kMissing},
                          Case{"row gone", false, true, "0 " + LinkCheck::kEndTitle + ": " + LinkCheck::kFailed}}) {
        SCOPED_TRACE(c.name);
        FtpCheckFixture f;
        f.server->put("site/slow.htm", "s");
        const long long one = f.document("one.htm", {"ftp:/site/gone.htm", "ftp:/site/slow.htm"});
        const long long two = f.document("two.htm", {"ftp:/site/gone.htm"});
        // The server is slow on the second file: the check waits for it, with the first
        // answered missing, and fills the second document's node meanwhile.
        f.ftp.onNewClient = [](platform::ftp::FtpClient& client) {
            // Shared by pointer so that the handler can change it from call to call. It is set by
            // the SIZE command for the slow file and cleared by the reply, which limits the delay
            // to that one answer.
            auto slow = std::make_shared<bool>(false);
            QObject::connect(
                &client, &platform::ftp::FtpClient::Debug, &client,
                [slow](const QString& line) {
                    if (line == "SIZE slow.htm") *slow = true;
                    if (*slow && line.startsWith("213")) {
                        *slow = false;
                        // Long enough for the waiting check to fill the second document, and well
                        // below the time limits set in the fixture.
                        std::this_thread::sleep_for(std::chrono::milliseconds(150));
                    }
                },
                Qt::DirectConnection);
        };
        f.logs->hooks.message = [&](const QString& title, int status, const QString& text) {
            f.messages << QStringLiteral("%1 %2: %3").arg(status).arg(title, text);
            // Waits for the message about the second target, when the first has already been asked
            // for, and only then stops the check or deletes the row.
            if (!text.contains("slow.htm")) return;
            if (c.stop) f.hub.bStopRequested = true;
            if (c.delete_) f.db().Execute("DELETE FROM PublishLog WHERE ID = ?", 0, {two});
        };
        f.logs->CheckLinks();
        EXPECT_TRUE(f.closing().startsWith(c.closing)) << f.closing().toStdString();
        // The second document lists the same missing target, and its answer is already known. It
        // must still stay unmarked, because its turn never comes or fails.
        EXPECT_EQ(f.marked(one), QStringList{"gone.htm"});
        EXPECT_TRUE(f.marked(two).isEmpty());
        // Filled, or, with its row gone, left as it stood for the check to meet in its turn.
        ASSERT_NE(f.tvwPublicationLog.find(LogFields::TopKey(two)), nullptr);
        // An empty list from marked() could also mean that the links were never filled. In the
        // stopped case the links node must exist, which shows it was filled ahead and left
        // unmarked; with the row deleted there is none.
        EXPECT_EQ(f.tvwPublicationLog.find(LogFields::LinksKey(LogFields::TopKey(two))) != nullptr, !c.delete_);
    }
}
