#pragma once
// Which device the player's output writes to: the sound card, or, when
// $VELOMAR_AUDIO_FILE names a file (for tests and machines without a sound
// card), that WAV file.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/PcmDevice.h"

namespace velomar::player {

inline constexpr const char* kAudioFileVariable = "VELOMAR_AUDIO_FILE";

struct ChosenOutput {
    std::unique_ptr<platform::PcmDevice> device;  // empty when it cannot be opened
    std::string error;                            // then the localized reason
};

// `file` when not empty, else the variable's file, else the sound card.
ChosenOutput OpenOutput(const std::filesystem::path& file = {});

}  // namespace velomar::player
