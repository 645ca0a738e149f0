#pragma once
// Where an MPEG stream starts. Two bytes of 0xFFF or 0xFFE start a header
// candidate often enough in tags, junk or a file that is no MPEG audio at
// all, and such a header describes a plausible frame one time in a few
// thousand. A real stream is a chain of frames whose headers agree: as
// mpg123 (one header ahead) and ffmpeg (a second header of the same kind,
// more when it resyncs) do before they lock on, a first frame counts only
// when the headers behind it, each where the frame before it ends, belong
// to the same stream. We ask for kFramesToLock frames in a row, which no
// random data gives. A file too short for that counts when its frames are
// all of its audio: from where its audio starts to its end, a frame cut by
// the end, or a tag that closes the file.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "audio/mpeg/MpegHeader.h"
#include "audio/mpeg/MpegStreamBuffer.h"

namespace velomar::audio::mpeg {

inline constexpr int kFramesToLock = 3;

// The first frame of a stream: its header and its length without padding.
struct StreamStart {
    MpegHeader header{};
    int length = 0;
};

// True when `other` continues the stream that `first` began: the same
// version, layer and sample rate (bit rate, padding and mode may change).
bool SameStream(const MpegHeader& first, const MpegHeader& other);

// The length, without padding, of the frame at `bytes` when it belongs to
// the stream `start` began; else 0. Frames of a free-format stream all have
// the first frame's length, as the decoder takes them.
int StreamFrameLength(const std::uint8_t* bytes, std::size_t available, const StreamStart& start,
                      MpegHeader& header);

enum class StreamSearchEnd {
    Found,
    ReadFailed,  // the file could not be read
    NoStream,    // no confirmed start within the watchdog's reach
};

struct StreamSearch {
    StreamSearchEnd end = StreamSearchEnd::NoStream;
    StreamStart start;
};

// Looks for the stream's first frame from the buffer's read pointer on, at
// most watchDog + 1 positions, and leaves the read pointer on it. The first
// frame must be one the decoder takes.
StreamSearch FindStreamStart(MpegReadBuffer& buffer, std::uint32_t watchDog);

}  // namespace velomar::audio::mpeg
