// Keys to kind and id, the picture rules, the sibling order, the section of a node and the
// sections' stored setting.
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/engine/EngineBreakpoints.h"
#include "platform/vellumkit/VellumUtility.h"
#include "tree/FolderState.h"
#include "tree/NodeKeys.h"
#include "tree/TreeHelpers.h"

#include "platform/vellumkit/VellumFileName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tree;
namespace cc = commoncontrols;

namespace {

// Checks rules that mostly hang on a node's key or picture: the prefix decides kind and sub-space,
// the digits after it give the id, and siblings are ordered by group before caption. The key,
// picture and setting tests are tables of input and expected result, run row by row. The tree
// tests share a fixture that builds a small tree anew for each test, so they may sort, collapse or
// clear it freely. The picture test also sets sExecutionKey, which outlives the test, and so has
// to clear it again.
TEST(NodeKeysTest, KeysToKindSubSpaceAndId) {
    struct Case {
        const char* key;
        KeyKind kind;
        int subSpace;
        // Zero means that the id is not checked for this row. "tbId=12Orders" is such a row,
        // although its key contains a number.
        int id;
    };
    // Sections have negative sub-spaces and recycle bins 200 to 204, so neither can be mistaken
    // for an object or a folder. For example, "mapt12" is a folder in sub-space 7 with id 12,
    // while "tId=40" is an object in sub-space 0 with id 40.
    const Case cases[] = {
        {"project", KeyKind::Root, 4, 0},
        {"templates", KeyKind::Section, -3, 0},
        {"make", KeyKind::Section, -5, 0},
        {"components", KeyKind::Section, -4, 0},
        {"resources", KeyKind::Section, -7, 0},
        {"databases", KeyKind::Section, -6, 0},
        {"deletedtemplates", KeyKind::RecycleBin, 200, 0},
        {"deletedscripts", KeyKind::RecycleBin, 201, 0},
        {"deletedcomponents", KeyKind::RecycleBin, 202, 0},
        {"deletedresources", KeyKind::RecycleBin, 203, 0},
        {"deleteddatabases", KeyKind::RecycleBin, 204, 0},
        {"mapt12", KeyKind::Folder, 7, 12},
        {"mapm3", KeyKind::Folder, 9, 3},
        {"mapc4", KeyKind::Folder, 10, 4},
        {"mapp5", KeyKind::Folder, 11, 5},
        {"mapd6", KeyKind::Folder, 8, 6},
        {"mapx7", KeyKind::Folder, 8, 7},  // "map" with another fourth letter: a database folder
        {"dbId=12", KeyKind::Database, 5, 12},
        {"tbId=12Orders", KeyKind::Table, 6, 0},
        {"tId=40", KeyKind::Object, 0, 40},
        {"cId=41", KeyKind::Object, 3, 41},
        {"pId=42", KeyKind::Object, 2, 42},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(KindOfKey(key), c.kind) << c.key;
        EXPECT_EQ(SubSpaceOfKey(key), c.subSpace) << c.key;
        if (c.id) {
            EXPECT_EQ(IdOfKey(key), c.id) << c.key;
        }
    }
    // The same key gives 1 instead of 0 when the second argument is true; the table above uses the
    // default.
    EXPECT_EQ(SubSpaceOfKey("tId=40", true), 1);
}

TEST(NodeKeysTest, AKeyIsItsPrefixAndTheIdInDecimal) {
    const QString longPrefix = QString(70, QLatin1Char('x'));
    // The lowest 32-bit id is written as -2147483647 - 1 because 2147483648 does not fit an int.
    // It is also the one id whose sign cannot simply be dropped before its digits are produced, as
    // the positive value would overflow.
    const struct {
        QString prefix;
        std::int32_t id;
        QString key;
    } cases[] = {
        {"tId=", 0, "tId=0"},
        {"tId=", 7, "tId=7"},
        {"mapt", 12345, "mapt12345"},
        {"cId=", -5, "cId=-5"},
        {"pId=", 2147483647, "pId=2147483647"},
        {"pId=", -2147483647 - 1, "pId=-2147483648"},
        {"", 42, "42"},
        {longPrefix, 9, longPrefix + "9"},  // longer than the shared buffers take
    };
    for (const auto& c : cases) EXPECT_EQ(NodeKey(c.prefix, c.id), c.key) << qPrintable(c.key);
    // Keys made one after another stay what they were made as.
    QStringList keys;
    // All keys are made before the first is checked, so a key whose characters were overwritten by
    // a later call would be noticed. The ids run from one digit to four.
    for (int id = 1; id <= 3000; ++id) keys << NodeKey(u"tId=", id);
    for (int id = 1; id <= 3000; ++id) ASSERT_EQ(keys[id - 1], QStringLiteral("tId=%1").arg(id));
    EXPECT_EQ(IdOfKey(NodeKey(u"tId=", 901)), 901);
}

TEST(NodeKeysTest, PictureRules) {
    lvengine::EngineBreakpoints bp;
    // The first number separates templates (0) from components (1); it is not the type column of
    // the table below. That is why id 7 shows a breakpoint for types 1 and 2 as well.
    bp.Add(0, 7);
    bp.Add(1, 8);
    struct Case {
        const char* what;
        int type;
        bool external;
        int id;
        bool ignore;
        const char* execution;
        const char* picture;
    };
    // The rows follow the order of precedence: execution point, then breakpoint, then external and
    // type. The server script with id 7 is external too, yet it gets the breakpoint picture. With
    // ignore set the first two rules are skipped, so template 7 falls through to "template".
    const Case templates[] = {
        {"execution point beats breakpoint", 0, false, 7, false, "tId=7", "executionpoint"},
        {"dialog tree ignores the execution point", 0, false, 7, true, "tId=7", "template"},
        {"breakpoint, server script", 2, true, 7, false, "", "templatebreakpoint"},
        {"breakpoint, script", 1, false, 7, false, "", "scriptbreakpoint"},
        {"breakpoints ignored", 1, false, 7, true, "", "script"},
        {"external server script", 2, true, 9, false, "", "templateserverscriptexternal"},
        {"external template", 0, true, 9, false, "", "templateexternal"},
        {"external script has no picture", 1, true, 9, false, "", ""},
        {"server script", 2, false, 9, false, "", "templateserverscript"},
        {"unknown type", 5, false, 9, false, "", ""},
    };
    for (const Case& c : templates) {
        sExecutionKey = QString::fromLatin1(c.execution);
        EXPECT_EQ(GetTemplateImageKey(c.type, c.external, c.id, c.ignore, &bp), QString::fromLatin1(c.picture)) << c.what;
    }
    sExecutionKey = "cId=8";
    EXPECT_EQ(GetComponentImageKey(false, 8, true, &bp), "executionpoint");  // even with breakpoints ignored
    // While the key still names component 8, the execution point would win and the breakpoint and
    // external rules would not be reached.
    sExecutionKey.clear();
    EXPECT_EQ(GetComponentImageKey(true, 8, false, &bp), "componentbreakpoint");
    EXPECT_EQ(GetComponentImageKey(true, 8, true, &bp), "componentexternal");
    EXPECT_EQ(GetComponentImageKey(false, 9, false, nullptr), "component");
    // Null does not mean the same in both places: as the first argument it counts as external, as
    // the second it counts as not linked.
    const QVariant null;
    EXPECT_EQ(GetResourceImageKey(false, true), "resourcelinked");
    EXPECT_EQ(GetResourceImageKey(false, null), "resource");
    EXPECT_EQ(GetResourceImageKey(null, true), "resourceexternallinked");
    EXPECT_EQ(GetResourceImageKey(true, false), "resourceexternal");
}

struct TreeFixture : ::testing::Test {
    TreeFixture() {
        QPixmap p(16, 16);
        // These are the picture keys that the tests below give to their nodes. One blank pixmap
        // serves for all, since only the key matters here.
        for (const char* k : {"project", "templates", "folder", "template", "deletedtemplates", "resources"})
            images.Add(QString::fromLatin1(k), p);
        tree.setImageList(&images);
        tree.setPathSeparator("|");
        tree.Add(QString(), cc::tvwLast, "project", "site.lmd", "project");
        tree.Add("project", cc::tvwChild, "templates", "Templates", "templates");
    }
    QStringList children(const QString& key) {
        QStringList out;
        // Walks the sibling links from the first child, so the result shows the order that sorting
        // leaves behind.
        for (Node* n = tree.Nodes(key)->Child(); n; n = n->Next()) out << n->Text();
        return out;
    }
    // Declared before the tree, which is given its address: members are destroyed in reverse
    // order, so the list outlives the tree.
    cc::ImageList images;
    cc::TreeView tree;
};

TEST_F(TreeFixture, SortPutsFoldersFirstAndTheBinLast) {
    // The bin is added first and the folders are mixed with the templates, so the order of
    // insertion cannot pass for a sorted one.
    tree.Add("templates", cc::tvwChild, "deletedtemplates", "Recycle Bin", "deletedtemplates");
    tree.Add("templates", cc::tvwChild, "tId=1", "c", "template");
    tree.Add("templates", cc::tvwChild, "mapt1", "b", "folder");
    tree.Add("templates", cc::tvwChild, "tId=2", "B", "template");
    tree.Add("templates", cc::tvwChild, "mapt2", "A", "folder");
    tree.setSelectedItem(tree.find("tId=1"));
    SortTree(tree, true);
    // The folders "A" and "b" come before the templates "B" and "c", although "B" would precede
    // both "b" and "c" by character code; case is ignored within each group.
    EXPECT_EQ(children("templates"), (QStringList{"A", "b", "B", "c", "Recycle Bin"}));
    EXPECT_EQ(tree.SelectedItem()->Key(), "tId=1");
    EXPECT_TRUE(tree.redrawOn());
    auto folder = tree.Nodes("mapt1");
    auto bin = tree.Nodes("deletedtemplates");
    auto t = tree.Nodes("tId=2");
    EXPECT_EQ(CompareTreeNodes(*folder, *bin), -1);
    EXPECT_EQ(CompareTreeNodes(*bin, *folder), 1);
    EXPECT_EQ(CompareTreeNodes(*t, *folder), 1);
    EXPECT_EQ(CompareTreeNodes(*tree.Nodes("tId=1"), *tree.Nodes("tId=1")), 0);
    // SortTree above turned drawing back on by itself. This call handles the children of one
    // parent and leaves that to its caller, who may have more parents to sort.
    SortChildNodes(tree, tree.find("templates"));
    EXPECT_FALSE(tree.redrawOn());  // drawing stays off for the caller
}

TEST_F(TreeFixture, CaptionsCompareAsTheirCaseFoldedTexts) {
    // The order of QString::compare ignoring case, ASCII or not.
    const char* captions[] = {"a", "B", "Z", "_", "[x]", "abc", "ABCD", "Template 10", "template 9",
                              "é", "E", "f", "Ärger", "ärger", "zebra", "", "a b", "A1"};
    int key = 0;
    std::vector<cc::NodePtr> nodes;
    for (const char* c : captions)
        nodes.push_back(tree.Add("templates", cc::tvwChild, QStringLiteral("tId=%1").arg(++key), QString::fromUtf8(c), "template"));
    // Each pair is compared in both directions and each node with itself, so an answer that is not
    // symmetric, or not 0 for equal captions, is found too.
    for (const auto& a : nodes)
        for (const auto& b : nodes) {
            const int expected = QString::compare(a->Text(), b->Text(), Qt::CaseInsensitive);
            // QString::compare promises only the sign of its result, while CompareTreeNodes
            // returns exactly -1, 0 or 1, so the expected value is reduced to its sign first.
            EXPECT_EQ(CompareTreeNodes(*a, *b), expected < 0 ? -1 : (expected > 0 ? 1 : 0))
                << a->Text().toStdString() << " / " << b->Text().toStdString();
        }
}

TEST_F(TreeFixture, SortingMatchesTheNodeOrderForAnyCaptions) {
    // Sorting folds each caption once; the order stays that of a stable sort by
    // CompareTreeNodes, for ASCII and other captions, folders, bins and equal captions alike.
    struct Row {
        const char* caption;
        // The nodes made from these rows all have keys starting "tId=", so the picture is the only
        // thing that can mark one as a folder or a bin.
        const char* image;
    };
    // Digits are compared as characters, not as numbers: "Template 10" comes before "template 9"
    // because "1" is less than "9". Captions that occur twice, such as "template 9", test that
    // equal nodes keep the order in which they were added.
    const std::vector<std::vector<Row>> groups = {
        {
            {"Template 10", "template"}, {"Recycle Bin", "deletedtemplates"}, {"é", "template"},
            {"template 9", "template"},  {"Ärger", "folder"},                 {"E", "template"},
            {"ärger", "template"},       {"Zebra", "folder"},                 {"a", "template"},
            {"A", "template"},           {"straße", "template"},              {"STRASSE", "template"},
            {"", "template"},            {"Old bin", "deletedtemplates"},    {"b", "folder"},
            {"\xF0\x9F\x98\x80 x", "template"}, {"\xF0\x9F\x98\x80", "folder"}, {"ÄRGER", "template"},
            {"[x]", "template"},         {"_", "template"},                   {"template 9", "template"},
            // Four characters and more are folded four at a time: the neighbours of the capitals
            // stay as they are, and a character past ASCII counts in any place.
            {"ZA`{x", "template"},       {"za@[x", "template"},               {"Abcdefgé", "template"},
            {"abcdefgh", "template"},    {"@AZ[`az{", "template"},
        },
        {
            // Siblings that share a long beginning: they differ right after it, eight and
            // sixteen characters later, further on, or only in their length.
            {"Page of the site 10", "template"},
            {"page of the site 9", "template"},
            {"PAGE OF THE SITE 10", "template"},
            {"Page of the site 1", "template"},
            {"Page of the site", "template"},
            {"Page of the site ", "template"},
            {"Page of the site 1234567", "template"},
            {"Page of the site 12345678", "template"},
            {"Page of the site 12345670", "template"},
            {"Page of the site 1234567890123457", "template"},
            {"Page of the site 1234567890123456", "template"},
            {"Page of the site 12345678901234567", "template"},
            {"Page of the site 12345678901234566", "template"},
            {"Page of the site 100000000000000000002", "template"},
            {"Page of the site 100000000000000000001", "template"},
            {"Page of the site 10000000000000000000", "template"},
            {"Page of the site 100000000000000000001", "template"},
            {"Page of the site é", "template"},
            {"Page of the site E", "template"},
            {"Page of the site 2", "folder"},
            {"Page of the site 1", "folder"},
            {"Recycle Bin", "deletedtemplates"},
        },
    };
    // Counts on across the groups, because all their nodes live in one tree and need different
    // keys.
    int key = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Each group gets a folder of its own, mapt900 and mapt901, so that its siblings are
        // sorted apart from the other group.
        const QString parent = QStringLiteral("mapt%1").arg(900 + g);
        tree.Add("templates", cc::tvwChild, parent, QStringLiteral("group"), "folder");
        std::vector<Node*> expected;
        for (const Row& r : groups[g])
            expected.push_back(tree.Add(parent, cc::tvwChild, QStringLiteral("tId=%1").arg(++key),
                                        QString::fromUtf8(r.caption), QString::fromLatin1(r.image))
                                   .get());
        // The sort needs a strict "comes before", so equal nodes, for which the comparison gives
        // 0, must answer false. Being stable, it then leaves them in the order of insertion.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Node* a, const Node* b) { return CompareTreeNodes(*a, *b) < 0; });
        SortChildNodes(tree, tree.find(parent));
        // The lists hold node pointers, not captions, so two nodes with equal captions that
        // changed places would fail here.
        EXPECT_EQ(tree.find(parent)->childNodes(), expected) << g;
        // The child list and the links between siblings are two views of the same order. The ends
        // of the chain are checked as well, since a wrong link there would cut a walk short or let
        // it run on.
        EXPECT_EQ(expected.back()->Next(), nullptr);
        EXPECT_EQ(expected.front()->Next(), expected[1]);
    }
}

