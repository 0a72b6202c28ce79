// The image table and its drawing calls, driven as game code drives them.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/lifecycle.h"
#include "gfx/display.h"
#include "gfx/image.h"
#include "gfx_session.h"

using namespace quillo;
using quillo::test::InGame;

namespace {

// Fills an image with a pattern that tells every pixel apart.
void pattern(DOB_IMAGE h, uint16_t seed = 1) {
    // Pixel i gets seed + i * 7, cut to 16 bits, so seed 3 gives 3, 10, 17, … along the rows.
    // Later checks can then tell which source pixel landed where.
    uint16_t* p = DOB_ImageGetPixels(h);
    int n = DOB_ImageGetWidth(h) * DOB_ImageGetHeight(h);
    for (int i = 0; i < n; ++i)
        p[i] = static_cast<uint16_t>(seed + i * 7);
}

// Reads row-major with the width as the row stride, which matches the pitch the table reports (a
// 4-wide image has pitch 8 bytes). No bounds check, so x and y must lie inside the image.
uint16_t px(DOB_IMAGE h, int x, int y) {
    return DOB_ImageGetPixels(h)[y * DOB_ImageGetWidth(h) + x];
}

// Snapshots the whole buffer, so a later draw can be compared against the pixels as they were
// before it.
std::vector<uint16_t> pixels(DOB_IMAGE h) {
    const uint16_t* p = DOB_ImageGetPixels(h);
    return std::vector<uint16_t>(p, p + DOB_ImageGetWidth(h) * DOB_ImageGetHeight(h));
}

}  // namespace

TEST(ImageTable, HandlesComeInTableOrder) {
    InGame([] {
        EXPECT_EQ(DOB_ImageCreateEmpty(2, 2), 1);
        EXPECT_EQ(DOB_ImageCreateEmpty(2, 2), 2);
        EXPECT_EQ(DOB_ImageCreateEmpty(2, 2), 3);
        // Deleting a live handle reports 1 and frees its slot.
        EXPECT_EQ(DOB_ImageDelete(2), 1);
        EXPECT_EQ(DOB_ImageIsValid(2), 0);
        // The freed slot 2 is handed out again before the never-used 4.
        EXPECT_EQ(DOB_ImageCreateEmpty(2, 2), 2);
        // 4 .. 49, then the grown block from the top: the 50th is 99.
        for (int i = 4; i <= 49; ++i)
            ASSERT_EQ(DOB_ImageCreateEmpty(2, 2), i);
        // Handles 1..49 fill the first block. The 50th image grows the table and gets 99, and the
        // next gets 98: the new block is handed out from its top downward.
        EXPECT_EQ(DOB_ImageCreateEmpty(2, 2), 99);
        EXPECT_EQ(DOB_ImageCreateEmpty(2, 2), 98);
    });
}

// Handle 7 is bad only because a single image exists. Inside a session, bad handles give -1 from
// getters, nullptr for pixels, 0 from the key setters and draws, and 1 from delete.
TEST(ImageTable, BadHandlesGiveTheirResults) {
    InGame([] {
        DOB_IMAGE live = DOB_ImageCreateEmpty(4, 2);
        for (DOB_IMAGE bad : {0, -1, 7, 1000000}) {
            SCOPED_TRACE(bad);
            EXPECT_EQ(DOB_ImageIsValid(bad), 0);
            EXPECT_EQ(DOB_ImageCheck(bad), -1);
            EXPECT_EQ(DOB_ImageGetWidth(bad), -1);
            EXPECT_EQ(DOB_ImageGetHeight(bad), -1);
            EXPECT_EQ(DOB_ImageGetPitch(bad), -1);
            EXPECT_EQ(DOB_ImageGetPixels(bad), nullptr);
            EXPECT_EQ(DOB_ImageFill(bad, 0), -1);
            EXPECT_EQ(DOB_ImageFillRect(bad, 0, 0, 1, 1, 0), -1);
            EXPECT_EQ(DOB_ImageGetPixel(bad, 0, 0), 0u);
            EXPECT_EQ(DOB_ImageSetColorKey(bad, kRgbMagenta), 0);
            EXPECT_EQ(DOB_ImageClearColorKey(bad), 0);
            EXPECT_EQ(DOB_ImageHasColorKey(bad), -1);
            EXPECT_EQ(DOB_ImageGetColorKey(bad), 0);
            EXPECT_EQ(DOB_ImageDraw(live, 0, 0, bad), 0);
            EXPECT_EQ(DOB_ImageDraw(bad, 0, 0, live), 0);
            EXPECT_EQ(DOB_ImageClone(bad), -1);
            EXPECT_EQ(DOB_ImageCreateScaled(bad, 2, 2), -1);
            // Delete reports 1 even for a handle that names nothing.
            EXPECT_EQ(DOB_ImageDelete(bad), 1);
        }
        EXPECT_EQ(DOB_ImageIsValid(live), 1);
        EXPECT_EQ(DOB_ImageCheck(live), 0);
        EXPECT_EQ(DOB_ImageGetPitch(live), 8);
        // A bad delete changed nothing: the next handle is still 2.
        EXPECT_EQ(DOB_ImageCreateEmpty(2, 2), 2);
    });
}

