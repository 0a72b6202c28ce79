/*
 * Keeps every image in a handle table of records that pair a handle with its surface, plus an
 * index from each surface's pixel buffer to its handle, so calls can name an image either by
 * handle or by a pointer into its pixels. Each public call checks that the engine runs, takes the
 * display lock, resolves the handle through record() or surfaceOf(), and then works on the
 * surface; onSurface packs that sequence for most of them. New images pass through
 * registerSurface, which also registers the image subsystem for teardown. The screen image is
 * registered without ownership, so deleting it or clearing the table never frees the display's
 * buffer.
 */
#include "gfx/image.h"

#include <mutex>
#include <string>

#include "engine/core.h"
#include "engine/handle_table.h"
#include "engine/lifecycle.h"
#include "gfx/buffer_index.h"
#include "gfx/image_surface.h"

using namespace quillo;

namespace {

// One table entry: surface points into owned for created images and at the display's surface for
// the screen image, and a handle above 0 marks the entry live for record().
struct ImageRecord {
    int handle = 0;
    std::string name = "NONAME";
    std::unique_ptr<CImageSurface> owned;  // empty for the screen image
    CImageSurface* surface = nullptr;
};

// The table and the screen image's handle; both guarded by the display lock
// (the window thread walks the table when it restores surfaces).
HandleTable<ImageRecord>& table() {
    static HandleTable<ImageRecord> t;
    return t;
}
// Handle of the registered screen image, 0 while none is registered; ImageTableClear and deleting
// that handle both reset it.
int gScreenHandle = 0;

// Every live image's buffer, for the calls that name images by pointer.
BufferIndex& buffers() {
    static BufferIndex b;
    return b;
}

// Two bytes per 5-6-5 pixel, multiplied in size_t so the int sizes cannot overflow: 640 x 480
// gives 614400.
size_t bufferBytes(const CImageSurface& s) {
    return static_cast<size_t>(s.width()) * static_cast<size_t>(s.height()) * 2;
}

// A handle counts as live only when the table returns an entry for it and that entry's handle is
// positive; anything else yields nullptr.
ImageRecord* record(DOB_IMAGE h) {
    ImageRecord* r = table().get(h);
    return r && r->handle > 0 ? r : nullptr;
}

CImageSurface* surfaceOf(DOB_IMAGE h) {
    ImageRecord* r = record(h);
    return r ? r->surface : nullptr;
}

// Reserves a handle, stores the record, then indexes the buffer's byte range under that handle;
// the index is written only after the table accepted the record, and a refused put returns -1.
DOB_IMAGE registerSurface(std::unique_ptr<CImageSurface> owned, CImageSurface* surface) {
    // Runs before the first handle is taken so the table is cleared at teardown; only the first
    // call has effect.
    ImagesStarted();
    int h = table().take();
    auto rec = std::make_unique<ImageRecord>();
    rec->handle = h;
    rec->owned = std::move(owned);
    rec->surface = surface;
    if (table().put(h, std::move(rec)) < 0)
        return -1;
    buffers().add(surface->pixels(), bufferBytes(*surface), h);
    return h;
}

// The image whose buffer holds the pointer, with the pointer's pixel offset.
struct PointerHit {
    DOB_IMAGE handle = 0;
    int x = 0;
    int y = 0;
};

// Maps a pointer to the image whose buffer contains it. The byte offset is halved to a pixel index
// and split by the width: byte 2564 of a 640-wide image is pixel 1282, so x 2, y 2. An unknown
// pointer gives handle 0.
PointerHit findImageOf(const void* p) {
    BufferIndex::Hit at = buffers().find(p);
    ImageRecord* r = record(at.handle);
    if (!r)
        return PointerHit{};
    const size_t offset = at.offset / 2, w = static_cast<size_t>(r->surface->width());
    return PointerHit{at.handle, static_cast<int>(offset % w), static_cast<int>(offset / w)};
}

// The shape of most image calls: the neutral 0 while the engine is stopped,
// `bad` for a handle that is not live, else f(surface) under the display lock.
template <typename R, typename F>
R onSurface(DOB_IMAGE h, R bad, F&& f) {
    // Returns R{}, that is 0, for a stopped engine whatever bad is.
    if (!EngineRunning())
        return R{};
    std::lock_guard<EngineLock> lk(DisplayLock());
    CImageSurface* s = surfaceOf(h);
    return s ? f(*s) : bad;
}

}  // namespace

