// The Syntax Highlighting window over the shipped syntax: its boxes follow the groups, a click
// switches a group (and the others of its exclusion class) and stores the states, the stored
// position is used while it is on the screen, and closing stores it and unchecks the tool.
#include "SyntaxFixture.h"
#include "codeeditor/SyntaxModule.h"
#include "codeeditor/frmSyntax.h"
#include "codeeditor/syntax/SyntaxFolders.h"
#include "codeeditor/syntax/SyntaxSettings.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "platform/ui/Twips.h"
#include "store/classApplicationSettings.h"
#include "support/TempHome.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <gtest/gtest.h>

using codeeditor::frmSyntax;
using platform::ui::Twips;

namespace {

// Runs the Syntax Highlighting window against the process-wide syntax manager, loaded with the
// shipped groups for a test editor. SetUp first fills the settings object and the groups, because
// the window reads both when it opens; TearDown empties the manager so that no group reaches the
// next test. Tests get the window from open(), work its boxes or move it, then compare it with the
// manager and the stored settings. The last test goes through the module that owns the window
// instead.
class SyntaxWindow : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Paths::SetProgramFolderForTests(QStringLiteral(LV_PROGRAM_DIR));
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        objApplicationSettings->ReadSettings();
        classSyntaxManager& m = classSyntaxManager::Global();
        // A failed load ends SetUp here and the test body is not run, but TearDown still is, so
        // ClearAll has to cope with a partly filled manager.
        ASSERT_TRUE(m.InitGroups(SyntaxFolders::Shipped(), m_editor.face, nullptr));
        m.ActivateAll(nullptr);
        m.SetGroupStates();
    }
    void TearDown() override {
        // The editor whose face went to InitGroups is a member and is destroyed only after
        // TearDown, so the manager lets go of its groups while that editor still exists.
        classSyntaxManager::Global().ClearAll();
        objApplicationSettings.reset();
    }
    // The window has no parent and its callbacks capture the fixture, so a test closes it before
    // it ends.
    frmSyntax* open() {
        auto* w = new frmSyntax(nullptr, [this] { ++m_unloads; }, [this] { ++m_settings; });
        w->show();
        return w;
    }
    // Measures from the corner of the window's own screen and rounds to whole twips, the unit of
    // lSyntaxLeft and lSyntaxTop. At 96 dpi a pixel is 15 twips, so 20 pixels read as 300.
    QPoint twipsAt(const frmSyntax* w) const {
        const QPoint at = w->pos() - w->screen()->geometry().topLeft();
        return {static_cast<int>(std::lround(Twips::fromPxX(at.x(), w))), static_cast<int>(std::lround(Twips::fromPxY(at.y(), w)))};
    }
    lvtest::TempHome m_home;
    lvtest::Editor m_editor;
    int m_unloads = 0;
    int m_settings = 0;
};

}  // namespace

TEST_F(SyntaxWindow, ControlsAsDesigned) {
    frmSyntax* w = open();
    EXPECT_EQ(w->windowTitle(), "Syntax Highlighting");
    EXPECT_EQ(w->Frame1->title(), "Client Script");
    EXPECT_EQ(w->Frame2->title(), "Dynamic scripting");
    EXPECT_EQ(w->butSettings->text(), "S&ettings...");
    EXPECT_TRUE(w->butSettings->isEnabled());
    w->butSettings->click();
    EXPECT_EQ(m_settings, 1);
    struct Case { QCheckBox* box; const char* caption; const char* group; QGroupBox* frame; };
    const Case cases[] = {
        {w->chkLumivarde, "&Lumivarde script", "lumivarde", w->Frame3}, {w->chkHTML, "H&TML", "HTML", w->Frame3},
        {w->chkXML, "&XML", "XML", w->Frame3}, {w->chkCSS, "C&SS", "CSS", w->Frame3}, {w->chkPerl, "&Perl", "Perl", w->Frame3},
        {w->chkVBScript, "&Visual Basic Script", "ClientScriptVB", w->Frame1},
        {w->chkJScript, "&JavaScript", "ClientScriptJScript", w->Frame1},
        {w->chkASP, "&Active Server Pages (ASP)", "ASP", w->Frame2}, {w->chkJSP, "J&ava Server Pages (JSP)", "JSP", w->Frame2},
        {w->chkLasso, "&Lasso", "Lasso", w->Frame2}, {w->chkPHP, "P&HP", "PHP", w->Frame2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.box->text(), c.caption);
        EXPECT_EQ(frmSyntax::GroupOf(c.box), c.group);
        EXPECT_EQ(c.box->parentWidget(), c.frame);
        // The boxes show the groups' states as they were before the window opened.
        EXPECT_EQ(c.box->isChecked(), classSyntaxManager::Global().GroupEnabled(c.group)) << c.group;
    }
    w->close();
}

