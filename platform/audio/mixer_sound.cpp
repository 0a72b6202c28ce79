/*
 * Plays the game's 16-bit sounds on the Mixer. createSound resamples them from kSoundRate to the
 * mixer's rate into a slot; each MixerSound drives its slot, keeping positions in source samples
 * and converting them to frames, and tracks a play by its serial until endedSerial reports it.
 * AudioRig owns the mixer, made only by a successful start, and the music synth and sequencer.
 */
#include "platform/audio/mixer_sound.h"

#include <cmath>
#include <utility>

#include "platform/audio/fluid_synth_host.h"
#include "platform/audio/resampler.h"
#include "platform/audio/sequencer.h"

namespace quillo {
namespace {

class MixerSound final : public SoundBuffer {
  public:
    MixerSound(Mixer& mixer, int slot, uint32_t samples)
        : mixer_(mixer), slot_(slot), samples_(samples) {}
    ~MixerSound() override { mixer_.detach(slot_); }
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;

    // A sound already playing is not restarted; a stored position is used once and then reset to
    // 0.
    bool play(int) override {
        if (playing())
            return true;
        uint32_t from = position_;
        position_ = 0;
        if (from >= samples_)
            return true;  // at the end: the play ends at once
        mixer_.play(slot_, ++serial_, toFrame(from));
        playing_ = true;
        return true;
    }
    bool stop() override {
        playing_ = false;
        position_ = 0;
        mixer_.stop(slot_);
        return true;
    }
    bool playing() const override {
        // sync brings a virtual output up to now first; a matching ended serial means this play
        // ran to its end.
        mixer_.sync();
        if (playing_ && mixer_.endedSerial(slot_) == serial_) {
            playing_ = false;  // played to its end: the next play starts over
            position_ = 0;
        }
        return playing_;
    }
    bool setVolume(int hundredthsDb) override {
        mixer_.setGain(slot_, GainOfHundredthsDb(hundredthsDb));
        return true;
    }
    bool setPositionBytes(uint32_t byte) override {
        // Two bytes a sample: byte 1000 is sample 500. A stopped sound keeps it for its next play.
        uint32_t sample = byte / 2;
        if (playing())
            mixer_.seek(slot_, toFrame(sample));
        else
            position_ = sample;
        return true;
    }
    uint32_t sizeBytes() const override { return samples_ * 2; }
    int bitsPerSample() const override { return 16; }

  private:
    uint32_t toFrame(uint32_t sample) const {
        return OutFrameOf(sample, kSoundRate, mixer_.rate());
    }

    Mixer& mixer_;
    const int slot_;
    const uint32_t samples_;
    uint32_t serial_ = 0;
    mutable bool playing_ = false;
    mutable uint32_t position_ = 0;
};

}  // namespace

AudioRig::AudioRig(AudioOutput& output) : output_(output) {}

AudioRig::~AudioRig() {
    stop();
    if (mixer_)
        mixer_->setMusic(nullptr);
}

Sequencer& AudioRig::adoptMusic(std::unique_ptr<FluidSynthHost> synth,
                                std::unique_ptr<Sequencer> sequencer) {
    synth_ = std::move(synth);
    sequencer_ = std::move(sequencer);
    mixer_->setMusic(sequencer_.get());
    return *sequencer_;
}

bool AudioRig::start() {
    if (running_)
        return true;
    mixer_ = std::make_unique<Mixer>(output_);
    // A failed start drops the mixer, so createSound then returns nullptr.
    running_ = output_.start(*mixer_);
    if (!running_)
        mixer_.reset();
    return running_;
}

void AudioRig::stop() {
    if (running_) {
        output_.stop();
        // The audio thread no longer renders once the output stops, so later commands apply at
        // once on the game thread.
        mixer_->setOffline();
    }
    running_ = false;
}

float GainOfHundredthsDb(int hundredthsDb) {
    if (hundredthsDb <= -10000)
        return 0.0f;
    // Hundredths of a decibel to amplitude: -600 gives 10^-0.3, about 0.5; -10000 and below mean
    // silence.
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

std::unique_ptr<SoundBuffer> MixerSoundDevice::createSound(std::vector<int16_t> samples, uint32_t) {
    Mixer* mixer = rig_->mixer();
    if (!mixer || samples.empty() || samples.size() > 0x7FFFFFFFu)
        return nullptr;
    auto count = static_cast<uint32_t>(samples.size());
    int slot = mixer->attach(ResampleSound(samples, kSoundRate, mixer->rate()));
    if (slot < 0)
        return nullptr;
    return std::make_unique<MixerSound>(*mixer, slot, count);
}

}  // namespace quillo
