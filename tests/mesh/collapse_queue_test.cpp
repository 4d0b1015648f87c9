// The queue of candidate collapses: cheapest first, ties by key, costs changed and slots taken
// out in place.

#include "mesh/CCollapseQueue.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <tuple>

namespace {

TEST(CollapseQueue, OrdersByCostThenKey) {
    CCollapseQueue queue;
    ASSERT_TRUE(queue.Reset(4));
    EXPECT_TRUE(queue.Empty());
    queue.Set(0, 2.0, 1);
    queue.Set(1, 1.0, 9);
    queue.Set(2, 1.0, 3);
    EXPECT_EQ(queue.Top(), 2);
    queue.Set(2, 5.0, 3); // dearer now
    EXPECT_EQ(queue.Top(), 1);
    queue.Remove(1);
    queue.Remove(1); // not in: nothing happens
    EXPECT_EQ(queue.Top(), 0);
    queue.Remove(0);
    queue.Remove(2);
    EXPECT_TRUE(queue.Empty());
}

// Random sets and removals against an ordered set of (cost, key, slot).
TEST(CollapseQueue, AgreesWithASortedSetUnderRandomEdits) {
    constexpr int SLOTS = 200;
    CCollapseQueue queue;
    ASSERT_TRUE(queue.Reset(SLOTS));
    std::set<std::tuple<double, std::uint32_t, int>> expected;
    std::map<int, std::tuple<double, std::uint32_t, int>> current;
    std::mt19937 random(11);
    for (int step = 0; step < 5000; ++step) {
        int slot = static_cast<int>(random() % SLOTS);
        if (current.count(slot) > 0) {
            expected.erase(current[slot]);
            current.erase(slot);
        }
        if (random() % 3 != 0) {
            // Few distinct costs, so that equal costs are common and the key (made unique by the
            // step) decides.
            double cost = static_cast<double>(random() % 7);
            std::uint32_t key = (random() % 1000u) * 10000u + static_cast<std::uint32_t>(step);
            auto entry = std::make_tuple(cost, key, slot);
            queue.Set(slot, std::get<0>(entry), std::get<1>(entry));
            expected.insert(entry);
            current[slot] = entry;
        } else {
            queue.Remove(slot);
        }
        ASSERT_EQ(queue.Empty(), expected.empty()) << step;
        if (!expected.empty()) {
            ASSERT_EQ(queue.Top(), std::get<2>(*expected.begin())) << step;
        }
    }
}

} // namespace
