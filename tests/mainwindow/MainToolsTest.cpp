/*
 * Checks the main window's tool definitions against what a real ToolBarManager makes of them, and
 * the picture list against the tools that use it. Tests that need live tools build an Installed,
 * which feeds MainTools::Definitions() to a manager on a window that is not shown, and then read
 * captions, kinds and menus back through that manager. The expectations are literal texts,
 * positions and counts, so adding, moving or renaming a menu entry means changing the matching
 * numbers here too.
 */
#include "mainwindow/MainImages.h"
#include "mainwindow/MainTools.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/toolbars/ToolBarManager.h"

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <gtest/gtest.h>

using namespace mainwindow;
using platform::toolbars::Tool;
using platform::toolbars::ToolBarManager;
using platform::toolbars::ToolKind;

namespace {

// A manager with the real definitions installed, built anew by each test that needs one, so a
// click or change in one test cannot reach the next.
struct Installed {
    QMainWindow window;
    ToolBarManager* tools;
    Installed() {
        // QMainWindow takes ownership of the central widget, so nothing here has to delete it.
        window.setCentralWidget(new QWidget);
        tools = new ToolBarManager(window);
        tools->Install(MainTools::Definitions());
    }
    // Captions and keys of a menu's entries as shown, "-" for separators.
    QStringList shown(const QString& menu) const {
        // One string per action, the caption with its ampersand, a space and the key, as in "E&xit
        // mnuFileExit". The key is read from the action's objectName, so it identifies the tool
        // even where the entry shows another caption.
        QStringList out;
        for (QAction* a : tools->Tools(menu).menuWidget()->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text() + " " + a->objectName());
        return out;
    }
};

}  // namespace

TEST(MainTools, KeysAreUniqueAndEveryMenuEntryIsATool) {
    // The raw definitions are checked first, without a manager, so that a bad key is reported by
    // name before the installation below can throw.
    const auto& defs = MainTools::Definitions();
    QSet<QString> keys;
    for (const auto& tool : defs.tools) {
        EXPECT_FALSE(keys.contains(tool.id)) << tool.id.toStdString();
        EXPECT_TRUE(tool.id.startsWith("mnu")) << tool.id.toStdString();
        EXPECT_FALSE(tool.caption.isEmpty()) << tool.id.toStdString();
        // Inserted after the check above; the other way round, a key would find itself and count
        // as a duplicate.
        keys.insert(tool.id);
    }
    Installed installed;  // an unknown key in a menu or band would throw here
    // Menus and bands refer to tools by key, so installing them must neither add tools to the
    // count nor drop one.
    EXPECT_EQ(installed.tools->ToolCount(), static_cast<int>(defs.tools.size()));
}

TEST(MainTools, MenusShowTheirEntriesInOrder) {
    Installed m;
    QStringList bar;
    // The ampersand marks the keyboard letter and is part of the compared text: Publish uses P, so
    // Project is expected with r.
    for (QAction* a : m.tools->menuBar()->actions()) bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&File", "&Edit", "&View", "&Insert", "&Wizard", "&Debug", "&Publish", "P&roject",
                                "&Help"}));
    // Order and separators are both part of the expectation. The last entry shows that a key's
    // prefix does not tell its menu: mnuEditRefresh stands in the View menu.
    EXPECT_EQ(m.shown("mnuView"),
              (QStringList{"&Go To Definition mnuViewGoToDefinition", "Pre&vious mnuViewPrevious", "Ne&xt mnuViewNext",
                           "-", "&Relationships mnuViewRelationships", "-", "&Info Pane mnuViewInfoPane",
                           "&Maximize Edit Pane mnuViewMaximizeEditPane", "-", "Refres&h mnuEditRefresh"}));
    // The size counts separators as well as commands, because shown() adds a "-" for a separator.
    EXPECT_EQ(m.shown("mnuFile").size(), 26);
    EXPECT_EQ(m.shown("mnuFile").last(), "E&xit mnuFileExit");
    // Positions count from 0, so this is the eighth entry. Its key also names a menu, whose two
    // entries are counted on the next line.
    EXPECT_EQ(m.shown("mnuHelp").at(7), "Lumivarde On The &Web mnuHelpLumivardeOnTheWeb");
    EXPECT_EQ(m.shown("mnuHelpLumivardeOnTheWeb").size(), 2);
    // mnuFormat can be looked up as a menu although it has no entries and is not on the menu bar.
    EXPECT_EQ(m.shown("mnuFormat"), QStringList{});
    EXPECT_EQ(m.shown("mnuParametersPopup").first(), "&Add... mnuInsertParameter");
    EXPECT_EQ(m.shown("mnuDropResourcePopup").at(4), "<&IMG SRC=\"{{Resource... mnuResource5");
}

