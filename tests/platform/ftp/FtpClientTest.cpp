/*
 * Drives FtpClient against a small FTP server on the local machine, whose mode can make it
 * misbehave, and compares replies, error numbers and the files on the server. login only sets
 * properties; Connect, or the first operation without it, opens the connection. A blocking call
 * reports a failure by raising an Error, a non-blocking one through the Completed signal. Both
 * kinds emit Completed, and a handler may start the next operation from it.
 */
#include "support/WaitFor.h"
#include "platform/ftp/FtpClient.h"
#include "platform/ftp/FtpErrors.h"
#include "platform/ui/Error.h"
#include "support/LocalFtpServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using platform::Error;
using platform::ftp::FtpClient;
namespace ftperr = platform::ftp::ftperr;
namespace ftpop = platform::ftp::ftpop;
using lvtest::LocalFtpServer;
using lvtest::closedPort;

namespace {

// Opens no connection. The timeouts are short so that a server that does not answer fails a test
// within seconds.
void login(FtpClient& ftp, int port, const QString& password = LocalFtpServer::kPassword) {
    ftp.setHost("127.0.0.1");
    ftp.setPort(port);
    ftp.setUser(LocalFtpServer::kUser);
    ftp.setPassword(password);
    ftp.setTimeouts(std::chrono::milliseconds(3000), std::chrono::milliseconds(3000), std::chrono::seconds(5));
}

// Runs the step and gives the number of the Error it raised, or 0 if it raised none. Other
// exceptions pass through and fail the test.
int failureNumber(const std::function<void()>& step) {
    try {
        step();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

using lvtest::waitFor;

}  // namespace

TEST(FtpClientPaths, RemotePathsBecomeEncodedUrlPaths) {
    struct Case {
        QString remote, base, url;
    };
    // In an FTP URL the first slash just parts host and path, so a path from the server's root
    // needs an encoded %2F after it. Backslashes turn into slashes, and # and ? are encoded
    // because they would end the path. The base applies to relative names only: "sub/page.html"
    // with "/site/" gives "/%2Fsite/sub/page.html", while "/abs.txt" ignores it.
    const Case cases[] = {
        {"\\updateinfo\\lumivarde4VersionInfo.txt", "", "/%2Fupdateinfo/lumivarde4VersionInfo.txt"},
        {"news file.txt", "", "/news%20file.txt"},
        {"a#b?.txt", "/site", "/%2Fsite/a%23b%3F.txt"},
        {"sub/page.html", "/site/", "/%2Fsite/sub/page.html"},
        {"/abs.txt", "/site", "/%2Fabs.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(FtpClient::UrlPath(c.remote, c.base), c.url) << c.remote.toStdString();
}

TEST(FtpClientLogin, RefusedHostsAndFirewallsRaiseBeforeAnyConnection) {
    FtpClient ftp;
    // These hosts contain characters that have a meaning in a URL or a space, or are empty.
    for (const QString host : {"user@host", "host/path", "a b", "host?x", ""}) {
        ftp.setHost(host);
        EXPECT_EQ(failureNumber([&] { ftp.Connect(); }), ftperr::CannotConnect) << host.toStdString();
    }
    ftp.setHost("127.0.0.1");
    // A line break in the user or password would end the FTP command and send the rest as a
    // command of its own, such as SITE. The login is refused before anything is sent.
    for (const auto& [user, password] : {std::pair{"lvuser", "pw\r\nSITE rest"}, std::pair{"lv\nuser", "pw"}}) {
        ftp.setUser(user);
        ftp.setPassword(password);
        EXPECT_EQ(failureNumber([&] { ftp.Connect(); }), ftperr::LoginRefused) << user;
    }
    ftp.setUser("lvuser");
    ftp.setPassword("pw");
    for (int type : {4, 5, 6, 7}) {
        ftp.setFirewallType(type);
        EXPECT_EQ(failureNumber([&] { ftp.Connect(); }), ftperr::FirewallNotSupported);
    }
    ftp.setFirewallType(3);
    // Type 3 is refused here in combination with a firewall user. The property itself keeps the
    // value that was set, as the next lines show.
    ftp.setFirewallUser("fw");
    EXPECT_EQ(failureNumber([&] { ftp.Connect(); }), ftperr::FirewallNotSupported);
    EXPECT_EQ(ftp.FirewallType(), 3);
    EXPECT_EQ(ftp.ConnectionState(), 0);
}

TEST(FtpClientLogin, WrongPasswordAndClosedPortFailWithTheirNumbers) {
    LocalFtpServer server;
    FtpClient ftp;
    login(ftp, server.port(), "wrong");
    // Switched on before Connect, so the Debug lines cover the login and can show whether the
    // password leaks into them.
    ftp.setProtocolTrace(true);
    QStringList trace;
    QObject::connect(&ftp, &FtpClient::Debug, [&](const QString& l) { trace << l; });
    std::vector<std::tuple<int, bool>> completed;
    QObject::connect(&ftp, &FtpClient::Completed,
                     [&](int code, bool failed, const QString&) { completed.emplace_back(code, failed); });
    // Written out instead of using failureNumber because the description is checked too: it must
    // not repeat the password.
    try {
        ftp.Connect();
        FAIL() << "the login passed";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ftperr::LoginRefused);
        EXPECT_FALSE(e.description().contains("wrong"));
    }
    EXPECT_EQ(ftp.ConnectionState(), 0);
    // 530 is the FTP reply for a login that failed. It can still be read after the connection has
    // been closed.
    EXPECT_TRUE(ftp.LastReply().startsWith("530")) << ftp.LastReply().toStdString();
    EXPECT_TRUE(trace.contains("PASS ****"));
    EXPECT_FALSE(trace.join('\n').contains("wrong"));
    // A blocking call that raises also emits Completed, exactly once and marked as failed.
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], std::make_tuple(ftpop::Connect, true));

    // The same client is used again after the failed login, now with a port where nobody listens.
    login(ftp, closedPort());
    EXPECT_EQ(failureNumber([&] { ftp.Connect(); }), ftperr::CannotConnect);
}

TEST(FtpClientLogin, BrokenServersFailInsteadOfHanging) {
    struct Case {
        const char* mode;
        int number;
    };
    for (const Case c : {Case{"drop", ftperr::ConnectionLost}, Case{"silent", ftperr::TimedOut}}) {
        SCOPED_TRACE(c.mode);
        LocalFtpServer server(c.mode);
        FtpClient ftp;
        login(ftp, server.port());
        // Must follow login, which sets timeouts of its own. The shorter ones keep the silent
        // server from taking long.
        ftp.setTimeouts(std::chrono::milliseconds(1500), std::chrono::milliseconds(1000), std::chrono::seconds(2));
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(failureNumber([&] { ftp.Connect(); }), c.number);
        // Well above the timeouts set, so a slow machine passes, but a call that hangs does not.
        EXPECT_LT(clock.elapsed(), 8000);
        EXPECT_EQ(ftp.ConnectionState(), 0);
    }
}

TEST(FtpClientTransfers, DownloadsInPassiveAndActiveModeWithOneLogin) {
    LocalFtpServer server;
    server.put("updateinfo/lumivarde4VersionInfo.txt", "4.0.12\r\nTrue\r\n");
    QTemporaryDir local;
    for (bool active : {false, true}) {
        SCOPED_TRACE(active ? "active" : "passive");
        FtpClient ftp;
        login(ftp, server.port());
        // Active mode makes the server connect back to the client, passive mode makes the client
        // open the data connection too.
        ftp.setActiveMode(active);
        ftp.setProtocolTrace(true);
        QStringList trace;
        QObject::connect(&ftp, &FtpClient::Debug, [&](const QString& l) { trace << l; });
        ftp.Connect();
        EXPECT_EQ(ftp.ConnectionState(), 1);
        ftp.GetFileData("\\updateinfo\\lumivarde4VersionInfo.txt");
        EXPECT_EQ(ftp.FileData(), QByteArray("4.0.12\r\nTrue\r\n"));
        ftp.GetFile("/updateinfo/lumivarde4VersionInfo.txt", local.filePath("copy.txt"));
        QFile copy(local.filePath("copy.txt"));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), QByteArray("4.0.12\r\nTrue\r\n"));
        // Two downloads but a single USER line: the second one uses the connection that is already
        // logged in.
        EXPECT_EQ(trace.filter(QRegularExpression("^USER ")).size(), 1) << trace.join('\n').toStdString();
        EXPECT_FALSE(trace.join('\n').contains(LocalFtpServer::kPassword));
        // One data connection is arranged for each of the two downloads. EPRT and EPSV are the
        // extended forms of PORT and PASV, and either form is accepted.
        EXPECT_EQ(trace.filter(QRegularExpression(active ? "^(EPRT|PORT) " : "^(EPSV|PASV)")).size(), 2);
        ftp.Disconnect();
        EXPECT_EQ(ftp.ConnectionState(), 0);
    }
}

