/*
 * Rebuilds the track layout of a raw burn from the Q subchannel of its sectors. QOf pulls the 12 Q
 * bytes out of a 16- or 96-byte block and keeps them only when the CRC over the first ten bytes
 * matches. QPositionOf, CatalogOf and IsrcOf decode modes 1, 2 and 3 from those bytes. AddSector
 * takes each sector in turn: a mode-2 or mode-3 frame sets the catalog or the last track's ISRC,
 * and a mode-1 frame opens a track or index or marks the lead-out, after which nothing changes.
 */
#include "drive/emulated/RawTrackMap.h"

#include <algorithm>
#include <array>
#include <string>

#include "disc/SubchannelCrc.h"

namespace velomar::drive::emulated {

namespace {

constexpr std::size_t kPqBlockBytes = 16;
constexpr std::size_t kPwBlockBytes = 96;
constexpr std::size_t kQBytes = 12;
constexpr std::uint8_t kLeadOutTrack = 0xAA;

std::optional<std::uint8_t> FromBcd(std::uint8_t value)
{
    // Either nibble above 9 is not BCD: 0x1A is refused, while 0x12 gives 12.
    if ((value >> 4) > 9 || (value & 0x0F) > 9) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>((value >> 4) * 10 + (value & 0x0F));
}

}  // namespace

// The 12 bytes of Q whose CRC holds.
std::optional<std::array<std::uint8_t, kQBytes>> QOf(std::span<const std::uint8_t> subchannel)
{
    std::array<std::uint8_t, kQBytes> q{};
    std::uint16_t stored = 0;
    if (subchannel.size() == kPqBlockBytes) {
        std::copy_n(subchannel.begin(), kQBytes, q.begin());
        stored = static_cast<std::uint16_t>((q[10] << 8) | q[11]);
    } else if (subchannel.size() == kPwBlockBytes) {
        for (std::size_t bit = 0; bit < kPwBlockBytes; ++bit) {
            // Q is bit 6 of each of the 96 bytes, gathered most significant first, so bytes 0-7
            // make q[0] and bytes 88-95 make q[11].
            q[bit / 8] = static_cast<std::uint8_t>((q[bit / 8] << 1) | ((subchannel[bit] >> 6) & 1));
        }
        // The P-W form carries the CRC inverted and the P-Q form carries it as is, so both compare
        // against the same computed value.
        stored = static_cast<std::uint16_t>(~((q[10] << 8) | q[11]));
    } else {
        return std::nullopt;
    }
    if (disc::Crc16Ccitt(std::span<const std::uint8_t>(q.data(), 10)) != stored) {
        return std::nullopt;
    }
    return q;
}

char Digit(unsigned value)
{
    return static_cast<char>('0' + value);
}

// Mode 2: thirteen BCD digits in bytes 1 to 7.
std::optional<std::string> CatalogOf(const std::array<std::uint8_t, kQBytes>& q)
{
    std::string digits;
    for (std::size_t i = 0; i < 13; ++i) {
        // Even digits come from the high nibble: digit 0 is q[1] >> 4, digit 1 is q[1] & 0x0F, and
        // digit 12 is q[7] >> 4.
        const unsigned nibble = i % 2 == 0 ? q[1 + i / 2] >> 4 : q[1 + i / 2] & 0x0FU;
        if (nibble > 9) {
            return std::nullopt;
        }
        digits += Digit(nibble);
    }
    return digits;
}

// Mode 3: five 6-bit characters, then seven BCD digits.
std::optional<std::string> IsrcOf(const std::array<std::uint8_t, kQBytes>& q)
{
    const std::uint32_t code = static_cast<std::uint32_t>(q[1]) << 24 | static_cast<std::uint32_t>(q[2]) << 16 |
                               static_cast<std::uint32_t>(q[3]) << 8 | q[4];
    std::string isrc;
    for (int i = 0; i < 5; ++i) {
        // Shifts of 26, 20, 14, 8 and 2 read the top 30 of the 32 bits. Values 0-9 map to digits
        // and 17-42 to A-Z; any other value rejects the frame.
        const unsigned six = code >> (26 - 6 * i) & 0x3FU;
        if (six <= 9) {
            isrc += Digit(six);
        } else if (six >= 17 && six < 17 + 26) {
            isrc += static_cast<char>('A' + (six - 17));
        } else {
            return std::nullopt;
        }
    }
    for (std::size_t i = 0; i < 7; ++i) {
        const unsigned nibble = i % 2 == 0 ? q[5 + i / 2] >> 4 : q[5 + i / 2] & 0x0FU;
        if (nibble > 9) {
            return std::nullopt;
        }
        isrc += Digit(nibble);
    }
    return isrc;
}

std::optional<QPosition> QPositionOf(std::span<const std::uint8_t> subchannel)
{
    const auto read = QOf(subchannel);
    if (!read || ((*read)[0] & 0x0F) != 1) {
        return std::nullopt;
    }
    const std::array<std::uint8_t, kQBytes>& q = *read;
    const auto track = q[1] == kLeadOutTrack ? std::optional<std::uint8_t>(kLeadOutTrack) : FromBcd(q[1]);
    const auto index = FromBcd(q[2]);
    if (!track || !index) {
        return std::nullopt;
    }
    return QPosition{static_cast<std::uint8_t>(q[0] >> 4), *track, *index};
}

void RawTrackMap::AddSector(std::int32_t lba, std::span<const std::uint8_t> subchannel)
{
    if (!firstLba_) {
        firstLba_ = lba;
    }
    if (const auto q = QOf(subchannel); q && !leadOut_) {
        TakeCode(*q);
    }
    const auto position = QPositionOf(subchannel);
    // Lead-in frames (track 0), frames without a position and anything after the lead-out add
    // nothing.
    if (leadOut_ || !position || position->track == 0) {
        return;
    }
    if (position->track == kLeadOutTrack) {
        leadOut_ = lba;
        return;
    }
    if (tracks_.empty() || tracks_.back().number != position->track) {
        // A number that does not follow the last track by one, such as 3 after 1, is ignored for
        // this sector.
        if (!tracks_.empty() && position->track != tracks_.back().number + 1) {
            return;
        }
        // The first sectors of the stream may carry the catalog number or
        // an ISRC in place of a position: they belong to the first index.
        const bool first = tracks_.empty();
        tracks_.push_back(ImageTrack{position->track, position->control, {}, {}});
        if (first) {
            lba = *firstLba_;
        }
    }
    ImageTrack& track = tracks_.back();
    if (track.indexes.empty() || track.indexes.back().number != position->index) {
        // A new index is recorded whenever its number differs from the track's last one, at the
        // LBA of the first sector that shows it.
        track.indexes.push_back(ImageIndex{position->index, lba});
    }
}

void RawTrackMap::TakeCode(const std::array<std::uint8_t, 12>& q)
{
    const int mode = q[0] & 0x0F;
    if (mode == 2) {
        if (auto catalog = CatalogOf(q)) {
            catalog_ = std::move(*catalog);
        }
    } else if (mode == 3 && !tracks_.empty()) {
        if (auto isrc = IsrcOf(q)) {
            tracks_.back().isrc = std::move(*isrc);
        }
    }
}

}  // namespace velomar::drive::emulated
