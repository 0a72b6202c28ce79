// The main menu and the leave dialog, driven by posted and injected events
// over the real pictures and mouse regions.

#include <gtest/gtest.h>

#include <string>

#include "engine/core.h"
#include "engine/events.h"
#include "engine/lifecycle.h"
#include "frontend/menu.h"
#include "frontend_env.h"
#include "game/game_run.h"
#include "game/modal/dialogs.h"
#include "gfx/image_load.h"
#include "gfx/screens.h"
#include "shell/harness.h"

using namespace quillo;

namespace {

constexpr int32_t kDown = DOB_EVENT_KEYDOWN | DOB_DOWN;
constexpr int32_t kUp = DOB_EVENT_KEYDOWN | DOB_UP;
constexpr int32_t kLeft = DOB_EVENT_KEYDOWN | DOB_LEFT;
constexpr int32_t kRight = DOB_EVENT_KEYDOWN | DOB_RIGHT;
constexpr int32_t kEvKeyUpRight = DOB_EVENT_KEYUP | DOB_RIGHT;

void post(std::initializer_list<int32_t> events) {
    for (int32_t e : events)
        DOB_EventPost(e);
}

// The screen shows button i highlighted and every other button plain.
void expectHighlighted(const MainMenu& m, int i) {
    DOB_IMAGE screen = DOB_ImageGetScreen();
    for (int b = 0; b < kMenuButtons; ++b) {
        const MenuButton& btn = m.buttons[static_cast<size_t>(b)];
        EXPECT_EQ(fe::Shows(screen, btn.picture, btn.x, btn.y), b == i) << "button " << b;
    }
}

// Runs a game function with the screens built and presentation on.
template <typename F>
void inMenu(HeadlessSession& s, F body) {
    s.run([&] {
        fe::BuildScreens();
        DOB_PresentStart();
        MainMenu m;
        ASSERT_EQ(MenuLoad(m), -1);  // pictures load; both sounds are silent
        for (const MenuButton& b : m.buttons)
            ASSERT_GT(b.picture, 0);
        body(m);
        MenuFree(m);
    });
}

}  // namespace

TEST(MainMenu, KeysMoveTheSelectionWithoutWrapping) {
    struct Case {
        std::vector<int32_t> events;
        int result;
    } cases[] = {
        {{kDown, kDown, kDown, kEvSelectKey}, 3},
        {{kDown, kDown, kDown, kDown, kEvSelectKey}, 3},
        {{kUp, kEvSelectKey}, 0},
        {{kDown, kUp, kUp, kDown, kEvSelectKey}, 1},
        {{kDown, kEvEscapeKey}, kMenuEscape},
        {{kEvLeaveRun, kDown, kEvQuit, kEvSelectKey}, kMenuQuit},
    };
    for (const Case& c : cases) {
        HeadlessSession s;
        inMenu(s, [&](MainMenu& m) {
            for (int32_t e : c.events)
                DOB_EventPost(e);
            EXPECT_EQ(MenuRun(m), c.result);
            expectHighlighted(m, m.selected);
        });
    }
}

TEST(MainMenu, EscThenEnterAnswersNoAndTheSameButtonComesBack) {
    HeadlessSession s;
    inMenu(s, [&](MainMenu& m) {
        post({kDown, kEvEscapeKey});
        EXPECT_EQ(MenuRun(m), kMenuEscape);
        post({kEvSelectKey});
        EXPECT_EQ(DialogLeave(kLeaveFormMenu, m.sounds), 0);
        EXPECT_EQ(EventQueueSize(), 0u);
        EXPECT_STREQ(DOB_ScreenGetCurrent(), "NoRegion");
        post({kEvEscapeKey});
        EXPECT_EQ(MenuRun(m), kMenuEscape);
        expectHighlighted(m, 1);
        // The leave event of a game run reaches the menu and is dropped.
        post({kEvLeaveRun, kEvSelectKey});
        EXPECT_EQ(MenuRun(m), 1);
    });
}

