// Responsive screens in a running engine: built from the game's MOUSE.INI with
// small drawn masks, driven by pointer moves and clicks on the window side.

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/events.h"
#include "engine/streams.h"
#include "gfx/image.h"
#include "gfx/screens.h"
#include "platform/frame_layout.h"
#include "shell/harness.h"
#include "shell/lifecycle.h"

using namespace quillo;
namespace fs = std::filesystem;

namespace {

// RGB values (0x00BBGGRR) of the region colours.
constexpr uint32_t kRed = 0x0000FF, kYellow = 0x00FFFF, kGreen = 0x00FF00, kBlue = 0xFF0000,
                   kWhite = 0xFFFFFF;

std::atomic<int> gLoads{0};
std::atomic<bool> gLoaderFails{false};
std::atomic<int> gFirstMask{0};

// Masks drawn in memory, named as MOUSE.INI names them.
DOB_IMAGE drawnMask(const char* name) {
    if (gLoaderFails && gLoads > 1)
        return -1;
    std::string n = name;
    bool dialog = n.find("yesno") != std::string::npos;
    DOB_IMAGE m = DOB_ImageCreateEmpty(dialog ? 300 : 640, dialog ? 148 : 480);
    DOB_ImageFill(m, kRgbMagenta);
    if (n.find("menu_mask") != std::string::npos) {
        DOB_ImageFillRect(m, 100, 100, 100, 50, kRed);
        DOB_ImageFillRect(m, 100, 200, 100, 50, kYellow);
        DOB_ImageFillRect(m, 300, 100, 50, 50, kBlue);
        DOB_ImageFillRect(m, 500, 400, 50, 50, kWhite);
        DOB_ImageFillRect(m, 0, 400, 20, 20, 0x808080);  // a colour without region
    } else if (n.find("help_mask") != std::string::npos) {
        DOB_ImageFillRect(m, 0, 0, 50, 50, kBlue);
        DOB_ImageFillRect(m, 100, 0, 50, 50, kGreen);
        DOB_ImageFillRect(m, 200, 0, 50, 50, kRed);
    } else if (dialog) {
        DOB_ImageFillRect(m, 10, 10, 50, 30, kYellow);
        DOB_ImageFillRect(m, 200, 10, 50, 30, kRed);
    } else {
        DOB_ImageFillRect(m, 0, 0, 10, 10, kRed);
    }
    if (++gLoads == 1)
        gFirstMask = m;
    return m;
}

// Runs each test in a directory holding a copy of the game's MOUSE.INI.
class Screens : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string here = __FILE__;
        fs::path ini = here.substr(0, here.rfind("tests/")) + "assets/RSP_SCR/MOUSE.INI";
        dir_ = fs::temp_directory_path() / ("quillo_screens_" + std::to_string(getpid()));
        fs::create_directories(dir_ / "rsp_scr");
        fs::copy_file(ini, dir_ / "rsp_scr" / "mouse.ini", fs::copy_options::overwrite_existing);
        old_ = fs::current_path();
        fs::current_path(dir_);
        gLoads = 0;
        gLoaderFails = false;
        ScreensSetMaskLoader(&drawnMask);
    }
    void TearDown() override {
        ScreensSetMaskLoader(nullptr);
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    fs::path dir_, old_;
};

// Polls the queue a few times and keeps what arrives.
std::vector<int32_t> drain(int polls = 4) {
    std::vector<int32_t> got;
    for (int i = 0; i < polls; ++i)
        if (int32_t ev = DOB_EventGet())
            got.push_back(ev);
    return got;
}

using Events = std::vector<int32_t>;

}  // namespace

