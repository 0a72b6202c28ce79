// Drawing speed side by side with its peers on identical data: the keyed
// blits of the game's own sprites and of synthetic pictures against SDL's
// run-length (SDL_RLEACCEL) and plain colour-key blits, the opaque blit
// against SDL and memcpy, the fill against SDL_FillRect, the blend against
// its per-pixel formula and the contact test against a raw-pointer loop.
// Prints the median ratios at the end; bench/README.md says why each peer is
// the fair one.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLO_BENCH=ON
//   ninja -C build/bench bench_blit && build/bench/bench_blit

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_common.h"
#include "game/level.h"
#include "gfx/bitmap_font.h"
#include "gfx/blit.h"
#include "gfx/collision.h"
#include "gfx/image.h"
#include "gfx/image_load.h"
#include "gfx/transform.h"
#include "level_fixture.h"

using namespace quillo;

namespace {

// Screen size; the kernel peer and BM_Memcpy also use the width as the screen's row stride in
// pixels.
constexpr int kFrameW = 640;
constexpr int kFrameH = 480;

// One keyed sprite: the rectangle of a frame in our image, and the same
// pixels as two SDL surfaces of their own (SDL users cut strips into
// frames), one run-length encoded, one plainly keyed.
struct Sprite {
    DOB_IMAGE image = 0;
    const uint16_t* pixels = nullptr;  // the frame's first pixel
    // Row stride of the image in pixels, half its pitch in bytes.
    int stride = 0;
    // The image's colour key as a 16-bit pixel, for the bare kernel.
    uint16_t keyPixel = 0;
    // Frame rectangle in the image; addFrames cuts frames side by side, so sy stays 0.
    int sx = 0, sy = 0, w = 0, h = 0;
    SDL_Surface* rle = nullptr;
    SDL_Surface* key = nullptr;
};

struct SpriteSet {
    std::vector<Sprite> sprites;
    std::vector<DOB_IMAGE> owned;  // pictures loaded here (the crab's belong to the crab)
    // Frame pixels over all sprites; drawSet reports two bytes per pixel per iteration.
    long pixels = 0;
};

// Everything setUp builds and tearDown frees; it is global because the benchmarks registered below
// reach it through pointers.
struct Scene {
    bench::LevelFixture level;
    DOB_IMAGE screen = 0;
    DOB_IMAGE opaque = 0;  // 640 x 480 picture without key
    DOB_IMAGE maskA = 0;   // contact masks
    DOB_IMAGE maskB = 0;
    uint16_t* screenPixels = nullptr;
    SDL_Surface* sdlScreen = nullptr;
    SDL_Surface* sdlOpaque = nullptr;
    SpriteSet game;      // the game's sprites
    SpriteSet runs;      // one 640 x 480 picture of random runs, half of them key
    SpriteSet ellipses;  // 24 ellipses of noise on key
};
Scene gScene;

// Wraps the image's own pixel memory without copying, so SDL and the image calls draw into the
// same screen.
SDL_Surface* wrap(DOB_IMAGE h) {
    return SDL_CreateRGBSurfaceWithFormatFrom(DOB_ImageGetPixels(h), DOB_ImageGetWidth(h),
                                              DOB_ImageGetHeight(h), 16, DOB_ImageGetPitch(h),
                                              SDL_PIXELFORMAT_RGB565);
}

// Copies the frame's rows, offset by sy rows and sx columns in the image, into a surface of the
// frame's size and gives it the image's colour key.
SDL_Surface* frameSurface(const Sprite& s, bool rle) {
    SDL_Surface* f = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 16, SDL_PIXELFORMAT_RGB565);
    const uint16_t* px = DOB_ImageGetPixels(s.image);
    const int stride = DOB_ImageGetPitch(s.image) / 2;
    for (int y = 0; y < s.h; ++y)
        std::memcpy(static_cast<uint8_t*>(f->pixels) + y * f->pitch,
                    px + static_cast<ptrdiff_t>(s.sy + y) * stride + s.sx,
                    static_cast<size_t>(s.w) * 2);
    SDL_SetColorKey(f, SDL_TRUE, static_cast<uint32_t>(DOB_ImageGetColorKey(s.image)));
    if (rle)
        SDL_SetSurfaceRLE(f, 1);
    // The first blit encodes the runs; it is not timed.
    SDL_BlitSurface(f, nullptr, gScene.sdlScreen, nullptr);
    return f;
}

