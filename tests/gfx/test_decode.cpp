// Picture decoding through the engine calls: exact RGB 5-6-5 pixels of small
// crafted BMP and GIF pictures and of flat-colour JPEGs, the keyed path, the
// shipped pictures, and bad input of every kind giving -1 without harm.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/streams.h"
#include "fixtures/temp_dir.h"
#include "gfx/image.h"
#include "gfx/image_load.h"
#include "shell/harness.h"

using namespace quillo;
using Bytes = std::vector<uint8_t>;

namespace {

// Builds small BMP and GIF pictures byte by byte, decodes them through the engine's image calls
// inside headless sessions, and compares each RGB 5-6-5 pixel with values computed from the same
// colour functions that wrote the picture. makeBmp and makeGif write headers and pixel data, load
// copies the handle, size, colour key and pixels out of a decoded image, and expected turns a
// colour function into the pixels a correct decode yields, top row first. JPEG cases read fixture
// files from the decode fixtures folder beside this test folder. Further tests cover the keyed
// path, damaged input, each shorter prefix of a picture, pictures that break the image size rules,
// shipped resources loaded by name, and calls made while no engine runs.
uint16_t px565(uint32_t rrggbb) {
    uint32_t r = (rrggbb >> 16) & 0xFF, g = (rrggbb >> 8) & 0xFF, b = rrggbb & 0xFF;
    // Keeps the top 5 bits of red and blue and the top 6 of green; for example 0xFF00FF gives
    // 0xF800 | 0 | 0x1F = 0xF81F, the key the keyed tests expect, and 0x808080 gives 0x8000 |
    // 0x400 | 0x10 = 0x8410.
    return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

// Writes little-endian into bytes that must already exist, so the buffer has to be sized before
// the header fields are filled.
void put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
// Appends little-endian, for the GIF builder that grows its buffer as it goes.
void push16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// A Windows bitmap with a 40-byte info header. `value(x, y)` is a palette
// index (bits <= 8) or 0xRRGGBB. A negative height makes it top-down.
Bytes makeBmp(int w, int h, int bits, const std::vector<uint32_t>& palette,
              const std::function<uint32_t(int, int)>& value) {
    // The row count is the magnitude of the height, so h = -3 gives 3 rows stored top-down.
    const int rows = h < 0 ? -h : h;
    // Each row is padded to a multiple of 4 bytes: w = 2 at 24 bits gives (48 + 31) / 32 * 4 = 8
    // bytes, 2 of them padding, and w = 10 at 1 bit gives 4 bytes.
    const size_t stride = ((static_cast<size_t>(w) * static_cast<size_t>(bits) + 31) / 32) * 4;
    // Pixels follow the 14-byte file header, the 40-byte info header and 4 bytes per palette
    // entry, so the eight-colour kPalette puts them at 86.
    const size_t offset = 14 + 40 + palette.size() * 4;
    // Starts zeroed: the 4-bit and 1-bit branches OR their bits in, and the compression field at
    // offset 30 stays 0.
    Bytes b(offset + stride * static_cast<size_t>(rows), 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 10, static_cast<uint32_t>(offset));
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(w));
    // A negative height cast to uint32_t keeps its two's-complement bits, so the decoder reads it
    // back as negative.
    put32(b, 22, static_cast<uint32_t>(h));
    put16(b, 26, 1);
    put16(b, 28, static_cast<uint32_t>(bits));
    // The colours-used field at offset 46 tells the decoder how many palette entries follow the
    // header.
    put32(b, 46, static_cast<uint32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i)
        put32(b, 54 + i * 4, palette[i]);  // 0x00RRGGBB is B, G, R, 0 in memory
    for (int y = 0; y < rows; ++y) {
        // value(x, 0) is always the picture's top row: top-down files store it first, bottom-up
        // files last, so with 3 rows y = 0 lands in stored row 2.
        uint8_t* row = b.data() + offset + stride * static_cast<size_t>(h < 0 ? y : rows - 1 - y);
        for (int x = 0; x < w; ++x) {
            uint32_t v = value(x, y);
            // Truecolour pixels are stored blue, green, red; at 32 bits the fourth byte of each
            // pixel stays zero.
            if (bits == 24 || bits == 32) {
                uint8_t* p = row + static_cast<size_t>(x) * static_cast<size_t>(bits / 8);
                p[0] = static_cast<uint8_t>(v);
                p[1] = static_cast<uint8_t>(v >> 8);
                p[2] = static_cast<uint8_t>(v >> 16);
            } else if (bits == 8) {
                row[x] = static_cast<uint8_t>(v);
            } else if (bits == 4) {
                // Two pixels per byte with the even x in the high nibble, so x = 3 fills the low
                // nibble of row[1].
                row[x / 2] |= static_cast<uint8_t>(v << ((x & 1) ? 0 : 4));
            } else {
                // Eight pixels per byte, leftmost in the top bit, so x = 9 sets bit 6 of row[1].
                row[x / 8] |= static_cast<uint8_t>(v << (7 - (x & 7)));
            }
        }
    }
    return b;
}

// The defaults describe a 4 x 2 screen with a four-colour table and a frame covering the whole
// screen; indices must hold w * h entries, and a transparent value below 0 writes no graphic
// control extension.
struct GifSpec {
    int screenW = 4, screenH = 2;
    std::vector<uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    bool localPalette = false;
    int transparent = -1;
    int left = 0, top = 0, w = 4, h = 2;
    bool interlace = false;
    std::vector<uint8_t> indices;  // w x h, rows top first
};

// A GIF whose image data is LZW with 9-bit literal codes only (a clear code
// every 200 pixels keeps the code width fixed).
Bytes makeGif(const GifSpec& s) {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    push16(b, static_cast<uint32_t>(s.screenW));
    push16(b, static_cast<uint32_t>(s.screenH));
    // k is the smallest table size exponent with 2^k entries covering the palette, at least 1:
    // four colours give k = 2, five give k = 3; the table pads the extra entries with black.
    int k = 1;
    while ((1u << k) < s.palette.size())
        ++k;
    auto table = [&] {
        for (size_t i = 0; i < (1u << k); ++i) {
            uint32_t c = i < s.palette.size() ? s.palette[i] : 0;
            b.push_back(static_cast<uint8_t>(c >> 16));
            b.push_back(static_cast<uint8_t>(c >> 8));
            b.push_back(static_cast<uint8_t>(c));
        }
    };
    // Screen descriptor flags: 0x80 marks a global table, 0x70 is the colour resolution and k - 1
    // the table size; a local palette writes no global table.
    b.push_back(static_cast<uint8_t>(s.localPalette ? 0x70 : (0xF0 | (k - 1))));
    // Background colour index and pixel aspect ratio, both zero.
    b.push_back(0);
    b.push_back(0);
    if (!s.localPalette)
        table();
    if (s.transparent >= 0)
        b.insert(b.end(), {0x21, 0xF9, 0x04, 0x01, 0, 0, static_cast<uint8_t>(s.transparent), 0});
    // Image descriptor: separator, frame position and size, then flags.
    b.push_back(0x2C);
    push16(b, static_cast<uint32_t>(s.left));
    push16(b, static_cast<uint32_t>(s.top));
    push16(b, static_cast<uint32_t>(s.w));
    push16(b, static_cast<uint32_t>(s.h));
    // 0x40 marks interlacing and 0x80 a local table of 2^k entries.
    b.push_back(
        static_cast<uint8_t>((s.interlace ? 0x40 : 0) | (s.localPalette ? (0x80 | (k - 1)) : 0)));
    if (s.localPalette)
        table();
    // Rows in the order the file carries them.
    std::vector<int> order;
    if (s.interlace) {
        // The four interlace passes; for h = 11 the file carries rows 0, 8, 4, 2, 6, 10, 1, 3, 5,
        // 7, 9.
        const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int p = 0; p < 4; ++p)
            for (int y = start[p]; y < s.h; y += step[p])
                order.push_back(y);
    } else {
        for (int y = 0; y < s.h; ++y)
            order.push_back(y);
    }
    // With a minimum code size of 8, 256 is the clear code and 257 the end code, and each index
    // below 256 is a literal code, so indexes such as 200 or 255 are encoded as they are even
    // beyond the palette.
    std::vector<uint16_t> codes = {256};
    int run = 0;
    for (int y : order)
        for (int x = 0; x < s.w; ++x) {
            // After a clear the decoder's table holds 258 entries and grows by about one per code,
            // so restarting each 200 codes keeps it well below 512 and the code width at 9 bits.
            if (run == 200) {
                codes.push_back(256);
                run = 0;
            }
            codes.push_back(s.indices[static_cast<size_t>(y) * static_cast<size_t>(s.w) +
                                      static_cast<size_t>(x)]);
            ++run;
        }
    codes.push_back(257);
    Bytes packed;
    uint32_t acc = 0;
    int nbits = 0;
    for (uint16_t c : codes) {
        // Codes are packed least significant bit first: clear code 256 first emits byte 0x00 and
        // keeps one set bit for the next code.
        acc |= static_cast<uint32_t>(c) << nbits;
        nbits += 9;
        while (nbits >= 8) {
            packed.push_back(static_cast<uint8_t>(acc));
            acc >>= 8;
            nbits -= 8;
        }
    }
    // The leftover bits of the last code go out in a final partial byte.
    if (nbits > 0)
        packed.push_back(static_cast<uint8_t>(acc));
    // The LZW minimum code size.
    b.push_back(8);
    // The data goes in sub-blocks of at most 255 bytes, each led by its length.
    for (size_t i = 0; i < packed.size(); i += 255) {
        size_t n = std::min<size_t>(255, packed.size() - i);
        b.push_back(static_cast<uint8_t>(n));
        b.insert(b.end(), packed.begin() + static_cast<long>(i),
                 packed.begin() + static_cast<long>(i + n));
    }
    // A zero-length block ends the image data, and 0x3B ends the file.
    b.push_back(0);
    b.push_back(0x3B);
    return b;
}

