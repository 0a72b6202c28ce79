/*
 * Parses a page made of "<!TYPE=... KEY=value ...>" tags, each turned into an Object, and
 * "<%...%>" text blocks attached to the object before them. ParsePage scans the bytes with
 * NextMarker scanners and hands each tag's content to parseTag. parseTag finds keys through
 * FindValue and converts them with ParseNumber, ParseColour, ParseDelays and ParseLink. LayoutText
 * later splits an object's text into lines of plain runs and link runs.
 */
#include "frontend/help/help_page.h"

#include <algorithm>
#include <climits>

namespace quillo::help {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

size_t skipBlanks(std::string_view s, size_t i) {
    while (i < s.size() && isBlank(s[i]))
        ++i;
    return i;
}

// The value that starts after a key name at `pos`, and where it ends.
std::string_view readValue(std::string_view content, size_t pos, size_t* endOut) {
    // Blanks and '=' after the key are skipped, so "XPOS = 12," and "XPOS=12," both yield "12". A
    // braced value runs through its '}' (or stops before a '>'); any other value stops at a blank,
    // comma or '>', so only a braced value can hold a blank.
    size_t i = pos;
    while (i < content.size() && (isBlank(content[i]) || content[i] == '='))
        ++i;
    size_t end = i;
    if (i < content.size() && content[i] == '{') {
        size_t stop = content.find_first_of("}>", i);
        if (stop == std::string_view::npos)
            end = content.size();
        else
            end = content[stop] == '}' ? stop + 1 : stop;
    } else {
        size_t stop = content.find_first_of(" \t,>", i);
        end = stop == std::string_view::npos ? content.size() : stop;
    }
    if (endOut)
        *endOut = end;
    return content.substr(i, end - i);
}

std::optional<std::string> cleanValue(std::string_view raw) {
    // A value longer than kMaxValueLength counts as absent, so callers fall back as for a missing
    // key. A leading quote drops the first and last characters: "\"BG.JPG\"" gives BG.JPG.
    if (raw.size() > kMaxValueLength)
        return std::nullopt;
    if (!raw.empty() && raw.front() == '"')
        raw = raw.size() >= 2 ? raw.substr(1, raw.size() - 2) : std::string_view{};
    // An empty value is still given: an empty picture name names no picture.
    return std::string(raw);
}

// Reads digits from i on, clamped to int range.
int readDigits(std::string_view s, size_t& i) {
    // Clamping after each digit keeps v from overflowing, so "99999999999" gives 2147483647.
    // Reading stops at the first non-digit, so "12px" gives 12.
    long long v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        v = v * 10 + (s[i] - '0');
        if (v > INT_MAX)
            v = INT_MAX;
        ++i;
    }
    return static_cast<int>(v);
}

// The inside of a braced value: without "{" and a closing "}".
std::string_view braced(std::string_view v) {
    if (!v.empty() && v.front() == '{')
        v.remove_prefix(1);
    size_t close = v.find('}');
    if (close != std::string_view::npos)
        v = v.substr(0, close);
    return v;
}

ObjType typeOf(std::string_view name) {
    if (name == "OBJ_PAGE")
        return ObjType::Page;
    if (name == "OBJ_IMAGE")
        return ObjType::Image;
    if (name == "OBJ_IMAGE_FIXED")
        return ObjType::ImageFixed;
    if (name == "OBJ_TEXT")
        return ObjType::Text;
    if (name == "OBJ_TEXT_FIXED")
        return ObjType::TextFixed;
    return ObjType::Empty;
}

int number(std::string_view content, std::string_view key, size_t from, bool isSigned,
           int fallback) {
    auto v = FindValue(content, key, from);
    return v ? ParseNumber(*v, isSigned) : fallback;
}

std::optional<uint16_t> colour(std::string_view content, std::string_view key, size_t from) {
    auto v = FindValue(content, key, from);
    if (!v)
        return std::nullopt;
    return ParseColour(*v);
}

