// The completion list: what a line offers at an offset, and where the list goes.
#include "LexFixture.h"

#include "editorcontrol/CCompletionList.h"

#include <QWidget>
#include <functional>

using namespace quilltext;

namespace {

// Builds one tag span whose sets cover the kinds of words a line can offer, and reads the
// resulting rows in two ways: offered starts from a cleared list, filled reuses the list as the
// control does. The owner is declared before the list because the list is constructed with its
// address.
class Completion : public lvtest::LexFixture {
protected:
    Completion() : list(&owner) {
        tag = define(SpanKind::Custom, QStringLiteral("<"), QStringLiteral(">"));
        names = tag->CreateConstraintKeywordSet();
        // The "<" place draws its rows from this set, and its icon is what makes hasImages true
        // there.
        names->setIconID(2);
        // The pair gives two rows, "table" and "/table". The returned keyword stands for "table"
        // and carries the bound attributes.
        auto table = names->AddKeywordPair(QStringLiteral("table"), QStringLiteral("/table"));
        attributes = table->CreateBoundKeywordSet();
        attributes->AddKeyword(QStringLiteral("border"));
        auto align = attributes->AddKeyword(QStringLiteral("align"));
        align->setRequired(true);
        // A second level of binding: "left" belongs to "align" and is offered inside that
        // attribute's value.
        align->CreateBoundKeywordSet()->AddKeyword(QStringLiteral("left"));
        names->AddKeyword(QStringLiteral("b"));
        common = tag->CreateKeywordSet();
        common->AddKeyword(QStringLiteral("id"))->setDescription(QStringLiteral("the element's name"));
        // Offering this set turns the description column on, so it appears for "<table " but not
        // for "<".
        common->setKeywordDescriptions(true);
        auto hidden = tag->CreateKeywordSet();
        // Its word "style" must be missing from all the expected rows.
        hidden->setCompletion(false);
        hidden->AddKeyword(QStringLiteral("style"));
        define(SpanKind::AttrValue, QStringLiteral("\""), QStringLiteral("\""));
    }

    // Clears the rows and the description column first, so the outcome depends on this line and
    // offset and not on an earlier call.
    QStringList offered(const QString& text, int offset) {
        CTextLine line(text, &styles);
        list.ClearList();
        list.SetDescriptionColumn(false);
        line.ShowCompletionsAt(offset, list);
        QStringList names;
        for (int i = 0; i < list.itemCount(); ++i) names << list.nameAt(i);
        return names;
    }

    // As the control fills the list: at once, the rows of the same sets kept.
    QStringList filled(const QString& text, int offset) {
        CTextLine line(text, &styles);
        list.SetDescriptionColumn(false);
        // No ClearList here: BeginFill and EndFill bracket the new rows so that the list can keep
        // the old ones when the same sets come again.
        list.BeginFill();
        line.ShowCompletionsAt(offset, list);
        list.EndFill();
        QStringList rows;
        for (int i = 0; i < list.itemCount(); ++i) {
            QString name;
            // A row's keyword is reached through the selection, so the loop selects each row by
            // its own name before reading it. The result is the name, then "=" and a description
            // if there is one, then "!" if required: "id=the element's name" or "align!".
            list.SelectPrefix(list.nameAt(i));
            const auto keyword = list.GetSelected(name);
            rows << name + (keyword && !keyword->Description().isEmpty() ? "=" + keyword->Description() : QString()) +
                        (keyword && keyword->Required() ? "!" : "");
        }
        // No row starts with "q", so this drops the selection left by the loop before the next
        // fill.
        list.SelectPrefix(QStringLiteral("q"));
        return rows;
    }

