// Every level can be won: built from the shipped pictures, the real crab is
// driven from its start over every place it can walk or jump to. Every
// treasure gets taken on the way and adds up to the target, no jump ends
// without a landing place, and every hole can be entered and left again.

#include <gtest/gtest.h>

#include <cstdio>

#include "game/reach.h"
#include "level_rig.h"

using namespace quillo;
using namespace gametest;

namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// The first place of the search from which the crab finds hole `h`.
int placeAtHole(const LevelReach& reach, const CObjectStore& store, const CCrab& crab, size_t h) {
    for (size_t i = 0; i < reach.nodes().size(); ++i) {
        const ReachPlace& p = reach.nodes()[i].place;
        const std::optional<Rect> found = store.FindHole(p.x, p.y, crab.width(), crab.height());
        if (found && *found == store.holes()[h])
            return static_cast<int>(i);
    }
    return -1;
}

class LevelProof : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(LevelProof, EveryTreasureEveryJumpAndEveryHoleWorkOut) {
    const int n = GetParam();
    OnLevel(n, [&](LevelRig& rig) {
        CCrab& crab = *rig.crab;
        CObjectStore& store = rig.world.store;
        ASSERT_EQ(crab.width(), 106);
        ASSERT_GT(store.items().size(), 0u);

        LevelReach reach(crab, store, rig.world.gauges);
        reach.Explore({rig.level->startX, rig.level->startY, true});

        int treasure = 0, food = 0, foodTaken = 0;
        for (size_t i = 0; i < reach.items().size(); ++i) {
            const Rect& r = reach.items()[i];
            const bool taken = reach.itemTakenBy()[i].from >= 0;
            if (reach.itemValues()[i].points > 0) {
                treasure += reach.itemValues()[i].points;
                EXPECT_TRUE(taken) << "treasure at (" << r.x << ", " << r.y << ") is out of reach";
            } else {
                ++food;
                foodTaken += taken ? 1 : 0;
                EXPECT_TRUE(taken) << "food at (" << r.x << ", " << r.y << ") is out of reach";
            }
        }
        EXPECT_GE(reach.ReachablePoints(), rig.level->targetPoints);
        for (const ReachFailure& f : reach.failures())
            ADD_FAILURE() << "a jump from (" << f.from.x << ", " << f.from.y << ") facing "
                          << (f.from.right ? "right" : "left") << ": " << f.text;

        // Every hole: walk in, hide, come out, walk away.
        int holesOk = 0;
        for (size_t h = 0; h < store.holes().size(); ++h) {
            const Rect hole = store.holes()[h];
            SCOPED_TRACE(::testing::Message() << "hole at (" << hole.x << ", " << hole.y << ")");
            const int at = placeAtHole(reach, store, crab, h);
            if (at < 0) {
                ADD_FAILURE() << "no place the crab reaches finds the hole";
                continue;
            }
            reach.Stand(reach.nodes()[static_cast<size_t>(at)].place);
            const bool hidden =
                rig.play(kInputHide, 200, [&] { return (crab.state() & kCrabHidden) != 0; });
            EXPECT_TRUE(hidden);
            // It sits at the hole (its walk there ends a pixel short at times).
            EXPECT_NEAR(crab.x(), hole.x, 1);
            EXPECT_NEAR(crab.y(), hole.y - 5, 1);
            const bool out =
                rig.play(kInputUp, 200, [&] { return (crab.state() & kCrabInHole) == 0; });
            EXPECT_TRUE(out);
            // Out of the hole, some way leads back to the places of the search.
            const ReachPlace emerged{crab.x(), crab.y(), (crab.state() & kCrabRight) != 0};
            bool back = false;
            for (ReachMove m :
                 {ReachMove::Left, ReachMove::Right, ReachMove::Up, ReachMove::Down}) {
                reach.Stand(emerged);
                for (int k = 0; k < 40 && !back; ++k) {
                    ASSERT_TRUE(reach.Run(m, nullptr));
                    const ReachPlace p{crab.x(), crab.y(), (crab.state() & kCrabRight) != 0};
                    back = reach.Find(p) >= 0 ||
                           !overlap({p.x, p.y, crab.width(), crab.height()}, hole);
                }
            }
            EXPECT_TRUE(hidden && out && back) << "the crab stays stuck at the hole";
            holesOk += hidden && out && back ? 1 : 0;
        }

        std::printf(
            "level %d: treasure %d of %d reachable, target %d; food %d of %d; holes %d of "
            "%zu; %zu places explored, %zu failed jumps\n",
            n, reach.ReachablePoints(), treasure, rig.level->targetPoints, foodTaken, food, holesOk,
            store.holes().size(), reach.nodes().size(), reach.failures().size());
    });
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelProof, ::testing::Range(0, kLevelCount));
