#include "audio/mpeg/MpegStreamWalk.h"

#include <algorithm>
#include <utility>

#include "audio/mpeg/MpegStreamStart.h"

namespace velomar::audio::mpeg {

namespace {

// The longest frame a header can describe, padding slot included: Layer II
// at 160 kbit/s and 8 000 Hz. Before a frame is parsed the buffer is topped
// up to at least this much, so a whole frame is always in it unless the file
// ends.
constexpr std::size_t kLongestFrameBytes = 2881;

constexpr std::size_t kHeaderBytes = 4;

}  // namespace

MpegFrameWalk::MpegFrameWalk(MpegReadBuffer buffer, std::uint32_t watchDog, const MpegHeader& firstHeader,
                             int firstLength)
    : buffer_(std::move(buffer)), watchDog_(watchDog), firstHeader_(firstHeader), lastLength_(firstLength)
{
}

std::optional<MpegFrameWalk> MpegFrameWalk::Start(FileHandle file, std::uint64_t audioStart,
                                                  std::uint32_t watchDog)
{
    if (!file || std::fseek(file.get(), static_cast<long>(audioStart), SEEK_SET) != 0 ||
        !LocateFirstFrame(file.get())) {
        return std::nullopt;
    }
    MpegReadBuffer buffer(std::move(file));
    for (std::uint64_t tries = 0; tries <= watchDog; ++tries) {
        if (!buffer.Refill() || buffer.Available() < kHeaderBytes) {
            return std::nullopt;
        }
        MpegHeader header{};
        int bitrate = 0;
        const int length = ParseFrameHeaderWithBitrate(buffer.Data(), buffer.Available(), header, bitrate);
        if (length > 0) {
            return MpegFrameWalk(std::move(buffer), watchDog, header, length);
        }
        buffer.Advance(1);
    }
    return std::nullopt;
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
        found.length = ParseFrameHeaderWithBitrate(found.bytes, available, found.header, found.bitrate);
        if (found.length == 0) {
            found.length = LastFreeFormatLength(found);
        }
        found.fullLength = found.length + PaddingBytes(found.header);
        if (found.length > 0 && static_cast<std::size_t>(found.fullLength) <= available) {
            Take(found);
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

void MpegFrameWalk::Take(const MpegFrame& frame)
{
    buffer_.Advance(static_cast<std::size_t>(frame.fullLength));
    lastLength_ = frame.length;
    const bool freeFormat = frame.header.bitrateIndex == 0;
    freeFormatLength_ = freeFormat ? frame.length : 0;
    if (freeFormat) {
        std::copy_n(frame.bytes, freeFormatSync_.size(), freeFormatSync_.begin());
    }
}

// The last frame of a free-format stream has no header behind it to measure
// its length by; once the file has no more bytes to offer, it is taken to be
// as long as the frame before it.
int MpegFrameWalk::LastFreeFormatLength(MpegFrame& candidate) const
{
    const bool sameStream = freeFormatLength_ > 0 && buffer_.Available() >= kHeaderBytes &&
                            std::equal(freeFormatSync_.begin(), freeFormatSync_.end(), candidate.bytes);
    if (!sameStream || !buffer_.AtEnd() || candidate.header.bitrateIndex != 0) {
        return 0;
    }
    const std::int64_t bits = std::int64_t{freeFormatLength_} * 8 * SampleRate(candidate.header);
    candidate.bitrate = static_cast<int>(bits / SamplesPerFrame(candidate.header));
    return freeFormatLength_;
}

}  // namespace velomar::audio::mpeg
