// The fast pixel kernels against their plain per-pixel references, on every
// vector unit the CPU has.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gfx/blit.h"

using namespace quillo;

namespace {

// Runs `check` once per vector unit the CPU has, then goes back to the
// widest.
template <typename F>
void onEveryUnit(F&& check) {
    // Copied into a std::string so the name outlives the switches below. The unit restored at the
    // end is whichever one was active on entry.
    const std::string widest = blit::VectorUnit();
    // UseVectorUnit refuses units the CPU lacks, and those are skipped, so check runs once for
    // each listed unit that is present.
    for (const char* u : {"scalar", "sse2", "avx2", "avx512"}) {
        if (!blit::UseVectorUnit(u))
            continue;
        // Failures inside check are labelled with the unit that produced them.
        SCOPED_TRACE(u);
        check();
    }
    // Restoring the entry unit keeps later tests from running on the last unit tried. As an
    // ASSERT, a failure here ends only this helper.
    ASSERT_TRUE(blit::UseVectorUnit(widest.c_str()));
}

// A picture of runs of random colours with blobs of the key, as sprites are.
std::vector<uint16_t> spriteLike(std::mt19937& rng, int n, uint16_t key) {
    std::vector<uint16_t> v(static_cast<size_t>(n));
    int i = 0;
    while (i < n) {
        // Runs are 1 to 40 pixels long, and the i < n check cuts the last one short.
        int run = static_cast<int>(rng() % 40) + 1;
        // About one run in three is plain key. The others take one random colour, which may equal
        // the key by chance.
        uint16_t c = rng() % 3 == 0 ? key : static_cast<uint16_t>(rng());
        // About one run in four is noisy: each of its pixels is independently the key or a fresh
        // random value, which gives one-pixel edges.
        bool noisy = rng() % 4 == 0;
        for (int k = 0; k < run && i < n; ++k, ++i)
            v[static_cast<size_t>(i)] =
                noisy ? (rng() % 2 ? key : static_cast<uint16_t>(rng())) : c;
    }
    return v;
}

void keyedCopyRounds() {
    // A fixed seed makes every round, and the round number in a failure message, reproducible.
    // Each call reseeds, so every vector unit sees the same 400 inputs.
    std::mt19937 rng(12345);
    // The key changes from round to round among these values, including the all-zero and all-ones
    // words, so a kernel that works for only one key value fails.
    const uint16_t keys[] = {0xF81F, 0x0000, 0xFFFF, 0x1234};
    for (int round = 0; round < 400; ++round) {
        int sw = static_cast<int>(rng() % 90) + 1, sh = static_cast<int>(rng() % 20) + 1;
        int dw = static_cast<int>(rng() % 90) + 1, dh = static_cast<int>(rng() % 20) + 1;
        uint16_t key = keys[rng() % 4];
        std::vector<uint16_t> src = spriteLike(rng, sw * sh, key);
        std::vector<uint16_t> dst(static_cast<size_t>(dw * dh));
        for (auto& p : dst)
            p = static_cast<uint16_t>(rng());
        // The reference starts from the same random destination, so any difference comes from the
        // kernels.
        std::vector<uint16_t> ref = dst;
        // A random clip rectangle inside both images.
        int w = static_cast<int>(rng() % static_cast<unsigned>(std::min(sw, dw))) + 1;
        int h = static_cast<int>(rng() % static_cast<unsigned>(std::min(sh, dh))) + 1;
        int sx = static_cast<int>(rng() % static_cast<unsigned>(sw - w + 1));
        int sy = static_cast<int>(rng() % static_cast<unsigned>(sh - h + 1));
        int dx = static_cast<int>(rng() % static_cast<unsigned>(dw - w + 1));
        int dy = static_cast<int>(rng() % static_cast<unsigned>(dh - h + 1));
        // Both kernels read from the same clipped start, using the full source width as stride.
        const uint16_t* s = src.data() + sy * sw + sx;
        blit::CopyRectKeyed(s, sw, dst.data() + dy * dw + dx, dw, w, h, key);
        blit::CopyRectKeyedReference(s, sw, ref.data() + dy * dw + dx, dw, w, h, key);
        // Comparing whole destinations also catches any write outside the w x h rectangle.
        ASSERT_EQ(dst, ref) << "round " << round << " key " << key << " " << w << "x" << h;
    }
}

}  // namespace

