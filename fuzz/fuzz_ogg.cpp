// Any bytes as an Ogg Vorbis sound resource: decoding gives a sound or one
// of the two texts, never a crash, a hang or a read outside the bytes; a
// sound is then made playable in the mixer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "audio/sound_data.h"
#include "engine/core.h"
#include "engine/resources.h"
#include "platform/audio/resampler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const quillo::ResourceEntry entry{"S.OGG", data, data + size, quillo::ResourceKind::Binary};
    const quillo::ResourcePack pack{&entry, 1};
    quillo::InstallResourcePack(&pack);
    try {
        auto pcm = quillo::DecodeSoundResource("s.ogg");
        if (pcm && pcm->size() <= 22050)
            quillo::ResampleSound(*pcm, 22050, 48000);
    } catch (const quillo::TextException& e) {
        if (e.text != "Error in decoding OGG FILE" &&
            e.text != "Error in open Vorbis File: ov_open_callbacks function.")
            std::abort();
    }
    quillo::InstallResourcePack(nullptr);
    return 0;
}
