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

constexpr int kFrameW = 640;
constexpr int kFrameH = 480;

bench::LevelFixture gLevel;

// The frame as the play loop composes it, without the crab's pacing wait
// (its draw is the strip's next frame).
void BM_PlayFrame(benchmark::State& st) {
    AnimStrip walk = gLevel.crab->currentEntry().strip;
    for (auto _ : st) {
        gLevel.scene->DrawBackground();
        walk.DrawNext(gLevel.scene->screen, gLevel.crab->x() - gLevel.scene->scroll,
                      gLevel.crab->y());
        gLevel.scene->DrawGarbagePieces();
        gLevel.scene->DrawFoodLayer();
        gLevel.scene->DrawForeground();
        gLevel.gauges->Draw();
        benchmark::ClobberMemory();
    }
}

void BM_Memcpy(benchmark::State& st) {
    std::vector<uint16_t> a(kFrameW * kFrameH, 0x1234), b(kFrameW * kFrameH);
    for (auto _ : st) {
        std::memcpy(b.data(), a.data(), kFrameW * kFrameH * 2);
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
    if (!bench::RunBenchmarks(
            argc, argv, rep,
            bench::InHeadlessEngine([] { gLevel.setUp(); }, [] { gLevel.tearDown(); })))
        return 1;
    const double frame = rep.cpu("BM_PlayFrame"), copy = rep.cpu("BM_Memcpy");
    if (frame > 0 && copy > 0)
        std::printf(
            "\nOne play frame of level 0 costs %.2f memcpy copies of a 640x480 frame "
            "(medians of CPU time)\n",
            frame / copy);
    return 0;
}
