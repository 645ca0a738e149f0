#pragma once
// The disc in the emulated drive: its kind and ATIP times, and once written
// (or loaded from an image) its table of contents, sectors and CD-Text.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "disc/Msf.h"
#include "drive/emulated/SectorSource.h"

namespace velomar::drive::emulated {

// Appendable: one closed session of a minute, the disc left open for more.
// Aborted: a burn cut short (a power failure, a drive that gave up) left the
// last session open and no table of contents.
enum class DiscPreset {
    BlankCdR80,
    BlankCdR74,
    BlankCdRw,
    WrittenCdRw,
    BlankCdR71,
    AppendableCdR,
    AbortedCdR,
    AbortedCdRw,
};

enum class MediumKind { CdR, CdRw, CdRom };

using CdTextPack = std::array<std::uint8_t, 18>;

struct TocTrack {
    std::uint8_t number = 1;
    std::uint8_t control = 0;   // 4-bit CONTROL: 0 for two-channel audio
    std::int32_t startLba = 0;  // INDEX 01
    std::string isrc;           // as the Q subchannel carries it; empty without
};

struct Recording {
    std::vector<TocTrack> tracks;
    std::int32_t leadOutLba = 0;
    SectorSource sectors;
    std::vector<CdTextPack> cdText;
    std::string catalog;  // the catalog number (13 digits); empty without
};

struct Disc {
    MediumKind kind = MediumKind::CdR;
    disc::Msf leadInStart{97, 26, 66};
    disc::Msf lastLeadOutStart{79, 59, 71};
    bool recorded = false;
    bool appendable = false;   // recorded, its last session closed, the disc not
    bool sessionOpen = false;  // not blank, yet without a table of contents
    Recording recording;

    bool Writable() const { return kind != MediumKind::CdRom && !recorded && !sessionOpen; }
    // Neither recorded nor begun.
    bool Blank() const { return !recorded && !sessionOpen; }
    // The sectors a blank disc takes: last possible lead-out start minus 150.
    std::int32_t Capacity() const { return lastLeadOutStart.TotalFrames() - disc::kLbaZeroFrames; }
    // 450000 minus the lead-in start for a lead-in above 80 minutes, else 4500.
    std::int32_t LeadInLength() const;
    // The first lead-in LBA: -150 minus the lead-in length.
    std::int32_t LeadInLba() const { return -disc::kLbaZeroFrames - LeadInLength(); }
};

Disc MakeDisc(DiscPreset preset);

}  // namespace velomar::drive::emulated