// With no engine running, every call answers 0 or nullptr. Inside a session, a bad handle gets -1
// instead, so the two cases can be told apart.
TEST(ImageTable, CallsOutsideARunningEngineDoNothing) {
    // Before any session, and after one has torn down.
    auto probe = [] {
        EXPECT_EQ(DOB_ImageCreateEmpty(4, 4), 0);
        EXPECT_EQ(DOB_ImageIsValid(1), 0);
        EXPECT_EQ(DOB_ImageCheck(1), 0);
        EXPECT_EQ(DOB_ImageGetWidth(1), 0);
        EXPECT_EQ(DOB_ImageGetPixels(1), nullptr);
        EXPECT_EQ(DOB_ImageDelete(1), 0);
        EXPECT_EQ(DOB_ImageDraw(1, 0, 0, 1), 0);
        EXPECT_EQ(DOB_ImageGetScreen(), 0);
        EXPECT_EQ(DOB_ImageFill(1, 0), 0);
    };
    probe();
    DOB_IMAGE kept = 0;
    // The handle is taken inside the session; after teardown, the probe below finds it gone.
    InGame([&] { kept = DOB_ImageCreateEmpty(4, 4); });
    EXPECT_EQ(kept, 1);
    probe();
}

TEST(ImageTable, RefusedSizesConsumeNoHandle) {
    InGame([] {
        // Zero or negative sizes are refused with -1. Negative width -3 is refused here, not ended
        // as an odd width, so the sign check wins over the odd-width rule.
        for (auto [w, h] :
             std::vector<std::pair<int, int>>{{0, 4}, {4, 0}, {-2, 4}, {4, -3}, {-3, 2}}) {
            SCOPED_TRACE(testing::Message() << w << " x " << h);
            EXPECT_EQ(DOB_ImageCreateEmpty(w, h), -1);
        }
        // None of the refusals took a slot, so the first real image is still 1.
        EXPECT_EQ(DOB_ImageCreateEmpty(2, 3), 1);
        EXPECT_EQ(DOB_ImageGetWidth(1), 2);
        EXPECT_EQ(DOB_ImageGetHeight(1), 3);
    });
}

TEST(ImageTable, NewImagesAreBlackAndUnkeyed) {
    InGame([] {
        DOB_IMAGE h = DOB_ImageCreateEmpty(6, 3);
        for (uint16_t p : pixels(h))
            ASSERT_EQ(p, 0);
        EXPECT_EQ(DOB_ImageHasColorKey(h), 0);
        // An unkeyed image reports 0xFFFF. A white key reports the same value, so only HasColorKey
        // tells the two apart.
        EXPECT_EQ(DOB_ImageGetColorKey(h), 0xFFFF);
    });
}

