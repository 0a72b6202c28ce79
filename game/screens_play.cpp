/*
 * Draws the loading bar, and the pause and game-over pictures through one shared wait. The bar
 * keeps its pictures and the time its next step is due in one static, which resetBar empties.
 */
#include "game/screens_play.h"

#include <cstdint>

#include "audio/audio.h"
#include "engine/lifecycle.h"
#include "game/screen_wait.h"
#include "gfx/image_load.h"
#include "gfx/screens.h"

namespace quillo {

namespace {

constexpr uint32_t kLoadingStepMs = 30;
constexpr int kBarX = 190;
constexpr int kBarY = 240;

// The loading bar's pictures and pacing, kept from one level load to the
// next and forgotten when the engine starts again (its images are gone then).
struct LoadingBar {
    DOB_IMAGE loading = 0;
    DOB_IMAGE loaded = 0;
    int width = 0;
    int height = 0;
    uint32_t nextStep = 0;
};

LoadingBar& sharedBar() {
    static LoadingBar bar;
    return bar;
}

void resetBar() {
    sharedBar() = LoadingBar{};
}

constexpr Subsystem kLoadingBar{TeardownStep::None, nullptr, &resetBar};

struct PictureScreen {
    const char* picture;
    int x, y;
    const char* screen;
    bool update;
};

int showPictureAndWait(const PictureScreen& s, int tune) {
    DarkenFrame(DOB_ImageGetScreen(), 100);
    const DOB_IMAGE pic = DOB_ImageLoad(s.picture);
    DOB_ImageDraw(DOB_ImageGetScreen(), s.x, s.y, pic);
    if (s.update)
        DOB_ScreenUpdate();
    DOB_MusicPlay(tune);
    // The picture's click regions are placed at its corner for the wait and switched off with
    // NoRegion after it.
    DOB_ScreenPlaceMask(s.screen, s.x, s.y);
    DOB_ScreenSelect(s.screen, 1);
    const int result = WaitKeyOrQuit();
    DOB_ScreenSelect("NoRegion", 1);
    DOB_MusicStop(tune);
    if (pic > 0)
        DOB_ImageDelete(pic);
    return result;
}

}  // namespace

int ShowLoading(int percent) {
    SubsystemStarted(kLoadingBar);
    LoadingBar& bar = sharedBar();
    const uint32_t now = DOB_TimeGet();
    // The signed difference means no sleep once the step is due: next 1030 and now 1010 sleeps 20
    // ms, now 1040 sleeps none.
    if (static_cast<int32_t>(bar.nextStep - now) > 0)
        DOB_Sleep(static_cast<int>(bar.nextStep - now));
    bar.nextStep = DOB_TimeGet() + kLoadingStepMs;
    // A non-positive handle counts as not loaded, so both pictures load on the first call after a
    // reset.
    if (bar.loading <= 0) {
        bar.loading = DOB_ImageLoad("DATA/loading.gif");
        bar.loaded = DOB_ImageLoad("DATA/loaded.gif");
        bar.width = DOB_ImageGetWidth(bar.loading);
        bar.height = DOB_ImageGetHeight(bar.loading);
    }
    const DOB_IMAGE screen = DOB_ImageGetScreen();
    DOB_ImageDraw(screen, kBarX, kBarY, bar.loading);
    // The full picture covers the empty one up to the percent: 50 of a 260-pixel bar shows 130
    // pixels; 0 draws nothing.
    const int shown = percent * bar.width / 100;
    if (shown > 0)
        DOB_ImageDrawPart(screen, kBarX, kBarY, bar.loaded, 0, 0, shown, bar.height);
    DOB_ScreenUpdate();
    return 0;
}

int ShowPause(int pauseTune) {
    return showPictureAndWait({"DATA/pause.gif", 185, 160, "Pause_Scr", true}, pauseTune);
}

int ShowGameOver(int gameOverTune) {
    return showPictureAndWait({"DATA/game_over.gif", 190, 140, "GameOver_Scr", false},
                              gameOverTune);
}

}  // namespace quillo
