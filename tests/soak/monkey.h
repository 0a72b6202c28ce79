#pragma once
// The soak's player: from one seed, random keys, clicks, pointer moves, focus
// losses, minimising and Alt+Enter, leaning towards what the screen on show
// answers to (menu choices, the dialog's buttons, help pages, name entry,
// walking and jumping in play) so that a few minutes reach every screen.
//
// The monkey acts only once per frame shown (window thread), so the same
// seed gives the same input; while it is away (focus lost, minimised) no
// frame comes, and it comes back after a number of idle turns chosen when it
// left.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/game_run.h"
#include "shell/harness.h"

namespace quillo {
class Pilot;
}

namespace soak {

// What the game thread tells of its screens, and the crab's player: in one
// level of two the automatic player walks the crab (so levels are won and
// scores entered) while the monkey's keys still pause, leave and hide.
class PlayWatch : public quillo::PlayObserver, public quillo::CrabPilot {
  public:
    explicit PlayWatch(uint32_t seed);
    ~PlayWatch() override;

    // Game thread.
    void screen(const char* name, bool entered) override;
    void levelLoaded(int level) override;
    void frame(quillo::GameSession&) override {}
    void result(int, int) override {}
    int input(quillo::GameSession& game, int keys) override;

    // Any thread: the screen of the game run on show ("" outside the run's
    // screens), and every screen shown so far.
    std::string current() const;
    std::set<std::string> seen() const;
    // Whether the automatic player walks the crab in this level.
    bool assisted() const { return assisted_; }

  private:
    mutable std::mutex m_;
    std::string current_;
    std::set<std::string> seen_;
    std::mt19937 rng_;
    std::atomic<bool> assisted_{false};
    std::unique_ptr<quillo::Pilot> pilot_;  // game thread only
};

class Monkey {
  public:
    Monkey(uint32_t seed, quillo::HeadlessSession& session, const PlayWatch& watch);

    // Window thread, once per frame shown.
    void frame();
    // Window thread, when it has nothing to do: counts down an away time;
    // true while the monkey is away (no frame is to be expected).
    bool idle();
    bool away() const { return awayTurns_ > 0; }

    // A key and a click that any waiting screen takes as the player's return.
    void nudge();

    // The last actions, oldest first (for a failure's report).
    std::string recent() const;
    // Responsive screens seen at frames (menu, dialog, scores, help...).
    const std::set<std::string>& regions() const { return regions_; }
    uint64_t actions() const { return actions_; }

  private:
    enum class Away { None, Focus, Minimised };
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
    bool chance(uint32_t oneIn) { return below(oneIn) == 0; }
    void note(const std::string& what);

    void press(int vkey);
    void click(int x, int y);
    void holdArrow(int vkey, int frames);
    void releaseDueKeys();
    bool windowEvent();
    void onMenu();
    void onDialog();
    void onScores();
    void onHelp();
    void onPlay();
    void onWaitingScreen();
    void anyKey();

    quillo::HeadlessSession& s_;
    const PlayWatch& watch_;
    std::mt19937 rng_;
    uint64_t frame_ = 0;
    uint64_t actions_ = 0;
    struct Held {
        int vkey;
        uint64_t until;
    };
    std::vector<Held> held_;
    Away awayKind_ = Away::None;
    int awayTurns_ = 0;
    std::set<std::string> regions_;
    mutable std::mutex logM_;
    std::deque<std::string> log_;
};

}  // namespace soak
