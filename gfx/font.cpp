/*
 * Backs the engine's font calls. A key picks a built-in description, the description's face and
 * weight pick a packed font file, and the loaded face goes into a handle table next to one
 * selected handle. All of this lives in one function-local FontState guarded by its mutex. Each
 * DOB_ call checks EngineRunning and then takes that mutex, and handle 0 stands for a system face
 * loaded on first use. Drawing takes the display lock after the font mutex and blends the face's
 * coverage onto the image's pixels.
 */
#include "gfx/font.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/core.h"
#include "engine/handle_table.h"
#include "engine/lifecycle.h"
#include "engine/resources.h"
#include "platform/text/text_face.h"

using namespace quillo;

namespace {

struct NamedFont {
    const char* key;
    FontDescription desc;
};

// Only the height, weight, quality and face are set; every other field keeps its FontDescription
// default.
FontDescription describe(int height, int weight, uint8_t quality, const char* face) {
    FontDescription d;
    d.height = height;
    d.weight = weight;
    d.quality = quality;
    d.face = face;
    return d;
}

// The keys look like file names but only name these entries.
const std::array<NamedFont, 3> kNamedFonts = {{
    {"data/score.bft", describe(30, 800, 0, "Arial Narrow")},
    {"data/times2.bft", describe(80, 800, 0, "Times New Roman")},
    {"scores.fnt", describe(28, 400, 2, "Comic Sans MS")},
}};

// The system font: what GDI's default font looks like, a bold sans serif in
// a 16-pixel cell.
constexpr int kSystemCellHeight = 16;
// 700 is at least the 600 threshold in FontFaceResource, so the system font uses the bold file.
constexpr int kSystemWeight = 700;

// Caps the width that fill_free_string pads towards.
constexpr int kMaxPadWidth = 32767;

struct FaceFile {
    const char* face;
    const char* regular;
    const char* bold;
};

// The entry with the empty face name is the one an empty name, meaning the system font, matches.
const std::array<FaceFile, 4> kFaceFiles = {{
    {"Arial Narrow", "FONTS\\LIBERATIONSANSNARROW-REGULAR.TTF",
     "FONTS\\LIBERATIONSANSNARROW-BOLD.TTF"},
    {"Times New Roman", "FONTS\\LIBERATIONSERIF-REGULAR.TTF", "FONTS\\LIBERATIONSERIF-BOLD.TTF"},
    {"Comic Sans MS", "FONTS\\COMICNEUE-REGULAR.OTF", "FONTS\\COMICNEUE-BOLD.OTF"},
    {"", "FONTS\\LIBERATIONSANS-REGULAR.TTF", "FONTS\\LIBERATIONSANS-BOLD.TTF"},
}};

// The characters are cast to unsigned char before tolower, because tolower is undefined for
// negative values other than EOF.
bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Copies the resource's bytes; a missing resource gives an empty vector, which loadFace treats as
// failure.
std::vector<uint8_t> readPackedFont(const std::string& name) {
    std::optional<ResourceView> r = FindResource(name);
    if (!r)
        return {};
    return std::vector<uint8_t>(r->data, r->data + r->size);
}

struct FontRecord {
    int handle = 0;
    FontDescription desc;
    std::unique_ptr<TextFace> face;
    std::string label;
};

// The mutex guards every field. selected is 0 for the system font. systemTried keeps a failed
// system load from being retried on every call.
struct FontState {
    std::mutex m;
    HandleTable<FontRecord> table;
    int selected = 0;
    FontFileSource source;
    // The system font, loaded on first use.
    std::unique_ptr<TextFace> system;
    bool systemTried = false;
};

FontState& state() {
    static FontState s;
    return s;
}

// The caller must hold s.m. The system face is kept.
void clearUnlocked(FontState& s) {
    s.table.clear();
    s.selected = 0;
}

// Also drops the system face, so the next use loads it again.
void resetFonts() {
    FontState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    clearUnlocked(s);
    s.system.reset();
    s.systemTried = false;
}

// This is the subsystem handed to SubsystemStarted when a font is created and when the system face
// is first loaded.
constexpr Subsystem kFonts{TeardownStep::Fonts, &FontTableClear, &resetFonts};

// Each step can fail: no file for the face, no bytes, a face that will not parse, or a cell height
// it refuses. Any failure gives nullptr. The caller must hold s.m, because s.source is read here.
std::unique_ptr<TextFace> loadFace(FontState& s, std::string_view face, int weight, int height) {
    std::string name = FontFaceResource(face, weight);
    if (name.empty())
        return nullptr;
    std::vector<uint8_t> bytes = s.source ? s.source(name) : readPackedFont(name);
    if (bytes.empty())
        return nullptr;
    std::unique_ptr<TextFace> f = TextFace::Load(bytes);
    if (!f || !f->SetCellHeight(height))
        return nullptr;
    return f;
}

// The load is tried only once. A failure stays nullptr until resetFonts or SetFontFileSource
// clears systemTried.
TextFace* systemFace(FontState& s) {
    if (!s.systemTried) {
        SubsystemStarted(kFonts);
        s.systemTried = true;
        s.system = loadFace(s, "", kSystemWeight, kSystemCellHeight);
    }
    return s.system.get();
}

// The face that measures for a handle: 0 is the system font; nullptr for a
// bad handle or a missing face.
TextFace* faceFor(FontState& s, int font) {
    if (font == 0)
        return systemFace(s);
    FontRecord* r = s.table.get(font);
    if (!r)
        return nullptr;
    // A record that has no face of its own measures with the system face.
    return r->face ? r->face.get() : systemFace(s);
}

// Blends one channel of two RGB 5-6-5 pixels by coverage a (0..255).
inline uint16_t blendPixel(uint16_t dst, uint16_t src, unsigned a) {
    // Full coverage returns the source exactly, with no rounding.
    if (a >= 255)
        return src;
    const unsigned inv = 255 - a;
    // Each channel is mixed with rounding. For example, c = 31, d = 0 and a = 128 give (3968 +
    // 127) / 255 = 16.
    auto mix = [&](unsigned shift, unsigned mask) {
        unsigned d = (dst >> shift) & mask;
        unsigned c = (src >> shift) & mask;
        return ((c * a + d * inv + 127) / 255) << shift;
    };
    return static_cast<uint16_t>(mix(11, 0x1F) | mix(5, 0x3F) | mix(0, 0x1F));
}

}  // namespace

