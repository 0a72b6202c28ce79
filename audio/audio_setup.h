#pragma once
// Where DOB_AudioInit gets its devices. The default factory gives none, so
// audio stays off and every call answers as silent audio does. The program
// installs the machine's devices (or virtual ones for headless runs), tests
// their own; an empty function restores the default.

#include "platform/audio/audio_device.h"

namespace quillo {

void SetAudioDeviceFactory(AudioDeviceFactory factory);

}  // namespace quillo
