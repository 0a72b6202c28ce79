// The crab's jump: its energy cost, its path and frames, the landing search
// when it comes down on garbage, and the hop to the free place.

#include <gtest/gtest.h>

#include <set>

#include "crab_rig.h"

using namespace quillo;
using namespace gametest;

namespace {

// Frames until the jump is over (at most 100).
int framesWhileJumping(CrabRig& r) {
    int n = 0;
    do {
        r.frame();
        ++n;
    } while (r.crab->jumping() && n < 100);
    return n;
}

}  // namespace

TEST(CrabJump, SelectAt40Point9DoesNotJumpAndStopsTheCrabForThatFrame) {
    WithCrabPictures([](HeadlessSession& s, SoundLog& log) {
        CrabRig r(s, 1000, 300);
        r.world.gauges.SetEnergy(40.9);
        r.hold(vk::Right);
        r.frame();
        EXPECT_EQ(r.crab->x(), 1005);
        r.tap(vk::Space);
        EXPECT_EQ(r.frame(), kInputSelect | kInputRight);
        EXPECT_EQ(r.crab->x(), 1005);
        EXPECT_FALSE(r.crab->jumping());
        EXPECT_EQ(log.count("play jump"), 0);
        r.frame();
        EXPECT_EQ(r.crab->x(), 1010);
    });
}

TEST(CrabJump, AJumpAt45EnergyLeaves17AndLands250AheadAfter13Frames) {
    WithCrabPictures([](HeadlessSession& s, SoundLog& log) {
        CrabRig r(s, 200, 300);
        r.world.gauges.SetEnergy(45);
        r.tap(vk::Space);
        r.frame();
        ASSERT_TRUE(r.crab->jumping());
        EXPECT_NEAR(r.world.gauges.Energy(), 17, 1e-9);
        EXPECT_EQ(log.count("play jump"), 1);
        // Busy: arrows do nothing during the jump.
        r.hold(vk::Left);
        int frames = 1 + framesWhileJumping(r);
        EXPECT_EQ(frames, 13);
        EXPECT_EQ(r.crab->x(), 450);
        EXPECT_EQ(r.crab->y(), 300);
        EXPECT_TRUE(r.crab->state() & kCrabBusy);
        // The landing frame's walk step ignores the held key and clears busy.
        r.frame();
        EXPECT_EQ(r.crab->x(), 450);
        EXPECT_EQ(r.crab->state(), kCrabRight);
        r.release(vk::Left);
        // 17 is not enough for another jump.
        r.tap(vk::Space);
        r.frame();
        EXPECT_FALSE(r.crab->jumping());
        EXPECT_EQ(log.count("play jump"), 1);
    });
}

TEST(CrabJump, JumpFramesAreSixtyMillisecondsApart) {
    WithCrabPictures([](HeadlessSession& s, SoundLog&) {
        CrabRig r(s, 200, 300);
        r.tap(vk::Space);
        r.frames(2);
        const uint32_t t = DOB_TimeGet();
        r.frame();
        EXPECT_EQ(DOB_TimeGet() - t, 60u);
    });
}

