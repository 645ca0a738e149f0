#pragma once
// Computes the P and Q subchannel of any sector of a disc-at-once disc from
// its checked cue sheet: the table of contents cycling through the lead-in,
// track, index and times in the program area, the catalog number and ISRCs
// every 90 sectors, the lead-out, and P marking pauses and the lead-out.
// Every sector is computed from its LBA alone, so sectors can be encoded in
// any order and again after a retried WRITE.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "disc/CueSheetCheck.h"
#include "disc/SubchannelFrame.h"

namespace velomar::disc {

// One point of the lead-in's table of contents.
struct TocPoint {
    std::uint8_t control = 0;
    std::uint8_t point = 0;  // track number, or 0xA0, 0xA1, 0xA2
    std::uint8_t pmin = 0;   // as written: BCD
    std::uint8_t psec = 0;
    std::uint8_t pframe = 0;
};

class PqEncoder {
public:
    // `sheet` as CheckCueSheet accepted it; `leadInStartLba` is the first
    // sector of the lead-in, as the disc gives it.
    PqEncoder(CheckedCueSheet sheet, std::int32_t leadInStartLba);

    SubchannelFrame FrameAt(std::int32_t lba) const;

    const std::vector<TocPoint>& Toc() const { return toc_; }
    std::int32_t LeadOutLba() const { return leadOutLba_; }

private:
    struct Point {
        CuePoint cue;
        std::int32_t lba = 0;
        std::int32_t index1Lba = 0;  // of the point's track; the lead-out's own LBA
    };

    void BuildToc();
    SubchannelFrame LeadInFrame(std::int32_t lba) const;
    SubchannelFrame PositionFrame(const Point& point, std::int32_t lba) const;
    SubchannelFrame CatalogFrame(const Point& point, std::int32_t lba) const;
    SubchannelFrame IsrcFrame(const Point& point, std::int32_t lba) const;
    bool PAt(const Point& point, std::int32_t lba) const;

    const Point* PointAt(std::int32_t lba) const;
    bool StartsEntry(std::int32_t lba) const;
    const std::optional<std::string>& IsrcAt(std::int32_t lba) const;
    bool CatalogDue(std::int32_t lba) const;
    bool IsrcDue(std::int32_t lba) const;

    CheckedCueSheet sheet_;
    std::int32_t leadInStartLba_ = 0;
    std::int32_t leadOutLba_ = 0;
    std::vector<Point> points_;
    std::vector<std::int32_t> trackStarts_;  // INDEX 1 of every track and the lead-out
    std::vector<TocPoint> toc_;
};

// The encoder for a cue sheet as the raw-mode writer builds it, or the
// checker's diagnostic when the sheet is refused.
struct PqEncoderSetup {
    std::optional<PqEncoder> encoder;
    std::string diagnostic;
};
PqEncoderSetup MakePqEncoder(std::span<const std::uint8_t> cueSheet, std::uint8_t discType,
                             std::int32_t leadInStartLba);

}  // namespace velomar::disc
