// Picture decoding speed against stb_image on the same bytes, in one run: the
// 640 x 480 menu picture (JPEG) and a wide animation strip (GIF). Both sides
// end with RGB 5-6-5 pixels (ours decodes straight to them, stb_image's RGB
// goes through the conversion our RGB decoders use), and both reuse memory: the allocator keeps
// freed blocks instead of giving them back to the system, so neither side pays for fresh pages on
// each decode. The full load into an image is timed too. Prints the median ratios (ours /
// stb_image).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_common.h"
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
    static const std::vector<uint8_t> kBytes =
        readFile(kRoot / "assets" / "DATA" / "MENU" / "MENU.JPG");
    return kBytes;
}
const std::vector<uint8_t>& gif() {
    static const std::vector<uint8_t> kBytes =
        readFile(kRoot / "tests" / "fixtures" / "decode" / "strip.gif");
    return kBytes;
}

// The RGB 5-6-5 pixels each side ends with, reused across iterations.
std::vector<uint16_t>& pixels(size_t n) {
    static std::vector<uint16_t> px;
    if (px.size() < n)
        px.resize(n);
    return px;
}

// Ours decodes straight to RGB 5-6-5 (JPEG and GIF), into the same picture
// each time.
void ours(benchmark::State& state, const std::vector<uint8_t>& (*bytes)()) {
    const std::vector<uint8_t>& b = bytes();
    quillo::PixelPicture pic;
    for (auto _ : state) {
        if (quillo::DecodePicture(b.data(), b.size(), pic) != quillo::DecodeResult::Ok) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(pic.px.data());
    }
}

// Ours to 8-bit RGB, then the conversion (the loader's way before it decoded
// straight to 5-6-5).
void oursRgb(benchmark::State& state, const std::vector<uint8_t>& (*bytes)()) {
    const std::vector<uint8_t>& b = bytes();
    quillo::RgbPicture pic;
    for (auto _ : state) {
        if (quillo::DecodePicture(b.data(), b.size(), pic) != quillo::DecodeResult::Ok) {
            state.SkipWithError("decode failed");
            break;
        }
        const size_t n = pic.rgb.size() / 3;
        quillo::RgbBytesToPixels(pic.rgb.data(), n, pixels(n).data());
        benchmark::DoNotOptimize(pixels(n).data());
    }
}

// stb_image to 8-bit RGB, then the same conversion.
void stb(benchmark::State& state, const std::vector<uint8_t>& (*bytes)()) {
    const std::vector<uint8_t>& b = bytes();
    for (auto _ : state) {
        int w = 0, h = 0, n = 0;
        stbi_uc* p = stbi_load_from_memory(b.data(), static_cast<int>(b.size()), &w, &h, &n, 3);
        if (p == nullptr) {
            state.SkipWithError("stb_image failed");
            break;
        }
        const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
        quillo::RgbBytesToPixels(p, count, pixels(count).data());
        benchmark::DoNotOptimize(pixels(count).data());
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
BENCHMARK_CAPTURE(oursRgb, jpeg_640x480, jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stb, jpeg_640x480, jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadImage, jpeg_640x480, jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, gif_strip, gif)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(oursRgb, gif_strip, gif)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stb, gif_strip, gif)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadImage, gif_strip, gif)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Freed blocks stay with the allocator (no trimming, no separate
    // mappings for large blocks): both sides reuse their memory.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    if (jpeg().empty() || gif().empty()) {
        std::fprintf(stderr, "bench_decode: the pictures were not found under %s\n", kRoot.c_str());
        return 1;
    }
    quillo::bench::MedianReporter rep(quillo::bench::ConsoleOptions(argc, argv));
    if (!quillo::bench::RunBenchmarks(argc, argv, rep))
        return 1;
    std::printf("\nMedian CPU time per decode to RGB 5-6-5 (below 1: ours is faster):\n");
    for (const std::string what : {"jpeg_640x480", "gif_strip"}) {
        const double s = rep.cpu("stb/" + what);
        if (s <= 0)
            continue;
        std::printf(
            "  %-14s ours / stb_image = %.2f   ours via RGB / stb_image = %.2f   "
            "full load into an image / stb_image = %.2f\n",
            what.c_str(), rep.cpu("ours/" + what) / s, rep.cpu("oursRgb/" + what) / s,
            rep.cpu("loadImage/" + what) / s);
    }
    return 0;
}