// Cuts the image into equal frames side by side and drops any width left over, so a 100-pixel
// strip of 3 frames gives three 33-pixel frames. Invalid images and counts below 1 add nothing.
void addFrames(SpriteSet& set, DOB_IMAGE image, int frames) {
    if (DOB_ImageIsValid(image) == 0 || frames < 1)
        return;
    const int fw = DOB_ImageGetWidth(image) / frames, fh = DOB_ImageGetHeight(image);
    for (int i = 0; i < frames; ++i) {
        Sprite s;
        s.image = image;
        s.sx = i * fw;
        s.w = fw;
        s.h = fh;
        s.stride = DOB_ImageGetPitch(image) / 2;
        s.pixels = DOB_ImageGetPixels(image) + s.sx;
        s.keyPixel = static_cast<uint16_t>(DOB_ImageGetColorKey(image));
        s.rle = frameSurface(s, true);
        s.key = frameSurface(s, false);
        set.sprites.push_back(s);
        set.pixels += static_cast<long>(fw) * fh;
    }
}

void addPicture(SpriteSet& set, const std::string& name) {
    DOB_IMAGE h = DOB_ImageLoad(name.c_str());
    // A picture that fails to load is reported and left out, and the benchmarks run with the rest.
    if (h <= 0) {
        std::fprintf(stderr, "bench_blit: %s did not load\n", name.c_str());
        return;
    }
    set.owned.push_back(h);
    addFrames(set, h, 1);
}

// The crab's strips (every picture once, each frame a sprite), the garbage,
// the gold, the food and the scenery of level 0.
void loadGameSprites() {
    // Strips that share a picture add it once: each strip's image is checked against those already
    // seen.
    std::vector<DOB_IMAGE> seen;
    for (int i = 0; i < CCrab::kStripCount; ++i) {
        const AnimStrip& s = gScene.level.crab->strip(static_cast<CCrab::Strip>(i));
        bool again = false;
        for (DOB_IMAGE h : seen)
            again = again || h == s.image();
        if (!again) {
            seen.push_back(s.image());
            addFrames(gScene.game, s.image(), s.frames());
        }
    }
    const std::string folder = LevelFolder(0);
    for (int i = 0; i <= 6; ++i)
        addPicture(gScene.game, folder + "MUSOR_" + std::to_string(i) + ".GIF");
    for (int i = 0; i <= 1; ++i)
        addPicture(gScene.game, "DATA/GOLD_" + std::to_string(i) + ".GIF");
    for (int i = 0; i <= 2; ++i)
        addPicture(gScene.game, folder + "FOOD_" + std::to_string(i) + ".GIF");
    // Pictures per scenery layer 0 to 5, 26 in all.
    const int layers[] = {4, 3, 4, 4, 7, 4};
    for (int l = 0; l < 6; ++l)
        for (int i = 0; i < layers[l]; ++i)
            addPicture(gScene.game,
                       folder + "LAYER_" + std::to_string(l) + "_" + std::to_string(i) + ".GIF");
}

DOB_IMAGE keyedImage(int w, int h) {
    DOB_IMAGE img = DOB_ImageCreateEmpty(w, h);
    // Magenta is the key of every synthetic picture, matching the key pixels fillRuns and the
    // ellipses write.
    DOB_ImageSetColorKey(img, kRgbMagenta);
    return img;
}

