#pragma once
// Outline fonts: three built-in font descriptions looked up by key, a table of
// created fonts addressed by handles, one selected font for the whole engine,
// and text drawn onto images or measured in pixels.
//
// The faces are free fonts with the metrics of the named ones, packed into the
// executable as resources:
//   "Arial Narrow"    -> Liberation Sans Narrow  (FONTS\LIBERATIONSANSNARROW-*.TTF)
//   "Times New Roman" -> Liberation Serif        (FONTS\LIBERATIONSERIF-*.TTF)
//   "Comic Sans MS"   -> Comic Neue              (FONTS\COMICNEUE-*.OTF)
//   system font       -> Liberation Sans Bold, 16-pixel cell
// Weights of 600 and more use the bold face. A font's height is its character
// cell height (ascent plus descent); measuring and drawing agree with it.
//
// Text is drawn in the given colour on a transparent background with
// anti-aliased edges blended onto the pixels below, clipped at the image's
// edges.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/image.h"

namespace quillo {

// A font as the game describes it.
struct FontDescription {
    int height = 0;  // character cell height in pixels
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;    // default
    uint8_t clipPrecision = 0;   // default
    uint8_t quality = 0;         // 0 default, 2 proof
    uint8_t pitchAndFamily = 2;  // variable pitch
    const char* face = "";
};

// The built-in font descriptions by key, ignoring case; nullptr for a key that
// is not in the table.
const FontDescription* FindNamedFont(std::string_view key);

// Resource name of the font file for a face name and weight; empty for a face
// the game has no file for. An empty face name means the system font.
std::string FontFaceResource(std::string_view face, int weight);

// Where the bytes of a font file come from, by resource name; an empty result
// means the file is missing. The default reads the packed resources; tests may
// read the font packages' files instead. Passing nullptr restores the default.
using FontFileSource = std::function<std::vector<uint8_t>(const std::string& resourceName)>;
void SetFontFileSource(FontFileSource source);

// Frees every font and selects none (engine teardown).
void FontTableClear();

}  // namespace quillo

// Creates the font named by key (see FindNamedFont); the label is kept with
// it. Returns its handle, or -1 for an unknown key or a face that cannot be
// loaded.
int DOB_FontCreate(const char* key, const char* label);
// Frees the font (a bad handle is ignored); deleting the selected font leaves
// no font selected. Always 1.
int DOB_FontDelete(int font);
// Selects a font for DOB_ImageDrawText and fill_free_string: 1 for 0 (the
// system font) or a live handle; -1 for anything else, which selects 0.
int DOB_FontSelect(int font);
int DOB_FontGetSelected();
// Character cell height in pixels of the font (0: the system font); -1 for a
// bad handle or a failure.
int DOB_FontGetHeight(int font);
// Width of the text in pixels in the font (0: the system font); -1 for a bad
// handle, a null text or a failure.
int DOB_FontGetWidth(int font, const char* text);
// Draws the text with the selected font, its cell's top-left corner at
// (x, y), in the RGB colour on a transparent background. 1 when drawn; 0 for
// a bad image, a null text or a failure.
int DOB_ImageDrawText(DOB_IMAGE image, const char* text, int x, int y, uint32_t rgb);

// Pads the text in place with " ." pairs: as many as keep it narrower than the
// width in the selected font (none when the text alone is not narrower), and
// returns it. Throws the text "DOB_FontGetWidth return -1 in fill_free_string
// function" when the text cannot be measured. Widths above 32767 pixels count
// as 32767.
std::string& fill_free_string(std::string& text, int width);
