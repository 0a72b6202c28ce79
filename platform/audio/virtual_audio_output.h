#pragma once
// An audio output without sound hardware, for tests and headless runs: it
// renders on the engine's clock (real or virtual), as many frames as the
// clock has moved since the output started, whenever the game changes what
// plays and whenever it is read. The same calls at the same clock times give
// the same samples, so headless runs stay deterministic. While recording,
// every rendered frame is kept for reading sample by sample.

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/clock.h"

namespace quillo {

class VirtualAudioOutput final : public AudioOutput {
  public:
    explicit VirtualAudioOutput(Clock& clock, int rate = 44100);

    bool start(AudioRenderer& renderer) override;
    void stop() override;
    int rate() const override { return rate_; }
    void sync() override;
    bool realTime() const override { return false; }

    // Keep rendered frames from now on (off by default).
    void record(bool on);
    // Renders up to the clock's present, then gives the recorded frames as
    // interleaved stereo samples.
    std::vector<float> recorded();
    // Frames rendered since the output started.
    uint64_t framesRendered();
    bool running();

  private:
    void renderUpTo(uint64_t frame);

    Clock& clock_;
    const int rate_;
    std::recursive_mutex m_;
    AudioRenderer* renderer_ = nullptr;
    uint32_t originMs_ = 0;
    uint64_t rendered_ = 0;
    bool recording_ = false;
    std::vector<float> record_;
    std::vector<float> scratch_;
};

}  // namespace quillo
