/*
 * Decodes the first frame of a GIF held in memory, through giflib, into an RGB or RGB 5-6-5
 * picture. giflib pulls its bytes through readBytes from a Source cursor. findFirstFrame skips
 * extension records up to the first image descriptor, noting any transparent index on the way.
 * decodeGif then fills a palette table in the canvas and writes each decoded row of the frame
 * through it. Both canvas structs share one shape (static reset and size, plus colour and row), so
 * one template serves both public overloads.
 */
#include <gif_lib.h>

#include <algorithm>
#include <array>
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
    // Copies at most what is left, so pos never passes size. Near the end fewer bytes than wanted
    // come back, and none once pos equals size.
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
        // ext[0] is the block's length, and a graphic control block needs four bytes. A later
        // control block before the image overrides the index of an earlier one.
        if (code == GRAPHICS_EXT_FUNC_CODE && ext != nullptr && ext[0] >= 4) {
            GraphicsControlBlock gcb{};
            if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK)
                transparent = gcb.TransparentColor;
        }
        // The remaining sub-blocks of every extension are read and dropped, so that the next
        // record type is read from the right place.
        while (ext != nullptr)
            if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR)
                return false;
    }
}

// How each kind of picture takes the palette's colours: a table of the
// palette's pixels (black for the transparent index and for indexes beyond
// the palette: those pixels stay black) and the canvas to write them on.
// The canvas keeps the picture's memory; it is cleared to black only where
// the frame leaves some of it uncovered.
struct RgbCanvas {
    // Zero-initialised, so entries that colour never sets (the transparent index, indexes past
    // ColorCount) stay black.
    std::array<std::array<uint8_t, 3>, 256> table{};
    static void reset(RgbPicture& p) {
        p.width = p.height = 0;
        p.rgb.clear();
    }
    static void size(RgbPicture& p, size_t pixels, bool covered) {
        if (covered)
            p.rgb.resize(pixels * 3);
        else
            p.rgb.assign(pixels * 3, 0);
    }
    void colour(int i, const GifColorType& c) {
        table[static_cast<size_t>(i)] = {c.Red, c.Green, c.Blue};
    }
    void row(RgbPicture& p, size_t at, const GifPixelType* idx, int n) const {
        uint8_t* d = p.rgb.data() + at * 3;
        for (int x = 0; x < n; ++x, d += 3)
            std::memcpy(d, table[idx[x]].data(), 3);
    }
};
struct PixelCanvas {
    std::array<uint16_t, 256> table{};
    static void reset(PixelPicture& p) {
        p.width = p.height = 0;
        p.px.clear();
    }
    static void size(PixelPicture& p, size_t pixels, bool covered) {
        if (covered)
            p.px.resize(pixels);
        else
            p.px.assign(pixels, 0);
    }
    void colour(int i, const GifColorType& c) {
        // Keeps the top 5, 6 and 5 bits. For example, red 0xFF, green 0x80 and blue 0x40 give
        // 0xF800 | 0x0400 | 0x08 = 0xFC08.
        table[static_cast<size_t>(i)] =
            static_cast<uint16_t>(((c.Red & 0xF8) << 8) | ((c.Green & 0xFC) << 3) | (c.Blue >> 3));
    }
    void row(PixelPicture& p, size_t at, const GifPixelType* idx, int n) const {
        uint16_t* d = p.px.data() + at;
        for (int x = 0; x < n; ++x)
            d[x] = table[idx[x]];
    }
};

template <typename Canvas, typename Picture>
DecodeResult decodeGif(const uint8_t* data, size_t size, size_t maxPixels, Picture& out) {
    Canvas::reset(out);
    // The GIF header and logical screen descriptor take 13 bytes together, so anything shorter
    // cannot hold a screen size.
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
    // Computed in 64 bits so that a 65535 x 65535 screen cannot overflow. A too-large picture gets
    // no pixel memory but keeps its width and height. Every row is still decoded, so later damage
    // is still reported.
    const bool tooLarge = static_cast<uint64_t>(cw) * static_cast<uint64_t>(ch) > maxPixels;
    // A frame over the whole canvas writes every pixel.
    const bool covered = d.Left == 0 && d.Top == 0 && d.Width >= cw && d.Height >= ch;
    if (!tooLarge)
        Canvas::size(out, static_cast<size_t>(cw) * static_cast<size_t>(ch), covered);
    out.width = cw;
    out.height = ch;
    Canvas canvas;
    // The table holds at most 256 entries. GifPixelType indexes are bytes, so every index hits an
    // entry.
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
        if (i != transparent)
            canvas.colour(i, map->Colors[i]);

    std::vector<GifPixelType> line(static_cast<size_t>(d.Width));
    // Interlaced frames send rows 0, 8, 16, ..., then 4, 12, ..., then 2, 6,
    // ..., then the odd rows.
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    const int passes = d.Interlace ? 4 : 1;
    // Columns past the canvas's right edge are dropped. A frame that starts at or past that edge
    // gives n <= 0 and keeps no rows.
    const int n = std::min(d.Width, cw - d.Left);
    for (int pass = 0; pass < passes; ++pass) {
        const int step = d.Interlace ? kStep[pass] : 1;
        // For a frame 10 rows high, the interlaced order is 0, 8; then 4; then 2, 6; then 1, 3, 5,
        // 7, 9. Each row is placed at its own y.
        for (int y = d.Interlace ? kStart[pass] : 0; y < d.Height; y += step) {
            if (DGifGetLine(gif.get(), line.data(), d.Width) == GIF_ERROR) {
                // A failed line leaves no half-written picture, because out is emptied before Bad
                // is returned.
                Canvas::reset(out);
                return DecodeResult::Bad;
            }
            const int cy = d.Top + y;
            if (tooLarge || cy >= ch || n <= 0)
                continue;  // outside the canvas: read, not kept
            canvas.row(
                out,
                static_cast<size_t>(cy) * static_cast<size_t>(cw) + static_cast<size_t>(d.Left),
                line.data(), n);
        }
    }
    return tooLarge ? DecodeResult::TooLarge : DecodeResult::Ok;
}

}  // namespace

DecodeResult DecodeGif(const uint8_t* data, size_t size, size_t maxPixels, RgbPicture& out) {
    return decodeGif<RgbCanvas>(data, size, maxPixels, out);
}

DecodeResult DecodeGif(const uint8_t* data, size_t size, size_t maxPixels, PixelPicture& out) {
    return decodeGif<PixelCanvas>(data, size, maxPixels, out);
}

}  // namespace quillo
