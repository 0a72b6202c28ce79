#pragma once
// The engine-wide calls every screen of the game uses: the clock, sleep,
// present and idle calls; the engine's state root with its start and teardown
// order.

#include <cstdint>

namespace quillo {

// The engine's state root. The engine's own parts (flags, clock, event queue,
// streams) live here from the process start; every other subsystem enters
// the root when it actually starts (its first table entry, its device) with
// its teardown and its reset. The teardown runs in the fixed order of
// TeardownStep whatever the start order was.
enum class TeardownStep {
    Screens,  // responsive screens, while the engine still counts as running
    Audio,    // sound and music (the running flag is cleared before this)
    Fonts,
    Images,
    None,  // nothing to free at the teardown, only a reset
};

struct Subsystem {
    TeardownStep step = TeardownStep::None;
    void (*teardown)() = nullptr;  // frees what it holds at the engine teardown
    void (*reset)() = nullptr;     // back to its process-start state
};

// A subsystem has started: its teardown and reset join the root. The
// description must outlive the engine run (a constant of the subsystem's
// file); a second call while it is in does nothing.
void SubsystemStarted(const Subsystem& s);

// The engine teardown's work, in order: the screens, the running flag, the
// other started subsystems by step, then the open streams.
void TeardownSubsystems();

// Returns the engine to its process-start state (tests and tools run the
// engine several times in one process): the engine's flags, event queue and
// streams, then the resets of the subsystems that started, which then count
// as not started. Only while no game thread runs.
void EngineResetAll();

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
