#pragma once
// Windows bitmap files: uncompressed 1, 4, 8 (palettised), 24 and 32 bits per
// pixel, bottom-up or top-down, with the usual info headers (12, 40, 52, 56,
// 108 or 124 bytes).

#include <cstddef>
#include <cstdint>

#include "platform/codecs/picture.h"

namespace quillo {

// Palette indexes beyond the palette give black. Impossible headers (palette
// larger than the bit count allows, pixel data outside the file, zero or
// negative sizes, compression) make the picture Bad.
DecodeResult DecodeBmp(const uint8_t* data, size_t size, size_t maxPixels, RgbPicture& out);

}  // namespace quillo