TEST(ImageColour, ConversionsAndReadBack) {
    // Input has red in the low byte, green in the middle and blue in the high byte. Red lands in
    // the top five bits and blue in the bottom five.
    EXPECT_EQ(RgbToPixel(0xFF00FF), 0xF81F);
    EXPECT_EQ(RgbToPixel(0xFFFFFF), 0xFFFF);
    EXPECT_EQ(RgbToPixel(0x0000FF), 0xF800);  // red in the low byte
    EXPECT_EQ(RgbToPixel(0xFF0000), 0x001F);
    InGame([] {
        DOB_IMAGE h = DOB_ImageCreateEmpty(4, 2);
        DOB_ImageFillRect(h, 0, 0, 1, 1, 0xFF00FF);
        DOB_ImageFillRect(h, 1, 0, 1, 1, 0xFFFFFF);
        DOB_ImageFillRect(h, 2, 0, 1, 1, 0x123456);
        // Read-back widens each channel by shifting, without filling the low bits. Worked example:
        // 0x123456 has red 0x56, stored as 10 and read back as 0x50; green 0x34 is stored as 13
        // and comes back as 0x34; blue 0x12 comes back as 0x10. That gives 0x103450.
        EXPECT_EQ(DOB_ImageGetPixel(h, 0, 0), 0xF800F8u);
        EXPECT_EQ(DOB_ImageGetPixel(h, 1, 0), 0xF8FCF8u);
        EXPECT_EQ(DOB_ImageGetPixel(h, 2, 0), 0x103450u);
        EXPECT_EQ(DOB_ImageGetPixel(h, 3, 0), 0u);  // black
        // Out-of-range reads give 0, the same as a black pixel.
        for (auto [x, y] : std::vector<std::pair<int, int>>{{4, 0}, {0, 2}, {-1, 0}, {0, -1}})
            EXPECT_EQ(DOB_ImageGetPixel(h, x, y), 0u) << x << "," << y;
    });
}

TEST(ImageColour, ColourKeys) {
    InGame([] {
        DOB_IMAGE h = DOB_ImageCreateEmpty(2, 2);
        EXPECT_EQ(DOB_ImageSetColorKey(h, kRgbMagenta), 1);
        EXPECT_EQ(DOB_ImageHasColorKey(h), 1);
        EXPECT_EQ(DOB_ImageGetColorKey(h), 0xF81F);
        EXPECT_EQ(DOB_ImageClearColorKey(h), 1);
        EXPECT_EQ(DOB_ImageHasColorKey(h), 0);
        EXPECT_EQ(DOB_ImageGetColorKey(h), 0xFFFF);
        // Grey is not one of the measured key colours: its key pixel is 0,
        // so black becomes transparent while grey itself is drawn.
        DOB_ImageSetColorKey(h, 0x808080);
        // The reported key is the converted grey: red 16 shifted to the top bits gives 0x8000,
        // green 32 gives 0x400, and blue 16 gives 0x10. Drawing still treats black as the
        // transparent pixel.
        EXPECT_EQ(DOB_ImageGetColorKey(h), 0x8410);
        DOB_ImageFillRect(h, 0, 0, 1, 2, 0x808080);  // left column grey, right black
        DOB_IMAGE dst = DOB_ImageCreateEmpty(2, 2);
        DOB_ImageFill(dst, 0xFFFFFF);
        DOB_ImageDraw(dst, 0, 0, h);
        // The grey column is drawn. The black column is skipped, so white 0xFFFF stays underneath.
        EXPECT_EQ(px(dst, 0, 0), 0x8410);
        EXPECT_EQ(px(dst, 1, 0), 0xFFFF);
        EXPECT_EQ(px(dst, 1, 1), 0xFFFF);
    });
}

TEST(ImageDraw, KeyedCopySkipsMagenta) {
    InGame([] {
        DOB_IMAGE src = DOB_ImageCreateEmpty(4, 4);
        pattern(src, 3);
        DOB_ImageFillRect(src, 1, 1, 2, 2, kRgbMagenta);
        DOB_ImageSetColorKey(src, kRgbMagenta);
        DOB_IMAGE dst = DOB_ImageCreateEmpty(8, 8);
        pattern(dst, 1000);
        std::vector<uint16_t> before = pixels(dst);
        // Drawing the whole source at (2, 3) returns 1.
        EXPECT_EQ(DOB_ImageDraw(dst, 2, 3, src), 1);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // u and v are the source coordinates that land on destination (x, y). Pixels
                // outside the 4 x 4 footprint must stay as they were.
                int u = x - 2, v = y - 3;
                bool inside = u >= 0 && u < 4 && v >= 0 && v < 4;
                uint16_t expect = before[y * 8 + x];
                if (inside && px(src, u, v) != kPixelMagenta)
                    expect = px(src, u, v);
                ASSERT_EQ(px(dst, x, y), expect) << x << "," << y;
            }
        // Without the key the magenta block is copied too.
        DOB_ImageClearColorKey(src);
        DOB_ImageDraw(dst, 2, 3, src);
        // Destination (3, 4) takes source (1, 1), which lies in the magenta block.
        EXPECT_EQ(px(dst, 3, 4), kPixelMagenta);
    });
}

