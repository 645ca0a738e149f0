#pragma once
// Canonical 44-byte-header PCM WAV files for tests that feed audio in, with
// the header the program itself writes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velomar::test {

// Appends the low `size` bytes of value, least significant first.
void PutLittleEndian(std::string& bytes, std::uint32_t value, int size);
// Reads `size` bytes at `offset`, least significant first.
std::uint32_t LittleEndianAt(const std::string& bytes, std::size_t offset, int size);

// The RIFF/WAVE header of a PCM file whose data chunk is `dataBytes` long.
std::string WavHeader(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits,
                      std::uint32_t dataBytes);

// A 16-bit file of the interleaved samples; statedDataBytes puts another
// length in the header than the samples have.
std::string WavBytes(std::uint32_t rate, std::uint16_t channels, const std::vector<std::int16_t>& samples,
                     std::optional<std::uint32_t> statedDataBytes = std::nullopt);

// A file of `dataBytes` of silence.
std::string SilentWav(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits,
                      std::uint32_t dataBytes);

// The 16-bit samples after the 44-byte header of a file written this way;
// none when the file is shorter than its header.
std::vector<std::int16_t> ReadWavSamples(const std::filesystem::path& file);

}  // namespace velomar::test
