#pragma once
// The engine-wide calls every screen of the game uses: the clock, sleep,
// present and idle calls, and the teardown hooks each subsystem fills in.

#include <cstdint>

namespace quillo {

// Parts of the engine teardown that belong to the subsystems, in teardown
// order.
struct TeardownHooks {
    void (*clearScreens)() = nullptr;   // responsive screens
    void (*audioShutdown)() = nullptr;  // sound and music
    void (*freeFonts)() = nullptr;
    void (*freeImages)() = nullptr;
    void (*closeStreams)() = nullptr;
};
TeardownHooks& EngineTeardownHooks();

}  // namespace quillo

int DOB_Sleep(int ms);
uint32_t DOB_TimeGet();
int DOB_TimePause();
int DOB_TimeResume();
int DOB_ScreenUpdate();
int DOB_PresentStart();
int DOB_IdleSet();
int DOB_IdleClear();
int DOB_IdleGet();
