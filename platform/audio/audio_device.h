#pragma once
// What the sound and tune calls need of the machine's audio: one device that
// plays decoded sounds, one device that plays MIDI tunes beside it. The calls
// work the same whatever stands behind these interfaces; with no device the
// game runs silently.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quillo {

// One decoded sound effect, ready to play (one voice).
class SoundBuffer {
  public:
    virtual ~SoundBuffer() = default;
    // Starts playing from the current position; a sound that played to its end
    // starts again from the beginning; a sound already playing goes on.
    virtual bool play(int flags) = 0;
    // Stops and rewinds to the start.
    virtual bool stop() = 0;
    virtual bool playing() const = 0;
    // Buffer volume in hundredths of a decibel, -10000 (silent) .. 0 (full).
    virtual bool setVolume(int hundredthsDb) = 0;
    virtual bool setPositionBytes(uint32_t byte) = 0;
    virtual uint32_t sizeBytes() const = 0;
    virtual int bitsPerSample() const = 0;
};

// Every sound is mono, 16-bit, at this rate.
constexpr int kSoundRate = 22050;

class SoundDevice {
  public:
    virtual ~SoundDevice() = default;
    // Opens the output; false when there is none.
    virtual bool start() = 0;
    // A sound over its decoded samples (mono, 16-bit, kSoundRate); nullptr
    // when it cannot be made.
    virtual std::unique_ptr<SoundBuffer> createSound(std::vector<int16_t> samples,
                                                     uint32_t flags) = 0;
    // Closes the output; sounds must have been deleted before.
    virtual void release() = 0;
};

// One loaded tune.
class MusicSegment {
  public:
    virtual ~MusicSegment() = default;
    virtual bool setRepeats(uint32_t count) = 0;
};

class MusicDevice {
  public:
    virtual ~MusicDevice() = default;
    // Starts the synthesiser beside the started sound device.
    virtual bool start(SoundDevice& sound) = 0;
    // A tune from the bytes of a standard MIDI file; nullptr when they are
    // none.
    virtual std::unique_ptr<MusicSegment> loadSegment(const uint8_t* data, size_t size) = 0;
    // Master volume in hundredths of a decibel (-5000 .. +1000 as the game
    // sets it; -10000, silent, when the player turned the music off).
    virtual bool setMasterVolume(int hundredthsDb) = 0;
    virtual bool play(MusicSegment& segment, uint32_t flags) = 0;
    virtual bool stop(MusicSegment& segment, uint32_t flags) = 0;
};

struct AudioDevices {
    std::unique_ptr<SoundDevice> sound;
    std::unique_ptr<MusicDevice> music;
};

// Where the audio start-up gets its devices.
using AudioDeviceFactory = std::function<AudioDevices()>;

}  // namespace quillo
