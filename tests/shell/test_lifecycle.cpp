// The engine spine driven through the headless harness: presents, time, idle,
// teardown and the ways the program ends.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/events.h"
#include "shell/harness.h"
#include "shell/lifecycle.h"

using namespace quillo;

namespace {

// A subsystem that counts its teardown runs and the thread they ran on. It
// starts once the session has reset the engine; the session's end forgets it.
struct TeardownProbe {
    static inline std::atomic<int> gRuns{0};
    static inline std::atomic<bool> gOnGameThread{false};
    static void teardown() {
        ++gRuns;
        gOnGameThread = OnGameThread();
    }
    static constexpr Subsystem kProbe{TeardownStep::Images, &TeardownProbe::teardown, nullptr};
    TeardownProbe() {
        gRuns = 0;
        SubsystemStarted(kProbe);
    }
};

}  // namespace

TEST(Lifecycle, NoFrameReachesTheWindowBeforePresentStart) {
    HeadlessSession s;
    int before = -1;
    s.run([&] {
        DOB_ScreenUpdate();
        DOB_EventGet();
        before = s.presentCount();
        DOB_PresentStart();
        DOB_ScreenUpdate();
        DOB_PresentStart();  // the second call does nothing
        DOB_ScreenUpdate();
    });
    EXPECT_EQ(before, 0);
    EXPECT_EQ(s.presentCount(), 2);
}

TEST(Lifecycle, EmptyQueuePresentsAndThePauseEventDoesNot) {
    HeadlessSession s;
    std::vector<int32_t> got;
    std::vector<int> counts;
    s.run([&] {
        DOB_PresentStart();
        got.push_back(DOB_EventGet());  // empty: presents
        counts.push_back(s.presentCount());
        DOB_EventPost(kEvPauseKey);
        DOB_EventPost(kEvSelectKey);
        got.push_back(DOB_EventGet());  // pause: no present
        counts.push_back(s.presentCount());
        got.push_back(DOB_EventGet());  // select: presents
        counts.push_back(s.presentCount());
    });
    EXPECT_EQ(got, (std::vector<int32_t>{0, kEvPauseKey, kEvSelectKey}));
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 2}));
}

TEST(Lifecycle, GameTimeSkipsThePausedInterval) {
    HeadlessSession s;
    uint32_t t0 = 99, t1 = 0, t2 = 0, t3 = 0;
    s.run([&] {
        t0 = DOB_TimeGet();
        DOB_Sleep(100);
        t1 = DOB_TimeGet();
        DOB_TimePause();
        DOB_Sleep(5000);
        DOB_TimeResume();
        t2 = DOB_TimeGet();
        DOB_Sleep(40);
        t3 = DOB_TimeGet();
    });
    EXPECT_EQ(t0, 0u);
    EXPECT_EQ(t1, 100u);
    EXPECT_EQ(t2, 100u);
    EXPECT_EQ(t3, 140u);
}

TEST(Lifecycle, VirtualClockMakesLongWaitsInstant) {
    HeadlessSession s;
    uint32_t end = 0;
    s.run([&] {
        for (int i = 0; i < 100000; ++i)
            DOB_Sleep(1);  // 100 seconds of game time
        end = DOB_TimeGet();
    });
    EXPECT_EQ(end, 100000u);
}

TEST(Lifecycle, IdleFlagCallsReturnThePreviousValue) {
    HeadlessSession s;
    std::vector<int> r;
    s.run([&] {
        r.push_back(DOB_IdleGet());
        r.push_back(DOB_IdleSet());
        r.push_back(DOB_IdleSet());
        r.push_back(DOB_IdleGet());
        r.push_back(DOB_IdleClear());
        r.push_back(DOB_IdleGet());
    });
    EXPECT_EQ(r, (std::vector<int>{0, 0, 1, 1, 1, 0}));
}