namespace quillo {

CImageSurface* ImageSurface(DOB_IMAGE h) {
    std::lock_guard<EngineLock> lk(DisplayLock());
    return surfaceOf(h);
}

void ImagesStarted() {
    static constexpr Subsystem kImages{TeardownStep::Images, &ImageTableClear, &ImageTableClear};
    SubsystemStarted(kImages);
}

void ImageTableClear() {
    std::lock_guard<EngineLock> lk(DisplayLock());
    table().clear();
    buffers().clear();
    gScreenHandle = 0;
}

}  // namespace quillo

int DOB_ImageIsValid(DOB_IMAGE h) {
    if (!EngineRunning())
        return 0;
    std::lock_guard<EngineLock> lk(DisplayLock());
    return record(h) ? 1 : 0;
}

// Opposite sense to DOB_ImageIsValid: 0 for a live handle, -1 otherwise, and 0 also while the
// engine is stopped.
int DOB_ImageCheck(DOB_IMAGE h) {
    if (!EngineRunning())
        return 0;
    std::lock_guard<EngineLock> lk(DisplayLock());
    return record(h) ? 0 : -1;
}

int DOB_ImageGetWidth(DOB_IMAGE h) {
    return onSurface(h, -1, [](CImageSurface& s) { return s.width(); });
}

int DOB_ImageGetHeight(DOB_IMAGE h) {
    return onSurface(h, -1, [](CImageSurface& s) { return s.height(); });
}

int DOB_ImageGetPitch(DOB_IMAGE h) {
    return onSurface(h, -1, [](CImageSurface& s) { return s.pitch(); });
}

// The pointer stays valid only while the surface exists; deleting a created image destroys its
// owned buffer.
uint16_t* DOB_ImageGetPixels(DOB_IMAGE h) {
    if (!EngineRunning())
        return nullptr;
    std::lock_guard<EngineLock> lk(DisplayLock());
    ImageRecord* r = record(h);
    return r ? r->surface->writablePixels() : nullptr;
}

DOB_IMAGE DOB_ImageCreateEmpty(int width, int height) {
    if (!EngineRunning())
        return 0;
    std::lock_guard<EngineLock> lk(DisplayLock());
    std::unique_ptr<CImageSurface> s = CreateImageSurface(width, height);
    if (!s)
        return -1;
    CImageSurface* raw = s.get();
    return registerSurface(std::move(s), raw);
}

int DOB_ImageDelete(DOB_IMAGE h) {
    if (!EngineRunning())
        return 0;
    std::lock_guard<EngineLock> lk(DisplayLock());
    // An unknown handle also returns 1, so a repeated delete reports the same as the first.
    if (!record(h))
        return 1;
    // The removed record lives until the function returns, so its buffer pointer is still valid
    // for removing the index entry; its owned surface is destroyed at the end of scope.
    std::unique_ptr<ImageRecord> r = table().remove(h);
    buffers().remove(r->surface->pixels());
    r->handle = 0;
    if (h == gScreenHandle)
        gScreenHandle = 0;  // the surface stays with the display
    return 1;
}

int DOB_ImageFill(DOB_IMAGE h, uint32_t rgb) {
    return onSurface(h, -1, [&](CImageSurface& s) { return s.ColorFill(RgbToPixel(rgb)) ? 1 : 0; });
}

int DOB_ImageFillRect(DOB_IMAGE h, int x, int y, int width, int height, uint32_t rgb) {
    // Clips the rectangle to the surface before filling: on a 640 x 480 image, x -5, y 10, width
    // 20, height 1000 becomes (0, 10, 15, 470). A rectangle clipped to nothing returns 0.
    return onSurface(h, -1, [&](CImageSurface& s) {
        // Wide arithmetic: no corner or size the caller passes can overflow.
        int64_t left = x, top = y, w = width, hh = height;
        if (left < 0) {
            w += left;
            left = 0;
        }
        if (top < 0) {
            hh += top;
            top = 0;
        }
        if (s.width() - left < w)
            w = s.width() - left;
        if (s.height() - top < hh)
            hh = s.height() - top;
        if (w < 1 || hh < 1)
            return 0;
        return s.ColorFill(static_cast<int>(left), static_cast<int>(top), static_cast<int>(w),
                           static_cast<int>(hh), RgbToPixel(rgb))
                   ? 1
                   : 0;
    });
}