// Reads tests/fixtures/decode/name relative to this source file; a missing file gives an empty
// vector, which the bad-input test guards against with ASSERT_FALSE.
Bytes fixture(const std::string& name) {
    std::filesystem::path p =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "decode" / name;
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A failed load leaves width, height and key at zero and pixels empty, with handle holding what
// the call returned.
struct Loaded {
    int handle = 0;
    int width = 0, height = 0, key = 0;
    std::vector<uint16_t> pixels;
};

// Loads the bytes in a headless session and copies out what the image holds.
Loaded load(const Bytes& bytes, bool keyed = false) {
    // Each call starts its own headless session, so handle numbering begins anew per load.
    Loaded r;
    HeadlessSession s;
    s.run([&] {
        r.handle = keyed ? DOB_ImageLoadMemoryKeyed(bytes.data(), static_cast<int>(bytes.size()))
                         : DOB_ImageLoadMemory(bytes.data(), static_cast<int>(bytes.size()));
        // Both 0, from a call outside a running engine, and -1, for bad data, stop here before any
        // image getter runs.
        if (r.handle <= 0)
            return;
        r.width = DOB_ImageGetWidth(r.handle);
        r.height = DOB_ImageGetHeight(r.handle);
        r.key = DOB_ImageGetColorKey(r.handle);
        const uint16_t* p = DOB_ImageGetPixels(r.handle);
        // Copies width * height pixels, row after row, the same layout expected builds.
        r.pixels.assign(p, p + r.width * r.height);
    });
    return r;
}

std::vector<uint16_t> expected(int w, int h, const std::function<uint32_t(int, int)>& rgb) {
    std::vector<uint16_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(px565(rgb(x, y)));
    return out;
}

// Eight colours, so the index pattern (x + 3y) % 8 used below never leaves the palette.
const std::vector<uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                        0x808080, 0x123456, 0xFEDCBA, 0x0F0F0F};

}  // namespace

