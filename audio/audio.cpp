/*
 * Holds one process-wide audio state: the sound and music devices, a handle table for sounds and
 * one for tunes, the current tune and the player's volume levels. Every public call goes through
 * whenOn. It answers a fixed "off" value unless the engine runs and the device flag is set, and
 * otherwise runs the call under the audio lock; onSound and onTune also resolve the handle.
 * DOB_AudioInit gets devices from the installed factory and starts sound, then music. Shutdown and
 * reset delete entries before they release devices. Game volumes pass through the scale functions
 * and are then lowered by the player's level.
 */
#include "audio/audio.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio_setup.h"
#include "audio/sound_data.h"
#include "audio/tune_lookup.h"
#include "engine/core.h"
#include "engine/handle_table.h"
#include "engine/lifecycle.h"
#include "platform/audio/audio_device.h"

using namespace quillo;

namespace {

// One loaded sound: its handle, the buffer it owns and the flags passed to every play.
struct SoundEntry {
    int handle = 0;
    std::unique_ptr<SoundBuffer> sound;
    int playFlags = kSoundPlayOnce;
};

// One loaded tune; volume holds the TuneVolumeScale result, not the 0..255 value the game passed.
struct TuneEntry {
    int handle = 0;
    int volume = 0;  // master volume applied when the tune starts
    std::unique_ptr<MusicSegment> segment;
};

// soundOn and musicOn are 1 only after the matching device started, and currentTune is -1 while no
// tune plays.
struct AudioState {
    int soundOn = 0;
    int musicOn = 0;
    std::unique_ptr<SoundDevice> soundDevice;
    std::unique_ptr<MusicDevice> musicDevice;
    HandleTable<SoundEntry> sounds;
    HandleTable<TuneEntry> tunes;
    int currentTune = -1;
    AudioDeviceFactory factory;
    int soundLevel = 0;  // the player's volumes, hundredths of a decibel
    int musicLevel = 0;
};

AudioState& audio() {
    static AudioState s;
    return s;
}

using Guard = std::lock_guard<EngineLock>;

// A handle counts only when the table has it, its stored handle is positive and it still owns a
// buffer; anything else gives nullptr.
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
// Music needs both flags, so once DOB_AudioShutdown clears soundOn, tune calls answer off even
// though musicOn stays 1.
bool musicOn() {
    return audio().soundOn != 0 && audio().musicOn != 0;
}

// The preamble of every call: nothing happens, and the call answers `off`,
// unless the engine runs and the device is on; the rest runs under the audio
// lock.
template <typename F>
int whenOn(bool (*on)(), int off, F&& f) {
    if (!EngineRunning())
        return off;
    Guard lk(AudioLock());
    // Every writer of the flags holds the lock, so the flag cannot change between this check and
    // f.
    if (!on())
        return off;
    return f();
}

// A sound call on a valid handle; `bad` for audio off and invalid handles.
template <typename F>
int onSound(int h, int bad, F&& f) {
    return whenOn(soundOn, bad, [&] {
        SoundEntry* e = validSound(h);
        return e ? f(*e) : bad;
    });
}

// A tune call on a valid handle; 0 for music off and invalid handles.
template <typename F>
int onTune(int h, F&& f) {
    return whenOn(musicOn, 0, [&] {
        TuneEntry* e = validTune(h);
        return e ? f(*e) : 0;
    });
}

void shutdownHook() {
    DOB_AudioShutdown();
}

// Back to the process-start state (tests run the engine many times).
void resetAudio() {
    Guard lk(AudioLock());
    AudioState& a = audio();
    // Entries go before devices, and the sound device is released only once its sounds are gone,
    // as SoundDevice::release requires.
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

// Pairs the Audio teardown step with shutdownHook and resetAudio; DOB_AudioInit registers it.
constexpr Subsystem kAudio{TeardownStep::Audio, &shutdownHook, &resetAudio};

}  // namespace

namespace quillo {

int SoundVolumeScale(int v) {
    // Only the low 8 bits count, so 256 acts as 0 and -1 as 255. Between the ends, v = 1 gives
    // -4980 and v = 128 gives (640000 - 1275000) / 255 = -2490, truncated toward zero.
    v &= 0xFF;
    if (v == 255)
        return 0;
    if (v == 0)
        return -10000;
    return (v * 5000 - 1275000) / 255;
}

// The sound line lifted by 1000, with 0 fixed at -5000: v = 128 gives -1490 and v = 1 gives -3980.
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

// Hundredths of a decibel from 20 log10 of the fraction: 50 percent gives lround(2000 * log10 0.5)
// = -602, 1 percent gives -4000.
int PlayerLevel(int percent) {
    if (percent <= 0)
        return -10000;
    if (percent >= 100)
        return 0;
    return std::max(-10000, static_cast<int>(std::lround(2000.0 * std::log10(percent / 100.0))));
}

// A level at or below -10000 means the player muted that kind. Otherwise the level is added: a
// sound at v = 128 (-2490) with the player at 50 percent (-602) gives -3092.
int WithPlayerLevel(int hundredthsDb, int level, int silent, int loudest) {
    if (level <= -10000)
        return silent;
    return std::clamp(hundredthsDb + level, silent, loudest);
}

// Only the stored levels change; volumes already applied stay until the next DOB_SoundSetVolume or
// DOB_MusicPlay.
void SetPlayerVolumes(int soundPercent, int musicPercent) {
    Guard lk(AudioLock());
    audio().soundLevel = PlayerLevel(soundPercent);
    audio().musicLevel = PlayerLevel(musicPercent);
}

void ReleaseAudioDevices() {
    resetAudio();
}

void SetAudioDeviceFactory(AudioDeviceFactory factory) {
    Guard lk(AudioLock());
    audio().factory = std::move(factory);
}

}  // namespace quillo

// Answers 0 when both devices run and -1 when either failed. A call after a full start returns 0
// without new devices; after only music failed it returns -1 without retrying.
int DOB_AudioInit() {
    if (!EngineRunning())
        return 0;
    SubsystemStarted(kAudio);
    Guard lk(AudioLock());
    AudioState& a = audio();
    if (a.soundOn)
        return a.musicOn ? 0 : -1;
    AudioDevices devices;
    // With no factory installed the devices stay empty, the start below fails and audio stays off.
    if (a.factory)
        devices = a.factory();
    a.soundDevice = std::move(devices.sound);
    a.musicDevice = std::move(devices.music);
    // A missing or failed sound device takes the music device with it, because music starts on the
    // sound device.
    if (!a.soundDevice || !a.soundDevice->start()) {
        a.soundDevice.reset();
        a.musicDevice.reset();
        return -1;
    }
    a.soundOn = 1;
    // A music failure leaves soundOn set, so sound calls work and tune calls answer off.
    if (!a.musicDevice || !a.musicDevice->start(*a.soundDevice)) {
        a.musicDevice.reset();
        return -1;
    }
    a.musicOn = 1;
    return 0;
}

// Clears soundOn first so every later call answers off, then deletes the sounds before it releases
// the device; tunes and device objects remain until resetAudio.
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
    // The pointer is taken before ownership moves, so the handle can be written into the stored
    // record, where validSound and validTune require it to be positive.
    Entry* e = entry.get();
    int h = table.add(std::move(entry));
    e->handle = h;
    return h;
}

}  // namespace