uint32_t DOB_ImageGetPixel(DOB_IMAGE h, int x, int y) {
    return onSurface(h, 0u, [&](CImageSurface& s) -> uint32_t {
        if (x < 0 || y < 0 || x >= s.width() || y >= s.height())
            return 0;
        // Rows are width pixels apart, matching pitch() of width * 2 bytes.
        return PixelToRgb(s.pixels()[static_cast<size_t>(y) * s.width() + x]);
    });
}

int DOB_ImageSetColorKey(DOB_IMAGE h, uint32_t rgb) {
    return onSurface(h, 0, [&](CImageSurface& s) {
        s.SetColorKey(rgb);
        return 1;
    });
}

int DOB_ImageClearColorKey(DOB_IMAGE h) {
    return onSurface(h, 0, [](CImageSurface& s) {
        s.ClearColorKey();
        return 1;
    });
}

int DOB_ImageHasColorKey(DOB_IMAGE h) {
    return onSurface(h, -1, [](CImageSurface& s) { return s.hasColorKey() ? 1 : 0; });
}

int DOB_ImageGetColorKey(DOB_IMAGE h) {
    return onSurface(h, 0, [](CImageSurface& s) {
        int64_t rgb = s.GetColorKey();
        // Converts the remembered RGB to a pixel value. GetColorKey also reports -1 while the
        // surface is released, so a released surface reads as unkeyed (0xFFFF).
        return rgb < 0 ? 0xFFFF : static_cast<int>(RgbToPixel(static_cast<uint32_t>(rgb)));
    });
}

int DOB_ImageDraw(DOB_IMAGE dst, int x, int y, DOB_IMAGE src) {
    // -1 for both sizes copies the full source from its top-left corner.
    return DOB_ImageDrawPart(dst, x, y, src, 0, 0, -1, -1);
}

int DOB_ImageDrawPart(DOB_IMAGE dst, int x, int y, DOB_IMAGE src, int sx, int sy, int width,
                      int height) {
    if (!EngineRunning())
        return 0;
    std::lock_guard<EngineLock> lk(DisplayLock());
    CImageSurface* d = surfaceOf(dst);
    CImageSurface* s = surfaceOf(src);
    if (!d || !s)
        return 0;
    // Wide arithmetic throughout, so no position or size can overflow.
    const int64_t dw = d->width(), dh = d->height(), sw = s->width(), sh = s->height();
    int64_t w = width, h = height;
    // -1 runs from sx or sy to the source edge. Any other negative size returns 0; an empty size,
    // or a destination corner past the right or bottom edge, returns 1 with nothing drawn.
    if (w == -1)
        w = sw - sx;
    if (h == -1)
        h = sh - sy;
    if (w < 0 || h < 0)
        return 0;
    if (w == 0 || h == 0 || x > dw || y > dh)
        return 1;
    int64_t dx = x, dy = y, srcLeft = sx, srcTop = sy;
    // A destination corner left of or above the destination moves to 0 and shifts the source start
    // by the same amount.
    if (x < 0) {
        dx = 0;
        srcLeft = static_cast<int64_t>(sx) - x;
    }
    if (y < 0) {
        dy = 0;
        srcTop = static_cast<int64_t>(sy) - y;
    }
    // The source right and bottom are cut first at the destination edge, then at the source edge.
    // Example: with a 640 x 480 destination and a 100 x 50 source and -1 sizes, drawing at x -10
    // copies source columns [10, 100) to x 0; drawing at x 600 copies columns [0, 40).
    int64_t srcRight = x + w > dw ? dw - x + sx : sx + w;
    int64_t srcBottom = y + h > dh ? dh - y + sy : sy + h;
    if (srcRight > sw)
        srcRight = sw;
    if (srcBottom > sh)
        srcBottom = sh;
    // A rectangle reaching left of or above the source copies nothing.
    if (srcRight >= srcLeft && srcBottom >= srcTop && srcLeft >= 0 && srcTop >= 0)
        d->BltFastFrom(static_cast<int>(dx), static_cast<int>(dy), *s, static_cast<int>(srcLeft),
                       static_cast<int>(srcTop), static_cast<int>(srcRight),
                       static_cast<int>(srcBottom));
    // Returns 1 once both handles resolve, whether or not any pixels were copied.
    return 1;
}

