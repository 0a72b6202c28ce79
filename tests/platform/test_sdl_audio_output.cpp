// The machine's sound output on SDL's dummy audio driver: silenced while the
// player is away, it plays silence and asks the mix for nothing, so tunes and
// sounds go on from where they were. (SDL's audio thread calls the renderer:
// this suite runs two threads, like a std::thread of its own.)

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio/sdl_audio_output.h"

using namespace quillo;

namespace {

struct Counting : AudioRenderer {
    std::atomic<long> frames{0};
    void render(float* stereo, int n) override {
        for (int i = 0; i < 2 * n; ++i)
            stereo[i] = 0.25f;
        frames.fetch_add(n);
    }
};

// Waits (up to a few seconds) until the renderer has been asked for more.
bool askedAgain(const Counting& r) {
    long before = r.frames.load();
    for (int i = 0; i < 300; ++i) {
        if (r.frames.load() > before)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(SdlAudioOutput, SilencedOutputAsksTheMixForNothingUntilItEnds) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto out = SdlAudioOutput::Open(&why);
    if (!out)
        GTEST_SKIP() << "no dummy audio output: " << why;
    Counting mix;
    ASSERT_TRUE(out->start(mix));
    ASSERT_TRUE(askedAgain(mix));
    out->setSilenced(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a block in flight ends
    long held = mix.frames.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(mix.frames.load(), held);
    out->setSilenced(false);
    EXPECT_TRUE(askedAgain(mix));
    out->stop();
}

}  // namespace
