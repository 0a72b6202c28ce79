// Whole games over fixture levels: how a level ends, the total score, pause
// and leaving, and the quit event in every screen.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/events.h"
#include "game/crab.h"
#include "play_env.h"

using namespace quillo;
using gt::LevelSpec;
using gt::Recorder;

namespace {

// Name of the high score screen; a run that ends with a finished game passes through it, while a
// run left by quit or by leaving does not.
const std::string kHighScores = "high scores";

}  // namespace

TEST(GameRun, StandingNineSecondsTakesEnergyTo100AndDangerTo30) {
    HeadlessSession s;
    Recorder rec;
    uint32_t start = 0;
    double energy = -1, danger = -1;
    // The clock is taken when the level starts, so t is time spent in the level rather than time
    // since the session began.
    rec.onLevel = [&](int) { start = DOB_TimeGet(); };
    rec.onFrame = [&](GameSession& g, int) {
        const uint32_t t = DOB_TimeGet() - start;
        // Each frame up to 9 s overwrites the readings, so the kept values are those of the last
        // frame at or before 9000 ms. The next frame posts quit.
        if (t <= 9000) {
            energy = g.gauges->Energy();
            danger = g.gauges->Danger();
        } else {
            DOB_EventPost(kEvQuit);
        }
    };
    // An empty spec gives the fixture's own target and time limit. A run ended by quit returns -1.
    EXPECT_EQ(gt::PlayFixture(s, rec, {}), -1);
    // The gauges test shows energy starting at 70: 70 plus 9000 / 300 = 30 steps gives 100.
    EXPECT_NEAR(energy, 100.0, 0.25) << "1 every 300 ms, the last frame within 60 ms of 9 s";
    EXPECT_NEAR(danger, 30.0, 0.25);
}

