// The crab walking through the play loop with held keys: which key wins, the
// walk box, garbage in the way, food under it and the scrolling view.

#include <gtest/gtest.h>

#include "crab_rig.h"

using namespace quillo;
using namespace gametest;

// Right and Up held together move the crab right only, 5 pixels a frame (1000 to 1020 in four
// frames), and every walking frame takes 0.35 from the energy of 70.
TEST(CrabWalk, RightAndUpHeldTogetherWalkRightOnly) {
    WithCrabPictures([](HeadlessSession& s, SoundLog& log) {
        CrabRig r(s, 1000, 300);
        r.hold(vk::Right);
        r.hold(vk::Up);
        r.frames(4);
        EXPECT_EQ(r.crab->x(), 1020);
        EXPECT_EQ(r.crab->y(), 300);
        EXPECT_TRUE(r.crab->state() & kCrabRight);
        EXPECT_NEAR(r.world.gauges.Energy(), 70 - 4 * 0.35, 1e-9);
        EXPECT_GE(log.count("play prep"), 4);
        // Once Right is released, the still-held Up takes over: two frames lift y from 300 to 290,
        // 5 each, and x stays at 1020.
        r.release(vk::Right);
        r.frames(2);
        EXPECT_EQ(r.crab->y(), 290);
        EXPECT_EQ(r.crab->x(), 1020);
    });
}

TEST(CrabWalk, TheWalkBoxEdgeShowsTheStandingFrameSilentlyAndForFree) {
    WithCrabPictures([](HeadlessSession& s, SoundLog& log) {
        // x 3734 is the right edge of the walk box. Holding Right there shows the standing entry
        // 0x001, leaves energy at 70 and plays no prep sound.
        CrabRig r(s, 3734, 300);
        r.hold(vk::Right);
        r.frames(3);
        EXPECT_EQ(r.crab->x(), 3734);
        EXPECT_EQ(r.crab->currentEntry().key, 0x001);
        EXPECT_EQ(r.world.gauges.Energy(), 70);
        EXPECT_EQ(log.countPrefix("play prep"), 0);
        r.release(vk::Right);
        r.hold(vk::Down);
        // At y 410, Down is refused in the same way: y stays put and no energy is spent.
        r.crab->SetPosition(3000, 410);
        r.frames(2);
        EXPECT_EQ(r.crab->y(), 410);
        EXPECT_EQ(r.world.gauges.Energy(), 70);
    });
}

TEST(CrabWalk, PushingSidewaysIntoGarbageShowsPrepCostsEnergyAndScuttles) {
    WithCrabPictures([](HeadlessSession& s, SoundLog& log) {
        CrabRig r(s, 1000, 300);
        // The garbage box starts close enough to the crab that its 5-pixel step right would
        // overlap it, so x stays 1000 while entry 0x401 shows.
        r.world.SetGarbage(3840, {{1110, 300, 50, 50}}, Solid(kBlack));
        r.hold(vk::Right);
        r.frame();
        EXPECT_EQ(r.crab->x(), 1000);
        EXPECT_EQ(r.crab->currentEntry().key, 0x401);
        EXPECT_NEAR(r.world.gauges.Energy(), 70 - 0.35, 1e-9);
        // The scuttle sound restarts at a random place: stop, place, play.
        ASSERT_GE(log.calls.size(), 3u);
        // The scuttle restart happens in the blocked frame itself, so the last three sound calls
        // must come in this order.
        EXPECT_EQ(log.calls[log.calls.size() - 3], "stop prep");
        EXPECT_EQ(log.calls[log.calls.size() - 2].rfind("position prep ", 0), 0u);
        EXPECT_EQ(log.calls.back(), "play prep");
        // Back to standing after the frame; the push goes on while held.
        EXPECT_EQ(r.crab->state(), kCrabRight);
        r.frames(20);
        EXPECT_EQ(r.crab->x(), 1000);
        // There are 21 blocked frames (1 + 20). Each one costs 0.35 energy, even though x never
        // changes.
        EXPECT_NEAR(r.world.gauges.Energy(), 70 - 21 * 0.35, 1e-9);
        // Restarts come 60 to 159 ms apart (frames of 60 ms): fewer than plays.
        const int restarts = log.countPrefix("position prep");
        // Over 21 frames of 60 ms (1260 ms), gaps of at most 159 ms give at least 21 * 60 / 160 =
        // 7 restarts in integer division.
        EXPECT_GE(restarts, 21 * 60 / 160);
        EXPECT_LE(restarts, 11);
        EXPECT_EQ(log.count("play prep"), 21);
    });
}

TEST(CrabWalk, WalkingUpIntoGarbageJustStops) {
    WithCrabPictures([](HeadlessSession& s, SoundLog& log) {
        CrabRig r(s, 1000, 250);
        // Solid only in its upper half: the crab stands free below it.
        r.world.SetGarbage(3840, {{1000, 200, 106, 100}},
                           [](int, int y) { return y < 250 ? kBlack : kMagenta; });
        // Walking up into garbage differs from pushing sideways: no prep sound, no energy cost and
        // no state change.
        r.hold(vk::Up);
        r.frames(3);
        EXPECT_EQ(r.crab->y(), 250);
        EXPECT_EQ(r.crab->state(), kCrabRight);
        EXPECT_EQ(r.world.gauges.Energy(), 70);
        EXPECT_EQ(log.countPrefix("play prep"), 0);
    });
}

