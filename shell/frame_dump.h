#pragma once
// Writes a 640 x 480 RGB 5-6-5 frame out as a binary PPM picture (each channel
// widened to 8 bits by repeating its top bits), for checking what the window
// shows against what the game presented.

#include <cstdint>
#include <string>
#include <vector>

namespace quillo {

// Written to a temporary file beside `path` and renamed, so a reader never
// sees half a picture. False when the file cannot be written.
bool WriteFramePpm(const std::string& path, const std::vector<uint16_t>& frame);

// The 8-bit red, green and blue of an RGB 5-6-5 pixel.
inline void Rgb565To888(uint16_t p, uint8_t& r, uint8_t& g, uint8_t& b) {
    unsigned r5 = p >> 11, g6 = (p >> 5) & 63, b5 = p & 31;
    r = static_cast<uint8_t>((r5 << 3) | (r5 >> 2));
    g = static_cast<uint8_t>((g6 << 2) | (g6 >> 4));
    b = static_cast<uint8_t>((b5 << 3) | (b5 >> 2));
}

}  // namespace quillo
