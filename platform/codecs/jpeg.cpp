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

// The decode itself, apart so that no object with a destructor lives in the
// frame that longjmp leaves.
bool decode(jpeg_decompress_struct& cinfo, ErrorManager& err, const uint8_t* data, size_t size,
            size_t maxPixels, RgbPicture& out, uint8_t* volatile& scratch, bool& tooLarge) {
    if (setjmp(err.jump) != 0)
        return false;
    jpeg_create_decompress(&cinfo);
    // The decoder's working memory is bounded; a picture needing more fails.
    cinfo.mem->max_memory_to_use = 96L * 1024 * 1024;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    cinfo.out_color_space = JCS_RGB;
    if (cinfo.image_width == 0 || cinfo.image_height == 0)
        return false;
    uint64_t pixels = static_cast<uint64_t>(cinfo.image_width) * cinfo.image_height;
    tooLarge = pixels > maxPixels;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3)
        return false;
    const size_t stride = static_cast<size_t>(cinfo.output_width) * 3;
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    if (!tooLarge)
        out.rgb.assign(stride * cinfo.output_height, 0);
    else
        scratch = static_cast<uint8_t*>(
            (*cinfo.mem->alloc_large)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, stride));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = tooLarge ? scratch : out.rgb.data() + stride * cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

DecodeResult DecodeJpeg(const uint8_t* data, size_t size, size_t maxPixels, RgbPicture& out) {
    out = RgbPicture{};
    if (data == nullptr || size < 4)
        return DecodeResult::Bad;
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    uint8_t* volatile scratch = nullptr;
    bool tooLarge = false;
    bool ok = decode(cinfo, err, data, size, maxPixels, out, scratch, tooLarge);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        out = RgbPicture{};
        return DecodeResult::Bad;
    }
    return tooLarge ? DecodeResult::TooLarge : DecodeResult::Ok;
}

}  // namespace quillo
