/*
 * Checks how HandleTable hands out handles. Fresh handles ascend from 1, and freed handles come
 * back before fresh ones, the last freed first. A full table grows by 50 and hands out the new
 * handles from the top down. Handle 0 and out-of-range handles are invalid. Take and giveBack
 * reserve a handle and return it unused. Clear resets the table to a capacity of 50.
 */
#include "engine/handle_table.h"

#include <gtest/gtest.h>

using quillo::HandleTable;

namespace {
std::unique_ptr<int> rec(int v = 0) {
    return std::make_unique<int>(v);
}
}  // namespace

TEST(HandleTable, HandsOutAscendingThenReusesLastFreed) {
    HandleTable<int> t;
    EXPECT_EQ(t.add(rec()), 1);
    EXPECT_EQ(t.add(rec()), 2);
    EXPECT_EQ(t.add(rec()), 3);
    EXPECT_NE(t.remove(2), nullptr);
    EXPECT_EQ(t.add(rec()), 2);
    t.remove(3);
    t.remove(1);
    EXPECT_EQ(t.add(rec()), 1);  // the last freed comes back first
    EXPECT_EQ(t.add(rec()), 3);
}

// Handle 0 is never given out, so the first 50 slots hold handles 1 to 49. The 50th add grows the
// table to 100 and gets 99.
TEST(HandleTable, GrowsByFiftyFromTheHighestDown) {
    HandleTable<int> t;
    std::vector<int> got;
    for (int i = 0; i < 52; ++i)
        got.push_back(t.add(rec(i)));
    EXPECT_EQ(got[48], 49);
    EXPECT_EQ(got[49], 99);  // the 50th
    EXPECT_EQ(got[50], 98);
    EXPECT_EQ(got[51], 97);
    EXPECT_EQ(t.capacity(), 100u);
}

TEST(HandleTable, BadHandlesAndOccupiedSlots) {
    HandleTable<int> t;
    for (int h : {0, -1, 1, 50, 1000})
        EXPECT_EQ(t.get(h), nullptr) << h;
    int h = t.add(rec(7));
    EXPECT_EQ(*t.get(h), 7);
    EXPECT_EQ(t.put(h, rec(8)), -1);  // occupied slot refuses
    EXPECT_EQ(*t.get(h), 7);
    EXPECT_EQ(t.remove(h + 1), nullptr);
    EXPECT_EQ(t.remove(0), nullptr);
    int taken = t.take();
    t.giveBack(taken);  // a failed creation consumes no handle
    EXPECT_EQ(t.add(rec()), taken);
}

TEST(HandleTable, ClearStartsAfresh) {
    HandleTable<int> t;
    for (int i = 0; i < 60; ++i)
        t.add(rec());
    int count = 0;
    t.forEach([&](int, int&) { ++count; });
    EXPECT_EQ(count, 60);
    t.clear();
    EXPECT_EQ(t.add(rec()), 1);
    EXPECT_EQ(t.capacity(), 50u);
}
