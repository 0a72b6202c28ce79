// Golden frames of the front end: the screen image at its key moments, driven
// through the harness on the virtual clock and compared with tests/golden/.
// After an intended change: QUILLO_BLESS_GOLDEN=1 ctest -R GoldenFrames

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/lifecycle.h"
#include "frontend/frontend_env.h"
#include "frontend/golden.h"
#include "frontend/help/help_view.h"
#include "frontend/menu.h"
#include "game/modal/dialogs.h"
#include "game/modal/high_scores.h"
#include "shell/harness.h"

using namespace quillo;

namespace {

std::vector<uint16_t> screenFrame() {
    const DOB_IMAGE screen = DOB_ImageGetScreen();
    const uint16_t* p = DOB_ImageGetPixels(screen);
    return std::vector<uint16_t>(p, p + golden::kWidth * golden::kHeight);
}

// Runs `body` as the game thread with the real screens and the menu loaded.
template <typename F>
void withMenu(F body) {
    fe::TempDirs dirs;
    HeadlessSession s;
    s.run([&] {
        fe::BuildScreens();
        DOB_PresentStart();
        MainMenu m;
        MenuLoad(m);
        body(m);
        MenuFree(m);
    });
}

}  // namespace

TEST(GoldenFrames, MenuWithEachButtonHighlighted) {
    for (int button = 0; button < kMenuButtons; ++button) {
        withMenu([&](MainMenu& m) {
            for (int i = 0; i < button; ++i)
                DOB_EventPost(DOB_EVENT_KEYDOWN | DOB_DOWN);
            DOB_EventPost(kEvSelectKey);
            ASSERT_EQ(MenuRun(m), button);
            golden::ExpectFrame("menu_button_" + std::to_string(button), screenFrame());
        });
    }
}

TEST(GoldenFrames, LeaveDialogOverTheMenu) {
    withMenu([](MainMenu& m) {
        DOB_EventPost(kEvEscapeKey);
        ASSERT_EQ(MenuRun(m), kMenuEscape);
        DOB_EventPost(kEvSelectKey);  // "no", the highlighted answer
        ASSERT_EQ(DialogLeave(kLeaveFormMenu, m.sounds), 0);
        golden::ExpectFrame("leave_dialog", screenFrame());
    });
}

TEST(GoldenFrames, HighScoreTable) {
    withMenu([](MainMenu& m) {
        DOB_EventPost(kEvEscapeKey);
        ASSERT_EQ(ShowHighScores(0, nullptr, m.sounds), 0);
        golden::ExpectFrame("high_scores", screenFrame());
    });
}

TEST(GoldenFrames, EachHelpPage) {
    for (const char* page : {"index", "2", "3", "4", "5", "6", "7"}) {
        withMenu([&](MainMenu&) {
            DOB_EventPost(kEvEscapeKey);
            const std::string file = std::string("data/help/") + page + ".hvl";
            HelpViewerRun(DOB_ImageGetScreen(), 0, 0, 640, 480, 512000, file.c_str());
            golden::ExpectFrame(std::string("help_") + page, screenFrame());
        });
    }
}