TEST(FtpClientTransfers, QueriesSizesAndMissingFiles) {
    LocalFtpServer server;
    server.put("site/a.txt", "12345");
    FtpClient ftp;
    login(ftp, server.port());
    ftp.Connect();
    ftp.FileQuery("/site/a.txt");
    EXPECT_EQ(ftp.QueryResult(), 0);
    ftp.FileQuery("/site/missing.txt");
    // A missing file is an answer to the query and not a failure, so nothing is raised; the result
    // is the server's reply code 550. FileSize says -1 in the same case, whereas a download
    // raises.
    EXPECT_EQ(ftp.QueryResult(), 550);
    EXPECT_EQ(ftp.FileSize("/site/a.txt"), 5);
    EXPECT_EQ(ftp.FileSize("/site/missing.txt"), -1);
    EXPECT_EQ(failureNumber([&] { ftp.GetFileData("/site/missing.txt"); }), ftperr::RemoteRefused);
    EXPECT_EQ(ftp.ConnectionState(), 1) << "a missing file keeps the connection";
    // The local target lies below a.txt, which is a file, so it cannot be created on any system.
    // The failure has to be reported as a local one, not as the server's.
    EXPECT_EQ(failureNumber([&] { ftp.GetFile("/site/a.txt", server.root() + "/site/a.txt/x"); }), ftperr::LocalFile);
}

