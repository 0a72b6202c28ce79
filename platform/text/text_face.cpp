/*
 * Renders text with FreeType. Load copies the font bytes into Impl and opens the face on that
 * copy. SetCellHeight picks the pixel size and empties the glyph cache. Measure and Render both go
 * through Impl::layout, so a mask is always exactly as wide as the measure. Glyphs are rendered on
 * first use and cached in one slot per byte, and each byte is read as Windows-1252 through
 * codePoint.
 */
#include "platform/text/text_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <optional>

namespace quillo {

namespace {

// Unicode code points of the Windows-1252 bytes 0x80..0x9F (0 where the code
// page leaves the byte undefined); every other byte is its own code point.
constexpr std::array<uint16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes 0x80..0x9F go through the table, and undefined ones become code point 0. Every other byte
// equals its Latin-1 code point.
FT_ULong codePoint(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F)
        return kCp1252High[c - 0x80];
    return c;
}

constexpr int kMaxCellHeight = 2048;

// One rendered character at the current size.
struct Glyph {
    // False when loading or conversion failed. A failed glyph stays in the cache too, so it is not
    // tried again until the size changes.
    bool ok = false;
    int advance = 0;  // whole pixels
    int left = 0;     // ink offset from the pen
    int top = 0;      // ink rows above the baseline
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> alpha;  // width x rows
};

}  // namespace

// bytes must outlive face, because the face is opened on this buffer without a copy.
struct TextFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<uint8_t> bytes;
    int cellHeight = 0;
    int ascent = 0;
    // Rendered characters at the current size, by byte.
    mutable std::array<std::optional<Glyph>, 256> cache;

    // The face is released before the library that made it.
    ~Impl() {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    const Glyph& glyph(unsigned char c) const {
        std::optional<Glyph>& slot = cache[c];
        if (slot)
            return *slot;
        // The slot is filled before loading, so every early return leaves a cached entry with ok
        // false.
        slot.emplace();
        Glyph& g = *slot;
        FT_UInt index = FT_Get_Char_Index(face, codePoint(c));
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_RENDER) != 0)
            return g;
        FT_GlyphSlot s = face->glyph;
        const FT_Bitmap& bm = s->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO)
            return g;
        // The advance is in 26.6 fixed point, and +32 then >>6 rounds it to the nearest pixel:
        // 1000 (15.625 px) gives 1032 >> 6 = 16.
        g.advance = static_cast<int>((s->advance.x + 32) >> 6);
        g.left = s->bitmap_left;
        g.top = s->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.alpha.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows), 0);
        const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
        for (int y = 0; y < g.rows; ++y) {
            // A negative pitch means the rows are stored bottom up.
            const int srcRow = bm.pitch < 0 ? g.rows - 1 - y : y;
            const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(srcRow) * pitch;
            uint8_t* out = g.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width);
            for (int x = 0; x < g.width; ++x) {
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                    // Mono bitmaps pack 8 pixels per byte, high bit first: x = 10 reads byte 1
                    // with mask 0x20.
                    out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                } else if (bm.num_grays == 256 || bm.num_grays <= 1) {
                    out[x] = row[x];
                } else {
                    // Spreads other gray depths over 0..255: with 16 grays, level 15 becomes 255.
                    out[x] = static_cast<uint8_t>(row[x] * 255 / (bm.num_grays - 1));
                }
            }
        }
        g.ok = true;
        return g;
    }

    // Pen start of every character and the total width of the text.
    int layout(std::string_view text, std::vector<int>* pens, bool* ok) const {
        // A glyph that failed still gets a pen entry, so pens[i] lines up with text[i], but it
        // adds no advance. right tracks ink that overhangs the pen, so an advance of 7 with ink
        // from 1 to 9 gives a width of 9, not 7.
        int pen = 0;
        int right = 0;
        if (pens)
            pens->clear();
        for (char ch : text) {
            const Glyph& g = glyph(static_cast<unsigned char>(ch));
            if (!g.ok) {
                if (ok)
                    *ok = false;
                if (pens)
                    pens->push_back(pen);
                continue;
            }
            if (pens)
                pens->push_back(pen);
            if (g.width > 0)
                right = std::max(right, pen + g.left + g.width);
            pen += g.advance;
        }
        return std::max(pen, right);
    }
};

TextFace::TextFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TextFace::~TextFace() = default;

