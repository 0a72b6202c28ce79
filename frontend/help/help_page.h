#pragma once
// The help page format: a page is a list of tags ("<!" ... ">") that place a
// background, pictures and text blocks ("<%" ... "%>") at pixel positions on a
// virtual page. This reader turns the bytes of one page into objects; it does
// no drawing and loads no picture.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::help {

constexpr size_t kMaxValueLength = 512;
constexpr size_t kMaxTextBlocks = 1024;
constexpr size_t kMaxDrawnLine = 511;

enum class ObjType { Page, Image, ImageFixed, Text, TextFixed, Empty };

enum class BgPlace { Original, OriginalFixed, Tile, TileFixed };

// A link to a page; without a view position (x = y = -1) it leaves the help.
struct Link {
    std::string target;
    int x = -1;
    int y = -1;
    bool isExit() const { return x == -1 && y == -1; }
};

struct Object {
    ObjType type = ObjType::Empty;
    int x = 0;
    int y = 0;

    // Page.
    int scrollStep = 2;
    std::optional<uint16_t> bgColor;
    std::string background;
    bool hasBackground = false;
    BgPlace place = BgPlace::Original;
    int bgX = 0;
    int bgY = 0;

    // Pictures and texts.
    std::optional<uint16_t> transpColor;
    uint16_t linkMarkColor = 0;

    // Pictures.
    std::string image;
    std::string image2;
    bool hasImage2 = false;
    std::vector<int> delays;   // one entry per frame; empty: one frame
    std::vector<int> delays2;  // frames of image2
    std::optional<Link> link;

    // Texts.
    std::string font;
    std::string font2;
    bool hasFont2 = false;
    int charSpacing = 0;
    int charSpacing2 = 0;
    int lineSpacing = 0;
    std::string text;  // the last text block after the tag
};

struct Page {
    // One per tag in file order; objects[0] is the page object.
    std::vector<Object> objects;
    size_t textBlocks = 0;
};

// Reads a whole page. Empty when the page does not load: no bytes, no
// complete tag, or a first tag that is not the page object. `searched`, when
// given, receives the number of bytes the reader searched for its markers
// (at most a few times the page's size).
std::optional<Page> ParsePage(std::string_view bytes, size_t* searched = nullptr);

// The pieces of the format, for the reader and its tests.
// The value of `key` in tag content after the type value (first occurrence
// as a substring from `from`); nothing when absent. `at` receives the offset of
// the key when found. An empty value (as in KEY = "") is given, not absent.
std::optional<std::string> FindValue(std::string_view content, std::string_view key,
                                     size_t from = 0, size_t* at = nullptr);
int ParseNumber(std::string_view value, bool isSigned);
// {r, g, b} as an RGB 5-6-5 pixel.
uint16_t ParseColour(std::string_view value);
std::vector<int> ParseDelays(std::string_view value);
Link ParseLink(std::string_view value);

// A line of a text block, cut into plain runs and text links. Run columns
// count shown characters; a link's column is where its "<~" stands in the
// stored line.
struct TextRun {
    std::string text;
    int column = 0;
    int linkIndex = -1;  // index into TextLayout::links, -1 for plain text
};
struct TextLine {
    std::vector<TextRun> runs;
    size_t shownLength = 0;
};
struct TextLayout {
    std::vector<TextLine> lines;
    struct LinkAt {
        Link link;
        int line = 0;
        int column = 0;  // of the "<~" in the stored line
        int length = 0;  // shown characters
    };
    std::vector<LinkAt> links;
};
TextLayout LayoutText(std::string_view text);

}  // namespace quillo::help
