// The result list of a Find All: its nodes, their texts, pictures and tags, and the options
// kept to run the search again.
#include "platform/commoncontrols/TreeView.h"
#include "search/ResultTree.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using search::FoundItem;
using search::ResultTree;

// The length is fixed at 3 to suit the text "abc" that the first test passes with each hit. A
// component (eObject 2) gets the type -1 whatever type is asked for, so the type argument counts
// only for the other kinds.
FoundItem item(int eObject, int id, qsizetype pos, bool comment, int type = 0, bool external = false) {
    FoundItem f;
    f.eObject = eObject;
    f.lId = id;
    f.lPos = pos;
    f.lLength = 3;
    f.bComment = comment;
    f.eType = eObject == 2 ? -1 : type;
    f.bIsExternal = external;
    f.sName = QStringLiteral("Object%1").arg(id);
    return f;
}

// Each node as "key|text|picture", children indented by two blanks.
QStringList shape(const commoncontrols::TreeView& tree) {
    QStringList lines;
    // Held in a std::function because it calls itself. A node is written before its children, so
    // the lines run as the tree reads from top to bottom; a bold node gets one more field at the
    // end.
    std::function<void(const commoncontrols::Node&, int)> walk = [&](const commoncontrols::Node& n, int depth) {
        lines << QString(depth * 2, ' ') + n.Key() + "|" + n.Text() + "|" + n.Image() + (n.Bold() ? "|bold" : "");
        for (const commoncontrols::Node* c : n.childNodes()) walk(*c, depth + 1);
    };
    for (const commoncontrols::Node* root : tree.rootNodes()) walk(*root, 0);
    return lines;
}

TEST(ResultTree, OneNodePerObjectAndPerHitInTheOrderOfFinding) {
    commoncontrols::TreeView tree;
    ResultTree results(tree);
    results.Init();
    // The third hit of object 4 comes after a hit in object 7 and must still go under the node
    // made for the first one. Template 4 and component 4 share a number, so only the key's prefix,
    // tId or cId, keeps them apart.
    for (const FoundItem& f : {item(1, 4, 10, false), item(1, 4, 30, false), item(3, 7, 1, false), item(1, 4, 2, true),
                               item(2, 4, 5, false, 0, true), item(1, 9, 1, false, 2, true)})
        results.AddHit(f, "abc");
    EXPECT_EQ(shape(tree), QStringList({"project|Objects containing:|project|bold",
                                        "  tId=4|Object4 (3)|template",
                                        "    |Pos: 10|template",
                                        "    |Pos: 30|template",
                                        "    |Pos: 2 (comment)|template",
                                        "  tId=7|Object7 (1)|script",
                                        "    |Pos: 1|script",
                                        "  cId=4|Object4 (1)|componentexternal",
                                        "    |Pos: 5|componentexternal",
                                        "  tId=9|Object9 (1)|templateserverscriptexternal",
                                        "    |Pos: 1|templateserverscriptexternal"}));
    EXPECT_TRUE(tree.find("project")->Expanded());
    // The tag of a hit's node carries the whole record as text, with the key of the object's node
    // in it, so a hit can be opened again from the tree alone.
    const auto hit = search::HitRecord::fromTag(tree.find("tId=4")->childNodes()[2]->Tag().toString());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->key, "tId=4");
    EXPECT_EQ(hit->position, 2);
    EXPECT_EQ(hit->length, 3);
    EXPECT_TRUE(hit->comment);
    EXPECT_EQ(hit->text, "abc");
    EXPECT_FALSE(search::HitRecord::fromTag(QString()));

    EXPECT_EQ(results.Options(), "");
    search::SearchSummary summary;
    summary.sSearchText = "abc";
    summary.bSearchScripts = false;
    summary.lCurrentStartId = 4;
    results.Finish(summary);
    EXPECT_EQ(tree.find("project")->Text(), "Objects containing \"abc\"");
    const QChar z(0);
    // Nine fields joined by NUL characters, with true written as -1 and false as 0. The search
    // text is the sixth and the start id 4 the eighth.
    EXPECT_EQ(results.Options(), QStringList({"-1", "-1", "0", "-1", "-1", "abc", "0", "4", "1"}).join(z));

    results.RemoveObject("tId=4");
    // A key without a node must leave the tree as it is.
    results.RemoveObject("tId=99");
    EXPECT_FALSE(tree.find("tId=4"));
    EXPECT_TRUE(tree.find("tId=7"));
    results.Init();
    EXPECT_EQ(shape(tree), QStringList({"project|Objects containing:|project|bold"}));
}

// A text that itself holds the separator yields ten pieces and must still be read whole, so the
// fixed fields have to be counted from both ends. Eight fields, a switch that is no number and a
// null string give no options.
TEST(ResultTree, OptionsReadBackAsTheyWereWritten) {
    struct Case {
        QString text;
        bool valid;
    };
    const QChar z(0);
    const Case cases[] = {
        {QStringList({"0", "-1", "-1", "0", "-1", "find me", "-1", "12", "3"}).join(z), true},
        {QStringList({"-1", "-1", "-1", "-1", "-1", "a" + QString(z) + "b", "0", "0", "1"}).join(z), true},
        {QStringList({"-1", "-1", "-1", "-1", "-1", "text", "0", "0"}).join(z), false},
        {QStringList({"yes", "-1", "-1", "-1", "-1", "text", "0", "0", "1"}).join(z), false},
        {QString(), false},
    };
    for (const Case& c : cases) {
        const auto options = ResultTree::ParseOptions(c.text);
        ASSERT_EQ(options.has_value(), c.valid) << c.text.toStdString();
        if (options) {
            EXPECT_EQ(ResultTree::OptionsText(*options), c.text);
        }
    }
}

}  // namespace
