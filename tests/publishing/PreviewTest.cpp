// The commands on a selected log node: the preview of a published file from the disk or a
// local FTP server with its size and line-length limits, and Explore, Launch and Show In
// Browser through the desktop's opener, which never gets a program.
#include "LogsFixture.h"
#include "support/LocalFtpServer.h"

#include "editorcontrol/CQuilltextCtrl.h"
#include "platform/system/Shell.h"
#include "publishing/DocumentRendering.h"
#include "publishing/LogFields.h"

#include <QDir>
#include <QTemporaryDir>

using namespace lvtest;
using publishing::DocumentRendering;
using publishing::LogNodeKind;
namespace LogFields = publishing::LogFields;

namespace {

// A text of lines of 100 bytes (98 characters and CR LF), cut or filled to the size.
QByteArray lines(int size, char c) {
    QByteArray out;
    while (out.size() < size) out += QByteArray(98, c) + "\r\n";
    out.truncate(size);
    if (!out.endsWith('\n')) out[out.size() - 1] = c;
    return out;
}

struct PreviewFixture : LogsFixture {
    QTemporaryDir dir;
    QList<QUrl> opened;
    PreviewFixture() {
        platform::Shell::SetOpenerForTests([this](const QUrl& url) {
            opened << url;
            return true;
        });
        info->hooks.wordWrap = [](const QString& text, int) { return "wrapped:" + text; };
    }
    ~PreviewFixture() { platform::Shell::SetOpenerForTests({}); }
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.filePath(name);
    }
    // A node of the kind with the path and URL, selected.
    commoncontrols::Node* select(LogNodeKind kind, const QString& path, const QString& url = QString()) {
        static int n = 0;
        auto node = tvwPublicationLog.Add(QString(), commoncontrols::tvwLast, "n" + QString::number(++n), "node");
        node->setTag(LogFields::LogNodeTag{kind, "1", path, url, kind == LogNodeKind::PublishedTemplate ? "1" : ""}.text());
        tvwPublicationLog.setSelectedItem(node.get());
        return node.get();
    }
    QString shown() const { return info->txtDocumentContent->Text(); }
    // The text the preview prepared, as its tag keeps it for the document view.
    QString prepared() const { return publishing::DocumentRendering::TextOf(info->DocumentTag()); }
    QString previewed() const { return publishing::DocumentRendering::PathOf(info->DocumentTag()); }
    void wrap(bool on) { info->ZoomButton("wordwrap")->setChecked(on); }
};

}  // namespace

TEST(Preview, SizesAroundTheLimitAskAndANoStillNamesTheNewFile) {
    PreviewFixture f;
    const QByteArray smallText = lines(20000, 'a');
    const QByteArray largeText = lines(20001, 'b');
    const QString small = f.write("small.htm", smallText);
    const QString large = f.write("large.htm", largeText);
    // Selecting a published template previews it at once, on the document tab.
    f.logs->NodeClick(f.select(LogNodeKind::PublishedTemplate, small));
    EXPECT_EQ(f.prepared(), QString::fromLatin1(smallText));
    EXPECT_TRUE(f.shown().startsWith(QString(98, 'a')));
    EXPECT_EQ(f.tabDebugInfo.currentIndex(), publishing::InfoPane::DocumentTab);

    f.ui->expectMessage("You are about to preview a very large document.", platform::ui::No);
    f.select(LogNodeKind::PublishedTemplate, large);
    f.logs->ViewShowInLumivarde();
    // No: the view keeps its text, its tag names the new file, and switching word wrap asks
    // again for it.
    EXPECT_EQ(f.previewed(), large);
    EXPECT_EQ(f.prepared(), QString::fromLatin1(largeText));
    EXPECT_TRUE(f.shown().startsWith(QString(98, 'a')));
    f.ui->expectMessage("You are about to preview a very large document.", platform::ui::No);
    f.info->ZoomClick("wordwrap");
    EXPECT_TRUE(f.shown().startsWith(QString(98, 'a')));
    f.ui->expectMessage("You are about to preview a very large document.", platform::ui::Yes);
    f.logs->ViewShowInLumivarde();
    EXPECT_EQ(f.prepared(), QString::fromLatin1(largeText));
    EXPECT_TRUE(f.shown().startsWith(QString(98, 'b')));
    // The answer holds for this document when word wrap is switched.
    f.wrap(true);
    f.info->ZoomClick("wordwrap");
    EXPECT_TRUE(f.shown().startsWith("wrapped:"));
    EXPECT_EQ(f.ui->pending(), "");
}