TEST_F(Screens, HoverPostsOncePerRegionEntryAndTheCursorFollows) {
    HeadlessSession s;
    std::vector<std::pair<std::function<void()>, bool>> steps = {
        {[&] { s.mouseMove(110, 110); }, true},  // into the red button
        {[&] { s.mouseMove(150, 120); }, true},  // within it: nothing new
        {[&] { s.mouseMove(199, 149); }, true},
        {[&] { s.mouseMove(50, 50); }, false},   // magenta
        {[&] { s.mouseMove(110, 110); }, true},  // back in: again
        {[&] { s.mouseMove(310, 110); }, true},  // the exit button
        {[&] { s.mouseMove(5, 405); }, true},    // a colour without region: hand only
        {[&] { s.mouseMove(kPointerOutside, kPointerOutside); }, false},  // off the frame
        {[&] { s.mouseMove(310, 110); }, true},  // the last hover was forgotten on magenta
    };
    std::vector<bool> hand;
    s.onPresent([&](int frame) {
        size_t i = static_cast<size_t>(frame - 1);
        if (i < steps.size()) {
            steps[i].first();
            hand.push_back(s.backend().handCursor());
        }
    });
    Events got;
    s.run([&] {
        ASSERT_EQ(BuildResponsiveScreens(), 0);
        ASSERT_EQ(DOB_ScreenSelect("Menu_Scr", 1), 0);
        DOB_PresentStart();
        got = drain(static_cast<int>(steps.size()) + 2);
    });
    EXPECT_EQ(got, (Events{0x100A0095, 0x100A0095, 0x100D0095, 0x100D0095}));
    std::vector<bool> want;
    for (auto& st : steps)
        want.push_back(st.second);
    EXPECT_EQ(hand, want);
}

TEST_F(Screens, SelectWithResetPostsTheHoverUnderThePointerAgain) {
    HeadlessSession s;
    s.onPresent([&](int frame) {
        if (frame == 1)
            s.mouseMove(120, 210);  // the high-scores button
    });
    Events first, keep, reset, other;
    std::string current;
    s.run([&] {
        BuildResponsiveScreens();
        DOB_ScreenSelect("Menu_Scr", 1);
        DOB_PresentStart();
        first = drain();
        DOB_ScreenSelect("Menu_Scr", 0);
        keep = drain();
        DOB_ScreenSelect("MENU_SCR", 1);
        reset = drain();
        DOB_ScreenSelect("Help_Scr", 1);  // magenta there: nothing, arrow
        other = drain();
        current = DOB_ScreenGetCurrent();
    });
    EXPECT_EQ(first, (Events{0x100B0095}));
    EXPECT_EQ(keep, Events{});
    EXPECT_EQ(reset, (Events{0x100B0095}));
    EXPECT_EQ(other, Events{});
    EXPECT_EQ(current, "Help_Scr");
    EXPECT_FALSE(s.backend().handCursor());
}

TEST_F(Screens, ClicksPostTheRegionsEvents) {
    const struct {
        const char* screen;
        int x, y;
        Events want;
    } cases[] = {
        {"Menu_Scr", 150, 120, {0x100A0095, 0x100A0085}},  // start game
        {"Menu_Scr", 320, 120, {0x100D0095, 0x100D0085}},  // exit
        {"Menu_Scr", 50, 50, {}},                          // magenta
        {"Menu_Scr", 5, 405, {}},                          // no region for the colour
        {"Help_Scr", 10, 10, {0x10083}},                   // as the Left key
        {"Help_Scr", 110, 10, {0x10085}},
        {"Help_Scr", 210, 10, {0x10084}},
        {"Pause_Scr", 1, 1, {0x10085}},
        {"Score_Scr", 1, 1, {0x100A0085}},  // a user type with a plain code
        {"NoRegion", 150, 120, {}},
    };
    for (const auto& c : cases) {
        HeadlessSession s;
        Events got;
        s.run([&] {
            BuildResponsiveScreens();
            DOB_ScreenSelect(c.screen, 1);
            DOB_PresentStart();
            s.click(c.x, c.y);
            got = drain(6);
        });
        EXPECT_EQ(got, c.want) << c.screen << " at " << c.x << "," << c.y;
    }
}

