#pragma once
// One image handle owned by one scope: freed when its owner goes, handed on
// by moving, never freed twice.

#include <utility>

#include "gfx/image.h"

namespace quillo {

class OwnedImage {
  public:
    OwnedImage() = default;
    // Takes the handle a loader or DOB_ImageCreateEmpty gave (0 or -1, the
    // failure results, own nothing).
    explicit OwnedImage(DOB_IMAGE handle) : handle_(handle) {}
    ~OwnedImage() { reset(); }
    OwnedImage(OwnedImage&& other) noexcept : handle_(other.release()) {}
    OwnedImage& operator=(OwnedImage&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    OwnedImage(const OwnedImage&) = delete;
    OwnedImage& operator=(const OwnedImage&) = delete;

    DOB_IMAGE get() const { return handle_; }
    // True while it holds a live handle.
    bool valid() const { return handle_ > 0; }
    explicit operator bool() const { return valid(); }

    // Gives the handle up without freeing it.
    DOB_IMAGE release() { return std::exchange(handle_, 0); }
    // Frees the held handle (unless it is the new one) and holds `handle`.
    void reset(DOB_IMAGE handle = 0) {
        const DOB_IMAGE old = std::exchange(handle_, handle);
        if (old > 0 && old != handle)
            DOB_ImageDelete(old);
    }

  private:
    DOB_IMAGE handle_ = 0;
};

}  // namespace quillo
