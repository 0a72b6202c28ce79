/*
 * Reads the [Mouse] section of mouse.ini into screen definitions, then BuildResponsiveScreens
 * turns them into records with loaded masks, closes the list with a "NoRegion" sentinel and
 * publishes it in gScreens. The window thread's hover and click tests sample the active record's
 * mask at the pointer, find the region of that colour and post its event. DOB_ScreenSelect changes
 * which screen is active, and DOB_ScreenPlaceMask replaces a screen's mask. The list, the hover
 * memory and the loader change only under the screens lock. gReady turns every public call away
 * until a build has finished, and teardown frees the masks through the registered subsystem hooks.
 */
#include "gfx/screens.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "engine/core.h"
#include "engine/events.h"
#include "engine/lifecycle.h"
#include "engine/streams.h"
#include "gfx/image.h"
#include "gfx/image_load.h"

using namespace quillo;

namespace {

const char kOpenFailed[] = "Mouse ini file opening is failed.";
const char kBroken[] = "Mouse ini file is broken.";
const char kMaskFailed[] = "Cannot load mouse image.";
const char kNoRegion[] = "NoRegion";
const char kIniName[] = "rsp_scr\\mouse.ini";
constexpr int kLineMax = 1024;  // a line is at most 1023 characters

struct ScreenRecord {
    std::string name;
    std::string maskFile;
    // -1 until the mask is loaded; freeMasks deletes only positive handles, so a record that was
    // never loaded is skipped.
    DOB_IMAGE mask = -1;
    std::vector<ScreenRegion> regions;
};

// Guarded by the screens lock.
std::vector<ScreenRecord> gScreens;
// Colour the hover test last saw under the pointer, 0 after magenta or a reset; a move that stays
// on that colour posts nothing again.
uint16_t gLastHover = 0;
// Written atomically, read plainly by both threads.
std::atomic<int> gCurrent{-1};
// Set to 1 only once gScreens holds a complete list; the public calls check it before taking the
// lock and return early while it is 0.
std::atomic<int> gReady{0};
MaskLoader gLoader = nullptr;  // nullptr: the masks are pictures loaded by name

DOB_IMAGE loadMask(const std::string& file) {
    return gLoader ? gLoader(file.c_str()) : DOB_ImageLoad(file.c_str());
}

bool isComment(const std::string& line) {
    return !line.empty() && (line[0] == '#' || line[0] == ';');
}

std::string withoutLeadingSpaces(const std::string& line) {
    size_t i = line.find_first_not_of(' ');
    return i == std::string::npos ? std::string() : line.substr(i);
}

bool endsField(char c) {
    return c == '#' || c == ';' || c == '\r' || c == '\n' || c == '\0';
}

// Field `index` (from 1) of the text after a key's delimiter.
std::optional<std::string> fieldOf(const std::string& rest, int index) {
    // Fields are split at commas outside quotes, but '#', ';', CR, LF or NUL end the line even
    // inside quotes. For rest = `= Main, "a.bmp" ; x` and index 2, field 1 stops at the comma as
    // Main; field 2 collects `"a.bmp" `, stops at ';', loses its trailing space and then its
    // quotes, giving a.bmp.
    size_t pos = 0;
    for (int n = 1;; ++n) {
        // Spaces and '=' before each field are skipped, which also drops whatever delimiter is
        // left after the key.
        while (pos < rest.size() && (rest[pos] == ' ' || rest[pos] == '='))
            ++pos;
        if (pos >= rest.size() || endsField(rest[pos]))
            return std::nullopt;  // no such field (or only a comment left)
        std::string text;
        char quote = 0;
        bool quoted = false;
        bool lineEnds = false;
        for (; pos < rest.size(); ++pos) {
            char c = rest[pos];
            if (endsField(c)) {
                lineEnds = true;
                break;
            }
            if (c == ',' && !quoted)
                break;
            // The first quote character met becomes the field's quote, and only that character
            // toggles quoting afterwards, so a ' inside "..." is plain text.
            if (quote == 0 && (c == '"' || c == '\''))
                quote = c;
            if (c == quote && quote != 0)
                quoted = !quoted;
            text += c;
        }
        if (n == index) {
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            // Outer quotes are removed only when the trimmed text both starts and ends with the
            // field's quote.
            if (quote != 0 && text.size() >= 2 && text.front() == quote && text.back() == quote)
                text = text.substr(1, text.size() - 2);
            return text;
        }
        // Ending the line or the text on a field before the wanted one means the line has fewer
        // fields than asked for.
        if (lineEnds || pos >= rest.size())
            return std::nullopt;
        ++pos;  // past the ","
    }
}

bool sameNameIgnoringCase(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Index of the named screen; the "NoRegion" record ends every search.
int findScreen(const char* name) {
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < gScreens.size(); ++i) {
        // The sentinel's name is compared exactly, before the case-insensitive test, so asking for
        // "NoRegion" itself gives -1.
        if (gScreens[i].name == kNoRegion)
            break;
        if (sameNameIgnoringCase(gScreens[i].name, name))
            return static_cast<int>(i);
    }
    return -1;
}

// The mask's pixel under the pointer. Off the frame (border in full screen,
// outside the window) counts as no region; off a smaller mask reads black.
uint16_t sampleMask(const ScreenRecord& s) {
    int x = Engine().mouseX.load(std::memory_order_acquire);
    int y = Engine().mouseY.load(std::memory_order_acquire);
    // Returning magenta makes the callers treat this position exactly like the mask's own magenta
    // background.
    if (x < 0 || y < 0 || x >= 640 || y >= 480)
        return kPixelMagenta;
    // DOB_ImageGetPixel gives 0x00BBGGRR, and RgbToPixel packs it into the same 5-6-5 form that
    // ParseRegionColour gives region colours, so the two compare directly.
    return RgbToPixel(DOB_ImageGetPixel(s.mask, x, y));
}

const ScreenRegion* findRegion(const ScreenRecord& s, uint16_t colour) {
    // Magenta is never a region, even if a region line names it; otherwise the first region listed
    // with that colour wins.
    if (colour == kPixelMagenta)
        return nullptr;
    for (const ScreenRegion& r : s.regions)
        if (r.colour == colour)
            return &r;
    return nullptr;
}

void setHand(int on) {
    // The window thread reads this flag to choose between the arrow and the hand cursor.
    Engine().handCursor.store(on, std::memory_order_release);
}

void freeMasks(std::vector<ScreenRecord>& list) {
    for (ScreenRecord& s : list)
        if (s.mask > 0)
            DOB_ImageDelete(s.mask);
    list.clear();
}

// Reading the lines of MOUSE.INI through the stream calls.
std::vector<std::string> readIniLines() {
    int h = DOB_StreamOpenRead(kIniName);
    // A handle of 0 or less is a failure, and the throw leaves before anything is read.
    if (h <= 0)
        ThrowText(kOpenFailed);
    std::vector<std::string> lines;
    char buf[kLineMax];
    // Each call that returns 0 gives one line; any other result, at the end or on an error, stops
    // the loop.
    while (DOB_StreamReadLine(h, buf, kLineMax) == 0)
        lines.emplace_back(buf);
    DOB_StreamClose(h);
    return lines;
}

// Names handed out by DOB_ScreenGetCurrent live as long as the process, so a
// caller keeping one across a rebuild or the teardown never reads freed text.
const char* internName(const std::string& name) {
    static std::mutex m;
    static std::set<std::string> names;
    std::lock_guard<std::mutex> lk(m);
    // The mutex is its own, not the screens lock, so this is called while that lock is held.
    // std::set nodes never move, so each c_str() stays valid, and a name seen again returns the
    // same pointer.
    return names.insert(name).first->c_str();
}

// Reset hook: puts every variable back to its start; unlike ClearResponsiveScreens it deletes no
// mask handles.
void resetScreens() {
    std::lock_guard<EngineLock> lk(ScreensLock());
    gReady.store(0);
    gCurrent.store(-1);
    gLastHover = 0;
    gScreens.clear();  // the image table's own reset forgets the masks
}

// Teardown hook: frees every mask and empties the list through ClearResponsiveScreens.
void clearScreens() {
    ClearResponsiveScreens();
}

// Binds the Screens teardown step to clearScreens and the reset to resetScreens;
// BuildResponsiveScreens announces it through SubsystemStarted.
constexpr Subsystem kScreens{TeardownStep::Screens, &clearScreens, &resetScreens};

}  // namespace