TEST_F(Screens, FeedbackClickPausesAsFocusLossAndOpensThePage) {
    const std::string url = "https://feedback.example/quillo";
    for (bool passive : {false, true}) {
        HeadlessSession s;
        s.core().setFeedbackUrl(url);
        // The browser takes the focus, and the player comes back.
        s.onIdle([&] {
            if (!s.core().focused()) {
                s.killFocus();
                s.setFocus();
            }
        });
        Events got;
        s.run([&] {
            BuildResponsiveScreens();
            DOB_ScreenSelect("Menu_Scr", 1);
            if (passive)
                DOB_IdleSet();
            DOB_PresentStart();
            s.click(520, 420);
            got = drain(6);
        });
        EXPECT_EQ(got, passive ? Events{} : Events{kEvPauseKey});
        EXPECT_EQ(s.backend().openedUrls(), std::vector<std::string>{url});
    }
}

// After a feedback click the game waits for the player only while the window
// has really lost its focus; while it keeps it, the next key or click ends the
// wait. Whatever arrived while waiting (and the key that ended it) is dropped.
TEST_F(Screens, FeedbackClickWaitsOnlyWhileTheWindowReallyLostFocus) {
    const int32_t down = DOB_EVENT_KEYDOWN | DOB_DOWN, right = DOB_EVENT_KEYDOWN | DOB_RIGHT;
    for (bool browserTookFocus : {false, true}) {
        SCOPED_TRACE(browserTookFocus ? "focus lost" : "focus kept");
        HeadlessSession s;
        s.core().setFeedbackUrl("https://feedback.example/quillo");
        int step = 0, idleWhileHeld = 0;
        bool rescued = false;
        s.onIdle([&] {
            if (s.core().focused() || s.core().closing())
                return;
            if (step == 0) {
                step = 1;
                if (browserTookFocus)
                    s.killFocus();
                s.press(vk::Down);  // focus kept: ends the wait, itself dropped
                s.press(vk::Right);
                s.click(110, 110);  // the start button
                if (browserTookFocus)
                    s.setFocus();
                s.press(vk::Down);
                s.press(vk::Escape);
            } else if (++idleWhileHeld > 2000) {
                rescued = true;  // the game would wait for good
                s.setFocus();
            }
        });
        Events got;
        s.run([&] {
            BuildResponsiveScreens();
            DOB_ScreenSelect("Menu_Scr", 1);
            DOB_IdleSet();
            DOB_PresentStart();
            s.click(520, 420);
            for (int i = 0; i < 400; ++i) {
                int32_t e = DOB_EventGet();
                if (e == 0 || EventCode(e) == DOB_HOVER)
                    continue;
                if (e == kEvEscapeKey)
                    break;
                if (EventType(e) != DOB_EVENT_KEYUP)
                    got.push_back(e);
            }
        });
        EXPECT_FALSE(rescued);
        // Only the keys pressed after the wait reach the game.
        EXPECT_EQ(got, (browserTookFocus ? Events{down}
                                         : Events{right, DobEventUser(10) | DOB_SELECT, down}));
        EXPECT_EQ(s.backend().openedUrls().size(), 1u);
    }
}

// With no address configured the bottle says so, once, and opens nothing.
TEST_F(Screens, FeedbackClickWithoutAnAddressSaysSoOnce) {
    HeadlessSession s;
    s.core().setFeedbackUrl("");
    s.onIdle([&] {
        if (!s.core().focused())
            s.press(vk::Space);
    });
    ::testing::internal::CaptureStderr();
    s.run([&] {
        BuildResponsiveScreens();
        DOB_ScreenSelect("Menu_Scr", 1);
        DOB_IdleSet();
        DOB_PresentStart();
        for (int i = 0; i < 3; ++i) {
            s.click(520, 420);
            drain(4);
        }
    });
    std::string err = ::testing::internal::GetCapturedStderr();
    const std::string said = "no feedback address is configured";
    EXPECT_NE(err.find(said), std::string::npos) << err;
    EXPECT_EQ(err.find(said), err.rfind(said)) << err;
    EXPECT_TRUE(s.backend().openedUrls().empty());
}

