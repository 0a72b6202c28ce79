/*
 * Counts frames shown and game time since construction. Once either limit above zero is reached,
 * it sends one Close to the window, as its close box would.
 */
#include "shell/run_limits.h"

namespace quillo {

RunLimit::RunLimit(WindowCore& core, Clock& clock, long frames, long seconds)
    : core_(core), clock_(clock), frames_(frames), seconds_(seconds), start_(clock.nowMs()) {}

void RunLimit::presented() {
    ++shown_;
    uint32_t elapsed = clock_.nowMs() - start_;
    bool done = (frames_ > 0 && shown_ >= frames_) ||
                (seconds_ > 0 && elapsed >= static_cast<uint64_t>(seconds_) * 1000);
    if (done && !closing_) {
        closing_ = true;
        core_.inject({Msg::Close, 0, 0});
    }
}

}  // namespace quillo
