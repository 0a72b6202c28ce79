#pragma once
// Responsive screens: mouse regions given by colour masks.
//
// "RSP_SCR\MOUSE.INI" names each screen, its mask picture and, per region
// colour of the mask, the event the region produces. At most one screen is
// active; the window thread samples its mask under the pointer on every move
// and click, switches between arrow and hand, and posts the region's events.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using DOB_IMAGE = int;

namespace quillo {

// ---- MOUSE.INI reading (plain text in, records out) ----

// The text of MOUSE.INI as its lines (without LF). Keys are looked up in the
// "[Mouse]" section only, the first matching line wins.
class MouseIni {
  public:
    explicit MouseIni(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    // Field `index` (from 1) of key `key`; nothing when the key or the field
    // is missing.
    std::optional<std::string> field(const std::string& key, int index) const;

  private:
    std::vector<std::string> lines_;
};

// A region colour RRGGBB in hex, as the mask's RGB 5-6-5 pixel.
uint16_t ParseRegionColour(const std::string& text);

struct ScreenRegion {
    uint16_t colour = 0;
    int32_t event = 0;  // event type OR code
};

struct ScreenDef {
    std::string name;
    std::string maskFile;
    std::vector<ScreenRegion> regions;
};

// Every screen of the file, in order. Throws the text "Mouse ini file is
// broken." for a missing field 2 or 3, and "Mouse events parsing. Unknown
// message type." for an unknown event name.
std::vector<ScreenDef> ParseScreens(const MouseIni& ini);

// ---- The responsive screens of the running engine ----

// Loads a mask picture by resource name; a handle, or 0 / -1 on failure.
using MaskLoader = DOB_IMAGE (*)(const char* name);
// The loader the screens use (the picture loader unless a test sets another).
void ScreensSetMaskLoader(MaskLoader loader);

// Game thread, at its start: reads "rsp_scr\mouse.ini", builds the list and
// loads every mask. 0, or -1 when the engine is not running. Throws
// "Mouse ini file opening is failed.", "Mouse ini file is broken.",
// "Mouse events parsing. Unknown message type." or "Cannot load mouse image.".
int BuildResponsiveScreens();

// Engine teardown: not ready, every mask freed, the list emptied.
int ClearResponsiveScreens();

// Window thread: the hover and click tests at the stored pointer position.
// Hover: -1 no screen, 0 handled, 1 colour without region.
// Click: -1 no screen, 0 posted, 1 colour without region, or 0x1000002.
int ScreensHoverTest();
int ScreensClickTest();

// Number of records in the list, "NoRegion" included (for checks).
int ScreensCount();

}  // namespace quillo

// Makes the named screen (any case) the active one, or none for an unknown
// name or "NoRegion"; with reset non-zero the hover memory is cleared. Then
// asks the window to run the hover test again. 0 found, -1 not found.
int DOB_ScreenSelect(const char* name, int reset);
// Loads the screen's mask afresh and places it at (x, y) of a 640 x 480
// magenta mask. 0, or -1 when the name is not found (no screen is then active).
int DOB_ScreenPlaceMask(const char* name, int x, int y);
// Name of the active screen; "NoRegion" when none. The text stays valid for
// the life of the process.
const char* DOB_ScreenGetCurrent();

namespace quillo {

// Remembers the active screen and selects it again (hover memory cleared)
// when the scope ends, however it ends.
class ScreenScope {
  public:
    // Only remembers; select() picks the scope's screen later.
    ScreenScope();
    // Remembers, then selects `name` with the hover memory cleared.
    explicit ScreenScope(const char* name);
    ~ScreenScope();
    ScreenScope(const ScreenScope&) = delete;
    ScreenScope& operator=(const ScreenScope&) = delete;

    void select(const char* name) { DOB_ScreenSelect(name, 1); }

  private:
    std::string previous_;
};

}  // namespace quillo