TEST_F(Screens, PlacedMaskLoadsAfreshAndSitsWhereAsked) {
    HeadlessSession s;
    Events before, placed, outside;
    int loadsBefore = 0, loadsAfter = 0, unknown = 0;
    std::string afterUnknown;
    s.run([&] {
        BuildResponsiveScreens();
        DOB_ScreenSelect("YESNO_Dialog_Scr", 1);
        DOB_PresentStart();
        s.click(20, 20);  // the 300 x 148 mask at the corner
        before = drain();
        loadsBefore = gLoads;
        DOB_ScreenPlaceMask("yesno_dialog_scr", 170, 166);
        loadsAfter = gLoads;
        s.click(20, 20);
        outside = drain();
        s.click(170 + 210, 166 + 20);  // "no", where the dialog is drawn
        placed = drain();
        unknown = DOB_ScreenPlaceMask("Nothing", 0, 0);
        afterUnknown = DOB_ScreenGetCurrent();
    });
    EXPECT_EQ(before, (Events{0x100A0095, 0x100A0085}));
    EXPECT_EQ(loadsAfter, loadsBefore + 1);
    EXPECT_EQ(outside, Events{});
    EXPECT_EQ(placed, (Events{0x100B0095, 0x100B0085}));
    EXPECT_EQ(unknown, -1);
    EXPECT_EQ(afterUnknown, "NoRegion");
}

TEST_F(Screens, NamesSelectionAndTheEndOfTheList) {
    HeadlessSession s;
    std::vector<int> results;
    std::vector<std::string> names;
    const char* kept = nullptr;
    int count = 0;
    s.run([&] {
        names.push_back(DOB_ScreenGetCurrent());  // not built yet
        results.push_back(DOB_ScreenSelect("Menu_Scr", 0));
        BuildResponsiveScreens();
        count = ScreensCount();
        names.push_back(DOB_ScreenGetCurrent());
        results.push_back(DOB_ScreenSelect("gameover_scr", 0));
        kept = DOB_ScreenGetCurrent();
        names.push_back(kept);
        results.push_back(DOB_ScreenSelect("NoRegion", 0));
        names.push_back(DOB_ScreenGetCurrent());
        results.push_back(DOB_ScreenSelect("Help_Scr2", 0));
        results.push_back(DOB_ScreenSelect(nullptr, 0));
    });
    EXPECT_EQ(count, 10);  // nine screens and "NoRegion"
    EXPECT_EQ(results, (std::vector<int>{-1, 0, -1, -1, -1}));
    EXPECT_EQ(names,
              (std::vector<std::string>{"NoRegion", "NoRegion", "GameOver_Scr", "NoRegion"}));
    // A name kept by the game stays readable after the teardown freed the list.
    ASSERT_NE(kept, nullptr);
    EXPECT_STREQ(kept, "GameOver_Scr");
}

TEST_F(Screens, BuildFailuresAreTextsAndLeaveNothingBehind) {
    HeadlessSession s;
    std::string thrown;
    int firstValid = -1, selected = 0;
    gLoaderFails = true;  // the second mask cannot be loaded
    s.run([&] {
        try {
            BuildResponsiveScreens();
        } catch (const TextException& e) {
            thrown = e.text;
        }
        firstValid = DOB_ImageIsValid(gFirstMask);
        selected = DOB_ScreenSelect("Menu_Scr", 0);
    });
    EXPECT_EQ(thrown, "Cannot load mouse image.");
    EXPECT_EQ(firstValid, 0);
    EXPECT_EQ(selected, -1);
}

TEST_F(Screens, TeardownClearsTheScreens) {
    HeadlessSession s;
    int hoverAfter = 0;
    s.run([&] {
        BuildResponsiveScreens();
        DOB_ScreenSelect("Menu_Scr", 1);
        EngineTeardown();
        hoverAfter = ScreensHoverTest();
    });
    EXPECT_EQ(hoverAfter, -1);
    EXPECT_EQ(ScreensCount(), 0);
}
