// Animation strips: frame order, the wrap and its cycle report, mirrored and
// backward strips, and strips whose picture is missing.

#include <gtest/gtest.h>

#include <vector>

#include "crab_env.h"
#include "game/anim_strip.h"
#include "shell/harness.h"

using namespace quillo;
using namespace gametest;

namespace {

constexpr int kFrameW = 8;

// Plays n frames onto a scratch image and gives the frame index each showed
// (recognised by its colour) and whether that draw completed a cycle.
std::vector<std::pair<int, bool>> play(AnimStrip& s, int n) {
    DOB_IMAGE target = DOB_ImageCreateEmpty(kFrameW, 4);
    std::vector<std::pair<int, bool>> out;
    for (int i = 0; i < n; ++i) {
        DOB_ImageFill(target, 0xFFFFFF);
        const bool cycle = s.DrawNext(target, 0, 0);
        const uint32_t got = DOB_ImageGetPixel(target, 1, 1);
        int frame = -1;
        for (int k = 0; k < 16; ++k)
            if (PixelToRgb(RgbToPixel(FrameColour(k))) == got)
                frame = k;
        out.emplace_back(frame, cycle);
    }
    DOB_ImageDelete(target);
    return out;
}

void inGame(const std::function<void(quillo::testing::TempWorkDir&)>& body) {
    FixtureFilesOnly onlyFixtures;
    quillo::testing::TempWorkDir dir;
    dir.write("strip.gif",
              Bmp(kFrameW * 4, 4, [](int x, int) { return FrameColour(x / kFrameW); }));
    HeadlessSession s;
    s.run([&] { body(dir); });
}

using Seq = std::vector<std::pair<int, bool>>;

}  // namespace

TEST(AnimStrip, PlaysFromFirstToEndAndReportsEachCycle) {
    inGame([](quillo::testing::TempWorkDir&) {
        AnimStrip s;
        s.Load("strip.gif", 4, kStripWhole, kStripWhole);
        EXPECT_EQ(s.frameWidth(), kFrameW);
        EXPECT_EQ(s.frameHeight(), 4);
        EXPECT_EQ(s.first(), 0);
        EXPECT_EQ(s.end(), 4);
        EXPECT_EQ(play(s, 6),
                  (Seq{{0, false}, {1, false}, {2, false}, {3, true}, {0, false}, {1, false}}));
        AnimStrip part;
        part.Load("strip.gif", 4, 1, 3);
        EXPECT_EQ(play(part, 3), (Seq{{1, false}, {2, true}, {1, false}}));
        s.Delete();
        part.Delete();
    });
}

TEST(AnimStrip, MirroredCopiesHoldTheFramesInReverseOrder) {
    inGame([](quillo::testing::TempWorkDir&) {
        AnimStrip src;
        src.Load("strip.gif", 4, 0, 4);
        struct Case {
            int transform, first, end;
            Seq expected;
        } cases[] = {
            // A plain copy played backwards: the land and emerge strips.
            {0, 3, -1, {{3, false}, {2, false}, {1, false}, {0, true}, {3, false}}},
            // A mirror played forwards shows the source from last to first...
            {1, 0, 4, {{3, false}, {2, false}, {1, false}, {0, true}, {3, false}}},
            // ...and played backwards in the source's order.
            {1, 3, -1, {{0, false}, {1, false}, {2, false}, {3, true}, {0, false}}},
        };
        for (Case& c : cases) {
            AnimStrip copy;
            copy.Copy(src, c.transform, c.first, c.end);
            EXPECT_EQ(copy.step(), c.end < c.first ? -1 : 1);
            // Mirroring keeps each frame's own (uniform) colour.
            EXPECT_EQ(play(copy, 5), c.expected) << c.transform << " " << c.first;
            copy.Delete();
        }
        src.Delete();
    });
}

TEST(AnimStrip, AMissingPictureDrawsNothingAndItsCopiesToo) {
    inGame([](quillo::testing::TempWorkDir&) {
        AnimStrip missing;
        missing.Load("nothing_here.gif", 6, 0, 6);
        AnimStrip mirrored;
        // Making a copy of no picture must not end the game.
        EXPECT_NO_THROW(mirrored.Copy(missing, 1, 5, -1));
        EXPECT_EQ(DOB_ImageIsValid(mirrored.image()), 0);
        DOB_IMAGE target = DOB_ImageCreateEmpty(8, 4);
        DOB_ImageFill(target, 0x123456);
        int cycles = 0;
        for (int i = 0; i < 12; ++i)
            cycles += mirrored.DrawNext(target, 0, 0) ? 1 : 0;
        // The cursor still runs its cycle; nothing is drawn.
        EXPECT_EQ(cycles, 2);
        EXPECT_EQ(DOB_ImageGetPixel(target, 1, 1), PixelToRgb(RgbToPixel(0x123456)));
        DOB_ImageDelete(target);
        missing.Delete();
        mirrored.Delete();
    });
}
