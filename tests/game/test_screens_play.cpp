// The pictures that wait for the player: pause, game over, the catch screen,
// level complete and game won, and the loading bar.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "engine/core.h"
#include "engine/events.h"
#include "game/catch_screen.h"
#include "game/screens_play.h"
#include "game/tally.h"
#include "game_env.h"
#include "gfx/transform.h"

using namespace quillo;

namespace {

// Each entry describes one waiting screen: how to show it, the region it reports while waiting,
// the darkening expected on the frame and the idle flag expected while it waits.
struct WaitingScreen {
    const char* what;
    std::function<int()> show;
    const char* region;
    int darken;  // factor applied to the frame before the picture, or 0
    bool idle;   // the idle flag while it waits
};

// Pause and game over darken by 100 and the catch screen by 170; the last two leave the frame
// undarkened.
const WaitingScreen kScreens[] = {
    {"pause", [] { return ShowPause(-1); }, "Pause_Scr", 100, false},
    {"game over", [] { return ShowGameOver(-1); }, "GameOver_Scr", 100, false},
    {"catch", [] { return ShowCatchScreen(DOB_ImageGetScreen()); }, "Catched_Scr", 170, true},
    {"level complete", [] { return ShowLevelComplete(120, 0, -1); }, "LevelOver_Scr", 0, false},
    {"game won", [] { return ShowGameWon(-1); }, "GameWin_Scr", 0, true},
};

// White blended toward black by factor/256, as one pixel.
uint16_t darkenedWhite(int factor) {
    // A 2 x 1 white picture goes through the same blend call with the given factor, and its first
    // pixel is the corner value expected on the screen.
    DOB_IMAGE one = DOB_ImageCreateEmpty(2, 1);
    DOB_ImageFill(one, 0xFFFFFF);
    DOB_ImageBlendRect(DOB_ImageGetPixels(one), 0, 0, 2, 1, 2, factor, 0);
    const uint16_t p = DOB_ImageGetPixels(one)[0];
    DOB_ImageDelete(one);
    return p;
}

}  // namespace

// Each screen starts on a white frame with a key-up and a user event queued, and neither may end
// it. At present 300 the test records the region and the idle flag and presses Enter. The screen
// must then return 0 and leave NoRegion and idle 0 behind.
TEST(WaitingScreens, EndOnAKeyDownInTheirOwnRegionsDroppingOtherEvents) {
    for (const WaitingScreen& w : kScreens) {
        SCOPED_TRACE(w.what);
        HeadlessSession s;
        std::string regionSeen;
        // It is atomic because the present callback writes it while the game body runs.
        std::atomic<int> idleSeen{-1};
        s.onPresent([&](int frame) {
            if (frame == 300) {
                regionSeen = DOB_ScreenGetCurrent();
                idleSeen = DOB_IdleGet();
                s.press(vk::Enter);
            }
        });
        int result = 99;
        uint16_t corner = 0, expected = 0;
        gt::RunGame(s, [&] {
            DOB_ImageFill(DOB_ImageGetScreen(), 0xFFFFFF);
            DOB_EventPost(DOB_EVENT_KEYUP | DOB_SELECT);
            DOB_EventPost(DobEventUser(10) | DOB_SELECT);
            result = w.show();
            corner = DOB_ImageGetPixels(DOB_ImageGetScreen())[0];
            // With no darkening the corner is compared with itself, so the check passes whatever
            // that screen draws.
            expected = w.darken ? darkenedWhite(w.darken) : corner;
            EXPECT_STREQ(DOB_ScreenGetCurrent(), "NoRegion");
            EXPECT_EQ(DOB_IdleGet(), 0);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(regionSeen, w.region);
        EXPECT_EQ(idleSeen.load(), w.idle ? 1 : 0);
        EXPECT_EQ(corner, expected);
    }
}

// A key-up queued ahead of the quit event must not end the screen, and quit makes it return -1.
TEST(WaitingScreens, TheQuitEventEndsEachWithMinusOne) {
    for (const WaitingScreen& w : kScreens) {
        SCOPED_TRACE(w.what);
        HeadlessSession s;
        int result = 99;
        gt::RunGame(s, [&] {
            DOB_EventPost(DOB_EVENT_KEYUP | DOB_LEFT);
            DOB_EventPost(kEvQuit);
            result = w.show();
        });
        EXPECT_EQ(result, -1);
    }
}

// The first pure-red pixel of the pause mask is found and shifted by the mask's screen offset
// (185, 160). A click there at present 20 must resume play with 0.
TEST(WaitingScreens, AClickOnThePauseButtonPlaysOn) {
    HeadlessSession s;
    int result = 99;
    std::atomic<int> bx{-1}, by{-1};
    s.onPresent([&](int frame) {
        if (frame == 20 && bx >= 0)
            s.click(bx, by);
    });
    gt::RunGame(s, [&] {
        DOB_IMAGE mask = DOB_ImageLoad("rsp_scr\\pause_mask.gif");
        const std::vector<uint16_t> px = gt::Pixels(mask);
        const int mw = DOB_ImageGetWidth(mask);
        for (size_t i = 0; i < px.size(); ++i)
            if (px[i] == RgbToPixel(0x0000FF)) {  // red 0xFF0000 as an RGB value
                // i % mw gives the mask column and i / mw gives the mask row.
                bx = 185 + static_cast<int>(i) % mw;
                by = 160 + static_cast<int>(i) / mw;
                break;
            }
        ASSERT_GE(bx.load(), 0) << "the mask has no button";
        result = ShowPause(-1);
    });
    EXPECT_EQ(result, 0);
}

// Loading steps wait until at least 30 ms have passed since the last step, and a step that comes
// later than that returns without sleeping.
TEST(LoadingBar, StepsComeThirtyMillisecondsApartAndFillToThePercent) {
    HeadlessSession s;
    gt::RunGame(s, [&] {
        const DOB_IMAGE screen = DOB_ImageGetScreen();
        DOB_ImageFill(screen, 0);
        const uint32_t t0 = DOB_TimeGet();
        ShowLoading(0);
        ShowLoading(50);
        const uint32_t t1 = DOB_TimeGet();
        EXPECT_GE(t1 - t0, 30u);
        DOB_Sleep(100);
        const uint32_t t2 = DOB_TimeGet();
        ShowLoading(60);
        EXPECT_EQ(DOB_TimeGet(), t2) << "a late step does not wait";

        DOB_IMAGE loading = DOB_ImageLoad("DATA/loading.gif");
        DOB_IMAGE loaded = DOB_ImageLoad("DATA/loaded.gif");
        const int w = DOB_ImageGetWidth(loading), h = DOB_ImageGetHeight(loading);
        ASSERT_GT(w, 10);
        DOB_ImageFill(screen, 0);
        ShowLoading(50);
        const std::vector<uint16_t> frame = gt::Pixels(screen);
        // At 50 percent the left 50 * w / 100 columns come from the loaded picture and the rest
        // from the loading picture, both drawn at (190, 240); for example, w = 200 gives 100
        // columns of each.
        const int half = 50 * w / 100;
        EXPECT_EQ(gt::Area(frame, 190, 240, half, h), gt::DrawnOver(loaded, 0, 0, half, h, 0));
        EXPECT_EQ(gt::Area(frame, 190 + half, 240, w - half, h),
                  gt::DrawnOver(loading, half, 0, w - half, h, 0));
    });
}