// Runs of colour and of magenta, 1 to 60 pixels long.
void fillRuns(uint16_t* p, int n, unsigned seed) {
    // A fixed seed draws the same picture on every run, so timings compare between runs.
    std::mt19937 rng(seed);
    int i = 0;
    while (i < n) {
        // Lengths 1 to 60; about half the runs are key, so a keyed blit keeps switching between
        // skipping and copying.
        int run = static_cast<int>(rng() % 60) + 1;
        uint16_t c = rng() % 2 ? kPixelMagenta : static_cast<uint16_t>(rng() | 0x0020);
        for (int k = 0; k < run && i < n; ++k, ++i)
            p[i] = c;
    }
}

void makeSyntheticSprites() {
    DOB_IMAGE runs = keyedImage(kFrameW, kFrameH);
    fillRuns(DOB_ImageGetPixels(runs), kFrameW * kFrameH, 1);
    gScene.runs.owned.push_back(runs);
    addFrames(gScene.runs, runs, 1);
    std::mt19937 rng(7);
    for (int i = 0; i < 24; ++i) {
        // Widths are even, from 32 to 110; heights run from 24 to 83.
        const int w = 32 + 2 * static_cast<int>(rng() % 40), h = 24 + static_cast<int>(rng() % 60);
        DOB_IMAGE e = keyedImage(w, h);
        uint16_t* p = DOB_ImageGetPixels(e);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Pixel centres mapped to -0.5..0.5 on each axis; the ellipse filling the box is
                // dx² + dy² < 0.25, so the corners are key.
                double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
                p[y * w + x] = dx * dx + dy * dy < 0.25 ? static_cast<uint16_t>(rng() | 0x0020)
                                                        : kPixelMagenta;
            }
        gScene.ellipses.owned.push_back(e);
        addFrames(gScene.ellipses, e, 1);
    }
}

void setUp() {
    // The level comes first: the screen and image calls below rely on the engine it sets up.
    gScene.level.setUp();
    gScene.screen = DOB_ImageGetScreen();
    // The SDL screen must exist before sprites load, since frameSurface blits each new frame onto
    // it.
    gScene.sdlScreen = wrap(gScene.screen);
    gScene.screenPixels = DOB_ImageGetPixels(gScene.screen);
    gScene.opaque = DOB_ImageCreateEmpty(kFrameW, kFrameH);
    // The runs pattern again but without a key, so every pixel is copied.
    fillRuns(DOB_ImageGetPixels(gScene.opaque), kFrameW * kFrameH, 1);
    gScene.sdlOpaque = wrap(gScene.opaque);
    loadGameSprites();
    makeSyntheticSprites();
    // Two 106 x 50 masks that only meet in their last column: the whole box
    // is scanned.
    gScene.maskA = DOB_ImageCreateEmpty(106, 50);
    gScene.maskB = DOB_ImageCreateEmpty(106, 50);
    DOB_ImageFill(gScene.maskA, kRgbMagenta);
    DOB_ImageFill(gScene.maskB, kRgbMagenta);
    DOB_ImageFillRect(gScene.maskA, 105, 0, 1, 50, 0x00FF00);
    // Only pixel (105, 49) is set in both, the last of 5300 in row order, so the raw loop runs to
    // index 5299.
    DOB_ImageFillRect(gScene.maskB, 105, 49, 1, 1, 0xFFFFFF);
}

void freeSet(SpriteSet& set) {
    for (Sprite& s : set.sprites) {
        SDL_FreeSurface(s.rle);
        SDL_FreeSurface(s.key);
    }
    for (DOB_IMAGE h : set.owned)
        DOB_ImageDelete(h);
    // Empties the vectors and the pixel count, so a later setUp starts from nothing.
    set = SpriteSet{};
}

// Sprites and pictures are freed before the level is torn down, the reverse of setUp.
void tearDown() {
    freeSet(gScene.game);
    freeSet(gScene.runs);
    freeSet(gScene.ellipses);
    SDL_FreeSurface(gScene.sdlScreen);
    SDL_FreeSurface(gScene.sdlOpaque);
    gScene.level.tearDown();
}

