// The window's FTP connection against a real server on 127.0.0.1: one login for many uses,
// a new login after a disconnect, what is passed for a firewall, broken servers ending in
// 63144, files read into memory and files told absent from servers that cannot be asked.
#include "support/ErrorOf.h"
#include "support/LocalFtpServer.h"

#include "platform/ftp/FtpClient.h"
#include "platform/ui/Error.h"
#include "publishing/TargetFtp.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using lvtest::LocalFtpServer;
using publishing::FtpSettings;
using publishing::TargetFtp;

namespace {

FtpSettings settingsFor(int port) {
    FtpSettings s;
    s.sUsername = LocalFtpServer::kUser;
    s.sPassword = LocalFtpServer::kPassword;
    s.lPort = port;
    s.sServer = QStringLiteral("127.0.0.1");
    s.bPassiveConnection = true;
    return s;
}

// The connection with its protocol trace and every client it made.
struct Target {
    TargetFtp ftp;
    QStringList trace;
    int clients = 0;
    Target() {
        ftp.traceSetting = [] { return true; };
        ftp.onNewClient = [this](platform::ftp::FtpClient&) { ++clients; };
        QObject::connect(&ftp, &TargetFtp::Debug, [this](const QString& line) { trace << line; });
        ftp.setTimeoutsForTests(std::chrono::milliseconds(1500), std::chrono::milliseconds(800));
    }
    int logins() const { return static_cast<int>(trace.filter(QRegularExpression("^USER ")).size()); }
};

}  // namespace

TEST(TargetFtp, KeepsOneLoginUntilDisconnectedAndReadsFilesIntoMemory) {
    LocalFtpServer server;
    server.put("site/index.htm", "<p>caf\xc3\xa9</p>\n");
    Target t;
    ASSERT_TRUE(t.ftp.FTPConnect(settingsFor(server.port())));
    EXPECT_EQ(t.ftp.FTPGetFile("ftp:\\site\\index.htm"), QString::fromUtf8("<p>caf\xc3\xa9</p>\n"));
    ASSERT_TRUE(t.ftp.FTPConnect(settingsFor(server.port())));
    EXPECT_EQ(t.ftp.FTPGetFile("ftp:/site/index.htm"), QString::fromUtf8("<p>caf\xc3\xa9</p>\n"));
    EXPECT_EQ(t.logins(), 1);
    EXPECT_EQ(t.clients, 1);

    // A profile change disconnects: the next use logs in anew, with a fresh client.
    EXPECT_TRUE(t.ftp.Disconnect());
    EXPECT_FALSE(t.ftp.FTPInitialized());
    auto other = settingsFor(server.port());
    other.sUsername = "anonymous";
    other.sPassword = "guest@";
    ASSERT_TRUE(t.ftp.FTPConnect(other));
    EXPECT_EQ(t.logins(), 2);
    EXPECT_EQ(t.clients, 2);
    EXPECT_TRUE(t.trace.contains("USER anonymous"));
    // Nothing of the program folder is written for a download.
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + "/temp234"));
    EXPECT_FALSE(t.trace.join('\n').contains(LocalFtpServer::kPassword));
}

TEST(TargetFtp, TellsAbsentFilesFromServersThatCannotBeAsked) {
    LocalFtpServer server;
    server.put("site/a.htm", "12345");
    Target t;
    ASSERT_TRUE(t.ftp.FTPConnect(settingsFor(server.port())));
    EXPECT_TRUE(t.ftp.FTPFileExists("/site/a.htm"));
    EXPECT_FALSE(t.ftp.FTPFileExists("/site/missing.htm"));
    EXPECT_EQ(t.ftp.FTPFileSize("ftp:\\site\\a.htm"), std::optional<qint64>(5));
    EXPECT_EQ(t.ftp.FTPFileSize("ftp:\\site\\missing.htm"), std::nullopt);
    EXPECT_EQ(t.logins(), 1);
}

