// The navigation history with its dumps, and the tree information cache.
#include "tree/classHistory.h"
#include "tree/classTreeInfo.h"

#include <gtest/gtest.h>

using tree::classHistory;
using tree::classTreeInfo;

namespace {

// Exercises two kinds of tree state held in memory: a list of visited keys with a current
// position, and a cache that holds a caret and parameter values for each key. The history test is
// one long script on a single object, so each expectation depends on the entries and position left
// by the steps before it. Dumps are compared as whole text, with kNul between entries, running
// outwards from the current position in either direction.
const QChar kNul(0);

// Positions count from 1, so the second visit, B, is written as "B", tab, "b", tab, "2".
QString entry(const QString& key, const QString& name, int pos) {
    return key + "\t" + name + "\t" + QString::number(pos);
}

TEST(HistoryTest, VisitsBackForwardAndDumps) {
    classHistory h;
    EXPECT_EQ(h.Back(), "");
    EXPECT_EQ(h.Forward(), "");  // an empty history answers ""
    EXPECT_EQ(h.GetBackDump(true), "");
    EXPECT_FALSE(h.GetLastShowInBrowser());
    h.AddKey("A", "a", false);
    EXPECT_EQ(h.GetBackDump(false), "");
    EXPECT_EQ(h.GetBackDump(true), entry("A", "a", 1));
    h.AddKey("B", "b", false);
    h.AddKey("C", "c", true);
    // With false the current entry, C at position 3, is left out; with true it would come first.
    EXPECT_EQ(h.GetBackDump(false), entry("B", "b", 2) + kNul + entry("A", "a", 1));
    EXPECT_EQ(h.Back(), "B");
    EXPECT_EQ(h.Back(), "A");
    EXPECT_FALSE(h.BackPossible());
    EXPECT_EQ(h.Back(), "A");  // stays at the first
    EXPECT_EQ(h.GetNextDump(), entry("B", "b", 2) + kNul + entry("C", "c", 3));
    h.AddKey("A", "renamed", true);  // the current key again: only its flag
    EXPECT_EQ(h.NumKeys(), 3);
    EXPECT_EQ(h.GetCurrentName(), "a");
    // A is current at position 1, so D becomes entry 2 and nothing is left ahead of it.
    h.AddKey("D", "d", false);  // drops B and C
    EXPECT_EQ(h.NumKeys(), 2);
    EXPECT_EQ(h.GetBackDump(true), entry("D", "d", 2) + kNul + entry("A", "a", 1));
    EXPECT_FALSE(h.ForwardPossible());
    EXPECT_EQ(h.Forward(), "D");
    EXPECT_EQ(h.GetLastKey(), "D");
    // Positions outside 1 to NumKeys change nothing: with two entries, 0 and 3 both leave D
    // current.
    h.SetCurrent(0);
    h.SetCurrent(3);
    EXPECT_EQ(h.CurrentKey(), "D");
    h.SetCurrent(1);
    EXPECT_EQ(h.CurrentKey(), "A");
    h.bIgnoreAdds = true;
    h.AddKey("E", "e", false);
    EXPECT_EQ(h.NumKeys(), 2);
}

TEST(HistoryTest, EntryFieldsSurviveATabInTheName) {
    // The entry holds three tabs, so the position has to be read after the last one; the third
    // field would be "tab", not 12.
    const QString e = entry("tId=4", "with\ttab", 12);
    EXPECT_EQ(classHistory::EntryKey(e), "tId=4");
    EXPECT_EQ(classHistory::EntryPosition(e), 12);
}

TEST(TreeInfoTest, ItemsAreReplacedAndMerged) {
    classTreeInfo info;
    info.Clear();
    info.AddInfoItem("tId=1", nullptr, -1);
    auto first = info.GetInfoItem("tId=1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->lCursorInfo, -1);
    EXPECT_FALSE(first->dicParameters);
    auto values = std::make_shared<lvengine::ParameterDictionary>();
    info.AddInfoItem("tId=1", values, -1);
    // Adding under a known key puts a new item in the cache instead of changing the old one, so a
    // pointer fetched earlier still shows the old state.
    EXPECT_EQ(first->dicParameters, nullptr);  // the item held keeps what it had
    info.AddInfoItem("tId=1", nullptr, 42);    // leaving the object: the caret, the values stay
    auto merged = info.GetInfoItem("tId=1");
    EXPECT_EQ(merged->lCursorInfo, 42);
    EXPECT_EQ(merged->dicParameters, values);
    info.RemoveParams("tId=1");
    EXPECT_EQ(info.GetInfoItem("tId=1")->lCursorInfo, 42);
    EXPECT_FALSE(info.GetInfoItem("tId=1")->dicParameters);
    info.RemoveParams("nothere");
    // Neither the unknown key above nor the empty key here creates an item, so the count stays 1.
    info.AddInfoItem("", values, 3);
    EXPECT_EQ(info.Count(), 1);
    info.AddInfoItem("TID=1", nullptr, 5);  // another key
    EXPECT_EQ(info.Count(), 2);
    info.RemoveInfoItem("tId=1");
    EXPECT_FALSE(info.GetInfoItem("tId=1"));
}

}  // namespace
