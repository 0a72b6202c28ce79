#pragma once
// What every full-screen picture of the game shares: the wait for a key or a
// click, and the pacing of transitions by the game clock.

#include <cstdint>

#include "gfx/image.h"

namespace quillo {

// Moves the whole 640 x 480 frame of `image` toward black by factor/256.
// Does nothing to an image of another size.
void DarkenFrame(DOB_IMAGE image, int factor);

// Takes events until the quit event (-1) or any key-down event, a click on a
// region that sends a key included (0). Every other event is dropped.
int WaitKeyOrQuit();

// Paces a run of steps: each wait() returns no sooner than `periodMs` after
// the previous one returned (by the game clock).
class StepPacer {
  public:
    explicit StepPacer(uint32_t periodMs);
    void wait();

  private:
    uint32_t period_;
    uint32_t last_;
};

}  // namespace quillo
