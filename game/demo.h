#pragma once
// The demo: the automatic player plays the crab through a whole game, level
// by level, and tells the window which key to press on the screens between
// the levels (the menu, the level's end, the game's end, the high scores).

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>

#include "game/game_run.h"

namespace quillo {

class Pilot;

class DemoPlayer : public CrabPilot, public PlayObserver {
  public:
    // Writes one line per level won to `out`; passes what it sees on to
    // `next` (may be null).
    DemoPlayer(std::FILE* out, PlayObserver* next);
    ~DemoPlayer() override;

    // Game thread.
    int input(GameSession& game, int keys) override;
    void screen(const char* name, bool entered) override;
    void levelLoaded(int level) override;
    void frame(GameSession& game) override;
    void result(int result, int total) override;

    // Window thread, once per frame shown: the virtual key to press now, 0
    // for none, -1 when the game is over and the window should close.
    int keyToPress();

    bool won() const { return won_; }
    // Why the game was not won (empty while nothing went wrong).
    std::string failure() const;

  private:
    enum Screen { kNone, kMenu, kPlay, kScores, kOther };

    std::FILE* out_;
    PlayObserver* next_;
    std::unique_ptr<Pilot> pilot_;

    // Game thread only.
    int level_ = 0;
    int points_ = 0, target_ = 0;
    uint32_t timeLeft_ = 0;
    std::string failure_;

    std::atomic<int> screen_{kNone};
    std::atomic<bool> over_{false};
    std::atomic<bool> won_{false};
    std::atomic<bool> lost_{false};
    std::atomic<bool> scoresDone_{false};

    // Window thread only.
    int frames_ = 0;
    size_t typed_ = 0;
};

}  // namespace quillo
