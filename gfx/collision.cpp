#include "gfx/collision.h"

#include <mutex>

#include "engine/core.h"
#include "gfx/image_surface.h"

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
        if (!px || x < 0 || y < 0 || x >= w || y >= h)
            return false;
        return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] ==
               kPixelMagenta;
    }
};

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
    for (int64_t px = both.left; px < both.left + w; ++px)
        for (int64_t py = both.top; py < both.top + h; ++py) {
            if (a.empty(px - rectA.x, py - rectA.y))
                continue;
            if (!b.empty(px - bx, py - by))
                return true;
        }
    return false;
}
