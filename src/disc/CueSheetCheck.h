#pragma once
// Reads a cue sheet back and checks that it describes a disc the subchannel
// encoder can write: lead-in first, tracks in sequence, times that increase,
// lead-out last. What it reads is what the encoder works from.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velomar::disc {

// A position entry after the lead-in: an index point or the lead-out.
struct CuePoint {
    std::uint8_t control = 0;  // high nibble of the CTL/ADR byte
    std::uint8_t track = 0;    // 1-99, or 0xAA for the lead-out
    std::uint8_t index = 0;
    std::int32_t discFrames = 0;
};

struct CheckedCueSheet {
    std::uint8_t leadInControl = 0;
    std::vector<CuePoint> points;  // in disc order, the lead-out last
    std::optional<std::string> catalogNumber;
    std::array<std::optional<std::string>, 100> isrcs;  // by track number
    int firstTrack = 0;
    int lastTrack = 0;
    int discTypeCode = 0;  // 0, 10 or 20, as the lead-in's A0 point carries it
};

struct CueSheetCheck {
    std::optional<CheckedCueSheet> sheet;
    std::string diagnostic;  // why the sheet was refused
};

// `discType` is the session format: 0x00 audio or data, 0x10 CD-I, 0x20 XA.
CueSheetCheck CheckCueSheet(std::span<const std::uint8_t> bytes, std::uint8_t discType);

}  // namespace velomar::disc
