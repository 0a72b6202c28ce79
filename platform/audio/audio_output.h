#pragma once
// Where mixed sound goes: an output that asks a renderer for stereo frames.
//
// The real output (SDL) asks from its own audio thread, in real time; the
// virtual output renders on the engine's clock, up to the clock's present,
// whenever something changes or somebody reads it.

#include <cstdint>

namespace quillo {

class AudioRenderer {
  public:
    virtual ~AudioRenderer() = default;
    // Fills `frames` interleaved stereo frames (left, right) of float samples.
    // On the real output this runs on the audio thread and must not wait.
    virtual void render(float* stereo, int frames) = 0;
};

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Starts asking `renderer` for frames; false when there is no output.
    virtual bool start(AudioRenderer& renderer) = 0;
    // Stops asking; after it returns the renderer is no longer called.
    virtual void stop() = 0;
    // Frames per second.
    virtual int rate() const = 0;
    // Called before every change the game makes to what is rendered: the
    // virtual output renders up to the present first, so the change starts at
    // the exact frame of the clock's present. The real output does nothing.
    virtual void sync() {}
    // True when rendering runs in real time and must never wait (then the
    // music waits for nothing, not even its SoundFont).
    virtual bool realTime() const = 0;
};

}  // namespace quillo
