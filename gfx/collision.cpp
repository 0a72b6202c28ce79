#include "gfx/collision.h"

#include <mutex>

#include "engine/core.h"
#include "gfx/image_surface.h"
#include "gfx/pixel_lanes.h"

using namespace quillo;

namespace quillo {

bool RectOverlaps(const Rect& r, const EdgeRect& q) {
    int64_t right = static_cast<int64_t>(r.x) + r.w;
    int64_t bottom = static_cast<int64_t>(r.y) + r.h;
    return r.x <= q.right && q.left <= right && r.y <= q.bottom && q.top <= bottom;
}

int FindOverlappingRect(const std::vector<Rect>& list, const EdgeRect& query) {
    for (size_t i = 0; i < list.size(); ++i)
        if (RectOverlaps(list[i], query))
            return static_cast<int>(i);
    return -1;
}

}  // namespace quillo

bool test_rect_decuss(const EdgeRect& a, const EdgeRect& b, EdgeRect& out) {
    EdgeRect r;
    const EdgeRect& leftOne = a.left <= b.left ? a : b;
    const EdgeRect& other = a.left <= b.left ? b : a;
    r.left = other.left;
    if (leftOne.right < other.left)
        return false;
    r.right = a.right < b.right ? a.right : b.right;
    const EdgeRect& topOne = a.top <= b.top ? a : b;
    const EdgeRect& lower = a.top <= b.top ? b : a;
    r.top = lower.top;
    if (topOne.bottom < lower.top)
        return false;
    r.bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    out = r;
    return true;
}

namespace {

// Reads pixels as DOB_ImageGetPixel does (points outside the image, a bad
// handle or a stopped engine read as 0, that is solid), without taking the
// lock per pixel.
struct PixelReader {
    const uint16_t* px = nullptr;
    int w = 0;
    int h = 0;
    explicit PixelReader(DOB_IMAGE img) {
        if (!EngineRunning())
            return;
        if (CImageSurface* s = ImageSurface(img)) {
            px = s->pixels();
            w = s->width();
            h = s->height();
        }
    }
    bool empty(int64_t x, int64_t y) const {
        return holds(x, y, 1, 1) && *at(x, y) == kPixelMagenta;
    }
    // True when the rectangle of w x h pixels at (x, y) lies inside the image.
    bool holds(int64_t x, int64_t y, int64_t rw, int64_t rh) const {
        return px && x >= 0 && y >= 0 && x + rw <= w && y + rh <= h;
    }
    const uint16_t* at(int64_t x, int64_t y) const {
        return px + static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    }
};

// True when some pixel of the row is solid in both: eight pixels at a time
// where SSE2 is there, without a branch per pixel.
bool solidPairInRow(const uint16_t* a, const uint16_t* b, int64_t n) {
    int64_t i = 0;
#if defined(__SSE2__)
    const __m128i empty = _mm_set1_epi16(static_cast<short>(kPixelMagenta));
    for (; i + 8 <= n; i += 8) {
        const __m128i ea = _mm_cmpeq_epi16(lanes::Load8(a + i), empty);
        const __m128i eb = _mm_cmpeq_epi16(lanes::Load8(b + i), empty);
        if (_mm_movemask_epi8(_mm_or_si128(ea, eb)) != 0xFFFF)
            return true;
    }
#endif
    for (; i < n; ++i)
        if (a[i] != kPixelMagenta && b[i] != kPixelMagenta)
            return true;
    return false;
}

}  // namespace

bool test_images_deguss(DOB_IMAGE imgA, const Rect& rectA, DOB_IMAGE imgB, const Rect& rectB,
                        int bx, int by) {
    EdgeRect both;
    if (!test_rect_decuss(ToEdges(rectA), ToEdges(rectB), both))
        ThrowText("test_rect_decuss return false : test_images_deguss(...)");
    int64_t w = static_cast<int64_t>(both.right) - both.left;
    int64_t h = static_cast<int64_t>(both.bottom) - both.top;
    if (w <= 0)
        return false;
    std::lock_guard<EngineLock> lk(DisplayLock());
    PixelReader a(imgA);
    PixelReader b(imgB);
    // The overlap's first pixel in each image.
    const int64_t ax = both.left - static_cast<int64_t>(rectA.x);
    const int64_t ay = both.top - static_cast<int64_t>(rectA.y);
    const int64_t bxx = both.left - static_cast<int64_t>(bx);
    const int64_t byy = both.top - static_cast<int64_t>(by);
    if (a.holds(ax, ay, w, h) && b.holds(bxx, byy, w, h)) {
        for (int64_t y = 0; y < h; ++y)
            if (solidPairInRow(a.at(ax, ay + y), b.at(bxx, byy + y), w))
                return true;
        return false;
    }
    // Part of the overlap lies outside an image (read as solid there).
    for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x)
            if (!a.empty(ax + x, ay + y) && !b.empty(bxx + x, byy + y))
                return true;
    return false;
}
