#pragma once
// The game's one pseudo-random generator. Every random choice of the game
// (the crab's scuttle sound, scattered decorations, the hunter of the caught
// sequence) draws from it, so a run repeats exactly once its seed is fixed.
//
// It is seeded once per application run from the calendar time in seconds;
// tests, the headless harness and the --seed option fix the seed instead.

#include <cstdint>
#include <optional>

namespace quillo {

class GameRandom {
  public:
    // The largest value Next returns.
    static constexpr int kMax = 0x7FFF;

    void Seed(uint32_t seed) { state_ = seed; }
    // The next value, 0..kMax.
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & kMax);
    }

  private:
    uint32_t state_ = 1;
};

// The process's generator.
GameRandom& GameRng();
// The next value of the process's generator, 0..GameRandom::kMax.
int GameRandomNext();

// Seeds the generator for a new application run: with the fixed seed when one
// is set, else with the calendar time in seconds.
void GameRandomSeedForRun();
// Fixes the seed every later GameRandomSeedForRun uses (nullopt: back to the
// calendar time), and seeds the generator with it at once.
void GameRandomFixSeed(std::optional<uint32_t> seed);

}  // namespace quillo