void DOB_ImageDrawBits(const void* src, int srcPitch, void* dst, int dstPitch, int width,
                       int height, uint16_t keyPixel, int opaque) {
    if (!EngineRunning())
        return;
    if (!src || !dst || srcPitch == 0 || dstPitch == 0 || width == 0 || height == 0)
        return;
    std::lock_guard<EngineLock> lk(DisplayLock());
    PointerHit from = findImageOf(src);
    PointerHit to = findImageOf(dst);
    // Both pointers must lie in registered image buffers, and each pitch must equal its image's
    // own pitch; otherwise nothing is drawn.
    if (from.handle == 0 || to.handle == 0)
        return;
    CImageSurface* s = surfaceOf(from.handle);
    CImageSurface* d = surfaceOf(to.handle);
    if (srcPitch != s->pitch() || dstPitch != d->pitch())
        return;
    // For the draw, the source's key is replaced by keyPixel's RGB or by no key. Afterwards it is
    // restored from its pixel value.
    bool hadKey = s->hasColorKey();
    int oldKey = DOB_ImageGetColorKey(from.handle);
    if (opaque)
        s->ClearColorKey();
    else
        s->SetColorKey(PixelToRgb(keyPixel));
    // The pointers' pixel coordinates become the rectangle's corners, so this is an ordinary
    // clipped image-to-image draw.
    DOB_ImageDrawPart(to.handle, to.x, to.y, from.handle, from.x, from.y, width, height);
    if (hadKey)
        s->SetColorKey(PixelToRgb(static_cast<uint16_t>(oldKey)));
    else
        s->ClearColorKey();
}

void DOB_ImageCopyBits(const void* src, int srcPitch, void* dst, int dstPitch, int width,
                       int height) {
    // Opaque, so the key pixel 0 is never used.
    DOB_ImageDrawBits(src, srcPitch, dst, dstPitch, width, height, 0, 1);
}

DOB_IMAGE DOB_ImageClone(DOB_IMAGE h) {
    if (!EngineRunning())
        return 0;
    std::lock_guard<EngineLock> lk(DisplayLock());
    CImageSurface* s = surfaceOf(h);
    if (!s)
        return -1;
    // DOB_ImageCreateEmpty takes the display lock again while this call holds it.
    DOB_IMAGE c = DOB_ImageCreateEmpty(s->width(), s->height());
    if (c <= 0)
        return -1;
    // A keyed source would have its key pixels skipped, leaving the clone's black in their place.
    // The key is therefore cleared for the copy and then set on both images.
    if (s->hasColorKey()) {
        uint16_t key = static_cast<uint16_t>(DOB_ImageGetColorKey(h));
        s->ClearColorKey();
        DOB_ImageDraw(c, 0, 0, h);
        s->SetColorKey(PixelToRgb(key));
        surfaceOf(c)->SetColorKey(PixelToRgb(key));
    } else {
        DOB_ImageDraw(c, 0, 0, h);
    }
    return c;
}

DOB_IMAGE DOB_ImageCreateScaled(DOB_IMAGE h, int width, int height) {
    if (!EngineRunning())
        return 0;
    std::lock_guard<EngineLock> lk(DisplayLock());
    CImageSurface* s = surfaceOf(h);
    if (!s)
        return -1;
    DOB_IMAGE c = DOB_ImageCreateEmpty(width, height);
    if (c <= 0)
        return -1;
    CImageSurface* d = surfaceOf(c);
    // A failed stretch deletes the new image, so the call leaves no extra live handle.
    if (!d->BltStretchFrom(*s)) {
        DOB_ImageDelete(c);
        return -1;
    }
    // The remembered RGB is copied unchanged, so the scaled image keys on the same colour as its
    // source.
    int64_t key = s->GetColorKey();
    if (key >= 0)
        d->SetColorKey(static_cast<uint32_t>(key));
    return c;
}

DOB_IMAGE DOB_ImageGetScreen() {
    if (!EngineRunning())
        return 0;
    std::lock_guard<EngineLock> lk(DisplayLock());
    // Registered once; registered again only if game code deleted its handle.
    if (gScreenHandle > 0 && record(gScreenHandle) &&
        record(gScreenHandle)->surface == &DisplayScreenSurface())
        return gScreenHandle;
    gScreenHandle = registerSurface(nullptr, &DisplayScreenSurface());
    return gScreenHandle;
}

int DOB_ImageRestoreAll() {
    if (!EngineRunning())
        return 0;
    std::lock_guard<EngineLock> lk(DisplayLock());
    // Visits every table entry under the lock. RestoreImageSurface releases and re-creates each
    // live surface and re-applies its key.
    table().forEach([](int, ImageRecord& r) {
        if (r.handle > 0)
            RestoreImageSurface(*r.surface);
    });
    // Returns 0 whether or not anything was restored.
    return 0;
}
