#pragma once
// Where the 640 x 480 frame sits in the window's drawable area, and the way
// back from a pointer position to frame coordinates.
//
// The frame is scaled by the largest whole number that fits (at least 1) and
// centred; everything around it is black border. Pixels stay square and crisp.

#include <cstdint>

namespace quillo {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

// Frame coordinates reported for a pointer that is not over the frame (on the
// border, or outside the window). Far away from every mask, and never the
// "recheck" marker of mouse messages.
constexpr int kPointerOutside = -32768;

struct FrameLayout {
    int x = 0;  // top-left corner of the frame in output pixels
    int y = 0;
    int scale = 1;  // output pixels per frame pixel
    int width() const { return kFrameWidth * scale; }
    int height() const { return kFrameHeight * scale; }
};

// Layout of the frame in an output area of this many pixels.
FrameLayout LayoutFrame(int outputWidth, int outputHeight);

struct FramePoint {
    int x = kPointerOutside;
    int y = kPointerOutside;
    bool inside() const { return x != kPointerOutside; }
};

// Frame pixel under an output pixel; outside the frame gives kPointerOutside
// for both coordinates.
FramePoint OutputToFrame(const FrameLayout& layout, int outputX, int outputY);

// Frame pixel under a pointer given in window coordinates, for a window of
// windowW x windowH whose drawable area is outputW x outputH pixels (they
// differ on high-density screens).
FramePoint WindowToFrame(const FrameLayout& layout, int windowX, int windowY, int windowW,
                         int windowH, int outputW, int outputH);

}  // namespace quillo
