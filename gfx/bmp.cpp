/*
 * Decodes a Windows bitmap held in memory into RGB bytes, three per pixel, top row first.
 * DecodeBmp checks the headers, the palette's place and every pixel row against the buffer size
 * before it reads any pixel. It then unpacks each row, mapping palette indexes through a palette
 * turned from the file's blue-green-red order into red-green-blue.
 */
#include "gfx/bmp.h"

#include <climits>

namespace quillo {
namespace {

// Little-endian reads, so the result does not depend on the host's byte order.
uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr size_t kFileHeader = 14;

}  // namespace

// out is reset first, so a Bad result leaves an empty picture, and a TooLarge result keeps only
// the width and height.
DecodeResult DecodeBmp(const uint8_t* data, size_t size, size_t maxPixels, RgbPicture& out) {
    out = RgbPicture{};
    // 26 bytes are the file header plus the smallest (12-byte) info header, which is enough for
    // every read made before infoSize is checked.
    if (data == nullptr || size < kFileHeader + 12 || data[0] != 'B' || data[1] != 'M')
        return DecodeResult::Bad;
    const uint64_t pixelOffset = u32(data + 10);
    const uint32_t infoSize = u32(data + 14);
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 &&
        infoSize != 124)
        return DecodeResult::Bad;
    if (kFileHeader + infoSize > size)
        return DecodeResult::Bad;
    const uint8_t* info = data + kFileHeader;

    int64_t width = 0, height = 0;
    unsigned planes = 0, bits = 0;
    uint32_t compression = 0, colorsUsed = 0;
    size_t paletteEntry = 4;
    // The core header stores 16-bit sizes and 3-byte palette entries. All the others store signed
    // 32-bit sizes, a compression field and a colour count, with 4-byte entries.
    if (infoSize == 12) {  // the old core header
        width = u16(info + 4);
        height = static_cast<int16_t>(u16(info + 6));
        planes = u16(info + 8);
        bits = u16(info + 10);
        paletteEntry = 3;
    } else {
        width = static_cast<int32_t>(u32(info + 4));
        height = static_cast<int32_t>(u32(info + 8));
        planes = u16(info + 12);
        bits = u16(info + 14);
        compression = u32(info + 16);
        colorsUsed = u32(info + 32);
    }
    // A negative height marks rows stored top row first. Holding it in int64 lets INT32_MIN be
    // negated without overflow, and the INT_MAX test below then rejects it.
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX || planes != 1 ||
        compression != 0)
        return DecodeResult::Bad;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return DecodeResult::Bad;

    // The palette follows the info header and ends before the pixels.
    uint64_t paletteCount = 0;
    if (bits <= 8) {
        const uint64_t most = uint64_t{1} << bits;
        // A colour count of 0 means the full palette of 2^bits entries, for example 256 at 8 bits.
        paletteCount = colorsUsed == 0 ? most : colorsUsed;
        if (paletteCount > most)
            return DecodeResult::Bad;
    }
    const uint64_t paletteStart = kFileHeader + infoSize;
    const uint64_t paletteEnd = paletteStart + paletteCount * paletteEntry;
    if (paletteEnd > pixelOffset || pixelOffset > size)
        return DecodeResult::Bad;

    // Rows are padded to multiples of 4 bytes. At width 3 and 24 bits a row has 72 bits, (72 + 31)
    // / 32 = 3 words, which is 12 bytes.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    // Dividing the bytes left by the height, rather than multiplying the stride by the height,
    // keeps this check from overflowing.
    if (stride > (size - pixelOffset) / static_cast<uint64_t>(height))
        return DecodeResult::Bad;  // pixel rows beyond the end of the file

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    // The size is stored before this test so that a caller can still report how large a rejected
    // picture is.
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > maxPixels)
        return DecodeResult::TooLarge;  // whole and valid, but not kept

    uint8_t palette[256][3] = {};
    for (uint64_t i = 0; i < paletteCount; ++i) {
        const uint8_t* e = data + paletteStart + i * paletteEntry;
        palette[i][0] = e[2];
        palette[i][1] = e[1];
        palette[i][2] = e[0];
    }
    const auto w = static_cast<size_t>(width);
    const auto h = static_cast<size_t>(height);
    out.rgb.assign(w * h * 3, 0);
    for (size_t y = 0; y < h; ++y) {
        // Bottom-up files store the last picture row first, so output row y reads file row h - 1 -
        // y.
        const uint8_t* src = data + pixelOffset + (topDown ? y : h - 1 - y) * stride;
        uint8_t* dst = out.rgb.data() + y * w * 3;
        for (size_t x = 0; x < w; ++x, dst += 3) {
            if (bits >= 24) {
                const uint8_t* p = src + x * (bits / 8);
                dst[0] = p[2];
                dst[1] = p[1];
                dst[2] = p[0];
                continue;
            }
            // In a 4-bit row the high nibble is the left pixel; in a 1-bit row the most
            // significant bit is.
            unsigned idx;
            if (bits == 8)
                idx = src[x];
            else if (bits == 4)
                idx = (src[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F;
            else
                idx = (src[x / 8] >> (7 - (x & 7))) & 1;
            // An index past the palette leaves the pixel at its assigned zero, which is black.
            if (idx < paletteCount) {
                dst[0] = palette[idx][0];
                dst[1] = palette[idx][1];
                dst[2] = palette[idx][2];
            }
        }
    }
    return DecodeResult::Ok;
}

}  // namespace quillo
