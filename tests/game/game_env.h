#pragma once
// What the game tests share: the shipped mouse regions, a harness session
// with presentation on, and comparisons of screen areas.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/lifecycle.h"
#include "gfx/image.h"
#include "gfx/image_load.h"
#include "gfx/screens.h"
#include "shell/harness.h"

namespace gt {

// Runs `body` as the game thread with the responsive screens of MOUSE.INI
// built and presentation started.
inline void RunGame(quillo::HeadlessSession& s, const std::function<void()>& body) {
    s.run([&] {
        quillo::ScreensSetMaskLoader(&DOB_ImageLoad);
        quillo::BuildResponsiveScreens();
        DOB_PresentStart();
        body();
    });
}

// The pixels of an image, row after row.
inline std::vector<uint16_t> Pixels(DOB_IMAGE img) {
    std::vector<uint16_t> out;
    const uint16_t* p = DOB_ImageGetPixels(img);
    if (!p)
        return out;
    const int w = DOB_ImageGetWidth(img), h = DOB_ImageGetHeight(img);
    const int pitch = DOB_ImageGetPitch(img) / 2;
    for (int y = 0; y < h; ++y)
        out.insert(out.end(), p + y * pitch, p + y * pitch + w);
    return out;
}

// The rectangle (x, y, w, h) of a 640-wide frame.
inline std::vector<uint16_t> Area(const std::vector<uint16_t>& frame, int x, int y, int w, int h) {
    std::vector<uint16_t> out;
    for (int r = 0; r < h; ++r)
        out.insert(out.end(), frame.begin() + (y + r) * 640 + x,
                   frame.begin() + (y + r) * 640 + x + w);
    return out;
}

// What the rectangle (sx, sy, w, h) of `src` looks like drawn over a plain
// background of pixel value `under`.
inline std::vector<uint16_t> DrawnOver(DOB_IMAGE src, int sx, int sy, int w, int h,
                                       uint16_t under) {
    DOB_IMAGE cell = DOB_ImageCreateEmpty(w, h);
    DOB_ImageFill(cell, quillo::PixelToRgb(under));
    DOB_ImageDrawPart(cell, 0, 0, src, sx, sy, w, h);
    std::vector<uint16_t> out = Pixels(cell);
    DOB_ImageDelete(cell);
    return out;
}

}  // namespace gt
