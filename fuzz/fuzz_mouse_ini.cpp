// Any bytes as "RSP_SCR\MOUSE.INI": building the responsive screens either
// succeeds or fails with one of its four texts; once built, every screen the
// file names can be selected by its name, and the pointer's hover and click
// tests over each mask, inside and outside the frame, post only the events
// the file gave.
//
// Masks are made here, not decoded: a mask name that starts with "!" fails to
// load, one of odd length is an 8 x 8 mask (smaller than the frame), any other
// is 640 x 480 in four colour quarters.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/events.h"
#include "engine/resources.h"
#include "engine/streams.h"
#include "gfx/image.h"
#include "gfx/screens.h"

namespace {

DOB_IMAGE makeMask(const char* name) {
    if (name[0] == '!')
        return 0;
    if (std::strlen(name) % 2 == 1)
        return DOB_ImageCreateEmpty(8, 8);
    DOB_IMAGE img = DOB_ImageCreateEmpty(640, 480);
    DOB_ImageFillRect(img, 0, 0, 320, 240, 0xFF0000);
    DOB_ImageFillRect(img, 320, 0, 320, 240, 0xFFFF00);
    DOB_ImageFillRect(img, 0, 240, 320, 240, 0xFFFFFF);
    DOB_ImageFillRect(img, 320, 240, 320, 240, 0xFF00FF);
    return img;
}

bool sameIgnoringCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The file's lines as the screens read them.
std::vector<std::string> iniLines() {
    std::vector<std::string> lines;
    int h = DOB_StreamOpenRead("rsp_scr\\mouse.ini");
    if (h <= 0)
        return lines;
    char buf[1024];
    while (DOB_StreamReadLine(h, buf, sizeof buf) == 0)
        lines.emplace_back(buf);
    DOB_StreamClose(h);
    return lines;
}

void pointAt(int x, int y) {
    quillo::Engine().mouseX.store(x);
    quillo::Engine().mouseY.store(y);
}

// Every event the hover and click tests posted is one the screen's regions
// name (as its hover or select form for the standard mouse code).
void checkPosted(const std::set<int32_t>& allowed) {
    while (quillo::EventQueueSize() > 0) {
        int32_t e = DOB_EventGet();
        if (!allowed.count(e))
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kReady = [] {
        quillo::ScreensSetMaskLoader(&makeMask);
        return true;
    }();
    (void)kReady;
    const quillo::ResourceEntry entry{"RSP_SCR\\MOUSE.INI", data, data + size,
                                      quillo::ResourceKind::Binary};
    const quillo::ResourcePack pack{&entry, 1};
    quillo::InstallResourcePack(&pack);
    quillo::Engine().running.store(1);

    try {
        quillo::BuildResponsiveScreens();
    } catch (const quillo::TextException& e) {
        if (e.text != "Mouse ini file opening is failed." &&
            e.text != "Mouse ini file is broken." &&
            e.text != "Mouse events parsing. Unknown message type." &&
            e.text != "Cannot load mouse image.")
            __builtin_trap();
        if (quillo::ScreensCount() != 0)
            __builtin_trap();  // a failed build leaves no screen behind
        quillo::InstallResourcePack(nullptr);
        return 0;
    }

    const std::vector<quillo::ScreenDef> defs = quillo::ParseScreens(quillo::MouseIni(iniLines()));
    if (quillo::ScreensCount() != static_cast<int>(defs.size()) + 1)
        __builtin_trap();  // the file's screens and "NoRegion"
    bool blocked = false;  // a screen named "NoRegion" ends every search
    for (const quillo::ScreenDef& d : defs) {
        blocked = blocked || d.name == "NoRegion";
        const int found = DOB_ScreenSelect(d.name.c_str(), 1);
        if (!blocked && found != 0)
            __builtin_trap();
        if (found == 0 && !sameIgnoringCase(d.name, DOB_ScreenGetCurrent()))
            __builtin_trap();
        if (found != 0)
            continue;
        std::set<int32_t> allowed;
        // The selected screen is the first of that name.
        for (const quillo::ScreenDef& first : defs) {
            if (!sameIgnoringCase(first.name, d.name.c_str()))
                continue;
            for (const quillo::ScreenRegion& r : first.regions) {
                allowed.insert(r.event);
                allowed.insert(quillo::EventType(r.event) | quillo::DOB_HOVER);
                allowed.insert(quillo::EventType(r.event) | quillo::DOB_SELECT);
            }
            break;
        }
        const int points[][2] = {{0, 0},     {400, 10}, {10, 300}, {639, 479},
                                 {640, 480}, {-1, -1},  {4, 4},    {100000, 3}};
        for (const auto& p : points) {
            pointAt(p[0], p[1]);
            quillo::ScreensHoverTest();
            quillo::ScreensClickTest();
            checkPosted(allowed);
        }
    }
    DOB_ScreenSelect("no such screen", 1);
    if (std::strcmp(DOB_ScreenGetCurrent(), "NoRegion") != 0)
        __builtin_trap();
    quillo::ClearResponsiveScreens();
    quillo::EventQueueClear();
    quillo::InstallResourcePack(nullptr);
    return 0;
}
