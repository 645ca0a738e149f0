#pragma once
// The decoding loop of an MPEG file, as the burn producer, the level
// pre-scan, the player and the convert command run it: past the ID3v2 tag
// and a Xing frame, the stream's confirmed first frame (MpegStreamLock.h),
// found within the watchdog's reach, sets up the decoder, then every frame
// of the same stream is decoded in turn: the frames the measure counts.
// Bytes that start no frame of the stream, and frames the decoder refuses
// (a false sync in a damaged stretch), are passed over one byte at a time;
// more than the watchdog's bytes in a row end the file with a read error.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/Event.h"

namespace velomar::audio {

struct MpegSourceFormat {
    std::uint32_t sampleRate = 0;
    int channels = 0;  // 1 or 2
};

class MpegPcmReceiver {
public:
    virtual ~MpegPcmReceiver() = default;
    // The stream's format, before its first samples. False when the
    // receiver cannot take them: the loop then ends as InitFailed.
    virtual bool Begin(const MpegSourceFormat& format) = 0;
    // One frame's samples, channels interleaved. False when the work is to
    // stop.
    virtual bool Receive(std::span<const std::int16_t> samples) = 0;
};

enum class MpegDecodeEnd {
    Ended,        // the stream ended: every frame was decoded
    Stopped,      // the stop event or the receiver ended it
    OpenFailed,   // the file could not be opened
    ReadFailed,   // a read error, no first frame, or too many bytes without a frame
    InitFailed,   // the decoder cannot decode this stream
    OutOfMemory,  // a buffer could not be allocated
};

// Decodes the file into the receiver, testing the stop event before each
// frame. A receiver's std::bad_alloc ends the loop as OutOfMemory.
MpegDecodeEnd DecodeMpegFile(const std::filesystem::path& path, std::uint32_t watchDog,
                             const platform::Event& stop, MpegPcmReceiver& receiver);

// The localized text of a failed end, naming the file; empty for Ended and
// Stopped.
std::string MpegFailureText(MpegDecodeEnd end, const std::filesystem::path& path);

}  // namespace velomar::audio