TEST(Decode, BitmapsInEveryLayoutGiveExactPixels) {
    auto colour = [](int x, int y) {
        // The channels may carry into one another; the rgb side uses the same function, so the
        // test only needs the stored bytes to come back. At x = 0, y = 0 the value is 0x102030 +
        // 0x141618 = 0x243648.
        return static_cast<uint32_t>(0x102030 * (x + 1) + 0x0A0B0C * (y + 2));
    };
    auto index = [](int x, int y) { return static_cast<uint32_t>((x + 3 * y) % 8); };
    auto viaPalette = [&](int x, int y) { return kPalette[index(x, y)]; };
    // Alternating black and white, so neighbouring 1-bit pixels always differ.
    auto bit = [](int x, int y) { return static_cast<uint32_t>((x + y) & 1); };
    struct Case {
        const char* what;
        int w, h, bits;
        std::vector<uint32_t> palette;
        std::function<uint32_t(int, int)> value, rgb;
    } cases[] = {
        {"8-bit bottom-up", 6, 3, 8, kPalette, index, viaPalette},
        {"8-bit top-down", 6, -3, 8, kPalette, index, viaPalette},
        {"24-bit bottom-up, padded rows", 2, 3, 24, {}, colour, colour},
        {"24-bit top-down", 6, -4, 24, {}, colour, colour},
        {"32-bit", 4, 2, 32, {}, colour, colour},
        {"4-bit", 6, 3, 4, kPalette, index, viaPalette},
        {"1-bit",
         10,
         3,
         1,
         {0x000000, 0xFFFFFF},
         bit,
         [&](int x, int y) { return bit(x, y) ? 0xFFFFFFu : 0u; }},
    };
    for (const Case& c : cases) {
        Loaded r = load(makeBmp(c.w, c.h, c.bits, c.palette, c.value));
        const int rows = c.h < 0 ? -c.h : c.h;
        EXPECT_EQ(r.width, c.w) << c.what;
        EXPECT_EQ(r.height, rows) << c.what;
        // 0xFFFF marks an image loaded without a colour key.
        EXPECT_EQ(r.key, 0xFFFF) << c.what;  // no transparent colour
        EXPECT_EQ(r.pixels, expected(c.w, rows, c.rgb)) << c.what;
    }
}

