/*
 * Turns encoded picture bytes into images. SniffPicture picks the format from leading signature
 * bytes, DecodePicture dispatches to the matching decoder with the one-image pixel limit, and
 * imageFrom creates an image of the decoded size and writes the pixels into it. DOB_ImageLoad
 * chooses the path by name: bitmap resources or files for "bmp", a magenta-keyed memory load for
 * "gif" and "tga", and a plain memory load otherwise. imageFrom runs only under the display lock.
 */
#include "gfx/image_load.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/resources.h"
#include "engine/streams.h"
#include "gfx/bmp.h"
#include "platform/codecs/codecs.h"

namespace quillo {

// JPEG starts with FF D8 FF, GIF with one of its two six-character versions, and BMP with "BM";
// data that is shorter or null is Unknown.
PictureFormat SniffPicture(const uint8_t* data, size_t size) {
    if (data == nullptr)
        return PictureFormat::Unknown;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
        return PictureFormat::Gif;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return PictureFormat::Bmp;
    return PictureFormat::Unknown;
}

DecodeResult DecodePicture(const uint8_t* data, size_t size, RgbPicture& out) {
    switch (SniffPicture(data, size)) {
        case PictureFormat::Jpeg:
            return DecodeJpeg(data, size, kMaxPicturePixels, out);
        case PictureFormat::Gif:
            return DecodeGif(data, size, kMaxPicturePixels, out);
        case PictureFormat::Bmp:
            return DecodeBmp(data, size, kMaxPicturePixels, out);
        case PictureFormat::Unknown:
            break;
    }
    out = RgbPicture{};
    return DecodeResult::Bad;
}

// JPEG and GIF decode straight to pixels. BMP and unknown data go through the RGB overload and are
// converted at three bytes per pixel, so unknown data ends as an empty picture with Bad.
DecodeResult DecodePicture(const uint8_t* data, size_t size, PixelPicture& out) {
    switch (SniffPicture(data, size)) {
        case PictureFormat::Jpeg:
            return DecodeJpeg(data, size, kMaxPicturePixels, out);
        case PictureFormat::Gif:
            return DecodeGif(data, size, kMaxPicturePixels, out);
        default:
            break;
    }
    RgbPicture rgb;
    DecodeResult r = DecodePicture(data, size, rgb);
    out.width = rgb.width;
    out.height = rgb.height;
    out.px.resize(rgb.rgb.size() / 3);
    RgbBytesToPixels(rgb.rgb.data(), out.px.size(), out.px.data());
    return r;
}

namespace {

// A decoded picture as a new image, its pixels written by fill(buffer); -1
// when it did not decode. Pictures that decode but break the image rules
// reach DOB_ImageCreateEmpty, which ends the process for them.
template <typename Fill>
DOB_IMAGE imageFrom(DecodeResult r, int width, int height, Fill&& fill) {
    // Bad creates nothing. Any other result first passes through DOB_ImageCreateEmpty with the
    // decoded size, so its size rules apply, and only Ok returns the handle.
    if (r == DecodeResult::Bad)
        return -1;
    DOB_IMAGE h = DOB_ImageCreateEmpty(width, height);
    if (h <= 0 || r != DecodeResult::Ok)
        return -1;
    // A null pixel pointer leaves the image unusable, so it is deleted again.
    uint16_t* px = DOB_ImageGetPixels(h);
    if (px == nullptr) {
        DOB_ImageDelete(h);
        return -1;
    }
    fill(px);
    return h;
}

DOB_IMAGE imageFrom(DecodeResult r, const RgbPicture& pic) {
    return imageFrom(r, pic.width, pic.height, [&](uint16_t* px) {
        RgbBytesToPixels(pic.rgb.data(), pic.rgb.size() / 3, px);
    });
}

DOB_IMAGE imageFrom(DecodeResult r, const PixelPicture& pic) {
    // Copies two bytes per pixel.
    return imageFrom(r, pic.width, pic.height,
                     [&](uint16_t* px) { std::memcpy(px, pic.px.data(), pic.px.size() * 2); });
}

// A name has extension x when, in lower case, it ends with "." + x and is at
// least two characters longer than x.
bool hasExtension(const std::string& name, const char* ext) {
    // The dot must sit right before the extension, with at least one character in front of it:
    // "a.BMP" matches "bmp", ".bmp" does not. ext is compared as given, so it must be lower case.
    const size_t n = std::strlen(ext);
    if (name.size() < n + 2 || name[name.size() - n - 1] != '.')
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = name[name.size() - n + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != ext[i])
            return false;
    }
    return true;
}

// A Windows bitmap by name: a bitmap resource, else the file.
DOB_IMAGE loadBitmap(const std::string& name) {
    // The display lock covers the resource lookup, the file read and the decode.
    std::lock_guard<EngineLock> lk(DisplayLock());
    RgbPicture pic;
    // Only a resource of bitmap kind is used; any other resource of that name falls back to the
    // file.
    if (std::optional<ResourceView> r = FindResource(name); r && r->kind == ResourceKind::Bitmap)
        return imageFrom(DecodeBmp(r->data, r->size, kMaxPicturePixels, pic), pic);
    std::string path = ReadableFilePath(name);
    if (path.empty())
        return -1;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return imageFrom(DecodeBmp(bytes.data(), bytes.size(), kMaxPicturePixels, pic), pic);
}

}  // namespace

}  // namespace quillo

using namespace quillo;

DOB_IMAGE DOB_ImageLoadMemory(const void* data, int size) {
    if (!EngineRunning())
        return 0;
    // These checks come before the lock: null data or a size of 0 or less returns -1.
    if (data == nullptr || size <= 0)
        return -1;
    std::lock_guard<EngineLock> lk(DisplayLock());
    PixelPicture pic;
    DecodeResult r =
        DecodePicture(static_cast<const uint8_t*>(data), static_cast<size_t>(size), pic);
    return imageFrom(r, pic);
}

DOB_IMAGE DOB_ImageLoadMemoryKeyed(const void* data, int size) {
    if (!EngineRunning())
        return 0;
    DOB_IMAGE h = DOB_ImageLoadMemory(data, size);
    if (h <= 0)
        return -1;
    // SetColorKey returns 1 only for a live handle.
    return DOB_ImageSetColorKey(h, kRgbMagenta) == 1 ? h : -1;
}

DOB_IMAGE DOB_ImageLoad(const char* name) {
    if (!EngineRunning())
        return 0;
    if (name == nullptr)
        return -1;
    std::string n(name);
    // Bitmap names skip DOB_FileLoad and take the resource-then-file path.
    if (hasExtension(n, "bmp"))
        return loadBitmap(n);
    int size = 0;
    // The loaded bytes are freed when the call returns; by then the image holds its own decoded
    // pixels.
    std::unique_ptr<unsigned char[]> bytes(DOB_FileLoad(name, &size));
    if (!bytes)
        return -1;
    if (hasExtension(n, "gif") || hasExtension(n, "tga"))
        return DOB_ImageLoadMemoryKeyed(bytes.get(), size);
    return DOB_ImageLoadMemory(bytes.get(), size);
}
