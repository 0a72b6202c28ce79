/*
 * Lifecycle keeps a mutex-guarded list of the subsystems that have started. Teardown and reset
 * both work from a copy or an emptied list, so no subsystem callback runs while the mutex is held.
 * TeardownSubsystems runs the Screens teardowns, then clears the running flag, then runs the rest
 * by step. EngineResetAll zeroes the engine state and hands each started subsystem its reset. The
 * DOB_ time calls keep game time as the clock minus timeBase, and a pause shifts timeBase forward.
 * Most DOB_ calls answer 0 while the engine is not running.
 */
#include "engine/lifecycle.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/core.h"
#include "engine/events.h"
#include "engine/streams.h"

using namespace quillo;

namespace quillo {
namespace {

// The subsystems that started since the last reset, in start order.
struct StartedList {
    std::mutex m;
    std::vector<const Subsystem*> list;
};

// The function-local static is built on first use, so SubsystemStarted works even when called from
// another file's static initialiser.
StartedList& startedList() {
    static StartedList list;
    return list;
}

// The started subsystems in teardown order (by step, then start order).
std::vector<const Subsystem*> inTeardownOrder() {
    StartedList& s = startedList();
    std::vector<const Subsystem*> list;
    {
        std::lock_guard<std::mutex> lk(s.m);
        // Teardowns run on this copy outside the lock; a teardown that called SubsystemStarted
        // while the lock was held would deadlock on the non-recursive mutex.
        list = s.list;
    }
    // stable_sort keeps start order among entries with the same step. Steps follow the enum order
    // Screens, Audio, Fonts, Images, None.
    std::stable_sort(list.begin(), list.end(),
                     [](const Subsystem* a, const Subsystem* b) { return a->step < b->step; });
    return list;
}

// With screens true only Screens entries run; with false every other step runs, None included, if
// it has a teardown.
void runTeardowns(const std::vector<const Subsystem*>& list, bool screens) {
    for (const Subsystem* s : list)
        if ((s->step == TeardownStep::Screens) == screens && s->teardown)
            s->teardown();
}

}  // namespace

void SubsystemStarted(const Subsystem& s) {
    StartedList& started = startedList();
    std::lock_guard<std::mutex> lk(started.m);
    // Entries are compared by address, so a second call with the same description does nothing.
    if (std::find(started.list.begin(), started.list.end(), &s) == started.list.end())
        started.list.push_back(&s);
}

void TeardownSubsystems() {
    const std::vector<const Subsystem*> list = inTeardownOrder();
    runTeardowns(list, true);
    Engine().running.store(0, std::memory_order_release);
    runTeardowns(list, false);
    CloseAllStreams();
}

void EngineResetAll() {
    EngineState& e = Engine();
    e.running.store(0);
    e.teardownDone.store(0);
    e.idle.store(0);
    e.timeBase.store(0);
    e.pauseMoment.store(0);
    // Set to 1 so the first DOB_PresentStart after a reset posts PresentEnable again.
    e.presentStartOnce.store(1);
    e.mouseX.store(0);
    e.mouseY.store(0);
    e.handCursor.store(0);
    e.heldArrows.store(0);
    e.stopRequested.store(false);
    e.holdRequested.store(false);
    e.gameThread.store(std::thread::id{});
    EventQueueClear();
    CloseAllStreams();
    std::vector<const Subsystem*> list;
    {
        StartedList& started = startedList();
        std::lock_guard<std::mutex> lk(started.m);
        // The swap empties the shared list under the lock, so the subsystems count as not started
        // before their resets run, in start order.
        list.swap(started.list);
    }
    for (const Subsystem* s : list)
        if (s->reset)
            s->reset();
}

}  // namespace quillo

int DOB_Sleep(int ms) {
    if (!EngineRunning())
        return 0;
    GameThreadCheckpoint();
    if (Engine().clock)
        Engine().clock->sleepMs(ms > 0 ? static_cast<uint32_t>(ms) : 0);
    GameThreadCheckpoint();
    return 0;
}

uint32_t DOB_TimeGet() {
    if (!EngineRunning())
        return 0;
    // The unsigned subtraction wraps, so the elapsed time stays right across a clock wrap.
    // Example: timeBase 1000 and clock 4000 give 3000.
    return EngineClockNow() - Engine().timeBase.load(std::memory_order_acquire);
}

int DOB_TimePause() {
    if (!EngineRunning())
        return 0;
    Engine().pauseMoment.store(EngineClockNow(), std::memory_order_release);
    return 0;
}

int DOB_TimeResume() {
    if (!EngineRunning())
        return 0;
    EngineState& e = Engine();
    uint32_t paused = EngineClockNow() - e.pauseMoment.load(std::memory_order_acquire);
    // Adding the paused span to the base hides it from DOB_TimeGet. Example: pause at 5000 and
    // resume at 7000 raise timeBase by 2000.
    e.timeBase.fetch_add(paused, std::memory_order_acq_rel);
    return 0;
}

int DOB_ScreenUpdate() {
    if (!EngineRunning())
        return 0;
    GameThreadCheckpoint();
    if (Engine().window)
        Engine().window->sendPresent();
    GameThreadCheckpoint();
    return 0;
}

int DOB_PresentStart() {
    if (!EngineRunning())
        return 0;
    // The exchange runs first, so the once flag is used up even when no window exists.
    if (Engine().presentStartOnce.exchange(0) == 1 && Engine().window)
        Engine().window->post({Msg::PresentEnable, 0, 0});
    return 0;
}

int DOB_IdleSet() {
    if (!EngineRunning())
        return 0;
    // Answers the previous idle value; DOB_IdleClear does the same.
    return Engine().idle.exchange(1);
}

int DOB_IdleClear() {
    if (!EngineRunning())
        return 0;
    return Engine().idle.exchange(0);
}

int DOB_IdleGet() {
    // Unlike the other calls, this one reads the flag without checking that the engine is running.
    return Engine().idle.load(std::memory_order_acquire);
}
