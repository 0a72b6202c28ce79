#include "platform/audio/ogg_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace quillo {
namespace {

std::istream& streamOf(void* source) {
    return *static_cast<std::istream*>(source);
}

size_t readCallback(void* buffer, size_t size, size_t count, void* source) {
    std::istream& in = streamOf(source);
    if (size == 0 || count == 0)
        return 0;
    in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(size * count));
    // vorbisfile counts in elements of `size` bytes; it asks with size 1.
    return static_cast<size_t>(in.gcount()) / size;
}

int seekCallback(void* source, ogg_int64_t offset, int whence) {
    std::istream& in = streamOf(source);
    in.clear();
    std::ios_base::seekdir dir = whence == SEEK_SET   ? std::ios_base::beg
                                 : whence == SEEK_CUR ? std::ios_base::cur
                                                      : std::ios_base::end;
    // Only the low 32 bits of the offset count, as a signed number.
    in.seekg(static_cast<int32_t>(static_cast<uint32_t>(offset)), dir);
    if (in.fail())
        return -1;
    return static_cast<int>(in.tellg());
}

int closeCallback(void*) {
    return 0;  // the caller owns the stream
}

long tellCallback(void* source) {
    std::istream& in = streamOf(source);
    if (in.fail())
        return -1;
    return static_cast<long>(in.tellg());
}

// A stream with more holes than this is given up.
constexpr int kMostHoles = 1000;

}  // namespace

OggStatus DecodeOggVorbis(std::istream& in, std::vector<int16_t>& pcm) {
    pcm.clear();
    ov_callbacks callbacks{readCallback, seekCallback, closeCallback, tellCallback};
    OggVorbis_File vf;
    if (ov_open_callbacks(&in, &vf, nullptr, 0, callbacks) < 0)
        return OggStatus::NotVorbis;
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total <= 0 || total > kLongestSoundSamples) {
        ov_clear(&vf);
        return OggStatus::NoSamples;
    }
    pcm.assign(static_cast<size_t>(total), 0);
    char* out = reinterpret_cast<char*>(pcm.data());
    const size_t size = pcm.size() * 2;
    size_t offset = 0;
    int section = 0;
    int holes = 0;
    while (offset < size) {
        int want = static_cast<int>(std::min<size_t>(size - offset, 4096));
        long got = ov_read(&vf, out + offset, want, 0, 2, 1, &section);
        if (got == OV_HOLE && ++holes < kMostHoles)
            continue;  // a damaged or missing packet: go on after it
        if (got <= 0)
            break;  // the end, or a stream that cannot be read on
        offset += static_cast<size_t>(got);
    }
    ov_clear(&vf);
    return OggStatus::Decoded;
}

}  // namespace quillo