TEST(Decode, GifFramesTransparencyAndInterlacing) {
    const std::vector<uint32_t> pal = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Indexes past the four colours read as black.
    auto palRgb = [&](int i) { return i < 4 ? pal[static_cast<size_t>(i)] : 0u; };
    struct Case {
        const char* what;
        GifSpec gif;
        std::vector<uint32_t> rgb;  // screen, rows top first
    };
    std::vector<Case> cases;
    {
        GifSpec s;
        s.indices = {0, 1, 2, 3, 3, 2, 1, 0};
        cases.push_back(
            {"plain",
             s,
             {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000}});
        // The same picture with index 1 transparent: both of its pixels read as black.
        s.transparent = 1;
        cases.push_back({"transparent index is black",
                         s,
                         {0xFF0000, 0, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0x0000FF, 0, 0xFF0000}});
        s.transparent = -1;
        s.localPalette = true;
        cases.push_back(
            {"local colour table",
             s,
             {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000}});
    }
    {
        GifSpec s;
        // The table here is padded to exactly four entries, so indexes 9, 200 and 255 fall outside
        // it.
        s.indices = {0, 9, 200, 3, 3, 255, 1, 0};  // beyond the palette: black
        cases.push_back({"indexes beyond the palette",
                         s,
                         {0xFF0000, 0, 0, 0xFFFFFF, 0xFFFFFF, 0, 0x00FF00, 0xFF0000}});
    }
    {
        GifSpec s;
        // Eleven interlaced rows, enough that each of the four passes carries at least one row.
        s.w = 2;
        s.h = 11;
        s.screenW = 2;
        s.screenH = 11;
        s.interlace = true;
        std::vector<uint32_t> rgb;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 2; ++x) {
                s.indices.push_back(static_cast<uint8_t>((y + x) % 4));
                rgb.push_back(pal[static_cast<size_t>((y + x) % 4)]);
            }
        cases.push_back({"interlaced rows in place", s, rgb});
    }
    {
        // The frame's four pixels land at screen (3, 1), (4, 1), (3, 2) and (4, 2); the rest of
        // the 24 stays black.
        GifSpec s;  // a 2 x 2 frame at (3, 1) on a 6 x 4 screen
        s.screenW = 6;
        s.screenH = 4;
        s.left = 3;
        s.top = 1;
        s.w = 2;
        s.h = 2;
        s.indices = {0, 1, 2, 3};
        std::vector<uint32_t> rgb(24, 0);
        rgb[1 * 6 + 3] = palRgb(0);
        rgb[1 * 6 + 4] = palRgb(1);
        rgb[2 * 6 + 3] = palRgb(2);
        rgb[2 * 6 + 4] = palRgb(3);
        cases.push_back({"small frame at its offset", s, rgb});
    }
    {
        // Only the frame's first two pixels fall on the screen, at (2, 1) and (3, 1), so the last
        // row ends in green (index 1) and white (index 3).
        GifSpec s;  // a 4 x 4 frame at (2, 1) on a 4 x 2 screen: clipped
        s.left = 2;
        s.top = 1;
        s.w = 4;
        s.h = 4;
        s.indices = std::vector<uint8_t>(16, 3);
        s.indices[0] = 1;
        cases.push_back(
            {"frame over the screen's edge", s, {0, 0, 0, 0, 0, 0, 0x00FF00, 0xFFFFFF}});
        // Left 40 is past the 4-pixel screen, so nothing of the frame shows.
        s.left = 40;  // wholly outside: an empty black screen
        cases.push_back({"frame beyond the screen", s, std::vector<uint32_t>(8, 0)});
    }
    for (const Case& c : cases) {
        Loaded r = load(makeGif(c.gif));
        ASSERT_GT(r.handle, 0) << c.what;
        // The image takes the logical screen's size, not the frame's.
        EXPECT_EQ(r.width, c.gif.screenW) << c.what;
        EXPECT_EQ(r.height, c.gif.screenH) << c.what;
        std::vector<uint16_t> want;
        for (uint32_t v : c.rgb)
            want.push_back(px565(v));
        EXPECT_EQ(r.pixels, want) << c.what;
    }
}

