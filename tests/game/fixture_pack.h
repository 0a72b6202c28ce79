#pragma once
// Small fixture pictures laid over the shipped resources for one test: a strip
// of N frames, each a square of its own plain colour, so that a frame shows
// which picture and which frame were drawn where without depending on art.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "gfx/image.h"

namespace gt {

// A 24-bit bottom-up Windows bitmap of frames `side` x `height` pixels side by
// side, frame k in colour colours[k] (RGB values 0x00BBGGRR).
inline std::string BmpStrip(const std::vector<uint32_t>& colours, int side, int height = 0) {
    const int w = side * static_cast<int>(colours.size()), h = height > 0 ? height : side;
    const int row = (w * 3 + 3) / 4 * 4;
    std::string b(54 + static_cast<size_t>(row * h), '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colours[static_cast<size_t>(x / side)];
            const size_t at = 54 + static_cast<size_t>((h - 1 - y) * row + x * 3);
            b[at] = static_cast<char>((c >> 16) & 0xFF);
            b[at + 1] = static_cast<char>((c >> 8) & 0xFF);
            b[at + 2] = static_cast<char>(c & 0xFF);
        }
    return b;
}

// Installs the shipped pack with some resources added or replaced, for the
// life of the object.
class OverlayPack {
  public:
    explicit OverlayPack(const std::map<std::string, std::string>& files) {
        const quillo::ResourcePack* base = quillo::InstalledResourcePack();
        for (const auto& [name, bytes] : files)
            data_[quillo::ResourceName(name)] = bytes;
        std::map<std::string, quillo::ResourceEntry> all;
        if (base)
            for (size_t i = 0; i < base->count; ++i)
                all[base->entries[i].name] = base->entries[i];
        for (const auto& [name, bytes] : data_) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
            all[name] = {name.c_str(), p, p + bytes.size(), quillo::ResourceKind::Binary};
        }
        for (auto& [name, e] : all)
            entries_.push_back(e);
        pack_ = {entries_.data(), entries_.size()};
        quillo::InstallResourcePack(&pack_);
    }
    ~OverlayPack() { quillo::InstallResourcePack(nullptr); }
    OverlayPack(const OverlayPack&) = delete;
    OverlayPack& operator=(const OverlayPack&) = delete;

  private:
    std::map<std::string, std::string> data_;
    std::vector<quillo::ResourceEntry> entries_;
    quillo::ResourcePack pack_{};
};

}  // namespace gt
