// Input through the window side: key mapping as the player sees it, raw key
// mode, the held-key state, focus loss and minimising.

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/core.h"
#include "engine/events.h"
#include "gfx/image.h"
#include "shell/harness.h"
#include "shell/lifecycle.h"

using namespace quillo;

namespace {

// Collects the next `n` nonzero events.
std::vector<int32_t> collect(size_t n) {
    std::vector<int32_t> got;
    while (got.size() < n) {
        int32_t ev = DOB_EventGet();
        if (ev)
            got.push_back(ev);
    }
    return got;
}

}  // namespace

TEST(WindowInput, HeldArrowGivesOneEventUntilReleased) {
    HeadlessSession s;
    s.onPresent([&](int frame) {
        if (frame == 1) {
            s.keyDown(vk::Right);
            s.keyDown(vk::Right);  // auto-repeat
            s.keyDown(vk::Right);
        } else if (frame == 2) {
            s.keyUp(vk::Right);
            s.keyDown(vk::Right);
        } else if (frame == 3) {
            s.keyDown(vk::Left);  // a second key while Right is held
        }
    });
    std::vector<int32_t> got;
    s.run([&] {
        DOB_PresentStart();
        got = collect(4);
    });
    EXPECT_EQ(got, (std::vector<int32_t>{0x10084, 0x20084, 0x10084, 0x10083}));
}

TEST(WindowInput, RawKeyModePostsVirtualKeysAndYDoesNotClose) {
    HeadlessSession s;
    s.onPresent([&](int frame) {
        if (frame == 1) {
            s.press(vk::Y);
            s.press(65);
            s.press(vk::Enter);
        }
    });
    std::vector<int32_t> got;
    s.run([&] {
        DOB_PresentStart();
        Engine().window->post({Msg::RawKeyOn, 0, 0});
        got = collect(4);
        Engine().window->post({Msg::RawKeyOff, 0, 0});
    });
    // Releases still go through the release table (Enter's 0x20085).
    EXPECT_EQ(got, (std::vector<int32_t>{0x10059, 0x10041, 0x1000D, 0x20085}));
}

TEST(WindowInput, KeyStateBits) {
    HeadlessSession s;
    s.onPresent([&](int frame) {
        if (frame == 1) {
            s.keyDown(vk::Left);
            s.keyDown(vk::Up);
        } else if (frame == 2) {
            s.keyUp(vk::Left);
            s.keyUp(vk::Up);
            s.keyDown(vk::Right);
            s.keyDown(vk::Down);
        }
    });
    std::vector<int32_t> bits;
    s.run([&] {
        bits.push_back(DOB_KeyStateGet(kEvSelectKey));
        DOB_PresentStart();
        DOB_ScreenUpdate();
        bits.push_back(DOB_KeyStateGet(0x10081));
        bits.push_back(DOB_KeyStateGet(kEvSelectKey));
        DOB_ScreenUpdate();
        bits.push_back(DOB_KeyStateGet(0));
    });
    EXPECT_EQ(bits, (std::vector<int32_t>{1, 10, 11, 20}));
}

// Arrows held by a script beside a real keyboard's word of held keys: the
// script's key stays held while the keyboard reports nothing, and a release
// the window never saw (lost with the focus) is taken from the keyboard.
TEST(WindowInput, ScriptedArrowsStayHeldBesideTheKeyboard) {
    HeadlessSession s;
    s.backend().setKeyboardArrows(0);  // a keyboard with nothing pressed
    s.onPresent([&](int frame) {
        if (frame == 1) {
            s.core().inject({Msg::KeyDown, vk::Right, 0});  // the script
        } else if (frame == 4) {
            s.core().inject({Msg::KeyUp, vk::Right, 0});
        } else if (frame == 5) {
            s.backend().setKeyboardArrows(1);  // the player holds Left
            s.keyDown(vk::Left);
        } else if (frame == 6) {
            s.backend().setKeyboardArrows(0);  // and lets go; the key-up is lost
        }
    });
    std::vector<int32_t> bits;
    s.run([&] {
        DOB_PresentStart();
        for (int i = 0; i < 8; ++i) {
            DOB_ScreenUpdate();
            bits.push_back(DOB_KeyStateGet(0));
        }
    });
    ASSERT_EQ(bits.size(), 8u);
    // The frame the keyboard changes on may see the change or not yet.
    bits.erase(bits.begin() + 5);
    EXPECT_EQ(bits, (std::vector<int32_t>{4, 4, 4, 0, 2, 0, 0}));
}

