#include "audio/audio.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "audio/audio_device.h"
#include "engine/core.h"
#include "engine/handle_table.h"
#include "engine/lifecycle.h"

using namespace quillo;

namespace {

struct SoundEntry {
    int handle = 0;
    std::unique_ptr<SoundBuffer> sound;
    int playFlags = kSoundPlayOnce;
};

struct TuneEntry {
    int handle = 0;
    int volume = 0;  // master volume applied when the tune starts
    std::unique_ptr<MusicSegment> segment;
};

struct AudioState {
    int soundOn = 0;
    int musicOn = 0;
    std::unique_ptr<SoundDevice> soundDevice;
    std::unique_ptr<MusicDevice> musicDevice;
    HandleTable<SoundEntry> sounds;
    HandleTable<TuneEntry> tunes;
    int currentTune = -1;
    AudioDeviceFactory factory;
};

AudioState& audio() {
    static AudioState s;
    return s;
}

using Guard = std::lock_guard<EngineLock>;

SoundEntry* validSound(int h) {
    SoundEntry* e = audio().sounds.get(h);
    return (e && e->handle > 0 && e->sound) ? e : nullptr;
}

TuneEntry* validTune(int h) {
    TuneEntry* e = audio().tunes.get(h);
    return (e && e->handle > 0 && e->segment) ? e : nullptr;
}

bool soundOn() {
    return audio().soundOn != 0;
}
bool musicOn() {
    return audio().soundOn != 0 && audio().musicOn != 0;
}

void shutdownHook() {
    DOB_AudioShutdown();
}

// Back to the process-start state (tests run the engine many times).
void resetAudio() {
    Guard lk(AudioLock());
    AudioState& a = audio();
    a.sounds.clear();
    a.tunes.clear();
    if (a.soundDevice && a.soundOn)
        a.soundDevice->release();
    a.musicDevice.reset();
    a.soundDevice.reset();
    a.soundOn = 0;
    a.musicOn = 0;
    a.currentTune = -1;
}

struct Registrar {
    Registrar() {
        RegisterEngineReset(&resetAudio);
        EngineTeardownHooks().audioShutdown = &shutdownHook;
    }
} registrar;

}  // namespace

namespace quillo {

int SoundVolumeScale(int v) {
    v &= 0xFF;
    if (v == 255)
        return 0;
    if (v == 0)
        return -10000;
    return (v * 5000 - 1275000) / 255;
}

int TuneVolumeScale(int v) {
    v &= 0xFF;
    if (v == 255)
        return 1000;
    if (v == 0)
        return -5000;
    return (v * 5000 - 1275000) / 255 + 1000;
}

int AudioCurrentTune() {
    Guard lk(AudioLock());
    return audio().currentTune;
}

void SetAudioDeviceFactory(AudioDeviceFactory factory) {
    Guard lk(AudioLock());
    audio().factory = std::move(factory);
}

}  // namespace quillo

int DOB_AudioInit() {
    if (!EngineRunning())
        return 0;
    EngineTeardownHooks().audioShutdown = &shutdownHook;
    Guard lk(AudioLock());
    AudioState& a = audio();
    if (a.soundOn)
        return a.musicOn ? 0 : -1;
    AudioDevices devices;
    if (a.factory)
        devices = a.factory();
    a.soundDevice = std::move(devices.sound);
    a.musicDevice = std::move(devices.music);
    if (!a.soundDevice || !a.soundDevice->start()) {
        a.soundDevice.reset();
        a.musicDevice.reset();
        return -1;
    }
    a.soundOn = 1;
    if (!a.musicDevice || !a.musicDevice->start(*a.soundDevice)) {
        a.musicDevice.reset();
        return -1;
    }
    a.musicOn = 1;
    return 0;
}

int DOB_AudioShutdown() {
    // Runs inside the engine teardown, after the running flag was cleared.
    Guard lk(AudioLock());
    AudioState& a = audio();
    bool wasOn = a.soundOn != 0;
    a.soundOn = 0;
    a.sounds.forEach([&](int h, SoundEntry&) { a.sounds.remove(h); });
    if (wasOn && a.soundDevice)
        a.soundDevice->release();
    return 0;
}

namespace {

// Enters a new record in its table; the record knows its own handle.
template <typename Entry>
int addEntry(HandleTable<Entry>& table, std::unique_ptr<Entry> entry) {
    Entry* e = entry.get();
    int h = table.add(std::move(entry));
    e->handle = h;
    return h;
}

}  // namespace

