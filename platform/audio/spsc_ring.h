#pragma once
// A fixed ring of plain records from one writer thread to one reader thread,
// without locks: the game thread posts changes, the audio thread takes them.

#include <array>
#include <atomic>
#include <cstddef>

namespace quillo {

template <typename T, size_t N>
class SpscRing {
    static_assert((N & (N - 1)) == 0, "N must be a power of two");

  public:
    // Writer: false when the ring is full.
    bool push(const T& item) {
        size_t w = write_.load(std::memory_order_relaxed);
        if (w - read_.load(std::memory_order_acquire) >= N)
            return false;
        items_[w & (N - 1)] = item;
        write_.store(w + 1, std::memory_order_release);
        return true;
    }
    // Reader: false when the ring is empty.
    bool pop(T& item) {
        size_t r = read_.load(std::memory_order_relaxed);
        if (r == write_.load(std::memory_order_acquire))
            return false;
        item = items_[r & (N - 1)];
        read_.store(r + 1, std::memory_order_release);
        return true;
    }

  private:
    std::array<T, N> items_{};
    std::atomic<size_t> write_{0};
    std::atomic<size_t> read_{0};
};

}  // namespace quillo