Object parseTag(std::string_view content) {
    Object o;
    size_t i = skipBlanks(content, 0);
    // Content must start with TYPE after blanks; otherwise the object is returned as constructed.
    if (content.substr(i, 4) != "TYPE")
        return o;
    size_t rest = 0;
    // rest is where the type value ends. Every later key is searched from there by its first
    // occurrence, so the order of keys in the tag does not matter.
    std::string_view typeValue = readValue(content, i + 4, &rest);
    auto typeName = cleanValue(typeValue);
    o.type = typeName ? typeOf(*typeName) : ObjType::Empty;

    switch (o.type) {
        case ObjType::Page: {
            // xAt and yAt record where the page's XPOS and YPOS were found, so that a second
            // XPOS/YPOS after them sets the background place. For example, "TYPE=OBJ_PAGE XPOS=5
            // YPOS=6 BACKGROUND=BG.JPG XPOS=10 YPOS=20" gives x=5, y=6, bgX=10, bgY=20.
            size_t xAt = std::string_view::npos, yAt = std::string_view::npos;
            if (auto v = FindValue(content, "XPOS", rest, &xAt))
                o.x = ParseNumber(*v, false);
            if (auto v = FindValue(content, "YPOS", rest, &yAt))
                o.y = ParseNumber(*v, false);
            o.scrollStep = number(content, "SCROLLSTEP", rest, false, 2);
            o.bgColor = colour(content, "BGNDCOLOR", rest);
            if (auto bg = FindValue(content, "BACKGROUND", rest)) {
                o.background = *bg;
                o.hasBackground = true;
                o.transpColor = colour(content, "TRANSPCOLOR", rest);
                if (auto place = FindValue(content, "BGNDPLACE", rest)) {
                    if (*place == "PLACE_ORIGINAL_FIXED")
                        o.place = BgPlace::OriginalFixed;
                    else if (*place == "PLACE_TILE")
                        o.place = BgPlace::Tile;
                    else if (*place == "PLACE_TILE_FIXED")
                        o.place = BgPlace::TileFixed;
                }
                // Without a second XPOS or YPOS, the background coordinate is 0.
                if (xAt != std::string_view::npos)
                    o.bgX = number(content, "XPOS", xAt + 4, false, 0);
                if (yAt != std::string_view::npos)
                    o.bgY = number(content, "YPOS", yAt + 4, false, 0);
            }
            break;
        }
        case ObjType::Image:
        case ObjType::ImageFixed: {
            auto image = FindValue(content, "IMAGE", rest);
            // An image tag without IMAGE, or a text tag without FONT, is kept in the list as an
            // Empty object.
            if (!image) {
                o.type = ObjType::Empty;
                break;
            }
            o.image = *image;
            o.x = number(content, "XPOS", rest, false, 0);
            o.y = number(content, "YPOS", rest, false, 0);
            o.transpColor = colour(content, "TRANSPCOLOR", rest);
            if (auto d = FindValue(content, "FRAMEDELAY", rest))
                o.delays = ParseDelays(*d);
            // FRAMEDELAY2, LINK and LINKMARKCOLOR are read only for an image with a second
            // picture.
            if (auto image2 = FindValue(content, "IMAGE2", rest)) {
                o.image2 = *image2;
                o.hasImage2 = true;
                if (auto d = FindValue(content, "FRAMEDELAY2", rest))
                    o.delays2 = ParseDelays(*d);
                if (auto l = FindValue(content, "LINK", rest))
                    o.link = ParseLink(*l);
                o.linkMarkColor = colour(content, "LINKMARKCOLOR", rest).value_or(0);
            }
            break;
        }
        case ObjType::Text:
        case ObjType::TextFixed: {
            auto font = FindValue(content, "FONT", rest);
            if (!font) {
                o.type = ObjType::Empty;
                break;
            }
            o.font = *font;
            o.x = number(content, "XPOS", rest, false, 0);
            o.y = number(content, "YPOS", rest, false, 0);
            o.transpColor = colour(content, "TRANSPCOLOR", rest);
            // Spacings are signed, so "-2" gives -2, whereas a position "-5" reads as 5.
            o.charSpacing = number(content, "CHARSPACING", rest, true, 0);
            o.lineSpacing = number(content, "LINESPACING", rest, true, 0);
            o.linkMarkColor = colour(content, "LINKMARKCOLOR", rest).value_or(0);
            if (auto font2 = FindValue(content, "FONT2", rest)) {
                o.font2 = *font2;
                o.hasFont2 = true;
                o.charSpacing2 = number(content, "CHARSPACING2", rest, true, 0);
            }
            break;
        }
        case ObjType::Empty:
            break;
    }
    return o;
}

