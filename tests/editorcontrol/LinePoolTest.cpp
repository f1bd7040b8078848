// The line pool: records and runs handed out never overlap, freed ones are reused, and runs
// of every size, from the smallest to those beyond the size classes, keep their bytes.
#include "editorcontrol/LinePool.h"

#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <random>
#include <set>

using quilltext::LinePool;

namespace {

TEST(LinePool, RunsKeepTheirBytesWhileOthersComeAndGo) {
    LinePool pool(32);
    std::mt19937 random(5);
    struct Run {
        std::size_t bytes;
        unsigned char fill;
    };
    std::map<LinePool::Handle, Run> live;
    // Sizes sit just below, at and just above 8 and 2048, where rounding up would first go wrong.
    const std::size_t sizes[] = {1, 4, 7, 8, 9, 31, 100, 2047, 2048, 2049, 5000};
    for (int step = 0; step < 4000; ++step) {
        // About two steps in three take a run, so the live set grows. The empty test also keeps
        // the modulo by live.size() below from dividing by zero.
        if (live.empty() || random() % 3 != 0) {
            const std::size_t bytes = sizes[random() % std::size(sizes)];
            const LinePool::Handle h = pool.take(bytes);
            ASSERT_NE(h, 0u);
            ASSERT_EQ(live.count(h), 0u) << "handed out twice";
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(pool.at(h)) % 8, 0u);
            const auto fill = static_cast<unsigned char>(random());
            std::memset(pool.at(h), fill, bytes);
            live[h] = Run{bytes, fill};
        } else {
            auto it = live.begin();
            std::advance(it, static_cast<long>(random() % live.size()));
            // The pool is told the size again when a run comes back, so Run keeps the byte count
            // given to take().
            pool.give(it->first, it->second.bytes);
            live.erase(it);
        }
    }
    // The bytes are read only after all the steps, so damage done at any step to a run still live
    // shows here.
    for (const auto& [h, run] : live) {
        const auto* p = static_cast<const unsigned char*>(pool.at(h));
        for (std::size_t i = 0; i < run.bytes; ++i) ASSERT_EQ(p[i], run.fill) << "run " << h << " byte " << i;
    }
    // Zero bytes get handle 0, the value that the loop above rules out for a real run.
    EXPECT_EQ(pool.take(0), 0u);
}

TEST(LinePool, FreedRunsAndRecordsAreReused) {
    LinePool pool(32);
    const LinePool::Handle a = pool.take(20);
    pool.give(a, 20);
    // In units of 8 bytes, 20 rounds up to 3 units and 24 is exactly 3, so the freed run fits.
    EXPECT_EQ(pool.take(24), a);  // the same number of units

    std::set<void*> records;
    for (int i = 0; i < 10000; ++i) {
        void* r = pool.takeRecord();
        ASSERT_TRUE(records.insert(r).second);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(r) % alignof(void*), 0u);
    }
    void* back = *records.begin();
    pool.giveRecord(back);
    EXPECT_EQ(pool.takeRecord(), back);
    // The record taken again above is still in the set once, so each record goes back exactly
    // once.
    for (void* r : records) pool.giveRecord(r);
}

}  // namespace
