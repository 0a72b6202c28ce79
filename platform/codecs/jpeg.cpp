#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "platform/codecs/codecs.h"

namespace quillo {
namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings (corrupt data, a premature end) fail the picture as errors do;
// trace messages are ignored. Nothing is printed.
void onMessage(j_common_ptr cinfo, int level) {
    if (level < 0)
        std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// How each kind of picture takes the library's rows: its colour space, bytes
// per pixel and buffer. RGB 5-6-5 comes undithered, so each pixel is the RGB
// decode's with the low bits dropped.
struct RgbRows {
    static constexpr J_COLOR_SPACE kSpace = JCS_RGB;
    static constexpr int kBytes = 3;
    static void reset(RgbPicture& p) { p = RgbPicture{}; }
    static void size(RgbPicture& p, size_t pixels) { p.rgb.assign(pixels * 3, 0); }
    static uint8_t* data(RgbPicture& p) { return p.rgb.data(); }
};
struct PixelRows {
    static constexpr J_COLOR_SPACE kSpace = JCS_RGB565;
    static constexpr int kBytes = 2;
    static void reset(PixelPicture& p) {
        p.width = p.height = 0;
        p.px.clear();
    }
    static void size(PixelPicture& p, size_t pixels) { p.px.resize(pixels); }
    static uint8_t* data(PixelPicture& p) { return reinterpret_cast<uint8_t*>(p.px.data()); }
};

// The decode itself, apart so that no object with a destructor lives in the
// frame that longjmp leaves.
template <typename Rows, typename Picture>
bool decode(jpeg_decompress_struct& cinfo, ErrorManager& err, const uint8_t* data, size_t size,
            size_t maxPixels, Picture& out, uint8_t* volatile& scratch, bool& tooLarge) {
    if (setjmp(err.jump) != 0)
        return false;
    jpeg_create_decompress(&cinfo);
    // The decoder's working memory is bounded; a picture needing more fails.
    cinfo.mem->max_memory_to_use = 96L * 1024 * 1024;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    cinfo.out_color_space = Rows::kSpace;
    cinfo.dither_mode = JDITHER_NONE;
    if (cinfo.image_width == 0 || cinfo.image_height == 0)
        return false;
    uint64_t pixels = static_cast<uint64_t>(cinfo.image_width) * cinfo.image_height;
    tooLarge = pixels > maxPixels;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3)
        return false;
    const size_t stride = static_cast<size_t>(cinfo.output_width) * Rows::kBytes;
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    if (!tooLarge)
        Rows::size(out, static_cast<size_t>(cinfo.output_width) * cinfo.output_height);
    else
        scratch = static_cast<uint8_t*>(
            (*cinfo.mem->alloc_large)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, stride));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = tooLarge ? scratch : Rows::data(out) + stride * cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

template <typename Rows, typename Picture>
DecodeResult decodeJpeg(const uint8_t* data, size_t size, size_t maxPixels, Picture& out) {
    Rows::reset(out);
    if (data == nullptr || size < 4)
        return DecodeResult::Bad;
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    uint8_t* volatile scratch = nullptr;
    bool tooLarge = false;
    bool ok = decode<Rows>(cinfo, err, data, size, maxPixels, out, scratch, tooLarge);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        Rows::reset(out);
        return DecodeResult::Bad;
    }
    return tooLarge ? DecodeResult::TooLarge : DecodeResult::Ok;
}

}  // namespace

DecodeResult DecodeJpeg(const uint8_t* data, size_t size, size_t maxPixels, RgbPicture& out) {
    return decodeJpeg<RgbRows>(data, size, maxPixels, out);
}

DecodeResult DecodeJpeg(const uint8_t* data, size_t size, size_t maxPixels, PixelPicture& out) {
    return decodeJpeg<PixelRows>(data, size, maxPixels, out);
}

}  // namespace quillo