TEST(Preview, LongLinesLineBreaksAndMissingFiles) {
    PreviewFixture f;
    struct Case {
        QByteArray bytes;
        bool wrap;
        QString shown;
    };
    const QByteArray longLines = QByteArray(1000, 'x') + "\r\n" + QByteArray(1000, 'y');  // 2002 bytes, average 1001
    const QByteArray fitting = QByteArray(999, 'x') + "\r\n" + QByteArray(999, 'y');     // average 1000
    const Case cases[] = {
        {longLines, false, DocumentRendering::kLongLinesNotice},
        {longLines, true, "wrapped:" + QString::fromLatin1(longLines)},
        {fitting, false, QString::fromLatin1(fitting)},
        {"one\ntwo\r\nthree\rfour\n", false, "one\r\ntwo\r\nthree\rfour\r\n"},
        {"", false, ""},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i);
        f.wrap(c.wrap);
        f.select(LogNodeKind::PublishedTemplate, f.write(QString("f%1.htm").arg(i++), c.bytes));
        f.logs->ViewShowInLumivarde();
        EXPECT_EQ(f.prepared(), QString::fromLatin1(c.bytes).replace("one\n", "one\r\n").replace("four\n", "four\r\n"));
        // The editor shows a lone CR as a line break of its own.
        if (!c.bytes.contains("\rf")) {
            EXPECT_EQ(f.shown().left(40), QString(c.shown).left(40));
        }
    }
    f.wrap(false);
    f.select(LogNodeKind::PublishedTemplate, f.dir.filePath("never-written.htm"));
    f.logs->ViewShowInLumivarde();
    EXPECT_EQ(f.shown(), "");
    EXPECT_EQ(f.previewed(), f.dir.filePath("never-written.htm"));
    EXPECT_EQ(f.ui->pending(), "");
}

TEST(Preview, FilesOnTheServer) {
    PreviewFixture f;
    LocalFtpServer server;
    server.put("site/page.htm", "line one\nline two\n");
    server.put("site/big.htm", QByteArray(30000, 'z'));
    auto profile = f.sample.engine.Project()->Profiles().CurrentProfile();
    profile->setFTPServer("127.0.0.1");
    profile->setFTPPort(server.port());
    profile->setFTPUsername(LocalFtpServer::kUser);
    profile->setFTPPassword(LocalFtpServer::kPassword);
    profile->setPassiveConnection(true);
    f.select(LogNodeKind::PublishedTemplate, "ftp:\\site\\page.htm");
    f.logs->ViewShowInLumivarde();
    EXPECT_EQ(f.prepared(), "line one\r\nline two\r\n");
    // A large file on the server is shown without the question.
    f.select(LogNodeKind::PublishedTemplate, "ftp:/site/big.htm");
    f.logs->ViewShowInLumivarde();
    EXPECT_EQ(f.prepared(), QString(30000, 'z'));
    EXPECT_EQ(f.shown(), QString(30000, 'z'));

    // A server that cannot be reached shows nothing and says nothing.
    f.ftp.Disconnect();
    profile->setFTPPort(closedPort());
    f.select(LogNodeKind::PublishedTemplate, "ftp:/site/page.htm");
    f.logs->ViewShowInLumivarde();
    EXPECT_EQ(f.prepared(), QString(30000, 'z'));
    EXPECT_EQ(f.ui->pending(), "");
}

TEST(Preview, ExploreLaunchAndBrowserGoThroughTheDesktopOnly) {
    PreviewFixture f;
    const QString page = f.write("page.htm", "<p>");
    f.select(LogNodeKind::CopiedFileDestination, page);
    f.logs->ViewExplore();
    f.logs->ViewLaunch();
    f.select(LogNodeKind::LinkUrl, QString(), "http://localhost/page.htm");
    f.logs->ViewShowInBrowser();
    ASSERT_EQ(f.opened.size(), 3);
    EXPECT_EQ(QDir(f.opened[0].toLocalFile()).absolutePath(), QDir(f.dir.path()).absolutePath());
    EXPECT_EQ(f.opened[1], QUrl::fromLocalFile(page));
    EXPECT_EQ(f.opened[2], QUrl("http://localhost/page.htm"));

    // A program or a desktop entry named in the log is refused with a message.
    const QString script = f.write("run.sh", "#!/bin/sh\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString entry = f.write("site.desktop", "[Desktop Entry]\n");
    for (const QString& path : {script, entry}) {
        f.ui->expectMessage("An error occurred while launching the file.", platform::ui::OK);
        f.select(LogNodeKind::ResourceDestination, path);
        f.logs->ViewLaunch();
        f.ui->expectMessage("An error occurred launching the browser.", platform::ui::OK);
        f.select(LogNodeKind::ResourceUrl, QString(), QUrl::fromLocalFile(path).toString());
        f.logs->ViewShowInBrowser();
    }
    EXPECT_EQ(f.opened.size(), 3);
    // Double clicks: copied files open their folder, a resource's destination its file.
    f.select(LogNodeKind::CopiedFile, page);
    f.logs->DblClick();
    f.select(LogNodeKind::ResourceDestination, page);
    f.logs->DblClick();
    f.select(LogNodeKind::LinkedTemplate, page);
    f.logs->DblClick();
    ASSERT_EQ(f.opened.size(), 5);
    EXPECT_EQ(QDir(f.opened[3].toLocalFile()).absolutePath(), QDir(f.dir.path()).absolutePath());
    EXPECT_EQ(f.opened[4], QUrl::fromLocalFile(page));
    EXPECT_EQ(f.ui->pending(), "");
}
