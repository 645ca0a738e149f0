/*
 * Builds WAV files for tests with the program's own header writer, and reads samples back by
 * assuming a 44-byte header.
 */
#include "support/WavFile.h"

#include "audio/WavFileWriter.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace velomar::test {

void PutLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        // 0x1234 with size 2 appends 0x34 then 0x12.
        bytes += static_cast<char>((value >> (8 * i)) & 0xFFU);
    }
}

std::uint32_t LittleEndianAt(const std::string& bytes, std::size_t offset, int size)
{
    std::uint32_t value = 0;
    // Walks from the highest byte down, so those same two bytes read back as 0x1234.
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::string WavHeader(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits, std::uint32_t dataBytes)
{
    const auto header = audio::WavHeader(audio::PcmFormat(rate, channels, bits), dataBytes);
    return {header.begin(), header.end()};
}

std::string WavBytes(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples,
                     std::optional<std::uint32_t> statedDataBytes)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    // The header may state statedDataBytes, while every sample is still written.
    std::string bytes = WavHeader(rate, channels, 16, statedDataBytes.value_or(dataBytes));
    for (const std::int16_t sample : samples) {
        // Going through uint16 keeps the two's complement bits: -1 is written as 0xFFFF.
        PutLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
    }
    return bytes;
}

std::string SilentWav(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits, std::uint32_t dataBytes)
{
    return WavHeader(rate, channels, bits, dataBytes).append(dataBytes, '\0');
}

std::vector<std::int16_t> ReadWavSamples(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Ignores the header's stated length; an odd last byte is dropped.
    std::vector<std::int16_t> samples(bytes.size() < 44 ? 0 : (bytes.size() - 44) / 2);
    if (!samples.empty()) {
        // memcpy takes the host's byte order, which matches the file on a little-endian machine.
        std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    }
    return samples;
}

}  // namespace velomar::test