TEST(WindowInput, KeyCodeRecord) {
    HeadlessSession s;
    int32_t first = 0, eighth = 0;
    s.run([&] {
        const DobKeyCodes* k = DOB_KeyCodesGet();
        ASSERT_NE(k, nullptr);
        first = k->values[0];
        eighth = k->values[7];
    });
    EXPECT_EQ(first, 133);
    EXPECT_EQ(eighth, 148);
}

TEST(WindowInput, FocusLossDuringPlayPausesAndHoldsTheGameUntilFocusReturns) {
    HeadlessSession s;
    std::atomic<bool> lost{false};
    std::atomic<int> seenBeforeFocus{0};
    std::atomic<int> events{0};
    s.onPresent([&](int frame) {
        if (frame == 2) {
            s.killFocus();
            lost = true;
        }
    });
    s.onIdle([&] {
        // The game thread is stuck at the queue; give focus back once.
        if (lost.exchange(false)) {
            seenBeforeFocus = events.load();
            s.setFocus();
        }
    });
    std::vector<int32_t> got;
    s.run([&] {
        DOB_PresentStart();
        got = collect(1);
        ++events;
    });
    EXPECT_EQ(seenBeforeFocus.load(), 0);
    EXPECT_EQ(got, (std::vector<int32_t>{kEvPauseKey}));
}

TEST(WindowInput, FocusLossOnAPassiveScreenPostsNothing) {
    HeadlessSession s;
    s.onPresent([&](int frame) {
        if (frame == 1) {
            s.killFocus();
            s.setFocus();
            s.press(vk::Escape);
        }
    });
    std::vector<int32_t> got;
    s.run([&] {
        DOB_IdleSet();
        DOB_PresentStart();
        got = collect(1);
    });
    EXPECT_EQ(got, (std::vector<int32_t>{kEvEscapeKey}));
}

TEST(WindowInput, MinimisingHoldsTheGameAndStopsPresents) {
    HeadlessSession s;
    std::atomic<int> framesWhileMin{-1};
    std::atomic<bool> min{false};
    s.onPresent([&](int frame) {
        if (frame == 3) {
            s.minimize();
            min = true;
        }
    });
    s.onIdle([&] {
        if (min.exchange(false)) {
            framesWhileMin = s.presentCount();
            s.restore();
        }
    });
    std::atomic<int> sleeps{0};
    s.run([&] {
        DOB_PresentStart();
        for (int i = 0; i < 6; ++i) {
            DOB_Sleep(1);
            ++sleeps;
            DOB_ScreenUpdate();
        }
    });
    EXPECT_EQ(framesWhileMin.load(), 3);
    EXPECT_EQ(s.presentCount(), 6);
}

TEST(WindowInput, DisplayModeSwitchKeepsTheScreenAndPresentsGoOn) {
    HeadlessSession s;
    s.onPresent([&](int frame) {
        if (frame == 1)
            s.toggleDisplayMode();
    });
    bool windowedAfter = true;
    s.run([&] {
        DOB_PresentStart();
        DOB_ScreenUpdate();
        DOB_ScreenUpdate();
        windowedAfter = s.backend().windowed();
    });
    EXPECT_FALSE(windowedAfter);
    EXPECT_EQ(s.presentCount(), 2);
}

// Maximising the window switches to full screen, with the frame as it was;
// Alt+Enter switches back to the window, and presents go on throughout.
TEST(WindowInput, MaximisingSwitchesToFullScreenAndAltEnterBack) {
    HeadlessSession s;
    std::vector<bool> windowed;
    std::vector<uint16_t> before;
    bool sameFrame = false;
    s.onPresent([&](int frame) {
        windowed.push_back(s.backend().windowed());
        if (frame == 1) {
            before = s.lastFrame();
            s.maximize();
        } else if (frame == 2) {
            sameFrame = s.lastFrame() == before;
            s.toggleDisplayMode();
        }
    });
    s.run([&] {
        DOB_PresentStart();
        DOB_ImageFill(DOB_ImageGetScreen(), 0x3366CC);
        for (int i = 0; i < 3; ++i)
            DOB_ScreenUpdate();
    });
    EXPECT_EQ(windowed, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(sameFrame);
    EXPECT_TRUE(s.core().windowed());
}
