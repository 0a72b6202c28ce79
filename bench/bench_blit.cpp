// Drawing speed side by side with its peers on identical data: the image
// blits against SDL's software blits and memcpy, the fill against
// SDL_FillRect, the blend and the pixel contact test against their plain
// per-pixel versions. Prints the ratios at the end.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLO_BENCH=ON
//   ninja -C build/bench bench_blit && build/bench/bench_blit

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "gfx/blit.h"
#include "gfx/collision.h"
#include "gfx/image.h"
#include "gfx/transform.h"
#include "shell/harness.h"

using namespace quillo;

namespace {

constexpr int W = 640;
constexpr int H = 480;

struct Scene {
    DOB_IMAGE screen = 0;
    DOB_IMAGE opaque = 0;  // 640 x 480 picture without key
    DOB_IMAGE keyed = 0;   // the same pixels, magenta-keyed
    DOB_IMAGE maskA = 0;   // contact masks
    DOB_IMAGE maskB = 0;
    SDL_Surface* sdlScreen = nullptr;
    SDL_Surface* sdlOpaque = nullptr;
    SDL_Surface* sdlKeyed = nullptr;
};
Scene g;

// Sprite-like content: runs of colour and blobs of magenta.
void fillSpriteLike(uint16_t* p, int n, unsigned seed) {
    std::mt19937 rng(seed);
    int i = 0;
    while (i < n) {
        int run = static_cast<int>(rng() % 60) + 1;
        uint16_t c = rng() % 2 ? kPixelMagenta : static_cast<uint16_t>(rng() | 0x0020);
        for (int k = 0; k < run && i < n; ++k, ++i)
            p[i] = c;
    }
}

SDL_Surface* wrap(DOB_IMAGE h) {
    return SDL_CreateRGBSurfaceWithFormatFrom(DOB_ImageGetPixels(h), DOB_ImageGetWidth(h),
                                              DOB_ImageGetHeight(h), 16, DOB_ImageGetPitch(h),
                                              SDL_PIXELFORMAT_RGB565);
}

void setUp() {
    g.screen = DOB_ImageGetScreen();
    g.opaque = DOB_ImageCreateEmpty(W, H);
    g.keyed = DOB_ImageCreateEmpty(W, H);
    fillSpriteLike(DOB_ImageGetPixels(g.opaque), W * H, 1);
    std::memcpy(DOB_ImageGetPixels(g.keyed), DOB_ImageGetPixels(g.opaque), W * H * 2);
    DOB_ImageSetColorKey(g.keyed, kRgbMagenta);
    g.sdlScreen = wrap(g.screen);
    g.sdlOpaque = wrap(g.opaque);
    g.sdlKeyed = wrap(g.keyed);
    SDL_SetColorKey(g.sdlKeyed, SDL_TRUE, kPixelMagenta);
    // Two 106 x 50 masks that only meet in their last column: the whole box
    // is scanned.
    g.maskA = DOB_ImageCreateEmpty(106, 50);
    g.maskB = DOB_ImageCreateEmpty(106, 50);
    DOB_ImageFill(g.maskA, kRgbMagenta);
    DOB_ImageFill(g.maskB, kRgbMagenta);
    DOB_ImageFillRect(g.maskA, 0, 0, 106, 50, 0x00FF00);
    DOB_ImageFillRect(g.maskA, 0, 0, 105, 50, kRgbMagenta);
    DOB_ImageFillRect(g.maskB, 105, 49, 1, 1, 0xFFFFFF);
}

void tearDown() {
    SDL_FreeSurface(g.sdlScreen);
    SDL_FreeSurface(g.sdlOpaque);
    SDL_FreeSurface(g.sdlKeyed);
}

void BM_Opaque_Quillo(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(DOB_ImageDrawPart(g.screen, 0, 0, g.opaque, 0, 0, W, H));
    st.SetBytesProcessed(st.iterations() * W * H * 2);
}
void BM_Opaque_SDL(benchmark::State& st) {
    SDL_Rect r{0, 0, W, H};
    for (auto _ : st) {
        SDL_Rect d{0, 0, W, H};
        benchmark::DoNotOptimize(SDL_BlitSurface(g.sdlOpaque, &r, g.sdlScreen, &d));
    }
    st.SetBytesProcessed(st.iterations() * W * H * 2);
}
void BM_Keyed_Quillo(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(DOB_ImageDrawPart(g.screen, 0, 0, g.keyed, 0, 0, W, H));
    st.SetBytesProcessed(st.iterations() * W * H * 2);
}
void BM_Keyed_SDL(benchmark::State& st) {
    SDL_Rect r{0, 0, W, H};
    for (auto _ : st) {
        SDL_Rect d{0, 0, W, H};
        benchmark::DoNotOptimize(SDL_BlitSurface(g.sdlKeyed, &r, g.sdlScreen, &d));
    }
    st.SetBytesProcessed(st.iterations() * W * H * 2);
}
void BM_Keyed_PerPixel(benchmark::State& st) {
    for (auto _ : st) {
        blit::CopyRectKeyedReference(DOB_ImageGetPixels(g.keyed), W, DOB_ImageGetPixels(g.screen),
                                     W, W, H, kPixelMagenta);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * W * H * 2);
}
void BM_Memcpy(benchmark::State& st) {
    for (auto _ : st) {
        std::memcpy(DOB_ImageGetPixels(g.screen), DOB_ImageGetPixels(g.opaque), W * H * 2);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * W * H * 2);
}
void BM_Fill_Quillo(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(DOB_ImageFillRect(g.screen, 0, 0, W, H, 0x336699));
}
void BM_Fill_SDL(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(SDL_FillRect(g.sdlScreen, nullptr, RgbToPixel(0x336699)));
}
void BM_Blend_Quillo(benchmark::State& st) {
    for (auto _ : st) {
        DOB_ImageBlendRect(DOB_ImageGetPixels(g.screen), 0, 0, W, H, W, 100, 0);
        benchmark::ClobberMemory();
    }
}
void BM_Blend_PerPixel(benchmark::State& st) {
    for (auto _ : st) {
        blit::BlendRectReference(DOB_ImageGetPixels(g.screen), W, W, H, 100, 0);
        benchmark::ClobberMemory();
    }
}
void BM_Contact_Quillo(benchmark::State& st) {
    Rect box{0, 0, 106, 50};
    for (auto _ : st)
        benchmark::DoNotOptimize(test_images_deguss(g.maskA, box, g.maskB, box, 0, 0));
}
// The same scan reading each pixel through DOB_ImageGetPixel.
void BM_Contact_PerPixelCalls(benchmark::State& st) {
    for (auto _ : st) {
        bool hit = false;
        for (int x = 0; x < 106 && !hit; ++x)
            for (int y = 0; y < 50; ++y) {
                if (DOB_ImageGetPixel(g.maskA, x, y) == 0xF800F8)
                    continue;
                if (DOB_ImageGetPixel(g.maskB, x, y) != 0xF800F8) {
                    hit = true;
                    break;
                }
            }
        benchmark::DoNotOptimize(hit);
    }
}

BENCHMARK(BM_Opaque_Quillo);
BENCHMARK(BM_Opaque_SDL);
BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Keyed_Quillo);
BENCHMARK(BM_Keyed_SDL);
BENCHMARK(BM_Keyed_PerPixel);
BENCHMARK(BM_Fill_Quillo);
BENCHMARK(BM_Fill_SDL);
BENCHMARK(BM_Blend_Quillo);
BENCHMARK(BM_Blend_PerPixel);
BENCHMARK(BM_Contact_Quillo);
BENCHMARK(BM_Contact_PerPixelCalls);

