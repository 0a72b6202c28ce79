#include "engine/lifecycle.h"

#include "engine/core.h"

using namespace quillo;

namespace quillo {

TeardownHooks& EngineTeardownHooks() {
    static TeardownHooks hooks;
    return hooks;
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
