// Any bytes as an encoded picture through DOB_ImageLoadMemory (JPEG, GIF and
// BMP are told apart by content): no crash, no over-read, no leak, no hang;
// and the RGB and the straight RGB 5-6-5 decodes agree.
//
// A picture that decodes but has an odd width or too many pixels ends the
// process by the image rules; such inputs are checked through the decoder
// alone and not handed to the image table.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core.h"
#include "gfx/image.h"
#include "gfx/image_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kRunning = [] {
        quillo::Engine().running.store(1);
        return true;
    }();
    (void)kRunning;
    if (size > (1u << 24))
        return 0;
    quillo::RgbPicture pic;
    quillo::DecodeResult r = quillo::DecodePicture(data, size, pic);
    // The straight RGB 5-6-5 decode gives the same result and pixels.
    quillo::PixelPicture px;
    if (quillo::DecodePicture(data, size, px) != r)
        __builtin_trap();
    if (r == quillo::DecodeResult::Ok) {
        std::vector<uint16_t> want(pic.rgb.size() / 3);
        quillo::RgbBytesToPixels(pic.rgb.data(), want.size(), want.data());
        if (px.px != want || px.width != pic.width || px.height != pic.height)
            __builtin_trap();
    }
    if (r == quillo::DecodeResult::TooLarge ||
        (r == quillo::DecodeResult::Ok && (pic.width & 1) != 0))
        return 0;
    DOB_IMAGE h = DOB_ImageLoadMemoryKeyed(data, static_cast<int>(size));
    if ((h > 0) != (r == quillo::DecodeResult::Ok))
        __builtin_trap();  // the loader and the decoder disagree
    if (h > 0) {
        if (DOB_ImageGetWidth(h) != pic.width || DOB_ImageGetHeight(h) != pic.height)
            __builtin_trap();
        DOB_ImageDelete(h);
    }
    return 0;
}
