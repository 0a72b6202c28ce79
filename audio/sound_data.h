#pragma once
// A sound resource decoded whole: Ogg Vorbis into 16-bit mono samples.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quillo {

// The samples of the named Ogg Vorbis resource; nullopt when there is no such
// resource. Data the decoder cannot open raises the text "Error in open
// Vorbis File: ov_open_callbacks function."; a stream without samples raises
// "Error in decoding OGG FILE".
std::optional<std::vector<int16_t>> DecodeSoundResource(std::string_view name);

}  // namespace quillo
