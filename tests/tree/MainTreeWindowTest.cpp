// The tree in the main window: HelloWorld opened from the command line builds it under the
// gauge, the list shows the selected section, the go-to bar and the history work, and the
// folders' state survives closing and reopening the window.
#include "mainwindow/MainTreeHost.h"
#include "mainwindow/ProjectFixture.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/ToolBar.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "mainwindow/IProjectTree.h"
#include "relations/IMainTreeLink.h"

#include <QAction>

namespace {

// Starts the main window on a project with the project tree installed in it, then checks what the
// tree, the list and the navigation show. The installer has to be in place before a test calls
// start, as that is what fills the new window. Tests address nodes by key and look up a template
// folder's key at run time, since its number is not fixed here.
class MainTreeWindow : public lvtest::ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        frmMain::setSubsystemInstaller([](frmMain& w) { mainwindow::InstallProjectTree(w); });
    }
    void TearDown() override {
        ProjectFixture::TearDown();
        // The installer is set on the class, not on one window, so it would stay in force for
        // later fixtures if it were not emptied.
        frmMain::setSubsystemInstaller({});
    }
    QStringList children(frmMain& w, const QString& key) {
        QStringList out;
        // An unknown key gives an empty list, which then fails the comparison in the test instead
        // of crashing it.
        if (commoncontrols::Node* n = w.tvwProject->find(key))
            for (commoncontrols::Node* c : n->childNodes()) out << c->Text();
        return out;
    }
    QString folderKey(frmMain& w) {
        // Takes the first template folder in sibling order; an empty result means there is none.
        for (commoncontrols::Node* c : w.tvwProject->find("templates")->childNodes())
            if (c->Key().startsWith("mapt")) return c->Key();
        return {};
    }
};

TEST_F(MainTreeWindow, HelloWorldOpensWithItsTreeAndTheListOfTheTemplates) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    commoncontrols::TreeView& tvw = *w->tvwProject;
    EXPECT_EQ(tvw.Nodes(1)->Key(), "project");
    EXPECT_EQ(tvw.Nodes(1)->Text(), "HelloWorld.lmd");
    EXPECT_EQ(children(*w, "project"),
              (QStringList{"Templates", "Publication scripts", "Components", "Resources", "Databases"}));
    EXPECT_EQ(children(*w, "templates").last(), "Recycle Bin");
    ASSERT_FALSE(folderKey(*w).isEmpty());
    EXPECT_EQ(tvw.SelectedItem()->Key(), "templates");
    EXPECT_TRUE(w->lvwRoot->isVisible());
    EXPECT_EQ(w->lvwRoot->Count(), tvw.find("templates")->Children());
    EXPECT_EQ(relations::mainTreeLink()->NodeExists("templates"), true);
    // The go-to bar and the history.
    w->tlbGoto->Buttons("components").action()->trigger();
    EXPECT_EQ(tvw.SelectedItem()->Key(), "components");
    // Collapsing closes the sections but keeps the root open, otherwise they would be out of
    // sight.
    w->tlbGoto->Buttons("collapse").action()->trigger();
    EXPECT_TRUE(tvw.find("project")->Expanded());
    EXPECT_FALSE(tvw.find("templates")->Expanded());
    // The link is handed out as a narrower interface, so the cast reaches the one that has Back
    // and Forward; it gives null if the object does not implement it.
    auto* tree = dynamic_cast<mainwindow::IProjectTree*>(relations::mainTreeLink());
    ASSERT_NE(tree, nullptr);
    // The visits so far are templates and components. Collapsing added none, so one step back
    // lands on templates.
    tree->Back();
    EXPECT_EQ(tvw.SelectedItem()->Key(), "templates");
    tree->Forward();
    EXPECT_EQ(tvw.SelectedItem()->Key(), "components");
}

TEST_F(MainTreeWindow, FolderStateSurvivesClosingAndReopening) {
    lvtest::ScopedInteraction seam;
    frmMain* w = start(project);
    ASSERT_NE(w, nullptr);
    const QString key = folderKey(*w);
    // The state is flipped rather than set to a fixed value, so the test cannot pass just because
    // a new window happens to start that way.
    const bool before = w->tvwProject->find(key)->Expanded();
    w->tvwProject->find(key)->setExpanded(!before);
    w->close();
    // Deletions requested with deleteLater wait for the event loop, so they are delivered here by
    // hand, before the project is opened again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmMain* again = start(project);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->tvwProject->find(key)->Expanded(), !before);
}

}  // namespace
