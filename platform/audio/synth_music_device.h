#pragma once
// The music device over our sequencer and FluidSynth, in the mixer of the
// sound device.

#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/fluid_synth_host.h"
#include "platform/audio/mixer_sound.h"
#include "platform/audio/sequencer.h"

namespace quillo {

class SynthMusicDevice final : public MusicDevice {
  public:
    SynthMusicDevice(std::shared_ptr<AudioRig> rig, std::string soundFont);

    // False (with one line on stderr) when no SoundFont is found.
    bool start(SoundDevice& sound) override;
    std::unique_ptr<MusicSegment> loadSegment(const uint8_t* data, size_t size) override;
    bool setMasterVolume(int hundredthsDb) override;
    bool play(MusicSegment& segment, uint32_t flags) override;
    bool stop(MusicSegment& segment, uint32_t flags) override;

  private:
    std::shared_ptr<AudioRig> rig_;
    std::string asked_;
    Sequencer* sequencer_ = nullptr;  // kept by the rig
    float gain_ = 1.0f;
};

}  // namespace quillo
