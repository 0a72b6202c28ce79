// Transformed copies, trimmed sprites, blending and the fade to black.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/lifecycle.h"
#include "gfx/image.h"
#include "gfx/transform.h"
#include "gfx_session.h"

using namespace quillo;
using quillo::test::InGame;

namespace {

// Copies all width × height 16-bit pixels of the image into a vector, so tests compare whole
// images by value rather than through the live buffer.
std::vector<uint16_t> pixels(DOB_IMAGE h) {
    const uint16_t* p = DOB_ImageGetPixels(h);
    return std::vector<uint16_t>(p, p + DOB_ImageGetWidth(h) * DOB_ImageGetHeight(h));
}

// Builds a one-row image as wide as the list and writes the raw 16-bit values straight into its
// pixel buffer, so tests can state exact stored pixels.
DOB_IMAGE row(std::vector<uint16_t> px) {
    DOB_IMAGE h = DOB_ImageCreateEmpty(static_cast<int>(px.size()), 1);
    std::copy(px.begin(), px.end(), DOB_ImageGetPixels(h));
    return h;
}

}  // namespace

TEST(Transform, CopyMirrorAndOthers) {
    InGame([] {
        DOB_IMAGE src = row({1, 2, 3, 4});
        // Transform 0 is a plain copy and transform 1 mirrors left to right, so {1, 2, 3, 4} comes
        // back as {4, 3, 2, 1}.
        EXPECT_EQ(pixels(DOB_ImageCreate(src, 0)), (std::vector<uint16_t>{1, 2, 3, 4}));
        EXPECT_EQ(pixels(DOB_ImageCreate(src, 1)), (std::vector<uint16_t>{4, 3, 2, 1}));
        // Any other transform value, negative or large, still gives an image of the source's size,
        // but all zero and without a colour key.
        for (int t : {2, -1, 99}) {
            DOB_IMAGE blank = DOB_ImageCreate(src, t);
            EXPECT_EQ(pixels(blank), (std::vector<uint16_t>{0, 0, 0, 0})) << t;
            EXPECT_EQ(DOB_ImageHasColorKey(blank), 0);
        }
        // A positive handle that was never created makes the call return -1, whereas zero or
        // negative handles throw, as the next test shows.
        EXPECT_EQ(DOB_ImageCreate(77, 0), -1);  // positive but not live
    });
}

TEST(Transform, KeyedSpriteCopiesAreKeyedAndDrawAlike) {
    InGame([] {
        DOB_IMAGE sprite =
            row({kPixelMagenta, 0x1111, kPixelMagenta, 0x2222, 0x3333, kPixelMagenta});
        // The key is given as 24-bit RGB but read back in 5-6-5 form, 0xF81F, which both copies
        // must carry.
        DOB_ImageSetColorKey(sprite, kRgbMagenta);
        DOB_IMAGE copy = DOB_ImageCreate(sprite, 0);
        DOB_IMAGE mirror = DOB_ImageCreate(sprite, 1);
        EXPECT_EQ(pixels(copy), pixels(sprite));
        EXPECT_EQ(DOB_ImageGetColorKey(copy), 0xF81F);
        EXPECT_EQ(pixels(mirror), (std::vector<uint16_t>{kPixelMagenta, 0x3333, 0x2222,
                                                         kPixelMagenta, 0x1111, kPixelMagenta}));
        EXPECT_EQ(DOB_ImageGetColorKey(mirror), 0xF81F);
        DOB_IMAGE bg1 = row({9, 9, 9, 9, 9, 9});
        DOB_IMAGE bg2 = row({9, 9, 9, 9, 9, 9});
        // Drawing skips key pixels, so the background's 9 stays where magenta was; an identical
        // result from the copy shows that its key came along.
        DOB_ImageDraw(bg1, 0, 0, sprite);
        DOB_ImageDraw(bg2, 0, 0, copy);
        EXPECT_EQ(pixels(bg1), pixels(bg2));
        EXPECT_EQ(pixels(bg1), (std::vector<uint16_t>{9, 0x1111, 9, 0x2222, 0x3333, 9}));
    });
}

