#pragma once
// The disc-at-once cue sheet: 8-byte entries in disc order that describe the
// lead-in, every index point of every track and the lead-out, with times as
// plain (not BCD) minute, second and frame of the disc clock.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "disc/CdGeometry.h"
#include "disc/DiscModel.h"

namespace velomar::disc {

inline constexpr std::size_t kCueEntryBytes = 8;

enum class DataForm : std::uint8_t {
    HostAudio = 0x00,
    NoHostData = 0x01,
    HostCdText = 0x41,  // lead-in whose R-W subchannel the host sends
};

struct CueEntry {
    std::uint8_t controlAdr = 0;
    std::uint8_t track = 0;
    std::uint8_t index = 0;
    std::uint8_t dataForm = 0;
    std::uint8_t scms = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t frame = 0;

    std::array<std::uint8_t, kCueEntryBytes> Bytes() const;
    static CueEntry FromBytes(std::span<const std::uint8_t, kCueEntryBytes> bytes);
    friend bool operator==(const CueEntry&, const CueEntry&) = default;
};

using CueSheet = std::vector<CueEntry>;

std::vector<std::uint8_t> CueSheetBytes(const CueSheet& sheet);

// A built sheet, or the reason why the layout cannot be described by one.
struct CueSheetBuild {
    std::optional<CueSheet> sheet;
    std::string diagnostic;
};

enum class LeadInContent { Silence, CdText };

// The sheet a recorder gets with SEND CUE SHEET.
CueSheetBuild BuildMmcCueSheet(const DiscModel& model, LeadInContent leadIn);

struct RawTrack {
    std::int32_t lengthSectors = 0;
    // Sectors at the end of the previous track's audio that become this
    // track's INDEX 0; ignored for track 1, whose pre-gap precedes LBA 0.
    std::int32_t preGapSectors = 0;
};

// The sheet the raw-mode writer encodes its subchannel from. The audio of all
// tracks is contiguous from LBA 0 on.
CueSheetBuild BuildRawCueSheet(std::span<const RawTrack> tracks);

}  // namespace velomar::disc
