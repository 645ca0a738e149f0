// Feeds arbitrary bytes to the MPEG audio decoder: the first bytes are taken
// as the stream's header, then the input is decoded as frame after frame,
// each from a copy of exactly the remaining input, so that a read past the
// input is caught.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/MpegHeader.h"
#include "audio/decoder/MpegDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velomar::audio;
    if (size < 4) {
        return 0;
    }
    MpegHeader header{};
    const int length = ParseFrameHeader(data, size < kMaxHeaderScan ? size : kMaxHeaderScan, header);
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
    for (int round = 0; round < 1000 && offset < size; ++round) {
        const std::vector<std::uint8_t> rest(data + offset, data + size);
        const DecodedFrame decoded = decoder.DecodeFrame(rest.data(), rest.size(), pcm.data());
        if (decoded.consumed <= 0) {
            break;
        }
        offset += static_cast<std::size_t>(decoded.consumed);
    }
    return 0;
}