TEST(CrabWalk, GarbageInFrontIsListedForRedrawingOverTheCrab) {
    WithCrabPictures([](HeadlessSession& s, SoundLog&) {
        CrabRig r(s, 1000, 300);
        // Lower on the screen than the crab's top, but not touching its feet.
        r.world.SetGarbage(3840, {{1050, 320, 40, 10}, {1050, 250, 40, 20}}, Solid(kBlack));
        r.hold(vk::Down);
        r.frame();
        // Only the piece whose top (320) is below the crab's y of 300 is listed. The other spans y
        // 250 to 270 and ends above the crab.
        ASSERT_EQ(r.world.scene.garbagePieces.size(), 1u);
        EXPECT_EQ(r.world.scene.garbagePieces[0].y, 320);
    });
}

TEST(CrabWalk, TheViewScrollsOnlyPastX320AndStopsAtItsEnd) {
    WithCrabPictures([](HeadlessSession& s, SoundLog&) {
        CrabRig r(s, 310, 300);
        r.hold(vk::Right);
        std::vector<int> scrolls;
        for (int i = 0; i < 4; ++i) {
            r.frame();
            scrolls.push_back(r.world.scene.scroll);
        }
        // x 315, 320: still; 325, 330: the view follows.
        EXPECT_EQ(scrolls, (std::vector<int>{0, 0, 5, 10}));
        r.release(vk::Right);
        r.hold(vk::Left);
        // The crab starts near the right end at x 3424 (3734 - 320 + 10) with the view at 3200.
        // Walking left gives x 3419, 3414, 3409, 3404, and the view starts moving on the third
        // frame.
        r.world.scene.scroll = 3200;
        r.crab->SetPosition(3734 - 320 + 10, 300);
        scrolls.clear();
        for (int i = 0; i < 4; ++i) {
            r.frame();
            scrolls.push_back(r.world.scene.scroll);
        }
        // x 3419, 3414: still; then left of max x - 320 the view follows.
        EXPECT_EQ(scrolls, (std::vector<int>{3200, 3200, 3195, 3190}));
        r.release(vk::Left);
        r.hold(vk::Right);
        // Starting the view at 3198 and walking right brings it to 3200 within two frames and no
        // further, so 3200 is its stop.
        r.world.scene.scroll = 3198;
        r.crab->SetPosition(3600, 300);
        r.frames(2);
        EXPECT_EQ(r.world.scene.scroll, 3200);
    });
}

// The overlapping items are taken one per frame, in list order. The 15-energy one goes in the
// first frame and the 50-point one in the second, when the crab is at 1010.
TEST(CrabWalk, AWalkingFrameTakesTheFirstOfTwoOverlappingItems) {
    WithCrabPictures([](HeadlessSession& s, SoundLog& log) {
        CrabRig r(s, 1000, 300);
        r.world.store.SetItems({}, {{1080, 320, 30, 20}, {1090, 320, 30, 20}});
        r.world.store.SetItemValues({{15, 0}, {0, 50}});
        r.hold(vk::Right);
        r.frame();
        EXPECT_EQ(r.world.store.items().size(), 1u);
        EXPECT_NEAR(r.world.gauges.Energy(), 70 + 15 - 0.35, 1e-9);
        EXPECT_EQ(log.count("play eat"), 1);
        r.frame();
        EXPECT_EQ(r.world.gauges.Points(), 50);
        EXPECT_EQ(r.world.gauges.PopUpX(), 1010 + 50);
    });
}

// The mask is solid only for x < 100. After a step to 1005, the garbage column 1108 sits at mask x
// 103 in the empty edge, so the masked crab moves. Without masks (-1, -1) the box alone decides,
// and the step is blocked.
TEST(CrabWalk, WithoutMasksEverySolidGarbagePixelUnderTheBoxBlocks) {
    WithCrabPictures([](HeadlessSession& s, SoundLog&) {
        for (bool masks : {true, false}) {
            CrabRig r(s, 1000, 300);
            // A mask with an empty right edge; the garbage's one solid column
            // lies under that edge once the crab steps right.
            auto openEdge = [](int x, int) { return x < 100; };
            if (masks)
                r.crab->SetMasks(MakeMask(openEdge), MakeMask(openEdge));
            else
                r.crab->SetMasks(-1, -1);
            r.world.SetGarbage(3840, {{1100, 300, 20, 50}},
                               [](int x, int) { return x == 1108 ? kBlack : kMagenta; });
            r.hold(vk::Right);
            r.frame();
            r.release(vk::Right);
            EXPECT_EQ(r.crab->x(), masks ? 1005 : 1000) << masks;
        }
    });
}

TEST(CrabWalk, FramesArePacedByTheirAnimation) {
    WithCrabPictures([](HeadlessSession& s, SoundLog&) {
        CrabRig r(s, 1000, 300);
        // This first frame settles the state so the next measured frame is a plain standing one.
        r.frame();
        uint32_t t = DOB_TimeGet();
        r.frame();
        EXPECT_EQ(DOB_TimeGet() - t, 60u);  // standing: a plain 60 ms sleep
        r.hold(vk::Right);
        r.frames(2);
        t = DOB_TimeGet();
        r.frame();
        // After two walking frames, a walking frame advances the clock 30 ms instead of the
        // standing 60.
        EXPECT_EQ(DOB_TimeGet() - t, 30u);
    });
}

TEST(CrabWalk, AStateWithoutAnimationRaisesItsText) {
    WithCrabPictures([](HeadlessSession& s, SoundLog&) {
        CrabRig r(s, 1000, 300);
        // Right together with Up has no animation entry, so CrabSetState throws a TextException
        // whose text ends with its own signature.
        r.crab->setState(kCrabRight | kCrabUp);
        try {
            r.crab->CrabSetState();
            ADD_FAILURE() << "no exception";
        } catch (const TextException& e) {
            EXPECT_EQ(e.text, "Unknown crab state: int CCrab::CrabSetState()");
        }
    });
}
