#pragma once
// Creating the layout track of a WAV file from its header.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Messages.h"

namespace velomar::audio {

// Reads the file's header and posts its new track, titled by the file name
// and carrying the artist, album and check state that came with the file,
// to the main window (platform::WM_ENTRY_READY); counts the delivery. On failure
// returns false with the localized error text and delivers nothing.
bool ProbeWavFile(const std::filesystem::path& path, std::string_view artist, std::string_view album,
                  bool checked, platform::MessageTarget& mainWindow, int& delivered, std::string& error);

}  // namespace velomar::audio
