#pragma once
// Walking an MPEG file frame by frame, as every decode and measurement loop
// does: skip the ID3v2 tag and a Xing frame, find the first frame within the
// watchdog's reach, then hand out one complete frame after another, skipping
// damaged bytes up to the watchdog's limit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "audio/mpeg/MpegHeader.h"
#include "audio/mpeg/MpegStreamBuffer.h"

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
    // Empty on a read error or when no frame is found.
    static std::optional<MpegFrameWalk> Start(FileHandle file, std::uint64_t audioStart,
                                              std::uint32_t watchDog);

    // The header of the first frame found.
    const MpegHeader& FirstHeader() const { return firstHeader_; }

    // The next whole frame, starting with the first. A frame cut short by the
    // end of the file ends the walk without being handed out.
    WalkStep Next(MpegFrame& frame);

private:
    MpegFrameWalk(MpegReadBuffer buffer, std::uint32_t watchDog, const MpegHeader& firstHeader,
                  int firstLength);

    void Take(const MpegFrame& frame);
    int LastFreeFormatLength(MpegFrame& candidate) const;

    MpegReadBuffer buffer_;
    std::uint32_t watchDog_;
    MpegHeader firstHeader_;
    int lastLength_;
    // The length and first two header bytes of the last frame taken, when
    // it was a free-format frame.
    int freeFormatLength_ = 0;
    std::array<std::uint8_t, 2> freeFormatSync_{};
};

}  // namespace velomar::audio::mpeg