// A decoder reuses the picture's memory: a frame that leaves part of the
// screen uncovered must still leave it black after a picture that filled it.
TEST(Decode, AReusedPictureIsBlackOutsideTheFrame) {
    GifSpec full;  // 6 x 4, every pixel white
    full.screenW = full.w = 6;
    full.screenH = full.h = 4;
    full.indices = std::vector<uint8_t>(24, 3);
    GifSpec small = full;  // a 2 x 2 frame at (3, 1)
    small.left = 3;
    small.top = 1;
    small.w = small.h = 2;
    small.indices = {0, 1, 2, 3};
    std::vector<uint16_t> want(24, 0);
    want[1 * 6 + 3] = px565(0xFF0000);
    want[1 * 6 + 4] = px565(0x00FF00);
    want[2 * 6 + 3] = px565(0x0000FF);
    want[2 * 6 + 4] = px565(0xFFFFFF);
    PixelPicture px;
    RgbPicture rgb;
    for (const GifSpec* g : {&full, &small, &full, &small}) {
        const Bytes bytes = makeGif(*g);
        ASSERT_EQ(DecodePicture(bytes.data(), bytes.size(), px), DecodeResult::Ok);
        ASSERT_EQ(DecodePicture(bytes.data(), bytes.size(), rgb), DecodeResult::Ok);
        // The RGB picture holds three bytes per pixel; converting them must match the straight
        // 5-6-5 decode exactly.
        std::vector<uint16_t> fromRgb(rgb.rgb.size() / 3);
        RgbBytesToPixels(rgb.rgb.data(), fromRgb.size(), fromRgb.data());
        if (g == &full) {
            EXPECT_EQ(px.px, std::vector<uint16_t>(24, px565(0xFFFFFF)));
        } else {
            EXPECT_EQ(px.px, want);
        }
        EXPECT_EQ(fromRgb, px.px);
    }
}