namespace quillo {

// The pointer is into the static table, so it stays valid for the life of the program.
const FontDescription* FindNamedFont(std::string_view key) {
    for (const NamedFont& f : kNamedFonts) {
        if (equalNoCase(f.key, key))
            return &f.desc;
    }
    return nullptr;
}

std::string FontFaceResource(std::string_view face, int weight) {
    for (const FaceFile& f : kFaceFiles) {
        if (equalNoCase(f.face, face))
            return weight >= 600 ? f.bold : f.regular;
    }
    return {};
}

// Fonts already created keep the faces they loaded. Only the system face is dropped, so that its
// next load uses the new source.
void SetFontFileSource(FontFileSource source) {
    FontState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    s.source = std::move(source);
    s.system.reset();
    s.systemTried = false;
}

// Unlike resetFonts, this keeps the system face.
void FontTableClear() {
    FontState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    clearUnlocked(s);
}

}  // namespace quillo

// 0 means the engine is stopped, which is kept apart from -1, a failure. The face is loaded while
// the font mutex is held.
int DOB_FontCreate(const char* key, const char* label) {
    if (!EngineRunning())
        return 0;
    if (!key)
        return -1;
    const FontDescription* desc = FindNamedFont(key);
    if (!desc)
        return -1;
    SubsystemStarted(kFonts);
    FontState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    std::unique_ptr<TextFace> face = loadFace(s, desc->face, desc->weight, desc->height);
    if (!face)
        return -1;
    auto rec = std::make_unique<FontRecord>();
    rec->desc = *desc;
    rec->face = std::move(face);
    rec->label = label ? label : "";
    int h = s.table.take();
    rec->handle = h;
    // If put does not store the record under the handle take gave out, that handle is given back,
    // and the record is freed when rec goes out of scope.
    if (s.table.put(h, std::move(rec)) != h) {
        s.table.giveBack(h);
        return -1;
    }
    return h;
}

int DOB_FontDelete(int font) {
    if (!EngineRunning())
        return 0;
    FontState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    // The selection is reset only when a live font was actually removed.
    if (s.table.remove(font) && s.selected == font)
        s.selected = 0;
    return 1;
}

int DOB_FontSelect(int font) {
    if (!EngineRunning())
        return 0;
    FontState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    if (font == 0 || s.table.live(font)) {
        s.selected = font;
        return 1;
    }
    // A failed select also drops the previous selection.
    s.selected = 0;
    return -1;
}