// Landing on garbage: the crab's mask is solid in one column only, and the
// garbage has a solid column for every position the test blocks, so any set
// of probe positions can be made blocked or free.
TEST(CrabJump, TheLandingSearchProbesInItsOrderAndHopsToTheFirstFreePlace) {
    std::vector<int> round1;  // x, x+3 .. x+18, then x, x-3 .. x-18
    for (int d = 0; d < 20; d += 3)
        round1.push_back(d);
    for (int d = 0; d > -20; d -= 3)
        round1.push_back(d);
    std::vector<int> round2Up;  // x+20 .. x+38
    for (int d = 20; d < 40; d += 3)
        round2Up.push_back(d);
    std::vector<int> round2Down;  // x+20, x+17 .. x-37
    for (int d = 20; d > -40; d -= 3)
        round2Down.push_back(d);
    auto join = [](std::initializer_list<std::vector<int>> parts) {
        std::set<int> s;
        for (const auto& p : parts)
            s.insert(p.begin(), p.end());
        return s;
    };
    struct Case {
        const char* name;
        std::set<int> blocked;  // offsets from the landing x
        int expected;
    } cases[] = {
        {"up before down", {0, 3, 6, 9, 12, 15}, 18},
        {"then down", join({{0, 3, 6, 9, 12, 15, 18, -3, -6, -9, -12, -15}}), -18},
        {"second round up", join({round1}), 20},
        {"second round up, further", join({round1, {20, 23, 26}}), 29},
        {"second round down", join({round1, round2Up, {20, 17, 14, 11, 8, 5, 2, -1, -4}}), -7},
        {"second round down to its end", join({round1, round2Up, round2Down}), -37},
    };
    // The last case needs x-37 free: take it out of the blocked set.
    cases[5].blocked.erase(-37);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WithCrabPictures([&](HeadlessSession& s, SoundLog&) {
            CrabRig r(s, 200, 300);
            auto column = [](int x, int) { return x == 50; };
            r.crab->SetMasks(MakeMask(column), MakeMask(column));
            std::set<int> solid;
            for (int b : c.blocked)
                solid.insert(450 + b + 50);
            r.world.SetGarbage(3840, {{300, 300, 400, 50}}, [&](int x, int y) {
                return solid.count(x) && y >= 330 ? kBlack : kMagenta;
            });
            r.tap(vk::Space);
            const int frames = framesWhileJumping(r);
            EXPECT_EQ(frames, 24);  // 13 of the jump, the last shared with a 12-frame hop
            EXPECT_NEAR(r.crab->x(), 450 + c.expected, 1);
            EXPECT_EQ(r.crab->y(), 300);
        });
    }
}

TEST(CrabJump, TheHopRisesForSixFramesAndFallsForSix) {
    WithCrabPictures([](HeadlessSession& s, SoundLog&) {
        CrabRig r(s, 200, 300);
        r.world.SetGarbage(3840, {{500, 300, 40, 50}}, Solid(kBlack));
        r.tap(vk::Space);
        r.frames(13);
        ASSERT_TRUE(r.crab->state() & kCrabSlide);
        std::vector<int> ys{r.crab->y()};
        for (int i = 0; i < 11; ++i) {
            r.frame();
            ys.push_back(r.crab->y());
        }
        EXPECT_EQ(ys,
                  (std::vector<int>{287, 275, 262, 250, 237, 225, 237, 250, 262, 275, 287, 300}));
        EXPECT_FALSE(r.crab->jumping());
        // The first free place: the crab's box only touches the garbage.
        EXPECT_NEAR(r.crab->x(), 394, 1);
    });
}

TEST(CrabJump, NoFreePlaceWithinReachRaisesTheText) {
    WithCrabPictures([](HeadlessSession& s, SoundLog&) {
        CrabRig r(s, 200, 300);
        r.world.SetGarbage(3840, {{0, 300, 1000, 50}}, Solid(kBlack));
        r.tap(vk::Space);
        try {
            r.frames(13);
            ADD_FAILURE() << "no exception";
        } catch (const TextException& e) {
            EXPECT_EQ(e.text, "To much jump");
        }
    });
}

TEST(CrabJump, ALandingTakesEveryItemUnderTheCrabInOrder) {
    WithCrabPictures([](HeadlessSession& s, SoundLog& log) {
        CrabRig r(s, 200, 300);
        r.world.store.SetItems({}, {{500, 320, 30, 20}, {510, 320, 30, 20}, {900, 320, 5, 5}});
        r.world.store.SetItemValues({{0, 25}, {0, 50}, {15, 0}});
        r.tap(vk::Space);
        r.frames(13);
        EXPECT_FALSE(r.crab->jumping());
        EXPECT_EQ(r.world.gauges.Points(), 75);
        EXPECT_EQ(r.world.store.items().size(), 1u);
        EXPECT_EQ(log.count("play chest"), 2);
    });
}
