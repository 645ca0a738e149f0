#pragma once
// What the sound card would get, written to a WAV file instead: the output of
// tests, of `velomar-cli play --to`, and of machines without a sound card.
// The file takes its name only once Finish has completed it.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/PcmDevice.h"

namespace velomar::player {

struct OpenedFileOut {
    std::unique_ptr<platform::PcmDevice> device;  // empty when the file cannot be made
    std::string error;
};

OpenedFileOut OpenWavFileOut(const std::filesystem::path& target);

}  // namespace velomar::player
