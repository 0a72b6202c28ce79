/*
 * Copies, keyed copies, fills and blends of rectangles of 16-bit 5-6-5 pixels, with vector kernels
 * picked at run time. During static initialisation, detectUnit stores the widest supported unit in
 * gUnit. CopyRectKeyed and BlendRect switch on it at every call, and UseVectorUnit can swap it by
 * name for any supported unit. The reference functions do the same work one pixel at a time: they
 * serve the scalar keyed copy and finish the vector blends' rows.
 */
#include "gfx/blit.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <utility>

#include "gfx/pixel_lanes.h"

// The vector paths need SSE2 at least (every x86-64 has it); the wider ones
// are chosen at run time.
#if defined(__SSE2__)
#include <immintrin.h>
#define QUILLO_X86 1
#else
#define QUILLO_X86 0
#endif

namespace quillo::blit {

namespace {

enum class Unit { Scalar, Sse2, Avx2, Avx512 };

bool supported(Unit u) {
#if QUILLO_X86
    // __builtin_cpu_init must run before __builtin_cpu_supports can be relied on when reached from
    // a static initializer, as gUnit's is.
    __builtin_cpu_init();
    switch (u) {
        case Unit::Avx512:
            // The masked keyed copy needs AVX-512 BW and VL, and BMI2 for its
            // tail masks; the blends take the AVX2 kernels.
            return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
                   __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("avx2");
        case Unit::Avx2:
            return __builtin_cpu_supports("avx2");
        default:
            return true;
    }
#else
    // Without SSE2 at compile time only the scalar paths exist, so only Scalar is accepted.
    return u == Unit::Scalar;
#endif
}

Unit detectUnit() {
    // Tried widest first. SSE2 always passes on x86, so Scalar is chosen only where the vector
    // paths are compiled out.
    for (Unit u : {Unit::Avx512, Unit::Avx2, Unit::Sse2})
        if (supported(u))
            return u;
    return Unit::Scalar;
}

// Set during static initialisation. Reads and UseVectorUnit's store are relaxed, since only the
// value itself is shared.
std::atomic<Unit> gUnit{detectUnit()};

Unit unit() {
    return gUnit.load(std::memory_order_relaxed);
}

// --- keyed rows ---

void keyedRowScalar(const uint16_t* s, uint16_t* d, int n, uint16_t key) {
    for (int i = 0; i < n; ++i)
        if (s[i] != key)
            d[i] = s[i];
}

#if QUILLO_X86
using lanes::Load8;
using lanes::Store8;

void keyedRowSse2(const uint16_t* s, uint16_t* d, int n, uint16_t key) {
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i v = Load8(s + i);
        __m128i m = _mm_cmpeq_epi16(v, k);
        // There is one mask bit per byte, so a key pixel sets two bits. 0 means no pixel is the
        // key. 0xFFFF means every pixel is, and then the destination is left as it is.
        int bits = _mm_movemask_epi8(m);
        if (bits == 0) {
            Store8(d + i, v);  // no key pixel: a plain copy
        } else if (bits != 0xFFFF) {
            __m128i o = Load8(d + i);
            Store8(d + i, _mm_or_si128(_mm_and_si128(m, o), _mm_andnot_si128(m, v)));
        }
    }
    // The last n mod 8 pixels, or the whole row when it is shorter than 8, go one at a time.
    keyedRowScalar(s + i, d + i, n - i, key);
}

// Sixteen pixels: the source's where it is not the key, the destination's
// where it is.
__attribute__((target("avx2"))) inline __m256i keyedChunkAvx2(const uint16_t* s, const uint16_t* d,
                                                              __m256i k) {
    const __m256i v = _mm256_loadu_si256(static_cast<const __m256i*>(static_cast<const void*>(s)));
    const __m256i o = _mm256_loadu_si256(static_cast<const __m256i*>(static_cast<const void*>(d)));
    // blendv takes its second operand where the key compare is all ones, so key pixels keep the
    // destination's value.
    return _mm256_blendv_epi8(v, o, _mm256_cmpeq_epi16(v, k));
}

__attribute__((target("avx2"))) inline void store256(uint16_t* p, __m256i v) {
    _mm256_storeu_si256(static_cast<__m256i*>(static_cast<void*>(p)), v);
}

// Rows of 16 pixels or more go in chunks of 16. The last chunk ends at the
// row's end and overlaps the one before; it is read before any store of the
// row and stored last (reading pixels just stored stalls the load), and it
// holds what the chunk before holds where they overlap.
__attribute__((target("avx2"))) void keyedRectAvx2(const uint16_t* src, int srcStride,
                                                   uint16_t* dst, int dstStride, int w, int h,
                                                   uint16_t key) {
    const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
    for (int y = 0; y < h; ++y) {
        const uint16_t* s = src + static_cast<ptrdiff_t>(y) * srcStride;
        uint16_t* d = dst + static_cast<ptrdiff_t>(y) * dstStride;
        // Rows shorter than 16 have no full chunk to overlap with, so they go through the SSE2
        // row.
        if (w < 16) {
            keyedRowSse2(s, d, w, key);
            continue;
        }
        const __m256i last = keyedChunkAvx2(s + w - 16, d + w - 16, k);
        // i + 16 < w stops before the chunk that the stored last chunk covers: w = 40 stores
        // chunks at 0 and 16, then the last at 24.
        for (int i = 0; i + 16 < w; i += 16)
            store256(d + i, keyedChunkAvx2(s + i, d + i, k));
        store256(d + w - 16, last);
    }
}

// AVX-512: 32 pixels at a time stored through the mask of those that are not
// the key, so the destination is never read; the row's last part through a
// mask of its length as well, so nothing past the row is read or written.
__attribute__((target("avx512bw,avx512vl,bmi2"))) void keyedRectMasked(const uint16_t* src,
                                                                       int srcStride, uint16_t* dst,
                                                                       int dstStride, int w, int h,
                                                                       uint16_t key) {
    const __m512i k = _mm512_set1_epi16(static_cast<short>(key));
    // whole is the part done in full 32-pixel steps and tail the mask of the pixels left. w = 70
    // gives whole = 64 and a tail of the low 6 bits. w = 64 gives a tail of 0, so no tail pass is
    // made.
    const int whole = w & ~31;
    const auto tail = static_cast<__mmask32>(_bzhi_u32(~0u, static_cast<unsigned>(w - whole)));
    for (int y = 0; y < h; ++y) {
        const uint16_t* s = src + static_cast<ptrdiff_t>(y) * srcStride;
        uint16_t* d = dst + static_cast<ptrdiff_t>(y) * dstStride;
        for (int i = 0; i < whole; i += 32) {
            const __m512i v = _mm512_loadu_si512(s + i);
            // Only lanes whose source differs from the key are written.
            _mm512_mask_storeu_epi16(d + i, _mm512_cmpneq_epi16_mask(v, k), v);
        }
        if (tail != 0) {
            // The zero-masking load reads only the tail lanes, and the compare is limited to them
            // too.
            const __m512i v = _mm512_maskz_loadu_epi16(tail, s + whole);
            _mm512_mask_storeu_epi16(d + whole, _mm512_mask_cmpneq_epi16_mask(tail, v, k), v);
        }
    }
}

// --- blend rows ---
// Per channel: c' = c + ((t + 64 - c) * e >> 8) - (e >> 2). The products stay
// below 128 * 256, so 16-bit lanes hold them.

void blendRowSse2(uint16_t* p, int n, int e, uint16_t t) {
    // Because 64 * e / 256 equals e / 4, the bias and the e >> 2 subtraction cancel, leaving about
    // c + (t - c) * e / 256. Example: c = 10, t = 20, e = 128 gives 10 + (74 * 128 >> 8) - 32 =
    // 15. e = 0 keeps c, and e = 256 gives t exactly.
    const __m128i ev = _mm_set1_epi16(static_cast<short>(e));
    const __m128i e4 = _mm_set1_epi16(static_cast<short>(e >> 2));
    const __m128i tr = _mm_set1_epi16(static_cast<short>((t >> 11) + 64));
    const __m128i tg = _mm_set1_epi16(static_cast<short>(((t >> 5) & 0x3F) + 64));
    const __m128i tb = _mm_set1_epi16(static_cast<short>((t & 0x1F) + 64));
    const __m128i m6 = _mm_set1_epi16(0x3F);
    const __m128i m5 = _mm_set1_epi16(0x1F);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i c = Load8(p + i);
        __m128i r = _mm_srli_epi16(c, 11);
        __m128i g = _mm_and_si128(_mm_srli_epi16(c, 5), m6);
        __m128i b = _mm_and_si128(c, m5);
        r = _mm_sub_epi16(
            _mm_add_epi16(r, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(tr, r), ev), 8)), e4);
        g = _mm_sub_epi16(
            _mm_add_epi16(g, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(tg, g), ev), 8)), e4);
        b = _mm_sub_epi16(
            _mm_add_epi16(b, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(tb, b), ev), 8)), e4);
        Store8(p + i, _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b));
    }
    // Pixels past the last full group of 8 use the same formula one pixel at a time.
    for (; i < n; ++i)
        p[i] = BlendPixelReference(p[i], e, t);
}

