/*
 * Builds the 44-byte CD WAV header by writing tags and little-endian fields in order through a
 * cursor over a zeroed array; only the two size fields depend on the data length.
 */
#include "import/extract/CdWavHeader.h"

#include <cstring>

namespace velomar::import {
namespace {

class HeaderWriter {
public:
    explicit HeaderWriter(std::array<std::uint8_t, kCdWavHeaderLength>& bytes) : bytes_(bytes) {}

    HeaderWriter& Tag(const char (&tag)[5])
    {
        std::memcpy(&bytes_[at_], tag, 4);
        at_ += 4;
        return *this;
    }

    HeaderWriter& Little(std::uint32_t value, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i) {
            bytes_[at_++] = static_cast<std::uint8_t>(value >> (8 * i));
        }
        return *this;
    }

private:
    std::array<std::uint8_t, kCdWavHeaderLength>& bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::array<std::uint8_t, kCdWavHeaderLength> CdWavHeader(std::uint32_t dataLength)
{
    std::array<std::uint8_t, kCdWavHeaderLength> bytes{};
    // The RIFF size counts what follows its own field, 36 header bytes plus the data: 1000 data
    // bytes give 1036, and the sum wraps modulo 2^32. 176400 is 44100 samples of 2 channels × 2
    // bytes, and the block alignment is the same 4 bytes.
    HeaderWriter(bytes)
        .Tag("RIFF")
        .Little(dataLength + 36, 4)
        .Tag("WAVE")
        .Tag("fmt ")
        .Little(16, 4)      // format chunk size
        .Little(1, 2)       // PCM
        .Little(2, 2)       // channels
        .Little(44100, 4)   // sample rate
        .Little(176400, 4)  // bytes per second
        .Little(4, 2)       // block alignment
        .Little(16, 2)      // bits per sample
        .Tag("data")
        .Little(dataLength, 4);
    return bytes;
}

}  // namespace velomar::import
