// Picture decoding speed against stb_image on the same bytes, in one run: the
// 640 x 480 menu picture (JPEG) and a wide animation strip (GIF). Each pair
// decodes to 8-bit RGB; the full load into an RGB 5-6-5 image is timed too.
// The ratios (ours / stb_image) are printed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core.h"
#include "gfx/image.h"
#include "gfx/image_load.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

std::vector<uint8_t> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

const std::filesystem::path kRoot = std::filesystem::path(__FILE__).parent_path().parent_path();

const std::vector<uint8_t>& jpeg() {
    static const std::vector<uint8_t> b = readFile(kRoot / "assets" / "DATA" / "MENU" / "MENU.JPG");
    return b;
}
const std::vector<uint8_t>& gif() {
    static const std::vector<uint8_t> b =
        readFile(kRoot / "tests" / "fixtures" / "decode" / "strip.gif");
    return b;
}

void ours(benchmark::State& state, const std::vector<uint8_t>& (*bytes)()) {
    const std::vector<uint8_t>& b = bytes();
    for (auto _ : state) {
        quillo::RgbPicture pic;
        if (quillo::DecodePicture(b.data(), b.size(), pic) != quillo::DecodeResult::Ok)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pic.rgb.data());
    }
}

void stb(benchmark::State& state, const std::vector<uint8_t>& (*bytes)()) {
    const std::vector<uint8_t>& b = bytes();
    for (auto _ : state) {
        int w = 0, h = 0, n = 0;
        stbi_uc* p = stbi_load_from_memory(b.data(), static_cast<int>(b.size()), &w, &h, &n, 3);
        if (p == nullptr)
            state.SkipWithError("stb_image failed");
        benchmark::DoNotOptimize(p);
        stbi_image_free(p);
    }
}

void loadImage(benchmark::State& state, const std::vector<uint8_t>& (*bytes)()) {
    quillo::Engine().running.store(1);
    const std::vector<uint8_t>& b = bytes();
    for (auto _ : state) {
        DOB_IMAGE h = DOB_ImageLoadMemory(b.data(), static_cast<int>(b.size()));
        if (h <= 0)
            state.SkipWithError("load failed");
        DOB_ImageDelete(h);
    }
    quillo::Engine().running.store(0);
}

BENCHMARK_CAPTURE(ours, jpeg_640x480, jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stb, jpeg_640x480, jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadImage, jpeg_640x480, jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, gif_strip, gif)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stb, gif_strip, gif)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadImage, gif_strip, gif)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (jpeg().empty() || gif().empty()) {
        std::fprintf(stderr, "bench_decode: the pictures were not found under %s\n", kRoot.c_str());
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* what : {"jpeg_640x480", "gif_strip"}) {
        auto o = reporter.times.find(std::string("ours/") + what);
        auto s = reporter.times.find(std::string("stb/") + what);
        auto l = reporter.times.find(std::string("loadImage/") + what);
        if (o == reporter.times.end() || s == reporter.times.end() || s->second <= 0)
            continue;
        std::printf("%-14s decode ours / stb_image = %.2f", what, o->second / s->second);
        if (l != reporter.times.end())
            std::printf("   full load into an image / stb_image = %.2f", l->second / s->second);
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}