namespace {

// Stays set after a load finishes, until the next load replaces it.
std::string& loadingName() {
    static std::string name;
    return name;
}

}  // namespace

const std::string& quillo::AudioLoadingName() {
    return loadingName();
}

int DOB_SoundLoad(const char* name) {
    if (!name)
        return -1;
    return whenOn(soundOn, -1, [&] {
        AudioState& a = audio();
        loadingName() = name;
        // A missing resource returns -1 here; undecodable data raises from DecodeSoundResource
        // instead.
        std::optional<std::vector<int16_t>> pcm = DecodeSoundResource(name);
        if (!pcm)
            return -1;
        std::unique_ptr<SoundBuffer> sound =
            a.soundDevice->createSound(std::move(*pcm), kSoundBufferFlags);
        if (!sound)
            return -1;
        auto entry = std::make_unique<SoundEntry>();
        entry->sound = std::move(sound);
        int h = addEntry(a.sounds, std::move(entry));
        // Volume 0 maps to -10000, so a new sound is silent until the game sets a volume.
        DOB_SoundSetVolume(h, 0);
        return h;
    });
}

int DOB_SoundDelete(int h) {
    return onSound(h, 0, [&](SoundEntry&) {
        audio().sounds.remove(h);
        return 1;
    });
}

int DOB_SoundPlay(int h) {
    return onSound(h, 0, [](SoundEntry& e) { return e.sound->play(e.playFlags) ? 1 : 0; });
}

