#pragma once
// Where DOB_AudioInit gets its devices. The default factory gives none, so
// audio stays off and every call answers as silent audio does. The program
// installs the machine's devices (or virtual ones for headless runs), tests
// their own; an empty function restores the default.

#include <string>

#include "platform/audio/audio_device.h"

namespace quillo {

void SetAudioDeviceFactory(AudioDeviceFactory factory);

// The player's sound and music volumes in percent (the remembered settings);
// every sound volume and tune started afterwards is lowered by them.
void SetPlayerVolumes(int soundPercent, int musicPercent);

// Deletes every sound and tune and the devices, before the output they play
// on is closed (the program's end, after the game thread has ended).
void ReleaseAudioDevices();

// The name of the sound or tune being loaded, while a device makes its
// buffer or segment (under the audio lock): devices that trace name them so.
const std::string& AudioLoadingName();

}  // namespace quillo
