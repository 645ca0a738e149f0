#include "audio/mpeg/MpegStreamLock.h"

#include <array>
#include <cstring>
#include <string_view>

#include "audio/decoder/MpegDecoder.h"

namespace velomar::audio::mpeg {

namespace {

constexpr std::size_t kHeaderBytes = 4;
// The longest frame a header can describe, padding included (Layer II at
// 160 kbit/s and 8 000 Hz; a free-format length is searched for no further).
constexpr std::size_t kLongestFrameBytes = 2881;
// Enough bytes to follow the chain that locks a start.
constexpr std::size_t kLockBytes = kFramesToLock * kLongestFrameBytes + kHeaderBytes;

// Tags that may close an MPEG file: ID3v1, APE, Lyrics3 and an appended ID3v2.
constexpr std::array<std::string_view, 4> kClosingTags{"TAG", "APETAGEX", "LYRICSBEGIN", "ID3"};

bool StartsWithClosingTag(const std::uint8_t* bytes, std::size_t available)
{
    for (const std::string_view tag : kClosingTags) {
        if (available >= tag.size() && std::memcmp(bytes, tag.data(), tag.size()) == 0) {
            return true;
        }
    }
    return false;
}

enum class Chain {
    Confirmed,  // kFramesToLock frames of the stream in a row
    WholeFile,  // fewer, but they run to the end of the file or a closing tag
    Broken,
};

// Follows the frames behind the start at `bytes`.
Chain FollowChain(const std::uint8_t* bytes, std::size_t available, bool atEnd, const StreamStart& start)
{
    std::size_t position = static_cast<std::size_t>(start.length + PaddingBytes(start.header));
    if (position > available) {
        return Chain::Broken;
    }
    for (int frames = 1; frames < kFramesToLock; ++frames) {
        const std::size_t left = available - position;
        if (left == 0) {
            return atEnd ? Chain::WholeFile : Chain::Broken;
        }
        MpegHeader header{};
        const int length = StreamFrameLength(bytes + position, left, start, header);
        if (length <= 0) {
            return atEnd && StartsWithClosingTag(bytes + position, left) ? Chain::WholeFile : Chain::Broken;
        }
        const auto frameBytes = static_cast<std::size_t>(length + PaddingBytes(header));
        if (frameBytes > left) {
            // A last frame cut short by the end of the file: its header agrees.
            return atEnd ? Chain::WholeFile : Chain::Broken;
        }
        position += frameBytes;
    }
    return Chain::Confirmed;
}

}  // namespace

bool SameStream(const MpegHeader& first, const MpegHeader& other)
{
    return first.sync == other.sync && first.id == other.id && first.layer == other.layer &&
           first.sampleRateIndex == other.sampleRateIndex;
}

int StreamFrameLength(const std::uint8_t* bytes, std::size_t available, const StreamStart& start,
                      MpegHeader& header)
{
    if (available < kHeaderBytes || !IsHeaderCandidate(bytes)) {
        return 0;
    }
    const int length = ParseFrameHeader(bytes, kHeaderBytes, header);
    if (!SameStream(start.header, header) || header.layer == 0 || header.bitrateIndex == 15) {
        return 0;
    }
    if (header.bitrateIndex == 0) {
        return start.header.bitrateIndex == 0 ? start.length : 0;
    }
    return length;
}

StreamSearch FindStreamStart(MpegReadBuffer& buffer, std::uint32_t watchDog)
{
    StreamSearch search;
    for (std::uint64_t tries = 0; tries <= watchDog; ++tries) {
        if (!buffer.Refill(kLockBytes)) {
            search.end = StreamSearchEnd::ReadFailed;
            return search;
        }
        if (buffer.Available() < kHeaderBytes) {
            return search;
        }
        StreamStart& start = search.start;
        start.length = ParseFrameHeader(buffer.Data(), buffer.Available(), start.header);
        if (start.length > 0 && MpegDecoder::Accepts(start.header, start.length)) {
            const Chain chain = FollowChain(buffer.Data(), buffer.Available(), buffer.AtEnd(), start);
            // Only a stream that begins where the audio does may be shorter
            // than the chain: behind skipped bytes it would be a guess.
            if (chain == Chain::Confirmed || (chain == Chain::WholeFile && tries == 0)) {
                search.end = StreamSearchEnd::Found;
                return search;
            }
        }
        buffer.Advance(1);
    }
    return search;
}

}  // namespace velomar::audio::mpeg