std::unique_ptr<TextFace> TextFace::Load(std::span<const uint8_t> bytes, std::string* error) {
    auto impl = std::make_unique<Impl>();
    if (bytes.empty()) {
        if (error)
            *error = "empty font data";
        return nullptr;
    }
    // The copy is made before the face is opened, since the face reads from it.
    impl->bytes.assign(bytes.begin(), bytes.end());
    if (FT_Init_FreeType(&impl->library) != 0) {
        // Reset so the Impl destructor does not release a library that failed to start.
        impl->library = nullptr;
        if (error)
            *error = "the font library could not start";
        return nullptr;
    }
    FT_Error e = FT_New_Memory_Face(impl->library, impl->bytes.data(),
                                    static_cast<FT_Long>(impl->bytes.size()), 0, &impl->face);
    if (e != 0) {
        impl->face = nullptr;
        if (error)
            *error = "not a usable font file (FreeType error " + std::to_string(e) + ")";
        return nullptr;
    }
    // Bitmap-only faces are refused, because SetCellHeight needs to request any size.
    if (!FT_IS_SCALABLE(impl->face)) {
        if (error)
            *error = "the font is not an outline font";
        return nullptr;
    }
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    return std::unique_ptr<TextFace>(new TextFace(std::move(impl)));
}

// The request is in 26.6 units, starting at pixels × 64 and dropping by 8 (1/8 pixel) at a time.
// At the 32 floor the size is kept even when it is still too tall. For 16 pixels, a cell of 13 + 4
// = 17 at 1024 moves the request to 1016.
bool TextFace::SetCellHeight(int pixels) {
    if (pixels < 2 || pixels > kMaxCellHeight)
        return false;
    FT_Face face = impl_->face;
    // Scale by the face's real dimension (ascender minus descender); the
    // rounded metrics may come out a pixel taller, so step the request down
    // until the cell fits.
    for (FT_Long req = static_cast<FT_Long>(pixels) * 64; req >= 32; req -= 8) {
        FT_Size_RequestRec r{};
        r.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
        r.width = 0;
        r.height = req;
        if (FT_Request_Size(face, &r) != 0)
            return false;
        // Ascender and descender are rounded up to whole pixels; the descender is negative, so it
        // is negated first.
        const int asc = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
        const int desc = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
        if (asc + desc <= pixels || req <= 32) {
            impl_->ascent = asc;
            impl_->cellHeight = asc + desc;
            // Cached glyphs were rendered at the old size.
            for (auto& slot : impl_->cache)
                slot.reset();
            return impl_->cellHeight > 0;
        }
    }
    return false;
}

int TextFace::CellHeight() const {
    return impl_->cellHeight;
}

int TextFace::Ascent() const {
    return impl_->ascent;
}

int TextFace::Measure(std::string_view text) const {
    // Before any successful SetCellHeight the cell is 0, and every text measures 0.
    if (impl_->cellHeight <= 0)
        return 0;
    return impl_->layout(text, nullptr, nullptr);
}

bool TextFace::Render(std::string_view text, TextCoverage& out) const {
    // Cleared first so that a false return leaves an empty mask.
    out = TextCoverage{};
    if (impl_->cellHeight <= 0)
        return false;
    std::vector<int> pens;
    bool ok = true;
    const int width = impl_->layout(text, &pens, &ok);
    out.width = width;
    out.height = impl_->cellHeight;
    out.alpha.assign(static_cast<size_t>(width) * static_cast<size_t>(out.height), 0);
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = impl_->glyph(static_cast<unsigned char>(text[i]));
        if (!g.ok)
            continue;
        const int ox = pens[i] + g.left;
        // A glyph whose top is 10 in a cell with ascent 12 starts at row 2.
        const int oy = impl_->ascent - g.top;
        for (int y = 0; y < g.rows; ++y) {
            const int ty = oy + y;
            if (ty < 0 || ty >= out.height)
                continue;
            for (int x = 0; x < g.width; ++x) {
                const int tx = ox + x;
                // Ink outside the mask, such as a negative left bearing at x = 0, is dropped.
                if (tx < 0 || tx >= width)
                    continue;
                uint8_t a = g.alpha[static_cast<size_t>(y) * static_cast<size_t>(g.width) +
                                    static_cast<size_t>(x)];
                uint8_t& dst = out.alpha[static_cast<size_t>(ty) * static_cast<size_t>(width) +
                                         static_cast<size_t>(tx)];
                // Overlapping glyphs keep the stronger coverage.
                dst = std::max(dst, a);
            }
        }
    }
    // False when any glyph failed, though the others are still drawn into out.
    return ok;
}

std::string TextFace::FamilyName() const {
    // FreeType may leave the name null, which gives an empty string.
    return impl_->face->family_name ? impl_->face->family_name : "";
}

std::string TextFace::StyleName() const {
    return impl_->face->style_name ? impl_->face->style_name : "";
}

}  // namespace quillo
