#pragma once
// The engine's lifecycle: the game thread's body, the teardown, and the clock,
// sleep, idle and present calls every screen of the game uses.

#include <cstdint>
#include <functional>

namespace quillo {

// Runs one game thread from start to end on the calling thread: time base,
// running flag, idle flag, then `play` and the engine teardown inside the guard
// that drops text exceptions quietly, then tells the window the game has ended.
void GameThreadMain(const std::function<void()>& play);

// Frees everything the engine holds; runs at most once per engine start.
void EngineTeardown();

// Parts of the teardown that belong to other modules, in teardown order.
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