// A menu entry can have a caption of its own while it still stands for the shared tool: the pop-up
// shows "&Release..." where the tool's own caption is "&Release Current...".
TEST(MainTools, TheTreePopupsReleaseEntryRunsTheFileMenusCommand) {
    Installed m;
    const QStringList tree = m.shown("mnuTreePopup");
    EXPECT_EQ(tree.at(4), "Insert mnuInsertPopup");
    EXPECT_EQ(tree.at(11), "&Release... mnuFileReleaseCurrent");
    EXPECT_EQ(m.tools->Tools("mnuFileReleaseCurrent").Caption(), "&Release Current...");
    QStringList clicked;
    QObject::connect(m.tools, &ToolBarManager::ToolClick, [&](Tool& t) { clicked << t.ID(); });
    // Triggers the pop-up's own action, found by position, not the tool's. Position 11 is the
    // entry checked above, so an entry inserted before it shifts both numbers.
    m.tools->Tools("mnuTreePopup").menuWidget()->actions().at(11)->trigger();
    EXPECT_EQ(clicked, QStringList{"mnuFileReleaseCurrent"});
}

TEST(MainTools, PopupsOfDropsAndHistories) {
    Installed m;
    // mnuLink2 is missing from this pop-up on purpose of the comparison: it is still an installed
    // tool, with the caption and category checked below.
    EXPECT_EQ(m.shown("mnuDropLinkPopup"),
              (QStringList{"{{&Link Template=\"\" mnuLink1", "<&A HREF=\"{{Link... mnuLink3"}));
    EXPECT_EQ(m.tools->Tools("mnuLink2").Caption(), "{{&Publish Template=\"\"");
    EXPECT_EQ(m.tools->Tools("mnuLink2").Category(), "CodeCompletion");
    // The history menus exist from the start but hold no entries after installation.
    for (const char* history : {"mnuPreviousPopup", "mnuNextPopup", "mnuPublisHistory"})
        EXPECT_EQ(m.tools->Tools(history).Menu().Count(), 0) << history;
    for (const char* arrow : {"mnuViewPrevious", "mnuViewNext", "mnuPublishPublish"})
        EXPECT_TRUE(m.tools->Tools(arrow).dropDownArrow()) << arrow;
}

