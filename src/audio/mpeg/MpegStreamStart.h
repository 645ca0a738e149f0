#pragma once
// Finding where the audio of an MPEG file starts: past an ID3v2 tag (the
// caller seeks there) and past a Xing frame, which carries no audio.
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace velomar::audio::mpeg {

// True when the header candidate at `bytes` starts a Xing frame: "Xing" (or
// "Info", LAME's name for it in a constant bit rate file) stands right behind
// the frame's side information. `available` bytes may
// be read.
bool IsXingFrame(const std::uint8_t* bytes, std::size_t available);

// Moves the file's position to the first header candidate at or after it
// that is not a Xing frame, or to the end of the file when there is none.
// Returns false on a read or seek error.
bool LocateFirstFrame(std::FILE* file);

}  // namespace velomar::audio::mpeg