TEST_F(SyntaxWindow, ClicksSwitchGroupsWithTheirExclusionClassAndStoreThem) {
    frmSyntax* w = open();
    classSyntaxManager& m = classSyntaxManager::Global();
    ASSERT_TRUE(w->chkJScript->isChecked());
    // Visual Basic goes on and JavaScript off from this one click, and both states are stored, as
    // the words True and False.
    w->chkVBScript->click();
    EXPECT_TRUE(m.GroupEnabled("ClientScriptVB"));
    EXPECT_FALSE(m.GroupEnabled("ClientScriptJScript"));
    EXPECT_FALSE(w->chkJScript->isChecked());
    EXPECT_EQ(GlobalRoutines::GetSyntaxSetting("ClientScriptVBState", ""), "True");
    EXPECT_EQ(GlobalRoutines::GetSyntaxSetting("ClientScriptJScriptState", ""), "False");
    w->chkHTML->click();
    EXPECT_FALSE(m.GroupEnabled("HTML"));
    EXPECT_EQ(GlobalRoutines::GetSyntaxSetting("HTMLState", ""), "False");

    // A change made elsewhere reaches the boxes.
    m.EnableGroup("PHP", true);
    EXPECT_TRUE(w->chkPHP->isChecked());
    // While the window sets its boxes, a box changing switches nothing.
    m.EnableGroup("ASP", false);
    // The call above leaves ASP on and PHP off, so its false is not the group's new state.
    // SetStates then copies the groups to the boxes, and the groups must come out as they went in.
    w->SetStates();
    EXPECT_TRUE(w->chkASP->isChecked());
    EXPECT_FALSE(m.GroupEnabled("PHP"));
    w->close();
}

TEST_F(SyntaxWindow, PositionKeptOverARestartWithTheFallbackOffTheScreen) {
    objApplicationSettings->lSyntaxLeft = 300;
    objApplicationSettings->lSyntaxTop = 300;
    frmSyntax* w = open();
    EXPECT_EQ(twipsAt(w), QPoint(300, 300));
    w->move(w->pos() + QPoint(Twips::toPxX(600, w), Twips::toPxY(150, w)));
    // Taken before closing and compared later instead of a computed 900 and 450, since moving by
    // whole pixels can round the twips.
    const QPoint moved = twipsAt(w);
    w->close();
    EXPECT_EQ(m_unloads, 1);
    // Stored under "Settings", read again by a new settings object.
    classApplicationSettings again;
    // A fresh object can know the position only from the store, so this proves that closing saved
    // it and did not merely change the object in memory.
    again.ReadSettings();
    EXPECT_EQ(QPoint(again.lSyntaxLeft, again.lSyntaxTop), moved);

    // A top below the screen: the window is placed elsewhere, even with a valid left.
    objApplicationSettings->lSyntaxTop = 10000000;
    frmSyntax* off = open();
    EXPECT_NE(twipsAt(off).y(), 10000000);
    EXPECT_TRUE(off->screen()->geometry().intersects(off->frameGeometry()));
    off->close();
}

TEST_F(SyntaxWindow, TheModuleShowsAndUnloadsTheWindowAndUnchecksTheTool) {
    QWidget main;
    QStringList states;
    codeeditor::SyntaxModule module(&main, [&](const QString& sId, int lState) { states << sId + "=" + QString::number(lState); });
    EXPECT_EQ(module.ServedKeys(), QStringList({"mnuViewSyntaxColoring", "mnuSyntaxColoring"}));
    module.ViewSyntaxColoring();
    QPointer<QWidget> w = module.syntaxWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), &main);
    module.ViewSyntaxColoring();  // shown once
    EXPECT_EQ(module.syntaxWindow(), w.data());
    module.UnloadSyntaxWindow();
    // Without a running event loop a deferred delete stays queued, so it is delivered by hand
    // before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // One entry in all: showing the window twice reports no state, and unloading it reports 0
    // once.
    EXPECT_EQ(states, QStringList({"mnuViewSyntaxColoring=0"}));
}