int DOB_FontGetSelected() {
    if (!EngineRunning())
        return 0;
    FontState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    return s.selected;
}

int DOB_FontGetHeight(int font) {
    if (!EngineRunning())
        return 0;
    FontState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    TextFace* f = faceFor(s, font);
    return f ? f->CellHeight() : -1;
}

int DOB_FontGetWidth(int font, const char* text) {
    if (!EngineRunning())
        return 0;
    if (!text)
        return -1;
    FontState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    TextFace* f = faceFor(s, font);
    return f ? f->Measure(text) : -1;
}

int DOB_ImageDrawText(DOB_IMAGE image, const char* text, int x, int y, uint32_t rgb) {
    if (!EngineRunning())
        return 0;
    if (!text)
        return 0;
    FontState& s = state();
    std::lock_guard<std::mutex> lk(s.m);
    TextFace* f = faceFor(s, s.selected);
    if (!f)
        return 0;
    // Lock order: the font mutex is taken before the display lock.
    std::lock_guard<EngineLock> dl(DisplayLock());
    uint16_t* pixels = DOB_ImageGetPixels(image);
    const int w = DOB_ImageGetWidth(image);
    const int h = DOB_ImageGetHeight(image);
    if (!pixels || w <= 0 || h <= 0)
        return 0;
    TextCoverage cov;
    if (!f->Render(text, cov))
        return 0;
    const uint16_t colour = RgbToPixel(rgb);
    // Only the part of the text box that lies on the image is touched; the
    // sums are done in 64 bits so far-off positions cannot overflow.
    const int64_t x0 = std::max<int64_t>(0, x);
    const int64_t y0 = std::max<int64_t>(0, y);
    // The clip works in 64 bits. For example, x = -5, a text 20 pixels wide and an image 640 wide
    // give columns 0 to 15, read from coverage column px + 5.
    const int64_t x1 = std::min<int64_t>(w, static_cast<int64_t>(x) + cov.width);
    const int64_t y1 = std::min<int64_t>(h, static_cast<int64_t>(y) + cov.height);
    for (int64_t py = y0; py < y1; ++py) {
        const uint8_t* a = cov.alpha.data() + (py - y) * cov.width;
        // Rows are addressed with the image width as the stride.
        uint16_t* row = pixels + py * w;
        for (int64_t px = x0; px < x1; ++px) {
            const unsigned cover = a[px - x];
            // Zero coverage leaves the pixel untouched.
            if (cover != 0)
                row[px] = blendPixel(row[px], colour, cover);
        }
    }
    return 1;
}

// If the engine is stopped, the text is returned unchanged. Each measure goes through
// DOB_FontGetWidth, which takes the font mutex itself, so no lock is held here.
std::string& fill_free_string(std::string& text, int width) {
    if (!EngineRunning())
        return text;
    // A negative or zero width makes target at most 0, so the first measure already reaches it and
    // no pair is added.
    const int target = std::min(width, kMaxPadWidth);
    const int font = DOB_FontGetSelected();
    const std::string base = text;
    auto measure = [&](size_t pairs) {
        std::string t = base;
        for (size_t i = 0; i < pairs; ++i)
            t += " .";
        int m = DOB_FontGetWidth(font, t.c_str());
        if (m == -1)
            ThrowText("DOB_FontGetWidth return -1 in fill_free_string function");
        return m;
    };
    // The text keeps the pairs before the first count whose measure reaches
    // the width. Widths grow by the same step per pair, so the count is found
    // from the step and checked around it instead of adding pairs one by one.
    const int first = measure(1);
    if (first >= target)
        return text;
    const int step = measure(2) - first;
    if (step <= 0)
        return text;  // pairs take no room: no count ever reaches the width
    // An estimate of the first count that reaches the target. With first = 50, step = 10 and
    // target = 85, it gives k = 1 + (35 + 9) / 10 = 5. Then measure(4) = 80 is below 85 and
    // measure(5) = 90 reaches it, so 4 pairs are kept.
    size_t k = 1 + static_cast<size_t>((target - first + step - 1) / step);
    // These two loops correct the estimate when widths do not grow by exactly one step per pair.
    // After them, k is the first count whose measure reaches the target.
    while (k > 1 && measure(k - 1) >= target)
        --k;
    while (measure(k) < target)
        ++k;
    text = base;
    for (size_t i = 0; i + 1 < k; ++i)
        text += " .";
    return text;
}
