#pragma once
// Pictures into images: JPEG, GIF and Windows BMP data, told apart by their
// content (never by name), decoded and converted to RGB 5-6-5.
//
// TGA is not decoded: no picture of the game is one, and TGA data has no
// signature to recognise it by, so a ".tga" name takes the keyed path like a
// ".gif" one and loads only when its bytes are in one of the three formats.

#include <cstddef>
#include <cstdint>

#include "gfx/image.h"
#include "platform/codecs/picture.h"

namespace quillo {

enum class PictureFormat { Unknown, Jpeg, Gif, Bmp };

PictureFormat SniffPicture(const uint8_t* data, size_t size);

// Decodes any of the three formats. Pictures of more pixels than one image
// may hold are checked whole but not kept (TooLarge).
DecodeResult DecodePicture(const uint8_t* data, size_t size, RgbPicture& out);
// The same pictures as RGB 5-6-5 pixels (JPEG and GIF decoded straight to
// them), reusing the memory of `out`.
DecodeResult DecodePicture(const uint8_t* data, size_t size, PixelPicture& out);

// The largest picture one image can hold, in pixels.
constexpr size_t kMaxPicturePixels = static_cast<size_t>(kMaxImageBytes / 2);

}  // namespace quillo

// Loads a picture by name: a name with extension "bmp" as a Windows bitmap
// (a bitmap resource, else the file); "gif" and "tga" through
// DOB_ImageLoadMemoryKeyed; anything else through DOB_ImageLoadMemory. -1 when
// the name is found nowhere or the data is no picture.
DOB_IMAGE DOB_ImageLoad(const char* name);

// A new image without a transparent colour from encoded bytes; -1 on failure.
// A picture that decodes but breaks the image rules (odd width, more than
// 0xA00000 bytes of pixels) ends the process, as DOB_ImageCreateEmpty does.
DOB_IMAGE DOB_ImageLoadMemory(const void* data, int size);

// As DOB_ImageLoadMemory, then magenta 0xFF00FF as the transparent colour;
// -1 if that cannot be set (the new image then stays allocated).
DOB_IMAGE DOB_ImageLoadMemoryKeyed(const void* data, int size);
