/*
 * Decodes the four header bytes of an MPEG audio frame into fields and works out the length of the
 * frame they start. ParseFrameHeader is the entry point: it checks the sync pattern, decodes the
 * bit fields and rejects reserved values. It then takes the length from the bit-rate tables, or
 * for free format by scanning ahead for the next header with the same first two bytes.
 * ParseFrameHeaderWithBitrate builds on it and derives a bit rate from the found length when the
 * table has none. The remaining functions are the lookups both paths share.
 */
#include "audio/mpeg/MpegHeader.h"

#include <algorithm>
#include <array>

namespace velomar::audio::mpeg {

namespace {

using BitrateRow = std::array<int, 15>;

// kbit/s by bit-rate index; index 0 is free format.
constexpr BitrateRow kMpeg1LayerI{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448};
constexpr BitrateRow kMpeg1LayerII{0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
constexpr BitrateRow kMpeg1LayerIII{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
// TableBitrateKbps picks a row only by id, so MPEG-2 and MPEG 2.5 (both id 0) share these two
// rows.
constexpr BitrateRow kMpeg2LayerI{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256};
constexpr BitrateRow kMpeg2LayerIIAndIII{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

// Indexed by sampleRateIndex 0 to 2; VersionValue picks which of the three rows applies.
constexpr std::array<int, 3> kMpeg1Rates{44100, 48000, 32000};
constexpr std::array<int, 3> kMpeg2Rates{22050, 24000, 16000};
constexpr std::array<int, 3> kMpeg25Rates{11025, 12000, 8000};

// A free-format frame is looked for from this far behind its header, and
// no further than kFreeFormatSearchEnd.
constexpr std::size_t kFreeFormatSearchStart = 24;
constexpr std::size_t kFreeFormatSearchEnd = 2000;

MpegHeader DecodeFields(const std::uint8_t* bytes)
{
    MpegHeader header{};
    // Only bytes that passed IsHeaderCandidate get here, so a high nibble other than 0xF means
    // 0xE. Example: byte 1 of 0xFB gives sync 1, id 1, layer 1 (Layer III) and protection 1.
    header.sync = (bytes[1] >> 4) == 0xF ? 1 : 2;
    header.id = (bytes[1] >> 3) & 1;
    header.layer = (bytes[1] >> 1) & 3;
    header.protection = bytes[1] & 1;
    // Example: byte 2 of 0x90 gives bit-rate index 9, sample-rate index 0, and padding and private
    // bits of 0.
    header.bitrateIndex = bytes[2] >> 4;
    header.sampleRateIndex = (bytes[2] >> 2) & 3;
    header.padding = (bytes[2] >> 1) & 1;
    header.private_ = bytes[2] & 1;
    header.mode = bytes[3] >> 6;
    header.modeExtension = (bytes[3] >> 4) & 3;
    header.copyright = (bytes[3] >> 3) & 1;
    header.original = (bytes[3] >> 2) & 1;
    header.emphasis = bytes[3] & 3;
    return header;
}

// The first two bytes carry the sync, version, layer and protection bits, so a match means a
// header of the same kind.
bool SameTwoBytes(const std::uint8_t* a, const std::uint8_t* b)
{
    return a[0] == b[0] && a[1] == b[1];
}

int PaddingUnit(const MpegHeader& header)
{
    return header.layer == kLayerI ? 4 : 1;
}

// Counts the frames that follow the header at equal distances, each step
// being `length` plus the padding slot its own header asks for.
int CountFollowingFrames(const std::uint8_t* bytes, std::size_t limit, std::size_t length, int unit)
{
    int found = 0;
    std::size_t position = 0;
    while (true) {
        // Reads the padding bit of the header at `position`, which an earlier pass of the loop has
        // already matched.
        const bool padded = ((bytes[position + 2] >> 1) & 1) != 0;
        position += length + (padded ? static_cast<std::size_t>(unit) : 0);
        if (position >= limit || !SameTwoBytes(bytes + position, bytes)) {
            return found;
        }
        ++found;
    }
}

// A free-format frame has no length in its header: it ends where the next
// header with the same first two bytes starts. A candidate counts only when
// at least one more header follows at the same distance.
int FindFreeFormatLength(const std::uint8_t* bytes, std::size_t available, const MpegHeader& header)
{
    if (available < 4) {
        return 0;
    }
    // Each tested position is kept below available - 3, so all four of its header bytes lie inside
    // the buffer.
    const std::size_t limit = available - 3;
    const int unit = PaddingUnit(header);
    // The distance between headers includes the first frame's padding slot, so that slot is taken
    // off to get the unpadded length.
    const std::size_t ownPadding = header.padding != 0 ? static_cast<std::size_t>(unit) : 0;
    for (std::size_t offset = kFreeFormatSearchStart; offset < kFreeFormatSearchEnd && offset < limit;
         ++offset) {
        if (!SameTwoBytes(bytes + offset, bytes)) {
            continue;
        }
        // Example: Layer III with the padding bit set and a match at offset 418 gives a candidate
        // length of 417.
        const std::size_t candidate = offset - ownPadding;
        if (CountFollowingFrames(bytes, limit, candidate, unit) >= 1) {
            return static_cast<int>(candidate);
        }
    }
    return 0;
}

int FrameLengthFromTable(const MpegHeader& header, int kbps, int rate)
{
    switch (header.layer) {
        case kLayerI:
            return 4 * (12000 * kbps / rate);
        case kLayerII:
            // Example: 128 kbit/s at 44100 Hz gives 18432000 / 44100 = 417 bytes after truncation.
            return 144000 * kbps / rate;
        default:
            // Layer III of MPEG-2 and MPEG 2.5 uses half the factor, matching its 576 samples per
            // frame. Example: 64 kbit/s at 22050 Hz gives 208 bytes.
            return (header.id == 1 ? 144000 : 72000) * kbps / rate;
    }
}

}  // namespace

bool IsHeaderCandidate(const std::uint8_t* bytes)
{
    const int highNibble = bytes[1] >> 4;
    // Accepting 0xE as the high nibble lets MPEG 2.5 headers through as well.
    return bytes[0] == 0xFF && (highNibble == 0xF || highNibble == 0xE);
}

int VersionValue(const MpegHeader& header)
{
    // The sync code supplies the high bit and id the low one: 0xFFF gives 3 for MPEG-1 and 2 for
    // MPEG-2, while 0xFFE gives 0 for MPEG 2.5 and 1 (reserved) when id is 1.
    return (header.sync == 1 ? 2 : 0) + header.id;
}

int SampleRate(const MpegHeader& header)
{
    if (header.sampleRateIndex < 0 || header.sampleRateIndex > 2) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(header.sampleRateIndex);
    switch (VersionValue(header)) {
        case kVersion1:
            return kMpeg1Rates[index];
        case kVersion2:
            return kMpeg2Rates[index];
        case kVersion25:
            return kMpeg25Rates[index];
        // kVersionReserved ends here, and ParseFrameHeader reads the resulting 0 as "not a
        // header".
        default:
            return 0;
    }
}

int SamplesPerFrame(const MpegHeader& header)
{
    switch (header.layer) {
        case kLayerI:
            return 384;
        case kLayerII:
            return 1152;
        default:
            return header.id == 1 ? 1152 : 576;
    }
}

int PaddingBytes(const MpegHeader& header)
{
    return header.padding != 0 ? PaddingUnit(header) : 0;
}

int TableBitrateKbps(const MpegHeader& header)
{
    // Index 15 is refused here; index 0 yields the 0 entry at the start of every row.
    if (header.bitrateIndex < 0 || header.bitrateIndex > 14) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(header.bitrateIndex);
    const bool mpeg1 = header.id == 1;
    switch (header.layer) {
        case kLayerI:
            return mpeg1 ? kMpeg1LayerI[index] : kMpeg2LayerI[index];
        case kLayerII:
            return mpeg1 ? kMpeg1LayerII[index] : kMpeg2LayerIIAndIII[index];
        case kLayerIII:
            return mpeg1 ? kMpeg1LayerIII[index] : kMpeg2LayerIIAndIII[index];
        default:
            return 0;
    }
}

int ParseFrameHeader(const std::uint8_t* bytes, std::size_t available, MpegHeader& header)
{
    if (bytes == nullptr || available < 4 || !IsHeaderCandidate(bytes)) {
        return 0;
    }
    // `header` is overwritten before any validity check, so on a 0 return it still holds the
    // decoded, possibly reserved, fields.
    header = DecodeFields(bytes);
    const int rate = SampleRate(header);
    // A reserved layer, version or sample rate, or the invalid bit-rate index,
    // cannot start a frame.
    if (header.layer == 0 || rate == 0 || header.bitrateIndex == 15) {
        return 0;
    }
    if (header.bitrateIndex == 0) {
        // The scan is capped at kMaxHeaderScan bytes, and FindFreeFormatLength itself looks no
        // further than kFreeFormatSearchEnd; it returns 0 when no matching header turns up.
        return FindFreeFormatLength(bytes, std::min(available, kMaxHeaderScan), header);
    }
    return FrameLengthFromTable(header, TableBitrateKbps(header), rate);
}

int ParseFrameHeaderWithBitrate(const std::uint8_t* bytes, std::size_t available, MpegHeader& header,
                                int& bitrate)
{
    const int length = ParseFrameHeader(bytes, available, header);
    if (length <= 0) {
        bitrate = 0;
        return 0;
    }
    if (header.bitrateIndex == 0) {
        // Bits per frame times frames per second, computed in 64 bits before the division.
        // Example: 417 bytes at 44100 Hz with 1152 samples gives 3336 × 44100 / 1152 = 127706
        // bit/s. The length used excludes the padding slot.
        const std::int64_t bits = std::int64_t{length} * 8 * SampleRate(header);
        bitrate = static_cast<int>(bits / SamplesPerFrame(header));
    } else {
        // Table rates are in kbit/s, while the output is in bit/s.
        bitrate = TableBitrateKbps(header) * 1000;
    }
    return length;
}

}  // namespace velomar::audio::mpeg