TEST(Transform, ZeroOrNegativeSourceThrowsThePreconditionText) {
    InGame([] {
        // Both the transform call and the v_image constructor refuse zero and negative handles
        // with a TextException whose text is the function's signature, a newline and the failed
        // condition.
        for (DOB_IMAGE bad : {0, -3}) {
            try {
                DOB_ImageCreate(bad, 0);
                ADD_FAILURE() << "no throw";
            } catch (const TextException& e) {
                EXPECT_EQ(
                    e.text,
                    "DOB_IMAGE DOB_ImageCreate(DOB_IMAGE src_id, IMAGE_TRANSFORM imgTransform)\n"
                    "n_img<=0");
            }
            try {
                v_image v(bad, 10, 10, 0, 0);
                ADD_FAILURE() << "no throw";
            } catch (const TextException& e) {
                EXPECT_EQ(e.text,
                          "v_image::v_image(DOB_IMAGE n_img, n_wight, n_height, n_xpos, n_ypos)\n"
                          "n_img<=0");
            }
        }
    });
}

TEST(Sprite, TrimsALevelLayerToItsBox) {
    InGame([] {
        // A wide level layer that is all key colour except one 200 × 60 green block at (100, 200).
        DOB_IMAGE layer = DOB_ImageCreateEmpty(3840, 480);
        DOB_ImageFill(layer, kRgbMagenta);
        DOB_ImageFillRect(layer, 100, 200, 200, 60, 0x00FF00);
        DOB_ImageFillRect(layer, 100, 200, 1, 1, 0x000000);  // black is visible
        DOB_ImageSetColorKey(layer, kRgbMagenta);
        // The constructor trims to the box of non-key pixels: width and height keep the arguments,
        // x and y move to the box's corner, and image holds only the box.
        v_image v(layer, 3840, 480, 0, 0);
        EXPECT_EQ(v.width, 3840);
        EXPECT_EQ(v.height, 480);
        EXPECT_EQ(v.x, 100);
        EXPECT_EQ(v.y, 200);
        ASSERT_GT(v.image, 0);
        EXPECT_EQ(DOB_ImageGetWidth(v.image), 200);
        EXPECT_EQ(DOB_ImageGetHeight(v.image), 60);
        EXPECT_EQ(DOB_ImageGetColorKey(v.image), 0xF81F);
        EXPECT_EQ(DOB_ImageGetPixel(v.image, 0, 0), 0u);
        // Pure green is stored with 6-bit green 63 and reads back shifted up as 0xFC, hence
        // 0x00FC00 rather than 0x00FF00.
        EXPECT_EQ(DOB_ImageGetPixel(v.image, 199, 59), 0x00FC00u);
        EXPECT_EQ(DOB_ImageIsValid(layer), 1);  // the source is left alone

        // Built twice: -1 and nothing changes.
        DOB_IMAGE other = DOB_ImageCreateEmpty(8, 8);
        DOB_IMAGE held = v.image;
        // A second Build on an already built v_image returns -1 and leaves its image, position and
        // size as they were.
        EXPECT_EQ(v.Build(other, 1, 2, 3, 4), -1);
        EXPECT_EQ(v.image, held);
        EXPECT_EQ(v.x, 100);
        EXPECT_EQ(v.width, 3840);
    });
}

TEST(Sprite, AllMagentaOffsetsAndOddBoxes) {
    InGame([] {
        // An image that is all key colour has no box, yet still gets a 2 × 2 image of key pixels
        // at the given position.
        DOB_IMAGE empty = DOB_ImageCreateEmpty(64, 32);
        DOB_ImageFill(empty, kRgbMagenta);
        v_image none(empty, 64, 32, 0, 0);
        EXPECT_EQ(none.x, 0);
        EXPECT_EQ(none.y, 0);
        EXPECT_EQ(DOB_ImageGetWidth(none.image), 2);
        EXPECT_EQ(DOB_ImageGetHeight(none.image), 2);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(DOB_ImageGetPixels(none.image)[i], kPixelMagenta);

        // A 5-wide box keeps 4 columns; its rightmost one is dropped.
        DOB_IMAGE odd = DOB_ImageCreateEmpty(16, 8);
        DOB_ImageFill(odd, kRgbMagenta);
        for (int x = 3; x < 8; ++x)
            DOB_ImageFillRect(odd, x, 2 + (x & 1), 1, 1, static_cast<uint32_t>(0x10 * x));
        v_image v;
        // Build's last two arguments offset the box: x 3 + 1000 = 1003 and y 2 − 5 = −3.
        EXPECT_EQ(v.Build(odd, 16, 8, 1000, -5), 0);
        EXPECT_EQ(v.x, 1003);
        EXPECT_EQ(v.y, -3);
        EXPECT_EQ(DOB_ImageGetWidth(v.image), 4);
        EXPECT_EQ(DOB_ImageGetHeight(v.image), 2);
        // Odd columns sit one row lower: (3, 3) is the box's (0, 1), (4, 2) its (1, 0).
        EXPECT_EQ(DOB_ImageGetPixel(v.image, 0, 1), 0x30u);
        EXPECT_EQ(DOB_ImageGetPixel(v.image, 1, 0), 0x40u);
        // Box column 3 is source x 6, which is even and so on row 2, holding 0x60; source x 7
        // falls in the dropped column.
        EXPECT_EQ(DOB_ImageGetPixel(v.image, 3, 0), 0x60u);
        // Box (0, 0) is source (3, 2), which is still key colour; magenta's 5-bit red and blue
        // read back as 0xF8 each.
        EXPECT_EQ(DOB_ImageGetPixel(v.image, 0, 0), 0xF800F8u);
    });
}