// Each fixture has flat colour in aligned 8 x 8 blocks, so an exact pixel match is expected.
TEST(Decode, FlatColourJpegsGiveExactPixels) {
    auto quad = [](int x, int y) {
        const uint32_t c[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
        // Picks the colour by 8 x 8 quadrant: x = 9, y = 3 gives c[1], green.
        return c[(x / 8) + 2 * (y / 8)];
    };
    struct Case {
        const char* file;
        int w, h;
        std::function<uint32_t(int, int)> rgb;
    } cases[] = {
        {"quadrants.jpg", 16, 16, quad},
        {"quadrants_progressive.jpg", 16, 16, quad},
        {"gray.jpg", 16, 8, [](int x, int) { return x < 8 ? 0x848484u : 0x202020u; }},
    };
    for (const Case& c : cases) {
        Loaded r = load(fixture(c.file));
        EXPECT_EQ(r.width, c.w) << c.file;
        EXPECT_EQ(r.height, c.h) << c.file;
        EXPECT_EQ(r.key, 0xFFFF) << c.file;
        EXPECT_EQ(r.pixels, expected(c.w, c.h, c.rgb)) << c.file;
    }
}

TEST(Decode, TheKeyedPathSetsMagenta) {
    GifSpec s;
    s.indices = {0, 1, 2, 3, 0, 1, 2, 3};
    // The keyed path sets 0xF81F, the 5-6-5 form of 0xFF00FF, for GIF and JPEG alike; the plain
    // path leaves 0xFFFF.
    EXPECT_EQ(load(makeGif(s), true).key, 0xF81F);
    EXPECT_EQ(load(fixture("quadrants.jpg"), true).key, 0xF81F);
    EXPECT_EQ(load(makeGif(s), false).key, 0xFFFF);
}

// Every kind of damage gives -1, uses no handle and leaves the table intact.
TEST(Decode, BadInputGivesMinusOne) {
    GifSpec gs;
    gs.indices = {0, 1, 2, 3, 3, 2, 1, 0};
    const Bytes gif = makeGif(gs);
    const Bytes bmp =
        makeBmp(4, 2, 8, kPalette, [](int x, int) { return static_cast<uint32_t>(x); });
    const Bytes jpeg = fixture("quadrants.jpg");
    ASSERT_FALSE(jpeg.empty());
    // Takes the bytes by value, so each case patches its own copy and the originals stay whole.
    auto patched = [](Bytes b, size_t at, std::vector<uint8_t> v) {
        std::copy(v.begin(), v.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    // Little-endian bytes for patching 32-bit BMP header fields.
    auto le32 = [](uint32_t v) {
        return std::vector<uint8_t>{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                                    static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    };
    GifSpec noPalette = gs;
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"one byte", {0xFF}},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'c', 'r', 'a', 'b'}},
        {"GIF magic only", Bytes{'G', 'I', 'F', '8', '9', 'a'}},
        {"GIF wrong version", patched(gif, 3, {'8', '8'})},
        {"GIF zero screen", patched(gif, 6, {0, 0, 0, 0})},
        {"GIF without colour table", patched(gif, 10, {0x00})},
        {"GIF truncated in its data", Bytes(gif.begin(), gif.end() - 8)},
        {"GIF header cut", Bytes(gif.begin(), gif.begin() + 12)},
        {"BMP truncated pixels", Bytes(bmp.begin(), bmp.end() - 1)},
        {"BMP impossible palette size", patched(bmp, 46, le32(300))},
        {"BMP pixel offset beyond the file", patched(bmp, 10, le32(100000))},
        {"BMP pixel offset inside the palette", patched(bmp, 10, le32(60))},
        {"BMP bit count 7", patched(bmp, 28, {7, 0})},
        {"BMP bit count 0", patched(bmp, 28, {0, 0})},
        {"BMP compressed", patched(bmp, 30, le32(1))},
        {"BMP width 0", patched(bmp, 18, le32(0))},
        {"BMP height 0", patched(bmp, 22, le32(0))},
        {"BMP height INT_MIN", patched(bmp, 22, le32(0x80000000u))},
        {"BMP huge size, little data", patched(patched(bmp, 18, le32(100000)), 22, le32(100000))},
        {"BMP negative width", patched(bmp, 18, le32(0xFFFFFFFEu))},
        {"BMP odd info header size", patched(bmp, 14, le32(20))},
        {"BMP info header past the end", patched(bmp, 14, le32(124))},
        {"JPEG cut in half",
         Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2))},
        {"JPEG without its end", Bytes(jpeg.begin(), jpeg.end() - 2)},
        {"JPEG markers only", Bytes{0xFF, 0xD8, 0xFF, 0xD9}},
        {"JPEG garbage after the start", patched(jpeg, 3, {0x00, 0x01, 0x02, 0x03, 0x04})},
    };
    for (const Case& c : cases) {
        // A fresh session per case, so the first image handle created is 1 unless the failed load
        // took one.
        int h = 0, next = 0;
        HeadlessSession s;
        s.run([&] {
            h = DOB_ImageLoadMemory(c.bytes.data(), static_cast<int>(c.bytes.size()));
            // Creating an image right after the failed load shows which handle is next.
            next = DOB_ImageCreateEmpty(2, 2);
        });
        EXPECT_EQ(h, -1) << c.what;
        EXPECT_EQ(next, 1) << c.what;  // no handle was used
    }
    int nullResult = 0, zeroResult = 0;
    HeadlessSession s;
    s.run([&] {
        nullResult = DOB_ImageLoadMemory(nullptr, 10);
        // A zero size with a valid pointer is refused as well.
        zeroResult = DOB_ImageLoadMemoryKeyed(gif.data(), 0);
    });
    EXPECT_EQ(nullResult, -1);
    EXPECT_EQ(zeroResult, -1);
}

