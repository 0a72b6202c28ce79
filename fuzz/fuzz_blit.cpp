// Any bytes as a keyed picture, a clip rectangle and a destination: the
// keyed copy and the blend of every vector unit the CPU has give exactly the
// pixels of their per-pixel references and touch nothing outside the
// rectangle; and the contact test of two such pictures gives the answer of
// the point-by-point question.
//
// Buffers are exactly as large as their pixels, so a vector load or store
// past a row's end shows as an out-of-bounds access.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core.h"
#include "gfx/blit.h"
#include "gfx/collision.h"
#include "gfx/image.h"
#include "gfx/image_surface.h"

using namespace quillo;

namespace {

// Reads the input a byte at a time; zeros once it runs out.
struct Reader {
    const uint8_t* p;
    size_t n;
    uint8_t byte() {
        if (n == 0)
            return 0;
        --n;
        return *p++;
    }
    int upTo(int most) { return byte() % most; }
};

constexpr const char* kUnits[] = {"scalar", "sse2", "avx2", "avx512"};
constexpr uint16_t kKeys[] = {0xF81F, 0x0000, 0xFFFF, 0x1234};

// Pixels from the input: the key about a third of the time, in runs.
std::vector<uint16_t> pixelsFrom(Reader& in, size_t n, uint16_t key) {
    std::vector<uint16_t> v(n);
    size_t i = 0;
    while (i < n) {
        const uint8_t b = in.byte();
        const size_t run = static_cast<size_t>(b & 0x1F) + 1;
        const uint16_t c = (b >> 5) < 3 ? key : static_cast<uint16_t>(b * 0x0101 + i);
        for (size_t k = 0; k < run && i < n; ++k, ++i)
            v[i] = c;
    }
    return v;
}

void checkKernels(Reader& in) {
    const int sw = in.upTo(96) + 1, sh = in.upTo(24) + 1;
    const int dw = in.upTo(96) + 1, dh = in.upTo(24) + 1;
    const uint16_t key = kKeys[in.upTo(4)];
    const int w = in.upTo(sw < dw ? sw : dw) + 1, h = in.upTo(sh < dh ? sh : dh) + 1;
    const int sx = in.upTo(sw - w + 1), sy = in.upTo(sh - h + 1);
    const int dx = in.upTo(dw - w + 1), dy = in.upTo(dh - h + 1);
    const int factor = in.upTo(257);
    const uint16_t target = static_cast<uint16_t>(in.byte() * 0x0101);
    const std::vector<uint16_t> src = pixelsFrom(in, static_cast<size_t>(sw) * sh, key);
    std::vector<uint16_t> dst(static_cast<size_t>(dw) * dh);
    for (size_t i = 0; i < dst.size(); ++i)
        dst[i] = static_cast<uint16_t>(0x2000 + i * 7);
    const uint16_t* s = src.data() + static_cast<ptrdiff_t>(sy) * sw + sx;
    const ptrdiff_t at = static_cast<ptrdiff_t>(dy) * dw + dx;
    std::vector<uint16_t> keyedWant = dst, blendWant = dst;
    blit::CopyRectKeyedReference(s, sw, keyedWant.data() + at, dw, w, h, key);
    blit::BlendRectReference(blendWant.data() + at, dw, w, h, factor, target);
    const char* widest = blit::VectorUnit();
    for (const char* unit : kUnits) {
        if (!blit::UseVectorUnit(unit))
            continue;
        std::vector<uint16_t> keyed = dst, blended = dst;
        blit::CopyRectKeyed(s, sw, keyed.data() + at, dw, w, h, key);
        blit::BlendRect(blended.data() + at, dw, w, h, factor, target);
        if (keyed != keyedWant || blended != blendWant)
            __builtin_trap();
    }
    blit::UseVectorUnit(widest);
}

void checkContact(Reader& in) {
    const int aw = 2 * (in.upTo(60) + 1), ah = in.upTo(40) + 1;
    const int bw = 2 * (in.upTo(60) + 1), bh = in.upTo(40) + 1;
    DOB_IMAGE a = DOB_ImageCreateEmpty(aw, ah);
    DOB_IMAGE b = DOB_ImageCreateEmpty(bw, bh);
    if (a <= 0 || b <= 0)
        __builtin_trap();
    for (DOB_IMAGE img : {a, b}) {
        const size_t n = static_cast<size_t>(DOB_ImageGetWidth(img)) * DOB_ImageGetHeight(img);
        const std::vector<uint16_t> px = pixelsFrom(in, n, kPixelMagenta);
        uint16_t* to = DOB_ImageGetPixels(img);
        for (size_t i = 0; i < n; ++i)
            to[i] = px[i];
    }
    const Rect ra{in.upTo(30) - 10, in.upTo(30) - 10, aw + in.upTo(7) - 3, ah + in.upTo(7) - 3};
    const int bx = in.upTo(80) - 20, by = in.upTo(60) - 20;
    const Rect rb{bx + in.upTo(5) - 2, by + in.upTo(5) - 2, bw + in.upTo(7) - 3,
                  bh + in.upTo(7) - 3};
    EdgeRect both;
    if (test_rect_decuss(ToEdges(ra), ToEdges(rb), both)) {
        // A point outside an image counts as solid there.
        auto solid = [](DOB_IMAGE img, int x, int y) {
            const int w = DOB_ImageGetWidth(img), h = DOB_ImageGetHeight(img);
            return x < 0 || y < 0 || x >= w || y >= h ||
                   ImageSurface(img)->pixels()[static_cast<size_t>(y) * w + x] != kPixelMagenta;
        };
        bool want = false;
        for (int y = both.top; y < both.bottom && !want; ++y)
            for (int x = both.left; x < both.right && !want; ++x)
                want = solid(a, x - ra.x, y - ra.y) && solid(b, x - bx, y - by);
        if (test_images_deguss(a, ra, b, rb, bx, by) != want)
            __builtin_trap();
    }
    DOB_ImageDelete(a);
    DOB_ImageDelete(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kRunning = [] {
        quillo::Engine().running.store(1);
        return true;
    }();
    (void)kRunning;
    if (size > 4096)
        return 0;
    Reader in{data, size};
    if (in.byte() & 1)
        checkContact(in);
    else
        checkKernels(in);
    return 0;
}