namespace quillo {

std::optional<std::string> MouseIni::field(const std::string& key, int index) const {
    bool inSection = false;
    // Comment lines are skipped everywhere. Lines before the first one containing "[Mouse]" are
    // passed over, and after it the first line starting with '[' ends the search.
    for (const std::string& raw : lines_) {
        std::string line = withoutLeadingSpaces(raw);
        if (isComment(line))
            continue;
        if (!inSection) {
            inSection = line.find("[Mouse]") != std::string::npos;
            continue;
        }
        if (!line.empty() && line[0] == '[')
            return std::nullopt;
        // The case-sensitive key must be followed by '=' or a space, so "Resp_scr_1" does not
        // match "Resp_scr_10=...". For "Resp_scr_0 = Main,main.bmp,Main_", field 1 is Main and
        // field 3 is Main_.
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
            (line[key.size()] == '=' || line[key.size()] == ' '))
            return fieldOf(line.substr(key.size() + 1), index);
    }
    return std::nullopt;
}

uint16_t ParseRegionColour(const std::string& text) {
    // Takes leading blanks, then any run of signs, where each '-' flips the sign, then an optional
    // 0x before the hex digits.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    while (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            negative = !negative;
        ++i;
    }
    // 0x is skipped only when a hex digit follows it, so the text "0x" parses its '0' and gives
    // colour 0.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 2])))
        i += 2;
    uint64_t value = 0;
    size_t digits = 0;
    for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        value = value * 16 + static_cast<uint64_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        // The value is checked after every digit, so it cannot overflow; a value past 32 bits
        // gives 0xFFFF, as text without digits does.
        if (value > 0xFFFFFFFFull)
            return 0xFFFF;  // too large to be a colour
        ++digits;
    }
    if (digits == 0)
        return 0xFFFF;  // no colour at all
    uint32_t rgb = static_cast<uint32_t>(value);
    if (negative)
        rgb = 0u - rgb;
    // The text is read as RRGGBB with red highest, and each channel keeps its top 5, 6 and 5 bits.
    // "FF0000" gives 0xF800 and "FF00FF" gives 0xF81F, the magenta key; digits beyond the sixth
    // fill only bits the masks drop.
    uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

