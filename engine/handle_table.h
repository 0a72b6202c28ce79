#pragma once
// A growable table of owned records addressed by small positive handles.
//
// Hand-out order matters to the game: a fresh table gives 1, 2, 3, ... 49;
// once those are used it grows by 50 slots whose numbers are handed out from
// the highest down (99, 98, ... 50); a freed handle is the next one handed out.
// Slot 0 is never used, so 0 and negative handles never name a record.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace quillo {

template <typename T>
class HandleTable {
  public:
    static constexpr int kGrowth = 50;

    HandleTable() { grow(); }

    // Takes the next free handle and stores the record there.
    int add(std::unique_ptr<T> record) {
        int h = take();
        slots_[static_cast<size_t>(h)] = std::move(record);
        return h;
    }

    // Pops the next free handle without filling its slot (for callers that
    // register the record afterwards with put()).
    int take() {
        if (free_.empty())
            grow();
        int h = free_.back();
        free_.pop_back();
        return h;
    }

    // Registers a record under a handle taken earlier; -1 if the slot is taken
    // or the handle is out of range.
    int put(int h, std::unique_ptr<T> record) {
        if (!inRange(h) || slots_[static_cast<size_t>(h)])
            return -1;
        slots_[static_cast<size_t>(h)] = std::move(record);
        return h;
    }

    // Returns the record under a live handle, or nullptr.
    T* get(int h) const {
        if (!inRange(h))
            return nullptr;
        return slots_[static_cast<size_t>(h)].get();
    }

    bool live(int h) const { return get(h) != nullptr; }

    // Frees the slot and makes its handle the next one handed out. Returns the
    // record so the caller decides how to dispose of it; nullptr for a bad handle.
    std::unique_ptr<T> remove(int h) {
        if (!inRange(h) || !slots_[static_cast<size_t>(h)])
            return nullptr;
        std::unique_ptr<T> r = std::move(slots_[static_cast<size_t>(h)]);
        free_.push_back(h);
        return r;
    }

    // Gives a taken-but-unfilled handle back (a failed creation consumes none).
    void giveBack(int h) {
        if (inRange(h) && !slots_[static_cast<size_t>(h)])
            free_.push_back(h);
    }

    // Visits live records in handle order.
    template <typename F>
    void forEach(F&& f) const {
        for (size_t i = 1; i < slots_.size(); ++i)
            if (slots_[i])
                f(static_cast<int>(i), *slots_[i]);
    }

    // Empties the table (records destroyed in slot order) and starts afresh.
    void clear() {
        for (size_t i = 1; i < slots_.size(); ++i)
            slots_[i].reset();
        slots_.clear();
        free_.clear();
        grow();
    }

    size_t capacity() const { return slots_.size(); }

  private:
    bool inRange(int h) const { return h > 0 && static_cast<size_t>(h) < slots_.size(); }

    void grow() {
        size_t old = slots_.size();
        slots_.resize(old + kGrowth);
        // The first block starts at 1 (slot 0 unused). Numbers are pushed so the
        // first handed out is the lowest for the first block, the highest after.
        if (old == 0) {
            for (int h = kGrowth - 1; h >= 1; --h)
                free_.push_back(h);
        } else {
            for (size_t h = old; h < old + kGrowth; ++h)
                free_.push_back(static_cast<int>(h));
        }
    }

    std::vector<std::unique_ptr<T>> slots_;
    std::vector<int> free_;
};

}  // namespace quillo