// Each sprite of the set once, all inside the screen, as the game draws them.
enum class Peer { Quillo, KeyedCopy, SdlRle, SdlKey };

// Draws every sprite centred, x = (640 - w) / 2, so nothing is clipped; the peer chooses our image
// call, the bare keyed kernel or one of the two SDL surfaces.
void drawSet(benchmark::State& st, const SpriteSet* sprites, Peer peer) {
    const SpriteSet& set = *sprites;
    for (auto _ : st) {
        for (const Sprite& s : set.sprites) {
            const int x = (kFrameW - s.w) / 2, y = (kFrameH - s.h) / 2;
            if (peer == Peer::Quillo) {
                benchmark::DoNotOptimize(
                    DOB_ImageDrawPart(gScene.screen, x, y, s.image, s.sx, s.sy, s.w, s.h));
            } else if (peer == Peer::KeyedCopy) {
                // The kernel alone, without the image table's call.
                blit::CopyRectKeyed(s.pixels, s.stride, gScene.screenPixels + y * kFrameW + x,
                                    kFrameW, s.w, s.h, s.keyPixel);
            } else {
                SDL_Rect d{x, y, s.w, s.h};
                benchmark::DoNotOptimize(SDL_BlitSurface(peer == Peer::SdlRle ? s.rle : s.key,
                                                         nullptr, gScene.sdlScreen, &d));
            }
        }
        // Keeps the compiler from dropping screen writes that no result depends on.
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * set.pixels * 2);
}

// The same runs picture through the one-pixel-at-a-time reference kernel, the baseline for the
// fast keyed copy.
void BM_Runs_PerPixel(benchmark::State& st) {
    const Sprite& s = gScene.runs.sprites.front();
    for (auto _ : st) {
        blit::CopyRectKeyedReference(DOB_ImageGetPixels(s.image), kFrameW,
                                     DOB_ImageGetPixels(gScene.screen), kFrameW, kFrameW, kFrameH,
                                     kPixelMagenta);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * kFrameW * kFrameH * 2);
}