std::vector<ScreenDef> ParseScreens(const MouseIni& ini) {
    std::vector<ScreenDef> screens;
    // Screens are numbered from Resp_scr_0 up, and the first number without a name field ends the
    // list, so a gap hides every later screen.
    for (int n = 0;; ++n) {
        std::string key = "Resp_scr_" + std::to_string(n);
        std::optional<std::string> name = ini.field(key, 1);
        if (!name)
            break;
        std::optional<std::string> mask = ini.field(key, 2);
        std::optional<std::string> prefix = ini.field(key, 3);
        if (!mask || !prefix)
            ThrowText(kBroken);
        ScreenDef def{*name, *mask, {}};
        for (int i = 0;; ++i) {
            // Field 3 is the prefix of the screen's region keys, prefix0, prefix1 and on; each
            // region line holds colour, event type and event code, and the first missing colour
            // ends the regions.
            std::string rkey = *prefix + std::to_string(i);
            std::optional<std::string> colour = ini.field(rkey, 1);
            if (!colour)
                break;
            std::optional<std::string> type = ini.field(rkey, 2);
            std::optional<std::string> code = ini.field(rkey, 3);
            if (!type || !code)
                ThrowText(kBroken);
            def.regions.push_back({ParseRegionColour(*colour),
                                   ParseEventTypeName(*type) | ParseEventCodeName(*code)});
        }
        screens.push_back(std::move(def));
    }
    return screens;
}