TEST(LeaveDialog, Answers) {
    struct Case {
        std::vector<int32_t> events;
        int form;
        int result;
        int32_t posted;  // what is left in the queue
    } cases[] = {
        {{kLeft, kEvSelectKey}, kLeaveFormMenu, 1, kEvQuit},
        {{kLeft, kEvSelectKey}, kLeaveFormPlay, 1, kEvLeaveRun},
        {{kLeft, kRight, kEvSelectKey}, kLeaveFormMenu, 0, 0},
        {{kEvEscapeKey, kLeft, kLeft, kEvSelectKey}, kLeaveFormMenu, 1, kEvQuit},
        {{kEvQuit}, kLeaveFormMenu, 0, kEvQuit},
        {{kLeft, kEvQuit}, kLeaveFormPlay, 0, kEvQuit},
        // Pointing at yes, then a click on no.
        {{DobEventUser(10) | DOB_HOVER, DobEventUser(11) | DOB_SELECT}, kLeaveFormMenu, 0, 0},
        {{DobEventUser(10) | DOB_SELECT}, kLeaveFormMenu, 1, kEvQuit},
    };
    for (const Case& c : cases) {
        HeadlessSession s;
        s.run([&] {
            fe::BuildScreens();
            DOB_ScreenSelect("Menu_Scr", 1);
            for (int32_t e : c.events)
                DOB_EventPost(e);
            EXPECT_EQ(DialogLeave(c.form), c.result);
            EXPECT_EQ(DOB_EventGet(), c.posted);
            EXPECT_EQ(EventQueueSize(), 0u);
            EXPECT_STREQ(DOB_ScreenGetCurrent(), "Menu_Scr");
        });
    }
}

TEST(LeaveDialog, DrawsTheHighlightedAnswerCentred) {
    HeadlessSession s;
    s.run([&] {
        fe::BuildScreens();
        DOB_IMAGE yes = DOB_ImageLoad("DAILOGS\\LEAVEGAME\\YES.JPG");
        DOB_IMAGE no = DOB_ImageLoad("DAILOGS\\LEAVEGAME\\NO.JPG");
        post({kLeft, kEvQuit});
        DialogLeave(kLeaveFormMenu);
        DOB_EventGet();
        EXPECT_TRUE(fe::Shows(DOB_ImageGetScreen(), yes, 170, 166));
        post({kEvQuit});
        DialogLeave(kLeaveFormMenu);
        DOB_EventGet();
        EXPECT_TRUE(fe::Shows(DOB_ImageGetScreen(), no, 170, 166));
        DOB_ImageDelete(yes);
        DOB_ImageDelete(no);
    });
}

TEST(MainMenu, TheMouseHighlightsAndAClickSelects) {
    HeadlessSession s;
    bool done = false;
    // The high-scores button (167, 255, 310 x 61): point at it, then click.
    s.onPresent([&](int) {
        if (!done) {
            done = true;
            s.mouseMove(320, 285);
            s.click(320, 285);
        }
    });
    inMenu(s, [&](MainMenu& m) {
        uint32_t before = DOB_TimeGet();
        EXPECT_EQ(MenuRun(m), 1);
        expectHighlighted(m, 1);
        // The blink takes three times 200 ms of the game's clock.
        EXPECT_GE(DOB_TimeGet() - before, 600u);
    });
    EXPECT_TRUE(done);
}

// The player's input after a game, posted as the game ends (the leave event
// of the game's dialog comes first, as it does in play).
class ThenPost final : public PlayObserver {
  public:
    explicit ThenPost(std::initializer_list<int32_t> events) : events_(events) {}
    void screen(const char*, bool) override {}
    void levelLoaded(int) override {}
    void frame(GameSession&) override {}
    void result(int, int) override {
        for (int32_t e : events_)
            DOB_EventPost(e);
    }

  private:
    std::vector<int32_t> events_;
};

TEST(MainMenu, TheTopLevelLoopVisitsEveryScreenAndEndsOnYes) {
    fe::TempDirs dirs;
    HeadlessSession s;
    bool finished = false;
    ThenPost afterTheGame({kEvEscapeKey, kEvSelectKey,         // leave? no
                           kDown, kDown, kDown, kEvSelectKey,  // exit
                           kLeft, kEvSelectKey});              // yes
    s.run([&] {
        fe::BuildScreens();
        post({kDown, kEvSelectKey,                  // high scores
              kEvEscapeKey,                         // back to the menu
              kDown, kEvSelectKey,                  // help
              kRight, kRight, kEvEscapeKey,         // two pages, leave
              kUp, kUp, kEvSelectKey,               // start a game
              kEvKeyUpRight, kEvKeyUpRight,         // three events the loading drops
              kEvKeyUpRight,                        //
              kEvEscapeKey, kLeft, kEvSelectKey});  // leave the game? yes
        GameSettings settings;
        settings.observer = &afterTheGame;
        MainMenuLoop(settings);
        finished = true;
        EXPECT_EQ(DOB_EventGet(), kEvQuit);
        EXPECT_EQ(EventQueueSize(), 0u);
    });
    EXPECT_TRUE(finished);
}
