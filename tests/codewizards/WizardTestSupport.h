#pragma once
// What the code wizards' tests share: a private home with a new project as the open project,
// the wizard frame's buttons clicked as the user clicks them, grid cells clicked where they
// stand, and the main window's menus opened and chosen with the mouse.
#include "codewizards/CodeWizardWindow.h"
#include "wizardframe/QtPrinters.h"
#include "platform/engine/EngineProject.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace lvtest {

class WizardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        auto p = std::make_shared<lvengine::EngineProject>();
        p->CreateProject(vellumkit::VellumFileName(home.path() + QStringLiteral("/Site.lmd")));
        GlobalRoutines::objProject() = p;
    }
    void TearDown() override {
        GlobalRoutines::objProject().reset();
        objApplicationSettings.reset();
    }
    TempHome home;
};

// Shows the wizard window as its modal run would and lets it paint.
inline void showWizard(codewizards::CodeWizardWindow& w) {
    w.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

inline QAbstractButton* wizardButton(codewizards::CodeWizardWindow& w, const char* name) {
    return w.Wizard1->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

// "butNext", "butPrevious", "butFinish", "butCancel", "butHelp".
inline void clickWizard(codewizards::CodeWizardWindow& w, const char* name) {
    QAbstractButton* b = wizardButton(w, name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isEnabled()) << name << " on " << w.Wizard1->CurrentPage().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

inline void clickCell(platform::grid::SpreadGrid* g, int col, int row) {
    const QRect r = g->visualRect(g->model()->index(row - 1, col - 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

inline void clickButton(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }

// Opens a menu of the main window's menu bar with the mouse and chooses an entry of it.
template <class Window>
void chooseMenu(Window& w, const char* menuKey, const char* entryKey) {
    QMenuBar* bar = w.MainToolbars->menuBar();
    QAction* menuAction = w.MainToolbars->Tools(QString::fromLatin1(menuKey)).action();
    ASSERT_TRUE(bar->actions().contains(menuAction)) << menuKey;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
    QMenu* menu = menuAction->menu();
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 50 && !menu->isVisible(); ++i) QTest::qWait(10);
    ASSERT_TRUE(menu->isVisible()) << menuKey;
    QAction* entry = nullptr;
    QAction* tool = w.MainToolbars->Tools(QString::fromLatin1(entryKey)).action();
    for (QAction* a : menu->actions())
        if (a == tool || a->objectName() == QLatin1String(entryKey)) entry = a;
    ASSERT_NE(entry, nullptr) << entryKey;
    ASSERT_TRUE(entry->isEnabled()) << entryKey;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
}

}  // namespace lvtest

#include "codeeditor/syntax/EditorObjects.h"
#include "codeeditor/syntax/SyntaxFolders.h"
#include "codeeditor/syntax/classKeywords.h"
#include "codeeditor/syntax/classSpan.h"
#include "codeeditor/syntax/classSpanGroup.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "editorcontrol/CQuilltextCtrl.h"

namespace lvtest {

// The program-wide syntax model with the shipped groups, so that the HTML case setting
// (0 none, 1 upper, 2 lower) can be chosen per case.
inline void loadShippedSyntax() {
    static bool loaded = false;
    if (loaded) return;
    platform::Paths::SetProgramFolderForTests(QStringLiteral(LV_PROGRAM_DIR));
    static quilltext::CQuilltextCtrl editor;
    static codeeditor::IQuilltext face{editor.dispatch()};
    loaded = classSyntaxManager::Global().InitGroups(SyntaxFolders::Shipped(), face, nullptr);
    classSyntaxManager::Global().ActivateAll(nullptr);
    EXPECT_TRUE(loaded);
    platform::Paths::SetProgramFolderForTests(QString());
}

inline void setHtmlCase(int force) {
    if (auto html = classSyntaxManager::Global().group("HTML"))
        if (auto tags = html->dicSpans.Value("htmltags"))
            if (auto keywords = tags->dicKeySets.Value("htmlkeywords")) keywords->setForceKeyword(force);
}

}  // namespace lvtest