void ScreensSetMaskLoader(MaskLoader loader) {
    std::lock_guard<EngineLock> lk(ScreensLock());
    gLoader = loader;
}

int BuildResponsiveScreens() {
    if (!EngineRunning())
        return -1;
    SubsystemStarted(kScreens);
    std::lock_guard<EngineLock> lk(ScreensLock());
    // Everything is built in a local list first, so a throw while reading, parsing or loading
    // leaves gScreens and its masks as they were, and the lock_guard releases the lock as the
    // exception leaves.
    std::vector<ScreenDef> defs = ParseScreens(MouseIni(readIniLines()));
    std::vector<ScreenRecord> list;
    for (ScreenDef& d : defs)
        list.push_back({std::move(d.name), std::move(d.maskFile), -1, std::move(d.regions)});
    // The sentinel goes last, where findScreen stops, and its empty mask name keeps it from being
    // loaded.
    list.push_back({kNoRegion, "", -1, {}});
    for (ScreenRecord& s : list) {
        if (s.name == kNoRegion && s.maskFile.empty())
            continue;
        DOB_IMAGE img = loadMask(s.maskFile);
        if (img <= 0) {
            // Masks loaded so far belong only to the local list, so they are freed here before the
            // throw.
            freeMasks(list);
            ThrowText(kMaskFailed);
        }
        s.mask = img;
    }
    // A second build replaces the first.
    freeMasks(gScreens);
    gScreens = std::move(list);
    gLastHover = 0;
    gCurrent.store(-1);
    // Ready is set last, after the list, the hover memory and the active screen are in place; no
    // screen is active until a DOB_ScreenSelect.
    gReady.store(1, std::memory_order_release);
    return 0;
}

// Leaves gReady at 0, so every public call returns early until the next build.
int ClearResponsiveScreens() {
    std::lock_guard<EngineLock> lk(ScreensLock());
    gReady.store(0);
    gCurrent.store(-1);
    gLastHover = 0;
    freeMasks(gScreens);
    return 0;
}

int ScreensCount() {
    std::lock_guard<EngineLock> lk(ScreensLock());
    // Counts the sentinel too, so a file with two screens gives 3.
    return static_cast<int>(gScreens.size());
}

int ScreensHoverTest() {
    // The ready flag is checked before the lock, so the tests return at once before a build and
    // after teardown.
    if (!EngineRunning() || gReady.load(std::memory_order_acquire) == 0)
        return -1;
    std::lock_guard<EngineLock> lk(ScreensLock());
    int cur = gCurrent.load();
    // An index out of range, from no selection or from an unknown name, turns the hand off.
    if (cur < 0 || cur >= static_cast<int>(gScreens.size())) {
        setHand(0);
        return -1;
    }
    const ScreenRecord& s = gScreens[static_cast<size_t>(cur)];
    uint16_t colour = sampleMask(s);
    if (colour == kPixelMagenta) {
        setHand(0);
        gLastHover = 0;
        return 0;
    }
    setHand(1);  // any colour but magenta, region or not
    // A move that stays on the last colour posts nothing, so a region's hover event is posted once
    // each time the pointer enters it.
    if (colour == gLastHover)
        return 0;
    // The colour is remembered even when no region has it, so 1 comes back only once until the
    // colour changes.
    gLastHover = colour;
    const ScreenRegion* r = findRegion(s, colour);
    if (!r)
        return 1;
    // Only regions whose code is DOB_MOUSESTANDART post on hover, as their type with DOB_HOVER;
    // any other region posts only when clicked.
    if (EventCode(r->event) == DOB_MOUSESTANDART)
        DOB_EventPost(EventType(r->event) | DOB_HOVER);
    return 0;
}