__attribute__((target("avx2"))) void blendRectAvx2(uint16_t* px, int stride, int w, int h, int e,
                                                   uint16_t t) {
    const __m256i ev = _mm256_set1_epi16(static_cast<short>(e));
    const __m256i e4 = _mm256_set1_epi16(static_cast<short>(e >> 2));
    const __m256i tr = _mm256_set1_epi16(static_cast<short>((t >> 11) + 64));
    const __m256i tg = _mm256_set1_epi16(static_cast<short>(((t >> 5) & 0x3F) + 64));
    const __m256i tb = _mm256_set1_epi16(static_cast<short>((t & 0x1F) + 64));
    const __m256i m6 = _mm256_set1_epi16(0x3F);
    const __m256i m5 = _mm256_set1_epi16(0x1F);
    for (int y = 0; y < h; ++y) {
        uint16_t* p = px + static_cast<ptrdiff_t>(y) * stride;
        int i = 0;
        for (; i + 16 <= w; i += 16) {
            __m256i* a = static_cast<__m256i*>(static_cast<void*>(p + i));
            __m256i c = _mm256_loadu_si256(a);
            __m256i r = _mm256_srli_epi16(c, 11);
            __m256i g = _mm256_and_si256(_mm256_srli_epi16(c, 5), m6);
            __m256i b = _mm256_and_si256(c, m5);
            r = _mm256_sub_epi16(
                _mm256_add_epi16(
                    r, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(tr, r), ev), 8)),
                e4);
            g = _mm256_sub_epi16(
                _mm256_add_epi16(
                    g, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(tg, g), ev), 8)),
                e4);
            b = _mm256_sub_epi16(
                _mm256_add_epi16(
                    b, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(tb, b), ev), 8)),
                e4);
            _mm256_storeu_si256(
                a, _mm256_or_si256(
                       _mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)), b));
        }
        // The row's last w mod 16 pixels go to the SSE2 row, which does groups of 8 and then
        // single pixels.
        blendRowSse2(p + i, w - i, e, t);
    }
}
#endif

