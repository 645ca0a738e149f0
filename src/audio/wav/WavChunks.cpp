/*
 * Walks the chunks of a RIFF WAVE file to find its sample format and where its sample data lies,
 * seeking to an absolute offset for every read. ReadWavLayout checks the RIFF header, works out
 * where the chunks end, then reads each chunk header in turn. A format chunk goes through
 * ReadFormat and CheckPcm, and each data chunk is recorded with the bytes the file really holds;
 * Le16 and Le32 decode the little-endian numbers.
 */
#include "audio/wav/WavChunks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace velomar::audio::wav {

namespace {

constexpr std::uint64_t kRiffHeaderBytes = 12;
constexpr std::uint64_t kChunkHeaderBytes = 8;
constexpr std::uint32_t kFormatBytes = 16;
constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// WAVE_FORMAT_EXTENSIBLE: cbSize, valid bits, channel mask, then the
// sub-format GUID, whose first two bytes are the format tag it stands for
// and whose other fourteen are the same for every such tag.
constexpr std::uint32_t kExtensibleBytes = 40;
constexpr std::size_t kSubFormatOffset = 24;
constexpr std::array<std::uint8_t, 14> kSubFormatTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Streamed files cannot know their sizes when they start and say one of these.
constexpr std::uint32_t kStreamedSizeZero = 0;
constexpr std::uint32_t kStreamedSizeAllOnes = 0xFFFFFFFF;

std::uint16_t Le16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t Le32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

template <std::size_t N>
bool ReadAt(std::istream& in, std::uint64_t offset, std::array<std::uint8_t, N>& bytes)
{
    // Flags are cleared before each seek so that an earlier short read, which set end-of-file,
    // does not make the next seek fail.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(N));
    return in.gcount() == static_cast<std::streamsize>(N);
}

std::uint64_t FileSize(std::istream& in)
{
    in.clear();
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    // A size that cannot be told reads as 0, which leaves no room for any chunk, so the walk ends
    // with the file unsupported.
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

bool IsStreamedSize(std::uint32_t size)
{
    return size == kStreamedSizeZero || size == kStreamedSizeAllOnes;
}

// Where the chunks end: the RIFF size tells, unless the file is shorter or
// was streamed.
std::uint64_t ChunksEnd(std::uint32_t riffSize, std::uint64_t fileSize)
{
    if (IsStreamedSize(riffSize)) {
        return fileSize;
    }
    // The RIFF size leaves out its own 8-byte header. A size of 1000 in a 2000-byte file ends the
    // chunks at 1008; in a 500-byte file they end at 500.
    return std::min<std::uint64_t>(kChunkHeaderBytes + riffSize, fileSize);
}

// Whether the format's samples are plain PCM, the only kind the producer reads.
WavReadResult CheckPcm(std::istream& in, std::uint64_t offset, std::uint32_t size, const WavFormat& format)
{
    if (format.formatTag == kFormatPcm) {
        return WavReadResult::Ok;
    }
    // An extensible format must be at least 40 bytes to hold its sub-format; any other tag than 1
    // is refused.
    if (format.formatTag != kFormatExtensible || size < kExtensibleBytes) {
        return WavReadResult::NotPcm;
    }
    std::array<std::uint8_t, kExtensibleBytes> bytes{};
    if (!ReadAt(in, offset, bytes)) {
        return WavReadResult::ReadError;
    }
    // The sub-format's first two bytes, read little-endian, must be the PCM tag, and the remaining
    // fourteen must match kSubFormatTail.
    const bool pcm = Le16(&bytes[kSubFormatOffset]) == kFormatPcm &&
                     std::equal(kSubFormatTail.begin(), kSubFormatTail.end(), bytes.begin() + kSubFormatOffset + 2);
    return pcm ? WavReadResult::Ok : WavReadResult::NotPcm;
}

WavReadResult ReadFormat(std::istream& in, std::uint64_t offset, std::uint32_t size, WavFormat& format)
{
    // The bits per sample are the last of the sixteen bytes used.
    if (size < kFormatBytes) {
        return WavReadResult::Unsupported;
    }
    std::array<std::uint8_t, kFormatBytes> bytes{};
    if (!ReadAt(in, offset, bytes)) {
        return WavReadResult::ReadError;
    }
    format.formatTag = Le16(&bytes[0]);
    format.channels = Le16(&bytes[2]);
    format.sampleRate = Le32(&bytes[4]);
    format.bitsPerSample = Le16(&bytes[14]);
    // The PCM check comes before the bit-depth check, so a compressed file reports NotPcm with its
    // tag filled in rather than Unsupported.
    if (const WavReadResult pcm = CheckPcm(in, offset, size, format); pcm != WavReadResult::Ok) {
        return pcm;
    }
    if (format.bitsPerSample != 16 || format.channels == 0) {
        return WavReadResult::Unsupported;
    }
    if (format.sampleRate > kMaxWavSampleRate) {
        return WavReadResult::RateOutOfRange;
    }
    return WavReadResult::Ok;
}

}  // namespace

std::uint64_t WavLayout::DataBytes() const
{
    return std::accumulate(data.begin(), data.end(), std::uint64_t{0},
                           [](std::uint64_t sum, const WavDataChunk& chunk) { return sum + chunk.size; });
}

WavReadResult ReadWavLayout(std::istream& in, WavLayout& layout)
{
    std::array<std::uint8_t, kRiffHeaderBytes> riff{};
    if (!ReadAt(in, 0, riff)) {
        return WavReadResult::ReadError;
    }
    if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        return WavReadResult::Unsupported;
    }
    const std::uint64_t fileSize = FileSize(in);
    const std::uint64_t end = ChunksEnd(Le32(&riff[4]), fileSize);
    bool formatFound = false;
    std::uint64_t position = kRiffHeaderBytes;
    while (position + kChunkHeaderBytes <= end) {
        std::array<std::uint8_t, kChunkHeaderBytes> header{};
        if (!ReadAt(in, position, header)) {
            return WavReadResult::ReadError;
        }
        const std::uint32_t size = Le32(&header[4]);
        position += kChunkHeaderBytes;
        // Measured against the file itself, not the RIFF size, so a clamped data chunk takes what
        // is really on disk.
        const std::uint64_t held = fileSize - position;
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            const WavReadResult result = ReadFormat(in, position, size, layout.format);
            if (result != WavReadResult::Ok) {
                return result;
            }
            formatFound = true;
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            // The walk stops at such a chunk, since it takes the rest of the file. A format chunk
            // after it is never reached, and the file then reads as unsupported.
            if (IsStreamedSize(size) || size > held) {
                layout.data.push_back({position, held});
                break;
            }
            layout.data.push_back({position, size});
        }
        // An odd-sized chunk is followed by a pad byte: a 27-byte chunk whose data starts at 44
        // puts the next header at 72.
        position += size + (size & 1U);
    }
    // The format chunk may follow the data chunks. A file without any data chunk still passes,
    // with an empty data list.
    return formatFound ? WavReadResult::Ok : WavReadResult::Unsupported;
}

}  // namespace velomar::audio::wav