// One clipping case: where a 20 x 20 source lands on a 640 x 480 image.
struct ClipCase {
    const char* name;
    // x, y is the destination corner and may be negative. sx, sy is the source corner, and w, h is
    // the size, where -1 means up to the source's edges.
    int x, y, sx, sy, w, h;
    // DrawPart's return value. It is 1 even when clipping leaves nothing to copy, and 0 for a
    // negative size other than -1 or a source corner beyond the source.
    int result;
    // The expected copy: destination corner, source corner, size (0 x 0: none).
    int dx, dy, ex, ey, ew, eh;
};

TEST(ImageDraw, ClippingAtEveryEdge) {
    // A trace of "negative corner, both": the span covers destination -10..4 and source -5..9.
    // Clipping the destination to 0 moves the source start to 5, leaving 5 columns. "huge size"
    // clips to the 20 x 20 source without overflowing.
    const ClipCase cases[] = {
        {"whole", 5, 7, 0, 0, -1, -1, 1, 5, 7, 0, 0, 20, 20},
        {"up-left -10,-10", -10, -10, 0, 0, -1, -1, 1, 0, 0, 10, 10, 10, 10},
        {"right edge 630", 630, 0, 0, 0, -1, -1, 1, 630, 0, 0, 0, 10, 20},
        {"bottom edge 470", 0, 470, 0, 0, -1, -1, 1, 0, 470, 0, 0, 20, 10},
        {"x 640", 640, 0, 0, 0, -1, -1, 1, 0, 0, 0, 0, 0, 0},
        {"x 641", 641, 0, 0, 0, -1, -1, 1, 0, 0, 0, 0, 0, 0},
        {"y 481", 0, 481, 0, 0, -1, -1, 1, 0, 0, 0, 0, 0, 0},
        {"far left", -30, 0, 0, 0, -1, -1, 1, 0, 0, 0, 0, 0, 0},
        {"width 0", 0, 0, 0, 0, 0, 5, 1, 0, 0, 0, 0, 0, 0},
        {"width -2", 0, 0, 0, 0, -2, 5, 0, 0, 0, 0, 0, 0, 0},
        {"height -5", 0, 0, 0, 0, 5, -5, 0, 0, 0, 0, 0, 0, 0},
        {"part", 100, 50, 4, 6, 8, 5, 1, 100, 50, 4, 6, 8, 5},
        {"part to edges", 100, 50, 4, 6, -1, -1, 1, 100, 50, 4, 6, 16, 14},
        {"part past source", 100, 50, 15, 15, 10, 10, 1, 100, 50, 15, 15, 5, 5},
        {"source corner beyond", 0, 0, 25, 0, -1, -1, 0, 0, 0, 0, 0, 0, 0},
        {"negative source corner", 10, 10, -5, 0, 10, 10, 1, 0, 0, 0, 0, 0, 0},
        {"negative corner, both", -10, 0, -5, 0, 15, 10, 1, 0, 0, 5, 0, 5, 10},
        {"huge size", 600, 400, 0, 0, 2147483647, 2147483647, 1, 600, 400, 0, 0, 20, 20},
        {"huge corner", -2147483647, 0, 0, 0, -1, -1, 1, 0, 0, 0, 0, 0, 0},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs in its own session, so nothing from one case leaks into the next.
        InGame([&] {
            DOB_IMAGE dst = DOB_ImageCreateEmpty(640, 480);
            DOB_IMAGE src = DOB_ImageCreateEmpty(20, 20);
            pattern(dst, 1);
            pattern(src, 50000);
            std::vector<uint16_t> before = pixels(dst);
            EXPECT_EQ(DOB_ImageDrawPart(dst, c.x, c.y, src, c.sx, c.sy, c.w, c.h), c.result);
            std::vector<uint16_t> expect = before;
            // The expected image is the snapshot with the expected source block pasted in. A 0 x 0
            // expectation leaves it untouched.
            for (int v = 0; v < c.eh; ++v)
                for (int u = 0; u < c.ew; ++u)
                    expect[(c.dy + v) * 640 + c.dx + u] = px(src, c.ex + u, c.ey + v);
            EXPECT_EQ(pixels(dst), expect);
        });
    }
}