TEST_F(TreeFixture, NodeTypeCollapseAndClear) {
    tree.Add("project", cc::tvwChild, "resources", "Resources", "resources");
    tree.Add("resources", cc::tvwChild, "mapp1", "pics", "folder");
    tree.Add("mapp1", cc::tvwChild, "pId=1", "logo");
    tree.Add("project", cc::tvwChild, "other", "Something else");
    tree.Add("other", cc::tvwChild, "x", "x");
    // The type comes from the section above a node, at any depth: "pId=1" lies two levels below
    // resources and gives 2. The root gives -1, and a node under a branch that is no known section
    // gives 4.
    EXPECT_EQ(NodeType(*tree.Nodes("project")), -1);
    EXPECT_EQ(NodeType(*tree.Nodes("pId=1")), 2);
    EXPECT_EQ(NodeType(*tree.Nodes("x")), 4);
    EXPECT_EQ(NodeType(*tree.Nodes("templates")), 0);
    tree.Nodes("mapp1")->setExpanded(true);
    // The root is the exception and ends up expanded, so the sections stay visible.
    CollapseProjectTree(tree);
    EXPECT_TRUE(tree.Nodes("project")->Expanded());
    EXPECT_FALSE(tree.Nodes("mapp1")->Expanded());
    EXPECT_TRUE(NodeExistsEx("x", tree));
    EXPECT_FALSE(NodeExistsEx("y", tree));
    tree.Nodes("mapp1")->setChecked(false);
    // The tick reaches grandchildren, as "pId=1" sits below "mapp1", but the node the call starts
    // from keeps its own state.
    SetChildrenChecked(*tree.Nodes("resources"), true);
    EXPECT_TRUE(tree.Nodes("pId=1")->Checked());
    EXPECT_FALSE(tree.Nodes("resources")->Checked());
    ClearTree(tree, true);
    EXPECT_EQ(tree.Count(), 0);
    // Clearing a tree that is already empty must work too, and must also leave drawing switched
    // on.
    ClearTree(tree, true);
    EXPECT_TRUE(tree.redrawOn());
}