// Every prefix of a picture is either rejected or, once the image data is
// complete, decoded whole; nothing reads past the bytes given (the sanitizer
// run watches that).
TEST(Decode, EveryPrefixIsSafe) {
    // A 6 x 9 interlaced GIF, large enough that its prefixes end in several different passes.
    GifSpec gs;
    gs.w = gs.screenW = 6;
    gs.h = gs.screenH = 9;
    gs.interlace = true;
    for (int i = 0; i < 54; ++i)
        gs.indices.push_back(static_cast<uint8_t>(i % 4));
    const Bytes pictures[] = {
        makeGif(gs), makeBmp(6, 3, 24, {}, [](int x, int y) { return 0x010203u * (x + y); }),
        fixture("quadrants.jpg"), fixture("quadrants_progressive.jpg")};
    HeadlessSession s;
    s.run([&] {
        for (const Bytes& whole : pictures) {
            // The whole picture must load, so a rejection of its prefixes means something.
            int full = DOB_ImageLoadMemory(whole.data(), static_cast<int>(whole.size()));
            EXPECT_GT(full, 0);
            DOB_ImageDelete(full);
            int accepted = 0;
            // n stops short of the full size, so only strict prefixes are tried.
            for (size_t n = 1; n < whole.size(); ++n) {
                // An exact-size copy, so any over-read is outside the block.
                std::unique_ptr<uint8_t[]> copy(new uint8_t[n]);
                std::memcpy(copy.get(), whole.data(), n);
                int h = DOB_ImageLoadMemory(copy.get(), static_cast<int>(n));
                if (h > 0) {
                    ++accepted;
                    DOB_ImageDelete(h);
                }
            }
            // Only a GIF missing just its trailer still holds a whole frame.
            EXPECT_LE(accepted, 2);
        }
    });
}

TEST(DecodeDeath, APictureThatDecodesButBreaksTheImageRulesEndsTheProcess) {
    // The threadsafe style runs each death test in a fresh process, needed because the engine
    // session runs inside load.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 4000 x 3000 is 12,000,000 pixels, though the frame covers one.
    GifSpec big;  // a valid 1 x 1 frame on a 4000 x 3000 screen: over 0xA00000 bytes
    big.screenW = 4000;
    big.screenH = 3000;
    big.w = big.h = 1;
    big.indices = {1};
    // The same picture with its last 6 bytes cut loses the trailer, the block terminator and part
    // of the data, so it must give -1 rather than end the process.
    const Bytes huge = makeGif(big);
    // The process must exit with code 1 and print a message matching the given pattern.
    EXPECT_EXIT(load(huge), ::testing::ExitedWithCode(1), "4000 x 3000 pixels is larger");
    GifSpec odd;
    odd.screenW = odd.w = 3;
    odd.screenH = odd.h = 1;
    odd.indices = {0, 1, 2};
    // Three pixels across is an odd width, which also ends the process.
    EXPECT_EXIT(load(makeGif(odd)), ::testing::ExitedWithCode(1), "3 x 1 pixels has an odd width");
    // The same huge picture cut short is merely bad data.
    EXPECT_EQ(load(Bytes(huge.begin(), huge.end() - 6)).handle, -1);
}