// Each unit gets the identical 400 rounds, so every path must agree with the same per-pixel
// reference.
TEST(Blit, KeyedCopyMatchesTheReference) {
    onEveryUnit([] { keyedCopyRounds(); });
}

// A refused name must leave the current unit as it was. Scalar must always be accepted, and the
// entry unit is restored at the end.
TEST(Blit, UnknownOrMissingUnitsAreRefused) {
    const std::string widest = blit::VectorUnit();
    EXPECT_FALSE(blit::UseVectorUnit("mmx"));
    EXPECT_FALSE(blit::UseVectorUnit(nullptr));
    EXPECT_EQ(blit::VectorUnit(), widest);
    EXPECT_TRUE(blit::UseVectorUnit("scalar"));  // every CPU has it
    EXPECT_STREQ(blit::VectorUnit(), "scalar");
    EXPECT_TRUE(blit::UseVectorUnit(widest.c_str()));
}

// Runs on whichever unit is current, not once per unit. The source is packed (stride w) while the
// destination has stride dw, so row addressing is tested on both sides.
TEST(Blit, CopyAndFillTouchOnlyTheirRectangle) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        int dw = static_cast<int>(rng() % 70) + 1, dh = static_cast<int>(rng() % 12) + 1;
        int w = static_cast<int>(rng() % static_cast<unsigned>(dw)) + 1;
        int h = static_cast<int>(rng() % static_cast<unsigned>(dh)) + 1;
        int dx = static_cast<int>(rng() % static_cast<unsigned>(dw - w + 1));
        int dy = static_cast<int>(rng() % static_cast<unsigned>(dh - h + 1));
        std::vector<uint16_t> src(static_cast<size_t>(w * h));
        for (auto& p : src)
            p = static_cast<uint16_t>(rng());
        // 0xABCD marks every pixel outside the rectangle, and it must survive both calls.
        std::vector<uint16_t> dst(static_cast<size_t>(dw * dh), 0xABCD);
        std::vector<uint16_t> filled = dst;
        blit::CopyRect(src.data(), w, dst.data() + dy * dw + dx, dw, w, h);
        blit::FillRect(filled.data() + dy * dw + dx, dw, w, h, 0x1357);
        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x) {
                bool in = x >= dx && x < dx + w && y >= dy && y < dy + h;
                ASSERT_EQ(dst[y * dw + x], in ? src[(y - dy) * w + x - dx] : 0xABCD);
                ASSERT_EQ(filled[y * dw + x], in ? 0x1357 : 0xABCD);
            }
    }
}

TEST(Blend, PairWordMatchesTheChannelFormulaExhaustively) {
    // Every channel value against every target channel value, for every factor,
    // in both halves of the word, with the other half holding something else.
    for (int e = 0; e <= 256; ++e)
        for (int c = 0; c < 64; ++c)
            for (int t = 0; t < 64; ++t) {
                // c5 is the 5-bit form of c. p puts c5 in the top field, c in the middle six bits
                // and 31 - c5 in the bottom field, so the three channels of one pixel differ.
                int c5 = c & 31, t5 = t & 31;
                uint16_t p = static_cast<uint16_t>((c5 << 11) | (c << 5) | (31 - c5));
                uint16_t target = static_cast<uint16_t>((t5 << 11) | (t << 5) | t5);
                // The complement differs from p in every bit, so a blend that leaks between the
                // two halves of the word shows up.
                uint16_t other = static_cast<uint16_t>(0xFFFF - p);
                auto channel = [e](int cv, int tv) {
                    // The +64 keeps the dividend non-negative for every pair (tv - cv is at least
                    // -63), and e / 4 takes it back out. Example: cv = 31, tv = 0, e = 20 gives 31
                    // + 660 / 256 - 5 = 31 + 2 - 5 = 28. e = 256 gives tv, and e = 0 gives cv.
                    return cv + (tv - cv + 64) * e / 256 - e / 4;
                };
                uint16_t want = static_cast<uint16_t>((channel(c5, t5) << 11) |
                                                      (channel(c, t) << 5) | channel(31 - c5, t5));
                ASSERT_EQ(blit::BlendPixelReference(p, e, target), want);
                // p sits in the low half here and in the high half below, and the same target is
                // blended into both halves.
                uint32_t lo = blit::BlendPair(p | (static_cast<uint32_t>(other) << 16), e, target);
                uint32_t hi = blit::BlendPair(other | (static_cast<uint32_t>(p) << 16), e, target);
                ASSERT_EQ(lo & 0xFFFF, want) << "e " << e << " c " << c << " t " << t;
                ASSERT_EQ(hi >> 16, want) << "e " << e << " c " << c << " t " << t;
                // The neighbouring half must get its own blend, not a copy of the result for p.
                ASSERT_EQ(hi & 0xFFFF, blit::BlendPixelReference(other, e, target));
            }
}