TEST(Lifecycle, TeardownRunsOnceAndLaterCallsAreNeutral) {
    HeadlessSession s;
    TeardownProbe probe;
    s.run([] { DOB_PresentStart(); });
    EXPECT_EQ(TeardownProbe::gRuns.load(), 1);
    EXPECT_TRUE(TeardownProbe::gOnGameThread.load());
    EXPECT_EQ(Engine().teardownDone.load(), 1);
    EXPECT_EQ(Engine().running.load(), 0);
    EngineTeardown();
    EXPECT_EQ(TeardownProbe::gRuns.load(), 1);
    // After the teardown every call is a no-op with its neutral result.
    EXPECT_EQ(DOB_TimeGet(), 0u);
    EXPECT_EQ(DOB_Sleep(100000), 0);
    EXPECT_EQ(DOB_EventGet(), 0);
    EXPECT_EQ(DOB_KeyCodesGet(), nullptr);
    EXPECT_EQ(DOB_IdleSet(), 0);
    DOB_EventPost(kEvSelectKey);
    EXPECT_EQ(EventQueueSize(), 0u);
}

TEST(Lifecycle, TextExceptionPrintsItsLineAndTheWindowThreadTearsDown) {
    struct Case {
        const char* thrown;
        const char* printed;
    };
    for (const Case& c :
         {Case{"Mouse ini file opening is failed.", "Mouse ini file opening is failed.\n"},
          Case{"two\nlines\r\n", "two lines  \n"}}) {
        SCOPED_TRACE(c.thrown);
        HeadlessSession s;
        TeardownProbe probe;
        bool after = false;
        testing::internal::CaptureStderr();
        s.run([&] {
            DOB_PresentStart();
            ThrowText(c.thrown);
            after = true;
        });
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
        EXPECT_FALSE(after);
        EXPECT_EQ(TeardownProbe::gRuns.load(), 1);
        EXPECT_FALSE(TeardownProbe::gOnGameThread.load());
        EXPECT_TRUE(s.backend().messages().empty());  // no message box
    }
}

TEST(Lifecycle, ClosingTheWindowStopsARunningGameCooperatively) {
    HeadlessSession s;
    TeardownProbe probe;
    s.onPresent([&](int frame) {
        if (frame == 5)
            s.closeWindow();
    });
    bool returned = false;
    s.run([&] {
        DOB_PresentStart();
        for (;;)
            DOB_EventGet();  // a menu that never ends by itself
        returned = true;
    });
    EXPECT_FALSE(returned);
    EXPECT_EQ(TeardownProbe::gRuns.load(), 1);
    EXPECT_FALSE(TeardownProbe::gOnGameThread.load());
}

TEST(Lifecycle, ClosingWhileTheGameOnlySleepsStopsIt) {
    HeadlessSession s(/*virtualClock=*/false);
    TeardownProbe probe;
    std::atomic<int> loops{0};
    s.onIdle([&] {
        if (loops.load() > 3)
            s.closeWindow();
    });
    s.run([&] {
        for (;;) {
            DOB_Sleep(1);
            ++loops;
        }
    });
    EXPECT_EQ(TeardownProbe::gRuns.load(), 1);
}

TEST(Lifecycle, YKeyClosesTheProgram) {
    HeadlessSession s;
    TeardownProbe probe;
    s.onPresent([&](int frame) {
        if (frame == 2)
            s.keyDown(vk::Y);
    });
    s.run([] {
        DOB_PresentStart();
        for (;;)
            DOB_EventGet();
    });
    EXPECT_EQ(TeardownProbe::gRuns.load(), 1);
    EXPECT_GE(s.presentCount(), 2);
}

TEST(Lifecycle, ClosingAfterTheGameEndedStillTearsDownOnce) {
    HeadlessSession s;
    TeardownProbe probe;
    s.run([] {});
    s.closeWindow();  // after the loop ended: ignored
    EXPECT_EQ(TeardownProbe::gRuns.load(), 1);
}