// Scalar blend of one row: a lone first pixel when the width is odd, then
// two pixels per 32-bit word.
void blendRowScalar(uint16_t* p, int n, int e, uint16_t t) {
    int i = 0;
    // The odd pixel is taken first so the rest pair up: n = 5 blends pixel 0 alone, then pairs 1-2
    // and 3-4.
    if (n & 1) {
        p[0] = BlendPixelReference(p[0], e, t);
        i = 1;
    }
    for (; i + 2 <= n; i += 2) {
        // p[i] goes in the low half and p[i + 1] in the high half, and they are split back the
        // same way.
        uint32_t pair = static_cast<uint32_t>(p[i]) | (static_cast<uint32_t>(p[i + 1]) << 16);
        pair = BlendPair(pair, e, t);
        p[i] = static_cast<uint16_t>(pair);
        p[i + 1] = static_cast<uint16_t>(pair >> 16);
    }
}

}  // namespace

void CopyRect(const uint16_t* src, int srcStride, uint16_t* dst, int dstStride, int w, int h) {
    if (w <= 0 || h <= 0)
        return;
    size_t rowBytes = static_cast<size_t>(w) * 2;
    // Strides are in pixels. When both equal the width, the rows are contiguous and one copy of w
    // * h * 2 bytes covers them all.
    if (srcStride == w && dstStride == w) {
        std::memcpy(dst, src, rowBytes * static_cast<size_t>(h));
        return;
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(dst + static_cast<ptrdiff_t>(y) * dstStride,
                    src + static_cast<ptrdiff_t>(y) * srcStride, rowBytes);
}

void CopyRectKeyed(const uint16_t* src, int srcStride, uint16_t* dst, int dstStride, int w, int h,
                   uint16_t key) {
    if (w <= 0 || h <= 0)
        return;
    switch (unit()) {
#if QUILLO_X86
        case Unit::Avx512:
            keyedRectMasked(src, srcStride, dst, dstStride, w, h, key);
            return;
        case Unit::Avx2:
            keyedRectAvx2(src, srcStride, dst, dstStride, w, h, key);
            return;
        case Unit::Sse2:
            for (int y = 0; y < h; ++y)
                keyedRowSse2(src + static_cast<ptrdiff_t>(y) * srcStride,
                             dst + static_cast<ptrdiff_t>(y) * dstStride, w, key);
            return;
#endif
        // Scalar, and every unit on builds without SSE2, takes the pixel-by-pixel reference copy.
        default:
            CopyRectKeyedReference(src, srcStride, dst, dstStride, w, h, key);
            return;
    }
}

void FillRect(uint16_t* dst, int stride, int w, int h, uint16_t pixel) {
    if (w <= 0 || h <= 0)
        return;
    std::fill_n(dst, w, pixel);
    // Every further row is a copy of the first.
    for (int y = 1; y < h; ++y)
        std::memcpy(dst + static_cast<ptrdiff_t>(y) * stride, dst, static_cast<size_t>(w) * 2);
}

void BlendRect(uint16_t* p, int stride, int w, int h, int factor, uint16_t target) {
    if (w <= 0 || h <= 0)
        return;
    switch (unit()) {
#if QUILLO_X86
        // The AVX-512 unit blends with the AVX2 kernel; supported() requires AVX2 before it
        // accepts AVX-512.
        case Unit::Avx512:
        case Unit::Avx2:
            blendRectAvx2(p, stride, w, h, factor, target);
            return;
        case Unit::Sse2:
            for (int y = 0; y < h; ++y)
                blendRowSse2(p + static_cast<ptrdiff_t>(y) * stride, w, factor, target);
            return;
#endif
        default:
            for (int y = 0; y < h; ++y)
                blendRowScalar(p + static_cast<ptrdiff_t>(y) * stride, w, factor, target);
            return;
    }
}

uint32_t BlendPair(uint32_t pair, int factor, uint16_t target) {
    // Each channel of both pixels sits in its own 16-bit half. The bias of 64
    // keeps (t + 64 - c) positive, and (t + 64 - c) * e stays below 1 << 15,
    // so no half borrows from or carries into the other.
    const uint32_t both = 0x00010001u;
    const uint32_t e = static_cast<uint32_t>(factor);
    const uint32_t e4 = (e >> 2) * both;
    const uint32_t tr = ((target >> 11) + 64u) * both;
    const uint32_t tg = (((target >> 5) & 0x3Fu) + 64u) * both;
    const uint32_t tb = ((target & 0x1Fu) + 64u) * both;
    // Shifting the pair moves the high pixel's lower bits into the top of the low half; each mask
    // keeps only each half's own channel.
    uint32_t r = (pair >> 11) & 0x001F001Fu;
    uint32_t g = (pair >> 5) & 0x003F003Fu;
    uint32_t b = pair & 0x001F001Fu;
    // The mask after >> 8 drops the bits that the high half's product shifts down into the low
    // half.
    r = r + ((((tr - r) * e) >> 8) & 0x00FF00FFu) - e4;
    g = g + ((((tg - g) * e) >> 8) & 0x00FF00FFu) - e4;
    b = b + ((((tb - b) * e) >> 8) & 0x00FF00FFu) - e4;
    return (r << 11) | (g << 5) | b;
}

void CopyRectKeyedReference(const uint16_t* src, int srcStride, uint16_t* dst, int dstStride, int w,
                            int h, uint16_t key) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t s = src[static_cast<ptrdiff_t>(y) * srcStride + x];
            if (s != key)
                dst[static_cast<ptrdiff_t>(y) * dstStride + x] = s;
        }
}

