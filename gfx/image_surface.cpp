#include "gfx/image_surface.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "engine/core.h"
#include "gfx/blit.h"
#include "gfx/pixel.h"
#include "platform/window_backend.h"

using namespace quillo;

namespace {

WindowBackend* gMessageOut = nullptr;

// Measured pixel values of magenta, black and white (as RGB values masked
// with 0xF8FCF8). Written under the display lock.
struct KeyColor {
    uint32_t rgb;
    uint16_t pixel;
};
KeyColor gKeyColors[3] = {{0xF800F8, 0xF81F}, {0x000000, 0x0000}, {0xF8FCF8, 0xFFFF}};

std::vector<uint16_t>& screenBuffer() {
    static std::vector<uint16_t> buf(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
    return buf;
}

// Exit status of a process ended by a picture it cannot hold.
constexpr int kPictureFailedStatus = 1;

// Ends the process for a picture that breaks the image rules: the message
// box where a window shows one, and one line on stderr that says why.
[[noreturn]] void endForPicture(const char* box, int width, int height, const char* why) {
    if (box && gMessageOut && !gMessageOut->headless())
        gMessageOut->showMessage(box, "Loading error");
    std::fprintf(stderr, "quillo: a picture of %d x %d pixels %s; the game ends\n", width, height,
                 why);
    std::fflush(nullptr);
    std::_Exit(kPictureFailedStatus);
}

}  // namespace

namespace quillo {

CImageSurface::CImageSurface(int width, int height, std::unique_ptr<uint16_t[]> buffer)
    : width_(width), height_(height), owned_(std::move(buffer)), pixels_(owned_.get()) {}

CImageSurface::CImageSurface(int width, int height, uint16_t* borrowed)
    : width_(width), height_(height), pixels_(borrowed) {}

void CImageSurface::SetColorKey(uint32_t rgb) {
    std::lock_guard<EngineLock> lk(DisplayLock());
    keyFlag_ = true;
    keyRgb_ = rgb;
    keyPixel_ = KeyPixelFor(rgb);
}

void CImageSurface::ClearColorKey() {
    std::lock_guard<EngineLock> lk(DisplayLock());
    keyFlag_ = false;
}

int64_t CImageSurface::GetColorKey() const {
    std::lock_guard<EngineLock> lk(DisplayLock());
    if (!keyFlag_ || !created_)
        return -1;
    return keyRgb_;
}

bool CImageSurface::ColorFill(uint16_t pixel) {
    return ColorFill(0, 0, width_, height_, pixel);
}

bool CImageSurface::ColorFill(int x, int y, int w, int h, uint16_t pixel) {
    std::lock_guard<EngineLock> lk(DisplayLock());
    if (x < 0 || y < 0 || w < 0 || h < 0 || w > width_ - x || h > height_ - y)
        return false;
    blit::FillRect(pixels_ + static_cast<size_t>(y) * width_ + x, width_, w, h, pixel);
    return true;
}

bool CImageSurface::BltFastFrom(int x, int y, const CImageSurface& src, int l, int t, int r,
                                int b) {
    // Both rectangles must lie inside their surfaces, as a hardware blit
    // requires; anything else copies nothing.
    if (l < 0 || t < 0 || r < l || b < t || r > src.width_ || b > src.height_)
        return false;
    int w = r - l;
    int h = b - t;
    if (x < 0 || y < 0 || w > width_ - x || h > height_ - y)
        return false;
    if (w == 0 || h == 0)
        return true;
    const uint16_t* s = src.pixels_ + static_cast<size_t>(t) * src.width_ + l;
    uint16_t* d = pixels_ + static_cast<size_t>(y) * width_ + x;
    std::unique_ptr<uint16_t[]> scratch;
    int sStride = src.width_;
    if (src.pixels_ == pixels_) {
        // A copy within one image: take the source rectangle aside first so
        // overlapping rectangles copy as if at once.
        scratch.reset(new uint16_t[static_cast<size_t>(w) * h]);
        blit::CopyRect(s, sStride, scratch.get(), w, w, h);
        s = scratch.get();
        sStride = w;
    }
    if (src.keyFlag_)
        blit::CopyRectKeyed(s, sStride, d, width_, w, h, src.keyPixel_);
    else
        blit::CopyRect(s, sStride, d, width_, w, h);
    return true;
}

bool CImageSurface::BltStretchFrom(const CImageSurface& src) {
    std::lock_guard<EngineLock> lk(DisplayLock());
    if (src.pixels_ == pixels_)
        return width_ == src.width_ && height_ == src.height_;
    std::vector<int> cols(static_cast<size_t>(width_));
    for (int x = 0; x < width_; ++x)
        cols[static_cast<size_t>(x)] =
            static_cast<int>(static_cast<int64_t>(x) * src.width_ / width_);
    for (int y = 0; y < height_; ++y) {
        int sy = static_cast<int>(static_cast<int64_t>(y) * src.height_ / height_);
        const uint16_t* s = src.pixels_ + static_cast<size_t>(sy) * src.width_;
        uint16_t* d = pixels_ + static_cast<size_t>(y) * width_;
        for (int x = 0; x < width_; ++x)
            d[x] = s[cols[static_cast<size_t>(x)]];
    }
    return true;
}

uint16_t CImageSurface::MeasureColor(uint32_t rgb) {
    std::lock_guard<EngineLock> lk(DisplayLock());
    ColorFill(RgbToPixel(rgb));
    return pixels_[0];
}

// --- surfaces and key colours -----------------------------------------------

std::unique_ptr<CImageSurface> CreateImageSurface(int width, int height) {
    std::lock_guard<EngineLock> lk(DisplayLock());
    // A surface needs at least one pixel; anything smaller is refused (a
    // negative size never reaches the allocator).
    if (width < 1 || height < 1)
        return nullptr;
    int64_t bytes = static_cast<int64_t>(width) * height * 2;
    if (bytes > kMaxImageBytes)
        endForPicture(nullptr, width, height, "is larger than an image may be (0xA00000 bytes)");
    std::unique_ptr<uint16_t[]> buffer(new (std::nothrow)
                                           uint16_t[static_cast<size_t>(bytes / 2)]());
    if (!buffer)
        endForPicture(nullptr, width, height, "does not fit in memory");
    if (width & 1)
        endForPicture("Can`t load images...", width, height, "has an odd width");
    return std::make_unique<CImageSurface>(width, height, std::move(buffer));
}

int RestoreImageSurface(CImageSurface& surface) {
    std::lock_guard<EngineLock> lk(DisplayLock());
    // The key is remembered even while the surface is released.
    bool keyed = surface.hasColorKey();
    uint32_t key = surface.keyRgb();
    surface.release();
    surface.recreate();
    if (keyed)
        surface.SetColorKey(key);
    return 0;
}

uint16_t KeyPixelFor(uint32_t rgb) {
    std::lock_guard<EngineLock> lk(DisplayLock());
    uint32_t masked = rgb & 0xF8FCF8;
    for (const KeyColor& k : gKeyColors)
        if (k.rgb == masked)
            return k.pixel;
    return 0;
}

void MeasureKeyColors() {
    std::lock_guard<EngineLock> lk(DisplayLock());
    std::unique_ptr<CImageSurface> probe = CreateImageSurface(2, 2);
    for (KeyColor& k : gKeyColors)
        k.pixel = probe ? probe->MeasureColor(k.rgb) : 0;
}

void SetSurfaceMessageOutput(WindowBackend* out) {
    gMessageOut = out;
}

uint16_t* DisplayScreenPixels() {
    return screenBuffer().data();
}

CImageSurface& DisplayScreenSurface() {
    static CImageSurface surface(kScreenWidth, kScreenHeight, DisplayScreenPixels());
    return surface;
}

}  // namespace quillo
