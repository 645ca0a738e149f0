#pragma once
// Writing PCM WAV files, the one way the program and its tests do: the
// canonical 44-byte header, and a file made safely. The samples go to a new
// file beside the target, which takes the target's place only once it is
// complete and on disk; a failed or abandoned file leaves the target as it
// was and nothing partial behind.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "audio/wav/WavChunks.h"
#include "platform/PartialFile.h"

namespace velomar::audio {

inline constexpr std::size_t kWavHeaderBytes = 44;
// The RIFF size field counts the 36 header bytes behind it and the data.
inline constexpr std::uint64_t kLargestWavData = 0xFFFFFFFFULL - (kWavHeaderBytes - 8);

// The format of a PCM file of `channels` (1 or 2) at `sampleRate`.
wav::WavFormat PcmFormat(std::uint32_t sampleRate, int channels, int bitsPerSample = 16);

// The RIFF/WAVE header of a PCM file whose data chunk is `dataBytes` long.
std::array<std::uint8_t, kWavHeaderBytes> WavHeader(const wav::WavFormat& format, std::uint32_t dataBytes);

class WavFileWriter {
public:
    // Creates the new file beside `target`, with room for the header. The
    // target must be a regular file or a new name; a symbolic link is
    // followed. Partial files that dead processes left in the folder go.
    bool Open(const std::filesystem::path& target);

    // Appends sample bytes. False when the file cannot take them, or when they
    // would make it larger than a WAV file can say (TooLong then tells).
    bool Write(std::span<const std::uint8_t> bytes);
    // 16-bit samples as they stand in memory (the program runs little-endian).
    bool Write(std::span<const std::int16_t> samples)
    {
        return Write(std::span(reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size_bytes()));
    }
    bool TooLong() const { return tooLong_; }
    // Why the last step failed, in the user's words, naming `shown`.
    std::string FailureText(const std::filesystem::path& shown) const;

    // Writes the header, flushes the file to disk and puts it in the
    // target's place.
    bool Commit(const wav::WavFormat& format);

private:
    platform::PartialFile file_;
    std::uint64_t dataBytes_ = 0;
    bool tooLong_ = false;
};

}  // namespace velomar::audio