TEST(ImageDraw, CopyWithinOneImageIsAsIfAtOnce) {
    InGame([] {
        DOB_IMAGE h = DOB_ImageCreateEmpty(16, 4);
        pattern(h, 9);
        std::vector<uint16_t> before = pixels(h);
        // The destination, shifted by (2, 1), overlaps its own source. The checks compare against
        // the pixels from before the call, so every source pixel must be read as it was before any
        // write.
        DOB_ImageDrawPart(h, 2, 1, h, 0, 0, 10, 3);
        for (int v = 0; v < 3; ++v)
            for (int u = 0; u < 10; ++u)
                ASSERT_EQ(px(h, 2 + u, 1 + v), before[v * 16 + u]) << u << "," << v;
    });
}

TEST(ImageFillRect, ClipsToTheImage) {
    struct Case {
        int x, y, w, h, result, ex, ey, ew, eh;
    };
    // Unlike DrawPart, FillRect returns 1 only when some pixel is filled. For example, {28, 18,
    // 10, 10} keeps a 2 x 2 corner. {-2147483647, -5, 2147483647, 10} ends at x = 0, so nothing is
    // filled.
    const Case cases[] = {
        {-5, -5, 10, 10, 1, 0, 0, 5, 5},
        {2, 1, 3, 2, 1, 2, 1, 3, 2},
        {30, 0, 10, 10, 0, 0, 0, 0, 0},
        {28, 18, 10, 10, 1, 28, 18, 2, 2},
        {0, 0, 0, 5, 0, 0, 0, 0, 0},
        {0, 0, -3, 5, 0, 0, 0, 0, 0},
        {-40, 0, 10, 10, 0, 0, 0, 0, 0},
        {-2147483647, -5, 2147483647, 10, 0, 0, 0, 0, 0},
        {1, 1, 2147483647, 2147483647, 1, 1, 1, 29, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        InGame([&] {
            DOB_IMAGE h = DOB_ImageCreateEmpty(30, 20);
            EXPECT_EQ(DOB_ImageFillRect(h, c.x, c.y, c.w, c.h, 0xFFFFFF), c.result);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 30; ++x) {
                    bool in = x >= c.ex && x < c.ex + c.ew && y >= c.ey && y < c.ey + c.eh;
                    // The white fill is stored as 0xFFFF; the rest of the image stays black.
                    ASSERT_EQ(px(h, x, y), in ? 0xFFFF : 0) << x << "," << y;
                }
        });
    }
}