    QWidget owner;
    CCompletionList list;
    std::shared_ptr<CSpan> tag;
    std::shared_ptr<CKeywordSet> names;
    std::shared_ptr<CKeywordSet> attributes;
    std::shared_ptr<CKeywordSet> common;
};

TEST_F(Completion, WhatIsOffered) {
    struct Case { const char* text; int offset; QStringList names; };
    // Rows come sorted without regard to case, with "/table" ahead of the letters. Offsets equal
    // the length of the text, except for "abc", where 9 lies past the end and yields nothing. "<b
    // " offers just "id" because "b" has no bound set.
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
    // Filling selects no row, so there is a null keyword and an empty name until a prefix matches.
    EXPECT_EQ(list.GetSelected(name), nullptr);
    EXPECT_TRUE(name.isEmpty());
    // Prefixes match without regard to case: "BO" finds "border".
    list.SelectPrefix(QStringLiteral("BO"));
    ASSERT_NE(list.GetSelected(name), nullptr);
    EXPECT_EQ(name, QStringLiteral("border"));
    // A prefix without a match removes the earlier selection instead of leaving "border" chosen.
    list.SelectPrefix(QStringLiteral("q"));
    EXPECT_EQ(list.GetSelected(name), nullptr);
    list.SelectFirst();
    EXPECT_EQ(list.GetSelected(name)->Name(), QStringLiteral("align"));

    offered(QStringLiteral("<"), 1);
    EXPECT_TRUE(list.hasImages());
    EXPECT_FALSE(list.descriptionColumn());
}

// A fill of the same sets keeps its rows only while none of the sets changed what it shows.
TEST_F(Completion, AFillShowsEveryChangeOfItsSets) {
    struct Case {
        const char* change;
        std::function<void()> apply;
        QStringList rows;
    };
    // Looks the keyword up when the change is applied, not when the table is built; "Bgcolor" does
    // not exist until the second case has added it.
    const auto find = [](const std::shared_ptr<CKeywordSet>& set, const char* name) {
        return set->GetKeyword(QString::fromLatin1(name));
    };
    // The changes add up, so the order of the cases matters. "width" in the later rows is the
    // keyword added as "Bgcolor", and the last case ends empty because "common" was already
    // switched off before "attributes" is cleared.
    const Case cases[] = {
        {"nothing", [] {}, {"align!", "border", "id=the element's name"}},
        {"keyword added", [&] { attributes->AddKeyword(QStringLiteral("Bgcolor")); },
         {"align!", "Bgcolor", "border", "id=the element's name"}},
        {"same name in another case", [&] { attributes->AddKeyword(QStringLiteral("BORDER")); },
         {"align!", "Bgcolor", "border", "id=the element's name"}},
        {"renamed", [&] { find(attributes, "Bgcolor")->setName(QStringLiteral("width")); },
         {"align!", "border", "id=the element's name", "width"}},
        {"description", [&] { find(common, "id")->setDescription(QStringLiteral("its name")); },
         {"align!", "border", "id=its name", "width"}},
        {"required", [&] { find(attributes, "border")->setRequired(true); },
         {"align!", "border!", "id=its name", "width"}},
        {"removed", [&] { attributes->RemoveKeyword(QStringLiteral("align")); }, {"border!", "id=its name", "width"}},
        {"no completion", [&] { common->setCompletion(false); }, {"border!", "width"}},
        {"cleared", [&] { attributes->Clear(); }, {}},
    };
    for (const Case& c : cases) {
        c.apply();
        // The first fill must notice the change; the second, with nothing changed in between, must
        // give the same rows from what the list kept.
        EXPECT_EQ(filled(QStringLiteral("<table "), 7), c.rows) << c.change;
        EXPECT_EQ(filled(QStringLiteral("<table "), 7), c.rows) << c.change << ", filled again";
    }
    // Another place's sets, then the first place's again.
    EXPECT_EQ(filled(QStringLiteral("<"), 1), (QStringList{"/table", "b", "table"}));
    // Still empty: "attributes" was cleared and "common" no longer completes. The rows of the "<"
    // place must not linger.
    EXPECT_EQ(filled(QStringLiteral("<table "), 7), QStringList());
    // A place that offers nothing empties the list; the sets filled before bring their rows
    // back as they are then.
    const QStringList tags{"/table", "b", "table"};
    EXPECT_EQ(filled(QStringLiteral("<"), 1), tags);
    EXPECT_EQ(filled(QStringLiteral("abc"), 1), QStringList());
    // An empty fill also resets what is derived from the rows, the image flag and the widest name.
    EXPECT_EQ(list.itemCount(), 0);
    EXPECT_FALSE(list.hasImages());
    EXPECT_EQ(list.widestName(), 0);
    EXPECT_EQ(filled(QStringLiteral("<"), 1), tags);
    filled(QStringLiteral("abc"), 1);
    // Changed while the list is empty, so bringing back the old rows unexamined would miss "a".
    names->AddKeyword(QStringLiteral("a"));
    EXPECT_EQ(filled(QStringLiteral("<"), 1), (QStringList{"/table", "a", "b", "table"}));
    filled(QStringLiteral("abc"), 1);
    // A row added by hand after an empty fill stands alone; the rows of the earlier sets must not
    // return with it.
    list.AddItem(QStringLiteral("x"), QString(), nullptr, -1);
    EXPECT_EQ(list.itemCount(), 1);
}

TEST_F(Completion, Placement) {
    const QRect client(0, 0, 400, 300);
    // Twelve rows exceed the eight that fit, which brings in the vertical scroll bar.
    for (int i = 0; i < 12; ++i) list.AddItem(QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0')), QString(), nullptr, -1);
    // Past eight rows the vertical scroll bar takes room the columns keep.
    const int w = std::max(list.widestName() + 44, list.neededWidth());
    EXPECT_GT(list.neededWidth(), list.widestName() + 28);
    // The list goes under the line: 20 + 16 = 36. Its height is 8 rows of 17, or 136.
    EXPECT_EQ(list.Placement(QPoint(10, 20), client, 16), QRect(10, 36, w, 136));  // 8 rows at most
    // Starting at 395 it would run past the right edge, so it moves left until it ends at 400.
    EXPECT_EQ(list.Placement(QPoint(395, 20), client, 16), QRect(400 - w, 36, w, 136));
    // Below, 266 + 136 = 402 passes the bottom at 300, so the list ends at the top of the line:
    // 250 - 136 = 114.
    EXPECT_EQ(list.Placement(QPoint(10, 250), client, 16), QRect(10, 114, w, 136));  // above the line
    EXPECT_EQ(list.Placement(QPoint(10, 100), client, 16), QRect(10, 116, w, 136));
    // Just two pixels too many: 166 + 136 = 302, so it goes above, at 150 - 136 = 14. At 100 it
    // still fits below, ending at 252.
    EXPECT_EQ(list.Placement(QPoint(10, 150), client, 16), QRect(10, 14, w, 136));
    // Neither side has room: below it would end at 162 of 160, and above it would start at -126.
    // It stays below with 160 - 26 = 134.
    EXPECT_EQ(list.Placement(QPoint(10, 10), QRect(0, 0, 400, 160), 16), QRect(10, 26, w, 134));  // cut to the room below
    // A client narrower than the list moves it to the left edge and cuts its width, and the height
    // grows by 16 to 152.
    EXPECT_EQ(list.Placement(QPoint(10, 20), QRect(0, 0, w - 10, 300), 16), QRect(0, 36, w - 10, 152));

    list.ClearList();
    for (int i = 0; i < 3; ++i) list.AddItem(QStringLiteral("w%1").arg(i), QString(), nullptr, -1);
    // With fewer than eight rows the height follows the count: 3 * 17 = 51.
    EXPECT_EQ(list.Placement(QPoint(0, 0), client, 16).height(), 51);
    list.Place(QPoint(0, 0), client, 16);
    list.ShowList();
    EXPECT_TRUE(list.listVisible());
    list.HideList();
    EXPECT_FALSE(list.listVisible());
}

}  // namespace