// All three endings are triggered in the same frame, and only the strongest may show: caught, then
// time out, then target.
TEST(GameRun, CaughtBeatsTimeOutBeatsTargetInOneFrame) {
    struct Case {
        bool danger, timeOut, target;
        const char* screen;
    } cases[] = {
        {true, true, true, "caught"},
        {false, true, true, "game over"},
        {false, false, true, "level complete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        HeadlessSession s;
        Recorder rec;
        rec.onFrame = [&](GameSession& g, int frame) {
            // The first frame of the case: the one that runs out of time, or
            // the very first.
            if (c.timeOut ? g.gauges->TimeLeft() != 0 : frame != 1)
                return;
            // Danger at 100 is what sends the crab to the caught scene.
            if (c.danger)
                g.gauges->SetDanger(100);
            // Reaching exactly the target is enough for a level to be complete.
            if (c.target)
                g.gauges->SetPoints(g.gauges->Target());
        };
        // The caught and game over screens wait for a key. Level complete is answered with quit so
        // that no second level is played.
        rec.onScreen = [&](const std::string& name) {
            if (name == "caught" || name == "game over")
                DOB_EventPost(kEvSelectKey);  // skip the scene / close the picture
            if (name == "level complete")
                DOB_EventPost(kEvQuit);
        };
        // The spec is {target, time limit in ms}. A 1 ms limit makes time run out on the first
        // frame; 100000 ms keeps it away. The target is 5.
        gt::PlayFixture(s, rec, {5, c.timeOut ? 1 : 100000});
        EXPECT_TRUE(rec.entered(c.screen));
        // Exactly one end screen may appear per case.
        for (const char* other : {"caught", "game over", "level complete"}) {
            if (std::string(other) != c.screen) {
                EXPECT_FALSE(rec.entered(other)) << other;
            }
        }
    }
}

// At completion the run total adds the points and the whole seconds still left, dropping the
// milliseconds.
TEST(GameRun, SecondsLeftAddToTheTotalWholeSecondsOnly) {
    struct Case {
        uint32_t leftFrom, leftTo;  // set the target at the first frame in this range
        int points;
        int total;
    } cases[] = {
        {65000, 66000, 40, 40 + 65},
        {1, 1000, 25, 25},
    };
    for (const Case& c : cases) {
        HeadlessSession s;
        Recorder rec;
        uint32_t left = 0;
        rec.onFrame = [&](GameSession& g, int) {
            const uint32_t t = g.gauges->TimeLeft();
            // The check on left makes the target be set only once, on the first frame inside the
            // window.
            if (left == 0 && t >= c.leftFrom && t < c.leftTo) {
                left = t;
                g.gauges->SetPoints(c.points);
            }
        };
        // Level 1 starts only after level 0 is complete, so quitting here ends the run after
        // exactly one finished level.
        rec.onLevel = [&](int level) {
            if (level == 1)
                DOB_EventPost(kEvQuit);
        };
        // The limit starts 200 ms above the window so that early frames cross into it. For
        // example, 66200 ms counts down past 66000, and at 65xxx ms left 40 points plus 65 s give
        // 105.
        const int limit = static_cast<int>(c.leftTo) + 200;
        EXPECT_EQ(gt::PlayFixture(s, rec, {c.points, limit}), -1);
        EXPECT_NE(left, 0u);
        EXPECT_EQ(rec.total, c.total) << "left " << left << " ms";
        EXPECT_EQ(rec.levels, (std::vector<int>{0, 1}));
    }
}

// A target reached on the frame whose time left is 0 still counts as time out.
TEST(GameRun, TargetReachedAsTheTimeRunsOutIsATimeOut) {
    HeadlessSession s;
    Recorder rec;
    rec.onFrame = [&](GameSession& g, int) {
        if (g.gauges->TimeLeft() == 0)
            g.gauges->SetPoints(100);
    };
    rec.onScreen = [&](const std::string& name) {
        if (name == "game over")
            DOB_EventPost(kEvSelectKey);
    };
    // A game that ends in game over returns 0 and shows the high scores.
    EXPECT_EQ(gt::PlayFixture(s, rec, {100, 500}), 0);
    EXPECT_TRUE(rec.entered("game over"));
    EXPECT_FALSE(rec.entered("level complete"));
    EXPECT_TRUE(rec.entered(kHighScores));
    // A time out adds neither points nor seconds to the total.
    EXPECT_EQ(rec.total, 0);
}

// Events already queued when the game starts are dropped, at most three of them. Two fillers plus
// Esc are all lost; with three fillers the Esc survives and opens the leave dialog.
TEST(GameRun, EventsQueuedWhileLoadingAreDroppedUpToThree) {
    for (int fillers : {2, 3}) {
        HeadlessSession s;
        Recorder rec;
        rec.onFrame = [&](GameSession&, int frame) {
            // Quit on frame 3 ends the run whether or not the dialog appeared.
            if (frame == 3)
                DOB_EventPost(kEvQuit);
        };
        rec.onScreen = [&](const std::string& name) {
            if (name == "leave dialog") {
                DOB_EventPost(kEvSelectKey);  // "no" is the dialog's first choice
            }
        };
        gt::ScoreDir scores;
        gt::RunGame(s, [&] {
            GameSession game;
            GameObjectsCreate(game);
            // Each level is the fixture level built with default data.
            game.makeLevel = [](int, CScene& sc, CObjectStore& st, LoadingSteps) {
                return std::unique_ptr<CLevel>(new gt::FixtureLevel(sc, st, {}));
            };
            game.observer = &rec;
            // The fillers and the Esc are queued before GameRun, which places them in the window
            // it drops from.
            for (int i = 0; i < fillers; ++i)
                DOB_EventPost(DOB_EVENT_KEYUP | DOB_RIGHT);
            DOB_EventPost(kEvEscapeKey);
            EXPECT_EQ(GameRun(game), -1);
            GameObjectsDelete(game);
        });
        EXPECT_EQ(rec.entered("leave dialog"), fillers == 3) << fillers << " before Esc";
    }
}

// Time spent in the pause screen must not come off the level's time.
TEST(GameRun, LosingTheFocusPausesAndTheTimeLeftStands) {
    // The real clock: the window's wait for the pause screen is a real wait.
    HeadlessSession s(false);
    Recorder rec;
    uint32_t before = 0, after = 0;
    // The phases run in a fixed order. Frame 5 records the time left (1). The next present takes
    // the focus away (2). The idle hook waits 1.5 s, then refocuses and presses Enter (3). The
    // next frame records the time left again and quits (4).
    std::atomic<int> phase{0};
    rec.onFrame = [&](GameSession& g, int frame) {
        if (frame == 5) {
            before = g.gauges->TimeLeft();
            phase = 1;
        } else if (phase == 3) {
            after = g.gauges->TimeLeft();
            DOB_EventPost(kEvQuit);
            phase = 4;
        }
    };
    rec.onPresent = [&] {
        if (phase == 1) {
            phase = 2;
            s.core().post({Msg::KillFocus, 0, 0});
        }
    };
    s.onIdle([&] {
        // Waiting until the core really reports no focus makes the sleep fall inside the pause.
        if (phase == 2 && !s.core().focused()) {
            s.clock().sleepMs(1500);  // the player is away for 1.5 s
            s.setFocus();
            s.press(vk::Enter);  // and plays on
            phase = 3;
        }
    });
    EXPECT_EQ(gt::PlayFixture(s, rec, {}), -1);
    EXPECT_TRUE(rec.entered("pause"));
    ASSERT_NE(before, 0u);
    // Well under the 1500 ms away: only the frames before and after the pause used up time.
    EXPECT_LT(before - after, 700u) << "only the frames around the pause count";
}

TEST(GameRun, EscAndYesReturnToTheMenuWithoutScores) {
    HeadlessSession s;
    Recorder rec;
    rec.onFrame = [&](GameSession&, int frame) {
        if (frame == 2)
            DOB_EventPost(kEvEscapeKey);
    };
    rec.onScreen = [&](const std::string& name) {
        if (name == "leave dialog") {
            // Left moves the choice from the first entry, "no", to "yes"; select then confirms it.
            DOB_EventPost(DOB_EVENT_KEYDOWN | DOB_LEFT);  // yes
            DOB_EventPost(kEvSelectKey);
        }
    };
    int32_t leaveEvent = 0;
    // The last argument runs after GameRun has returned, with the session still in hand.
    EXPECT_EQ(gt::PlayFixture(s, rec, {},
                              [&](GameSession& g) {
                                  // The next queued event is the one the run left behind for the
                                  // menu.
                                  leaveEvent = DOB_EventGet();
                                  // Each sound handle is -1, and the crab and level are gone, once
                                  // the player leaves.
                                  for (int h : g.sounds.handles)
                                      EXPECT_EQ(h, -1);
                                  EXPECT_EQ(g.crab, nullptr);
                                  EXPECT_EQ(g.level, nullptr);
                              }),
              0);
    EXPECT_EQ(leaveEvent, kEvLeaveRun) << "the menu gets the leave event";
    EXPECT_FALSE(rec.entered(kHighScores));
    EXPECT_EQ(rec.total, 0);
}

// Quit must end the run with -1 from every screen and skip the high scores.
TEST(GameRun, AQuitEventInEachScreenEndsTheRunWithMinusOne) {
    struct Case {
        const char* screen;
        LevelSpec spec;
        int quits;  // the caught scene needs a second one for its catch screen
    } cases[] = {
        {"play", {}, 1},
        {"pause", {}, 1},
        {"leave dialog", {}, 1},
        {"game over", {1000, 1}, 1},
        {"caught", {}, 2},
        {"level complete", {0, 100000}, 1},
        {"game won", {0, 100000}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        HeadlessSession s;
        Recorder rec;
        const std::string target = c.screen;
        rec.onFrame = [&](GameSession& g, int frame) {
            if (frame != 1)
                return;
            if (target == "play")
                DOB_EventPost(kEvQuit);
            else if (target == "pause")
                DOB_EventPost(kEvPauseKey);
            else if (target == "leave dialog")
                DOB_EventPost(kEvEscapeKey);
            else if (target == "caught")
                g.gauges->SetDanger(100);
        };
        rec.onScreen = [&](const std::string& name) {
            if (name == target)
                for (int i = 0; i < c.quits; ++i)
                    DOB_EventPost(kEvQuit);
        };
        // The game over spec sets a target of 1000 with 1 ms, so it times out at once. The level
        // complete and game won specs set a target of 0, so each level is met on its first frame.
        EXPECT_EQ(gt::PlayFixture(s, rec, c.spec), -1);
        EXPECT_TRUE(rec.entered(c.screen));
        EXPECT_FALSE(rec.entered(kHighScores));
        // The recorded result agrees with the returned one.
        EXPECT_EQ(rec.resultValue, -1);
    }
}

TEST(GameRun, TheTenthLevelCompleteShowsTheWinnerThenTheScores) {
    HeadlessSession s;
    Recorder rec;
    // Points are set to the target of 10 on every frame, so each level completes on its first
    // frame.
    rec.onFrame = [&](GameSession& g, int) { g.gauges->SetPoints(10); };
    rec.onScreen = [&](const std::string& name) {
        if (name == "game won")
            DOB_EventPost(kEvSelectKey);
    };
    // With a 2500 ms limit, the run covers all ten levels and then returns 0 after the high
    // scores.
    EXPECT_EQ(gt::PlayFixture(s, rec, {10, 2500},
                              [&](GameSession& g) {
                                  // Deleted in the win branch, not again at the end.
                                  EXPECT_EQ(g.crab, nullptr);
                                  EXPECT_EQ(g.level, nullptr);
                                  for (int h : g.sounds.handles)
                                      EXPECT_EQ(h, -1);
                              }),
              0);
    EXPECT_EQ(rec.levels, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(rec.entered("game won"));
    EXPECT_TRUE(rec.entered(kHighScores));
    // Ten levels at 10 points each make 100, plus whatever whole seconds were left.
    EXPECT_GE(rec.total, 100);
}
