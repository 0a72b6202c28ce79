#pragma once
// What the game tests share: fixture pictures written as files into a
// temporary working directory, a recording sound device, and the crab's
// world (scene, object store, gauges, sounds) built on the game thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/audio_setup.h"
#include "engine/lifecycle.h"
#include "engine/resources.h"
#include "fixtures/bmp.h"
#include "fixtures/temp_dir.h"
#include "game/crab.h"
#include "game/game_sounds.h"
#include "game/gauges.h"
#include "game/object_store.h"
#include "game/scene.h"
#include "gfx/image.h"
#include "platform/audio/audio_device.h"

namespace gametest {

using quillo::testing::Bmp;
using quillo::testing::PixelFn;

constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kBlack = 0x000000;

inline PixelFn Solid(uint32_t rgb) {
    return [rgb](int, int) { return rgb; };
}

// A strip whose frame k is filled with FrameColour(k).
inline uint32_t FrameColour(int k) {
    return 0x000010u * static_cast<uint32_t>(k + 1) | 0x004000u;
}

// The shipped crab's pictures in size: frames of 106 x 50.
constexpr int kCrabW = 106;
constexpr int kCrabH = 50;

// Writes the crab's six strips into the folder (e.g. "data/level_0/").
inline void WriteCrabStrips(const quillo::testing::TempWorkDir& dir, const std::string& folder) {
    const std::pair<const char*, int> strips[] = {{"crab_walk.gif", 13}, {"crab_jump.gif", 6},
                                                  {"crab_hide.gif", 13}, {"crab_hidesit.gif", 9},
                                                  {"crab_prep.gif", 7},  {"crab_over.gif", 11}};
    for (const auto& [name, frames] : strips)
        dir.write(folder + name,
                  Bmp(kCrabW * frames, kCrabH, [](int x, int) { return FrameColour(x / kCrabW); }));
}

// Keeps of the built-in resources only the sounds, for the lifetime of the
// object, so picture names resolve to the fixture files of the working
// directory.
class FixtureFilesOnly {
  public:
    FixtureFilesOnly() {
        if (const quillo::ResourcePack* all = quillo::InstalledResourcePack())
            for (size_t i = 0; i < all->count; ++i)
                if (std::string(all->entries[i].name).rfind("DATA\\SOUNDS\\", 0) == 0)
                    sounds_.push_back(all->entries[i]);
        pack_ = {sounds_.data(), sounds_.size()};
        quillo::InstallResourcePack(&pack_);
    }
    ~FixtureFilesOnly() { quillo::InstallResourcePack(nullptr); }

  private:
    std::vector<quillo::ResourceEntry> sounds_;
    quillo::ResourcePack pack_{};
};

// What the recording sound device saw: one line per call, by sound name.
struct SoundLog {
    std::vector<std::string> calls;
    std::map<std::string, int> volume;
    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c == line ? 1 : 0;
        return n;
    }
    int countPrefix(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

class RecordingSound final : public quillo::SoundBuffer {
  public:
    RecordingSound(SoundLog& log, std::string name) : log_(log), name_(std::move(name)) {}
    bool play(int) override {
        log_.calls.push_back("play " + name_);
        playing_ = true;
        return true;
    }
    bool stop() override {
        log_.calls.push_back("stop " + name_);
        playing_ = false;
        return true;
    }
    bool playing() const override { return playing_; }
    bool setVolume(int v) override {
        log_.volume[name_] = v;
        return true;
    }
    bool setPositionBytes(uint32_t b) override {
        log_.calls.push_back("position " + name_ + " " + std::to_string(b));
        return true;
    }
    uint32_t sizeBytes() const override { return 100000; }
    int bitsPerSample() const override { return 16; }

  private:
    SoundLog& log_;
    std::string name_;
    bool playing_ = false;
};

// Names the sounds it makes by the order the game loads them in.
class RecordingDevice final : public quillo::SoundDevice {
  public:
    explicit RecordingDevice(SoundLog& log) : log_(log) {}
    bool start() override { return true; }
    std::unique_ptr<quillo::SoundBuffer> createSound(std::vector<int16_t>, uint32_t) override {
        static constexpr const char* kNames[quillo::kSoundCount] = {
            "appear", "chest", "coin", "cry", "eat", "hole", "jump", "prep", "danger"};
        return std::make_unique<RecordingSound>(log_, kNames[made_++ % quillo::kSoundCount]);
    }
    void release() override {}

  private:
    SoundLog& log_;
    int made_ = 0;
};

// Installs the recording device for the lifetime of the object.
class RecordedAudio {
  public:
    RecordedAudio() {
        quillo::SetAudioDeviceFactory([this] {
            quillo::AudioDevices d;
            d.sound = std::make_unique<RecordingDevice>(log);
            return d;
        });
    }
    ~RecordedAudio() { quillo::SetAudioDeviceFactory(nullptr); }
    SoundLog log;
};

// The crab's world for one level, built on the game thread.
struct World {
    quillo::CScene scene;
    quillo::CObjectStore store;
    quillo::GameSounds sounds;
    quillo::CGauges gauges{scene, sounds};

    // A level of the given width: an empty background and layers.
    explicit World(int width = 3840) {
        // Play starts after loading: the game clock is well past 0 by then.
        DOB_Sleep(1000);
        scene.background = DOB_ImageCreateEmpty(width, 480);
        scene.maxScroll = width - 640;
        DOB_AudioInit();
        quillo::GameSoundsLoad(sounds);
    }
    ~World() { quillo::GameSoundsFree(sounds); }

    // Garbage: solid pixels drawn by `px` over the level-wide garbage layer
    // and the given rectangles in the store.
    void SetGarbage(int width, const std::vector<quillo::Rect>& rects, const PixelFn& px) {
        DOB_IMAGE layer = DOB_ImageCreateEmpty(width, 480);
        DOB_ImageFill(layer, kMagenta);
        for (const quillo::Rect& r : rects)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) {
                    const uint32_t c = px(x, y);
                    if (c != kMagenta)
                        DOB_ImageFillRect(layer, x, y, 1, 1, c);
                }
        DOB_ImageSetColorKey(layer, kMagenta);
        // Untrimmed: the pixel test reads points outside the layer as solid.
        scene.garbageLayer.width = width;
        scene.garbageLayer.height = 480;
        scene.garbageLayer.image = layer;
        store.SetGarbage(rects);
    }
};

}  // namespace gametest
