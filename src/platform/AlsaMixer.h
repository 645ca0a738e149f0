#pragma once
// The master volume of the default sound card through ALSA's simple mixer:
// the "Master" control, else "PCM", else the first with a playback volume.
#include "platform/MasterVolume.h"

namespace velomar::platform {

// Unavailable, with the reason, when there is no card or no such control.
std::unique_ptr<MasterVolume> OpenAlsaMasterVolume();

}  // namespace velomar::platform
