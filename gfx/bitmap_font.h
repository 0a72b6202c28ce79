#pragma once
// Bitmap fonts and frame strips.
//
// APImageObj keeps pictures split into equal frames side by side ("strips")
// and copies one frame, or part of it, into a target pixel buffer. APFontObj
// treats every strip as a font whose frames are glyph cells and draws whole
// strings with clipping, letter spacing and an optional underline. The help
// viewer draws all its text and animations with them.
//
// Copies go through DOB_ImageDrawBits / DOB_ImageCopyBits, so the target must
// be the pixel buffer of a live image (the copy does nothing otherwise) and
// nothing is ever written outside that image.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "gfx/image.h"

namespace quillo {

class APImageObj {
  public:
    struct Strip {
        DOB_IMAGE image = 0;
        // Set when the object deletes the image with itself; users that keep
        // the picture elsewhere (a cache) clear it.
        uint8_t owned = 0;
        int pitch = 0;   // bytes
        int stride = 0;  // pixels
        int frames = 0;
        int frameWidth = 0;
        int height = 0;
        bool keyed = false;
        uint16_t keyPixel = 0;
    };

    // Strip 0 is `image` split into `frameCount` frames, keyed with the
    // image's transparent colour if it has one; frame 0 of it is selected.
    // The capacity is at least 1.
    APImageObj(int capacity, int frameCount, DOB_IMAGE image);
    virtual ~APImageObj();
    APImageObj(const APImageObj&) = delete;
    APImageObj& operator=(const APImageObj&) = delete;

    // Extension points for objects drawn by position and by step; the plain
    // strip object accepts both and does nothing.
    virtual int Place(int x, int y);
    virtual int Step();

    // Appends a strip; false when the capacity is reached.
    bool AddStrip(int frameCount, DOB_IMAGE image);
    // Makes the frame of the strip current, with source offset (0, 0) and the
    // frame's size; false for a strip or frame index out of range.
    bool SelectFrame(int strip, int frame);
    // The strip's height; -1 for an index out of range.
    int StripHeight(int strip) const;
    // Index of the first strip showing the image; -1 if none.
    int FindStrip(DOB_IMAGE image) const;
    // The pixel buffer copies go to; pitch 0 means width x 2 bytes.
    void SetTarget(uint16_t* buffer, int width, int height, int pitch = 0);
    // Copies the current frame's region (source offset, size) to the
    // destination pointer; the width is first rounded down to even.
    void DrawFrame();

    int StripCount() const { return static_cast<int>(used_); }
    int Capacity() const { return static_cast<int>(strips_.size()); }
    Strip& StripAt(int index) { return strips_[static_cast<size_t>(index)]; }
    const Strip& StripAt(int index) const { return strips_[static_cast<size_t>(index)]; }

    // Drawing state, set by the user before DrawFrame.
    int CurrentStrip() const { return curStrip_; }
    int CurrentFrame() const { return curFrame_; }
    void SetDestination(uint16_t* dst) { dst_ = dst; }
    void SetPosition(int x, int y) {
        x_ = x;
        y_ = y;
    }
    void SetSourceOffset(int sx, int sy) {
        sx_ = sx;
        sy_ = sy;
    }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool CurrentKeyed() const { return curKeyed_; }
    void SetCurrentKeyed(bool keyed) { curKeyed_ = keyed; }

    uint16_t* TargetBuffer() const { return target_; }
    int TargetWidth() const { return targetWidth_; }
    int TargetHeight() const { return targetHeight_; }
    int TargetPitch() const { return targetPitch_; }
    int TargetStride() const { return targetStride_; }

  protected:
    // Makes the frame current without touching offset and size.
    void SetFrame(int frame) { curFrame_ = frame; }

  private:
    static Strip MakeStrip(int frameCount, DOB_IMAGE image);
    // Makes a frame of a strip current, with the whole frame as the part drawn.
    void makeCurrent(int strip, int frame);

    std::vector<Strip> strips_;
    size_t used_ = 0;

    // Current selection and copies of its strip's values.
    int curStrip_ = 0;
    int curFrame_ = 0;
    DOB_IMAGE curImage_ = 0;
    int curPitch_ = 0;
    int curStride_ = 0;
    int curFrameWidth_ = 0;
    int curHeight_ = 0;
    bool curKeyed_ = false;
    uint16_t curKeyPixel_ = 0;

    // Drawing state.
    int x_ = 0;
    int y_ = 0;
    int sx_ = 0;
    int sy_ = 0;
    int width_ = 0;
    int height_ = 0;
    uint16_t* dst_ = nullptr;

    // Target.
    uint16_t* target_ = nullptr;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    int targetPitch_ = 0;
    int targetStride_ = 0;
};

class APFontObj : public APImageObj {
  public:
    // (character code, glyph index) pairs; as many pairs as glyphs are read.
    using MapPairs = std::span<const uint8_t>;

    // Font 0 is `image` cut into `glyphCount` cells, with its letter spacing
    // and, when pairs are given, its character map; font 0 is selected.
    APFontObj(int capacity, int glyphCount, DOB_IMAGE image, int spacing, MapPairs pairs = {});
    ~APFontObj() override;

    // Appends a font; false when the capacity is reached.
    bool AddFont(int glyphCount, DOB_IMAGE image, int spacing, MapPairs pairs = {});
    // Makes the font current (its spacing and its first glyph); false for an
    // index out of range, which changes nothing.
    bool SelectFont(int index);
    int Spacing() const { return spacing_; }

    // Draws the text with its top-left corner at (x, y) of the target, keyed
    // (glyph background left out) when `keyed` is set, and underlined in the
    // pixel value when `underline` is 1. Returns the index of the last
    // character processed (a character without a glyph stops the string), 0
    // when nothing is drawn.
    int DrawString(const char* text, bool keyed, int x, int y, int underline = 0,
                   uint16_t underlinePixel = 0);

  private:
    using Map = std::array<uint8_t, 256>;

    void SetFontData(int index, int spacing, MapPairs pairs, int glyphCount);
    // Glyph of a character in the current font, -1 when it has none.
    int GlyphOf(unsigned char c) const;

    std::vector<int> spacings_;
    std::vector<std::unique_ptr<Map>> maps_;
    int spacing_ = 0;
};

}  // namespace quillo