TEST(FtpClientTransfers, FoldersUploadsAndLists) {
    LocalFtpServer server;
    FtpClient ftp;
    login(ftp, server.port());
    // There is no Connect before this; the operation logs in by itself. With true the missing
    // parents pub and deep are made as well.
    ftp.MakeFolder("/pub/deep/er", true);
    ftp.MakeFolder("/pub/deep/er", true);  // existing folders are no failure
    EXPECT_EQ(failureNumber([&] { ftp.MakeFolder("/pub/deep", false); }), ftperr::RemoteRefused);
    ftp.ChangeFolder("/pub/deep");
    EXPECT_EQ(ftp.CurrentFolder(), "/pub/deep");
    // A relative name goes to the current folder, so the file arrives in /pub/deep.
    ftp.PutData("<html></html>", "index.html");
    EXPECT_EQ(server.read("pub/deep/index.html"), QByteArray("<html></html>"));
    // An empty path lists the current folder, which holds er and index.html.
    EXPECT_EQ(ftp.List("").size(), 2);
    EXPECT_TRUE(ftp.List("/pub/deep").contains("index.html"));
    EXPECT_EQ(failureNumber([&] { ftp.ChangeFolder("/nowhere"); }), ftperr::RemoteRefused);
    // A refused change keeps the old folder, so later relative names still have a valid base.
    EXPECT_EQ(ftp.CurrentFolder(), "/pub/deep");
    // As with the login, a line break would start a second command, here one that deletes. The
    // name is refused with the number of a refusal by the server.
    EXPECT_EQ(failureNumber([&] { ftp.MakeFolder("a\r\nDELE x", false); }), ftperr::RemoteRefused);
}

TEST(FtpClientTransfers, RenamesDeletesAndMakesTheMissingFoldersOfUploads) {
    LocalFtpServer server;
    server.put("site/page.html", "old");
    FtpClient ftp;
    login(ftp, server.port());
    // Without the setting an upload into a folder that does not exist is refused; the next lines
    // repeat it with the setting on.
    EXPECT_EQ(failureNumber([&] { ftp.PutData("x", "/new/deep/page.html.tmp"); }), ftperr::RemoteRefused);
    ftp.setCreateMissingFolders(true);
    ftp.PutData("new", "/new/deep/page.html.tmp");
    // Uploading under a temporary name and renaming afterwards replaces the page in one step,
    // without a time when it is half written.
    ftp.RenameFile("/new/deep/page.html.tmp", "/site/page.html");
    EXPECT_EQ(server.read("site/page.html"), QByteArray("new")) << "the rename replaced the old file";
    EXPECT_TRUE(QDir(server.root() + "/new/deep").isEmpty());
    ftp.DeleteFile("/site/page.html");
    EXPECT_FALSE(QFileInfo::exists(server.root() + "/site/page.html"));
    EXPECT_EQ(failureNumber([&] { ftp.DeleteFile("/site/page.html"); }), ftperr::RemoteRefused);
    EXPECT_EQ(failureNumber([&] { ftp.RenameFile("/new/missing", "/site/page.html"); }), ftperr::RemoteRefused);
    EXPECT_EQ(failureNumber([&] { ftp.RenameFile("/a", "/b\r\nDELE x"); }), ftperr::RemoteRefused);
    EXPECT_EQ(ftp.ConnectionState(), 1);
}

