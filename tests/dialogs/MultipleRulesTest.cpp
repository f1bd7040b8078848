// The window-free rules of the Set Multiple Properties dialogs.
#include "dialogs/MultiObjectRules.h"

#include <gtest/gtest.h>

namespace {

using namespace dialogs;

// The tests feed tables of input and expected output to plain functions, without a window or a
// project. They cover the click order of the boxes with three states, the way from a tree path to
// an export folder and file, and the replacing of tokens.
TEST(MultipleRules, TheClickCounterGoesClearedTickedGreyAndRoundAgain) {
    int counter = 0;  // empty
    const int expected[] = {0, 1, 2, 0, 1, 2, 0};
    for (int state : expected) {
        // The new counter goes into the next call, so seven calls give two full rounds and the
        // start of a third.
        counter = NextClickCounter(counter);
        EXPECT_EQ(StateOfClickCounter(counter), state) << counter;
    }
    // A counter set to 2 by Reset gives grey at the next click.
    EXPECT_EQ(StateOfClickCounter(NextClickCounter(2)), 2);
}

TEST(MultipleRules, TheFolderPathIsWhatLiesBetweenSectionAndObject) {
    struct Case {
        QString fullPath, folders;
    };
    // The first two parts and the last one are dropped: Project.lmd\Templates\Shop\Forms\Cart
    // leaves Shop\Forms. When nothing lies between them the result is empty.
    const std::vector<Case> cases{
        {"Project.lmd\\Templates\\Home", ""},
        {"Project.lmd\\Templates\\Shop\\Cart", "Shop"},
        {"Project.lmd\\Templates\\Shop\\Forms\\Cart", "Shop\\Forms"},
        {"Project.lmd\\Templates", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderPathOfFullPath(c.fullPath), c.folders) << c.fullPath.toStdString();
}

TEST(MultipleRules, EveryFolderNameIsOneComponentInsideTheExportFolder) {
    struct Case {
        QStringList folders;
        bool subFolders;
        std::optional<QString> folder;
    };
    // Slashes, backslashes and colons turn into underscores, so a name stays one level deep. The
    // dots of .. do too, giving /exp/__ instead of a step up, and an empty name becomes one
    // underscore.
    const std::vector<Case> cases{
        {{}, true, "/exp"},
        {{"Shop", "Forms"}, true, "/exp/Shop/Forms"},
        {{"Shop", "Forms"}, false, "/exp"},
        {{".."}, true, "/exp/__"},
        {{".", "a"}, true, "/exp/_/a"},
        {{"a/b"}, true, "/exp/a_b"},
        {{"a\\b"}, true, "/exp/a_b"},
        {{"c:d"}, true, "/exp/c_d"},
        {{"..", ".."}, true, "/exp/__/__"},
        {{""}, true, "/exp/_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportFolderFor("/exp/", c.folders, c.subFolders), c.folder) << c.folders.join('|').toStdString();
    // Without an export folder there is no result at all, rather than a path that starts at a.
    EXPECT_EQ(ExportFolderFor("", {"a"}, true), std::nullopt);
}

TEST(MultipleRules, TheExportFileIsNamedByTheObjectAndStaysInItsFolder) {
    struct Case {
        QString name;
        std::optional<QString> file;
    };
    // Unlike folder names, an object name that would leave the folder is refused and not
    // rewritten.
    const std::vector<Case> cases{
        {"Home", "/exp/Shop/Home.lmvt"},
        {"..", std::nullopt},
        {"a/../../b", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ExportFileFor("/exp/Shop", c.name, ".lmvt"), c.file) << c.name.toStdString();
}

TEST(MultipleRules, TheExportFolderIsCleanedAndARelativeOneLiesInTheProjectFolder) {
    struct Case {
        QString typed, clean;
    };
    // A relative folder starts at the project folder, so ../elsewhere goes from /projects/site to
    // /projects/elsewhere. Blanks alone count as empty and do not stand for the project folder.
    const std::vector<Case> cases{
        {"/tmp//out/./x/", "/tmp/out/x"},
        {"out", "/projects/site/out"},
        {"../elsewhere", "/projects/elsewhere"},
        {"  ", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanExportFolder(c.typed, "/projects/site/"), c.clean) << c.typed.toStdString();
}

TEST(MultipleRules, TokensAreReplacedWithTheirCaseExact) {
    struct Case {
        QString text, token, current, result;
    };
    // A token in other letter case stays in the text as it is, and a token that occurs twice is
    // replaced twice, giving aa.
    const std::vector<Case> cases{
        {"\\new<location>", "<location>", "\\shop", "\\new\\shop"},
        {"\\new<Location>", "<location>", "\\shop", "\\new<Location>"},
        {"<location><location>", "<location>", "a", "aa"},
        {"\\fixed", "<location>", "\\shop", "\\fixed"},
        {"<filename>_en", "<filename>", "index", "index_en"},
        {"<FILENAME>_en", "<filename>", "index", "<FILENAME>_en"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceToken(c.text, c.token, c.current), c.result);
}

}  // namespace
