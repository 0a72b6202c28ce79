#pragma once
// What the sound and tune calls need of the machine's audio: one device that
// turns a named Ogg Vorbis resource into a playable sound, one device that
// turns a MIDI file or resource into a looping tune. The calls work the same
// whatever stands behind these interfaces; with no device installed the game
// runs silently.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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

class SoundDevice {
  public:
    virtual ~SoundDevice() = default;
    // Opens the output (one channel, 22050 Hz, 16 bits); false when there is none.
    virtual bool start() = 0;
    // Decodes the named resource; nullptr when it cannot be opened or decoded.
    virtual std::unique_ptr<SoundBuffer> createSound(const std::string& name, uint32_t flags) = 0;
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
    // A tune from the file ".\" + name first, then from the resource.
    virtual std::unique_ptr<MusicSegment> loadSegment(const std::string& name) = 0;
    // Master volume in hundredths of a decibel (-5000 .. +1000).
    virtual bool setMasterVolume(int hundredthsDb) = 0;
    virtual bool play(MusicSegment& segment, uint32_t flags) = 0;
    virtual bool stop(MusicSegment& segment, uint32_t flags) = 0;
};

struct AudioDevices {
    std::unique_ptr<SoundDevice> sound;
    std::unique_ptr<MusicDevice> music;
};

// Where DOB_AudioInit gets its devices. The default factory gives none, so
// audio stays off and every call answers as silent audio does. A real audio
// backend (or a test) installs its own; an empty function restores the default.
using AudioDeviceFactory = std::function<AudioDevices()>;
void SetAudioDeviceFactory(AudioDeviceFactory factory);

}  // namespace quillo
