#include "drive/emulated/RawTrackMap.h"

#include <algorithm>

#include "disc/SubchannelCrc.h"

namespace velomar::drive::emulated {

namespace {

constexpr std::size_t kPqBlockBytes = 16;
constexpr std::size_t kPwBlockBytes = 96;
constexpr std::size_t kQBytes = 12;
constexpr std::uint8_t kLeadOutTrack = 0xAA;

std::optional<std::uint8_t> FromBcd(std::uint8_t value)
{
    if ((value >> 4) > 9 || (value & 0x0F) > 9) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>((value >> 4) * 10 + (value & 0x0F));
}

}  // namespace

std::optional<QPosition> QPositionOf(std::span<const std::uint8_t> subchannel)
{
    std::uint8_t q[kQBytes]{};
    std::uint16_t stored = 0;
    if (subchannel.size() == kPqBlockBytes) {
        std::copy_n(subchannel.begin(), kQBytes, q);
        stored = static_cast<std::uint16_t>((q[10] << 8) | q[11]);
    } else if (subchannel.size() == kPwBlockBytes) {
        for (std::size_t bit = 0; bit < kPwBlockBytes; ++bit) {
            q[bit / 8] = static_cast<std::uint8_t>((q[bit / 8] << 1) | ((subchannel[bit] >> 6) & 1));
        }
        stored = static_cast<std::uint16_t>(~((q[10] << 8) | q[11]));
    } else {
        return std::nullopt;
    }
    if (disc::Crc16Ccitt(std::span<const std::uint8_t>(q, 10)) != stored || (q[0] & 0x0F) != 1) {
        return std::nullopt;
    }
    const auto track = q[1] == kLeadOutTrack ? std::optional<std::uint8_t>(kLeadOutTrack) : FromBcd(q[1]);
    const auto index = FromBcd(q[2]);
    if (!track || !index) {
        return std::nullopt;
    }
    return QPosition{static_cast<std::uint8_t>(q[0] >> 4), *track, *index};
}

void RawTrackMap::AddSector(std::int32_t lba, std::span<const std::uint8_t> subchannel)
{
    const auto position = QPositionOf(subchannel);
    if (leadOut_ || !position || position->track == 0) {
        return;
    }
    if (position->track == kLeadOutTrack) {
        leadOut_ = lba;
        return;
    }
    if (tracks_.empty() || tracks_.back().number != position->track) {
        if (!tracks_.empty() && position->track != tracks_.back().number + 1) {
            return;
        }
        tracks_.push_back(ImageTrack{position->track, position->control, {}, {}});
    }
    ImageTrack& track = tracks_.back();
    if (track.indexes.empty() || track.indexes.back().number != position->index) {
        track.indexes.push_back(ImageIndex{position->index, lba});
    }
}

}  // namespace velomar::drive::emulated
