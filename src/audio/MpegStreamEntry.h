#pragma once
// A new layout track for an MP3 file, named from its ID3 tag.
#include <filesystem>
#include <memory>

#include "layout/LayoutTrack.h"
#include "platform/Messages.h"

namespace velomar::audio {

// A zero-filled track with the path and the tag's title, artist and album;
// without a title in the tag, the file name without folder and extension.
std::unique_ptr<layout::LayoutTrack> NewMpegEntry(const std::filesystem::path& path);

// The message that hands the track to the main window.
platform::Message EntryReadyMessage(std::unique_ptr<layout::LayoutTrack> track);

}  // namespace velomar::audio
