// Game controllers as keys: the mapping of buttons and stick, several pads and
// unplugging, the headless window's pad seam, and a real SDL virtual pad on
// the dummy video driver.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/gamepad.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/virtual_keys.h"

using namespace quillo;

namespace {

struct Keys : MessageSink {
    std::vector<WindowMessage> got;
    void post(const WindowMessage& m) override { got.push_back(m); }
    // The key messages as +vkey for down, -vkey for up.
    std::vector<int> take() {
        std::vector<int> out;
        for (const WindowMessage& m : got) {
            if (m.id == Msg::KeyDown)
                out.push_back(static_cast<int>(m.a));
            else if (m.id == Msg::KeyUp)
                out.push_back(-static_cast<int>(m.a));
        }
        got.clear();
        return out;
    }
};

constexpr int kLeft = vk::Left, kUp = vk::Up, kRight = vk::Right, kDown = vk::Down;

TEST(Gamepad, ButtonsAreTheKeysTheyStandFor) {
    const struct {
        PadButton b;
        int vkey;
    } cases[] = {{PadButton::A, 13},       {PadButton::B, 'C'},       {PadButton::Start, 'P'},
                 {PadButton::Back, 27},    {PadButton::Up, kUp},      {PadButton::Down, kDown},
                 {PadButton::Left, kLeft}, {PadButton::Right, kRight}};
    for (const auto& c : cases) {
        GamepadMapper pads;
        Keys k;
        pads.button(0, c.b, true, k);
        pads.button(0, c.b, true, k);  // a repeated report is no second press
        pads.button(0, c.b, false, k);
        EXPECT_EQ(k.take(), (std::vector<int>{c.vkey, -c.vkey})) << c.vkey;
    }
    GamepadMapper pads;
    Keys k;
    pads.button(0, PadButton::Other, true, k);
    pads.button(0, PadButton::B, false, k);  // released without a press: nothing
    EXPECT_TRUE(k.take().empty());
}

TEST(Gamepad, DpadArrowsAreHeldLikeTheKeyboards) {
    GamepadMapper pads;
    Keys k;
    pads.button(0, PadButton::Right, true, k);
    pads.button(0, PadButton::Up, true, k);
    EXPECT_EQ(pads.heldArrows(), 4 | 2);
    pads.button(0, PadButton::Right, false, k);
    EXPECT_EQ(pads.heldArrows(), 2);
    EXPECT_EQ(k.take(), (std::vector<int>{kRight, kUp, -kRight}));
}

TEST(Gamepad, StickPushesAnArrowPastTheMiddleBand) {
    GamepadMapper pads;
    Keys k;
    const struct {
        PadAxis axis;
        int value;
        int held;
    } steps[] = {
        {PadAxis::LeftX, 5000, 0},       // resting near the middle
        {PadAxis::LeftX, 20000, 4},      // right
        {PadAxis::LeftX, 12000, 4},      // between the bands: still right
        {PadAxis::LeftX, 4000, 0},       // let go
        {PadAxis::LeftX, -32768, 1},     // full left
        {PadAxis::LeftY, 32767, 1 | 8},  // and down
        {PadAxis::LeftX, 12000, 8},      // swung past the middle: left let go
        {PadAxis::LeftY, -20000, 2},     // straight to up
        {PadAxis::Other, 32767, 2},      // the right stick and triggers do nothing
    };
    for (const auto& s : steps) {
        pads.axis(0, s.axis, s.value, k);
        EXPECT_EQ(pads.heldArrows(), s.held) << s.value;
    }
    EXPECT_EQ(k.take(), (std::vector<int>{kRight, -kRight, kLeft, kDown, -kLeft, -kDown, kUp}));
}

TEST(Gamepad, TwoPadsHoldingOneArrowReleaseItOnce) {
    GamepadMapper pads;
    Keys k;
    pads.button(1, PadButton::Left, true, k);
    pads.axis(2, PadAxis::LeftX, -30000, k);  // the other pad also holds left
    pads.button(1, PadButton::Left, false, k);
    EXPECT_EQ(pads.heldArrows(), 1);
    pads.axis(2, PadAxis::LeftX, 0, k);
    EXPECT_EQ(k.take(), (std::vector<int>{kLeft, -kLeft}));
}

TEST(Gamepad, UnpluggingReleasesWhatThePadHeld) {
    GamepadMapper pads;
    Keys k;
    pads.button(3, PadButton::A, true, k);
    pads.button(3, PadButton::Down, true, k);
    pads.removed(3, k);
    pads.removed(3, k);  // twice, or a pad never seen: nothing
    pads.removed(9, k);
    EXPECT_EQ(pads.heldArrows(), 0);
    EXPECT_EQ(k.take(), (std::vector<int>{13, kDown, -13, -kDown}));
}

TEST(Gamepad, HeadlessWindowPassesPadsOnAsKeys) {
    HeadlessBackend b;
    Keys k;
    b.padButton(0, PadButton::Start, true);
    b.padAxis(0, PadAxis::LeftX, 30000);
    b.padRemoved(0);
    b.pump(k, 0);
    EXPECT_EQ(k.take(), (std::vector<int>{'P', kRight, -'P', -kRight}));
}

// SDL's own virtual joystick, opened as a game controller by the SDL window.
class SdlVirtualPad : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!SdlBackend::VideoAvailable(nullptr))
            GTEST_SKIP() << "SDL's dummy video driver is not available";
        // The dummy driver's window never has the keyboard focus, and SDL
        // keeps pad input from windows without it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_TRUE(b.create(WindowConfig{}));
        ASSERT_TRUE(b.openDisplay(true));
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
            GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override {
        b.destroy();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // Pumps until the window has posted what it will (the events are queued).
    std::vector<int> pumped() {
        for (int i = 0; i < 5; ++i)
            b.pump(k, 10);
        return k.take();
    }
    SdlBackend b;
    Keys k;
};

TEST_F(SdlVirtualPad, PluggedPadPlaysAsKeysAndUnpluggingReleasesThem) {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0)
        GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    SDL_Joystick* joy = SDL_JoystickOpen(index);
    ASSERT_NE(joy, nullptr);
    pumped();  // the window opens the new pad
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickUpdate();
    std::vector<int> pressed = pumped();  // in SDL's order
    std::sort(pressed.begin(), pressed.end());
    EXPECT_EQ(pressed, (std::vector<int>{13, kRight}));
    EXPECT_EQ(b.heldArrows(), 4);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickUpdate();
    EXPECT_EQ(pumped(), (std::vector<int>{-13}));
    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(index);
    EXPECT_EQ(pumped(), (std::vector<int>{-kRight}));
    EXPECT_EQ(b.heldArrows(), 0);
}

}  // namespace
