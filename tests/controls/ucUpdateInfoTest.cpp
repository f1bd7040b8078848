/*
 * Runs the control against an FTP server on the local machine and compares the events it raises
 * and the fields it fills. A test puts files on the server, points a control at its port and
 * connects the event recorder before GetInfo, because a blocking fetch raises its events before it
 * returns. The first test needs no server: it covers the property bag, including the protected
 * password.
 */
#include "support/WaitFor.h"
#include "controls/ucUpdateInfo.h"

#include "platform/automation/PropertyBag.h"
#include "platform/protect/DataProtection.h"
#include "platform/ui/Error.h"
#include "support/LocalFtpServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

using lvtest::LocalFtpServer;

namespace {

// The lines are version, update flag, address, size and then notes up to the end. The blank after
// the version, like the one before the news id below, is there to show that the control trims
// these fields.
const QByteArray kVersion = "4.0.12 \r\nTrue\r\nhttps://example.org/get\r\n3 MB\r\nNotes line 1\r\nline 2";
const QByteArray kNews = " n-7\r\nhttps://example.org/news\r\nTitle\r\n2/14/2002\r\n3/1/2030\r\nBody";

// Records the events of one control, in order.
struct Events {
    // The connected lambdas keep a pointer to this object, so it must not be copied or moved and
    // has to live for as long as the control may raise events.
    QStringList seen;
    explicit Events(ucUpdateInfo& c) {
        QObject::connect(&c, &ucUpdateInfo::InfoReady, [this] { seen << "InfoReady"; });
        QObject::connect(&c, &ucUpdateInfo::NoInfo, [this] { seen << "NoInfo"; });
        QObject::connect(&c, &ucUpdateInfo::Error, [this](const QString& s) { seen << "Error:" + s; });
    }
};

// The control appends the file names to the prefix, and the backslashes end up as slashes: the
// server finds updateinfo/lumivarde4VersionInfo.txt. Call it before a test sets its own timeouts,
// since it sets them too.
void pointAt(ucUpdateInfo& c, int port) {
    c.Server = "127.0.0.1";
    c.Port = port;
    c.FilePrefix = "\\updateinfo\\lumivarde4";
    c.setTimeoutsForTests(2000, 2000);
}

using lvtest::waitFor;

}  // namespace

TEST(ucUpdateInfoProperties, BagOrderDefaultsAndTheProtectedPassword) {
    ucUpdateInfo c;
    automation::PropertyBag fresh;
    c.WriteProperties(fresh);
    EXPECT_EQ(fresh.names(), (std::vector<QString>{"FirewallHost", "FTPFirewallPort", "FTPFirewallType",
                                                   "FTPFirewallUsername", "FTPFirewallPassword", "Server", "FilePrefix",
                                                   "UploadData1", "UploadData2", "UploadData3", "InfoUsername", "Port"}));
    // A control that has read no bag has port 0. Port 21 and the other defaults below appear once
    // a bag without those entries is read.
    EXPECT_EQ(fresh.ReadProperty("Server").toString(), "127.0.0.1");
    EXPECT_EQ(fresh.ReadProperty("Port").toInt(), 0);

    c.ReadProperties(automation::PropertyBag());
    EXPECT_EQ(c.Port, 21);
    EXPECT_EQ(c.Server, ucUpdateInfo::DefaultServer());
    EXPECT_EQ(c.FilePrefix, "\\updateinfo\\lumivarde");
    EXPECT_EQ(c.InfoUsername, "anonymous");
    EXPECT_EQ(c.UploadData1, "Username");

    c.FTPFirewallPassword = "fw-secret";
    automation::PropertyBag saved;
    c.WriteProperties(saved);
    // The password is stored in protected form, and its plain text must not occur anywhere in the
    // stored value. Reading it back restores the plain text.
    EXPECT_TRUE(platform::protect::DataProtection::IsProtected(saved.ReadProperty("FTPFirewallPassword").toString()));
    EXPECT_FALSE(saved.ReadProperty("FTPFirewallPassword").toString().contains("fw-secret"));
    ucUpdateInfo back;
    back.ReadProperties(saved);
    EXPECT_EQ(back.FTPFirewallPassword, "fw-secret");
    automation::PropertyBag older;
    // A value that is not protected is taken as it stands, so bags with a plain password can still
    // be read.
    older.WriteProperty("FTPFirewallPassword", "plain-old");
    back.ReadProperties(older);
    EXPECT_EQ(back.FTPFirewallPassword, "plain-old");
}

// The missing server is reported by an exception to the caller and not by the Error event, so the
// recorder stays empty.
TEST(ucUpdateInfoFetch, NoServerRaises61300AndStartsNothing) {
    ucUpdateInfo c;
    Events events(c);
    c.Server.clear();
    try {
        c.GetInfo(true);
        FAIL();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 61300);
        EXPECT_EQ(e.description(), "No server is provided");
    }
    EXPECT_TRUE(events.seen.isEmpty());
}

