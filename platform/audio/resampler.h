#pragma once
// Sounds brought to the output's rate once, when they are made, so that the
// audio thread only copies: a windowed-sinc filter that leaves no images of
// the 22050 Hz sound above its band (no whistle on bright sounds).

#include <cstdint>
#include <vector>

namespace quillo {

// Mono samples at inRate as mono floats (full scale 1.0) at outRate.
std::vector<float> ResampleSound(const std::vector<int16_t>& in, int inRate, int outRate);

// Where frame `frame` at outRate falls in a sound at inRate, and back.
uint32_t OutFrameOf(uint64_t inSample, int inRate, int outRate);

}  // namespace quillo
