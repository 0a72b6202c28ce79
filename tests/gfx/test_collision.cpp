// The rectangle and pixel contact tests.

#include <gtest/gtest.h>

#include <random>

#include "engine/core.h"
#include "gfx/collision.h"
#include "gfx/image.h"
#include "gfx/image_surface.h"
#include "gfx_session.h"

using namespace quillo;
using quillo::test::InGame;

namespace {

// Builds an EdgeRect in left, top, right, bottom order.
EdgeRect e(int l, int t, int r, int b) {
    return {l, t, r, b};
}

bool same(const EdgeRect& a, const EdgeRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// Coinciding edges count as touching: the first case meets at x 10 and gives a zero-width overlap,
// while the one-pixel gap at 11 does not.
TEST(RectTest, TouchApartAndOverlap) {
    struct Case {
        EdgeRect a, b;
        bool hit;
        EdgeRect out;
    };
    const Case cases[] = {
        {e(0, 0, 10, 10), e(10, 0, 20, 10), true, e(10, 0, 10, 10)},
        {e(0, 0, 10, 10), e(11, 0, 20, 10), false, {}},
        {e(0, 0, 10, 10), e(0, 11, 10, 20), false, {}},
        {e(0, 0, 10, 10), e(5, 10, 20, 30), true, e(5, 10, 10, 10)},
        {e(0, 0, 10, 10), e(3, 4, 6, 8), true, e(3, 4, 6, 8)},
        {e(-5, -5, 5, 5), e(0, 0, 20, 20), true, e(0, 0, 5, 5)},
    };
    for (const Case& c : cases) {
        // The answer and the overlap must not depend on argument order.
        for (bool swap : {false, true}) {
            // Prefilled with -1 so the test can check that a miss leaves out unwritten.
            EdgeRect out{-1, -1, -1, -1};
            bool hit = swap ? test_rect_decuss(c.b, c.a, out) : test_rect_decuss(c.a, c.b, out);
            EXPECT_EQ(hit, c.hit);
            if (c.hit)
                EXPECT_TRUE(same(out, c.out))
                    << out.left << "," << out.top << "," << out.right << "," << out.bottom;
            else
                EXPECT_TRUE(same(out, e(-1, -1, -1, -1)));  // untouched
        }
    }
}

TEST(RectTest, ListSearchCountsTouchingEdges) {
    // Entries are x, y, width and height, so the third one spans x 20 to 30.
    std::vector<Rect> list = {{0, 0, 10, 10}, {50, 0, 10, 10}, {20, 0, 10, 10}};
    // Touching at x 30 is enough, and the result is the index in the list.
    EXPECT_EQ(FindOverlappingRect(list, e(30, 5, 40, 6)), 2);    // touches x 30
    EXPECT_EQ(FindOverlappingRect(list, e(10, 10, 20, 20)), 0);  // corner point, first in order
    EXPECT_EQ(FindOverlappingRect(list, e(31, 0, 49, 10)), -1);
    EXPECT_EQ(FindOverlappingRect(list, e(0, 11, 100, 20)), -1);
    EXPECT_EQ(FindOverlappingRect({}, e(0, 0, 1, 1)), -1);
}

TEST(PixelTest, SolidMeetsSolid) {
    InGame([] {
        // A: 10 x 10 at world (0, 0); B: 20 x 10 picture at world (5, 0).
        DOB_IMAGE a = DOB_ImageCreateEmpty(10, 10);
        DOB_IMAGE b = DOB_ImageCreateEmpty(20, 10);
        DOB_ImageFill(a, kRgbMagenta);
        DOB_ImageFill(b, kRgbMagenta);
        Rect ra{0, 0, 10, 10};
        Rect rb{5, 0, 20, 10};
        // Only pixels other than magenta are solid, so two all-magenta pictures never meet.
        EXPECT_FALSE(test_images_deguss(a, ra, b, rb, 5, 0));  // both empty

        DOB_ImageFillRect(a, 7, 3, 1, 1, 0x000000);  // black counts as solid
        // One solid pixel alone is no contact; B needs a solid pixel at the same world point.
        EXPECT_FALSE(test_images_deguss(a, ra, b, rb, 5, 0));
        DOB_ImageFillRect(b, 2, 3, 1, 1, 0xFFFFFF);  // world (7, 3)
        EXPECT_TRUE(test_images_deguss(a, ra, b, rb, 5, 0));
        // The keys do not matter: magenta is empty, black solid, whatever is set.
        DOB_ImageSetColorKey(a, 0x808080);
        DOB_ImageSetColorKey(b, kRgbMagenta);
        EXPECT_TRUE(test_images_deguss(a, ra, b, rb, 5, 0));
        // B's origin moved one step: the solid pixels no longer meet.
        EXPECT_FALSE(test_images_deguss(a, ra, b, rb, 6, 0));
        // Swapping the two objects gives the same answer.
        EXPECT_TRUE(test_images_deguss(b, Rect{5, 0, 20, 10}, a, ra, 0, 0));
        EXPECT_FALSE(test_images_deguss(b, Rect{6, 0, 20, 10}, a, ra, 0, 0));
    });
}

// Unfilled images are solid throughout here. At x 10 the rectangles only touch, so the overlap has
// no width and no pixel is compared. At x 9, one column overlaps.
TEST(PixelTest, TouchingRectanglesNeverCollide) {
    InGame([] {
        DOB_IMAGE a = DOB_ImageCreateEmpty(10, 10);
        DOB_IMAGE b = DOB_ImageCreateEmpty(20, 10);  // all black: solid
        EXPECT_FALSE(test_images_deguss(a, Rect{0, 0, 10, 10}, b, Rect{10, 0, 20, 10}, 10, 0));
        EXPECT_TRUE(test_images_deguss(a, Rect{0, 0, 10, 10}, b, Rect{9, 0, 20, 10}, 9, 0));
    });
}

// Rectangles with a gap break a precondition. The call reports it by throwing TextException with
// this text rather than returning false.
TEST(PixelTest, ApartRectanglesThrowThePreconditionText) {
    InGame([] {
        DOB_IMAGE a = DOB_ImageCreateEmpty(10, 10);
        try {
            test_images_deguss(a, Rect{0, 0, 10, 10}, a, Rect{11, 0, 20, 10}, 11, 0);
            ADD_FAILURE() << "no throw";
        } catch (const TextException& e) {
            EXPECT_EQ(e.text, "test_rect_decuss return false : test_images_deguss(...)");
        }
    });
}

TEST(PixelTest, PointsOutsideAnImageReadAsSolid) {
    InGame([] {
        DOB_IMAGE a = DOB_ImageCreateEmpty(4, 4);
        DOB_IMAGE b = DOB_ImageCreateEmpty(4, 4);
        DOB_ImageFill(a, kRgbMagenta);
        DOB_ImageFill(b, kRgbMagenta);
        DOB_ImageFillRect(a, 3, 3, 1, 1, 0xFFFFFF);
        // Rectangle B reaches beyond image B: (3, 3) of A meets B's outside.
        EXPECT_TRUE(test_images_deguss(a, Rect{0, 0, 4, 4}, b, Rect{0, 0, 4, 4}, 10, 10));
        // At origin 0, B is all magenta, so nothing meets.
        EXPECT_FALSE(test_images_deguss(a, Rect{0, 0, 4, 4}, b, Rect{0, 0, 4, 4}, 0, 0));
    });
}

// Random masks at random places, the overlap inside both images or reaching
// out of one or both, against the question asked point by point.
TEST(PixelTest, MatchesThePointByPointAnswer) {
    InGame([] {
        std::mt19937 rng(2024);
        int hits = 0;
        for (int round = 0; round < 300; ++round) {
            const int aw = 2 * static_cast<int>(rng() % 40 + 1),
                      ah = static_cast<int>(rng() % 30) + 1;
            const int bw = 2 * static_cast<int>(rng() % 40 + 1),
                      bh = static_cast<int>(rng() % 30) + 1;
            DOB_IMAGE a = DOB_ImageCreateEmpty(aw, ah);
            DOB_IMAGE b = DOB_ImageCreateEmpty(bw, bh);
            // Mostly empty, a few solid pixels (sparser in later rounds).
            const unsigned sparse = 2 + static_cast<unsigned>(round) * 3;
            for (DOB_IMAGE img : {a, b}) {
                uint16_t* p = DOB_ImageGetPixels(img);
                const int n = DOB_ImageGetWidth(img) * DOB_ImageGetHeight(img);
                for (int i = 0; i < n; ++i)
                    p[i] = rng() % sparse == 0 ? static_cast<uint16_t>(rng() | 1) : kPixelMagenta;
            }
            // Rectangles near the images, sometimes larger than them.
            const Rect ra{static_cast<int>(rng() % 20), static_cast<int>(rng() % 20),
                          aw + static_cast<int>(rng() % 5) - 2,
                          ah + static_cast<int>(rng() % 5) - 2};
            // B's picture origin is -10 to 29, and rb lies within one pixel of it, so rectangle
            // and picture need not line up.
            const int bx = static_cast<int>(rng() % 40) - 10,
                      by = static_cast<int>(rng() % 40) - 10;
            const Rect rb{
                bx + static_cast<int>(rng() % 3) - 1, by + static_cast<int>(rng() % 3) - 1,
                bw + static_cast<int>(rng() % 5) - 2, bh + static_cast<int>(rng() % 5) - 2};
            EdgeRect both;
            // Rounds whose rectangles do not meet are skipped because the call would throw. Both
            // images are deleted before moving on.
            if (!test_rect_decuss(ToEdges(ra), ToEdges(rb), both)) {
                DOB_ImageDelete(a);
                DOB_ImageDelete(b);
                continue;
            }
            // Mirrors the rule under test: a point outside the picture is solid, and a point
            // inside is solid when it is not magenta.
            auto solid = [](DOB_IMAGE img, int x, int y) {
                const int w = DOB_ImageGetWidth(img), h = DOB_ImageGetHeight(img);
                return x < 0 || y < 0 || x >= w || y >= h ||
                       ImageSurface(img)->pixels()[y * w + x] != kPixelMagenta;
            };
            bool want = false;
            // The overlap is half-open, so touching rectangles give no points and want stays
            // false, as in TouchingRectanglesNeverCollide.
            for (int y = both.top; y < both.bottom; ++y)
                for (int x = both.left; x < both.right; ++x)
                    want = want || (solid(a, x - ra.x, y - ra.y) && solid(b, x - bx, y - by));
            ASSERT_EQ(test_images_deguss(a, ra, b, rb, bx, by), want) << "round " << round;
            hits += want ? 1 : 0;
            DOB_ImageDelete(a);
            DOB_ImageDelete(b);
        }
        // The two bounds make sure the random rounds test hits and misses alike, not only one
        // answer.
        EXPECT_GT(hits, 30);  // both answers occur often
        EXPECT_LT(hits, 270);
    });
}