TEST(ucUpdateInfoFetch, BothFilesGiveOneInfoReadyWithTheirFields) {
    LocalFtpServer server;
    server.put("updateinfo/lumivarde4VersionInfo.txt", kVersion);
    server.put("updateinfo/lumivarde4News.txt", kNews);
    ucUpdateInfo c;
    pointAt(c, server.port());
    Events events(c);
    EXPECT_TRUE(c.GetInfo(true));
    // Two files are fetched, but the host is told once, after both have been read.
    EXPECT_EQ(events.seen, QStringList{"InfoReady"});
    EXPECT_TRUE(c.InfoAvailable);
    EXPECT_EQ(c.InfoLastVersion, "4.0.12");
    EXPECT_TRUE(c.InfoUpdate);
    EXPECT_EQ(c.InfoURL, "https://example.org/get");
    EXPECT_EQ(c.InfoSize, "3 MB");
    // The notes are everything after the fourth line break, so a break inside them is kept.
    EXPECT_EQ(c.InfoReleaseNotes, "Notes line 1\r\nline 2");
    EXPECT_TRUE(c.NewsAvailable);
    EXPECT_EQ(c.NewsId, "n-7");
    EXPECT_EQ(c.NewsURL, "https://example.org/news");
    EXPECT_EQ(c.NewsTitle, "Title");
    EXPECT_EQ(c.NewsDate, QDate(2002, 2, 14));
    // The month comes first: 3/1/2030 is the first of March.
    EXPECT_EQ(c.NewsExpirationDate, QDate(2030, 3, 1));
    EXPECT_EQ(c.NewsBody, "Body");

    // The fetch disconnected; a second one runs again.
    EXPECT_TRUE(c.GetInfo(true));
    EXPECT_EQ(events.seen, QStringList({"InfoReady", "InfoReady"}));
}

// A missing file and an empty one are different cases. A missing file still ends in InfoReady with
// its flag false, while an empty one ends in NoInfo. An empty version file also leaves the news
// unread, although it is there; an empty news file comes after the version has been read, so that
// part stays available.
TEST(ucUpdateInfoFetch, MissingAndEmptyFiles) {
    struct Case {
        const char* name;
        std::optional<QByteArray> version, news;
        QStringList events;
        bool infoAvailable, newsAvailable;
    };
    const Case cases[] = {
        {"missing version file", std::nullopt, kNews, {"InfoReady"}, false, true},
        {"both missing", std::nullopt, std::nullopt, {"InfoReady"}, false, false},
        {"empty version file", QByteArray(), kNews, {"NoInfo"}, false, false},
        {"empty news file", kVersion, QByteArray(), {"NoInfo"}, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LocalFtpServer server;
        // No value means that the file is not put on the server at all; an empty array puts a file
        // of length zero.
        if (k.version) server.put("updateinfo/lumivarde4VersionInfo.txt", *k.version);
        if (k.news) server.put("updateinfo/lumivarde4News.txt", *k.news);
        ucUpdateInfo c;
        pointAt(c, server.port());
        Events events(c);
        EXPECT_TRUE(c.GetInfo(true));
        EXPECT_EQ(events.seen, k.events);
        EXPECT_EQ(c.InfoAvailable, k.infoAvailable);
        EXPECT_EQ(c.NewsAvailable, k.newsAvailable);
    }
}

TEST(ucUpdateInfoFetch, NonBlockingFetchAnswersByEvent) {
    LocalFtpServer server;
    server.put("updateinfo/lumivarde4VersionInfo.txt", kVersion);
    server.put("updateinfo/lumivarde4News.txt", kNews);
    ucUpdateInfo c;
    pointAt(c, server.port());
    Events events(c);
    EXPECT_TRUE(c.GetInfo(false));
    // Nothing may be raised before GetInfo returns. The answer arrives while waitFor is waiting.
    EXPECT_TRUE(events.seen.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !events.seen.isEmpty(); }));
    EXPECT_EQ(events.seen, QStringList{"InfoReady"});
    EXPECT_EQ(c.NewsId, "n-7");
}

TEST(ucUpdateInfoFetch, UnreachableServerRaisesErrorWithTheClientsText) {
    LocalFtpServer server("silent");
    ucUpdateInfo c;
    pointAt(c, server.port());
    // Shorter than the limits pointAt has just set, so it has to come after that call.
    c.setTimeoutsForTests(800, 800);
    Events events(c);
    EXPECT_FALSE(c.GetInfo(true)) << "a blocking connect that fails is a failed start";
    ASSERT_EQ(events.seen.size(), 1);
    EXPECT_TRUE(events.seen[0].startsWith("Error:")) << events.seen[0].toStdString();
    // "Error:" alone has 6 characters, so a size above 7 means at least two characters of message
    // text.
    EXPECT_GT(events.seen[0].size(), 7);

    ucUpdateInfo later;  // the blocking mode is given at set-up, so a fresh control
    pointAt(later, server.port());
    later.setTimeoutsForTests(800, 800);
    Events laterEvents(later);
    // Without blocking, the start succeeds and the failure arrives later, as a single Error event.
    EXPECT_TRUE(later.GetInfo(false));
    ASSERT_TRUE(waitFor([&] { return !laterEvents.seen.isEmpty(); }));
    EXPECT_EQ(laterEvents.seen.size(), 1);
    EXPECT_TRUE(laterEvents.seen[0].startsWith("Error:"));
}
