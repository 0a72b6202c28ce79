// The crab and the holes: walking to a hole, hiding, sitting hidden while
// the danger falls, and coming out again.

#include <gtest/gtest.h>

#include "crab_rig.h"

using namespace quillo;
using namespace gametest;

namespace {

// A hole just right of and above the crab at (1000, 300).
void addHole(World& w) {
    w.store.SetHoles({{1030, 300, 80, 40}});
}

int framesUntil(CrabRig& r, int bit, bool set) {
    int n = 0;
    while (((r.crab->state() & bit) != 0) != set && n < 100) {
        r.frame();
        ++n;
    }
    return n;
}

}  // namespace

TEST(CrabHole, CBesideAHoleWalksThereHidesAndTheDangerFallsWhileHidden) {
    WithCrabPictures([](HeadlessSession& s, SoundLog& log) {
        CrabRig r(s, 1000, 300);
        addHole(r.world);
        r.world.gauges.SetDanger(50);
        r.tap(vk::C);
        r.frame();
        EXPECT_TRUE(r.crab->state() & kCrabInHole);
        EXPECT_TRUE(r.crab->state() & kCrabBusy);
        // Six steps of 5 to the hole's (x, y - 5); the last one starts the hiding.
        const int walk = 1 + framesUntil(r, kCrabHide, true);
        EXPECT_EQ(walk, 6);
        EXPECT_EQ(r.crab->x(), 1030);
        EXPECT_EQ(r.crab->y(), 295);
        EXPECT_EQ(log.count("play hole"), 1);
        EXPECT_EQ(r.crab->currentEntry().key, 0x081);
        // The hiding plays once (13 frames, the first in the arriving frame),
        // then the crab sits hidden.
        EXPECT_EQ(framesUntil(r, kCrabHidden, true), 12);
        EXPECT_EQ(r.crab->state(), kCrabInHole | kCrabHidden | kCrabRight);
        const double before = r.world.gauges.Danger();
        r.frames(5);
        EXPECT_DOUBLE_EQ(r.world.gauges.Danger(), before - 5);
        // Sitting hidden: 80 ms frames.
        const uint32_t t = DOB_TimeGet();
        r.frame();
        EXPECT_EQ(DOB_TimeGet() - t, 80u);
        // Left turns the hidden crab round; it stays hidden.
        r.hold(vk::Left);
        r.frame();
        r.release(vk::Left);
        EXPECT_EQ(r.crab->state(), kCrabInHole | kCrabHidden);
        // Select does nothing while hidden.
        r.tap(vk::Space);
        r.frame();
        EXPECT_EQ(r.crab->state(), kCrabInHole | kCrabHidden);
        EXPECT_EQ(log.count("play jump"), 0);
    });
}

TEST(CrabHole, UpOrCBringsTheHiddenCrabOut) {
    for (bool byC : {false, true}) {
        SCOPED_TRACE(byC ? "C" : "up");
        WithCrabPictures([&](HeadlessSession& s, SoundLog& log) {
            CrabRig r(s, 1000, 300);
            addHole(r.world);
            r.tap(vk::C);
            r.frame();
            framesUntil(r, kCrabHidden, true);
            if (byC) {
                r.tap(vk::C);
            } else {
                r.hold(vk::Up);
            }
            r.frame();
            EXPECT_EQ(log.count("play appear"), byC ? 1 : 0);
            EXPECT_TRUE(r.crab->state() & kCrabEmerge);
            const double danger = r.world.gauges.Danger();
            // 13 frames of coming out, the first in the frame of the request.
            EXPECT_EQ(framesUntil(r, kCrabInHole, false), 12);
            EXPECT_EQ(r.world.gauges.Danger(), danger);
            EXPECT_EQ(r.crab->state(), kCrabRight);
            r.release(vk::Up);
            // Standing again: it walks.
            r.hold(vk::Right);
            r.frame();
            EXPECT_EQ(r.crab->x(), 1035);
        });
    }
}

TEST(CrabHole, CWithoutAHoleChangesNothing) {
    WithCrabPictures([](HeadlessSession& s, SoundLog&) {
        CrabRig r(s, 1000, 300);
        r.world.store.SetHoles({{900, 300, 20, 40}});  // only under the leftmost 20 columns
        r.tap(vk::C);
        r.frame();
        EXPECT_EQ(r.crab->state(), kCrabRight);
        EXPECT_EQ(r.crab->x(), 1000);
    });
}
