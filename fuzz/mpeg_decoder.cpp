// Feeds arbitrary bytes to the MPEG audio decoder: the first bytes are taken
// as the stream's header, then the input is decoded as frame after frame.
// The input buffer ends exactly at its last byte, so a read past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/mpeg/MpegHeader.h"
#include "audio/decoder/MpegDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velomar::audio;
    if (size < 4) {
        return 0;
    }
    mpeg::MpegHeader header{};
    const int length = mpeg::ParseFrameHeader(data, size < mpeg::kMaxHeaderScan ? size : mpeg::kMaxHeaderScan, header);
    if (length <= 0) {
        return 0;
    }
    MpegDecoder decoder;
    if (!decoder.Init(header, length)) {
        return 0;
    }
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(decoder.GetInfo().outValues));
    std::size_t offset = 0;
    // Each round either consumes a frame or ends; the cap bounds the work on
    // inputs full of tiny frames.
    for (int round = 0; round < 200 && offset < size; ++round) {
        const DecodedFrame decoded = decoder.DecodeFrame(data + offset, size - offset, pcm.data());
        if (decoded.consumed <= 0) {
            break;
        }
        // A decoded frame always fills exactly one frame of output.
        if (decoded.produced != static_cast<int>(pcm.size() * 2)) {
            std::abort();
        }
        offset += static_cast<std::size_t>(decoded.consumed);
    }
    return 0;
}
