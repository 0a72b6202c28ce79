#pragma once
// Sound effects and tunes behind integer handles. Each kind has its own
// handle table; every call runs under the audio lock. When the sound device
// could not start, every call is a harmless no-op and the game is silent;
// when only the music device failed, sounds work and tunes are silent.

#include <cstdint>

namespace quillo {

// Play flags of a sound entry: a sound plays once, not looped.
constexpr int kSoundPlayOnce = 0;
// Buffer flags every sound is created with.
constexpr uint32_t kSoundBufferFlags = 0x81A0;
// Tunes repeat without end.
constexpr uint32_t kTuneRepeatForever = 0xFFFFFFFFu;
// Tunes start and stop at the next beat.
constexpr uint32_t kTuneBeatBoundary = 0x1000;

// The two volume scales, v in 0..255 (only the low 8 bits count), in
// hundredths of a decibel.
int SoundVolumeScale(int v);  // 255 -> 0, 0 -> -10000
int TuneVolumeScale(int v);   // 255 -> +1000, 0 -> -5000

// The player's volume in percent (0 silent .. 100 as the game sets it) as a
// level in hundredths of a decibel: 0 for 100, -10000 (silent) for 0.
int PlayerLevel(int percent);
// A volume the game sets, lowered by the player's level and kept within
// [silent, loudest].
int WithPlayerLevel(int hundredthsDb, int level, int silent, int loudest);

// The handle of the tune last started, -1 when none.
int AudioCurrentTune();

}  // namespace quillo

int DOB_AudioInit();
int DOB_AudioShutdown();

int DOB_SoundLoad(const char* name);
int DOB_SoundDelete(int h);
int DOB_SoundPlay(int h);
int DOB_SoundStop(int h);
int DOB_SoundIsPlaying(int h);
int DOB_SoundSetVolume(int h, int v);
int DOB_SoundSetPosition(int h, int position);

int DOB_MusicLoad(const char* name);
int DOB_MusicDelete(int h);
int DOB_MusicPlay(int h);
int DOB_MusicStop(int h);
int DOB_MusicSetVolume(int h, int v);
