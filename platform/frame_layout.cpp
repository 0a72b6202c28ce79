#include "platform/frame_layout.h"

#include <algorithm>

namespace quillo {

FrameLayout LayoutFrame(int outputWidth, int outputHeight) {
    FrameLayout l;
    l.scale = std::max(1, std::min(outputWidth / kFrameWidth, outputHeight / kFrameHeight));
    // A too-small output keeps the frame at its own size, anchored top left,
    // rather than at negative offsets.
    l.x = std::max(0, (outputWidth - l.width()) / 2);
    l.y = std::max(0, (outputHeight - l.height()) / 2);
    return l;
}

FramePoint OutputToFrame(const FrameLayout& layout, int outputX, int outputY) {
    int dx = outputX - layout.x;
    int dy = outputY - layout.y;
    if (dx < 0 || dy < 0 || dx >= layout.width() || dy >= layout.height())
        return {};
    return {dx / layout.scale, dy / layout.scale};
}

FramePoint WindowToFrame(const FrameLayout& layout, int windowX, int windowY, int windowW,
                         int windowH, int outputW, int outputH) {
    if (windowW <= 0 || windowH <= 0)
        return {};
    // Window coordinates to output pixels; 64-bit so huge outputs cannot wrap.
    auto scaleAxis = [](int v, int from, int to) {
        int64_t p = static_cast<int64_t>(v) * to;
        // Floor division, so a pointer left of / above the window stays outside.
        int64_t q = p / from;
        if (p % from != 0 && p < 0)
            --q;
        return static_cast<int>(std::clamp<int64_t>(q, -1, static_cast<int64_t>(to)));
    };
    return OutputToFrame(layout, scaleAxis(windowX, windowW, outputW),
                         scaleAxis(windowY, windowH, outputH));
}

}  // namespace quillo
