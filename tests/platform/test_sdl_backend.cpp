// The SDL window on SDL's dummy video driver: one video start from the probe
// for a display to the window, the window shown with its first frame, frames
// in and out, equal frames sent without a pause waiting for the next refresh,
// and the full-screen layout.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/temp_dir.h"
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
        if (!b.startVideo(nullptr))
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

// The video side started to see whether there is a display is the one the
// window opens on: a second start would take the driver named now, which
// does not exist. Every start is stopped again at the end.
TEST(SdlVideo, WindowOpensOnTheVideoStartedToProbe) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!SdlBackend::VideoAvailable(nullptr))
        GTEST_SKIP() << "SDL's dummy video driver is not available";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    {
        SdlBackend b;
        ASSERT_TRUE(b.startVideo(nullptr));
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        EXPECT_TRUE(b.startVideo(nullptr));
        EXPECT_TRUE(b.create(WindowConfig{})) << b.lastError();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        b.destroy();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    }
    {
        SdlBackend probeOnly;
        ASSERT_TRUE(probeOnly.startVideo(nullptr));
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// Without a display the probe says which one failed, and starts nothing.
TEST(SdlVideo, NoDisplayIsNamedInTheRefusal) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string why;
    SdlBackend b;
    bool started = b.startVideo(&why);
    if (!saved.empty())
        setenv("DISPLAY", saved.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_FALSE(started);
    EXPECT_NE(why.find("no display could be opened (DISPLAY not set"), std::string::npos) << why;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// Nothing is drawn before the game's first frame: the window stays hidden
// (no black picture), and appears with that frame.
TEST_F(SdlDummy, WindowAppearsWithItsFirstFrame) {
    ASSERT_TRUE(b.openDisplay(true));
    NullSink sink;
    for (int i = 0; i < 3; ++i)
        b.pump(sink, 20);
    b.refreshNow();
    EXPECT_EQ(b.refreshCount(), 0);
    EXPECT_FALSE(b.shown());

    std::vector<uint16_t> menu = frameOf(0x3A6F);
    ASSERT_EQ(b.present(menu.data()), 0);
    b.refreshNow();
    EXPECT_EQ(b.refreshCount(), 1);
    EXPECT_TRUE(b.shown());
    EXPECT_EQ(b.shownFrame(), menu);

    // Back from full screen, the window shows the same frame again at once.
    b.closeDisplay();
    ASSERT_TRUE(b.openDisplay(false));
    b.refreshNow();
    EXPECT_EQ(b.refreshCount(), 2);
    EXPECT_TRUE(b.shown());
}

// A game whose first frame is black still gets it shown: it is its own.
TEST_F(SdlDummy, BlackFirstFrameOfTheGameIsShown) {
    ASSERT_TRUE(b.openDisplay(true));
    std::vector<uint16_t> black = frameOf(0);
    ASSERT_EQ(b.present(black.data()), 0);
    EXPECT_EQ(b.holdMs(), 0);
    b.refreshNow();
    EXPECT_EQ(b.refreshCount(), 1);
    EXPECT_TRUE(b.shown());
}

// A GL is started only where a graphics device could run it: a DRM card or
// render node, or NVIDIA's own device; other device files do not count.
TEST(SdlRenderer, GraphicsDeviceIsLookedForInTheDeviceFolder) {
    struct Case {
        std::vector<std::string> files;
        bool present;
    };
    const Case cases[] = {
        {{}, false},
        {{"null", "dri/by-path/pci-0000"}, false},
        {{"dri/renderD128"}, true},
        {{"dri/card0"}, true},
        {{"nvidia0", "nvidiactl"}, true},
    };
    for (const Case& c : cases) {
        quillo::testing::TempWorkDir dir;
        std::string files;
        for (const std::string& f : c.files) {
            std::filesystem::create_directories(
                std::filesystem::path(dir.path() + "/dev/" + f).parent_path());
            std::ofstream(dir.path() + "/dev/" + f).put('\n');
            files += f + " ";
        }
        SCOPED_TRACE(files);
        EXPECT_EQ(SdlBackend::GraphicsDevicePresent(dir.path() + "/dev"), c.present);
    }
}
