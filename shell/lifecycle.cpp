#include "shell/lifecycle.h"

#include <exception>
#include <mutex>

#include "engine/core.h"

using namespace quillo;

namespace quillo {

TeardownHooks& EngineTeardownHooks() {
    static TeardownHooks hooks;
    return hooks;
}

void EngineTeardown() {
    static std::mutex once;
    std::lock_guard<std::mutex> lk(once);
    EngineState& e = Engine();
    if (e.teardownDone.load() == 1)
        return;
    TeardownHooks& h = EngineTeardownHooks();
    if (h.clearScreens)
        h.clearScreens();
    e.running.store(0, std::memory_order_release);
    if (h.audioShutdown)
        h.audioShutdown();
    if (h.freeFonts)
        h.freeFonts();
    if (h.freeImages)
        h.freeImages();
    if (h.closeStreams)
        h.closeStreams();
    e.teardownDone.store(1, std::memory_order_release);
}

void GameThreadMain(const std::function<void()>& play) {
    EngineState& e = Engine();
    e.gameThread.store(std::this_thread::get_id(), std::memory_order_release);
    e.timeBase.store(EngineClockNow(), std::memory_order_release);
    e.running.store(1, std::memory_order_release);
    e.idle.store(0, std::memory_order_release);
    try {
        play();
        EngineTeardown();
    } catch (const TextException&) {
        // Dropped without a message: the window closes and the shutdown runs
        // the teardown.
    } catch (const GameThreadStop&) {
        // The window side stopped the game; it runs the teardown itself.
    } catch (const std::exception&) {
        // Anything else ends the game as quietly as a text exception.
    }
    if (e.window)
        e.window->post({Msg::GameEnded, 0, 0});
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
    if (Engine().presentStartOnce.exchange(0) == 1 && Engine().window)
        Engine().window->post({Msg::PresentEnable, 0, 0});
    return 0;
}

int DOB_IdleSet() {
    if (!EngineRunning())
        return 0;
    return Engine().idle.exchange(1);
}

int DOB_IdleClear() {
    if (!EngineRunning())
        return 0;
    return Engine().idle.exchange(0);
}

int DOB_IdleGet() {
    return Engine().idle.load(std::memory_order_acquire);
}
