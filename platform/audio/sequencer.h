#pragma once
// Our own sequencer: plays one tune at a time on the synthesiser, inside the
// mixer's render, with every event at its exact frame (the synthesiser
// renders in pieces between events). A tune repeats without a gap; tunes
// start and stop on the next beat of the performance: the playing tune's
// beats, or every half second while none plays. A tune asked for before the
// SoundFont is loaded starts on the first beat after it is.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/fluid_synth_host.h"
#include "platform/audio/midi_file.h"
#include "platform/audio/spsc_ring.h"

namespace quillo {

// A tune laid out in frames of the output.
struct Tune {
    struct Timed {
        uint64_t frame;
        MidiEvent event;
    };
    std::vector<Timed> events;
    std::vector<uint8_t> sysex;
    uint64_t length = 1;          // frames of one pass
    std::vector<uint64_t> beats;  // frames of its beats within one pass
};

// The tune of a MIDI file at `rate` frames a second.
std::shared_ptr<const Tune> LayOutTune(const MidiFile& file, int rate);

class Sequencer final : public AudioRenderer {
  public:
    Sequencer(AudioOutput& output, FluidSynthHost& synth);
    ~Sequencer() override;

    // Game thread. `passes` beyond the first: 0xFFFFFFFF for ever.
    void play(std::shared_ptr<const Tune> tune, uint32_t repeats, float gain);
    void stop(const Tune* tune);
    // The tune is going away: the sequencer lets go of it.
    void forget(std::shared_ptr<const Tune> tune);

    // Audio thread.
    void render(float* stereo, int frames) override;

  private:
    enum class Op : uint8_t { Play, Stop, Forget };
    struct Command {
        Op op = Op::Play;
        const Tune* tune = nullptr;
        uint32_t repeats = 0;
        float gain = 1.0f;
        uint64_t ticket = 0;
    };
    struct Switch {
        bool due = false;
        const Tune* to = nullptr;
        uint32_t repeats = 0;
        float gain = 1.0f;
        uint64_t frame = 0;
    };

    void post(Command c);
    void collect();
    void apply(const Command& c);
    uint64_t nextBeat(uint64_t frame) const;
    void doSwitch(uint64_t at);
    void renderSynth(float* stereo, int frames);

    AudioOutput& output_;
    FluidSynthHost& synth_;
    const int rate_;
    SpscRing<Command, 1024> ring_;
    std::atomic<uint64_t> applied_{0};

    // Game thread: tunes kept alive until the audio thread has let go.
    uint64_t posted_ = 0;
    std::vector<std::pair<uint64_t, std::shared_ptr<const Tune>>> kept_;

    // Audio thread.
    uint64_t now_ = 0;
    const Tune* tune_ = nullptr;
    uint64_t tuneStart_ = 0;
    size_t next_ = 0;
    uint32_t repeatsLeft_ = 0;
    uint64_t idleOrigin_ = 0;
    Switch switch_;
    float gain_ = 1.0f;
    float gainTarget_ = 1.0f;
    float gainStep_ = 0.0f;
    int gainLeft_ = 0;
};

}  // namespace quillo
