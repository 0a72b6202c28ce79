// Focus loss during play as the game sees it: the pause key, the game held at
// its queue while the window has no focus, and game time that does not run
// (but for a scripted run's clock, which goes on so that the script can end).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core.h"
#include "engine/events.h"
#include "shell/harness.h"
#include "shell/input_script.h"
#include "shell/lifecycle.h"

using namespace quillo;

TEST(WindowFocus, FocusLossDuringPlayPausesAndTheTimeAwayIsNotPlayed) {
    HeadlessSession s(false);  // the real clock: the player is away for real
    std::atomic<bool> away{false};
    s.onPresent([&](int frame) {
        // Focus goes while the game is busy presenting its frames.
        if (frame == 3)
            s.core().post({Msg::KillFocus, 0, 0});
    });
    s.onIdle([&] {
        if (!s.core().focused() && !away.exchange(true)) {
            s.clock().sleepMs(700);
            s.setFocus();
            s.press(vk::Enter);  // and plays on
        }
    });
    uint32_t start = 0, end = 0;
    int32_t resumedBy = 0;
    bool pausedWhileFocused = false;
    s.run([&] {
        DOB_PresentStart();
        start = DOB_TimeGet();
        // A play loop; the pause key sends it to its pause screen.
        for (int32_t ev = 0; ev != kEvPauseKey;) {
            DOB_ScreenUpdate();
            ev = DOB_EventGet();
        }
        DOB_TimePause();
        DOB_IdleSet();
        pausedWhileFocused = !away.load();
        // The pause screen: held at its queue while the window has no focus,
        // then Enter plays on.
        while ((resumedBy = DOB_EventGet()) != kEvSelectKey) {
        }
        DOB_IdleClear();
        DOB_TimeResume();
        end = DOB_TimeGet();
    });
    EXPECT_TRUE(away.load());
    EXPECT_TRUE(pausedWhileFocused);  // the pause screen came up at once
    EXPECT_EQ(resumedBy, kEvSelectKey);
    // Neither the window's wait for the pause screen nor the 700 ms away count
    // as game time.
    EXPECT_LT(end - start, 400u) << "start " << start << " end " << end;
}

TEST(WindowFocus, DebugFreezeHoldsTheGameAndStopsPresents) {
    HeadlessSession s;
    std::atomic<int> frozenAt{-1}, thawedAt{-1};
    std::atomic<bool> frozen{false};
    std::atomic<int> writes{0};
    s.core().onFrozen = [&] { ++writes; };
    s.onPresent([&](int frame) {
        if (frame == 2) {
            s.core().inject({Msg::DebugFreeze, 1, 0});
            frozen = true;
        }
    });
    s.onIdle([&] {
        if (frozen.exchange(false)) {
            frozenAt = s.presentCount();
            s.core().inject({Msg::DebugFreeze, 1, 0});  // a second freeze changes nothing
            s.core().inject({Msg::DebugFreeze, 0, 0});
            thawedAt = s.presentCount();
        }
    });
    s.run([&] {
        DOB_PresentStart();
        for (int i = 0; i < 5; ++i)
            DOB_ScreenUpdate();
    });
    EXPECT_EQ(frozenAt.load(), 2);
    EXPECT_EQ(thawedAt.load(), 2);
    EXPECT_EQ(writes.load(), 1);
    // One request may have passed its stop point before the freeze: dropped.
    EXPECT_GE(s.presentCount(), 4);
    EXPECT_LE(s.presentCount(), 5);
}

TEST(WindowFocus, DebugFreezeBeforeTheFirstFrameFreezesOnIt) {
    HeadlessSession s;
    std::atomic<int> writtenAt{-1};
    s.core().onFrozen = [&] { writtenAt = s.presentCount(); };
    std::atomic<bool> thawed{false};
    s.onIdle([&] {
        if (s.core().frozen() && !thawed.exchange(true))
            s.core().inject({Msg::DebugFreeze, 0, 0});
    });
    s.core().inject({Msg::DebugFreeze, 1, 0});  // the game has not started yet
    s.run([&] {
        DOB_PresentStart();
        for (int i = 0; i < 3; ++i)
            DOB_ScreenUpdate();
    });
    EXPECT_EQ(writtenAt.load(), 1);
    EXPECT_TRUE(thawed.load());
    EXPECT_EQ(s.presentCount(), 3);
}

TEST(WindowFocus, AwayIsToldOnceWhenFocusOrTheWindowGoesAndWhenBothAreBack) {
    HeadlessSession s;
    std::vector<bool> told;
    s.core().onAway = [&](bool away) { told.push_back(away); };
    int step = 0;
    s.onPresent([&](int frame) {
        if (frame != 2)
            return;
        s.killFocus();
        s.minimize();  // still away: no second word
        s.setFocus();  // minimised still
        s.restore();   // back
        s.minimize();
        s.restore();
        step = 1;
    });
    s.run([&] {
        DOB_PresentStart();
        for (int i = 0; i < 6; ++i)
            DOB_ScreenUpdate();
    });
    EXPECT_EQ(step, 1);
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
}

// A script on game time whose focus goes and comes back frames later: while
// the game waits for the focus nothing is presented, yet game time goes on a
// tick a frame, so the script's later steps come and the run ends.
TEST(WindowFocus, ScriptedFocusOutAndLaterInRunOnGameTime) {
    HeadlessSession s;
    s.core().keepTimeWhileAway(16);
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseInputScript("p3 focus-out\np10 focus-in\np12 press enter\n", steps, error))
        << error;
    ScriptPlayer player(std::move(steps), s.core(), s.clock());
    s.core().onPresented = [&] { player.presented(); };
    uint32_t awayAt = 0, backAt = 0;
    s.core().onAway = [&](bool away) { (away ? awayAt : backAt) = s.clock().nowMs(); };
    // A run that would hang ends after ten seconds with the window closed.
    std::mutex m;
    std::condition_variable cv;
    bool over = false, hung = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lk(m);
        if (!cv.wait_for(lk, std::chrono::seconds(10), [&] { return over; })) {
            hung = true;
            s.core().post({Msg::Close, 0, 0});
        }
    });
    int32_t resumedBy = 0;
    s.run([&] {
        DOB_PresentStart();
        while (DOB_EventGet() != kEvPauseKey && EngineRunning()) {
        }
        DOB_TimePause();
        DOB_IdleSet();
        while (EngineRunning() && (resumedBy = DOB_EventGet()) != kEvSelectKey) {
        }
        DOB_IdleClear();
        DOB_TimeResume();
        while (EngineRunning() && DOB_EventGet() != kEvQuit) {
        }
    });
    {
        std::lock_guard<std::mutex> lk(m);
        over = true;
    }
    cv.notify_all();
    watchdog.join();
    ASSERT_FALSE(hung) << "the run waited for the focus for ever";
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(resumedBy, kEvSelectKey);
    // Frames 4 to 10 were the window's ticks while the game waited.
    EXPECT_EQ(backAt - awayAt, 7u * 16u);
}
