#pragma once
// The sound card through ALSA's PCM on the default device, which reaches
// PipeWire or PulseAudio where they run.
#include <memory>
#include <string>

#include "platform/PcmDevice.h"

namespace velomar::platform {

struct OpenedPcm {
    std::unique_ptr<PcmDevice> device;  // empty when it could not be opened
    std::string error;
};

// The default device set up for CD audio.
OpenedPcm OpenAlsaPcm();

// ALSA's own messages on standard error are left out: every failure reaches
// the user as our text with ALSA's reason.
void QuietAlsaMessages();

}  // namespace velomar::platform