TEST(FolderStateTest, SettingCodec) {
    // This is a string of one character with code 0, not an empty string; it separates the five
    // flags in the stored text.
    const QString nul(QChar(0));
    struct Case {
        QString text;
        std::array<bool, 5> flags;
    };
    // Both "-1" and "1" count as true, and the words are read in any case. A text with fewer than
    // five parts leaves the rest false: "-1" alone sets just the first flag.
    const Case cases[] = {
        {QStringList{"-1", "0", "-1", "0", "0"}.join(nul), {true, false, true, false, false}},
        {QStringList{"True", "False", "false", "TRUE", "0"}.join(nul), {true, false, false, true, false}},
        {QStringList{"maybe", "-1", "", "x", "1"}.join(nul), {false, true, false, false, true}},  // not Boolean: collapsed
        {QString(), {false, false, false, false, false}},
        {"-1", {true, false, false, false, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRootFolderSetting(c.text), c.flags) << c.text.toStdString();
    // Writing uses only "-1" and "0", so a setting that was read as "True" is stored as "-1" the
    // next time.
    EXPECT_EQ(FormatRootFolderSetting({true, false, true, false, false}), QStringList({"-1", "0", "-1", "0", "0"}).join(nul));
}

TEST(VellumUtilityTest, RemoveFieldMinAndWriteFile) {
    using vellumkit::VellumUtility;
    // Fields are counted from 1, and one separator goes with the field: removing the second of
    // "a|b|c" leaves "a|c", not "a||c". A number past the last field, or an empty text, changes
    // nothing.
    EXPECT_EQ(VellumUtility::RemoveField("a|b|c", 2, "|"), "a|c");
    EXPECT_EQ(VellumUtility::RemoveField("a|b|c", 1, "|"), "b|c");
    EXPECT_EQ(VellumUtility::RemoveField("a|b|c", 3, "|"), "a|b");
    EXPECT_EQ(VellumUtility::RemoveField("a|b|c", 4, "|"), "a|b|c");
    EXPECT_EQ(VellumUtility::RemoveField("", 1, "|"), "");
    EXPECT_EQ(VellumUtility::Min({3, -2, 7}), -2);
    QTemporaryDir dir;
    const vellumkit::VellumFileName file(dir.filePath("out.txt"));
    VellumUtility::WriteFile(file, "first");
    // The second write has to replace the content; appending would leave "firstsecond".
    VellumUtility::WriteFile(file, "second");
    QFile in(file.FullPath());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), "second");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"});  // no temporary file left
}

}  // namespace