void BM_Opaque_Quillo(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(
            DOB_ImageDrawPart(gScene.screen, 0, 0, gScene.opaque, 0, 0, kFrameW, kFrameH));
    st.SetBytesProcessed(st.iterations() * kFrameW * kFrameH * 2);
}
void BM_Opaque_SDL(benchmark::State& st) {
    for (auto _ : st) {
        SDL_Rect d{0, 0, kFrameW, kFrameH};
        benchmark::DoNotOptimize(SDL_BlitSurface(gScene.sdlOpaque, nullptr, gScene.sdlScreen, &d));
    }
    st.SetBytesProcessed(st.iterations() * kFrameW * kFrameH * 2);
}
// A plain copy of the opaque picture, the floor the opaque blit is measured against.
void BM_Memcpy(benchmark::State& st) {
    uint16_t* to = DOB_ImageGetPixels(gScene.screen);
    const uint16_t* from = DOB_ImageGetPixels(gScene.opaque);
    for (auto _ : st) {
        std::memcpy(to, from, kFrameW * kFrameH * 2);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(st.iterations() * kFrameW * kFrameH * 2);
}

void BM_Fill_Quillo(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(
            DOB_ImageFillRect(gScene.screen, 0, 0, kFrameW, kFrameH, 0x336699));
}
void BM_Fill_SDL(benchmark::State& st) {
    // RgbToPixel turns the same colour into the pixel SDL writes, so both fills leave identical
    // screens.
    for (auto _ : st)
        benchmark::DoNotOptimize(SDL_FillRect(gScene.sdlScreen, nullptr, RgbToPixel(0x336699)));
}
void BM_Blend_Quillo(benchmark::State& st) {
    for (auto _ : st) {
        DOB_ImageBlendRect(DOB_ImageGetPixels(gScene.screen), 0, 0, kFrameW, kFrameH, kFrameW, 100,
                           0);
        benchmark::ClobberMemory();
    }
}
void BM_Blend_PerPixel(benchmark::State& st) {
    for (auto _ : st) {
        blit::BlendRectReference(DOB_ImageGetPixels(gScene.screen), kFrameW, kFrameW, kFrameH, 100,
                                 0);
        benchmark::ClobberMemory();
    }
}

// Whole masks at the same place and no offset, so the full box is tested.
void BM_Contact_Quillo(benchmark::State& st) {
    Rect box{0, 0, 106, 50};
    for (auto _ : st)
        benchmark::DoNotOptimize(test_images_deguss(gScene.maskA, box, gScene.maskB, box, 0, 0));
}
// The same question answered by a plain loop over both buffers.
void BM_Contact_RawPointer(benchmark::State& st) {
    const uint16_t* a = DOB_ImageGetPixels(gScene.maskA);
    const uint16_t* b = DOB_ImageGetPixels(gScene.maskB);
    for (auto _ : st) {
        // Stops at the first index where neither mask shows the key.
        bool hit = false;
        for (int i = 0; i < 106 * 50 && !hit; ++i)
            hit = a[i] != kPixelMagenta && b[i] != kPixelMagenta;
        benchmark::DoNotOptimize(hit);
    }
}

// Three lines of bitmap-font text on the screen with `range(0)` more
// pictures loaded: the cost of a glyph copy must not grow with them.
void BM_Glyphs(benchmark::State& st) {
    constexpr int kCell = 12, kGlyphs = 95;
    // 95 cells of 12 pixels: a 1140 x 16 picture filled with runs as glyph images.
    DOB_IMAGE cells = keyedImage(kCell * kGlyphs, 16);
    fillRuns(DOB_ImageGetPixels(cells), kCell * kGlyphs * 16, 3);
    std::vector<DOB_IMAGE> more;
    // range(0) extra 8 x 8 images, 0 or 1000 as registered below.
    for (int64_t i = 0; i < st.range(0); ++i)
        more.push_back(DOB_ImageCreateEmpty(8, 8));
    {
        // The font lives in this block, so it is gone before the extra images are deleted.
        APFontObj font(1, kGlyphs, cells, 0);
        font.SetTarget(DOB_ImageGetPixels(gScene.screen), kFrameW, kFrameH);
        for (auto _ : st)
            for (int line = 0; line < 3; ++line)
                benchmark::DoNotOptimize(
                    font.DrawString("THE CRAB TAKES THE GOLD", true, 20, 40 + 20 * line));
    }
    for (DOB_IMAGE h : more)
        DOB_ImageDelete(h);
}

// Sets are passed by pointer because registration happens before setUp fills them; through the
// pointer each run sees the sprites loaded later.
BENCHMARK_CAPTURE(drawSet, GameSprites_Quillo, &gScene.game, Peer::Quillo);
// Only the game sprites get the bare kernel peer, to isolate the cost of the image call.
BENCHMARK_CAPTURE(drawSet, GameSprites_KeyedCopy, &gScene.game, Peer::KeyedCopy);
BENCHMARK_CAPTURE(drawSet, GameSprites_SDL_RLE, &gScene.game, Peer::SdlRle);
BENCHMARK_CAPTURE(drawSet, GameSprites_SDL_Key, &gScene.game, Peer::SdlKey);
BENCHMARK_CAPTURE(drawSet, Ellipses_Quillo, &gScene.ellipses, Peer::Quillo);
BENCHMARK_CAPTURE(drawSet, Ellipses_SDL_RLE, &gScene.ellipses, Peer::SdlRle);
BENCHMARK_CAPTURE(drawSet, Ellipses_SDL_Key, &gScene.ellipses, Peer::SdlKey);
BENCHMARK_CAPTURE(drawSet, Runs_Quillo, &gScene.runs, Peer::Quillo);
BENCHMARK_CAPTURE(drawSet, Runs_SDL_RLE, &gScene.runs, Peer::SdlRle);
BENCHMARK_CAPTURE(drawSet, Runs_SDL_Key, &gScene.runs, Peer::SdlKey);
BENCHMARK(BM_Runs_PerPixel);
BENCHMARK(BM_Opaque_Quillo);
BENCHMARK(BM_Opaque_SDL);
BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Fill_Quillo);
BENCHMARK(BM_Fill_SDL);
BENCHMARK(BM_Blend_Quillo);
BENCHMARK(BM_Blend_PerPixel);
BENCHMARK(BM_Contact_Quillo);
BENCHMARK(BM_Contact_RawPointer);
BENCHMARK(BM_Glyphs)->Arg(0)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
    // --vector_unit=NAME draws with another vector unit than the widest.
    const char* unitFlag = "--vector_unit=";
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        // Every argument except --vector_unit passes on, argv[0] included; the flag itself is
        // consumed here and never reaches the benchmark library.
        if (std::strncmp(argv[i], unitFlag, std::strlen(unitFlag)) != 0) {
            args.push_back(argv[i]);
        } else if (!blit::UseVectorUnit(argv[i] + std::strlen(unitFlag))) {
            // An unknown unit ends the program before any benchmark runs.
            std::fprintf(stderr, "bench_blit: no vector unit %s here\n", argv[i]);
            return 1;
        }
    }
    argc = static_cast<int>(args.size());
    argv = args.data();
    bench::MedianReporter rep(bench::ConsoleOptions(argc, argv));
    if (!bench::RunBenchmarks(argc, argv, rep, bench::InHeadlessEngine(setUp, tearDown)))
        return 1;
    std::printf("\nMedian CPU time per call in us (vector unit: %s; above 1: ours is faster):\n",
                blit::VectorUnit());
    // Names follow BENCHMARK_CAPTURE: drawSet/ and then the capture name, each set compared with
    // both SDL peers.
    const char* sets[][2] = {{"GameSprites", "game sprites"},
                             {"Ellipses", "24 synthetic ellipses"},
                             {"Runs", "640x480 synthetic runs"}};
    for (const auto& set : sets) {
        const std::string ours = std::string("drawSet/") + set[0] + "_Quillo";
        const std::string what = std::string("keyed ") + set[1];
        bench::PrintRatio(rep, (what + " vs SDL RLE").c_str(), ours,
                          std::string("drawSet/") + set[0] + "_SDL_RLE");
        bench::PrintRatio(rep, (what + " vs SDL plain key").c_str(), ours,
                          std::string("drawSet/") + set[0] + "_SDL_Key");
    }
    bench::PrintRatio(rep, "keyed game sprites vs the kernel alone", "drawSet/GameSprites_Quillo",
                      "drawSet/GameSprites_KeyedCopy");
    bench::PrintRatio(rep, "keyed 640x480 synthetic runs vs per-pixel loop", "drawSet/Runs_Quillo",
                      "BM_Runs_PerPixel");
    bench::PrintRatio(rep, "opaque 640x480 vs SDL_BlitSurface", "BM_Opaque_Quillo",
                      "BM_Opaque_SDL");
    bench::PrintRatio(rep, "opaque 640x480 vs memcpy", "BM_Opaque_Quillo", "BM_Memcpy");
    bench::PrintRatio(rep, "full-screen FillRect vs SDL_FillRect", "BM_Fill_Quillo", "BM_Fill_SDL");
    bench::PrintRatio(rep, "full-screen BlendRect vs per-pixel formula", "BM_Blend_Quillo",
                      "BM_Blend_PerPixel");
    bench::PrintRatio(rep, "106x50 contact test vs raw-pointer loop", "BM_Contact_Quillo",
                      "BM_Contact_RawPointer");
    // Near 1 when the cost of a glyph does not grow with the number of images.
    bench::PrintRatio(rep, "3 lines of bitmap text: 1000 more images vs none", "BM_Glyphs/1000",
                      "BM_Glyphs/0");
    return 0;
}
