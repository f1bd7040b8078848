// The project wizards' decisions without their windows: the Publication Script wizard's first
// page and its Publish tags, and the new project's file, name and server location.
#include "platform/engine/EngineProject.h"
#include "projectwizards/NewProject.h"
#include "projectwizards/PublicationScriptRules.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace projectwizards;

// On the optNew road Next needs a name and, while the folder tree shows, a selected key that
// stands for a folder; "project" does not count as one. On the optCurrent road neither the name
// nor the selection matters.
TEST(PublicationScriptRules, CheckNextByTheRoadTheNameAndTheFolder) {
    const struct {
        bool optCurrent, optNew;
        const char* name;
        bool treeShown;
        const char* selected;
        bool next;
        int folder;  // from 7 before
    } cases[] = {
        {false, true, "Build", true, "make", true, 0},
        {false, true, "Build", true, "mapm12", true, 12},
        {false, true, "", true, "mapm12", false, 7},
        {false, true, "Build", true, "project", false, 7},
        {true, false, "", true, "project", true, 7},
        {true, false, "", true, "mapm12", true, 7},
        {true, false, "", true, "", true, 7},
        {false, true, "Build", false, "", true, 7},
        {false, true, "", false, "", false, 7},
        {false, true, "Build", true, "", false, 7},
    };
    for (const auto& c : cases) {
        PublicationScriptRules::FirstPage page;
        page.optCurrent = c.optCurrent;
        page.optNew = c.optNew;
        page.name = QString::fromLatin1(c.name);
        page.folderTreeShown = c.treeShown;
        page.selectedFolderKey = QString::fromLatin1(c.selected);
        // The 7 passed in is the folder id held before the call. A row that expects 7 shows the id
        // was left alone, "make" replaces it with 0 and "mapm12" with 12. With an empty name even
        // "mapm12" leaves the 7.
        const auto state = PublicationScriptRules::CheckNext(page, 7);
        EXPECT_EQ(state.nextEnabled, c.next) << c.name << " " << c.selected;
        EXPECT_EQ(state.folderId, c.folder) << c.name << " " << c.selected;
    }
}

TEST(PublicationScriptRules, OneTagPerCheckedObjectInTheGivenOrder) {
    lvtest::TempHome home;
    lvengine::EngineProject project;
    project.CreateProject(vellumkit::VellumFileName(home.path() + "/Tags.lmd"));
    // Four of the six nodes must give no tag: the root "templates", the folder "mapt1" and the
    // component "cId=4" although they are checked, and "tId=3" because it is not. Zeta stands
    // before Alpha so that sorting by name or by id would show up as a wrong order.
    const std::vector<PublicationScriptRules::PickedNode> nodes = {
        {"templates", "Templates", true}, {"tId=5", "Zeta", true}, {"mapt1", "Folder", true},
        {"tId=2", "Alpha", true},         {"tId=3", "Skipped", false}, {"cId=4", "Component", true}};
    EXPECT_EQ(PublicationScriptRules::PublishTags(nodes, project),
              "{{Publish Template='Zeta'}}\r\n{{Publish Template='Alpha'}}\r\n");
    // With nothing to publish the result is an empty string, not a lone line break.
    EXPECT_EQ(PublicationScriptRules::PublishTags({{"mapt1", "Folder", true}}, project), "");
}

TEST(NewProject, TheFileTheNameAndTheServerLocation) {
    const struct {
        const char* location;
        const char* name;
        const char* path;
    } paths[] = {{"/home/u/Sites", "Shop", "/home/u/Sites/Shop.lmd"},
                 {"/home/u/Sites/", "Shop", "/home/u/Sites/Shop.lmd"},
                 {"/", "Shop.v2 new", "/Shop.v2 new.lmd"}};
    // The location may end in a slash or not, and exactly one slash joins it to the name. "Shop.v2
    // new" keeps its dot and its space: .lmd is appended, it does not replace what follows the
    // dot.
    for (const auto& p : paths)
        EXPECT_EQ(NewProject::LocalPath(NewProject::ProjectPath(p.location, p.name)), p.path) << p.location;
    // Separators, quotes and wildcards are dropped rather than replaced, so "../a:b" shrinks to
    // "..ab"; dots and spaces stay.
    EXPECT_EQ(NewProject::WithoutRefused("../a:b\\c/d*e\"f<g>h?i|j. k"), "..abcdefghij. k");
    const struct {
        const char* typed;
        const char* stored;
    } locations[] = {{"~/public_html", "~/public_html/"},   {"/srv/www/", "/srv/www/"},
                     {"pages/news", "\\pages\\news\\"},    {"%(Root)\\site", "%(Root)\\site"},
                     {"ftp://host/www", "ftp://host/www/"}};
    // The closing separator is added only where it is absent, and in the style of the path:
    // "~/public_html" gains a slash, while the relative "pages/news" is turned to backslashes and
    // enclosed in them. A location that begins with %(Root) is stored as typed, without a closing
    // separator.
    for (const auto& l : locations) EXPECT_EQ(NewProject::StoredServerLocation(l.typed), l.stored) << l.typed;
}
