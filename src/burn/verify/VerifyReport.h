#pragma once
// What verifying a burned disc found: each track equal to what was sent, or
// different from its first differing sector on, and the drive's read offset.
// Travels to the burn dialog as the record of WM_VERIFY_DONE.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disc/Msf.h"

namespace velomar::burn::verify {

struct TrackOutcome {
    int track = 0;  // 1 for the first
    std::int32_t sectors = 0;
    std::int32_t differingSectors = 0;
    std::optional<disc::Msf> firstDifference;  // disc time of the first differing sector

    bool Equal() const { return differingSectors == 0; }
};

struct VerifyReport {
    std::vector<TrackOutcome> tracks;
    // Samples the drive reads late (positive) or early (negative); nullopt
    // when the disc gave no sound to align on, and it was compared as read.
    std::optional<int> readOffsetSamples;
    std::string driveModel;  // vendor and product, as device.txt keys it

    bool AllEqual() const;
};

// "Track 3: equal", "Track 4: different from 03:12:40 on, 12 sectors differ".
std::string TrackLine(const TrackOutcome& track);
// "Read offset of the drive: +48 samples", or that none was found.
std::string OffsetLine(const VerifyReport& report);
// "Verified: all 12 tracks equal".
std::string VerifiedText(const VerifyReport& report);
// The failure text: that the disc differs, then one line per track.
std::string DifferenceText(const VerifyReport& report);

}  // namespace velomar::burn::verify
