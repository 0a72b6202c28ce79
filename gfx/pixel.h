#pragma once
// RGB 5-6-5 pixels: the fixed conversions from and to RGB values 0x00BBGGRR
// (red in the low byte) and the key colour every picture shares.

#include <cstddef>
#include <cstdint>

namespace quillo {

constexpr uint32_t kRgbMagenta = 0xFF00FF;
constexpr uint16_t kPixelMagenta = 0xF81F;
// The largest pixel buffer one image may have, in bytes.
constexpr int64_t kMaxImageBytes = 0xA00000;

// The fixed conversions between RGB values and RGB 5-6-5 pixels.
constexpr uint16_t RgbToPixel(uint32_t rgb) {
    return static_cast<uint16_t>(((rgb & 0xF8) << 8) | ((rgb >> 5) & 0x07E0) |
                                 ((rgb >> 19) & 0x001F));
}
constexpr uint32_t PixelToRgb(uint16_t p) {
    return ((p & 0x001Fu) << 19) | ((p & 0x07E0u) << 5) | ((p >> 8) & 0xF8u);
}

// `count` pixels of 8-bit RGB (three bytes each, red first) as RGB 5-6-5.
inline void RgbBytesToPixels(const uint8_t* rgb, size_t count, uint16_t* out) {
    for (size_t i = 0; i < count; ++i, rgb += 3)
        out[i] =
            static_cast<uint16_t>(((rgb[0] & 0xF8) << 8) | ((rgb[1] & 0xFC) << 3) | (rgb[2] >> 3));
}

}  // namespace quillo