TEST(DecodeAssets, ShippedPicturesLoadByName) {
    // Each name below is looked up in the installed pack, except the bitmap files written to the
    // working folder.
    InstallResourcePack(nullptr);  // the real pack
    quillo::testing::TempWorkDir dir;
    const Bytes bmp =
        makeBmp(4, 2, 24, {}, [](int x, int) { return x < 2 ? 0xFF0000u : 0x0000FFu; });
    std::ofstream("disk.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<long>(bmp.size()));
    // A ".bmp" name over the first ten bytes of a JPEG.
    std::ofstream("gif_named.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(fixture("quadrants.jpg").data()), 10);
    struct Result {
        int h, w, ht, key;
    };
    std::vector<Result> got;
    int twiceA = 0, twiceB = 0;
    HeadlessSession s;
    s.run([&] {
        for (const char* name :
             {"DATA/hiscores_exitbutton.jpg", "RSP_SCR\\GAME_WIN_MASK.GIF",
              "rsp_scr/level_complete_mask.gif", "DATA\\MENU\\menu.jpg", "data/score.GIF",
              "disk.bmp", "nothing.bmp", "gif_named.bmp", "no/such/picture.gif"}) {
            // Getters run even on handle -1, so their results for a failed load are recorded too.
            int h = DOB_ImageLoad(name);
            got.push_back(
                {h, DOB_ImageGetWidth(h), DOB_ImageGetHeight(h), DOB_ImageGetColorKey(h)});
        }
        // Loading the same name twice must give two distinct handles.
        twiceA = DOB_ImageLoad("DATA/hiscores_exitbutton.jpg");
        twiceB = DOB_ImageLoad("DATA/hiscores_exitbutton.jpg");
    });
    ASSERT_EQ(got.size(), 9u);
    EXPECT_GT(got[0].h, 0);
    EXPECT_EQ(got[0].w, 118);
    EXPECT_EQ(got[0].ht, 62);
    EXPECT_EQ(got[0].key, 0xFFFF);
    for (int i : {1, 2}) {  // BMP data behind a .gif name: the keyed path
        EXPECT_GT(got[static_cast<size_t>(i)].h, 0);
        EXPECT_EQ(got[static_cast<size_t>(i)].w, 640);
        EXPECT_EQ(got[static_cast<size_t>(i)].ht, 480);
        EXPECT_EQ(got[static_cast<size_t>(i)].key, 0xF81F);
    }
    EXPECT_EQ(got[3].w, 640);
    EXPECT_EQ(got[3].ht, 480);
    EXPECT_EQ(got[4].key, 0xF81F);  // ".GIF" in any case is keyed
    EXPECT_GT(got[5].h, 0);         // a bitmap file on disk, unkeyed
    EXPECT_EQ(got[5].w, 4);
    EXPECT_EQ(got[5].key, 0xFFFF);
    EXPECT_EQ(got[6].h, -1);
    EXPECT_EQ(got[7].h, -1);  // a ".bmp" name must hold bitmap data
    EXPECT_EQ(got[8].h, -1);
    EXPECT_GT(twiceA, 0);
    EXPECT_NE(twiceA, twiceB);
}

TEST(DecodeAssets, CallsOutsideARunningEngineAreNeutral) {
    const Bytes jpeg = fixture("quadrants.jpg");
    // With no session running, each load returns 0 instead of a handle or -1.
    EXPECT_EQ(DOB_ImageLoad("DATA/hiscores_exitbutton.jpg"), 0);
    EXPECT_EQ(DOB_ImageLoadMemory(jpeg.data(), static_cast<int>(jpeg.size())), 0);
    EXPECT_EQ(DOB_ImageLoadMemoryKeyed(jpeg.data(), static_cast<int>(jpeg.size())), 0);
}
