#include "drive/emulated/Disc.h"

namespace velomar::drive::emulated {

namespace {

constexpr std::int32_t kHundredMinutes = 100 * disc::kFramesPerMinute;
constexpr std::int32_t kEightyMinutes = 80 * disc::kFramesPerMinute;
constexpr std::int32_t kShortLeadIn = 4500;
// The written CD-RW preset carries one minute of silence as its only track.
constexpr std::int32_t kWrittenRwSectors = 60 * disc::kFramesPerSecond;

// The ATIP of an 80-minute CD-RW as a public ATIP dump gives it.
Disc BlankRw()
{
    Disc disc;
    disc.kind = MediumKind::CdRw;
    disc.leadInStart = disc::Msf{97, 10, 0};
    disc.lastLeadOutStart = disc::Msf{79, 59, 74};
    return disc;
}

Disc Written(MediumKind kind)
{
    Disc disc = kind == MediumKind::CdRw ? BlankRw() : Disc{};
    disc.recorded = true;
    disc.recording.tracks.push_back(TocTrack{1, 0, 0, {}});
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
        case DiscPreset::BlankCdR71:
            // The ATIP of a 71-minute CD-R as a public ATIP dump gives it.
            disc.leadInStart = disc::Msf{97, 24, 1};
            disc.lastLeadOutStart = disc::Msf{71, 5, 0};
            break;
        case DiscPreset::BlankCdRw:
            disc = BlankRw();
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
            disc = BlankRw();
            disc.sessionOpen = true;
            break;
    }
    return disc;
}

}  // namespace velomar::drive::emulated
