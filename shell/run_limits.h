#pragma once
// The end of a run that has no player: after a number of frames shown, or a
// number of seconds of game time, the window closes as if its close box had
// been clicked.

#include "platform/clock.h"
#include "shell/window_core.h"

namespace quillo {

// 0 leaves that limit off. Keeps whatever onPresented hook the core has and
// calls it first.
void LimitRun(WindowCore& core, Clock& clock, long frames, long seconds);

}  // namespace quillo