TEST(ImageBits, PointerCopiesFindTheirImages) {
    InGame([] {
        DOB_IMAGE a = DOB_ImageCreateEmpty(8, 6);
        DOB_IMAGE b = DOB_ImageCreateEmpty(10, 10);
        pattern(a, 77);
        DOB_ImageFillRect(a, 3, 2, 1, 1, kRgbMagenta);
        DOB_ImageSetColorKey(a, 0xFFFFFF);  // a white key that must come back
        // The bits calls take raw pointers with pitches in bytes, so a (8 wide) has pitch 16 and b
        // (10 wide) has pitch 20.
        uint16_t* pa = DOB_ImageGetPixels(a);
        uint16_t* pb = DOB_ImageGetPixels(b);

        // Keyed with magenta: (3, 2) of a is skipped.
        DOB_ImageDrawBits(pa + 2 * 8 + 2, 16, pb + 5 * 10 + 1, 20, 3, 2, kPixelMagenta, 0);
        // The copy starts at a(2, 2) and goes to b(1, 5), 3 x 2. b(2, 5) would come from a(3, 2),
        // the magenta pixel, so it stays 0.
        EXPECT_EQ(px(b, 1, 5), px(a, 2, 2));
        EXPECT_EQ(px(b, 2, 5), 0);
        EXPECT_EQ(px(b, 3, 6), px(a, 4, 3));
        // The key passed to DrawBits left a's stored white key alone. That key reads back as
        // 0xFFFF, with HasColorKey still 1.
        EXPECT_EQ(DOB_ImageGetColorKey(a), 0xFFFF);
        EXPECT_EQ(DOB_ImageHasColorKey(a), 1);

        // Opaque: the magenta pixel is copied.
        DOB_ImageCopyBits(pa + 2 * 8 + 2, 16, pb + 5 * 10 + 1, 20, 3, 2);
        EXPECT_EQ(px(b, 2, 5), kPixelMagenta);
        EXPECT_EQ(DOB_ImageHasColorKey(a), 1);

        // Wrong pitches, pointers outside every image, zero sizes: nothing.
        std::vector<uint16_t> before = pixels(b);
        uint16_t stray[64] = {};
        // A pitch of 18 does not match a's 16.
        DOB_ImageCopyBits(pa, 18, pb, 20, 3, 2);
        // A pitch of 22 does not match b's 20.
        DOB_ImageCopyBits(pa, 16, pb, 22, 3, 2);
        DOB_ImageCopyBits(stray, 16, pb, 20, 3, 2);
        DOB_ImageCopyBits(pa, 16, stray, 20, 3, 2);
        DOB_ImageCopyBits(nullptr, 16, pb, 20, 3, 2);
        DOB_ImageCopyBits(pa, 16, pb, 20, 0, 2);
        // a holds 6 * 8 = 48 pixels, so pa + 48 lies outside it.
        DOB_ImageCopyBits(pa + 48, 16, pb, 20, 3, 2);  // one past the end of a
        EXPECT_EQ(pixels(b), before);
        EXPECT_EQ(stray[0], 0);
    });
}

TEST(ImageCopies, CloneAndScaled) {
    InGame([] {
        DOB_IMAGE src = DOB_ImageCreateEmpty(4, 2);
        pattern(src, 5);
        DOB_ImageFillRect(src, 0, 0, 1, 1, kRgbMagenta);
        DOB_ImageSetColorKey(src, kRgbMagenta);
        // The clone takes the pixels and the key, and leaves the source unchanged.
        DOB_IMAGE c = DOB_ImageClone(src);
        EXPECT_EQ(pixels(c), pixels(src));  // the key-coloured pixel too
        EXPECT_EQ(DOB_ImageGetColorKey(c), 0xF81F);
        EXPECT_EQ(DOB_ImageGetColorKey(src), 0xF81F);

        DOB_IMAGE big = DOB_ImageCreateScaled(src, 8, 6);
        ASSERT_GT(big, 0);
        EXPECT_EQ(DOB_ImageGetColorKey(big), 0xF81F);
        // Each target pixel is expected from source (x * 4 / 8, y * 2 / 6), rounded down. In the 2
        // x 1 image below, x = 1 reads source x = 2.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(px(big, x, y), px(src, x / 2, y / 3)) << x << "," << y;
        DOB_IMAGE small = DOB_ImageCreateScaled(src, 2, 1);
        EXPECT_EQ(px(small, 0, 0), px(src, 0, 0));
        EXPECT_EQ(px(small, 1, 0), px(src, 2, 0));
        EXPECT_EQ(DOB_ImageCreateScaled(src, 0, 4), -1);

        // An unkeyed image clones unkeyed.
        DOB_IMAGE plain = DOB_ImageCreateEmpty(2, 2);
        EXPECT_EQ(DOB_ImageHasColorKey(DOB_ImageClone(plain)), 0);
    });
}

