#pragma once
// Outline text rasteriser: one font face loaded from the bytes of a font file
// (TrueType or OpenType), scaled to a character cell height in pixels, that
// measures strings and renders them as 8-bit coverage masks.
//
// Measuring and rendering agree: the mask of a string is exactly as wide as
// its measure and as tall as the cell, so what is drawn never lies outside
// the measured box. Text is taken as single bytes in the Windows-1252
// encoding (plain ASCII for the game's own texts).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

// Coverage of a rendered string: width x height bytes, row by row, 0 (empty)
// to 255 (fully covered).
struct TextCoverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

class TextFace {
  public:
    // Loads the first face of a font file held in memory (the bytes are
    // copied). Returns nullptr and sets *error when the bytes are not a font
    // the rasteriser can use.
    static std::unique_ptr<TextFace> Load(std::span<const uint8_t> bytes,
                                          std::string* error = nullptr);

    ~TextFace();
    TextFace(const TextFace&) = delete;
    TextFace& operator=(const TextFace&) = delete;

    // Scales the face so that its character cell (ascent plus descent) is at
    // most `pixels` high, as close to it as the face allows. False when the
    // size is out of range (below 2 or above 2048) or the face refuses it.
    bool SetCellHeight(int pixels);

    // Cell metrics at the current size, in pixels.
    int CellHeight() const;
    int Ascent() const;

    // Width in pixels of the text: the pen advance of all its characters,
    // widened to cover ink that reaches past the last advance.
    int Measure(std::string_view text) const;

    // Renders the text with its cell's top-left corner at (0, 0) of a mask of
    // Measure(text) x CellHeight(). False when a glyph cannot be rendered.
    bool Render(std::string_view text, TextCoverage& out) const;

    // The face's family and style names, as the font file gives them.
    std::string FamilyName() const;
    std::string StyleName() const;

  private:
    struct Impl;
    explicit TextFace(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace quillo
