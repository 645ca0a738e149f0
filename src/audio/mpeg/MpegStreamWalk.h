#pragma once
// Walking an MPEG file frame by frame, as the decode loop does: skip the
// ID3v2 tag and a Xing frame, find the stream's confirmed first frame within
// the watchdog's reach (MpegStreamLock.h), then hand out one complete frame
// of that stream after another, skipping damaged bytes and frames of another
// stream up to the watchdog's limit.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "audio/mpeg/MpegHeader.h"
#include "audio/mpeg/MpegStreamBuffer.h"
#include "audio/mpeg/MpegStreamLock.h"

namespace velomar::audio::mpeg {

// The default and least value of the "MP3DecoderWatchDog" setting: the most
// bytes a walk skips in a row without finding a frame.
inline constexpr std::uint32_t kDefaultWatchDog = 409600;

struct MpegFrame {
    const std::uint8_t* bytes = nullptr;  // the whole frame, header first; valid until the next step
    int length = 0;                       // ParseFrameHeader's length, without the padding slot
    int fullLength = 0;                   // with the padding slot
    int bitrate = 0;                      // bit/s
    MpegHeader header{};
};

enum class WalkStep {
    Frame,   // a frame was handed out
    End,     // the stream ended normally
    Failed,  // a read error, or more than the watchdog's bytes without a frame
};

class MpegFrameWalk {
public:
    // Reads from the open file at `audioStart` (behind its ID3v2 tag), past
    // a Xing frame, and finds the first frame within watchDog + 1 bytes.
    // Empty on a read error or when no stream is found; `end`, when given,
    // says which.
    static std::optional<MpegFrameWalk> Start(FileHandle file, std::uint64_t audioStart,
                                              std::uint32_t watchDog, StreamSearchEnd* end = nullptr);

    // The header of the first frame found.
    const MpegHeader& FirstHeader() const { return start_.header; }

    // The next whole frame, starting with the first. A frame cut short by the
    // end of the file ends the walk without being handed out.
    WalkStep Next(MpegFrame& frame);

private:
    MpegFrameWalk(MpegReadBuffer buffer, std::uint32_t watchDog, const StreamStart& start);

    MpegReadBuffer buffer_;
    std::uint32_t watchDog_;
    StreamStart start_;
    int lastLength_;
};

}  // namespace velomar::audio::mpeg