TEST(ImageScreen, RegisteredOnceAndKeptAcrossModeSwitches) {
    HeadlessSession s;
    // After the first present, the window switches display mode.
    s.onPresent([&](int frame) {
        if (frame == 1)
            s.toggleDisplayMode();
    });
    std::vector<uint16_t> seen;
    s.run([&] {
        DOB_IMAGE first = DOB_ImageCreateEmpty(4, 2);
        // The screen is registered on the first request and takes the next handle, 2. Its pixels
        // are the display's own buffer.
        DOB_IMAGE screen = DOB_ImageGetScreen();
        EXPECT_EQ(first, 1);
        EXPECT_EQ(screen, 2);
        EXPECT_EQ(DOB_ImageGetScreen(), screen);
        EXPECT_EQ(DOB_ImageGetWidth(screen), 640);
        EXPECT_EQ(DOB_ImageGetHeight(screen), 480);
        EXPECT_EQ(DOB_ImageGetPixels(screen), DisplayScreenPixels());
        DOB_ImageFill(first, 0xFF00FF);
        DOB_ImageSetColorKey(first, kRgbMagenta);
        DOB_ImageFill(screen, 0x0000FF);
        DOB_ImageSetColorKey(screen, 0xFFFFFF);
        DOB_PresentStart();
        DOB_ScreenUpdate();  // frame 1: the window switches mode after it
        DOB_ScreenUpdate();
        // The mode switch kept the handle, the pointer, the contents and both keys.
        EXPECT_EQ(DOB_ImageGetScreen(), screen);
        EXPECT_EQ(DOB_ImageGetPixels(screen), DisplayScreenPixels());
        EXPECT_EQ(px(screen, 10, 10), 0xF800);
        EXPECT_EQ(px(first, 1, 1), 0xF81F);
        EXPECT_EQ(DOB_ImageGetColorKey(first), 0xF81F);
        EXPECT_EQ(DOB_ImageHasColorKey(screen), 1);  // the screen's own key survives too
        // first is all magenta and keyed, so the screen keeps the red fill, stored as 0xF800.
        DOB_ImageDraw(screen, 0, 0, first);          // still keyed: nothing drawn
        EXPECT_EQ(px(screen, 0, 0), 0xF800);
        // Deleting the screen's handle frees the slot; asking again registers it anew.
        DOB_ImageDelete(screen);
        EXPECT_EQ(DOB_ImageIsValid(screen), 0);
        // Asking again registers the screen into the freed slot, 2.
        EXPECT_EQ(DOB_ImageGetScreen(), screen);
        EXPECT_EQ(DOB_ImageGetPixels(screen), DisplayScreenPixels());
        DOB_ScreenUpdate();
    });
    // One toggle leaves the display not windowed, and the last presented frame shows the red fill.
    EXPECT_FALSE(s.backend().windowed());
    ASSERT_EQ(s.lastFrame().size(), 640u * 480u);
    EXPECT_EQ(s.lastFrame()[0], 0xF800);
}

TEST(ImageTable, TeardownFreesEveryImage) {
    DOB_IMAGE last = 0;
    InGame([&] {
        for (int i = 0; i < 60; ++i)
            last = DOB_ImageCreateEmpty(64, 64);
    });
    // 49 handles in the first block, then 99 down to 89, makes 60 creates.
    EXPECT_EQ(last, 89);
    // A new run starts from a fresh table.
    InGame([] { EXPECT_EQ(DOB_ImageCreateEmpty(2, 2), 1); });
}

TEST(ImageTable, RestoreAllKeepsHandlesPixelsAndKeys) {
    InGame([] {
        DOB_IMAGE a = DOB_ImageCreateEmpty(6, 4);
        DOB_IMAGE b = DOB_ImageCreateEmpty(4, 4);
        pattern(a, 11);
        DOB_ImageSetColorKey(a, kRgbMagenta);
        DOB_ImageSetColorKey(b, 0x808080);
        std::vector<uint16_t> before = pixels(a);
        uint16_t* pa = DOB_ImageGetPixels(a);
        // RestoreAll returns 0 and keeps each image's pointer, contents and key. b's grey key
        // still reads 0x8410.
        EXPECT_EQ(DOB_ImageRestoreAll(), 0);
        EXPECT_EQ(DOB_ImageGetPixels(a), pa);
        EXPECT_EQ(pixels(a), before);
        EXPECT_EQ(DOB_ImageGetColorKey(a), 0xF81F);
        EXPECT_EQ(DOB_ImageGetColorKey(b), 0x8410);
    });
}

