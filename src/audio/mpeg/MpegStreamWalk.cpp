#include "audio/mpeg/MpegStreamWalk.h"

#include <utility>

#include "audio/mpeg/MpegStreamStart.h"

namespace velomar::audio::mpeg {

namespace {

// The longest frame a header can describe, padding slot included: Layer II
// at 160 kbit/s and 8 000 Hz. Before a frame is parsed the buffer is topped
// up to at least this much, so a whole frame is always in it unless the file
// ends.
constexpr std::size_t kLongestFrameBytes = 2881;

// bit/s: the table's, or for free format what the length carries.
int FrameBitrate(const MpegHeader& header, int length)
{
    if (header.bitrateIndex != 0) {
        return TableBitrateKbps(header) * 1000;
    }
    const std::int64_t bits = std::int64_t{length} * 8 * SampleRate(header);
    return static_cast<int>(bits / SamplesPerFrame(header));
}

}  // namespace

MpegFrameWalk::MpegFrameWalk(MpegReadBuffer buffer, std::uint32_t watchDog, const StreamStart& start)
    : buffer_(std::move(buffer)), watchDog_(watchDog), start_(start), lastLength_(start.length)
{
}

std::optional<MpegFrameWalk> MpegFrameWalk::Start(FileHandle file, std::uint64_t audioStart,
                                                  std::uint32_t watchDog, StreamSearchEnd* end)
{
    StreamSearchEnd ignored = StreamSearchEnd::ReadFailed;
    StreamSearchEnd& searchEnd = end != nullptr ? *end : ignored;
    searchEnd = StreamSearchEnd::ReadFailed;
    if (!file || std::fseek(file.get(), static_cast<long>(audioStart), SEEK_SET) != 0 ||
        !LocateFirstFrame(file.get())) {
        return std::nullopt;
    }
    MpegReadBuffer buffer(std::move(file));
    const StreamSearch search = FindStreamStart(buffer, watchDog);
    searchEnd = search.end;
    if (search.end != StreamSearchEnd::Found) {
        return std::nullopt;
    }
    return MpegFrameWalk(std::move(buffer), watchDog, search.start);
}

WalkStep MpegFrameWalk::Next(MpegFrame& frame)
{
    std::uint64_t skipped = 0;
    while (true) {
        if (!buffer_.Refill(kLongestFrameBytes)) {
            return WalkStep::Failed;
        }
        const std::size_t available = buffer_.Available();
        MpegFrame found{buffer_.Data(), 0, 0, 0, {}};
        found.length = StreamFrameLength(found.bytes, available, start_, found.header);
        found.fullLength = found.length + PaddingBytes(found.header);
        if (found.length > 0 && static_cast<std::size_t>(found.fullLength) <= available) {
            found.bitrate = FrameBitrate(found.header, found.length);
            buffer_.Advance(static_cast<std::size_t>(found.fullLength));
            lastLength_ = found.length;
            frame = found;
            return WalkStep::Frame;
        }
        // Fewer bytes than a frame left, and no whole frame in them: what
        // remains is a trailing tag or the rest of a cut frame.
        if (available < static_cast<std::size_t>(lastLength_)) {
            return WalkStep::End;
        }
        buffer_.Advance(1);
        if (++skipped > watchDog_) {
            return WalkStep::Failed;
        }
    }
}

}  // namespace velomar::audio::mpeg
