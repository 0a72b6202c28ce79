#pragma once
// The sound and music devices of the machine over one audio output: our
// mixer for the sounds, our sequencer and FluidSynth for the tunes.

#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_output.h"

namespace quillo {

struct MusicOptions {
    // The SoundFont asked for (--soundfont, QUILLO_SOUNDFONT); empty: look
    // for one.
    std::string soundFont;
    // False: no music device (sounds only).
    bool enabled = true;
};

// Both devices; the output must outlive them.
AudioDevices MakeMixerDevices(AudioOutput& output, const MusicOptions& music);

}  // namespace quillo
