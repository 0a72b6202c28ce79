#pragma once
// Millisecond clocks behind the game's time and sleep calls.
//
// The real clock follows the system's monotonic time. The virtual clock only
// moves when somebody sleeps on it: every sleep advances it at once and returns,
// so a run is deterministic and as fast as the CPU allows (a 100-second level
// timeout passes in microseconds). Headless runs, replays and tests use it.

#include <cstdint>
#include <memory>

namespace quillo {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary origin; wraps like a 32-bit counter.
    virtual uint32_t nowMs() = 0;
    // Sleeps (or, virtually, advances) this many milliseconds. 0 yields.
    virtual void sleepMs(uint32_t ms) = 0;
    virtual bool isVirtual() const = 0;
};

std::unique_ptr<Clock> MakeRealClock();
std::unique_ptr<Clock> MakeVirtualClock(uint32_t startMs = 10000);

}  // namespace quillo
