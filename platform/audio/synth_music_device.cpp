/*
 * Puts the sequencer behind the music-device interface: start finds a SoundFont and hands a new
 * synthesiser and sequencer to the rig, loadSegment turns MIDI data into a TuneSegment, and play
 * and stop pass its tune to the sequencer.
 */
#include "platform/audio/synth_music_device.h"

#include <cstdio>
#include <utility>

namespace quillo {
namespace {

class TuneSegment final : public MusicSegment {
  public:
    TuneSegment(Sequencer& seq, std::shared_ptr<const Tune> tune)
        : seq_(seq), tune_(std::move(tune)) {}
    // Hands the tune to forget, which keeps it alive until the audio thread has let go of it.
    ~TuneSegment() override { seq_.forget(std::move(tune_)); }
    TuneSegment(const TuneSegment&) = delete;
    TuneSegment& operator=(const TuneSegment&) = delete;

    // Takes effect at the next play.
    bool setRepeats(uint32_t count) override {
        repeats = count;
        return true;
    }
    const std::shared_ptr<const Tune>& tune() const { return tune_; }
    uint32_t repeats = 0;

  private:
    Sequencer& seq_;
    std::shared_ptr<const Tune> tune_;
};

}  // namespace

SynthMusicDevice::SynthMusicDevice(std::shared_ptr<AudioRig> rig, std::string soundFont)
    : rig_(std::move(rig)), asked_(std::move(soundFont)) {}

bool SynthMusicDevice::start(SoundDevice&) {
    Mixer* mixer = rig_->mixer();
    if (!mixer)
        return false;
    std::string looked;
    std::string font = FindSoundFont(asked_, &looked);
    if (font.empty()) {
        std::fprintf(stderr, "quillo: no SoundFont found (looked for %s); tunes are silent\n",
                     looked.c_str());
        return false;
    }
    auto synth = std::make_unique<FluidSynthHost>(mixer->rate(), font);
    auto sequencer = std::make_unique<Sequencer>(rig_->output(), *synth);
    // The rig owns both from here; only a pointer is kept.
    sequencer_ = &rig_->adoptMusic(std::move(synth), std::move(sequencer));
    return true;
}

std::unique_ptr<MusicSegment> SynthMusicDevice::loadSegment(const uint8_t* data, size_t size) {
    MidiFile file;
    // Null before a successful start or when the data is not a readable MIDI file.
    if (!sequencer_ || !ReadMidiFile(data, size, file))
        return nullptr;
    return std::make_unique<TuneSegment>(*sequencer_, LayOutTune(file, rig_->output().rate()));
}

bool SynthMusicDevice::setMasterVolume(int hundredthsDb) {
    // Only later plays use the new gain; the playing tune keeps the one it started with.
    gain_ = GainOfHundredthsDb(hundredthsDb);
    return true;
}

bool SynthMusicDevice::play(MusicSegment& segment, uint32_t) {
    // The segment must come from this device's loadSegment, and start must have succeeded.
    auto& s = static_cast<TuneSegment&>(segment);
    sequencer_->play(s.tune(), s.repeats, gain_);
    return true;
}

bool SynthMusicDevice::stop(MusicSegment& segment, uint32_t) {
    sequencer_->stop(static_cast<TuneSegment&>(segment).tune().get());
    return true;
}

}  // namespace quillo