TEST(FtpClientEvents, AbortEndsAnUploadAtOnceWithoutCompleted) {
    LocalFtpServer server("slow");
    FtpClient ftp;
    login(ftp, server.port());
    // PutData returns at once and the upload goes on in the event loop, which lets the test call
    // Abort in the middle.
    ftp.setBlocking(false);
    int completed = 0;
    QObject::connect(&ftp, &FtpClient::Completed, [&](int, bool, const QString&) { ++completed; });
    const QByteArray big(4 << 20, 'x');  // about a minute at the server's pace
    ftp.PutData(big, "/big.bin");
    // Abort must meet a transfer that has begun, so the test waits until the first bytes have
    // reached the server's file.
    ASSERT_TRUE(waitFor([&] { return QFileInfo(server.root() + "/big.bin").size() > 0; }));
    QElapsedTimer clock;
    clock.start();
    ftp.Abort();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(ftp.ConnectionState(), 0);
    // The condition is never met, so this just handles events for 200 milliseconds. A Completed
    // signal that comes late would be counted by then.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(completed, 0);
    EXPECT_LT(server.read("big.bin").size(), big.size());
    ftp.setBlocking(true);
    // Abort closed the connection but the client stays usable: this blocking upload logs in again,
    // and the state is 1 at the end.
    ftp.PutData("small", "/small.txt");
    EXPECT_EQ(server.read("small.txt"), QByteArray("small"));
    ftp.Abort();  // nothing in progress: nothing happens
    EXPECT_EQ(ftp.ConnectionState(), 1);
}

TEST(FtpClientEvents, NonBlockingOperationsChainFromCompleted) {
    LocalFtpServer server;
    server.put("v.txt", "one");
    server.put("n.txt", "two");
    FtpClient ftp;
    login(ftp, server.port());
    ftp.setBlocking(false);
    QStringList got;
    bool done = false;
    // Connect starts the first download, that one starts the second, and the second ends the wait.
    // This needs a client that is no longer busy when it emits Completed. The assertion leaves the
    // lambda alone, so after a failure done stays false and waitFor reports it.
    QObject::connect(&ftp, &FtpClient::Completed, [&](int code, bool failed, const QString& text) {
        ASSERT_FALSE(failed) << text.toStdString();
        if (code == ftpop::Connect) {
            ftp.GetFileData("/v.txt");
        } else if (code == ftpop::Download) {
            got << QString::fromUtf8(ftp.FileData());
            if (got.size() == 1)
                ftp.GetFileData("/n.txt");
            else
                done = true;
        }
    });
    ftp.Connect();
    EXPECT_EQ(ftp.ConnectionState(), 0) << "a non-blocking connect completes later";
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(got, QStringList({"one", "two"}));
}

TEST(FtpClientEvents, NonBlockingFailureComesAsCompleted) {
    LocalFtpServer server;
    FtpClient ftp;
    login(ftp, server.port(), "wrong");
    ftp.setBlocking(false);
    // Empty until Completed arrives, so the wait can tell "not yet" from a result with the code
    // and flag.
    std::optional<std::tuple<int, bool>> result;
    QObject::connect(&ftp, &FtpClient::Completed,
                     [&](int code, bool failed, const QString&) { result = std::make_tuple(code, failed); });
    ftp.Connect();
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::make_tuple(ftpop::Connect, true));
}

TEST(FtpClientEvents, BlockingChainsNestAndADebugHandlerCannotReenter) {
    LocalFtpServer server;
    server.put("v.txt", "one");
    FtpClient ftp;
    login(ftp, server.port());
    ftp.setProtocolTrace(true);
    int reentry = 0;
    QObject::connect(&ftp, &FtpClient::Debug, [&](const QString&) {
        // Debug lines come in the middle of an operation, when a second one cannot start. Just the
        // first line tries it: the error number is not 0, so later lines skip the call.
        if (reentry == 0) reentry = failureNumber([&] { ftp.FileQuery("/v.txt"); });
    });
    QByteArray chained;
    // The download starts inside the Completed signal of Connect and, being blocking, finishes
    // there. Its own Completed is emitted within the outer one, so chained is filled when Connect
    // returns.
    QObject::connect(&ftp, &FtpClient::Completed, [&](int code, bool, const QString&) {
        if (code == ftpop::Connect) ftp.GetFileData("/v.txt");
        if (code == ftpop::Download) chained = ftp.FileData();
    });
    ftp.Connect();
    EXPECT_EQ(reentry, ftperr::Busy);
    EXPECT_EQ(chained, QByteArray("one")) << "the chained download ran inside Connect";
}
