/*
 * Puts the catch picture in its own screen region over the darkened screen image and waits for
 * input. It then goes back to no region, frees the picture and returns what the wait gave.
 */
#include "game/catch_screen.h"

#include "engine/lifecycle.h"
#include "game/screen_wait.h"
#include "gfx/image_load.h"
#include "gfx/screens.h"

namespace quillo {

int ShowCatchScreen(DOB_IMAGE image) {
    constexpr int kX = 180, kY = 105;
    DOB_IdleSet();
    DOB_ScreenPlaceMask("Catched_Scr", kX, kY);
    DOB_ScreenSelect("Catched_Scr", 1);
    const DOB_IMAGE pic = DOB_ImageLoad("DATA/catch.gif");
    DarkenFrame(image, 170);
    DOB_ImageDraw(image, kX, kY, pic);
    DOB_ScreenUpdate();
    const int result = WaitKeyOrQuit();
    DOB_ScreenSelect("NoRegion", 1);
    if (pic > 0)
        DOB_ImageDelete(pic);
    DOB_IdleClear();
    return result;
}

}  // namespace quillo
