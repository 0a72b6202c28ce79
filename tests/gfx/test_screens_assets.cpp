// The game's own MOUSE.INI and masks, from the packed resources, through the
// real picture loader: every screen builds, and a click on a region's pixels
// posts that region's event.

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "engine/core.h"
#include "engine/events.h"
#include "engine/lifecycle.h"
#include "gfx/image.h"
#include "gfx/image_load.h"
#include "gfx/screens.h"
#include "shell/harness.h"

using namespace quillo;

namespace {

// First pixel of the mask whose RGB value equals `rgb`.
std::optional<std::pair<int, int>> findColour(const char* mask, uint32_t rgb) {
    DOB_IMAGE m = DOB_ImageLoad(mask);
    if (m <= 0)
        return std::nullopt;
    std::optional<std::pair<int, int>> at;
    for (int y = 0; y < DOB_ImageGetHeight(m) && !at; ++y)
        for (int x = 0; x < DOB_ImageGetWidth(m) && !at; ++x)
            if (static_cast<uint32_t>(DOB_ImageGetPixel(m, x, y)) == rgb)
                at = std::make_pair(x, y);
    DOB_ImageDelete(m);
    return at;
}

}  // namespace

TEST(ShippedScreens, BuildFromThePackedMouseIniAndAnswerClicks) {
    HeadlessSession s;
    int built = -2;
    std::optional<std::pair<int, int>> start, helpLeft;
    s.run([&] {
        built = BuildResponsiveScreens();
        start = findColour("rsp_scr\\menu_mask.gif", 0x0000F8);     // red, read back
        helpLeft = findColour("rsp_scr\\help_mask.gif", 0xF80000);  // blue
    });
    ASSERT_EQ(built, 0);
    ASSERT_TRUE(start.has_value());
    ASSERT_TRUE(helpLeft.has_value());

    HeadlessSession s2;
    std::vector<int32_t> got;
    s2.onPresent([&](int frame) {
        if (frame == 1)
            s2.click(start->first, start->second);
        if (frame == 5)  // the first poll after selecting the help screen
            s2.click(helpLeft->first, helpLeft->second);
    });
    s2.run([&] {
        ASSERT_EQ(BuildResponsiveScreens(), 0);
        EXPECT_EQ(ScreensCount(), 10);  // nine screens and "NoRegion"
        DOB_PresentStart();
        DOB_ScreenSelect("Menu_Scr", 1);
        DOB_ScreenUpdate();
        for (int i = 0; i < 3; ++i)
            if (int32_t ev = DOB_EventGet())
                got.push_back(ev);
        DOB_ScreenSelect("help_scr", 1);
        for (int i = 0; i < 3; ++i)
            if (int32_t ev = DOB_EventGet())
                got.push_back(ev);
    });
    // The click's pointer move hovers first, then the click selects.
    EXPECT_EQ(got, (std::vector<int32_t>{0x100A0095, 0x100A0085, 0x10083}));
}
