#pragma once
// FluidSynth's synthesiser with a General MIDI SoundFont, loaded on a thread
// of its own so that neither the game thread nor the audio thread waits for
// the disk. Until it is loaded the synthesiser is not ready and the tunes
// wait for it.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/audio/midi_file.h"

namespace quillo {

// The SoundFont to play with: `asked` when that file exists, else
// FluidSynth's own default setting, else the usual Debian files. Empty when
// there is none; *looked lists what was tried.
std::string FindSoundFont(const std::string& asked, std::string* looked);

class FluidSynthHost {
  public:
    FluidSynthHost(int rate, std::string soundFont);
    ~FluidSynthHost();
    FluidSynthHost(const FluidSynthHost&) = delete;
    FluidSynthHost& operator=(const FluidSynthHost&) = delete;

    // Any thread.
    bool ready() const { return state_.load(std::memory_order_acquire) == kReady; }
    // Waits until loading has ended; false when it failed.
    bool waitLoaded();

    // Audio thread, once ready.
    void send(const MidiEvent& e, const uint8_t* sysex);
    // Every note released, the sustain pedal let go.
    void releaseNotes();
    // Programs, controllers and pitch back to their start values.
    void resetChannels();
    // Writes `frames` interleaved stereo frames.
    void render(float* stereo, int frames);

  private:
    enum : int { kLoading, kReady, kFailed };
    void load(int rate, const std::string& soundFont);

    void* settings_ = nullptr;  // fluid_settings_t
    void* synth_ = nullptr;     // fluid_synth_t
    std::atomic<int> state_{kLoading};
    std::thread loader_;
};

}  // namespace quillo
