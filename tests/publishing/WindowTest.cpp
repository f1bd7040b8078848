// The publishing subsystem in the main window offscreen: HelloWorld's template published
// from the tree's selection by the Publish tool, and the info pane opened and closed by its
// tool and its close button, keeping its height.
#include "mainwindow/MainTreeHost.h"
#include "mainwindow/ProjectFixture.h"
#include "mainwindow/IProjectTree.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/toolbars/Tool.h"
#include "platform/ui/Twips.h"
#include "publishing/PublishingInstall.h"

#include <QAction>
#include <QFileInfo>
#include <QTabWidget>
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

    click("mnuPublishPublish");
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
