#pragma once
// The JPEG (libjpeg-turbo) and GIF (giflib) decoders, behind a plain interface.

#include <cstddef>
#include <cstdint>

#include "platform/codecs/picture.h"

namespace quillo {

// Baseline and progressive JPEG, converted to RGB. Any corrupt-data warning
// of the library (a truncated file included) makes the picture Bad.
DecodeResult DecodeJpeg(const uint8_t* data, size_t size, size_t maxPixels, RgbPicture& out);
// The same picture decoded straight to RGB 5-6-5: the RGB decode's pixels,
// each channel's low bits dropped.
DecodeResult DecodeJpeg(const uint8_t* data, size_t size, size_t maxPixels, PixelPicture& out);

// The first frame of a GIF on a canvas of the logical screen's size: the frame
// at its offset (clipped to the canvas), interlaced rows in their places. The
// canvas outside the frame, pixels of the transparent index and indexes beyond
// the palette stay black.
DecodeResult DecodeGif(const uint8_t* data, size_t size, size_t maxPixels, RgbPicture& out);
// The same straight to RGB 5-6-5, through a table of the palette's pixels.
DecodeResult DecodeGif(const uint8_t* data, size_t size, size_t maxPixels, PixelPicture& out);

}  // namespace quillo
