// The sound and tune calls: silent audio (no device, the shipped form), the
// volume scales, and the table logic over a small recording device.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "audio/audio_setup.h"
#include "fixtures/audio_pack.h"
#include "fixtures/midi_writer.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/midi_file.h"
#include "shell/harness.h"

using namespace quillo;

namespace {

// What the recording devices saw, shared with the test.
struct Log {
    // Each entry is one line that a recording device wrote, in call order; the tests compare the
    // whole list at the end.
    std::vector<std::string> calls;
    // Only RecMusicDevice::setMasterVolume changes this; RecMusicDevice::play writes the current
    // value into its log line, so the log shows the volume a tune started at.
    int masterVolume = 12345;
    // These are what the devices' start() returns; a test sets one to false before the session
    // runs to make that device fail to start.
    bool soundStarts = true;
    bool musicStarts = true;
};

class RecSound final : public SoundBuffer {
  public:
    RecSound(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
    // This logs only a start from silence, with the byte position it starts from, so a repeated
    // play of a sounding buffer leaves no trace.
    bool play(int) override {
        if (!playing_)
            log_.calls.push_back("play " + name_ + " from " + std::to_string(pos_));
        playing_ = true;
        return true;
    }
    // Stopping rewinds to byte 0, so a later play logs "from 0" unless a position is set in
    // between.
    bool stop() override {
        playing_ = false;
        pos_ = 0;
        return true;
    }
    bool playing() const override { return playing_; }
    bool setVolume(int v) override {
        volume = v;
        return true;
    }
    bool setPositionBytes(uint32_t b) override {
        pos_ = b;
        return true;
    }
    // This fixed size of 1000 bytes is the limit that positions past the end are clamped to;
    // SoundsGetHandlesStartSilentAndPlayOnce expects 1000 for 5000 samples and for -2.
    uint32_t sizeBytes() const override { return 1000; }
    int bitsPerSample() const override { return 16; }
    int volume = 1;

  private:
    Log& log_;
    std::string name_;
    bool playing_ = false;
    uint32_t pos_ = 0;
};

// These are raw pointers to the buffers the audio code owns, in creation order; SetUp empties the
// list before each test.
std::vector<RecSound*> gSounds;

class RecSoundDevice final : public SoundDevice {
  public:
    explicit RecSoundDevice(Log& log) : log_(log) {}
    bool start() override { return log_.soundStarts; }
    std::unique_ptr<SoundBuffer> createSound(std::vector<int16_t> samples,
                                             uint32_t flags) override {
        // Every buffer the audio code asks for must carry exactly these flags.
        EXPECT_EQ(flags, 0x81A0u);
        // The name is the sample count, so the fixture's tone logs as "11025 samples".
        auto s = std::make_unique<RecSound>(log_, std::to_string(samples.size()) + " samples");
        gSounds.push_back(s.get());
        return s;
    }
    void release() override { log_.calls.push_back("release"); }

  private:
    Log& log_;
};

class RecSegment final : public MusicSegment {
  public:
    explicit RecSegment(std::string n) : name(std::move(n)) {}
    // Only the count 0xFFFFFFFF is accepted; any other repeat count reports failure.
    bool setRepeats(uint32_t c) override { return c == 0xFFFFFFFFu; }
    std::string name;
};

class RecMusicDevice final : public MusicDevice {
  public:
    explicit RecMusicDevice(Log& log) : log_(log) {}
    bool start(SoundDevice&) override { return log_.musicStarts; }
    // Tunes are told apart by their first note: 60 is "start.mid".
    std::unique_ptr<MusicSegment> loadSegment(const uint8_t* data, size_t size) override {
        MidiFile f;
        // An unreadable file or a file without events yields no segment, which the load call must
        // turn into a failed handle.
        if (!ReadMidiFile(data, size, f) || f.events.empty())
            return nullptr;
        return std::make_unique<RecSegment>(f.events[0].data1 == 60 ? "start.mid" : "pause.mid");
    }
    bool setMasterVolume(int v) override {
        log_.masterVolume = v;
        return true;
    }
    bool play(MusicSegment& s, uint32_t flags) override {
        log_.calls.push_back("tune " + static_cast<RecSegment&>(s).name + " at " +
                             std::to_string(log_.masterVolume) + " flags " + std::to_string(flags));
        return true;
    }
    bool stop(MusicSegment& s, uint32_t) override {
        log_.calls.push_back("stop " + static_cast<RecSegment&>(s).name);
        return true;
    }

