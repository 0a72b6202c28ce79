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
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/crab.h"
#include "game/game_sounds.h"
#include "game/gauges.h"
#include "game/levels.h"
#include "game/object_store.h"
#include "game/scene.h"
#include "shell/harness.h"

using namespace quillo;

namespace {

constexpr int W = 640;
constexpr int H = 480;

struct Play {
    std::unique_ptr<CScene> scene;
    std::unique_ptr<CObjectStore> store;
    GameSounds sounds;
    std::unique_ptr<CGauges> gauges;
    std::unique_ptr<CLevel> level;
    std::unique_ptr<CCrab> crab;
};
Play g;

void setUp() {
    g.scene = std::make_unique<CScene>();
    g.store = std::make_unique<CObjectStore>();
    g.gauges = std::make_unique<CGauges>(*g.scene, g.sounds);
    g.level = CreateLevel(0, *g.scene, *g.store);
    g.crab = std::make_unique<CCrab>(*g.scene, *g.store, *g.gauges, g.sounds, 5, 0);
    g.crab->SetWalkBox(g.level->walkMinX, g.level->walkMinY, g.level->walkMaxX, g.level->walkMaxY);
    // In the middle of the level, among garbage, with the view following.
    g.crab->SetPosition(1300, 250);
    g.crab->SetMasks(g.level->crabMaskRight, g.level->crabMaskLeft);
    g.scene->scroll = 1000;
    g.gauges->StartLevel(100000, 500);
    g.store->TestGarbage(1300, 250, g.crab->width(), g.crab->height(), *g.scene,
                         g.crab->maskRight());
}

void tearDown() {
    g.crab.reset();
    g.level.reset();
    g.gauges.reset();
    g.store.reset();
    g.scene.reset();
}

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

// Keeps each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> cpu;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter rep;
    HeadlessSession session(false);
    session.run([&] {
        setUp();
        benchmark::RunSpecifiedBenchmarks(&rep);
        tearDown();
    });
    benchmark::Shutdown();
    const double frame = rep.cpu["BM_PlayFrame"], copy = rep.cpu["BM_Memcpy"];
    if (frame > 0 && copy > 0)
        std::printf("\nOne play frame of level 0 costs %.2f memcpy copies of a 640x480 frame\n",
                    frame / copy);
    return 0;
}
