/*
 * Writes one text line for each observed event to out_, then forwards the same event unchanged to
 * the next observer, if any. Only result flushes the stream, so earlier lines may stay buffered
 * until the run ends.
 */
#include "game/frame_pace.h"

#include <chrono>

#include "game/crab.h"

namespace quillo {

void FramePaceLog::screen(const char* name, bool entered) {
    std::fprintf(out_, "screen %s %d\n", name, entered ? 1 : 0);
    if (next_)
        next_->screen(name, entered);
}

void FramePaceLog::levelLoaded(int level) {
    std::fprintf(out_, "level %d\n", level);
    if (next_)
        next_->levelLoaded(level);
}

void FramePaceLog::frame(GameSession& game) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const long long us = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    // The period is 0 when no crab exists, the same value a crab's still frame gives.
    std::fprintf(out_, "frame %lld %d\n", us, game.crab ? game.crab->currentEntry().period : 0);
    if (next_)
        next_->frame(game);
}

void FramePaceLog::result(int result, int total) {
    std::fprintf(out_, "result %d %d\n", result, total);
    std::fflush(out_);
    if (next_)
        next_->result(result, total);
}

}  // namespace quillo
