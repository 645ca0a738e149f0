#include "audio/mpeg/MpegStreamStart.h"

#include <array>
#include <cstring>

#include "audio/mpeg/MpegHeader.h"

namespace velomar::audio::mpeg {

namespace {

// The file is scanned in windows of this size. Candidates in the last
// kWindowTail bytes of a full window are left to the next window, which
// starts at them, so that a Xing test there always sees its whole tag.
constexpr std::size_t kWindowBytes = 1441;
constexpr std::size_t kWindowTail = 41;

std::size_t XingTagOffset(const std::uint8_t* bytes)
{
    const bool mpeg1 = ((bytes[1] >> 3) & 1) != 0;
    const bool singleChannel = (bytes[3] >> 6) == kSingleChannel;
    if (mpeg1) {
        return singleChannel ? 21 : 36;
    }
    return singleChannel ? 13 : 21;
}

// How far to jump over a Xing frame: its whole length, at least one byte.
std::size_t XingFrameLength(const std::uint8_t* bytes, std::size_t available)
{
    MpegHeader header{};
    const int length = ParseFrameHeader(bytes, available, header);
    return length > 0 ? static_cast<std::size_t>(length + PaddingBytes(header)) : 1;
}

bool Seek(std::FILE* file, long position)
{
    return std::fseek(file, position, SEEK_SET) == 0;
}

}  // namespace

bool IsXingFrame(const std::uint8_t* bytes, std::size_t available)
{
    if (available < 4 || !IsHeaderCandidate(bytes)) {
        return false;
    }
    const std::size_t offset = XingTagOffset(bytes);
    // LAME names the tag "Info" in a constant bit rate file and "Xing" in a
    // variable one; the frame is the same and carries no audio either way.
    return available >= offset + 4 &&
           (std::memcmp(bytes + offset, "Xing", 4) == 0 || std::memcmp(bytes + offset, "Info", 4) == 0);
}

bool LocateFirstFrame(std::FILE* file)
{
    std::array<std::uint8_t, kWindowBytes> window{};
    long windowStart = std::ftell(file);
    while (windowStart >= 0) {
        const std::size_t read = std::fread(window.data(), 1, window.size(), file);
        if (std::ferror(file) != 0) {
            return false;
        }
        const bool lastWindow = read < window.size();
        const std::size_t scanEnd = lastWindow ? read : read - kWindowTail;
        std::size_t offset = 0;
        while (offset < scanEnd) {
            const std::uint8_t* bytes = window.data() + offset;
            const std::size_t available = read - offset;
            if (available < 2 || !IsHeaderCandidate(bytes)) {
                ++offset;
            } else if (IsXingFrame(bytes, available)) {
                offset += XingFrameLength(bytes, available);
            } else {
                return Seek(file, windowStart + static_cast<long>(offset));
            }
        }
        if (lastWindow) {
            return Seek(file, windowStart + static_cast<long>(read));
        }
        windowStart += static_cast<long>(offset);
        if (!Seek(file, windowStart)) {
            return false;
        }
    }
    return false;
}

}  // namespace velomar::audio::mpeg
