#include "gfx/blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLO_X86 1
#else
#define QUILLO_X86 0
#endif

namespace quillo::blit {

namespace {

enum class Unit { Scalar, Sse2, Avx2 };

Unit detectUnit() {
#if QUILLO_X86
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return Unit::Avx2;
    return Unit::Sse2;
#else
    return Unit::Scalar;
#endif
}

Unit unit() {
    static const Unit kUnit = detectUnit();
    return kUnit;
}

// --- keyed rows ---

void keyedRowScalar(const uint16_t* s, uint16_t* d, int n, uint16_t key) {
    for (int i = 0; i < n; ++i)
        if (s[i] != key)
            d[i] = s[i];
}

#if QUILLO_X86
inline __m128i load128(const uint16_t* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(static_cast<const void*>(p)));
}
inline void store128(uint16_t* p, __m128i v) {
    _mm_storeu_si128(static_cast<__m128i*>(static_cast<void*>(p)), v);
}

void keyedRowSse2(const uint16_t* s, uint16_t* d, int n, uint16_t key) {
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i v = load128(s + i);
        __m128i m = _mm_cmpeq_epi16(v, k);
        int bits = _mm_movemask_epi8(m);
        if (bits == 0) {
            store128(d + i, v);  // no key pixel: a plain copy
        } else if (bits != 0xFFFF) {
            __m128i o = load128(d + i);
            store128(d + i, _mm_or_si128(_mm_and_si128(m, o), _mm_andnot_si128(m, v)));
        }
    }
    keyedRowScalar(s + i, d + i, n - i, key);
}

__attribute__((target("avx2"))) inline void keyedRowAvx2(const uint16_t* s, uint16_t* d, int w,
                                                         __m256i k, uint16_t key) {
    int i = 0;
    for (; i + 16 <= w; i += 16) {
        __m256i v =
            _mm256_loadu_si256(static_cast<const __m256i*>(static_cast<const void*>(s + i)));
        __m256i m = _mm256_cmpeq_epi16(v, k);
        int bits = _mm256_movemask_epi8(m);
        __m256i* dp = static_cast<__m256i*>(static_cast<void*>(d + i));
        if (bits == 0) {
            _mm256_storeu_si256(dp, v);
        } else if (bits != -1) {
            __m256i o = _mm256_loadu_si256(dp);
            _mm256_storeu_si256(dp, _mm256_blendv_epi8(v, o, m));
        }
    }
    keyedRowSse2(s + i, d + i, w - i, key);
}

__attribute__((target("avx2"))) void keyedRectAvx2(const uint16_t* src, int srcStride,
                                                   uint16_t* dst, int dstStride, int w, int h,
                                                   uint16_t key) {
    const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
    for (int y = 0; y < h; ++y)
        keyedRowAvx2(src + static_cast<ptrdiff_t>(y) * srcStride,
                     dst + static_cast<ptrdiff_t>(y) * dstStride, w, k, key);
}
#endif

// The columns [from, to) of source row y that hold all its pixels other
// than the key within [l, r); to <= from when there are none.
KeySpans::RowPart rowPart(const KeySpans& spans, int y, int l, int r) {
    const KeySpans::Span* b = spans.spans.data() + spans.rows[static_cast<size_t>(y)];
    const KeySpans::Span* e = spans.spans.data() + spans.rows[static_cast<size_t>(y) + 1];
    b = std::partition_point(b, e, [l](const KeySpans::Span& s) { return s.x + s.n <= l; });
    if (b == e || b->x >= r)
        return {0, 0};
    const KeySpans::Span* last = b;
    while (last + 1 != e && last[1].x < r)
        ++last;
    return {std::max(b->x, l), std::min(last->x + last->n, r)};
}

// The row parts of the column range [l, l + w), kept for the next draws.
const KeySpans::RowPart* rowParts(const KeySpans& spans, int l, int w) {
    for (const KeySpans::Window& win : spans.windows)
        if (win.l == l && win.w == w)
            return win.parts.data();
    KeySpans::Window win;
    win.l = l;
    win.w = w;
    win.parts.reserve(static_cast<size_t>(spans.height));
    for (int y = 0; y < spans.height; ++y)
        win.parts.push_back(rowPart(spans, y, l, l + w));
    if (spans.windows.size() < KeySpans::kMaxWindows) {
        spans.windows.push_back(std::move(win));
        return spans.windows.back().parts.data();
    }
    KeySpans::Window& slot = spans.windows[spans.nextWindow];
    spans.nextWindow = (spans.nextWindow + 1) % KeySpans::kMaxWindows;
    slot = std::move(win);
    return slot.parts.data();
}

#if QUILLO_X86
__attribute__((target("avx2"))) void rowPartsAvx2(const KeySpans::RowPart* parts, uint16_t key,
                                                  const uint16_t* src, int srcStride, int l, int t,
                                                  uint16_t* dst, int dstStride, int h) {
    const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
    for (int y = 0; y < h; ++y) {
        const KeySpans::RowPart p = parts[t + y];
        if (p.to > p.from)
            keyedRowAvx2(src + static_cast<ptrdiff_t>(t + y) * srcStride + p.from,
                         dst + static_cast<ptrdiff_t>(y) * dstStride + (p.from - l), p.to - p.from,
                         k, key);
    }
}

// --- blend rows ---
// Per channel: c' = c + ((t + 64 - c) * e >> 8) - (e >> 2). The products stay
// below 128 * 256, so 16-bit lanes hold them.

