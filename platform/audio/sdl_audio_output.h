#pragma once
// The machine's sound output through SDL2: one stereo float stream whose
// callback, on SDL's audio thread, asks the renderer for each block.
//
// Opened and closed on the window thread (the program's main thread), where
// the other SDL subsystems are started and stopped; start and stop only
// pause and unpause the device and may be called from the game thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_output.h"

namespace quillo {

class SdlAudioOutput final : public AudioOutput {
  public:
    // The default output device, or nullptr (and the reason) when there is
    // none.
    static std::unique_ptr<SdlAudioOutput> Open(std::string* why);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool start(AudioRenderer& renderer) override;
    void stop() override;
    int rate() const override { return rate_; }
    bool realTime() const override { return true; }
    // While silenced the device plays silence and the mix waits: tunes and
    // sounds go on from where they were when it ends (any thread).
    void setSilenced(bool silenced) { silenced_.store(silenced, std::memory_order_release); }

  private:
    SdlAudioOutput(uint32_t device, int rate) : device_(device), rate_(rate) {}
    static void callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_;
    int rate_;
    std::atomic<AudioRenderer*> renderer_{nullptr};
    std::atomic<bool> silenced_{false};
};

}  // namespace quillo
