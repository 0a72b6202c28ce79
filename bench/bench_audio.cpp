// Audio costs as ratios: mixing one second of output with eight sounds and a
// tune playing (our mixer, our sequencer, FluidSynth with the SoundFont), as
// a fraction of that second; and decoding every game sound, as a fraction of
// the sounds' playing time. Medians of CPU time over the repetitions.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_common.h"
#include "platform/audio/fluid_synth_host.h"
#include "platform/audio/midi_file.h"
#include "platform/audio/mixer.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/resampler.h"
#include "platform/audio/sequencer.h"

namespace {

namespace fs = std::filesystem;
// Two directories up from this file: the directory that holds assets/DATA.
const fs::path kRoot = fs::path(__FILE__).parent_path().parent_path();
// The mixer's output rate; the game's sounds decode at 22050 Hz and are resampled up to it.
constexpr int kRate = 44100;
constexpr int kBlock = 512;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry of the sounds folder, in directory order; main refuses to run when there are none.
std::vector<fs::path> gameSounds() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(kRoot / "assets" / "DATA" / "SOUNDS"))
        out.push_back(e.path());
    return out;
}

// An output that renders only when the benchmark asks.
class BenchOutput final : public quillo::AudioOutput {
  public:
    // Starting renders nothing, and realTime is false, so samples come only from the render calls
    // the benchmark makes.
    bool start(quillo::AudioRenderer&) override { return true; }
    void stop() override {}
    int rate() const override { return kRate; }
    bool realTime() const override { return false; }
};

// Seconds of playing time, the sample count over the 22050 Hz source rate, set by decodeAll for
// main's ratio.
double gSamplesSeconds = 0.0;

void decodeAll(benchmark::State& state) {
    std::vector<std::string> files;
    // Files are read before the timed loop, so only decoding and resampling are measured.
    for (const fs::path& p : gameSounds())
        files.push_back(readFile(p));
    size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const std::string& f : files) {
            std::istringstream in(f);
            std::vector<int16_t> pcm;
            quillo::DecodeOggVorbis(in, pcm);
            samples += pcm.size();
            benchmark::DoNotOptimize(quillo::ResampleSound(pcm, 22050, kRate).data());
        }
    }
    gSamplesSeconds = static_cast<double>(samples) / 22050.0;
}

void mixOneSecond(benchmark::State& state) {
    BenchOutput out;
    quillo::Mixer mixer(out);
    std::vector<int> slots;
    for (const fs::path& p : gameSounds()) {
        std::istringstream in(readFile(p));
        std::vector<int16_t> pcm;
        quillo::DecodeOggVorbis(in, pcm);
        // Long enough that all eight play through the measured second.
        std::vector<int16_t> looped;
        // Repeats the sound to at least 30 s at 22050 Hz, 661500 samples; an empty decode adds
        // nothing.
        while (looped.size() < 30u * 22050u && !pcm.empty())
            looped.insert(looped.end(), pcm.begin(), pcm.end());
        slots.push_back(mixer.attach(quillo::ResampleSound(looped, 22050, kRate)));
        if (slots.size() == 8)
            break;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        mixer.setGain(slots[i], 0.5f);
        mixer.play(slots[i], 1, 0);
    }
    quillo::FluidSynthHost synth(kRate, quillo::FindSoundFont("", nullptr));
    synth.waitLoaded();
    quillo::Sequencer seq(out, synth);
    std::string mid = readFile(kRoot / "assets" / "DATA" / "MUSIC" / "START.MID");
    quillo::MidiFile file;
    quillo::ReadMidiFile(reinterpret_cast<const uint8_t*>(mid.data()), mid.size(), file);
    seq.play(quillo::LayOutTune(file, kRate), 0xFFFFFFFFu, 1.0f);
    mixer.setMusic(&seq);
    std::vector<float> buf(2 * kBlock);
    for (auto _ : state) {
        // 44100 / 512 needs 87 blocks, 44544 frames, slightly over one second.
        for (int done = 0; done < kRate; done += kBlock)
            mixer.render(buf.data(), kBlock);
        benchmark::DoNotOptimize(buf.data());
    }
    // The sequencer, declared after the mixer, is destroyed first; detaching it here means the
    // mixer no longer points to it then.
    mixer.setMusic(nullptr);
}

BENCHMARK(decodeAll)->Unit(benchmark::kMillisecond);
BENCHMARK(mixOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (gameSounds().empty()) {
        std::fprintf(stderr, "bench_audio: no sounds under %s\n", kRoot.c_str());
        return 1;
    }
    quillo::bench::MedianReporter rep(quillo::bench::ConsoleOptions(argc, argv));
    if (!quillo::bench::RunBenchmarks(argc, argv, rep))
        return 1;
    // Medians of CPU time, in milliseconds.
    std::printf("mixing 8 sounds and a tune: %.2f%% of real time (one core)\n",
                rep.cpu("mixOneSecond") / 10.0);
    // The mix figure above divides milliseconds per second by 10 to give a percent. Here
    // milliseconds become seconds, divided by the playing time and times 100; this is skipped when
    // decodeAll left no samples.
    if (gSamplesSeconds > 0.0)
        std::printf("decoding every game sound: %.2f%% of their playing time\n",
                    rep.cpu("decodeAll") / 1000.0 / gSamplesSeconds * 100.0);
    return 0;
}
