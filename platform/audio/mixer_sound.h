#pragma once
// The sound device over our mixer: each sound keeps its samples at the
// output's rate in a mixer slot, and knows on the game thread where it
// stands (playing, or stopped at a position) without asking the audio thread
// more than whether its last play has ended.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/mixer.h"

namespace quillo {

class FluidSynthHost;
class Sequencer;

// One output, the mixer over it and the music under the sounds, shared by
// the sound and music devices; the output stops before any of them goes.
class AudioRig {
  public:
    explicit AudioRig(AudioOutput& output);
    ~AudioRig();
    AudioRig(const AudioRig&) = delete;
    AudioRig& operator=(const AudioRig&) = delete;
    bool start();
    void stop();
    Mixer* mixer() { return mixer_.get(); }
    AudioOutput& output() { return output_; }
    // The music plays in the mixer from now on.
    Sequencer& adoptMusic(std::unique_ptr<FluidSynthHost> synth,
                          std::unique_ptr<Sequencer> sequencer);

  private:
    AudioOutput& output_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<FluidSynthHost> synth_;
    std::unique_ptr<Sequencer> sequencer_;
    bool running_ = false;
};

class MixerSoundDevice final : public SoundDevice {
  public:
    explicit MixerSoundDevice(std::shared_ptr<AudioRig> rig) : rig_(std::move(rig)) {}
    bool start() override { return rig_->start(); }
    std::unique_ptr<SoundBuffer> createSound(std::vector<int16_t> samples, uint32_t flags) override;
    void release() override { rig_->stop(); }

  private:
    std::shared_ptr<AudioRig> rig_;
};

// Gain of a volume in hundredths of a decibel (-10000 and below: silence).
float GainOfHundredthsDb(int hundredthsDb);

}  // namespace quillo
