/*
 * Cuts pictures into strips of equal frames and copies a chosen frame region into a 16-bit target
 * buffer. Fonts build on this by treating each strip as a row of glyph cells. makeCurrent copies a
 * strip's values into the current selection, so DrawFrame reads only those copies plus the offset,
 * size and destination the caller set. DrawString clips the whole string once against the target,
 * then sets that drawing state cell by cell and restores the keyed flag it overrides.
 */
#include "gfx/bitmap_font.h"

#include <algorithm>
#include <cstring>

namespace quillo {

// ---------------------------------------------------------------- strips

APImageObj::Strip APImageObj::MakeStrip(int frameCount, DOB_IMAGE image) {
    // owned is set even when the picture did not load, so the destructor still deletes it. Such a
    // strip keeps zero frames, and SelectFrame rejects every frame of it.
    Strip s;
    s.image = image;
    s.owned = 1;
    const int w = DOB_ImageGetWidth(image);
    const int h = DOB_ImageGetHeight(image);
    if (w <= 0 || h <= 0)
        return s;  // a picture that did not load: no frames to select
    s.pitch = DOB_ImageGetPitch(image);
    s.stride = s.pitch / 2;
    s.frames = frameCount > 0 ? frameCount : 0;
    // Columns left over by the division are never selected: 950 pixels in 95 frames give frames of
    // 10, and so would 951.
    s.frameWidth = s.frames > 0 ? w / s.frames : 0;
    s.height = h;
    s.keyed = DOB_ImageHasColorKey(image) == 1;
    s.keyPixel = static_cast<uint16_t>(DOB_ImageGetColorKey(image));
    return s;
}

APImageObj::APImageObj(int capacity, int frameCount, DOB_IMAGE image)
    : strips_(static_cast<size_t>(std::max(capacity, 1))) {
    strips_[0] = MakeStrip(frameCount, image);
    used_ = 1;
    // makeCurrent is called directly rather than SelectFrame, so strip 0 is current even with no
    // frames; its frame width of 0 makes DrawFrame draw nothing.
    makeCurrent(0, 0);
}

void APImageObj::makeCurrent(int strip, int frame) {
    // DrawFrame reads only these copies, never the strip vector. The part drawn is reset to the
    // whole frame at offset (0, 0).
    const Strip& s = strips_[static_cast<size_t>(strip)];
    curStrip_ = strip;
    curFrame_ = frame;
    curImage_ = s.image;
    curPitch_ = s.pitch;
    curStride_ = s.stride;
    curFrameWidth_ = s.frameWidth;
    curHeight_ = s.height;
    curKeyed_ = s.keyed;
    curKeyPixel_ = s.keyPixel;
    sx_ = 0;
    sy_ = 0;
    width_ = s.frameWidth;
    height_ = s.height;
}

APImageObj::~APImageObj() {
    // Only strips in use are visited, and only owned images are deleted; a cleared owned flag
    // leaves the picture to whoever keeps it.
    for (size_t i = 0; i < used_; ++i) {
        if (strips_[i].owned)
            DOB_ImageDelete(strips_[i].image);
    }
}

int APImageObj::Place(int, int) {
    return 1;
}

int APImageObj::Step() {
    return 1;
}

bool APImageObj::AddStrip(int frameCount, DOB_IMAGE image) {
    if (used_ >= strips_.size())
        return false;
    strips_[used_++] = MakeStrip(frameCount, image);
    return true;
}

bool APImageObj::SelectFrame(int strip, int frame) {
    if (strip < 0 || static_cast<size_t>(strip) >= used_)
        return false;
    const Strip& s = strips_[static_cast<size_t>(strip)];
    if (frame < 0 || frame >= s.frames)
        return false;
    makeCurrent(strip, frame);
    return true;
}

int APImageObj::StripHeight(int strip) const {
    if (strip < 0 || static_cast<size_t>(strip) >= used_)
        return -1;
    return strips_[static_cast<size_t>(strip)].height;
}

int APImageObj::FindStrip(DOB_IMAGE image) const {
    for (size_t i = 0; i < used_; ++i) {
        if (strips_[i].image == image)
            return static_cast<int>(i);
    }
    return -1;
}

void APImageObj::SetTarget(uint16_t* buffer, int width, int height, int pitch) {
    target_ = buffer;
    targetWidth_ = width;
    targetHeight_ = height;
    // Example: a 320-pixel-wide target with pitch 0 gets a pitch of 640 bytes and a stride of 320
    // pixels.
    targetPitch_ = pitch != 0 ? pitch : width * 2;
    targetStride_ = targetPitch_ / 2;
}

void APImageObj::DrawFrame() {
    width_ &= ~1;
    if (width_ <= 0 || height_ <= 0 || !dst_ || sx_ < 0 || sy_ < 0)
        return;
    const uint16_t* pixels = DOB_ImageGetPixels(curImage_);
    if (!pixels)
        return;
    // The source corner must lie inside the strip's picture; the copy itself
    // clips the rectangle to both pictures.
    const int64_t column = static_cast<int64_t>(curFrame_) * curFrameWidth_ + sx_;
    // Example: frame 3 of 10-pixel frames with source offset 2 starts at column 32, which must lie
    // inside the strip's pixel row.
    if (column >= curStride_ || sy_ >= curHeight_)
        return;
    const uint16_t* src = pixels + static_cast<int64_t>(sy_) * curStride_ + column;
    if (curKeyed_)
        DOB_ImageDrawBits(src, curPitch_, dst_, targetPitch_, width_, height_, curKeyPixel_, 0);
    else
        DOB_ImageCopyBits(src, curPitch_, dst_, targetPitch_, width_, height_);
}

// ---------------------------------------------------------------- fonts

APFontObj::APFontObj(int capacity, int glyphCount, DOB_IMAGE image, int spacing, MapPairs pairs)
    : APImageObj(capacity, glyphCount, image),
      spacings_(static_cast<size_t>(Capacity()), 0),
      maps_(static_cast<size_t>(Capacity())) {
    // spacings_ and maps_ were sized from the base object's capacity, which is at least 1, so
    // index 0 exists.
    SetFontData(0, spacing, pairs, glyphCount);
    SelectFont(0);
    // Set again from spacings_[0] because SelectFont fails, changing nothing, when font 0 has no
    // glyph cells.
    spacing_ = spacings_[0];
}

APFontObj::~APFontObj() = default;

void APFontObj::SetFontData(int index, int spacing, MapPairs pairs, int glyphCount) {
    spacings_[static_cast<size_t>(index)] = spacing;
    // With no pairs the map slot stays empty, and GlyphOf falls back to character code minus 32.
    if (pairs.empty())
        return;
    auto map = std::make_unique<Map>();
    // Zero-filled, so any character not listed maps to glyph 0.
    map->fill(0);
    // Only whole pairs are read, and at most glyphCount of them: 10 bytes with 3 glyphs read 3
    // pairs, and 7 bytes with 5 glyphs read 3.
    const size_t count = std::min(pairs.size() / 2, static_cast<size_t>(std::max(glyphCount, 0)));
    for (size_t i = 0; i < count; ++i)
        (*map)[pairs[2 * i]] = pairs[2 * i + 1];
    maps_[static_cast<size_t>(index)] = std::move(map);
}

bool APFontObj::AddFont(int glyphCount, DOB_IMAGE image, int spacing, MapPairs pairs) {
    if (!AddStrip(glyphCount, image))
        return false;
    SetFontData(StripCount() - 1, spacing, pairs, glyphCount);
    return true;
}

bool APFontObj::SelectFont(int index) {
    if (!SelectFrame(index, 0))
        return false;
    spacing_ = spacings_[static_cast<size_t>(index)];
    return true;
}

int APFontObj::GlyphOf(unsigned char c) const {
    const int strip = CurrentStrip();
    const Map* map = maps_[static_cast<size_t>(strip)].get();
    // Without a map, 'A' (65) becomes glyph 33, and codes below 32 go negative, which the range
    // check turns into -1.
    const int glyph = map ? (*map)[c] : c - 32;
    return glyph >= 0 && glyph < StripAt(strip).frames ? glyph : -1;
}

int APFontObj::DrawString(const char* text, bool keyed, int x, int y, int underline,
                          uint16_t underlinePixel) {
    uint16_t* target = TargetBuffer();
    const int targetW = TargetWidth();
    const int targetH = TargetHeight();
    const int stride = TargetStride();
    if (!text || !target || targetW <= 0 || targetH <= 0 || stride <= 0)
        return 0;
    const int64_t length = static_cast<int64_t>(std::strlen(text));
    if (x >= targetW || y >= targetH || length == 0)
        return 0;
    const Strip& font = StripAt(CurrentStrip());
    const int g = font.frameWidth;
    const int h = font.height;
    const int s = spacing_;
    const int a = g + s;
    // Glyphs that do not advance would stack on one spot (and the cell count
    // below would divide by zero): nothing sensible to draw.
    if (g <= 0 || h <= 0 || a <= 0)
        return 0;

    // Horizontal clipping, once for the string.
    int64_t span = a * length;
    // span is the string's width including trailing spacing. f is the first character whose cell
    // reaches the visible area, sx the columns cut from its glyph and w0 the width left. Example:
    // glyph 8, spacing 2, x = -13 give f = 1, sx = 3, w0 = 5.
    int64_t f = 0;
    int sx = 0;
    int w0 = g;
    int64_t drawX = x;
    if (x < 0) {
        span += x;
        if (span <= 0)
            return 0;  // ends at or before the left edge
        const int64_t cut = -static_cast<int64_t>(x);
        f = cut / a;
        const int c = static_cast<int>(cut % a);
        sx = c;
        w0 = g - c;
        drawX = 0;
    }
    if (drawX + span > targetW)
        span = targetW - drawX;
    // n counts the cells reaching into the visible span, rounded up so that a partly visible cell
    // counts: span 35 with advance 10 gives n = 4. l is the index of the last of them.
    const int64_t n = span / a + (span % a != 0 ? 1 : 0);
    const int64_t l = f + n - 1;

    // Vertical clipping.
    int sy = 0;
    int height = h;
    int64_t drawY = y;
    if (y < 0) {
        if (-static_cast<int64_t>(y) >= h)
            return 0;
        // Example: glyph height 12 at y = -5 draws source rows 5 to 11, a height of 7, from target
        // row 0.
        sy = -y;
        height = h + y;
        drawY = 0;
    }
    if (drawY + height > targetH)
        height = static_cast<int>(targetH - drawY);

    const int64_t startX = drawX;
    int64_t endX = startX;  // right edge of the last cell drawn
    const bool savedKey = CurrentKeyed();
    SetCurrentKeyed(keyed);

    // SetFrame, unlike SelectFrame, keeps the offset and size set after it. endX follows Width()
    // after DrawFrame, which has rounded it down to even.
    auto drawCell = [&](int glyph, int64_t cx, int csx, int cw) {
        // Every cell is also kept inside the target on the right.
        if (cx >= targetW)
            return;
        cw = static_cast<int>(std::min<int64_t>(cw, targetW - cx));
        SetFrame(glyph);
        SetSourceOffset(csx, sy);
        SetSize(cw, height);
        SetDestination(target + drawY * stride + cx);
        DrawFrame();
        if (Width() > 0)
            endX = cx + Width();
    };

    int64_t i = f;
    bool stopped = false;
    for (; i < l; ++i) {
        const int glyph = GlyphOf(static_cast<unsigned char>(text[i]));
        if (glyph < 0) {
            stopped = true;
            break;
        }
        if (i == f) {
            drawCell(glyph, drawX, sx, w0);
            // The next cell starts after the first cell's width rounded down to even, as DrawFrame
            // drew it, plus spacing. When the cut ends inside the spacing, w0 is zero or negative,
            // nothing is drawn, and max keeps the next cell at or right of column 0.
            drawX = std::max<int64_t>(0, drawX + (w0 & ~1) + s);
        } else {
            drawCell(glyph, drawX, 0, g);
            drawX += a;
        }
    }
    if (!stopped) {
        // The last visible cell is drawn only if it has a glyph and starts inside the target, but
        // l is returned either way. A lone visible cell is also the first, so it keeps the
        // left-edge cut.
        const int glyph = GlyphOf(static_cast<unsigned char>(text[l]));
        if (glyph >= 0 && drawX < targetW)
            drawCell(glyph, drawX, l == f ? sx : 0, l == f ? w0 : g);
    }
    SetCurrentKeyed(savedKey);

    if (underline == 1) {
        // The underline covers glyph rows r and r + 1, so height 10 gives rows 8 and 9. It is
        // drawn only when row r is visible, from the clipped left edge to the right edge of the
        // last drawn cell.
        const int r = h - h / 5;
        if (sy <= r && r < sy + height) {
            const int64_t right = std::min<int64_t>({endX, targetW, stride});
            for (int64_t row = drawY + r - sy; row <= drawY + r - sy + 1; ++row) {
                if (row < 0 || row >= targetH)
                    continue;
                uint16_t* line = target + row * stride;
                for (int64_t col = startX; col < right; ++col)
                    line[col] = underlinePixel;
            }
        }
    }
    return static_cast<int>(stopped ? i : l);
}

}  // namespace quillo