// Tag content between "<!" and the ">" (kept), without CR and LF.
std::string tagContent(std::string_view bytes, size_t start, size_t close) {
    std::string c;
    // readValue stops at '>', so the kept '>' never enters the last value.
    c.reserve(close + 1 - start);
    for (size_t i = start; i <= close; ++i)
        if (bytes[i] != '\r' && bytes[i] != '\n')
            c.push_back(bytes[i]);
    return c;
}

}  // namespace

std::optional<std::string> FindValue(std::string_view content, std::string_view key, size_t from,
                                     size_t* at) {
    // The key is matched as a plain substring, and the first match at or after `from` is used.
    if (key.empty() || from >= content.size())
        return std::nullopt;
    size_t k = content.find(key, from);
    if (k == std::string_view::npos)
        return std::nullopt;
    if (at)
        *at = k;
    return cleanValue(readValue(content, k + key.size(), nullptr));
}

int ParseNumber(std::string_view value, bool isSigned) {
    size_t i = 0;
    bool negative = false;
    // A leading '-' is always skipped but negates only when isSigned, and the signed form also
    // allows blanks after it. So "- 3" gives -3 when signed, unsigned "-3" gives 3, and a value
    // with no digits gives 0.
    if (i < value.size() && value[i] == '-') {
        ++i;
        negative = isSigned;
        if (isSigned)
            i = skipBlanks(value, i);
    }
    int v = readDigits(value, i);
    return negative ? -v : v;
}

uint16_t ParseColour(std::string_view value) {
    std::string_view in = braced(value);
    // Red, green and blue are the comma-separated parts; a missing part stays 0, and a part above
    // 255 becomes 0.
    int parts[3] = {0, 0, 0};
    size_t i = 0;
    for (int& part : parts) {
        i = skipBlanks(in, i);
        if (i < in.size() && in[i] == '-')
            ++i;
        int v = readDigits(in, i);
        part = v > 255 ? 0 : v;
        size_t comma = in.find(',', i);
        if (comma == std::string_view::npos)
            break;
        i = comma + 1;
    }
    // The colour is packed into 5-6-5 bits: {255,128,0} gives (31<<11)|(32<<5)|0 = 0xFC00.
    return static_cast<uint16_t>(((parts[0] >> 3) << 11) | ((parts[1] >> 2) << 5) |
                                 (parts[2] >> 3));
}

std::vector<int> ParseDelays(std::string_view value) {
    std::string_view in = braced(value);
    // There is one delay per comma-separated item, so the result is never empty: "{100, 50,}"
    // gives 100, 50, 0, and "" gives a single 0.
    std::vector<int> delays;
    size_t i = 0;
    for (;;) {
        i = skipBlanks(in, i);
        if (i < in.size() && in[i] == '-')
            ++i;
        delays.push_back(readDigits(in, i));
        size_t comma = in.find(',', i);
        if (comma == std::string_view::npos)
            break;
        i = comma + 1;
    }
    return delays;
}

