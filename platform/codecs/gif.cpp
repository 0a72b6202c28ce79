#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/codecs/codecs.h"

namespace quillo {
namespace {

struct Source {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

int readBytes(GifFileType* gif, GifByteType* to, int want) {
    auto* src = static_cast<Source*>(gif->UserData);
    if (want <= 0)
        return 0;
    size_t n = std::min(static_cast<size_t>(want), src->size - src->pos);
    std::memcpy(to, src->data + src->pos, n);
    src->pos += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* g) const {
        int err = 0;
        DGifCloseFile(g, &err);
    }
};

// Reads up to the first image descriptor; the transparent index given by a
// graphic control block before it, or -1.
bool findFirstFrame(GifFileType* gif, int& transparent) {
    transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        if (type == IMAGE_DESC_RECORD_TYPE)
            return DGifGetImageDesc(gif) != GIF_ERROR;
        if (type != EXTENSION_RECORD_TYPE)
            return false;  // the end before any frame
        int code = 0;
        GifByteType* ext = nullptr;
        if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR)
            return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && ext != nullptr && ext[0] >= 4) {
            GraphicsControlBlock gcb{};
            if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK)
                transparent = gcb.TransparentColor;
        }
        while (ext != nullptr)
            if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR)
                return false;
    }
}

}  // namespace

DecodeResult DecodeGif(const uint8_t* data, size_t size, size_t maxPixels, RgbPicture& out) {
    out = RgbPicture{};
    if (data == nullptr || size < 13)
        return DecodeResult::Bad;
    Source src{data, size, 0};
    int err = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&src, readBytes, &err));
    if (!gif)
        return DecodeResult::Bad;
    const int cw = gif->SWidth;
    const int ch = gif->SHeight;
    if (cw <= 0 || ch <= 0)
        return DecodeResult::Bad;
    int transparent = -1;
    if (!findFirstFrame(gif.get(), transparent))
        return DecodeResult::Bad;
    const GifImageDesc& d = gif->Image;
    const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
    if (map == nullptr || map->Colors == nullptr || d.Width <= 0 || d.Height <= 0 || d.Left < 0 ||
        d.Top < 0)
        return DecodeResult::Bad;
    const bool tooLarge = static_cast<uint64_t>(cw) * static_cast<uint64_t>(ch) > maxPixels;
    if (!tooLarge)
        out.rgb.assign(static_cast<size_t>(cw) * static_cast<size_t>(ch) * 3, 0);
    out.width = cw;
    out.height = ch;

    std::vector<GifPixelType> line(static_cast<size_t>(d.Width));
    // Interlaced frames send rows 0, 8, 16, ..., then 4, 12, ..., then 2, 6,
    // ..., then the odd rows.
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    const int passes = d.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int step = d.Interlace ? kStep[pass] : 1;
        for (int y = d.Interlace ? kStart[pass] : 0; y < d.Height; y += step) {
            if (DGifGetLine(gif.get(), line.data(), d.Width) == GIF_ERROR) {
                out = RgbPicture{};
                return DecodeResult::Bad;
            }
            const int cy = d.Top + y;
            if (tooLarge || cy >= ch)
                continue;  // outside the canvas: read, not kept
            uint8_t* row = out.rgb.data() + static_cast<size_t>(cy) * static_cast<size_t>(cw) * 3;
            const int n = std::min(d.Width, cw - d.Left);
            for (int x = 0; x < n; ++x) {
                const int idx = line[static_cast<size_t>(x)];
                if (idx == transparent || idx >= map->ColorCount)
                    continue;  // stays black
                const GifColorType& c = map->Colors[idx];
                uint8_t* p = row + static_cast<size_t>(d.Left + x) * 3;
                p[0] = c.Red;
                p[1] = c.Green;
                p[2] = c.Blue;
            }
        }
    }
    return tooLarge ? DecodeResult::TooLarge : DecodeResult::Ok;
}

}  // namespace quillo
