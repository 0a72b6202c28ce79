// One frame of play on level 0 against copying a 640 x 480 frame with
// memcpy: the background window, the crab, the garbage pieces in front of
// it, the food layer, the foreground and the gauges, as the play loop draws
// them. Also the building of level 0 (its loading steps not paced).
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLO_BENCH=ON
//   ninja -C build/bench bench_frame && build/bench/bench_frame

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_common.h"
#include "level_fixture.h"

using namespace quillo;

namespace {

constexpr int W = 640;
constexpr int H = 480;

bench::LevelFixture g;

// The frame as the play loop composes it, without the crab's pacing wait
// (its draw is the strip's next frame).
void BM_PlayFrame(benchmark::State& st) {
    AnimStrip walk = g.crab->currentEntry().strip;
    for (auto _ : st) {
        g.scene->DrawBackground();
        walk.DrawNext(g.scene->screen, g.crab->x() - g.scene->scroll, g.crab->y());
        g.scene->DrawGarbagePieces();
        g.scene->DrawFoodLayer();
        g.scene->DrawForeground();
        g.gauges->Draw();
        benchmark::ClobberMemory();
    }
}

void BM_Memcpy(benchmark::State& st) {
    std::vector<uint16_t> a(W * H, 0x1234), b(W * H);
    for (auto _ : st) {
        std::memcpy(b.data(), a.data(), W * H * 2);
        benchmark::ClobberMemory();
    }
}

void BM_BuildLevel0(benchmark::State& st) {
    for (auto _ : st) {
        CScene scene;
        CObjectStore store;
        std::unique_ptr<CLevel> level = CreateLevel(0, scene, store);
        DOB_ImageDelete(level->crabMaskRight);
        DOB_ImageDelete(level->crabMaskLeft);
    }
}

BENCHMARK(BM_PlayFrame);
BENCHMARK(BM_Memcpy);
BENCHMARK(BM_BuildLevel0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::MedianReporter rep(bench::ConsoleOptions(argc, argv));
    if (!bench::RunBenchmarks(argc, argv, rep,
                              bench::InHeadlessEngine([] { g.setUp(); }, [] { g.tearDown(); })))
        return 1;
    const double frame = rep.cpu("BM_PlayFrame"), copy = rep.cpu("BM_Memcpy");
    if (frame > 0 && copy > 0)
        std::printf(
            "\nOne play frame of level 0 costs %.2f memcpy copies of a 640x480 frame "
            "(medians of CPU time)\n",
            frame / copy);
    return 0;
}
