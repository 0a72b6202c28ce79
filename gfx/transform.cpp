/*
 * Makes new images from existing ones. DOB_ImageCreate copies or mirrors a source into a fresh
 * image of the same size. DOB_ImageBlendRect clamps its factor and hands the rectangle to
 * blit::BlendRect, and DOB_ImageFadeOut repeats that blend towards black, presenting and sleeping
 * after each step. v_image::Build finds the box of the non-magenta pixels and draws the source,
 * shifted, into a magenta-keyed image of that size. Surface pixels are read or written only while
 * the display lock is held.
 */
#include "gfx/transform.h"

#include <mutex>

#include "engine/core.h"
#include "engine/lifecycle.h"
#include "gfx/blit.h"
#include "gfx/image_surface.h"

using namespace quillo;

DOB_IMAGE DOB_ImageCreate(DOB_IMAGE source, IMAGE_TRANSFORM imgTransform) {
    if (!EngineRunning())
        return 0;
    // The engine check comes first, so a stopped engine gives 0 even for a bad handle.
    if (source <= 0)
        ThrowText(
            "DOB_IMAGE DOB_ImageCreate(DOB_IMAGE src_id, IMAGE_TRANSFORM imgTransform)\nn_img<=0");
    std::lock_guard<EngineLock> lk(DisplayLock());
    CImageSurface* s = ImageSurface(source);
    if (!s)
        return -1;
    DOB_IMAGE n = DOB_ImageCreateEmpty(s->width(), s->height());
    if (n <= 0)
        return -1;
    CImageSurface* d = ImageSurface(n);
    bool keyed = s->hasColorKey();
    if (keyed)
        d->SetColorKey(PixelToRgb(static_cast<uint16_t>(DOB_ImageGetColorKey(source))));
    if (imgTransform == IMAGE_TRANSFORM_COPY) {
        if (keyed)
            DOB_ImageFill(n, kRgbMagenta);
        DOB_ImageDraw(n, 0, 0, source);
    } else if (imgTransform == IMAGE_TRANSFORM_MIRROR) {
        const int w = s->width();
        for (int y = 0; y < s->height(); ++y) {
            const uint16_t* from = s->pixels() + static_cast<size_t>(y) * w;
            uint16_t* to = d->writablePixels() + static_cast<size_t>(y) * w;
            // Each x takes the pixel at w-1-x of the same row, so a row ABCD becomes DCBA; any
            // other transform value leaves the new image as it was created.
            for (int x = 0; x < w; ++x)
                to[x] = from[w - 1 - x];
        }
    }
    return n;
}

void DOB_ImageBlendRect(uint16_t* pixels, int x, int y, int width, int height, int stride,
                        int factor, uint16_t target) {
    if (!EngineRunning() || !pixels || width <= 0 || height <= 0)
        return;
    // Factors outside 0..256 would let one channel spill into the next.
    if (factor < 0)
        factor = 0;
    if (factor > 256)
        factor = 256;
    std::lock_guard<EngineLock> lk(DisplayLock());
    // The rectangle is not clipped, so it must lie inside the buffer; it starts at pixels +
    // y*stride + x, e.g. 1290 pixels in for x 10, y 2, stride 640.
    blit::BlendRect(pixels + static_cast<ptrdiff_t>(y) * stride + x, stride, width, height, factor,
                    target);
}

int DOB_ImageFadeOut(DOB_IMAGE img, int steps, int factor, int delayMs) {
    if (!EngineRunning())
        return 0;
    for (int i = 0; i < steps; ++i) {
        // Pixels and size are fetched anew each step, and the width serves as the stride; with
        // steps of 0 or less nothing is presented.
        uint16_t* px = DOB_ImageGetPixels(img);
        int w = DOB_ImageGetWidth(img);
        int h = DOB_ImageGetHeight(img);
        if (px && w > 0 && h > 0)
            DOB_ImageBlendRect(px, 0, 0, w, h, w, factor, 0);
        DOB_ScreenUpdate();
        DOB_Sleep(delayMs);
    }
    return 0;
}

v_image::v_image(DOB_IMAGE img, int imgWidth, int imgHeight, int xPos, int yPos) {
    Build(img, imgWidth, imgHeight, xPos, yPos);
}

int v_image::Build(DOB_IMAGE img, int imgWidth, int imgHeight, int xPos, int yPos) {
    if (img <= 0)
        ThrowText("v_image::v_image(DOB_IMAGE n_img, n_wight, n_height, n_xpos, n_ypos)\nn_img<=0");
    // The source is checked before this test, so a bad source throws even when this v_image
    // already holds an image.
    if (image != 0)
        return -1;
    // The box of the pixels that are not magenta, whatever the source's key.
    int left = -1, right = -1, top = -1, bottom = -1;
    {
        std::lock_guard<EngineLock> lk(DisplayLock());
        CImageSurface* s = ImageSurface(img);
        if (s && EngineRunning()) {
            const int w = s->width();
            const int h = s->height();
            const uint16_t* px = s->pixels();
            // Each row's first and last non-magenta columns widen the box: such pixels at columns
            // 3..8 in rows 2..4 give left 3, right 8, top 2, bottom 4, a 6 x 3 box.
            for (int row = 0; row < h; ++row) {
                const uint16_t* line = px + static_cast<size_t>(row) * w;
                int first = -1, last = -1;
                for (int col = 0; col < w; ++col)
                    if (line[col] != kPixelMagenta) {
                        if (first < 0)
                            first = col;
                        last = col;
                    }
                if (first < 0)
                    continue;
                if (top < 0)
                    top = row;
                bottom = row;
                if (left < 0 || first < left)
                    left = first;
                if (last > right)
                    right = last;
            }
        }
    }
    // A source with no non-magenta pixel, or with no surface, gives a 2 x 2 image taken from the
    // corner.
    int boxW = 2, boxH = 2;
    if (left < 0) {
        left = 0;
        top = 0;
    } else {
        boxW = right - left + 1;
        boxH = bottom - top + 1;
    }
    // The width is rounded down to even, so a 7-wide box gives a 6-wide image whose rightmost
    // column is not copied.
    DOB_IMAGE trimmed = DOB_ImageCreateEmpty(boxW & ~1, boxH);
    DOB_ImageFill(trimmed, kRgbMagenta);
    DOB_ImageSetColorKey(trimmed, kRgbMagenta);
    width = imgWidth;
    height = imgHeight;
    x = left + xPos;
    y = top + yPos;
    image = trimmed;
    // Drawing at (-left, -top) puts source pixel (left, top) at (0, 0), pixel (3, 2) in the
    // example above.
    DOB_ImageDraw(trimmed, -left, -top, img);
    return 0;
}
