#include "shell/run_limits.h"

#include <memory>

namespace quillo {

void LimitRun(WindowCore& core, Clock& clock, long frames, long seconds) {
    if (frames <= 0 && seconds <= 0)
        return;
    struct State {
        long shown = 0;
        uint32_t start = 0;
        bool closing = false;
    };
    auto st = std::make_shared<State>();
    st->start = clock.nowMs();
    auto before = core.onPresented;
    core.onPresented = [&core, &clock, frames, seconds, st, before] {
        if (before)
            before();
        ++st->shown;
        uint32_t elapsed = clock.nowMs() - st->start;
        bool done = (frames > 0 && st->shown >= frames) ||
                    (seconds > 0 && elapsed >= static_cast<uint64_t>(seconds) * 1000);
        if (done && !st->closing) {
            st->closing = true;
            core.inject({Msg::Close, 0, 0});
        }
    };
}

}  // namespace quillo
