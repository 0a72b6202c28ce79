/*
 * Implements the two Clock kinds, which only MakeRealClock and MakeVirtualClock hand out, as
 * unique_ptrs. The real one truncates the steady clock's milliseconds to 32 bits, so it wraps
 * about every 49.7 days. The virtual one keeps an atomic counter that only sleepMs moves, with
 * release/acquire ordering so that a thread reading nowMs sees the advance.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace quillo {
namespace {

class RealClock final : public Clock {
  public:
    uint32_t nowMs() override {
        auto d = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    }
    void sleepMs(uint32_t ms) override {
        if (ms == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    bool isVirtual() const override { return false; }
};

class VirtualClock final : public Clock {
  public:
    explicit VirtualClock(uint32_t start) : now_(start) {}
    uint32_t nowMs() override { return now_.load(std::memory_order_acquire); }
    void sleepMs(uint32_t ms) override {
        // fetch_add wraps modulo 2^32, like the real clock.
        now_.fetch_add(ms, std::memory_order_acq_rel);
        // Let the other thread run, as a real sleep would, without waiting.
        std::this_thread::yield();
    }
    bool isVirtual() const override { return true; }

  private:
    std::atomic<uint32_t> now_;
};

}  // namespace

std::unique_ptr<Clock> MakeRealClock() {
    return std::make_unique<RealClock>();
}
std::unique_ptr<Clock> MakeVirtualClock(uint32_t startMs) {
    return std::make_unique<VirtualClock>(startMs);
}

}  // namespace quillo
