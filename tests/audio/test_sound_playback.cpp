// Sounds through the real mixer on the virtual output: what is heard, at
// which frame and at which level, for the calls the game makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "audio/audio.h"
#include "audio/audio_setup.h"
#include "engine/lifecycle.h"
#include "fixtures/audio_pack.h"
#include "platform/audio/devices.h"
#include "platform/audio/virtual_audio_output.h"
#include "shell/harness.h"

using namespace quillo;

namespace {

constexpr int kRate = 44100;
constexpr size_t kToneFrames = kRate / 2;  // tone.ogg: half a second at half scale

// Frame of a moment, in milliseconds after the audio started.
size_t at(int ms) {
    return static_cast<size_t>(ms) * kRate / 1000;
}

class Playback : public ::testing::Test {
  protected:
    Playback() : pack_({{"data/sounds/tone.ogg", quillo::testing::AudioFixture("tone.ogg")}}) {}

    // Runs the game with the mixer over a recording virtual output; the
    // audio starts at the clock's first moment.
    void play(const std::function<void()>& game) {
        HeadlessSession s;
        VirtualAudioOutput out(s.clock(), kRate);
        out.record(true);
        // Sounds only: no SoundFont is loaded.
        SetAudioDeviceFactory([&] { return MakeMixerDevices(out, {"", false}); });
        s.run([&] {
            ASSERT_EQ(DOB_AudioInit(), -1);  // the music device is off
            game();
        });
        ReleaseAudioDevices();  // before the output they play on goes
        SetAudioDeviceFactory(nullptr);
        std::vector<float> st = out.recorded();
        left.resize(st.size() / 2);
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] = st[2 * i];
            EXPECT_EQ(st[2 * i], st[2 * i + 1]);  // sounds sit in the middle
        }
    }

    float peak(size_t from, size_t to) const {
        float p = 0.0f;
        for (size_t i = from; i < std::min(to, left.size()); ++i)
            p = std::max(p, std::fabs(left[i]));
        return p;
    }
    // The last frame that is not silent, + 1.
    size_t soundEnd() const {
        for (size_t i = left.size(); i > 0; --i)
            if (left[i - 1] != 0.0f)
                return i;
        return 0;
    }
    size_t soundStart() const {
        for (size_t i = 0; i < left.size(); ++i)
            if (left[i] != 0.0f)
                return i;
        return left.size();
    }

    quillo::testing::ScopedPack pack_;
    std::vector<float> left;
};

}  // namespace

TEST_F(Playback, APlayedSoundIsHeardAtItsVolumesGain) {
    struct Case {
        int volume;
        float gain;
    } cases[] = {{255, 1.0f}, {235, 0.6368f}, {180, 0.1841f}, {150, 0.0935f}};
    for (const Case& c : cases) {
        play([&] {
            int h = DOB_SoundLoad("data/sounds/tone.ogg");
            DOB_SoundSetVolume(h, c.volume);
            DOB_Sleep(100);
            EXPECT_EQ(DOB_SoundPlay(h), 1);
            EXPECT_EQ(DOB_SoundIsPlaying(h), 1);
            DOB_Sleep(600);
            EXPECT_EQ(DOB_SoundIsPlaying(h), 2);
        });
        EXPECT_EQ(soundStart(), at(100) + 1) << c.volume;  // the fade in starts at 0
        EXPECT_NEAR(peak(at(150), at(550)), 0.5f * c.gain, 0.03f * c.gain) << c.volume;
        EXPECT_NEAR(static_cast<double>(soundEnd()), static_cast<double>(at(100) + kToneFrames),
                    2.0)
            << c.volume;
    }
}

TEST_F(Playback, ANewSoundIsSilentUntilItsVolumeIsSet) {
    play([] {
        int h = DOB_SoundLoad("data/sounds/tone.ogg");
        DOB_SoundPlay(h);
        DOB_Sleep(700);
    });
    EXPECT_EQ(peak(0, left.size()), 0.0f);
    EXPECT_GE(left.size(), at(700));
}

TEST_F(Playback, PlayingWhilePlayingNeitherRestartsNorDoubles) {
    play([] {
        int h = DOB_SoundLoad("data/sounds/tone.ogg");
        DOB_SoundSetVolume(h, 255);
        DOB_SoundPlay(h);
        DOB_Sleep(200);
        EXPECT_EQ(DOB_SoundPlay(h), 1);
        DOB_Sleep(600);
    });
    EXPECT_NEAR(peak(0, left.size()), 0.5f, 0.02f);
    EXPECT_NEAR(static_cast<double>(soundEnd()), static_cast<double>(kToneFrames), 2.0);
}

TEST_F(Playback, StopThenPlayRestartsFromTheBeginning) {
    play([] {
        int h = DOB_SoundLoad("data/sounds/tone.ogg");
        DOB_SoundSetVolume(h, 255);
        DOB_SoundPlay(h);
        DOB_Sleep(200);
        EXPECT_EQ(DOB_SoundStop(h), 1);
        EXPECT_EQ(DOB_SoundIsPlaying(h), 2);
        EXPECT_EQ(DOB_SoundPlay(h), 1);
        DOB_Sleep(800);
    });
    EXPECT_NEAR(static_cast<double>(soundEnd()), static_cast<double>(at(200) + kToneFrames), 2.0);
    // The stopped play fades out while the new one fades in: never louder
    // than the two together, and no jump at the restart.
    EXPECT_LE(peak(at(199), at(203)), 1.0f);
    float jump = 0.0f;
    for (size_t i = at(195); i < at(210); ++i)
        jump = std::max(jump, std::fabs(left[i + 1] - left[i]));
    EXPECT_LT(jump, 0.1f);  // a 440 Hz tone at half scale moves at most 0.031 a frame
}

TEST_F(Playback, PositionAtTheEndMakesTheNextPlayEndAtOnce) {
    play([] {
        int h = DOB_SoundLoad("data/sounds/tone.ogg");
        DOB_SoundSetVolume(h, 255);
        EXPECT_EQ(DOB_SoundSetPosition(h, -2), 1);
        EXPECT_EQ(DOB_SoundPlay(h), 1);
        EXPECT_EQ(DOB_SoundIsPlaying(h), 2);
        DOB_Sleep(300);
        // A play from half way through sounds for a quarter of a second.
        EXPECT_EQ(DOB_SoundSetPosition(h, 5512), 1);
        DOB_SoundPlay(h);
        DOB_Sleep(500);
    });
    EXPECT_EQ(soundStart(), at(300) + 1);
    EXPECT_NEAR(static_cast<double>(soundEnd()), static_cast<double>(at(300) + kToneFrames / 2),
                2.0);
}

TEST_F(Playback, DeletingAPlayingSoundFadesItOut) {
    play([] {
        int h = DOB_SoundLoad("data/sounds/tone.ogg");
        DOB_SoundSetVolume(h, 255);
        DOB_SoundPlay(h);
        DOB_Sleep(100);
        EXPECT_EQ(DOB_SoundDelete(h), 1);
        EXPECT_EQ(DOB_SoundIsPlaying(h), -1);
        DOB_Sleep(100);
    });
    EXPECT_GT(peak(at(90), at(100)), 0.4f);
    EXPECT_EQ(peak(at(103), left.size()), 0.0f);  // a 2 ms fade
}
