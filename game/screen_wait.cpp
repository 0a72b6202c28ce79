/*
 * Small waiting helpers shared by the full-screen pictures: a darkening blend, a blocking event
 * loop and a fixed-period pacer.
 */
#include "game/screen_wait.h"

#include "engine/events.h"
#include "engine/lifecycle.h"
#include "gfx/transform.h"

namespace quillo {

void DarkenFrame(DOB_IMAGE image, int factor) {
    if (DOB_ImageGetWidth(image) != 640 || DOB_ImageGetHeight(image) != 480)
        return;
    DOB_ImageBlendRect(DOB_ImageGetPixels(image), 0, 0, 640, 480, DOB_ImageGetPitch(image) / 2,
                       factor, 0);
}

int WaitKeyOrQuit() {
    for (;;) {
        const int32_t e = DOB_EventGet();
        if (e == kEvQuit)
            return -1;
        if (e & DOB_EVENT_KEYDOWN)
            return 0;
    }
}

StepPacer::StepPacer(uint32_t periodMs) : period_(periodMs), last_(DOB_TimeGet()) {}

void StepPacer::wait() {
    // Unsigned subtraction keeps the elapsed time right when the clock wraps.
    const uint32_t passed = DOB_TimeGet() - last_;
    if (passed < period_)
        DOB_Sleep(static_cast<int>(period_ - passed));
    // The period is counted from when wait returns, not from when it was due.
    last_ = DOB_TimeGet();
}

}  // namespace quillo
