#include "platform/sdl/window_icon.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace quillo {
namespace {

constexpr int kMaxIconSide = 512;

}  // namespace

std::optional<IconPixels> DecodeIconPng(const uint8_t* bytes, size_t n) {
    if (!bytes || n == 0 || n > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    int len = static_cast<int>(n);
    int w = 0, h = 0, channels = 0;
    // Only PNG: the header is checked before any pixel is decoded, and the
    // size before the pixels are allocated.
    if (!stbi_info_from_memory(bytes, len, &w, &h, &channels) || w <= 0 || h <= 0 ||
        w > kMaxIconSide || h > kMaxIconSide)
        return std::nullopt;
    static constexpr uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n < sizeof kPngMagic || std::memcmp(bytes, kPngMagic, sizeof kPngMagic) != 0)
        return std::nullopt;
    stbi_uc* px = stbi_load_from_memory(bytes, len, &w, &h, &channels, 4);
    if (!px)
        return std::nullopt;
    IconPixels icon;
    icon.width = w;
    icon.height = h;
    icon.rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
    return icon;
}

}  // namespace quillo
