// Where the frame sits in windows and full screens of many sizes, and the way
// back from a pointer to frame pixels (borders and outside are no pixel).

#include <gtest/gtest.h>

#include "platform/frame_layout.h"

using namespace quillo;

TEST(FrameLayout, LargestWholeScaleCentred) {
    const struct {
        int w, h;
        int x, y, scale;
    } cases[] = {
        {640, 480, 0, 0, 1},        // the window
        {1280, 960, 0, 0, 2},       // --scale 2
        {1600, 1200, 160, 120, 2},  // 4:3 screen, border all round
        {1920, 1080, 320, 60, 2},   // 16:9: height decides
        {1366, 768, 363, 144, 1},   // odd border split rounds down
        {3840, 2160, 640, 120, 4},  // 4K
        {2560, 1440, 320, 0, 3},
        {320, 200, 0, 0, 1},  // smaller than the frame: its own size, top left
    };
    for (const auto& c : cases) {
        FrameLayout l = LayoutFrame(c.w, c.h);
        EXPECT_EQ(l.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(l.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(l.y, c.y) << c.w << "x" << c.h;
    }
}

TEST(FrameLayout, PointerToFramePixelWithBorders) {
    FrameLayout l = LayoutFrame(1920, 1080);  // scale 2 at (320, 60)
    const struct {
        int x, y;
        int fx, fy;
    } cases[] = {
        {320, 60, 0, 0},
        {321, 61, 0, 0},  // one frame pixel covers 2 x 2
        {322, 62, 1, 1},
        {1599, 1019, 639, 479},
        {319, 500, kPointerOutside, kPointerOutside},   // left border
        {1600, 500, kPointerOutside, kPointerOutside},  // right border
        {800, 59, kPointerOutside, kPointerOutside},    // top border
        {800, 1020, kPointerOutside, kPointerOutside},  // bottom border
        {-5, -5, kPointerOutside, kPointerOutside},
    };
    for (const auto& c : cases) {
        FramePoint p = OutputToFrame(l, c.x, c.y);
        EXPECT_EQ(p.x, c.fx) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.fy) << c.x << "," << c.y;
        EXPECT_EQ(p.inside(), c.fx != kPointerOutside);
    }
}

TEST(FrameLayout, WindowPointsOnDenseScreens) {
    // A 640 x 480 window whose drawable area has twice the pixels.
    FrameLayout l = LayoutFrame(1280, 960);
    FramePoint p = WindowToFrame(l, 10, 479, 640, 480, 1280, 960);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 479);
    // Just left of and below the window.
    EXPECT_FALSE(WindowToFrame(l, -1, 10, 640, 480, 1280, 960).inside());
    EXPECT_FALSE(WindowToFrame(l, 10, 480, 640, 480, 1280, 960).inside());
    // A window that reports no size maps nothing.
    EXPECT_FALSE(WindowToFrame(l, 10, 10, 0, 0, 1280, 960).inside());
    // A --scale 3 window maps back to frame pixels.
    FrameLayout l3 = LayoutFrame(1920, 1440);
    FramePoint q = WindowToFrame(l3, 1919, 1439, 1920, 1440, 1920, 1440);
    EXPECT_EQ(q.x, 639);
    EXPECT_EQ(q.y, 479);
}
