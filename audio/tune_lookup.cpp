#include "audio/tune_lookup.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "engine/streams.h"
#include "platform/files/files.h"

namespace quillo {
namespace {

// Tune files larger than this are not read.
constexpr size_t kLargestTuneFile = 16u << 20;

}  // namespace

std::unique_ptr<MusicSegment> LoadTuneSegment(MusicDevice& device, std::string_view name) {
    // A file that is missing, too large or no MIDI file sends the lookup on.
    if (std::string path = ReadableFilePath(name); !path.empty()) {
        if (std::optional<std::vector<uint8_t>> bytes = ReadSmallFile(path, kLargestTuneFile)) {
            if (auto segment = device.loadSegment(bytes->data(), bytes->size()))
                return segment;
        }
    }
    std::optional<ResourceView> res = FindResource(name);
    if (!res || res->kind != ResourceKind::Binary)
        return nullptr;
    return device.loadSegment(res->data, res->size);
}

}  // namespace quillo
