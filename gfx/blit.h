#pragma once
// The pixel kernels behind image drawing: opaque and keyed rectangle copies,
// fills and blends on RGB 5-6-5 buffers. The fast versions use the widest
// vector unit the CPU has; each gives exactly the pixels of its plain
// per-pixel reference below. Strides are in pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillo::blit {

// Row-wise copy of w x h pixels. Source and destination must not overlap.
void CopyRect(const uint16_t* src, int srcStride, uint16_t* dst, int dstStride, int w, int h);
// The same, leaving the destination as it is wherever the source is `key`.
void CopyRectKeyed(const uint16_t* src, int srcStride, uint16_t* dst, int dstStride, int w, int h,
                   uint16_t key);

// Where a keyed picture's pixels that are not the key lie: per row, the
// stretches holding them, left to right (row y's are spans[rows[y]] ..
// spans[rows[y + 1] - 1]). Key gaps shorter than kShortestGap pixels stay
// inside a stretch.
struct KeySpans {
    static constexpr int kShortestGap = 16;
    struct Span {
        int32_t x;
        int32_t n;
    };
    uint16_t key = 0;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rows;
    std::vector<Span> spans;

    // Per column range drawn (the frames of a strip), each row's columns
    // [from, to) from its first to its last stretch inside the range (to <=
    // from: none), worked out on the range's first draw and kept for the
    // next ones. Kept for the last kMaxWindows ranges; not for concurrent use.
    static constexpr size_t kMaxWindows = 64;
    struct RowPart {
        int32_t from;
        int32_t to;
    };
    struct Window {
        int l = 0;
        int w = 0;
        std::vector<RowPart> parts;
    };
    mutable std::vector<Window> windows;
    mutable size_t nextWindow = 0;
};
void BuildKeySpans(const uint16_t* src, int stride, int w, int h, uint16_t key, KeySpans& out);
// The same pixels as CopyRectKeyed of the picture's rectangle (l, t, w, h):
// the keyed copy of each row from its first to its last stretch inside the
// rectangle; rows without one are skipped.
void CopyRectSpans(const KeySpans& spans, const uint16_t* src, int srcStride, int l, int t,
                   uint16_t* dst, int dstStride, int w, int h);

// Sets w x h pixels to `pixel`.
void FillRect(uint16_t* dst, int stride, int w, int h, uint16_t pixel);
// Moves each channel of w x h pixels towards the target's by factor/256
// (factor 0..256): c' = c + floor((t - c + 64) * factor / 256) - floor(factor / 4).
void BlendRect(uint16_t* p, int stride, int w, int h, int factor, uint16_t target);

// The blend of two pixels packed in one 32-bit word, both halves at once.
uint32_t BlendPair(uint32_t pair, int factor, uint16_t target);

// Plain per-pixel references (tests and benchmarks compare against these).
void CopyRectKeyedReference(const uint16_t* src, int srcStride, uint16_t* dst, int dstStride, int w,
                            int h, uint16_t key);
void CopyRectSpansReference(const KeySpans& spans, const uint16_t* src, int srcStride, int l, int t,
                            uint16_t* dst, int dstStride, int w, int h);
uint16_t BlendPixelReference(uint16_t p, int factor, uint16_t target);
void BlendRectReference(uint16_t* p, int stride, int w, int h, int factor, uint16_t target);

// Which vector unit the fast paths use ("avx2", "sse2" or "scalar").
const char* VectorUnit();

}  // namespace quillo::blit
