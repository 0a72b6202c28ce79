// Keyed images drawn again and again: every way the pixels or the key change
// between draws shows in the next draw, clipped or not (nothing the draw
// keeps from one draw to the next may go stale).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "gfx/blit.h"
#include "gfx/image.h"
#include "gfx/image_surface.h"
#include "gfx/transform.h"
#include "gfx_session.h"

using namespace quillo;
using quillo::test::InGame;

namespace {

constexpr int kSpriteW = 24, kSpriteH = 12;  // the sprite
constexpr int kCanvasW = 40, kCanvasH = 20;  // the canvas it is drawn on

// The sprite's pixels as they are, read without counting as a write.
std::vector<uint16_t> peek(DOB_IMAGE h) {
    const CImageSurface* s = ImageSurface(h);
    return std::vector<uint16_t>(s->pixels(), s->pixels() + s->width() * s->height());
}

// Draws the sprite at (x, y) on a patterned canvas and checks every canvas
// pixel against the per-pixel keyed copy of the sprite as it now is.
void drawAndCheck(DOB_IMAGE canvas, DOB_IMAGE sprite, int x, int y) {
    uint16_t* c = DOB_ImageGetPixels(canvas);
    for (int i = 0; i < kCanvasW * kCanvasH; ++i)
        c[i] = static_cast<uint16_t>(0x2000 + i);
    std::vector<uint16_t> want = peek(canvas);
    const std::vector<uint16_t> src = peek(sprite);
    const uint16_t key = static_cast<uint16_t>(DOB_ImageGetColorKey(sprite));
    const int l = x < 0 ? -x : 0, t = y < 0 ? -y : 0;
    const int w = std::min(kSpriteW - l, kCanvasW - std::max(x, 0)),
              h = std::min(kSpriteH - t, kCanvasH - std::max(y, 0));
    blit::CopyRectKeyedReference(src.data() + t * kSpriteW + l, kSpriteW,
                                 want.data() + std::max(y, 0) * kCanvasW + std::max(x, 0), kCanvasW,
                                 w, h, key);
    DOB_ImageDraw(canvas, x, y, sprite);
    ASSERT_EQ(peek(canvas), want) << "at " << x << "," << y;
}

// A ring of colour on magenta, with a black stripe.
void paint(DOB_IMAGE sprite) {
    uint16_t* p = DOB_ImageGetPixels(sprite);
    for (int y = 0; y < kSpriteH; ++y)
        for (int x = 0; x < kSpriteW; ++x) {
            const int dx = 2 * x - kSpriteW, dy = 2 * (2 * y - kSpriteH);
            const int r = dx * dx + dy * dy;
            p[y * kSpriteW + x] = r > 120 && r < 500 ? static_cast<uint16_t>(0x1000 + 37 * x + y)
                                  : x == 5           ? 0x0000
                                                     : kPixelMagenta;
        }
}

struct Change {
    const char* name;
    std::function<void(DOB_IMAGE sprite, DOB_IMAGE other, DOB_IMAGE canvas)> apply;
};

const Change kChanges[] = {
    {"fill", [](DOB_IMAGE s, DOB_IMAGE, DOB_IMAGE) { DOB_ImageFill(s, 0x00FF00); }},
    {"fill rect",
     [](DOB_IMAGE s, DOB_IMAGE, DOB_IMAGE) { DOB_ImageFillRect(s, 3, 2, 6, 5, 0xFF00FF); }},
    {"drawn into", [](DOB_IMAGE s, DOB_IMAGE o, DOB_IMAGE) { DOB_ImageDraw(s, 7, 3, o); }},
    {"drawn into itself",
     [](DOB_IMAGE s, DOB_IMAGE, DOB_IMAGE) { DOB_ImageDrawPart(s, 2, 1, s, 8, 0, 9, 6); }},
    {"written through its pointer",
     [](DOB_IMAGE s, DOB_IMAGE, DOB_IMAGE) {
         uint16_t* p = DOB_ImageGetPixels(s);
         p[0] = 0x1234;
         p[kSpriteW * 6 + 12] = kPixelMagenta;
     }},
    {"copied into by pointer",
     [](DOB_IMAGE s, DOB_IMAGE o, DOB_IMAGE) {
         DOB_ImageCopyBits(DOB_ImageGetPixels(o), DOB_ImageGetPitch(o),
                           DOB_ImageGetPixels(s) + kSpriteW + 2, kSpriteW * 2, 6, 4);
     }},
    {"blended",
     [](DOB_IMAGE s, DOB_IMAGE, DOB_IMAGE) {
         DOB_ImageBlendRect(DOB_ImageGetPixels(s), 0, 0, kSpriteW, kSpriteH, kSpriteW, 100, 0);
     }},
    {"keyed with black",
     [](DOB_IMAGE s, DOB_IMAGE, DOB_IMAGE) { DOB_ImageSetColorKey(s, 0x000000); }},
    {"keyed with black and back",
     [](DOB_IMAGE s, DOB_IMAGE, DOB_IMAGE c) {
         DOB_ImageSetColorKey(s, 0x000000);
         DOB_ImageDraw(c, 0, 0, s);
         DOB_ImageDraw(c, 0, 0, s);
         DOB_ImageDraw(c, 0, 0, s);
         DOB_ImageSetColorKey(s, kRgbMagenta);
     }},
};

}  // namespace

