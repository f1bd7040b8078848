// The publishing subsystem in the main window offscreen: HelloWorld's template published
// from the tree's selection by the Publish tool with the status bar's animation, and the info pane opened and closed by its
// tool and its close button, keeping its height; HelloWorld published by its hot key to a
// local FTP server, the run in the log list, a page previewed from the server and shown in the
// browser, a missing link marked, and no password in anything the window shows.
#include "mainwindow/MainTreeHost.h"
#include "mainwindow/ProjectFixture.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/IPublishing.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/toolbars/Tool.h"
#include "platform/pictures/AnimatedPicture.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/system/Shell.h"
#include "platform/ui/Twips.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "publishing/LogFields.h"
#include "publishing/MessagePane.h"
#include "support/LocalFtpServer.h"
#include "publishing/PublishingInstall.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QMovie>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

namespace {

struct PublishingWindow : lvtest::ProjectFixture {
    void SetUp() override {
        ProjectFixture::SetUp();
        frmMain::setSubsystemInstaller([](frmMain& w) {
            mainwindow::InstallProjectTree(w);
            publishing::InstallPublishing(w);
        });
    }
    void TearDown() override {
        ProjectFixture::TearDown();
        frmMain::setSubsystemInstaller(nullptr);
    }
    void click(const char* key) {
        window->dispatcher().ToolClick(window->MainToolbars->Tools(QString::fromLatin1(key)));
    }
};

}  // namespace

TEST_F(PublishingWindow, ATemplateSelectedInTheTreeIsPublishedAndThePaneOpensAndCloses) {
    lvtest::ScopedInteraction ui;
    ASSERT_TRUE(start(project));
    window->resize(1000, 800);
    auto engine = window->objTemplates;
    ASSERT_TRUE(engine && engine->Project());
    const QString site = home.path() + "/site";
    auto profile = engine->Project()->Profiles().CurrentProfile();
    profile->setServerLocation(site);
    profile->setConfirmPublication(false);
    engine->Project()->SaveSettings();

    const auto rs = engine->Project()->TemplatesScan();
    rs->setIndex("IndexName");
    rs->Seek("=", {QStringLiteral("About")});
    ASSERT_FALSE(rs->NoMatch());
    const QString key = "tId=" + rs->Fields("Id").Value().toString();
    mainwindow::IProjectTree* tree = window->projectTreeSeam();
    ASSERT_TRUE(tree && tree->NodeExists(key));
    tree->ClickSelectedNode(key, false, false);
    ASSERT_EQ(tree->SelectedKey(), key);
    ASSERT_TRUE(window->MainToolbars->Tools("mnuPublishPublish").Enabled());

    // The status bar's animation plays while the run lasts (standing still when the setting
    // is off) and stops with it.
    auto* animation = window->findChild<platform::pictures::AnimatedPicture*>("aniAnimation");
    ASSERT_TRUE(animation);
    EXPECT_TRUE(animation->IsAnimated());
    EXPECT_EQ(animation->PictureWidth() * 15, 570);
    EXPECT_EQ(animation->PictureHeight() * 15, 225);
    for (const bool run : {true, false}) {
        SCOPED_TRACE(run ? "animation on" : "animation off");
        objApplicationSettings->bRunAnimation = run;
        QString during;
        QTimer::singleShot(0, animation, [&] {
            during = QStringLiteral("%1 %2 %3").arg(animation->isVisible()).arg(animation->IsPlaying())
                         .arg(animation->movie() && !animation->movie()->currentPixmap().isNull());
        });
        click("mnuPublishPublish");
        EXPECT_EQ(during, run ? "1 1 1" : "1 0 1");
        EXPECT_FALSE(animation->IsPlaying());
        EXPECT_LT(platform::ui::Twips::left(animation), 0);
    }
    EXPECT_TRUE(QFileInfo::exists(site + "/pages/About.html"));
    EXPECT_FALSE(engine->IsRunning());
    EXPECT_TRUE(window->MainToolbars->Tools("mnuFileExit").Enabled());
    EXPECT_TRUE(window->MainToolbars->Tools("mnuPublishPublishAgain").Enabled());

    // The info pane by its tool, and closed by its button; reopened at the same height.
    window->MainToolbars->Tools("mnuViewInfoPane").setState(1);
    click("mnuViewInfoPane");
    EXPECT_TRUE(window->tabDebugInfo->isVisible());
    const double top = platform::ui::Twips::top(window->imgSplitterHorizontal);
    auto* bar = window->findChild<QToolBar*>("tlbDebugPane");
    ASSERT_TRUE(bar);
    for (QAction* a : bar->actions())
        if (a->objectName() == "debugpane") a->trigger();
    EXPECT_FALSE(window->tabDebugInfo->isVisible());
    EXPECT_EQ(window->MainToolbars->Tools("mnuViewInfoPane").State(), 0);
    window->MainToolbars->Tools("mnuViewInfoPane").setState(1);
    click("mnuViewInfoPane");
    EXPECT_TRUE(window->tabDebugInfo->isVisible());
    EXPECT_NEAR(platform::ui::Twips::top(window->imgSplitterHorizontal), top, 30);
}

