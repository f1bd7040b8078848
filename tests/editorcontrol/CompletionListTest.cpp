// The completion list: what a line offers at an offset, and where the list goes.
#include "LexFixture.h"

#include "editorcontrol/CCompletionList.h"

#include <QWidget>

using namespace quilltext;

namespace {

class Completion : public lvtest::LexFixture {
protected:
    Completion() : list(&owner) {
        tag = define(SpanKind::Custom, QStringLiteral("<"), QStringLiteral(">"));
        auto names = tag->CreateConstraintKeywordSet();
        names->setIconID(2);
        auto table = names->AddKeywordPair(QStringLiteral("table"), QStringLiteral("/table"));
        auto attributes = table->CreateBoundKeywordSet();
        attributes->AddKeyword(QStringLiteral("border"));
        auto align = attributes->AddKeyword(QStringLiteral("align"));
        align->setRequired(true);
        align->CreateBoundKeywordSet()->AddKeyword(QStringLiteral("left"));
        names->AddKeyword(QStringLiteral("b"));
        auto common = tag->CreateKeywordSet();
        common->AddKeyword(QStringLiteral("id"))->setDescription(QStringLiteral("the element's name"));
        common->setKeywordDescriptions(true);
        auto hidden = tag->CreateKeywordSet();
        hidden->setCompletion(false);
        hidden->AddKeyword(QStringLiteral("style"));
        define(SpanKind::AttrValue, QStringLiteral("\""), QStringLiteral("\""));
    }

    QStringList offered(const QString& text, int offset) {
        CTextLine line(text, &styles);
        list.ClearList();
        list.SetDescriptionColumn(false);
        line.ShowCompletionsAt(offset, list);
        QStringList names;
        for (int i = 0; i < list.topLevelItemCount(); ++i) names << list.topLevelItem(i)->text(0);
        return names;
    }

    QWidget owner;
    CCompletionList list;
    std::shared_ptr<CSpan> tag;
};

TEST_F(Completion, WhatIsOffered) {
    struct Case { const char* text; int offset; QStringList names; };
    const Case cases[] = {
        {"x <", 3, {"/table", "b", "table"}},                  // after the start delimiter: the tag names
        {"<table ", 7, {"align", "border", "id"}},             // a blank in the tag: its words and the bound ones
        {"<table b", 8, {}},                                   // not after a blank
        {"<table align=\"", 14, {"left"}},                     // an attribute value: the last keyword's words
        {"<table>", 7, {}},                                    // the end just typed closes the tag
        {"<b ", 3, {"id"}},
        {"abc", 9, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(offered(QString::fromLatin1(c.text), c.offset), c.names) << c.text << " @" << c.offset;
}

TEST_F(Completion, ItemsImagesAndDescriptions) {
    offered(QStringLiteral("<table "), 7);
    EXPECT_TRUE(list.descriptionColumn());
    EXPECT_EQ(list.itemCount(), 3);
    list.AddItem(QStringLiteral("ID"), QString(), nullptr, -1);  // already listed, in another case
    EXPECT_EQ(list.itemCount(), 3);
    QString name;
    EXPECT_EQ(list.GetSelected(name), nullptr);
    EXPECT_TRUE(name.isEmpty());
    list.SelectPrefix(QStringLiteral("BO"));
    ASSERT_NE(list.GetSelected(name), nullptr);
    EXPECT_EQ(name, QStringLiteral("border"));
    list.SelectPrefix(QStringLiteral("q"));
    EXPECT_EQ(list.GetSelected(name), nullptr);
    list.SelectFirst();
    EXPECT_EQ(list.GetSelected(name)->Name(), QStringLiteral("align"));

    offered(QStringLiteral("<"), 1);
    EXPECT_TRUE(list.hasImages());
    EXPECT_FALSE(list.descriptionColumn());
}

TEST_F(Completion, Placement) {
    const QRect client(0, 0, 400, 300);
    for (int i = 0; i < 12; ++i) list.AddItem(QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0')), QString(), nullptr, -1);
    // Past eight rows the vertical scroll bar takes room the columns keep.
    const int w = std::max(list.widestName() + 44, list.neededWidth());
    EXPECT_GT(list.neededWidth(), list.widestName() + 28);
    EXPECT_EQ(list.Placement(QPoint(10, 20), client, 16), QRect(10, 36, w, 136));  // 8 rows at most
    EXPECT_EQ(list.Placement(QPoint(395, 20), client, 16), QRect(400 - w, 36, w, 136));
    EXPECT_EQ(list.Placement(QPoint(10, 250), client, 16), QRect(10, 114, w, 136));  // above the line
    EXPECT_EQ(list.Placement(QPoint(10, 100), client, 16), QRect(10, 116, w, 136));
    EXPECT_EQ(list.Placement(QPoint(10, 150), client, 16), QRect(10, 14, w, 136));
    EXPECT_EQ(list.Placement(QPoint(10, 10), QRect(0, 0, 400, 160), 16), QRect(10, 26, w, 134));  // cut to the room below
    EXPECT_EQ(list.Placement(QPoint(10, 20), QRect(0, 0, w - 10, 300), 16), QRect(0, 36, w - 10, 152));

    list.ClearList();
    for (int i = 0; i < 3; ++i) list.AddItem(QStringLiteral("w%1").arg(i), QString(), nullptr, -1);
    EXPECT_EQ(list.Placement(QPoint(0, 0), client, 16).height(), 51);
    list.Place(QPoint(0, 0), client, 16);
    list.ShowList();
    EXPECT_TRUE(list.listVisible());
    list.HideList();
    EXPECT_FALSE(list.listVisible());
}

}  // namespace
