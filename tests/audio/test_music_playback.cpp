// Tunes through our sequencer and the real FluidSynth in the mixer on the
// virtual output: the beat they start and stop on, the repeat, the file in
// the working directory that replaces a built-in tune.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "audio/audio.h"
#include "audio/audio_setup.h"
#include "engine/lifecycle.h"
#include "fixtures/audio_pack.h"
#include "fixtures/midi_writer.h"
#include "fixtures/temp_dir.h"
#include "platform/audio/devices.h"
#include "platform/audio/virtual_audio_output.h"
#include "shell/harness.h"

using namespace quillo;
using quillo::testing::Bytes;
using quillo::testing::TrackWriter;

namespace {

constexpr int kRate = 44100;

size_t at(int ms) {
    return static_cast<size_t>(ms) * kRate / 1000;
}

// An organ chord held for four beats of half a second; the tune ends there.
Bytes organTune(int key) {
    TrackWriter t;
    t.tempo(0, 500000)
        .program(0, 0, 19)
        .on(0, 0, key)
        .on(0, 0, key + 7)
        .off(384, 0, key)
        .off(0, 0, key + 7);
    return quillo::testing::MidiFileOf(0, 96, {t.end()});
}

Bytes cutShort(Bytes b, size_t n) {
    b.resize(b.size() - n);
    return b;
}

// Four beats without a note.
Bytes silentTune() {
    return quillo::testing::MidiFileOf(0, 96, {TrackWriter().tempo(0, 500000).end(384)});
}

class Music : public ::testing::Test {
  protected:
    Music()
        : pack_({{"data/music/start.mid", organTune(60)},
                 {"data/music/pause.mid", organTune(67)},
                 {"data/music/broken.mid", cutShort(organTune(60), 5)}}) {}

    // The game runs with audio started at the clock's first moment; the
    // output's beats are then every half second from frame 0.
    void play(const std::function<void()>& game) {
        HeadlessSession s;
        VirtualAudioOutput out(s.clock(), kRate);
        out.record(true);
        SetAudioDeviceFactory([&] { return MakeMixerDevices(out, {}); });
        s.run([&] {
            ASSERT_EQ(DOB_AudioInit(), 0);
            game();
        });
        ReleaseAudioDevices();  // before the output they play on goes
        SetAudioDeviceFactory(nullptr);
        st = out.recorded();
    }

    // Root mean square of both channels over [from, to) milliseconds.
    double rms(int fromMs, int toMs) const {
        double sum = 0.0;
        size_t n = 0;
        for (size_t i = 2 * at(fromMs); i < 2 * at(toMs) && i < st.size(); ++i, ++n)
            sum += static_cast<double>(st[i]) * st[i];
        return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
    }

    quillo::testing::ScopedPack pack_;
    std::vector<float> st;
};

}  // namespace

TEST_F(Music, ATuneStartsAndStopsOnTheNextBeat) {
    play([] {
        int h = DOB_MusicLoad("data/music/start.mid");
        ASSERT_GT(h, 0);
        DOB_MusicSetVolume(h, 200);
        DOB_Sleep(120);
        EXPECT_EQ(DOB_MusicPlay(h), 1);  // at 120 ms: starts at the beat at 500 ms
        DOB_Sleep(1080);
        EXPECT_EQ(DOB_MusicStop(h), 1);  // at 1200 ms: stops at the tune's beat at 1500 ms
        DOB_Sleep(2000);
    });
    EXPECT_LT(rms(0, 500), 1e-6);  // silence (FluidSynth's effects leave a trace below that)
    EXPECT_GT(rms(505, 1000), 0.01);
    EXPECT_GT(rms(1400, 1500), 0.01);
    // After the stop the notes are released: they and the reverb die away
    // (more than 40 dB down a second later).
    EXPECT_LT(rms(2500, 3200), rms(1400, 1500) / 100);
}

TEST_F(Music, ATuneRepeatsWithoutAGap) {
    play([] {
        int h = DOB_MusicLoad("data/music/start.mid");
        DOB_MusicSetVolume(h, 200);
        DOB_MusicPlay(h);  // at 0 ms: on the beat at once
        DOB_Sleep(4500);
    });
    // One pass is two seconds; the repeat begins at 2000 ms and 4000 ms.
    double held = rms(1000, 1900);
    ASSERT_GT(held, 0.01);
    for (int ms = 1900; ms < 2200; ms += 10)
        EXPECT_GT(rms(ms, ms + 10), held * 0.3) << ms;
    EXPECT_GT(rms(4000, 4400), held * 0.5);
}

TEST_F(Music, StoppingATuneThatIsNotCurrentChangesNothing) {
    play([] {
        int start = DOB_MusicLoad("data/music/start.mid");
        int pause = DOB_MusicLoad("data/music/pause.mid");
        DOB_MusicSetVolume(start, 200);
        DOB_MusicPlay(start);
        DOB_Sleep(600);
        EXPECT_EQ(DOB_MusicStop(pause), 1);
        EXPECT_EQ(AudioCurrentTune(), start);
        DOB_Sleep(1000);
    });
    EXPECT_GT(rms(1000, 1600), 0.01);
}

TEST_F(Music, AFileInTheWorkingDirectoryReplacesTheBuiltInTune) {
    quillo::testing::TempWorkDir dir;
    std::filesystem::create_directories("data/music");
    Bytes silent = silentTune();
    std::ofstream("data/music/start.mid", std::ios::binary)
        .write(reinterpret_cast<const char*>(silent.data()), static_cast<long>(silent.size()));
    std::ofstream("data/music/pause.mid") << "not a MIDI file";
    play([] {
        int start = DOB_MusicLoad("data/music/start.mid");  // the silent file
        int pause = DOB_MusicLoad("data/music/pause.mid");  // no MIDI file: the resource
        EXPECT_EQ(DOB_MusicLoad("data/music/broken.mid"), -1);
        EXPECT_EQ(DOB_MusicLoad("data/music/missing.mid"), -1);
        DOB_MusicSetVolume(start, 200);
        DOB_MusicSetVolume(pause, 200);
        DOB_MusicPlay(start);
        DOB_Sleep(1000);
        DOB_MusicPlay(pause);  // at 1000 ms, on the silent tune's beat
        DOB_Sleep(1000);
    });
    EXPECT_LT(rms(0, 1000), 1e-6);
    EXPECT_GT(rms(1100, 2000), 0.01);
}