// --- the fatal sizes ---

class ImageFatal : public testing::Test {
  protected:
    // "threadsafe" makes each death test re-run the binary in the child. Sessions start a window
    // thread, so this matters.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    // If creation returns, the child prints "survived" and exits with 3. So status 3 means the
    // size was accepted, and status 1 with the message means it was refused.
    static void Create(int w, int h) {
        HeadlessSession s;
        s.run([&] { DOB_ImageCreateEmpty(w, h); });
        std::fprintf(stderr, "survived\n");
        std::exit(3);
    }
};

// A picture the image rules refuse ends the process with one line on stderr
// that says why, and a status that is not success.
TEST_F(ImageFatal, RefusedSizesEndWithALineAndAFailureStatus) {
    EXPECT_EXIT(Create(3, 2), testing::ExitedWithCode(1),
                "^quillo: a picture of 3 x 2 pixels has an odd width; the game ends\n$");
    // 2048 x 2560 pixels at 2 bytes each is 10,485,760 bytes, which is 0xA00000. One more row goes
    // over the limit.
    EXPECT_EXIT(Create(2048, 2561), testing::ExitedWithCode(1),
                "^quillo: a picture of 2048 x 2561 pixels is larger than an image may be "
                "\\(0xA00000 bytes\\); the game ends\n$");
    // 65536 * 65536 wraps to 0 in 32 bits, yet the size must still be refused.
    EXPECT_EXIT(Create(65536, 65536), testing::ExitedWithCode(1),  // 32-bit overflow
                "^quillo: a picture of 65536 x 65536 pixels is larger than");
}

TEST_F(ImageFatal, LargestBufferIsAllowed) {
    EXPECT_EXIT(Create(2048, 2560), testing::ExitedWithCode(3), "survived");
    // Only the width must be even; a height of 3 is accepted.
    EXPECT_EXIT(Create(2, 3), testing::ExitedWithCode(3), "survived");
}

// The window thread repaints and switches the display mode while the game
// thread blits whole frames into the screen image: every frame the window
// shows is one whole picture, never half of one.
TEST(ImageScreen, PaintsNeverShowAHalfCopiedFrame) {
    // Every blit covers the whole screen with one colour, red or green. So a frame holding two
    // values means a paint ran in the middle of a copy.
    HeadlessSession s;
    std::atomic<int> checked{0};
    std::atomic<int> torn{0};
    std::atomic<bool> done{false};
    s.onIdle([&] {
        // Once the game loop has ended, idle calls stop checking and forcing repaints.
        if (done)
            return;
        const std::vector<uint16_t>& f = s.lastFrame();
        if (!f.empty()) {
            for (uint16_t p : f)
                if (p != f[0]) {
                    ++torn;
                    break;
                }
            ++checked;
        }
        // A forced Paint makes the window repaint while the game thread is still blitting. Every
        // sixteenth check also switches the display mode.
        s.core().inject({Msg::Paint, 0, 0});
        if (checked % 16 == 5)
            s.toggleDisplayMode();
    });
    s.run([&] {
        DOB_IMAGE screen = DOB_ImageGetScreen();
        DOB_IMAGE a = DOB_ImageCreateEmpty(640, 480);
        DOB_IMAGE b = DOB_ImageCreateEmpty(640, 480);
        DOB_ImageFill(a, 0x0000FF);
        DOB_ImageFill(b, 0x00FF00);
        // b is all green, so the keyed path copies every pixel and still fills the screen.
        DOB_ImageSetColorKey(b, kRgbMagenta);  // the keyed path too
        // The loop ends after 60 checked frames, or after 200000 draws if the window falls behind.
        for (int i = 0; i < 200000 && checked < 60; ++i)
            DOB_ImageDraw(screen, 0, 0, (i & 1) ? a : b);
        done = true;
    });
    // At least one checked frame is needed, or the zero torn count proves nothing.
    EXPECT_GE(checked.load(), 1);
    EXPECT_EQ(torn.load(), 0);
}
