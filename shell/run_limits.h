#pragma once
// The end of a run that has no player: after a number of frames shown, or a
// number of seconds of game time, the window closes as if its close box had
// been clicked.

#include <cstdint>

#include "platform/clock.h"
#include "shell/window_core.h"

namespace quillo {

// Call presented() after every frame shown (from the window's onPresented,
// beside the other per-frame hooks). 0 leaves that limit off.
class RunLimit {
  public:
    RunLimit(WindowCore& core, Clock& clock, long frames, long seconds);
    void presented();
    long shown() const { return shown_; }

  private:
    WindowCore& core_;
    Clock& clock_;
    long frames_;
    long seconds_;
    uint32_t start_;
    long shown_ = 0;
    bool closing_ = false;
};

}  // namespace quillo
