#include "drive/emulated/Disc.h"

namespace velomar::drive::emulated {

namespace {

constexpr std::int32_t kHundredMinutes = 100 * disc::kFramesPerMinute;
constexpr std::int32_t kEightyMinutes = 80 * disc::kFramesPerMinute;
constexpr std::int32_t kShortLeadIn = 4500;
// The written CD-RW preset carries one minute of silence as its only track.
constexpr std::int32_t kWrittenRwSectors = 60 * disc::kFramesPerSecond;

Disc Written(MediumKind kind)
{
    Disc disc;
    disc.kind = kind;
    disc.recorded = true;
    disc.recording.tracks.push_back(TocTrack{1, 0, 0});
    disc.recording.leadOutLba = kWrittenRwSectors;
    disc.recording.sectors = SectorSource({SectorStretch{0, kWrittenRwSectors, {}, 0}});
    return disc;
}

}  // namespace

std::int32_t Disc::LeadInLength() const
{
    const std::int32_t start = leadInStart.TotalFrames();
    return start < kEightyMinutes ? kShortLeadIn : kHundredMinutes - start;
}

Disc MakeDisc(DiscPreset preset)
{
    Disc disc;
    switch (preset) {
        case DiscPreset::BlankCdR80:
            break;
        case DiscPreset::BlankCdR74:
            disc.lastLeadOutStart = disc::Msf{74, 45, 0};
            break;
        case DiscPreset::BlankCdRw:
            disc.kind = MediumKind::CdRw;
            break;
        case DiscPreset::WrittenCdRw:
            disc = Written(MediumKind::CdRw);
            break;
        case DiscPreset::AppendableCdR:
            disc = Written(MediumKind::CdR);
            disc.appendable = true;
            break;
        case DiscPreset::AbortedCdR:
            disc.sessionOpen = true;
            break;
        case DiscPreset::AbortedCdRw:
            disc.kind = MediumKind::CdRw;
            disc.sessionOpen = true;
            break;
    }
    return disc;
}

}  // namespace velomar::drive::emulated