TEST(Blend, KnownValues) {
    // Factor 256 yields the target, and factor 0 leaves the source unchanged.
    EXPECT_EQ(blit::BlendPixelReference(0xFFFF, 256, 0), 0);
    EXPECT_EQ(blit::BlendPixelReference(0xFFFF, 0, 0), 0xFFFF);
    EXPECT_EQ(blit::BlendPixelReference(0x1234, 256, 0xBEEF), 0xBEEF);
    EXPECT_EQ(blit::BlendPixelReference(31 << 11, 20, 0), 28 << 11);
    // 31 + 330 / 256 - 10 / 4 = 31 + 1 - 2 = 30.
    EXPECT_EQ(blit::BlendPixelReference(31 << 11, 10, 0), 30 << 11);
}

// Random stride of 1 to 100, 1 to 6 rows, a span that fits in each row, and a factor of 0 to 256
// inclusive. Comparing whole buffers checks that the pixels left and right of the span stay
// untouched in every row.
TEST(Blend, FastRowsMatchTheReference) {
    onEveryUnit([] {
        std::mt19937 rng(99);
        for (int round = 0; round < 300; ++round) {
            int stride = static_cast<int>(rng() % 100) + 1;
            int rows = static_cast<int>(rng() % 6) + 1;
            int w = static_cast<int>(rng() % static_cast<unsigned>(stride)) + 1;
            int x = static_cast<int>(rng() % static_cast<unsigned>(stride - w + 1));
            int e = static_cast<int>(rng() % 257);
            uint16_t t = static_cast<uint16_t>(rng());
            std::vector<uint16_t> a(static_cast<size_t>(stride * rows));
            for (auto& p : a)
                p = static_cast<uint16_t>(rng());
            std::vector<uint16_t> b = a;
            blit::BlendRect(a.data() + x, stride, w, rows, e, t);
            blit::BlendRectReference(b.data() + x, stride, w, rows, e, t);
            ASSERT_EQ(a, b) << "round " << round << " w " << w << " e " << e;
        }
    });
}