uint16_t BlendPixelReference(uint16_t p, int factor, uint16_t target) {
    // For a non-negative factor, the divisions by 256 and 4 match the shifts in the vector
    // kernels, so all paths agree.
    auto channel = [factor](int c, int t) { return c + (t - c + 64) * factor / 256 - factor / 4; };
    int r = channel(p >> 11, target >> 11);
    int g = channel((p >> 5) & 0x3F, (target >> 5) & 0x3F);
    int b = channel(p & 0x1F, target & 0x1F);
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

void BlendRectReference(uint16_t* p, int stride, int w, int h, int factor, uint16_t target) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint16_t& px = p[static_cast<ptrdiff_t>(y) * stride + x];
            px = BlendPixelReference(px, factor, target);
        }
}

namespace {
constexpr std::pair<Unit, const char*> kUnitNames[] = {
    {Unit::Avx512, "avx512"}, {Unit::Avx2, "avx2"}, {Unit::Sse2, "sse2"}, {Unit::Scalar, "scalar"}};
}  // namespace

const char* VectorUnit() {
    const Unit u = unit();
    // Looks up the current unit in the same table that UseVectorUnit matches names against.
    for (const auto& [each, name] : kUnitNames)
        if (each == u)
            return name;
    return "scalar";
}

// A null or unknown name, or a unit this processor lacks, returns false and leaves the unit
// unchanged. "scalar" is accepted on every build.
bool UseVectorUnit(const char* name) {
    for (const auto& [each, n] : kUnitNames)
        if (name != nullptr && std::strcmp(n, name) == 0 && supported(each)) {
            gUnit.store(each, std::memory_order_relaxed);
            return true;
        }
    return false;
}

}  // namespace quillo::blit
