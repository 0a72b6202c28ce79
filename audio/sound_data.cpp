/*
 * Opens the named resource and decodes it whole from Ogg Vorbis into 16-bit samples. A missing
 * resource gives nullopt; decoder failures raise text through ThrowText instead of returning.
 */
#include "audio/sound_data.h"

#include <memory>

#include "engine/core.h"
#include "engine/streams.h"
#include "platform/audio/ogg_decoder.h"

namespace quillo {

std::optional<std::vector<int16_t>> DecodeSoundResource(std::string_view name) {
    std::unique_ptr<ires_stream> in = ires_stream::open(name);
    if (!in)
        return std::nullopt;
    std::vector<int16_t> pcm;
    switch (DecodeOggVorbis(*in, pcm)) {
        case OggStatus::Decoded:
            return pcm;
        case OggStatus::NotVorbis:
            ThrowText("Error in open Vorbis File: ov_open_callbacks function.");
        case OggStatus::NoSamples:
            break;
    }
    ThrowText("Error in decoding OGG FILE");
}

}  // namespace quillo
