#pragma once
// A decoded picture in 8-bit RGB or as RGB 5-6-5 pixels, and what a decoder
// reports.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillo {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width x height x 3 bytes, rows top first
};

// The same as RGB 5-6-5 pixels: the top 5, 6 and 5 bits of red, green and
// blue, red highest. A decoder reuses the vector's memory.
struct PixelPicture {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> px;  // width x height pixels, rows top first
};

enum class DecodeResult {
    Ok,        // the picture is in `out`
    Bad,       // not a picture of this format, or damaged, truncated, impossible
    TooLarge,  // a whole, valid picture with more than maxPixels pixels; its size
               // is in out.width / out.height but its pixels were not kept
};

// Decoders never allocate for more than maxPixels pixels: a larger picture is
// read through to its end row by row (so damage is still noticed) and reported
// as TooLarge.

}  // namespace quillo
