#pragma once
// Creating the layout track of an MP3 file: measured by counting its frames
// when the user adds it, or estimated from its size when a folder search
// finds it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Messages.h"

namespace velomar::audio {

// Measures the file and posts its new track, checked as asked, to the main
// window (platform::WM_ENTRY_READY); counts the delivery. On failure returns false
// with the localized error text and delivers nothing.
bool ProbeMpegFile(const std::filesystem::path& path, bool checked, platform::MessageTarget& mainWindow,
                   int& delivered, std::uint32_t watchDog, std::string& error);

// Sends the main window an unchecked track whose length is estimated from
// the file's length alone, as 128 kbit/s MPEG-1 Layer III at 44 100 Hz, and
// waits until it is taken.
void EstimateMpegFile(const std::filesystem::path& path, std::uintmax_t fileLength,
                      platform::MessageTarget& mainWindow);

}  // namespace velomar::audio