TEST(MainTools, KindsCategoriesAndToolTips) {
    Installed m;
    // One row per tool. The category is not derived from the key: mnuFileGeneralProjectSettings
    // belongs to "Project" and mnuEditDeleteParameter to "Edit". An empty toolTip means that the
    // tip is not compared, not that it must be empty.
    const struct {
        const char* key;
        ToolKind kind;
        const char* category;
        const char* toolTip;
    } cases[] = {
        {"mnuFileNewProject", ToolKind::Button, "File", "New Project..."},
        {"mnuFileGeneralProjectSettings", ToolKind::Button, "Project", "General Project Settings"},
        {"mnuEditUnlockEditPane", ToolKind::StateButton, "Edit", "Lock/Unlock Edit Pane"},
        {"mnuViewInfoPane", ToolKind::StateButton, "View", "Toggle Info Pane"},
        {"mnuViewMaximizeEditPane", ToolKind::StateButton, "View", "Maximize Edit Pane"},
        {"mnuViewSyntaxColoring", ToolKind::StateButton, "View", "Syntax Coloring"},
        {"mnuFormatUnderline", ToolKind::StateButton, "Format", "Underline"},
        {"mnuPublishProfiles", ToolKind::Combo, "Publish", ""},
        {"mnuPublishPublish", ToolKind::Button, "Publish", "Start/Resume Publication"},
        {"mnuEditDeleteParameter", ToolKind::Button, "Edit", "Delete Parameter..."},
        {"mnuPubTreeDeleteAll", ToolKind::Button, "PublicationTree", ""},
        {"mnuIfCompletion2", ToolKind::Button, "CodeCompletion", ""},
        {"mnuTreePopup", ToolKind::Menu, "Popup", ""},
        {"mnuRestore", ToolKind::Button, "Popup", ""},
    };
    for (const auto& c : cases) {
        const Tool& tool = m.tools->Tools(c.key);
        EXPECT_EQ(tool.Kind(), c.kind) << c.key;
        EXPECT_EQ(tool.Category(), c.category) << c.key;
        // Tests the first character, so a row with "" skips the comparison.
        if (*c.toolTip) {
            EXPECT_EQ(tool.ToolTipText(), c.toolTip) << c.key;
        }
    }
}

TEST(MainTools, ImageListHoldsEveryPictureAndEveryToolPictureIsInIt) {
    commoncontrols::ImageList imlMain;
    MainImages::Fill(imlMain);
    // An assertion that ends the test, because the lookups by position and key below make sense
    // only if the list has the expected size.
    ASSERT_EQ(imlMain.Count(), MainImages::Keys().size());
    // Positions in the image list start at 1, so the last picture is at Count(), not at Count() -
    // 1.
    EXPECT_EQ(imlMain.Key(1), "componentexternal");
    EXPECT_EQ(imlMain.Key(imlMain.Count()), "deletedcomponents");
    for (const QString& key : MainImages::Keys()) {
        const QImage picture = imlMain.Picture(key).toImage();
        ASSERT_EQ(picture.size(), QSize(MainImages::kSize, MainImages::kSize)) << key.toStdString();
        // A picture of the right size can still be blank. One pixel that is not fully transparent
        // is enough, and both loops stop as soon as it is found.
        bool drawn = false;
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x) drawn = qAlpha(picture.pixel(x, y)) != 0;
        EXPECT_TRUE(drawn) << key.toStdString();
    }

    Installed m;
    // The number of tool and image pairs is fixed here, so a pair added to or removed from
    // MenuImages() needs a new count.
    EXPECT_EQ(MainTools::MenuImages().size(), 67u);
    // Both halves of a pair are checked: the tool must be installed and the image key must be in
    // the filled list.
    for (const auto& [tool, image] : MainTools::MenuImages()) {
        EXPECT_TRUE(m.tools->hasTool(tool)) << tool.toStdString();
        EXPECT_TRUE(imlMain.contains(image)) << image.toStdString();
    }
}

TEST(MainTools, EveryToolOnAToolBarGetsAPicture) {
    // The set of tools that have a picture assigned; the images themselves are checked in the test
    // above.
    QSet<QString> pictured;
    for (const auto& [tool, image] : MainTools::MenuImages()) pictured.insert(tool);
    // An empty id names no tool and is skipped. mnuPublishProfiles is exempt too: it is a combo,
    // as the kinds test shows, and needs no picture.
    for (const auto& band : MainTools::Definitions().bands)
        for (const QString& id : band.toolIds)
            if (!id.isEmpty() && id != "mnuPublishProfiles") {
                EXPECT_TRUE(pictured.contains(id)) << band.name.toStdString() << " " << id.toStdString();
            }
}