int DOB_SoundStop(int h) {
    return onSound(h, 0, [](SoundEntry& e) { return e.sound->stop() ? 1 : 0; });
}

int DOB_SoundIsPlaying(int h) {
    // 1 while playing, 2 when stopped, -1 with sound off or a bad handle.
    return onSound(h, -1, [](SoundEntry& e) { return e.sound->playing() ? 1 : 2; });
}

int DOB_SoundSetVolume(int h, int v) {
    return onSound(h, 0, [v](SoundEntry& e) {
        int db = WithPlayerLevel(SoundVolumeScale(v), audio().soundLevel, -10000, 0);
        return e.sound->setVolume(db) ? 1 : 0;
    });
}

int DOB_SoundSetPosition(int h, int position) {
    return onSound(h, 0, [position](SoundEntry& e) {
        uint32_t size = e.sound->sizeBytes();
        // Positions are in samples: -1 rewinds, -2 goes to the end, and any other value becomes
        // bytes, so sample 1000 at 16 bits is byte 2000. The result is clamped to the buffer size.
        uint32_t byte = 0;
        if (position == -1)
            byte = 0;
        else if (position == -2)
            byte = size;
        else
            byte = static_cast<uint32_t>(position) *
                   static_cast<uint32_t>(e.sound->bitsPerSample()) / 8u;
        return e.sound->setPositionBytes(std::min(byte, size)) ? 1 : 0;
    });
}

int DOB_MusicLoad(const char* name) {
    if (!name)
        return -1;
    return whenOn(musicOn, -1, [&] {
        AudioState& a = audio();
        loadingName() = name;
        std::unique_ptr<MusicSegment> segment = LoadTuneSegment(*a.musicDevice, name);
        if (!segment || !segment->setRepeats(kTuneRepeatForever))
            return -1;
        auto entry = std::make_unique<TuneEntry>();
        entry->segment = std::move(segment);
        int h = addEntry(a.tunes, std::move(entry));
        // The stored volume starts at TuneVolumeScale(0) = -5000.
        DOB_MusicSetVolume(h, 0);
        return h;
    });
}

int DOB_MusicDelete(int h) {
    return onTune(h, [&](TuneEntry& e) {
        AudioState& a = audio();
        // A tune deleted while it plays is stopped first, so the current tune
        // never names a freed handle.
        if (a.currentTune == h) {
            a.musicDevice->stop(*e.segment, kTuneBeatBoundary);
            a.currentTune = -1;
        }
        a.tunes.remove(h);
        return 1;
    });
}

int DOB_MusicPlay(int h) {
    return onTune(h, [&](TuneEntry& e) {
        AudioState& a = audio();
        DOB_MusicStop(a.currentTune);
        // The master volume is applied only when a tune starts, so DOB_MusicSetVolume on a playing
        // tune takes effect at its next start.
        a.musicDevice->setMasterVolume(WithPlayerLevel(e.volume, a.musicLevel, -10000, 1000));
        if (!a.musicDevice->play(*e.segment, kTuneBeatBoundary))
            return 0;
        a.currentTune = h;
        return 1;
    });
}

int DOB_MusicStop(int h) {
    if (!EngineRunning())
        return 0;
    return whenOn(musicOn, -1, [&] {
        AudioState& a = audio();
        // Stopping a tune that is not the current one answers 1 and does nothing.
        if (h != a.currentTune)
            return 1;
        TuneEntry* e = validTune(h);
        if (!e || !a.musicDevice->stop(*e->segment, kTuneBeatBoundary))
            return 0;
        a.currentTune = -1;
        return 1;
    });
}

int DOB_MusicSetVolume(int h, int v) {
    return onTune(h, [v](TuneEntry& e) {
        e.volume = TuneVolumeScale(v);
        return 1;
    });
}