TEST(ImageRuns, EveryChangeShowsInTheNextDraws) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        InGame([&] {
            DOB_IMAGE canvas = DOB_ImageCreateEmpty(kCanvasW, kCanvasH);
            DOB_IMAGE sprite = DOB_ImageCreateEmpty(kSpriteW, kSpriteH);
            DOB_IMAGE other = DOB_ImageCreateEmpty(8, 6);
            DOB_ImageFill(other, 0x336699);
            paint(sprite);
            DOB_ImageSetColorKey(sprite, kRgbMagenta);
            // Drawn several times before the change.
            for (int i = 0; i < 3; ++i)
                drawAndCheck(canvas, sprite, 5, 4);
            change.apply(sprite, other, canvas);
            for (int i = 0; i < 3; ++i) {
                drawAndCheck(canvas, sprite, 5, 4);
                drawAndCheck(canvas, sprite, -7, -3);                      // clipped left and top
                drawAndCheck(canvas, sprite, kCanvasW - 9, kCanvasH - 5);  // right and bottom
            }
        });
    }
}

TEST(ImageRuns, StripFramesDrawAsTheKeyedCopy) {
    InGame([] {
        // A strip of three frames drawn frame by frame, as animations are.
        DOB_IMAGE strip = DOB_ImageCreateEmpty(kSpriteW * 3, kSpriteH);
        uint16_t* p = DOB_ImageGetPixels(strip);
        for (int y = 0; y < kSpriteH; ++y)
            for (int x = 0; x < kSpriteW * 3; ++x)
                p[y * kSpriteW * 3 + x] =
                    (x * 7 + y * 3) % 11 < 6 ? kPixelMagenta : static_cast<uint16_t>(x + 64 * y);
        DOB_ImageSetColorKey(strip, kRgbMagenta);
        DOB_IMAGE canvas = DOB_ImageCreateEmpty(kCanvasW, kCanvasH);
        const std::vector<uint16_t> src = peek(strip);
        for (int round = 0; round < 3; ++round)
            for (int f = 0; f < 3; ++f) {
                DOB_ImageFill(canvas, 0x101010);
                std::vector<uint16_t> want = peek(canvas);
                blit::CopyRectKeyedReference(src.data() + f * kSpriteW + 1, kSpriteW * 3,
                                             want.data() + 2 * kCanvasW, kCanvasW, kSpriteW - 1,
                                             kSpriteH - 1, kPixelMagenta);
                DOB_ImageDrawPart(canvas, -1, 2, strip, f * kSpriteW, 0, kSpriteW, kSpriteH - 1);
                ASSERT_EQ(peek(canvas), want) << "frame " << f << " round " << round;
            }
    });
}