  private:
    Log& log_;
};

// The result is a MIDI file with one track and a single note on channel 0, held for 96 ticks; the
// key is what loadSegment tells the tunes apart by.
quillo::testing::Bytes oneNoteTune(int key) {
    return quillo::testing::MidiFileOf(
        0, 96, {quillo::testing::TrackWriter().on(0, 0, key).off(96, 0, key).end()});
}

class AudioWithDevices : public ::testing::Test {
  protected:
    AudioWithDevices()
        : pack_({{"a.ogg", quillo::testing::AudioFixture("tone.ogg")},
                 {"b.ogg", quillo::testing::AudioFixture("tone.ogg")},
                 {"c.ogg", quillo::testing::AudioFixture("tone.ogg")},
                 {"start.mid", oneNoteTune(60)},
                 {"pause.mid", oneNoteTune(67)}}) {}
    void SetUp() override {
        gSounds.clear();
        // The factory captures this fixture and its log, so TearDown must clear it before the
        // fixture is destroyed.
        SetAudioDeviceFactory([this] {
            AudioDevices d;
            d.sound = std::make_unique<RecSoundDevice>(log);
            d.music = std::make_unique<RecMusicDevice>(log);
            return d;
        });
    }
    void TearDown() override { SetAudioDeviceFactory(nullptr); }
    quillo::testing::ScopedPack pack_;
    Log log;
};

}  // namespace

TEST(AudioOff, EveryCallAnswersAsSilentAudio) {
    HeadlessSession s;
    s.run([] {
        // With no device the session answers as silent audio: init and loads return -1, IsPlaying
        // and MusicStop return -1, and every other call returns 0 for any handle.
        EXPECT_EQ(DOB_AudioInit(), -1);
        EXPECT_EQ(DOB_SoundLoad("data/sounds/MenuButtons.ogg"), -1);
        EXPECT_EQ(DOB_MusicLoad("data/music/start.mid"), -1);
        for (int h : {-1, 0, 1, 2}) {
            EXPECT_EQ(DOB_SoundPlay(h), 0);
            EXPECT_EQ(DOB_SoundStop(h), 0);
            EXPECT_EQ(DOB_SoundIsPlaying(h), -1);
            EXPECT_EQ(DOB_SoundSetVolume(h, 255), 0);
            EXPECT_EQ(DOB_SoundSetPosition(h, -2), 0);
            EXPECT_EQ(DOB_SoundDelete(h), 0);
            EXPECT_EQ(DOB_MusicPlay(h), 0);
            EXPECT_EQ(DOB_MusicStop(h), -1);
            EXPECT_EQ(DOB_MusicSetVolume(h, 190), 0);
            EXPECT_EQ(DOB_MusicDelete(h), 0);
        }
        EXPECT_EQ(AudioCurrentTune(), -1);
    });
}

TEST(AudioOff, CallsOutsideARunningEngineAreNeutral) {
    // Outside a session the same calls differ: init returns 0, and MusicStop returns 0 instead of
    // -1.
    EXPECT_EQ(DOB_AudioInit(), 0);
    EXPECT_EQ(DOB_SoundLoad("x.ogg"), -1);
    EXPECT_EQ(DOB_SoundPlay(1), 0);
    EXPECT_EQ(DOB_MusicStop(1), 0);
    EXPECT_EQ(DOB_AudioShutdown(), 0);
}

TEST(AudioVolume, Scales) {
    struct Case {
        int v, sound, tune;
    } cases[] = {{255, 0, 1000},     {0, -10000, -5000},   {235, -392, 608}, {150, -2058, -1058},
                 {180, -1470, -470}, {240, -294, 706},     {207, -941, 59},  {200, -1078, -78},
                 {190, -1274, -274}, {256, -10000, -5000}, {511, 0, 1000},   {1, -4980, -3980}};
    for (const Case& c : cases) {
        EXPECT_EQ(SoundVolumeScale(c.v), c.sound) << c.v;
        EXPECT_EQ(TuneVolumeScale(c.v), c.tune) << c.v;
    }
}

TEST_F(AudioWithDevices, SoundsGetHandlesStartSilentAndPlayOnce) {
    HeadlessSession s;
    s.run([&] {
        ASSERT_EQ(DOB_AudioInit(), 0);
        EXPECT_EQ(DOB_SoundLoad("a.ogg"), 1);
        // A failed load takes no handle, so the next load still gets 2.
        EXPECT_EQ(DOB_SoundLoad("missing.ogg"), -1);
        EXPECT_EQ(DOB_SoundLoad("b.ogg"), 2);
        ASSERT_EQ(gSounds.size(), 2u);
        // A new buffer starts at the level of volume 0 (-10000) until the game sets one.
        EXPECT_EQ(gSounds[0]->volume, -10000);
        EXPECT_EQ(DOB_SoundSetVolume(1, 235), 1);
        EXPECT_EQ(gSounds[0]->volume, -392);

        // Loaded but not playing reads as 2, playing as 1, and a deleted or unknown handle as -1.
        EXPECT_EQ(DOB_SoundIsPlaying(1), 2);
        EXPECT_EQ(DOB_SoundPlay(1), 1);
        EXPECT_EQ(DOB_SoundPlay(1), 1);  // already playing: no restart
        EXPECT_EQ(DOB_SoundIsPlaying(1), 1);
        EXPECT_EQ(DOB_SoundStop(1), 1);
        EXPECT_EQ(DOB_SoundPlay(1), 1);
        EXPECT_EQ(DOB_SoundStop(1), 1);

        // The position is in samples: 100 samples of 2 bytes reach the buffer as byte 200, which
        // the log shows.
        EXPECT_EQ(DOB_SoundSetPosition(1, 100), 1);  // 100 samples of 16 bits
        EXPECT_EQ(DOB_SoundPlay(1), 1);
        DOB_SoundStop(1);
        EXPECT_EQ(DOB_SoundSetPosition(1, 5000), 1);  // past the end: clamped
        DOB_SoundPlay(1);
        DOB_SoundStop(1);
        EXPECT_EQ(DOB_SoundSetPosition(1, -2), 1);
        DOB_SoundPlay(1);

        EXPECT_EQ(DOB_SoundDelete(1), 1);
        EXPECT_EQ(DOB_SoundPlay(1), 0);
        EXPECT_EQ(DOB_SoundIsPlaying(1), -1);
        // Handles are reused lowest first, so the deleted handle 1 comes back.
        EXPECT_EQ(DOB_SoundLoad("c.ogg"), 1);  // the freed handle first
    });
    const std::string a = "play 11025 samples from ";
    EXPECT_EQ(log.calls, (std::vector<std::string>{a + "0", a + "0", a + "200", a + "1000",
                                                   a + "1000", "release"}));
}

TEST_F(AudioWithDevices, TunesStopEachOtherAndTakeVolumeAtTheNextStart) {
    HeadlessSession s;
    s.run([&] {
        ASSERT_EQ(DOB_AudioInit(), 0);
        int start = DOB_MusicLoad("start.mid");
        int pause = DOB_MusicLoad("pause.mid");
        EXPECT_EQ(start, 1);
        EXPECT_EQ(pause, 2);
        EXPECT_EQ(DOB_MusicLoad("missing.mid"), -1);

        // Each tune keeps its own volume; the device log shows the master volume being set from
        // the tune's level just before the tune plays.
        EXPECT_EQ(DOB_MusicPlay(start), 1);  // volume never set: -5000
        // The new level does not reach a tune that is already playing; it takes effect when the
        // tune next starts, which is why the following play restarts it.
        EXPECT_EQ(DOB_MusicSetVolume(start, 190), 1);
        EXPECT_EQ(DOB_MusicStop(pause), 1);  // not the current tune: nothing
        EXPECT_EQ(AudioCurrentTune(), start);
        EXPECT_EQ(DOB_MusicPlay(start), 1);  // restarts, now at -274
        // pause.mid starts at -5000 because its own volume was never set, and the volume set on
        // start.mid does not carry over to it.
        EXPECT_EQ(DOB_MusicPlay(pause), 1);  // stops the other one
        EXPECT_EQ(DOB_MusicStop(pause), 1);
        EXPECT_EQ(AudioCurrentTune(), -1);
        EXPECT_EQ(DOB_MusicPlay(99), 0);
        EXPECT_EQ(DOB_MusicPlay(start), 1);
        EXPECT_EQ(DOB_MusicDelete(start), 1);  // deleting the playing tune stops it
        EXPECT_EQ(AudioCurrentTune(), -1);
        EXPECT_EQ(DOB_MusicPlay(start), 0);
    });
    EXPECT_EQ(log.calls, (std::vector<std::string>{
                             "tune start.mid at -5000 flags 4096", "stop start.mid",
                             "tune start.mid at -274 flags 4096", "stop start.mid",
                             "tune pause.mid at -5000 flags 4096", "stop pause.mid",
                             "tune start.mid at -274 flags 4096", "stop start.mid", "release"}));
}

TEST_F(AudioWithDevices, MusicDeviceFailureLeavesSoundsWorking) {
    log.musicStarts = false;
    HeadlessSession s;
    s.run([&] {
        // Init reports -1 when the music device fails, yet the sound side stays usable; MusicLoad
        // fails and MusicStop answers as silent audio.
        EXPECT_EQ(DOB_AudioInit(), -1);
        EXPECT_EQ(DOB_SoundLoad("a.ogg"), 1);
        EXPECT_EQ(DOB_SoundPlay(1), 1);
        EXPECT_EQ(DOB_MusicLoad("start.mid"), -1);
        EXPECT_EQ(DOB_MusicStop(1), -1);
    });
}

TEST_F(AudioWithDevices, TeardownSilencesEveryCall) {
    HeadlessSession s;
    int after = 0;
    s.run([&] {
        ASSERT_EQ(DOB_AudioInit(), 0);
        DOB_SoundLoad("a.ogg");
        DOB_MusicLoad("start.mid");
        DOB_AudioShutdown();
        // After shutdown every call answers as silent audio: 0 + 0 + (-1) + (-1) gives -2.
        after = DOB_SoundPlay(1) + DOB_MusicPlay(1) + DOB_SoundIsPlaying(1) + DOB_MusicStop(1);
    });
    EXPECT_EQ(after, 0 + 0 - 1 - 1);
}