TEST_F(PublishingWindow, APublicationToAnFtpServerIsLoggedPreviewedAndItsLinksChecked) {
    lvtest::ScopedInteraction ui;
    lvtest::LocalFtpServer server;
    QList<QUrl> opened;
    platform::Shell::SetOpenerForTests([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    ASSERT_TRUE(start(project));
    window->resize(1000, 800);
    // The window's project object and the engine's, on the same file.
    auto& p = *GlobalRoutines::objProject();
    for (lvengine::EngineProject* each : {&p, window->objTemplates->Project().get()}) {
        auto profile = each->Profiles().CurrentProfile();
        profile->setServerLocation("ftp:\\site\\");
        profile->setFTPServer("127.0.0.1");
        profile->setFTPPort(server.port());
        profile->setFTPUsername(lvtest::LocalFtpServer::kUser);
        profile->setFTPPassword(lvtest::LocalFtpServer::kPassword);
        profile->setPassiveConnection(true);
        profile->setConfirmPublication(false);
    }
    const auto rs = p.TemplatesScan();
    rs->setIndex("IndexName");
    rs->Seek("=", {QStringLiteral("PublishSite")});
    const QString script = "tId=" + rs->Fields("Id").Value().toString();
    rs->Seek("=", {QStringLiteral("Home")});
    const QString home = "tId=" + rs->Fields("Id").Value().toString();
    p.setHotKey(1, script);
    p.SaveSettings();

    // The hot key's publication, as the window's Ctrl+1 starts it.
    window->publishingSeam()->ProcessStartEngine(-1, true, script, false);
    EXPECT_FALSE(server.read("site/pages/About.html").isEmpty());
    auto* logs = window->findChild<QComboBox*>("cmbPublishLogs");
    auto* tree = window->findChild<commoncontrols::TreeView*>("tvwPublicationLog");
    ASSERT_TRUE(logs && tree);
    EXPECT_EQ(logs->count(), 2);
    ASSERT_FALSE(tree->rootNodes().empty());
    auto* messages = window->findChild<publishing::MessagePane*>("rtxtMessages");
    ASSERT_TRUE(messages);
    EXPECT_TRUE(messages->Text().contains("All links in this publication are ok.")) << messages->Text().toStdString();

    // A published page previewed from the server, and shown in the browser.
    commoncontrols::Node* page = nullptr;
    for (auto* n : tree->rootNodes())
        if (n->Text() == "Home") page = n;
    ASSERT_TRUE(page);
    tree->setSelectedItem(page);
    emit tree->NodeClick(*page);
    auto* document = window->findChild<quilltext::CQuilltextCtrl*>("txtDocumentContent");
    ASSERT_TRUE(document);
    const auto tag = publishing::LogFields::LogNodeTag::parse(page->Tag().toString());
    ASSERT_TRUE(tag && tag->path.startsWith("ftp:")) << page->Tag().toString().toStdString();
    const QString firstLine = QString::fromUtf8(server.read(tag->path.mid(4))).section('\n', 0, 0).trimmed();
    EXPECT_FALSE(firstLine.isEmpty());
    EXPECT_TRUE(document->Text().contains(firstLine)) << document->Text().toStdString();
    window->publishingSeam()->ViewShowInBrowser();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(tag->url));

    // A linked page gone from the server: publishing Home alone marks its link.
    const auto links = p.Database()->OpenRecordset("SELECT Links FROM PublishLog WHERE Name = 'Home'", 2);
    const QString first = links->Fields(0).AsText().split(QChar(0)).value(0).split(QChar(4)).value(4);
    ASSERT_TRUE(first.startsWith("ftp:")) << first.toStdString();
    ASSERT_TRUE(QFile::remove(server.root() + first.mid(4).replace("\\", "/")));
    window->projectTreeSeam()->ClickSelectedNode(home, false, false);
    click("mnuPublishPublish");
    EXPECT_TRUE(messages->Text().contains("Not all links could be found")) << messages->Text().toStdString();
    bool marked = false;
    for (auto* top : tree->rootNodes())
        if (auto* group = tree->find(top->Key() + "Links"))
            for (auto* link : group->childNodes()) marked = marked || link->Image() == "question";
    EXPECT_TRUE(marked);

    QStringList shown{messages->Text(), document->Text()};
    for (int i = 0; i < logs->count(); ++i) shown << logs->itemText(i);
    EXPECT_FALSE(shown.join('\n').contains(lvtest::LocalFtpServer::kPassword));
    platform::Shell::SetOpenerForTests({});
}