Link ParseLink(std::string_view value) {
    std::string_view in = braced(value);
    Link link;
    size_t i = skipBlanks(in, 0);
    size_t after = 0;
    // A quoted target runs to the next quote; an unquoted one runs to the first comma, with
    // trailing blanks trimmed.
    if (i < in.size() && in[i] == '"') {
        size_t close = in.find('"', i + 1);
        if (close == std::string_view::npos)
            close = in.size();
        link.target = std::string(in.substr(i + 1, close - i - 1));
        after = close + 1;
    } else {
        size_t stop = in.find(',', i);
        if (stop == std::string_view::npos)
            stop = in.size();
        size_t e = stop;
        while (e > i && isBlank(in[e - 1]))
            --e;
        link.target = std::string(in.substr(i, e - i));
        after = stop;
    }
    // x and y are read only when two commas follow the target: {"P2.TXT", 10, 20} gives x=10,
    // y=20, while {"P2.TXT", 10} keeps both at their defaults.
    size_t c1 = in.find(',', std::min(after, in.size()));
    if (c1 == std::string_view::npos)
        return link;
    size_t c2 = in.find(',', c1 + 1);
    if (c2 == std::string_view::npos)
        return link;
    size_t xi = skipBlanks(in, c1 + 1), yi = skipBlanks(in, c2 + 1);
    link.x = ParseNumber(in.substr(xi, c2 - xi), false);
    link.y = ParseNumber(in.substr(yi), false);
    return link;
}

namespace {

// The next place of one marker at or after a position that only ever grows:
// a place found stays the answer until the position passes it, so every byte
// of the page is searched at most once per marker.
class NextMarker {
  public:
    NextMarker(std::string_view bytes, std::string_view marker, size_t* searched)
        : bytes_(bytes), marker_(marker), searched_(searched) {}

    size_t from(size_t pos) {
        // The cached place is still the first match at or after pos when the earlier search began
        // at or before pos and either found nothing or found a place not behind pos.
        if (searchedFrom_ != std::string_view::npos && pos >= searchedFrom_ &&
            (at_ == std::string_view::npos || at_ >= pos))
            return at_;
        at_ = bytes_.find(marker_, pos);
        size_t stop = at_ == std::string_view::npos ? bytes_.size() : at_ + marker_.size();
        // The bytes just scanned, up to the end of the match, are added to *searched_, which is
        // never reset here.
        if (searched_ && stop > pos)
            *searched_ += stop - pos;
        searchedFrom_ = pos;
        return at_;
    }

  private:
    std::string_view bytes_;
    std::string_view marker_;
    size_t* searched_;
    size_t at_ = std::string_view::npos;
    size_t searchedFrom_ = std::string_view::npos;
};

}  // namespace