TEST(TargetFtp, AServerThatWentAwayIsAFailureNotAnAbsentFile) {
    auto server = std::make_unique<LocalFtpServer>();
    const int port = server->port();
    Target t;
    ASSERT_TRUE(t.ftp.FTPConnect(settingsFor(port)));
    server.reset();
    EXPECT_NE(lvtest::errorOf([&] { t.ftp.FTPFileExists("/site/a.htm"); }), 0);
}

TEST(TargetFtp, BrokenServersEndIn63144) {
    struct Case {
        const char* mode;
        int clients;  // the first and each restart
    };
    for (const Case c : {Case{"drop", 1 + TargetFtp::kMaxRestarts}, Case{"silent", 1}}) {
        SCOPED_TRACE(c.mode);
        LocalFtpServer server(c.mode);
        Target t;
        const int before = t.clients;
        EXPECT_EQ(lvtest::errorOf([&] { t.ftp.FTPConnect(settingsFor(server.port())); }), TargetFtp::kErrConnect);
        EXPECT_EQ(t.clients - before, c.clients);
    }
    // Nobody listening: 63144 without restarts.
    Target t;
    const auto e = lvtest::errorObjectOf([&] { t.ftp.FTPConnect(settingsFor(lvtest::closedPort())); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->number(), TargetFtp::kErrConnect);
    EXPECT_TRUE(e->description().contains("\r\n"));
    EXPECT_EQ(t.clients, 1);
}

TEST(TargetFtp, PortsOutsideTheRangeAreRefusedAndNotCut) {
    LocalFtpServer server;
    for (long long port : {-1LL, 65536LL, 65536LL + server.port()}) {
        Target t;
        EXPECT_EQ(lvtest::errorOf([&] { t.ftp.FTPConnect(settingsFor(static_cast<int>(port))); }), TargetFtp::kErrConnect) << port;
        EXPECT_EQ(t.clients, 0) << port;
    }
}

TEST(TargetFtp, FirewallSettingsPassOnlyForAFirewallType) {
    LocalFtpServer server;
    struct Case {
        int type;
        bool passed;
    };
    for (const Case c : {Case{0, false}, Case{2, true}}) {
        Target t;
        platform::ftp::FtpClient* made = nullptr;
        t.ftp.onNewClient = [&](platform::ftp::FtpClient& cl) { made = &cl; };
        auto s = settingsFor(server.port());
        s.lFirewallType = c.type;
        s.sFirewallHost = "127.0.0.1";
        s.lFirewallPort = lvtest::closedPort();
        s.sFirewallUsername = "fwuser";
        s.sFirewallPassword = "fw-secret";
        s.bPassiveConnection = false;
        const bool connected = lvtest::errorOf([&] { t.ftp.FTPConnect(s); }) == 0;
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(connected, !c.passed) << c.type;  // nobody listens at the firewall
        EXPECT_EQ(made->FirewallHost().isEmpty(), !c.passed);
        EXPECT_EQ(made->FirewallUser().isEmpty(), !c.passed);
        EXPECT_EQ(made->FirewallPassword().isEmpty(), !c.passed);
        EXPECT_TRUE(made->ActiveMode());
    }
}

TEST(TargetFtp, DisconnectBeforeAnyConnectionMakesNoClient) {
    TargetFtp ftp;
    EXPECT_TRUE(ftp.Disconnect());
    EXPECT_FALSE(ftp.HasClient());
}

namespace {

// Asks for the files in turn (1 found, 0 absent, -1 raised, which ends the asking), the files
// tested ahead first when given.
QList<int> ask(TargetFtp& ftp, const QStringList& asked, const std::optional<QStringList>& ahead = std::nullopt) {
    if (ahead) ftp.FTPFileExistsAhead(*ahead);
    QList<int> answers;
    for (const QString& file : asked) {
        if (lvtest::errorOf([&] { answers << (ftp.FTPFileExists(file) ? 1 : 0); }) != 0) {
            answers << -1;
            break;
        }
    }
    ftp.EndLookAhead();
    return answers;
}

// libcurl changes into the folder again after a refusal or not, as its timing has it.
QStringList withoutFolderChanges(const QStringList& trace) {
    QStringList out;
    for (qsizetype i = 0; i < trace.size(); ++i) {
        if (trace[i].startsWith("CWD ")) {
            ++i;  // and its answer
            continue;
        }
        out << trace[i];
    }
    return out;
}

const QStringList kFiles{"/site/a.htm", "/site/b.htm", "/site/c.htm", "/site/d.htm"};

}  // namespace

TEST(TargetFtp, FilesTestedAheadAnswerAsAskingEachDoes) {
    LocalFtpServer server;
    server.put("site/a.htm", "a");
    server.put("site/c.htm", "c");
    const QList<int> found{1, 0, 1, 0};

    // Asked in the same order: the same answers and the same protocol lines, in order.
    Target asking, ahead;
    ASSERT_TRUE(asking.ftp.FTPConnect(settingsFor(server.port())));
    ASSERT_TRUE(ahead.ftp.FTPConnect(settingsFor(server.port())));
    EXPECT_EQ(ask(asking.ftp, kFiles), found);
    EXPECT_EQ(ask(ahead.ftp, kFiles, kFiles), found);
    EXPECT_EQ(withoutFolderChanges(ahead.trace), withoutFolderChanges(asking.trace));

    // Asked otherwise, or with another use in between: the rest is asked as without.
    struct Case {
        const char* name;
        QStringList asked;
        QList<int> answers;
    };
    for (const Case& c : {Case{"another file", {"/site/a.htm", "/site/c.htm", "/site/b.htm"}, {1, 1, 0}},
                          Case{"a file not in the list", {"/site/x.htm", "/site/a.htm"}, {0, 1}},
                          Case{"asked once more", {"/site/a.htm", "/site/a.htm", "/site/b.htm"}, {1, 1, 0}}}) {
        SCOPED_TRACE(c.name);
        Target t;
        ASSERT_TRUE(t.ftp.FTPConnect(settingsFor(server.port())));
        EXPECT_EQ(ask(t.ftp, c.asked, kFiles), c.answers);
        EXPECT_EQ(t.logins(), 1);
    }
    Target t;
    ASSERT_TRUE(t.ftp.FTPConnect(settingsFor(server.port())));
    t.ftp.FTPFileExistsAhead(kFiles);
    EXPECT_TRUE(t.ftp.FTPFileExists("/site/a.htm"));
    EXPECT_EQ(t.ftp.FTPFileSize("ftp:/site/c.htm"), std::optional<qint64>(1));
    EXPECT_FALSE(t.ftp.FTPFileExists("/site/b.htm"));
    t.ftp.EndLookAhead();
    // Every test made ahead shows in the trace, asked for or not.
    EXPECT_GE(t.trace.filter(QRegularExpression("^SIZE ")).size(), 3);

    // Nothing ahead without a connection: the next question connects again as it would.
    EXPECT_TRUE(t.ftp.Disconnect());
    EXPECT_EQ(ask(t.ftp, {"/site/c.htm"}, kFiles), QList<int>{1});
    EXPECT_EQ(t.logins(), 2);
}

TEST(TargetFtp, AServerGoneWhileTestingAheadIsAFailureNotAnAbsentFile) {
    LocalFtpServer server;
    server.put("site/a.htm", "a");
    Target t;
    t.ftp.onNewClient = [&server](platform::ftp::FtpClient& client) {
        QObject::connect(
            &client, &platform::ftp::FtpClient::Debug, &client,
            [&server](const QString& line) {
                if (line.startsWith("213")) server.kill();
            },
            Qt::DirectConnection);
    };
    ASSERT_TRUE(t.ftp.FTPConnect(settingsFor(server.port())));
    const QList<int> answers = ask(t.ftp, kFiles, kFiles);
    // The first answer may still come; none of the others tells a file absent.
    ASSERT_FALSE(answers.isEmpty());
    EXPECT_EQ(answers.last(), -1);
    EXPECT_FALSE(answers.contains(0));
}
