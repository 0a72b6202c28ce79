/*
 * Blinks a button three times, each lit and plain look shown for 100 ms with the screen updated,
 * so one press takes about 600 ms.
 */
#include "game/modal/blink.h"

#include "engine/lifecycle.h"

namespace quillo {

void BlinkButton(const std::function<void(bool lit)>& show) {
    constexpr int kBlinks = 3;
    constexpr int kShownMs = 100;
    for (int i = 0; i < kBlinks; ++i) {
        show(true);
        DOB_ScreenUpdate();
        DOB_Sleep(kShownMs);
        show(false);
        DOB_ScreenUpdate();
        DOB_Sleep(kShownMs);
    }
}

}  // namespace quillo
