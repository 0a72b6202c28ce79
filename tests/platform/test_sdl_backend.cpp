// The SDL window on SDL's dummy video driver: frames in and out, equal frames
// sent without a pause waiting for the next refresh, and the full-screen layout.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_backend.h"

using namespace quillo;

namespace {

struct NullSink : MessageSink {
    std::vector<WindowMessage> got;
    void post(const WindowMessage& m) override { got.push_back(m); }
};

class SdlDummy : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!SdlBackend::VideoAvailable(nullptr))
            GTEST_SKIP() << "SDL's dummy video driver is not available";
        ASSERT_TRUE(b.create(WindowConfig{}));
    }
    SdlBackend b;
};

std::vector<uint16_t> frameOf(uint16_t colour) {
    return std::vector<uint16_t>(640 * 480, colour);
}

}  // namespace

TEST_F(SdlDummy, PresentsReachTheScreenAndEqualFramesWait) {
    ASSERT_TRUE(b.openDisplay(true));
    NullSink sink;
    std::vector<uint16_t> a = frameOf(0xF800), c = frameOf(0x07E0);
    a[12345] = 0x1234;

    ASSERT_EQ(b.present(a.data()), 0);
    EXPECT_EQ(b.holdMs(), 0);  // a new frame is answered at once
    b.refreshNow();
    EXPECT_EQ(b.refreshCount(), 1);
    EXPECT_EQ(b.shownFrame(), a);

    ASSERT_EQ(b.present(a.data()), 0);
    int hold = b.holdMs();
    EXPECT_GE(hold, 1);  // the same frame waits for the next refresh...
    EXPECT_LE(hold, 1000);
    b.refreshNow();
    EXPECT_EQ(b.refreshCount(), 1);  // ...and is not drawn again

    ASSERT_EQ(b.present(c.data()), 0);
    EXPECT_EQ(b.holdMs(), 0);
    b.pump(sink, 50);  // draws it once its refresh is due
    b.refreshNow();
    EXPECT_EQ(b.refreshCount(), 2);
    EXPECT_EQ(b.shownFrame(), c);

    // A sender that waited longer than a refresh on its own before an equal
    // frame (the crab standing still between its steps) keeps its pace: it
    // is answered at once; one that comes right after it waits again.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(b.present(c.data()), 0);
    EXPECT_EQ(b.holdMs(), 0);
    ASSERT_EQ(b.present(c.data()), 0);
    EXPECT_GE(b.holdMs(), 1);
    b.refreshNow();
    EXPECT_EQ(b.refreshCount(), 2);
}

TEST_F(SdlDummy, ClosedDisplayRefusesFrames) {
    std::vector<uint16_t> a = frameOf(1);
    EXPECT_LT(b.present(a.data()), 0);
    EXPECT_FALSE(b.lastError().empty());
    ASSERT_TRUE(b.openDisplay(true));
    EXPECT_EQ(b.present(a.data()), 0);
    b.closeDisplay();
    EXPECT_LT(b.present(a.data()), 0);
}

TEST_F(SdlDummy, FullScreenAndBackKeepTheFrame) {
    ASSERT_TRUE(b.openDisplay(true));
    FrameLayout w = b.layout();
    EXPECT_EQ(w.scale, 1);
    EXPECT_EQ(w.x, 0);
    EXPECT_EQ(w.y, 0);
    std::vector<uint16_t> a = frameOf(0x001F);
    ASSERT_EQ(b.present(a.data()), 0);

    b.closeDisplay();
    ASSERT_TRUE(b.openDisplay(false));
    EXPECT_TRUE(b.fullscreen());
    FrameLayout f = b.layout();
    // Whatever the desktop's size, the frame is whole-number scaled, centred.
    EXPECT_GE(f.scale, 1);
    EXPECT_GE(f.x, 0);
    EXPECT_GE(f.y, 0);
    b.refreshNow();
    EXPECT_EQ(b.shownFrame(), a);

    b.closeDisplay();
    ASSERT_TRUE(b.openDisplay(true));
    EXPECT_FALSE(b.fullscreen());
    EXPECT_EQ(b.layout().scale, 1);
    EXPECT_EQ(b.shownFrame(), a);
}

TEST(SdlScale, ScaledWindowShowsTheFrameScaled) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!SdlBackend::VideoAvailable(nullptr))
        GTEST_SKIP() << "SDL's dummy video driver is not available";
    SdlBackend b;
    WindowConfig c;
    c.scale = 2;
    ASSERT_TRUE(b.create(c));
    ASSERT_TRUE(b.openDisplay(true));
    EXPECT_EQ(b.layout().scale, 2);
    EXPECT_EQ(b.layout().x, 0);
}