int DOB_SoundLoad(const char* name) {
    if (!EngineRunning() || !soundOn() || !name)
        return -1;
    Guard lk(AudioLock());
    AudioState& a = audio();
    std::unique_ptr<SoundBuffer> sound = a.soundDevice->createSound(name, kSoundBufferFlags);
    if (!sound)
        return -1;
    auto entry = std::make_unique<SoundEntry>();
    entry->sound = std::move(sound);
    int h = addEntry(a.sounds, std::move(entry));
    DOB_SoundSetVolume(h, 0);
    return h;
}

int DOB_SoundDelete(int h) {
    if (!EngineRunning() || !soundOn())
        return 0;
    Guard lk(AudioLock());
    if (!validSound(h))
        return 0;
    audio().sounds.remove(h);
    return 1;
}

int DOB_SoundPlay(int h) {
    if (!EngineRunning() || !soundOn())
        return 0;
    Guard lk(AudioLock());
    SoundEntry* e = validSound(h);
    if (!e)
        return 0;
    return e->sound->play(e->playFlags) ? 1 : 0;
}

int DOB_SoundStop(int h) {
    if (!EngineRunning() || !soundOn())
        return 0;
    Guard lk(AudioLock());
    SoundEntry* e = validSound(h);
    if (!e)
        return 0;
    return e->sound->stop() ? 1 : 0;
}

int DOB_SoundIsPlaying(int h) {
    if (!EngineRunning() || !soundOn())
        return -1;
    Guard lk(AudioLock());
    SoundEntry* e = validSound(h);
    if (!e)
        return -1;
    return e->sound->playing() ? 1 : 2;
}

int DOB_SoundSetVolume(int h, int v) {
    if (!EngineRunning() || !soundOn())
        return 0;
    Guard lk(AudioLock());
    SoundEntry* e = validSound(h);
    if (!e)
        return 0;
    return e->sound->setVolume(SoundVolumeScale(v)) ? 1 : 0;
}

int DOB_SoundSetPosition(int h, int position) {
    if (!EngineRunning() || !soundOn())
        return 0;
    Guard lk(AudioLock());
    SoundEntry* e = validSound(h);
    if (!e)
        return 0;
    uint32_t size = e->sound->sizeBytes();
    uint32_t byte = 0;
    if (position == -1)
        byte = 0;
    else if (position == -2)
        byte = size;
    else
        byte =
            static_cast<uint32_t>(position) * static_cast<uint32_t>(e->sound->bitsPerSample()) / 8u;
    return e->sound->setPositionBytes(std::min(byte, size)) ? 1 : 0;
}

int DOB_MusicLoad(const char* name) {
    if (!EngineRunning() || !musicOn() || !name)
        return -1;
    Guard lk(AudioLock());
    AudioState& a = audio();
    std::unique_ptr<MusicSegment> segment = a.musicDevice->loadSegment(name);
    if (!segment || !segment->setRepeats(kTuneRepeatForever))
        return -1;
    auto entry = std::make_unique<TuneEntry>();
    entry->segment = std::move(segment);
    int h = addEntry(a.tunes, std::move(entry));
    DOB_MusicSetVolume(h, 0);
    return h;
}

int DOB_MusicDelete(int h) {
    if (!EngineRunning() || !musicOn())
        return 0;
    Guard lk(AudioLock());
    AudioState& a = audio();
    TuneEntry* e = validTune(h);
    if (!e)
        return 0;
    // A tune deleted while it plays is stopped first, so the current tune
    // never names a freed handle.
    if (a.currentTune == h) {
        a.musicDevice->stop(*e->segment, kTuneBeatBoundary);
        a.currentTune = -1;
    }
    a.tunes.remove(h);
    return 1;
}

int DOB_MusicPlay(int h) {
    if (!EngineRunning() || !musicOn())
        return 0;
    Guard lk(AudioLock());
    AudioState& a = audio();
    TuneEntry* e = validTune(h);
    if (!e)
        return 0;
    DOB_MusicStop(a.currentTune);
    a.musicDevice->setMasterVolume(e->volume);
    if (!a.musicDevice->play(*e->segment, kTuneBeatBoundary))
        return 0;
    a.currentTune = h;
    return 1;
}

int DOB_MusicStop(int h) {
    if (!EngineRunning() || !musicOn())
        return EngineRunning() ? -1 : 0;
    Guard lk(AudioLock());
    AudioState& a = audio();
    if (h != a.currentTune)
        return 1;
    TuneEntry* e = validTune(h);
    if (!e || !a.musicDevice->stop(*e->segment, kTuneBeatBoundary))
        return 0;
    a.currentTune = -1;
    return 1;
}

int DOB_MusicSetVolume(int h, int v) {
    if (!EngineRunning() || !musicOn())
        return 0;
    Guard lk(AudioLock());
    TuneEntry* e = validTune(h);
    if (!e)
        return 0;
    e->volume = TuneVolumeScale(v);
    return 1;
}
