#pragma once
// The pace of play as it really runs, for measuring it (tools/measure_play.py):
// one line per frame of play with the steady clock in microseconds when the
// frame's logic has run and the period its drawing waits for, and a line for
// every screen entered or left, so that waits on other screens are not taken
// for late frames.
//
//   frame 1234567 30        (period 0: the crab's still frame, a 60 ms sleep)
//   screen pause 1
//
// Everything it sees is passed on to the next observer unchanged.

#include <cstdio>

#include "game/game_run.h"

namespace quillo {

class FramePaceLog final : public PlayObserver {
  public:
    FramePaceLog(std::FILE* out, PlayObserver* next) : out_(out), next_(next) {}

    void screen(const char* name, bool entered) override;
    void levelLoaded(int level) override;
    void frame(GameSession& game) override;
    void result(int result, int total) override;

  private:
    std::FILE* out_;
    PlayObserver* next_;
};

}  // namespace quillo
