#include "game/demo.h"

#include <cstring>

#include "game/crab.h"
#include "game/gauges.h"
#include "game/pilot.h"
#include "platform/virtual_keys.h"

namespace quillo {

namespace {

// Frames shown between two keys, so every screen has come up before its key.
constexpr int kKeyEvery = 15;
// The name the demo leaves in the high-score table.
constexpr char kDemoName[] = "DEMO";

}  // namespace

DemoPlayer::DemoPlayer(std::FILE* out, PlayObserver* next) : out_(out), next_(next) {}

DemoPlayer::~DemoPlayer() = default;

int DemoPlayer::input(GameSession& game, int /*keys*/) {
    // A level's first frame of play: plan on its own shadow.
    if (!pilot_)
        pilot_ =
            std::make_unique<Pilot>(*game.scene, *game.store, *game.crab, game.level->crabFolder);
    return pilot_->Input(*game.crab, *game.store, *game.gauges);
}

void DemoPlayer::screen(const char* name, bool entered) {
    if (next_)
        next_->screen(name, entered);
    if (!entered) {
        if (over_ && std::strcmp(name, "high scores") == 0)
            scoresDone_ = true;
        screen_ = kNone;
        return;
    }
    const std::string s = name;
    if (s == "menu") {
        screen_ = kMenu;
    } else if (s == "play") {
        screen_ = kPlay;
    } else if (s == "high scores") {
        screen_ = kScores;
    } else {
        screen_ = kOther;
        if (s == "level complete") {
            std::fprintf(out_, "level %d: %d points, target %d, %u seconds left\n", level_, points_,
                         target_, timeLeft_ / 1000);
            std::fflush(out_);
        } else if (s == "game won") {
            won_ = true;
        } else if (s == "caught" || s == "game over") {
            failure_ = "level " + std::to_string(level_) +
                       " lost: " + (s == "caught" ? "the crab was caught" : "the time ran out") +
                       " with " + std::to_string(points_) + " of " + std::to_string(target_) +
                       " points";
            lost_ = true;
        }
    }
}

void DemoPlayer::levelLoaded(int level) {
    if (next_)
        next_->levelLoaded(level);
    level_ = level;
    pilot_.reset();
}

void DemoPlayer::frame(GameSession& game) {
    if (next_)
        next_->frame(game);
    points_ = game.gauges->Points();
    target_ = game.gauges->Target();
    timeLeft_ = game.gauges->TimeLeft();
}

void DemoPlayer::result(int result, int total) {
    if (next_)
        next_->result(result, total);
    over_ = true;
}

int DemoPlayer::keyToPress() {
    if (++frames_ % kKeyEvery != 0)
        return 0;
    // The game and its high scores are over: whatever comes up now, leave.
    if (scoresDone_)
        return -1;
    switch (screen_.load()) {
        case kMenu:
            // Start a game (once it is over, the run ends above).
            return over_ ? 0 : vk::Enter;
        case kScores:
            // Type the name, then leave the table with Esc (Enter could
            // reach the menu behind it and start another game).
            if (typed_ < std::strlen(kDemoName))
                return kDemoName[typed_++];
            if (typed_++ == std::strlen(kDemoName))
                return vk::Enter;
            return vk::Escape;
        case kOther:
            return vk::Enter;
        default:
            return 0;
    }
}

std::string DemoPlayer::failure() const {
    if (won_)
        return {};
    if (lost_)
        return failure_;
    return "the game ended at level " + std::to_string(level_) + " before it was won";
}

}  // namespace quillo
