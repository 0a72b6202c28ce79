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
#include "fixtures/bmp.h"
#include "gfx/image.h"

namespace gt {

// A strip of frames `side` x `height` pixels (height 0: square) side by side,
// frame k in colour colours[k] (RGB values 0x00BBGGRR), as a bitmap.
inline std::string BmpStrip(const std::vector<uint32_t>& colours, int side, int height = 0) {
    return quillo::testing::Bmp(side * static_cast<int>(colours.size()), height > 0 ? height : side,
                                [&](int x, int) { return colours[static_cast<size_t>(x / side)]; });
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
