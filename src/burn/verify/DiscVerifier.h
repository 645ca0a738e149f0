#pragma once
// Reads a burned disc back through the drive that burned it and compares it,
// sector by sector, with the CRC-32 of every sector the writer sent:
//   1. waits until the drive is ready (the stop event ends the wait, and so
//      does a medium that is gone or a time limit);
//   2. READ TOC: the disc must hold the tracks that were written, each
//      starting where it was sent, and its lead-out where the last one
//      ended; every difference is named;
//   3. finds the drive's read offset within +-5 sectors by aligning on the
//      first sectors that carry sound;
//   4. reads every sector sent with READ CD, shifted by that offset, and
//      counts the sectors that differ.
// Only the few sectors the offset pushes before LBA 0 or past the lead-out,
// which no drive delivers, are left out of the comparison.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "burn/verify/VerifyReport.h"
#include "drive/transport/ScsiDevice.h"
#include "platform/Event.h"

namespace velomar::burn::verify {

inline constexpr int kSamplesPerSector = 588;
// The read offset is searched this far either way.
inline constexpr int kOffsetSearchSectors = 5;
inline constexpr int kOffsetSearchSamples = kOffsetSearchSectors * kSamplesPerSector;

// The CRC-32 of every sector sent, track by track.
using WrittenTracks = std::vector<std::vector<std::uint32_t>>;

// What a burn sent: where each track began, where the lead-out begins and
// every sector's CRC-32.
struct SentDisc {
    std::vector<std::int32_t> trackStarts;
    std::int32_t leadOut = 0;
    WrittenTracks sectors;
};

struct VerifySettings {
    // How long the drive may stay not ready before verifying gives up.
    std::chrono::seconds readyLimit{120};
    std::chrono::milliseconds readyPoll{1000};
    std::uint16_t sectorsPerRead = 26;
};

struct VerifyOutcome {
    std::optional<VerifyReport> report;  // set when the disc could be compared
    std::string error;                   // why it could not, in the user's words
    bool stopped = false;                // the stop event ended it
};

class DiscVerifier {
public:
    // `progress` is told the sectors compared so far and the total.
    using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

    DiscVerifier(drive::transport::CommandChannel& channel, const platform::Event& stop, Progress progress,
                 VerifySettings settings = {});

    VerifyOutcome Run(const SentDisc& sent);

    // The differences between the disc's table of contents and what was
    // sent, one line each in the user's words; empty when they agree.
    static std::vector<std::string> TocDifferences(const std::vector<std::int32_t>& discStarts,
                                                   std::int32_t discLeadOut, const SentDisc& sent);

    // Sectors read around sectors with sound, to align the drive's reading on.
    struct Anchor {
        std::vector<std::uint8_t> read;  // whole sectors read from `firstLba` on
        std::int32_t firstLba = 0;
        std::vector<std::uint32_t> expected;  // the CRCs of the sectors sent from `expectedLba` on
        std::int32_t expectedLba = 0;
    };
    // The offset that lines every anchor's reading up with what was sent;
    // searched from 0 outward, so the smallest offset that fits wins. A
    // second anchor far from the first keeps audio that repeats itself
    // (a steady tone) from lining up one period off.
    static std::optional<int> AlignOffset(const std::vector<Anchor>& anchors);

private:
    enum class ReadyOutcome { Ready, NoMedium, Failed, TimedOut, Stopped };
    ReadyOutcome WaitUntilReady();
    // The sectors from `lba` on as the disc holds them, read from the drive
    // with `offset` undone; samples outside [0, leadOut) are silence.
    bool ReadAligned(std::int32_t lba, std::int32_t count, int offset, std::vector<std::uint8_t>& out);
    bool ReadRaw(std::int32_t lba, std::int32_t count, std::vector<std::uint8_t>& out);
    bool Readable(std::int32_t lba, int offset) const;
    std::optional<int> FindOffset(const std::vector<std::int32_t>& starts, const WrittenTracks& written);
    // The anchor at the first sectors with sound from sector `from` of the
    // program on; nullopt when none has sound or it cannot be read.
    std::optional<Anchor> AnchorFrom(std::int64_t from, const std::vector<std::int32_t>& starts,
                                     const WrittenTracks& written);

    drive::transport::CommandChannel& channel_;
    const platform::Event& stop_;
    Progress progress_;
    VerifySettings settings_;
    std::int32_t leadOutLba_ = 0;
    std::int32_t failedLba_ = 0;
    std::string readyFailure_;  // the drive's words when it answered neither ready nor busy
    std::string failedSense_;
};

}  // namespace velomar::burn::verify
