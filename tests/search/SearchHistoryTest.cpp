// The search and replacement histories: what is recorded, in what order it is listed.
#include "search/SearchHistory.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

QStringList listed(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    return items;
}

TEST(SearchHistory, RecordsEachTextOnceInItsPlaceAndListsNewestFirst) {
    // The histories belong to the whole process, so entries left by other tests have to go first.
    GlobalRoutines::SearchHistory().clear();
    GlobalRoutines::ReplaceHistory().clear();
    struct Case {
        const char* what;
        QString text;
        QStringList history;  // oldest first
    };
    // The cases build on each other: each starts from the history the one before has left, so
    // their order matters.
    const Case cases[] = {
        {"a first text", "alpha", {"alpha"}},
        {"a second one goes last", "beta", {"alpha", "beta"}},
        {"one already there keeps its place", "alpha", {"alpha", "beta"}},
        {"letter case makes another text", "Alpha", {"alpha", "beta", "Alpha"}},
        {"the empty text is a text", "", {"alpha", "beta", "Alpha", ""}},
        {"and is recorded once", "", {"alpha", "beta", "Alpha", ""}},
    };
    for (const Case& c : cases) {
        GlobalRoutines::AddToSearchHistory(c.text);
        EXPECT_EQ(GlobalRoutines::SearchHistory(), c.history) << c.what;
    }
    // The two histories are kept apart: six calls for searches have left no replacement.
    EXPECT_TRUE(GlobalRoutines::ReplaceHistory().isEmpty());
    GlobalRoutines::AddToReplaceHistory("");
    GlobalRoutines::AddToReplaceHistory("new");
    EXPECT_EQ(GlobalRoutines::ReplaceHistory(), QStringList({"", "new"}));

    QComboBox combo;
    // Must be gone after filling, which shows that the list is replaced and not added to. The last
    // history entry, the empty text, comes first.
    combo.addItem("left over");
    GlobalRoutines::FillSearchHistoryList(combo);
    EXPECT_EQ(listed(combo), QStringList({"", "Alpha", "beta", "alpha"}));
}

}  // namespace