std::optional<Page> ParsePage(std::string_view bytes, size_t* searched) {
    Page page;
    size_t pos = 0;
    const size_t n = bytes.size();
    // The four scanners share one counter, and each position handed to a scanner is never smaller
    // than the one before, as NextMarker requires.
    NextMarker tags(bytes, "<!", searched), blocks(bytes, "<%", searched),
        blockEnds(bytes, "%>", searched), tagEnds(bytes, ">", searched);
    while (pos < n) {
        size_t tag = tags.from(pos);
        size_t block = blocks.from(pos);
        if (tag == std::string_view::npos && block == std::string_view::npos)
            break;
        // A missing marker is npos, the largest size_t, so whichever marker exists comes first.
        if (tag < block) {
            // A tag ends at the first '>' after "<!", so no value can contain '>'.
            size_t close = tagEnds.from(tag + 2);
            if (close == std::string_view::npos)
                break;  // a tag still open at the end is dropped
            page.objects.push_back(parseTag(tagContent(bytes, tag + 2, close)));
            pos = close + 1;
            continue;
        }
        // A text block: it belongs to the tag before it. A tag inside it is
        // read as a tag and the block goes on after it.
        const bool owned = !page.objects.empty();
        // owner wraps around on an empty list but is used only when owned is true.
        const size_t owner = page.objects.size() - 1;
        std::string text;
        size_t p = block + 2;
        for (;;) {
            size_t end = blockEnds.from(p);
            size_t inner = tags.from(p);
            // This test also holds when no "%>" is left, since end is then npos. A tag inside a
            // block adds an object, but the text still goes to the owner from before the block.
            if (inner != std::string_view::npos && inner < end) {
                text.append(bytes.substr(p, inner - p));
                size_t close = tagEnds.from(inner + 2);
                if (close == std::string_view::npos) {
                    p = n;
                    break;
                }
                page.objects.push_back(parseTag(tagContent(bytes, inner + 2, close)));
                p = close + 1;
                continue;
            }
            if (end == std::string_view::npos) {
                text.append(bytes.substr(p));
                p = n;
                break;
            }
            text.append(bytes.substr(p, end - p));
            p = end + 2;
            break;
        }
        // Past kMaxTextBlocks, or before any tag, the text is dropped but its bytes are still
        // consumed. A second block with no tag between replaces the owner's text.
        if (owned && page.textBlocks < kMaxTextBlocks) {
            page.objects[owner].text = std::move(text);
            ++page.textBlocks;
        }
        pos = p;
    }
    // Unknown tags still count as objects, so a first tag like "<!-- note -->" becomes Empty and
    // the whole page is refused.
    if (page.objects.empty() || page.objects[0].type != ObjType::Page)
        return std::nullopt;
    for (size_t i = 1; i < page.objects.size(); ++i)
        if (page.objects[i].type == ObjType::Page)
            page.objects[i].type = ObjType::Empty;
    return page;
}

TextLayout LayoutText(std::string_view text) {
    TextLayout out;
    size_t start = 0;
    for (;;) {
        // Lines are split at '\n' with one trailing '\r' dropped; text ending in '\n' gives a last
        // line with no runs.
        size_t lf = text.find('\n', start);
        std::string_view line =
            text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        TextLine tl;
        int column = 0;
        size_t i = 0;
        while (i <= line.size()) {
            size_t open = line.find("<~", i);
            std::string_view plain =
                line.substr(i, open == std::string_view::npos ? std::string_view::npos : open - i);
            if (!plain.empty()) {
                tl.runs.push_back({std::string(plain), column, -1});
                column += static_cast<int>(plain.size());
            }
            if (open == std::string_view::npos)
                break;
            size_t v = open + 2;
            size_t valueEnd = v;
            std::string_view value;
            // Without '{' right after "<~" the value is empty, which gives a Link with an empty
            // target and default x and y.
            if (v < line.size() && line[v] == '{') {
                size_t close = line.find('}', v);
                valueEnd = close == std::string_view::npos ? line.size() : close + 1;
                value = line.substr(v, valueEnd - v);
            }
            size_t shown = skipBlanks(line, valueEnd);
            // Blanks after the value are not shown; without "~>" the link words run to the end of
            // the line.
            size_t close = line.find("~>", shown);
            std::string_view words = line.substr(
                shown, close == std::string_view::npos ? std::string_view::npos : close - shown);
            TextLayout::LinkAt at;
            at.link = ParseLink(value);
            at.line = static_cast<int>(out.lines.size());
            // The link's place is where its "<~" stands in the stored line,
            // markup of earlier links on the line included.
            at.column = static_cast<int>(open);
            at.length = static_cast<int>(words.size());
            // For example, "See <~{\"P2.TXT\",0,0} here~> now" gives the run "See " at 0, "here"
            // at 4 with link 0, and " now" at 8, with shownLength 12. Plain runs store -1 as their
            // link.
            tl.runs.push_back({std::string(words), column, static_cast<int>(out.links.size())});
            out.links.push_back(std::move(at));
            column += static_cast<int>(words.size());
            if (close == std::string_view::npos)
                break;
            i = close + 2;
        }
        tl.shownLength = static_cast<size_t>(column);
        out.lines.push_back(std::move(tl));
        if (lf == std::string_view::npos)
            break;
        start = lf + 1;
    }
    return out;
}

}  // namespace quillo::help
