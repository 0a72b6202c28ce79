// Any bytes as a help page: the reader gives a page whose first object is the
// page object and the only one, values within their length limit, and it
// searches each byte only a few times; every text block lays out into lines
// whose runs add up to the line's shown length and whose links point inside
// the layout.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/help/help_page.h"

namespace {

namespace help = quillo::help;

void checkLayout(const std::string& text) {
    const help::TextLayout layout = help::LayoutText(text);
    size_t lines = 1;
    for (char c : text)
        lines += c == '\n';
    if (layout.lines.size() != lines)
        __builtin_trap();
    for (const help::TextLine& line : layout.lines) {
        size_t shown = 0;
        for (const help::TextRun& run : line.runs) {
            if (run.column < 0 || static_cast<size_t>(run.column) != shown)
                __builtin_trap();  // runs follow each other without gaps
            if (run.linkIndex < -1 || run.linkIndex >= static_cast<int>(layout.links.size()))
                __builtin_trap();
            shown += run.text.size();
        }
        if (shown != line.shownLength)
            __builtin_trap();
    }
    for (const help::TextLayout::LinkAt& at : layout.links) {
        if (at.line < 0 || at.line >= static_cast<int>(layout.lines.size()) || at.column < 0 ||
            at.length < 0 || static_cast<size_t>(at.column) > text.size())
            __builtin_trap();
    }
}

void checkValue(const std::string& v) {
    if (v.size() > help::kMaxValueLength)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t searched = 0;
    const auto page = help::ParsePage(bytes, &searched);
    if (searched > 8 * size + 16)
        __builtin_trap();  // the reader went back over the page
    if (!page)
        return 0;
    if (page->objects.empty() || page->objects[0].type != help::ObjType::Page ||
        page->textBlocks > help::kMaxTextBlocks)
        __builtin_trap();
    for (size_t i = 1; i < page->objects.size(); ++i)
        if (page->objects[i].type == help::ObjType::Page)
            __builtin_trap();
    for (const help::Object& o : page->objects) {
        for (const std::string* v : {&o.background, &o.image, &o.image2, &o.font, &o.font2})
            checkValue(*v);
        if (o.link)
            checkValue(o.link->target);
        if (o.scrollStep < 0 || o.x < 0 || o.y < 0)
            __builtin_trap();  // positions and steps are read without a sign
        checkLayout(o.text);
    }
    return 0;
}
