// Frame headers and Xing tests at every offset of the input: whatever the
// bytes, a length is either 0 or a real frame's, and nothing reads past the
// bytes it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "audio/mpeg/MpegHeader.h"
#include "audio/mpeg/MpegStreamStart.h"

namespace {

// Layer II at 160 kbit/s and 8 000 Hz; free-format frames stay below 2 000.
constexpr int kLongestFrame = 2880;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t offset = 0; offset < size; ++offset) {
        velomar::audio::mpeg::MpegHeader header{};
        int bitrate = -1;
        const int length =
            velomar::audio::mpeg::ParseFrameHeaderWithBitrate(data + offset, size - offset, header, bitrate);
        if (length < 0 || length > kLongestFrame || bitrate < 0 || (length == 0) != (bitrate == 0)) {
            std::abort();
        }
        velomar::audio::mpeg::IsXingFrame(data + offset, size - offset);
    }
    return 0;
}