// Keeps each benchmark's time per iteration for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                ns[r.run_name.function_name] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ns;
};

void printRatio(const RatioReporter& rep, const char* what, const char* ours, const char* peer) {
    auto a = rep.ns.find(ours);
    auto b = rep.ns.find(peer);
    if (a == rep.ns.end() || b == rep.ns.end() || a->second <= 0)
        return;
    std::printf("  %-44s %8.1f us vs %8.1f us   peer/ours = %5.2f\n", what, a->second / 1000.0,
                b->second / 1000.0, b->second / a->second);
}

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
    std::printf("\nRatios of CPU time per call (vector unit: %s; above 1 means ours is faster):\n",
                blit::VectorUnit());
    printRatio(rep, "opaque 640x480 DrawPart vs SDL_BlitSurface", "BM_Opaque_Quillo",
               "BM_Opaque_SDL");
    printRatio(rep, "opaque 640x480 DrawPart vs memcpy", "BM_Opaque_Quillo", "BM_Memcpy");
    printRatio(rep, "keyed 640x480 DrawPart vs SDL keyed blit", "BM_Keyed_Quillo", "BM_Keyed_SDL");
    printRatio(rep, "keyed 640x480 DrawPart vs memcpy", "BM_Keyed_Quillo", "BM_Memcpy");
    printRatio(rep, "keyed 640x480 DrawPart vs per-pixel loop", "BM_Keyed_Quillo",
               "BM_Keyed_PerPixel");
    printRatio(rep, "full-screen FillRect vs SDL_FillRect", "BM_Fill_Quillo", "BM_Fill_SDL");
    printRatio(rep, "full-screen BlendRect vs per-pixel formula", "BM_Blend_Quillo",
               "BM_Blend_PerPixel");
    printRatio(rep, "106x50 test_images_deguss vs GetPixel calls", "BM_Contact_Quillo",
               "BM_Contact_PerPixelCalls");
    return 0;
}
