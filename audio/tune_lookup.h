#pragma once
// Where a tune comes from: the file "./" + name in the working directory
// when it holds a standard MIDI file, else the resource of that name.

#include <memory>
#include <string_view>

#include "platform/audio/audio_device.h"

namespace quillo {

// The tune, or nullptr when neither the file nor the resource gives one.
std::unique_ptr<MusicSegment> LoadTuneSegment(MusicDevice& device, std::string_view name);

}  // namespace quillo
