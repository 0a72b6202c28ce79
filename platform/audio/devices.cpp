/*
 * Builds the sound device, and the music device only when music is enabled, over one new AudioRig
 * on the given output.
 */
#include "platform/audio/devices.h"

#include <memory>

#include "platform/audio/mixer_sound.h"
#include "platform/audio/synth_music_device.h"

namespace quillo {

AudioDevices MakeMixerDevices(AudioOutput& output, const MusicOptions& music) {
    auto rig = std::make_shared<AudioRig>(output);
    AudioDevices d;
    d.sound = std::make_unique<MixerSoundDevice>(rig);
    if (music.enabled)
        d.music = std::make_unique<SynthMusicDevice>(rig, music.soundFont);
    return d;
}

}  // namespace quillo