TEST(Lifecycle, FailedPresentReportsAndQuits) {
    HeadlessSession s;
    s.onPresent([&](int frame) {
        if (frame == 1)
            s.backend().failNextPresent("DDERR_GENERIC");
    });
    int loops = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(s.run([&] {
        DOB_PresentStart();
        for (;;) {
            DOB_EventGet();
            ++loops;
        }
    }),
              1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quillo: the window failed: cannot show the next frame: DDERR_GENERIC\n");
    ASSERT_EQ(s.backend().messages().size(), 1u);
    EXPECT_NE(s.backend().messages()[0].find("Displaying the next frame failed.\nThe sample will "
                                             "now exit. \n"),
              std::string::npos);
    EXPECT_EQ(s.presentCount(), 1);
}

TEST(Lifecycle, RefusedDisplayEndsStartUpWithItsMessage) {
    HeadlessSession s;
    s.backend().refuseDisplay = true;
    bool ran = false;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(s.run([&] { ran = true; }), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quillo: cannot show the game in the window: the display was refused\n");
    EXPECT_FALSE(ran);
    ASSERT_EQ(s.backend().messages().size(), 2u);
    EXPECT_EQ(s.backend().messages()[0], "DirectDraw Error: Failed initializing DirectDraw.");
    EXPECT_EQ(s.backend().messages()[1],
              "DirectDraw Sample: DirectDraw init failed. The sample will now exit. ");
}

// A window that cannot be made ends the program with the backend's own words
// on stderr and a failure status, before any game starts.
TEST(Lifecycle, RefusedWindowEndsWithTheReason) {
    HeadlessSession s;
    s.backend().refuseWindow = true;
    bool ran = false;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(s.run([&] { ran = true; }), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quillo: cannot create the window: the window was refused\n");
    EXPECT_FALSE(ran);
}

// The game's start runs while the window is being made: a window that takes
// its time to appear waits for nothing the start does, and the game proper
// runs once the window is up.
TEST(Lifecycle, GameStartsWhileTheWindowIsMade) {
    HeadlessSession s;
    std::mutex m;
    std::condition_variable cv;
    bool started = false, startedDuringCreate = false, played = false;
    s.backend().whileCreating = [&] {
        std::unique_lock<std::mutex> lk(m);
        startedDuringCreate = cv.wait_for(lk, std::chrono::seconds(30), [&] { return started; });
    };
    int rc = s.run(GameStart([&]() -> std::function<void()> {
        {
            std::lock_guard<std::mutex> lk(m);
            started = true;
        }
        cv.notify_all();
        return [&] {
            played = true;
            DOB_PresentStart();
            DOB_ScreenUpdate();
        };
    }));
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(startedDuringCreate);
    EXPECT_TRUE(played);
    EXPECT_EQ(s.presentCount(), 1);
}

// When the window or the display fails, the started game never plays, and
// what its start made is dropped on the game thread before the teardown.
TEST(Lifecycle, FailedWindowNeverPlaysTheStartedGame) {
    struct Made {
        explicit Made(std::atomic<int>* d) : dropped(d) {}
        ~Made() { dropped->store(OnGameThread() && EngineRunning() ? 1 : 2); }
        std::atomic<int>* dropped;
    };
    for (bool refuseWindow : {true, false}) {
        SCOPED_TRACE(refuseWindow ? "window refused" : "display refused");
        HeadlessSession s;
        s.backend().refuseWindow = refuseWindow;
        s.backend().refuseDisplay = !refuseWindow;
        std::atomic<int> dropped{0};
        std::atomic<bool> played{false};
        ::testing::internal::CaptureStderr();
        int rc = s.run(GameStart([&]() -> std::function<void()> {
            auto made = std::make_shared<Made>(&dropped);
            return [made, &played] { played = true; };
        }));
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(err,
                  refuseWindow
                      ? "quillo: cannot create the window: the window was refused\n"
                      : "quillo: cannot show the game in the window: the display was refused\n");
        EXPECT_FALSE(played);
        EXPECT_EQ(dropped.load(), 1);
    }
}