void blendRowSse2(uint16_t* p, int n, int e, uint16_t t) {
    const __m128i ev = _mm_set1_epi16(static_cast<short>(e));
    const __m128i e4 = _mm_set1_epi16(static_cast<short>(e >> 2));
    const __m128i tr = _mm_set1_epi16(static_cast<short>((t >> 11) + 64));
    const __m128i tg = _mm_set1_epi16(static_cast<short>(((t >> 5) & 0x3F) + 64));
    const __m128i tb = _mm_set1_epi16(static_cast<short>((t & 0x1F) + 64));
    const __m128i m6 = _mm_set1_epi16(0x3F);
    const __m128i m5 = _mm_set1_epi16(0x1F);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m128i c = load128(p + i);
        __m128i r = _mm_srli_epi16(c, 11);
        __m128i g = _mm_and_si128(_mm_srli_epi16(c, 5), m6);
        __m128i b = _mm_and_si128(c, m5);
        r = _mm_sub_epi16(
            _mm_add_epi16(r, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(tr, r), ev), 8)), e4);
        g = _mm_sub_epi16(
            _mm_add_epi16(g, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(tg, g), ev), 8)), e4);
        b = _mm_sub_epi16(
            _mm_add_epi16(b, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(tb, b), ev), 8)), e4);
        store128(p + i, _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b));
    }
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
        blendRowSse2(p + i, w - i, e, t);
    }
}
#endif

// Scalar blend of one row: a lone first pixel when the width is odd, then
// two pixels per 32-bit word.
void blendRowScalar(uint16_t* p, int n, int e, uint16_t t) {
    int i = 0;
    if (n & 1) {
        p[0] = BlendPixelReference(p[0], e, t);
        i = 1;
    }
    for (; i + 2 <= n; i += 2) {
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
        case Unit::Avx2:
            keyedRectAvx2(src, srcStride, dst, dstStride, w, h, key);
            return;
        case Unit::Sse2:
            for (int y = 0; y < h; ++y)
                keyedRowSse2(src + static_cast<ptrdiff_t>(y) * srcStride,
                             dst + static_cast<ptrdiff_t>(y) * dstStride, w, key);
            return;
#endif
        default:
            CopyRectKeyedReference(src, srcStride, dst, dstStride, w, h, key);
            return;
    }
}

void BuildKeySpans(const uint16_t* src, int stride, int w, int h, uint16_t key, KeySpans& out) {
    out = KeySpans{};
    out.key = key;
    out.width = w;
    out.height = h;
    out.rows.reserve(static_cast<size_t>(h) + 1);
    for (int y = 0; y < h; ++y) {
        out.rows.push_back(static_cast<uint32_t>(out.spans.size()));
        const size_t first = out.spans.size();
        const uint16_t* row = src + static_cast<ptrdiff_t>(y) * stride;
        int x = 0;
        while (x < w) {
            while (x < w && row[x] == key)
                ++x;
            const int start = x;
            while (x < w && row[x] != key)
                ++x;
            if (x == start)
                continue;
            // A gap too short to skip joins the stretch before it.
            KeySpans::Span* last = out.spans.size() > first ? &out.spans.back() : nullptr;
            if (last && start - (last->x + last->n) < KeySpans::kShortestGap)
                last->n = x - last->x;
            else
                out.spans.push_back({start, x - start});
        }
    }
    out.rows.push_back(static_cast<uint32_t>(out.spans.size()));
}

void CopyRectSpans(const KeySpans& spans, const uint16_t* src, int srcStride, int l, int t,
                   uint16_t* dst, int dstStride, int w, int h) {
    if (w <= 0 || h <= 0)
        return;
    const KeySpans::RowPart* parts = rowParts(spans, l, w);
#if QUILLO_X86
    if (unit() == Unit::Avx2) {
        rowPartsAvx2(parts, spans.key, src, srcStride, l, t, dst, dstStride, h);
        return;
    }
#endif
    for (int y = 0; y < h; ++y) {
        const KeySpans::RowPart p = parts[t + y];
        if (p.to <= p.from)
            continue;
        const uint16_t* s = src + static_cast<ptrdiff_t>(t + y) * srcStride + p.from;
        uint16_t* d = dst + static_cast<ptrdiff_t>(y) * dstStride + (p.from - l);
#if QUILLO_X86
        keyedRowSse2(s, d, p.to - p.from, spans.key);
#else
        keyedRowScalar(s, d, p.to - p.from, spans.key);
#endif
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
    uint32_t r = (pair >> 11) & 0x001F001Fu;
    uint32_t g = (pair >> 5) & 0x003F003Fu;
    uint32_t b = pair & 0x001F001Fu;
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

void CopyRectSpansReference(const KeySpans& spans, const uint16_t* src, int srcStride, int l, int t,
                            uint16_t* dst, int dstStride, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (uint32_t i = spans.rows[static_cast<size_t>(t) + static_cast<size_t>(y)];
             i < spans.rows[static_cast<size_t>(t + y) + 1]; ++i)
            for (int x = spans.spans[i].x; x < spans.spans[i].x + spans.spans[i].n; ++x) {
                const uint16_t p = src[static_cast<ptrdiff_t>(t + y) * srcStride + x];
                if (x >= l && x < l + w && p != spans.key)
                    dst[static_cast<ptrdiff_t>(y) * dstStride + x - l] = p;
            }
}

uint16_t BlendPixelReference(uint16_t p, int factor, uint16_t target) {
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

const char* VectorUnit() {
    switch (unit()) {
        case Unit::Avx2:
            return "avx2";
        case Unit::Sse2:
            return "sse2";
        default:
            return "scalar";
    }
}

}  // namespace quillo::blit
