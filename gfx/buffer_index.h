#pragma once
// Which image's pixel buffer holds a pointer: an ordered index of the
// buffers by their first byte, and the last two buffers found kept in front,
// so the copies that go on between the same two images (a font's glyphs onto
// one target) find both at once, however many images are loaded.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

namespace quillo {

class BufferIndex {
  public:
    struct Hit {
        int handle = 0;     // 0: no buffer holds the pointer
        size_t offset = 0;  // bytes from the buffer's start
    };

    void add(const void* base, size_t bytes, int handle) {
        const auto b = reinterpret_cast<uintptr_t>(base);
        byBase_[b] = Entry{b, bytes, handle};
        recent_ = {};
    }
    void remove(const void* base) {
        byBase_.erase(reinterpret_cast<uintptr_t>(base));
        recent_ = {};
    }
    void clear() {
        byBase_.clear();
        recent_ = {};
    }

    Hit find(const void* p) {
        const auto a = reinterpret_cast<uintptr_t>(p);
        for (const Entry& e : recent_)
            if (e.handle != 0 && a >= e.base && a - e.base < e.bytes)
                return Hit{e.handle, a - e.base};
        auto it = byBase_.upper_bound(a);
        if (it == byBase_.begin())
            return Hit{};
        const Entry& e = (--it)->second;
        if (a - e.base >= e.bytes)
            return Hit{};
        recent_[next_] = e;
        next_ ^= 1;
        return Hit{e.handle, a - e.base};
    }

  private:
    struct Entry {
        uintptr_t base = 0;
        size_t bytes = 0;
        int handle = 0;
    };
    std::map<uintptr_t, Entry> byBase_;
    std::array<Entry, 2> recent_{};
    size_t next_ = 0;
};

}  // namespace quillo
