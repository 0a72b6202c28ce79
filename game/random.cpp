/*
 * The process's one generator and an optional fixed seed live as function-local statics, so a
 * fixed seed outlasts every later per-run reseed.
 */
#include "game/random.h"

#include <ctime>

namespace quillo {

namespace {

std::optional<uint32_t>& fixedSeed() {
    static std::optional<uint32_t> seed;
    return seed;
}

}  // namespace

GameRandom& GameRng() {
    static GameRandom rng;
    return rng;
}

int GameRandomNext() {
    return GameRng().Next();
}

void GameRandomSeedForRun() {
    if (fixedSeed())
        GameRng().Seed(*fixedSeed());
    else
        GameRng().Seed(static_cast<uint32_t>(std::time(nullptr)));
}

void GameRandomFixSeed(std::optional<uint32_t> seed) {
    fixedSeed() = seed;
    // Clearing the seed leaves the generator's state as it is.
    if (seed)
        GameRng().Seed(*seed);
}

}  // namespace quillo
