#pragma once
// The nine sounds of play, loaded at every level load and freed when the
// level ends. The crab and the gauges play them through one shared table.

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillo {

enum GameSound {
    kSoundAppear,
    kSoundChest,
    kSoundCoin,
    kSoundCry,
    kSoundEat,
    kSoundHole,
    kSoundJump,
    kSoundPrep,
    kSoundDanger,
    kSoundCount
};

struct GameSounds {
    // Sound handles by GameSound; -1 when not loaded.
    std::array<int, kSoundCount> handles{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    // When the crab's scuttle sound next restarts at a random place.
    uint32_t scuttleRestart = 0;

    int operator[](GameSound s) const { return handles[static_cast<std::size_t>(s)]; }
};

// Loads the nine sounds in table order, then gives each its volume.
int GameSoundsLoad(GameSounds& sounds);
// Frees the nine sounds; every handle is -1 afterwards.
int GameSoundsFree(GameSounds& sounds);

}  // namespace quillo
