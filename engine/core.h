#pragma once
// Process-wide engine state shared by every DOB_ call, and the pieces every
// module needs: the running check, the engine locks, the text exceptions and
// the cooperative stop of the game thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/clock.h"
#include "platform/window_message.h"

namespace quillo {

// Failures that cannot be handled where they occur are thrown as text; the
// game thread's outer guard catches them and ends the program quietly.
struct TextException {
    std::string text;
};

[[noreturn]] inline void ThrowText(std::string text) {
    throw TextException{std::move(text)};
}

// Thrown at a stop point of the game thread once the window side asked it to
// stop; unwinds the whole game call chain to the thread's guard.
struct GameThreadStop {};

// What engine calls on the game thread need of the window thread.
class WindowPort {
  public:
    virtual ~WindowPort() = default;
    virtual void post(const WindowMessage& m) = 0;
    // Asks the window thread to present the screen image and waits until it has
    // handled the request (or the window side is shutting down).
    virtual void sendPresent() = 0;
};

struct EngineState {
    std::atomic<int32_t> running{0};
    std::atomic<int32_t> teardownDone{0};
    std::atomic<int32_t> idle{0};
    std::atomic<uint32_t> timeBase{0};
    std::atomic<uint32_t> pauseMoment{0};
    std::atomic<int32_t> presentStartOnce{1};

    // Pointer position in frame coordinates and the cursor state.
    std::atomic<int32_t> mouseX{0};
    std::atomic<int32_t> mouseY{0};
    std::atomic<int32_t> handCursor{0};
    // Held arrow keys (bit (vk - 37) for virtual keys 37..40), kept by the
    // window thread from the keyboard.
    std::atomic<uint32_t> heldArrows{0};

    Clock* clock = nullptr;
    WindowPort* window = nullptr;

    // Game-thread control, driven by the window thread.
    std::atomic<std::thread::id> gameThread{};
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> holdRequested{false};
    std::mutex holdMutex;
    std::condition_variable holdCv;
};

EngineState& Engine();

inline bool EngineRunning() {
    return Engine().running.load(std::memory_order_acquire) != 0;
}

// System clock of the engine (never null once a clock was installed).
uint32_t EngineClockNow();

// Recursive lock of the engine that also counts, per thread, how many engine
// locks the thread holds, so the game thread is never stopped or held while
// it holds one.
class EngineLock {
  public:
    void lock();
    void unlock();
    bool try_lock();
    // Threads blocked in lock() now (the window side looks whether the game
    // thread waits at its queue).
    int waiting() const { return waiting_.load(std::memory_order_acquire); }

  private:
    std::recursive_mutex m_;
    std::atomic<int> waiting_{0};
};

// The engine's four locks. Order where two are held: screens before events.
EngineLock& EventQueueLock();
EngineLock& ScreensLock();
EngineLock& DisplayLock();
EngineLock& AudioLock();

// True on the game thread.
bool OnGameThread();

// Stop point of the game thread: throws GameThreadStop when a stop was
// requested and waits while the thread is held (window minimised). Does
// nothing on other threads, while an engine lock is held, or during unwinding.
void GameThreadCheckpoint();

// Window side: ask the game thread to stop / hold / go on.
void RequestGameThreadStop();
void SetGameThreadHold(bool hold);

}  // namespace quillo
