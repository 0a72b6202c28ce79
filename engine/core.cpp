/*
 * Holds the one engine state, the four engine locks and the stop and hold control of the game
 * thread. Each EngineLock acquisition raises a per-thread count, and GameThreadCheckpoint reads it
 * so the game thread is only stopped or held while it holds no engine lock. The window side sets
 * stopRequested or holdRequested under holdMutex and wakes holdCv, on which the checkpoint waits.
 */
#include "engine/core.h"

#include <exception>

namespace quillo {
namespace {

// Recursive acquisitions count too: a lock taken twice must be released twice before this returns
// to 0.
thread_local int gThreadLocksHeld = 0;

}  // namespace

EngineState& Engine() {
    static EngineState state;
    return state;
}

uint32_t EngineClockNow() {
    Clock* c = Engine().clock;
    return c ? c->nowMs() : 0;
}

void EngineLock::lock() {
    // A thread counts as waiting only once the fast try fails, so waiting() reports only threads
    // actually blocked.
    if (!m_.try_lock()) {
        waiting_.fetch_add(1, std::memory_order_acq_rel);
        m_.lock();
        waiting_.fetch_sub(1, std::memory_order_acq_rel);
    }
    ++gThreadLocksHeld;
}

void EngineLock::unlock() {
    --gThreadLocksHeld;
    m_.unlock();
}

bool EngineLock::try_lock() {
    if (!m_.try_lock())
        return false;
    ++gThreadLocksHeld;
    return true;
}

EngineLock& EventQueueLock() {
    static EngineLock l;
    return l;
}
EngineLock& ScreensLock() {
    static EngineLock l;
    return l;
}
EngineLock& DisplayLock() {
    static EngineLock l;
    return l;
}
EngineLock& AudioLock() {
    static EngineLock l;
    return l;
}

bool OnGameThread() {
    return Engine().gameThread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

void GameThreadCheckpoint() {
    EngineState& e = Engine();
    if (!OnGameThread() || gThreadLocksHeld > 0 || std::uncaught_exceptions() > 0)
        return;
    if (e.stopRequested.load(std::memory_order_acquire))
        throw GameThreadStop{};
    if (e.holdRequested.load(std::memory_order_acquire)) {
        std::unique_lock<std::mutex> lk(e.holdMutex);
        e.holdCv.wait(lk, [&] {
            return !e.holdRequested.load(std::memory_order_acquire) ||
                   e.stopRequested.load(std::memory_order_acquire);
        });
        if (e.stopRequested.load(std::memory_order_acquire))
            throw GameThreadStop{};
    }
}

void RequestGameThreadStop() {
    EngineState& e = Engine();
    {
        // Storing the flag under holdMutex keeps it from landing between the waiter's predicate
        // check and its sleep, so the notify cannot be missed.
        std::lock_guard<std::mutex> lk(e.holdMutex);
        e.stopRequested.store(true, std::memory_order_release);
    }
    e.holdCv.notify_all();
}

void SetGameThreadHold(bool hold) {
    EngineState& e = Engine();
    {
        std::lock_guard<std::mutex> lk(e.holdMutex);
        e.holdRequested.store(hold, std::memory_order_release);
    }
    e.holdCv.notify_all();
}

}  // namespace quillo