namespace {

// Opaque pixels from pictureOf never take this value.
constexpr uint16_t kKey = 0xF81F;

// Pictures whose rows put the keyed copy through each of its paths: chunks
// of only key, of only colour and of both, runs ending at the row's end,
// rows of a width around the vector widths (the masked or overlapping
// last chunk).
struct KeyedPicture {
    const char* name;
    int w, h;
    // The pixel at (x, y): true for an opaque one.
    bool (*opaque)(int x, int y);
};

const KeyedPicture kKeyedPictures[] = {
    {"all key", 40, 6, [](int, int) { return false; }},
    {"all opaque", 40, 6, [](int, int) { return true; }},
    {"empty and full rows", 30, 8, [](int, int y) { return y % 3 == 1; }},
    {"1-pixel runs", 34, 5, [](int x, int y) { return (x + y) % 3 == 0; }},
    {"runs of 1 to 9", 90, 9, [](int x, int y) { return x % (y + 2) <= y; }},
    {"runs of 64 and more", 300, 4, [](int x, int y) { return (x / (64 + 13 * y)) % 2 == 0; }},
    {"gaps of 1 to 40", 400, 6, [](int x, int y) { return x % (41 + y) >= x / 10 % 41; }},
    {"many runs per row", 200, 5, [](int x, int y) { return (x + y) % 7 < 4; }},
    {"ellipse", 48, 30,
     [](int x, int y) {
         // Pixel centres are scaled to -0.5..0.5 on each axis, so the circle of radius 0.5 becomes
         // an ellipse filling the 48 x 30 frame.
         double dx = (x + 0.5) / 48 - 0.5, dy = (y + 0.5) / 30 - 0.5;
         return dx * dx + dy * dy < 0.25;
     }},
    {"one column", 1, 7, [](int, int y) { return y != 3; }},
    {"15 wide, runs at both ends", 15, 4, [](int x, int) { return x < 2 || x > 11; }},
    {"16 wide, 1-pixel runs at both ends", 16, 4, [](int x, int) { return x == 0 || x == 15; }},
    {"17 wide, last pixel alone", 17, 4, [](int x, int y) { return x == 16 || x == y; }},
    {"31 wide", 31, 3, [](int x, int y) { return (x + y) % 5 != 0; }},
    {"33 wide, key at the ends", 33, 3, [](int x, int) { return x > 0 && x < 32; }},
    {"106 wide, frame-like", 106, 12,
     [](int x, int y) { return y > 1 && y < 10 && (x - 53) * (x - 53) < 40 * (y + 2); }},
};

std::vector<uint16_t> pictureOf(const KeyedPicture& p) {
    std::vector<uint16_t> v(static_cast<size_t>(p.w) * static_cast<size_t>(p.h));
    // Opaque pixels get 0x0841 * (x % 29) + y, which is at most 2113 * 28 + 29 = 59193. That is
    // below kKey's 63519, so none of them reads as key.
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            v[static_cast<size_t>(y) * static_cast<size_t>(p.w) + static_cast<size_t>(x)] =
                p.opaque(x, y) ? static_cast<uint16_t>(0x0841 * (x % 29) + y) : kKey;
    return v;
}

}  // namespace

// The keyed copy of every rectangle clipped at each edge (and at all of
// them) gives exactly the per-pixel copy, and touches nothing around it.
TEST(Blit, KeyedCopyMatchesTheReferenceAtEveryClip) {
    onEveryUnit([] {
        for (const KeyedPicture& p : kKeyedPictures) {
            SCOPED_TRACE(p.name);
            const std::vector<uint16_t> src = pictureOf(p);
            // Each cut is {left, top, width, height} within the picture.
            const int cuts[][4] = {
                {0, 0, p.w, p.h},                                  // whole
                {1, 0, p.w - 1, p.h},                              // left
                {0, 0, p.w - 1, p.h},                              // right
                {0, 1, p.w, p.h - 1},                              // top
                {0, 0, p.w, p.h - 1},                              // bottom
                {p.w / 3, p.h / 3, p.w - 2 * (p.w / 3), p.h / 3},  // all four
                {p.w / 2, 0, 1, p.h},                              // one column
                {0, p.h / 2, p.w, 1},                              // one row
                {p.w - 1, p.h - 1, 1, 1},                          // the last pixel
            };
            for (const auto& c : cuts) {
                const int l = c[0], t = c[1], w = c[2], h = c[3];
                // Cuts of zero width or height are skipped, such as the left and right cuts of the
                // one-column picture.
                if (w < 1 || h < 1)
                    continue;
                SCOPED_TRACE(::testing::Message() << l << "," << t << " " << w << "x" << h);
                // Rows of the destination wider than the rectangle, guard
                // pixels on both sides of each.
                const int stride = w + 40;
                std::vector<uint16_t> ref(static_cast<size_t>(stride) * static_cast<size_t>(h) +
                                          40);
                for (size_t i = 0; i < ref.size(); ++i)
                    ref[i] = static_cast<uint16_t>(0x1111 + i);
                std::vector<uint16_t> fast = ref;
                const uint16_t* s = src.data() + t * p.w + l;
                blit::CopyRectKeyedReference(s, p.w, ref.data() + 20, stride, w, h, kKey);
                blit::CopyRectKeyed(s, p.w, fast.data() + 20, stride, w, h, kKey);
                // The comparison covers the guards, so the fast kernel may neither miss an opaque
                // pixel nor make any write the reference does not make.
                ASSERT_EQ(fast, ref);
            }
        }
    });
}
