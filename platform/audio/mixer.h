#pragma once
// Our own mixer: every loaded sound in a slot of a fixed table, played by the
// audio thread from its whole buffer at the output's rate, with a music
// source underneath.
//
// The game thread never touches what the audio thread reads: it posts plain
// commands through a lock-free ring, and reads back only whether a play has
// ended. Sounds start with a short fade in and stop with a short fade out
// (the stopped voice fades on while the sound may already play again), and
// volume changes glide, so nothing clicks. The audio thread never allocates,
// never locks and never waits.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/spsc_ring.h"

namespace quillo {

class Mixer final : public AudioRenderer {
  public:
    static constexpr int kSlots = 128;

    explicit Mixer(AudioOutput& output);
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int rate() const { return rate_; }

    // Game thread. A slot for a sound (mono floats at the output's rate),
    // silent until its gain is set; -1 when every slot is taken.
    int attach(std::vector<float> frames);
    // The slot is let go; its sound is freed once the audio thread is done.
    void detach(int slot);
    // Plays from `frame`; the play is known by its serial until it ends.
    void play(int slot, uint32_t serial, uint32_t frame);
    void stop(int slot);
    // Moves a playing sound to `frame` (at or past its end: it ends).
    void seek(int slot, uint32_t frame);
    void setGain(int slot, float gain);
    uint32_t frames(int slot) const;
    // Brings the output up to the present before the game reads a state.
    void sync() { output_.sync(); }
    // The serial of the last play of the slot that ran to its end.
    uint32_t endedSerial(int slot) const;
    // Rendered under the sounds (nullptr: silence).
    void setMusic(AudioRenderer* music);
    // The output stopped: changes apply at once on the game thread.
    void setOffline();

    // Audio thread.
    void render(float* stereo, int frames) override;

  private:
    enum class Op : uint8_t { Attach, Detach, Play, Stop, Seek, Gain };
    struct Command {
        Op op = Op::Play;
        int slot = 0;
        uint32_t value = 0;  // a frame, or a length
        uint32_t serial = 0;
        float gain = 0.0f;
        const float* data = nullptr;
    };
    // One running read of a sound: its position and its fade.
    struct Voice {
        bool on = false;
        uint32_t pos = 0;
        float env = 0.0f;
        float envStep = 0.0f;
    };
    // What the audio thread keeps of a slot.
    struct Live {
        const float* data = nullptr;
        uint32_t length = 0;
        float gain = 0.0f;
        float gainStep = 0.0f;
        float gainTarget = 0.0f;
        int gainLeft = 0;
        uint32_t serial = 0;
        bool detached = false;
        Voice main;
        Voice tail;  // the fade out of a stopped play
    };
    // What the two threads share of a slot.
    struct Shared {
        std::atomic<uint32_t> ended{0};
        std::atomic<bool> released{false};
    };
    enum class Use : uint8_t { Free, Used, Dying };

    void post(const Command& c);
    void collect();
    void apply(const Command& c);
    void fadeOut(Live& s);
    void endPlay(int slot, Live& s);
    void mixSlot(int slot, Live& s, float* stereo, int frames);

    AudioOutput& output_;
    const int rate_;
    const int fadeFrames_;
    const int glideFrames_;
    SpscRing<Command, 4096> ring_;
    std::atomic<AudioRenderer*> music_{nullptr};
    bool offline_ = false;  // game thread only
    std::array<Shared, kSlots> shared_;
    std::array<Live, kSlots> live_;  // audio thread only
    // Game thread only.
    std::array<std::vector<float>, kSlots> owned_;
    std::array<Use, kSlots> use_{};
};

}  // namespace quillo
