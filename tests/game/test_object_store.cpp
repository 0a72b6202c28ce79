// The object store's probes: which items and holes reach into the crab's box.

#include <gtest/gtest.h>

#include "game/object_store.h"

using namespace quillo;

// Each case uses a fresh store with one item against the box at x 1000 to 1106 and y 300 to 350.
// An item starting at 1106 or 350 is still taken. On the left and top the item's far edge must
// reach 5 past the box's edge: 990 + 14 = 1004 is missed but 990 + 15 = 1005 is taken, and 290 +
// 14 is missed but 290 + 15 is taken.
TEST(ObjectStore, ItemsUnderTheBoxAreTakenExceptUnderItsLeftOrTopFiveLines) {
    // The crab's box: (1000, 300), 106 x 50.
    struct Case {
        const char* what;
        Rect item;
        bool taken;
    } cases[] = {
        {"left edge on the box's right edge", {1106, 320, 10, 10}, true},
        {"just right of the box", {1107, 320, 10, 10}, false},
        {"only under the leftmost 5 columns", {990, 320, 14, 10}, false},
        {"reaching the sixth column", {990, 320, 15, 10}, true},
        {"only under the top 5 rows", {1050, 290, 10, 14}, false},
        {"reaching the sixth row", {1050, 290, 10, 15}, true},
        {"under the bottom edge", {1050, 350, 10, 10}, true},
    };
    for (const Case& c : cases) {
        CObjectStore store;
        store.SetItems({}, {c.item});
        // There is one value per item, in item order; the points given here do not affect the
        // outcome.
        store.SetItemValues({{15, 0}});
        EXPECT_EQ(store.TakeItem(1000, 300, 106, 50).has_value(), c.taken) << c.what;
        // A taken item leaves the list, and a missed item stays.
        EXPECT_EQ(store.items().size(), c.taken ? 0u : 1u) << c.what;
    }
}

// Only the middle item lies under the box. Taking it returns its value of 25 points, and the
// values shift along with the items, so the old third value, energy 3, is now at index 1.
TEST(ObjectStore, TakingKeepsTheOrderOfTheRest) {
    CObjectStore store;
    store.SetItems({}, {{0, 0, 10, 10}, {1050, 320, 10, 10}, {2000, 0, 10, 10}});
    store.SetItemValues({{1, 0}, {0, 25}, {3, 0}});
    std::optional<ItemValue> v = store.TakeItem(1000, 300, 106, 50);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->points, 25);
    EXPECT_EQ(store.items(), (std::vector<Rect>{{0, 0, 10, 10}, {2000, 0, 10, 10}}));
    EXPECT_EQ(store.itemValues()[1].energy, 3);
}

// Holes need deeper overlap than items: 950 + 69 = 1019 misses while 950 + 70 = 1020 is found, and
// 280 + 29 = 309 misses while 280 + 30 = 310 is found. Of two overlapping holes, the first in list
// order is returned even though the other lies further left.
TEST(ObjectStore, HolesReachingOnlyTheLeft20ColumnsOrTop10RowsAreNotFound) {
    struct Case {
        const char* what;
        std::vector<Rect> holes;
        std::optional<int> foundX;
    } cases[] = {
        {"left 20 columns only", {{950, 320, 69, 20}}, std::nullopt},
        {"the 21st column", {{950, 320, 70, 20}}, 950},
        {"top 10 rows only", {{1050, 280, 20, 29}}, std::nullopt},
        {"the 11th row", {{1050, 280, 20, 30}}, 1050},
        {"two holes: the first placed", {{1060, 320, 20, 20}, {1040, 320, 20, 20}}, 1060},
        {"none", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        CObjectStore store;
        store.SetHoles(c.holes);
        std::optional<Rect> h = store.FindHole(1000, 300, 106, 50);
        EXPECT_EQ(h.has_value(), c.foundX.has_value()) << c.what;
        if (h && c.foundX) {
            EXPECT_EQ(h->x, *c.foundX) << c.what;
        }
    }
}
