#pragma once
// The window's icon: a PNG picture (the crab's face, packed with the game)
// decoded to straight RGBA pixels for the window manager.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillo {

struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

// Decodes a PNG picture of at most 512 x 512 pixels. Damaged, empty, not a
// PNG or too large: nullopt (the window keeps the desktop's generic icon).
std::optional<IconPixels> DecodeIconPng(const uint8_t* bytes, size_t n);

}  // namespace quillo
