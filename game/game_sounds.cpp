/*
 * Loads the nine play sounds from the kSounds table into GameSounds handles, indexed in GameSound
 * order, then sets each volume in a second pass. Freeing deletes every handle and sets it back to
 * -1, the value a fresh GameSounds holds.
 */
#include "game/game_sounds.h"

#include "audio/audio.h"

namespace quillo {

namespace {

struct SoundInfo {
    const char* file;
    int volume;
};

// Order must match the GameSound enum; the number is the volume.
constexpr SoundInfo kSounds[kSoundCount] = {
    {"DATA/SOUNDS/appear.ogg", 255}, {"DATA/SOUNDS/chest.ogg", 255},
    {"DATA/SOUNDS/coin.ogg", 255},   {"DATA/SOUNDS/cry.ogg", 255},
    {"DATA/SOUNDS/eat.ogg", 235},    {"DATA/SOUNDS/hole.ogg", 255},
    {"DATA/SOUNDS/jump.ogg", 255},   {"DATA/SOUNDS/prep.ogg", 150},
    {"DATA/SOUNDS/danger.ogg", 255},
};

}  // namespace

int GameSoundsLoad(GameSounds& sounds) {
    for (int i = 0; i < kSoundCount; ++i)
        sounds.handles[static_cast<std::size_t>(i)] = DOB_SoundLoad(kSounds[i].file);
    for (int i = 0; i < kSoundCount; ++i)
        DOB_SoundSetVolume(sounds.handles[static_cast<std::size_t>(i)], kSounds[i].volume);
    return 0;
}

int GameSoundsFree(GameSounds& sounds) {
    for (int& h : sounds.handles) {
        DOB_SoundDelete(h);
        h = -1;
    }
    return 0;
}

}  // namespace quillo