int ScreensClickTest() {
    if (!EngineRunning() || gReady.load(std::memory_order_acquire) == 0)
        return -1;
    std::lock_guard<EngineLock> lk(ScreensLock());
    int cur = gCurrent.load();
    // Unlike the hover test, the click test leaves the cursor and the hover memory alone.
    if (cur < 0 || cur >= static_cast<int>(gScreens.size()))
        return -1;
    const ScreenRecord& s = gScreens[static_cast<size_t>(cur)];
    const ScreenRegion* r = findRegion(s, sampleMask(s));
    // Magenta, positions off the frame and colours without a region all return 1.
    if (!r)
        return 1;
    if (r->event == kEvFeedback)
        return kEvFeedback;  // the window opens the feedback page
    // Standard regions post their type with DOB_SELECT; any other region posts its stored event
    // unchanged.
    if (EventCode(r->event) == DOB_MOUSESTANDART)
        DOB_EventPost(EventType(r->event) | DOB_SELECT);
    else
        DOB_EventPost(r->event);
    return 0;
}

}  // namespace quillo

int DOB_ScreenSelect(const char* name, int reset) {
    if (!EngineRunning() || gReady.load(std::memory_order_acquire) == 0)
        return -1;
    int found;
    {
        std::lock_guard<EngineLock> lk(ScreensLock());
        // Clearing the hover memory lets the recheck post the region under the pointer even when
        // its colour matches the last one seen.
        if (reset)
            gLastHover = 0;
        found = findScreen(name);
        // An unknown name stores -1, so afterwards no screen is active.
        gCurrent.store(found);
        // The hover test runs again at the pointer's position, on the window
        // thread once this lock is free.
        if (Engine().window)
            Engine().window->post({Msg::MouseMove, kMouseRecheck, kMouseRecheck});
    }
    // Yields only after the lock is released, so the window thread gets a chance to run the posted
    // recheck.
    std::this_thread::yield();
    return found >= 0 ? 0 : -1;
}

int DOB_ScreenPlaceMask(const char* name, int x, int y) {
    if (!EngineRunning() || gReady.load(std::memory_order_acquire) == 0)
        return -1;
    std::lock_guard<EngineLock> lk(ScreensLock());
    int idx = findScreen(name);
    // An unknown name also leaves no screen active.
    if (idx < 0) {
        gCurrent.store(-1);
        return -1;
    }
    ScreenRecord& s = gScreens[static_cast<size_t>(idx)];
    // The mask file is loaded afresh each time, so a new placement starts from the picture and not
    // from the last placement.
    DOB_IMAGE loaded = loadMask(s.maskFile);
    if (loaded <= 0)
        return -1;  // the screen keeps the mask it had
    DOB_IMAGE placed = DOB_ImageCreateEmpty(640, 480);
    if (placed <= 0) {
        DOB_ImageDelete(loaded);
        return -1;
    }
    // The loaded picture is keyed on magenta, then drawn at (x, y) onto a background of magenta,
    // the no-region colour.
    DOB_ImageFill(placed, kRgbMagenta);
    DOB_ImageSetColorKey(loaded, kRgbMagenta);
    DOB_ImageDraw(placed, x, y, loaded);
    DOB_ImageDelete(loaded);
    // The old mask is deleted only after the new one is complete, so any failure above leaves the
    // screen's mask as it was.
    if (s.mask > 0)
        DOB_ImageDelete(s.mask);
    s.mask = placed;
    return 0;
}

const char* DOB_ScreenGetCurrent() {
    if (!EngineRunning() || gReady.load(std::memory_order_acquire) == 0)
        return kNoRegion;
    std::lock_guard<EngineLock> lk(ScreensLock());
    int cur = gCurrent.load();
    if (cur < 0 || cur >= static_cast<int>(gScreens.size()))
        return kNoRegion;
    // Returns the interned copy, so the pointer stays valid after the list is rebuilt or cleared.
    return internName(gScreens[static_cast<size_t>(cur)].name);
}

namespace quillo {

// Copies the name at construction, so a later rebuild does not change what is restored.
ScreenScope::ScreenScope() : previous_(DOB_ScreenGetCurrent()) {}

ScreenScope::ScreenScope(const char* name) : ScreenScope() {
    select(name);
}

ScreenScope::~ScreenScope() {
    // Restores with the hover memory cleared. If no screen was active, previous_ is "NoRegion",
    // which findScreen never finds, so again no screen is active.
    DOB_ScreenSelect(previous_.c_str(), 1);
}

}  // namespace quillo