TEST(BlendRect, ValuesOddWidthsAndFactors) {
    InGame([] {
        uint16_t px[12];
        auto reset = [&] { std::fill(std::begin(px), std::end(px), uint16_t(0xFFFF)); };
        reset();
        // The arguments are buffer, x, y, width, height, row stride in pixels, factor and target
        // colour; factor 256 gives the target outright and factor 0 leaves the pixel.
        DOB_ImageBlendRect(px, 0, 0, 12, 1, 12, 256, 0);
        EXPECT_EQ(px[0], 0);
        EXPECT_EQ(px[11], 0);
        reset();
        DOB_ImageBlendRect(px, 0, 0, 12, 1, 12, 0, 0);
        EXPECT_EQ(px[5], 0xFFFF);

        // Blending full red toward black, a factor of 20 takes it down to 28 while a factor of 10
        // only takes it to 30.
        uint16_t red[2] = {31 << 11, 31 << 11};
        DOB_ImageBlendRect(red, 0, 0, 1, 1, 2, 20, 0);
        DOB_ImageBlendRect(red, 1, 0, 1, 1, 2, 10, 0);
        EXPECT_EQ(red[0], 28 << 11);
        EXPECT_EQ(red[1], 30 << 11);

        // A 5-wide blend inside a 7 x 3 buffer changes each of its pixels once
        // and nothing around it.
        uint16_t grid[21];
        std::fill(std::begin(grid), std::end(grid), uint16_t(31 << 11));
        // A rectangle at (1, 1), 5 wide, in a 7-pixel stride covers indexes 8 to 12.
        DOB_ImageBlendRect(grid, 1, 1, 5, 1, 7, 20, 0);
        for (int i = 0; i < 21; ++i) {
            bool in = i >= 8 && i <= 12;
            EXPECT_EQ(grid[i], in ? 28 << 11 : 31 << 11) << i;
        }
        // Factors beyond 0..256 are held to that range.
        uint16_t over[2] = {0x1234, 0xFFFF};
        // A factor of 1000 acts as 256, so both pixels become the target 0x0841; −7 then acts as 0
        // and changes nothing.
        DOB_ImageBlendRect(over, 0, 0, 2, 1, 2, 1000, 0x0841);
        EXPECT_EQ(over[0], 0x0841);
        EXPECT_EQ(over[1], 0x0841);
        DOB_ImageBlendRect(over, 0, 0, 2, 1, 2, -7, 0);
        EXPECT_EQ(over[0], 0x0841);
    });
}

TEST(FadeOut, BlendsPresentsAndSleepsEachStep) {
    HeadlessSession s;
    std::vector<uint16_t> firstPixels;
    // Each present records the first pixel of the frame shown, giving one sample per fade step.
    s.onPresent([&](int) { firstPixels.push_back(s.lastFrame()[0]); });
    uint32_t took = 0;
    s.run([&] {
        DOB_PresentStart();
        DOB_IMAGE screen = DOB_ImageGetScreen();
        DOB_ImageFill(screen, 0xFFFFFF);
        uint32_t t0 = DOB_TimeGet();
        EXPECT_EQ(DOB_ImageFadeOut(screen, 25, 10, 50), 0);
        took = DOB_TimeGet() - t0;
    });
    ASSERT_EQ(firstPixels.size(), 25u);
    // The session's clock advances 50 ms for each of the 25 steps, so the fade takes 1250 ms.
    EXPECT_EQ(took, 25u * 50u);
    // Each step darkens further; red 31 goes 31 -> 30 on the first one.
    EXPECT_EQ(firstPixels[0] >> 11, 30);
    for (size_t i = 1; i < firstPixels.size(); ++i)
        EXPECT_LE(firstPixels[i] >> 11, firstPixels[i - 1] >> 11);
    EXPECT_LT(firstPixels.back() >> 11, 31);
}
