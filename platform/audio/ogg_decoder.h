#pragma once
// Ogg Vorbis sounds decoded whole with libvorbisfile, read through callbacks
// over a seekable stream.

#include <cstdint>
#include <istream>
#include <vector>

namespace quillo {

enum class OggStatus {
    Decoded,    // pcm holds the sound
    NotVorbis,  // the decoder could not open the data
    NoSamples,  // the stream holds no samples (or an impossible number)
};

// Decodes the whole stream into 16-bit signed samples, taken as mono at the
// sound rate whatever the stream says (a stereo stream fills the buffer with
// its interleaved samples as they come). The buffer holds as many samples as
// the stream declares; a damaged packet is skipped over, a damaged stream
// ends the decoding, and what was not decoded stays silent.
OggStatus DecodeOggVorbis(std::istream& in, std::vector<int16_t>& pcm);

// Most samples a sound may declare (ten minutes at the sound rate).
constexpr int64_t kLongestSoundSamples = 10ll * 60 * 22050;

}  // namespace quillo
