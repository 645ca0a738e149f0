/*
 * Produces the P flag and Q channel of each sector for a disc-at-once write from a cue sheet.
 * MakePqEncoder checks the raw sheet with CheckCueSheet; the constructor turns cue points into
 * LBAs, a sorted list of track starts and the table of contents. FrameAt then answers each sector
 * on its own: before the first cue point with a lead-in frame cycling through the TOC points,
 * otherwise with a catalog, ISRC or position frame plus the P flag. All of this state is fixed at
 * construction, so sectors can be asked for in any order.
 */
#include "disc/PqEncoder.h"

#include <algorithm>
#include <cstdlib>

#include "disc/CueSheet.h"
#include "disc/Msf.h"

namespace velomar::disc {
namespace {

// adr values for the first Q byte: position, catalog number and ISRC.
constexpr std::uint8_t kAdrPosition = 1;
constexpr std::uint8_t kAdrCatalog = 2;
constexpr std::uint8_t kAdrIsrc = 3;
// Each table-of-contents point fills this many lead-in sectors in a row.
constexpr std::int32_t kTocPointRepeat = 3;
// Catalog and ISRC frames come once in this many sectors, at these phases.
constexpr std::int32_t kModeFramePeriod = 90;
// Catalog and ISRC phases sit 50 sectors apart within each 90-sector period.
constexpr std::int32_t kCatalogPhase = 0;
constexpr std::int32_t kIsrcPhase = 50;
// P: set for two seconds before each track and at the start of the lead-out,
// then alternating at 2 Hz through the lead-out.
constexpr std::int32_t kPauseMarkSectors = 150;
// Through the lead-out P alternates 19 sectors set and 19 clear, about 2 Hz at 75 sectors a
// second.
constexpr std::int32_t kLeadOutFlashPeriod = 38;

// Remainder in [0, divisor) even for negative values: FloorMod(-150, 90) is 30.
std::int32_t FloorMod(std::int32_t value, std::int32_t divisor)
{
    const std::int32_t rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

using BcdTime = std::array<std::uint8_t, 3>;

// A time as minute, second and frame in BCD; times beyond the clock wrap round it.
BcdTime ToBcdTime(std::int32_t frames)
{
    const Msf time = Msf::FromFrames(FloorMod(frames, kClockFrames));
    return {ToBcd(time.minute), ToBcd(time.second), ToBcd(time.frame)};
}

void PutTime(std::int32_t frames, SubchannelFrame& frame, std::size_t at)
{
    const BcdTime time = ToBcdTime(frames);
    std::copy(time.begin(), time.end(), frame.q.begin() + static_cast<std::ptrdiff_t>(at));
}

std::uint8_t TrackByte(std::uint8_t track)
{
    // The lead-out number 0xAA is sent as it is, other tracks in BCD, so track 12 becomes 0x12.
    return track == kLeadOutTrack ? track : ToBcd(track);
}

// ISRC letters and digits in the 6-bit code of the Q subchannel.
unsigned SixBitCode(char c)
{
    // Digits map to 0-9 and letters from 17 upward, so A is 17 and Z is 42.
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    return static_cast<unsigned>(c - 'A') + 17U;
}

}  // namespace

PqEncoder::PqEncoder(CheckedCueSheet sheet, std::int32_t leadInStartLba)
    : sheet_(std::move(sheet)), leadInStartLba_(leadInStartLba)
{
    // Two passes are needed because an INDEX 0 point refers to the INDEX 1 that follows it, so
    // every INDEX 1 LBA must be known before the points are built.
    std::array<std::int32_t, 100> index1Lbas{};
    for (const CuePoint& cue : sheet_.points) {
        const std::int32_t lba = cue.discFrames - kLbaZeroFrames;
        if (cue.track == kLeadOutTrack) {
            leadOutLba_ = lba;
            // The checker makes times increase, so trackStarts_ holds every INDEX 1 and the
            // lead-out in sorted order for PAt's binary search.
            trackStarts_.push_back(lba);
        } else if (cue.index == 1) {
            index1Lbas[cue.track] = lba;
            trackStarts_.push_back(lba);
        }
    }
    for (const CuePoint& cue : sheet_.points) {
        const std::int32_t lba = cue.discFrames - kLbaZeroFrames;
        points_.push_back(Point{cue, lba, cue.track == kLeadOutTrack ? leadOutLba_ : index1Lbas[cue.track]});
    }
    BuildToc();
}

void PqEncoder::BuildToc()
{
    const Point* firstTrack = nullptr;
    const Point* lastTrack = nullptr;
    for (const Point& point : points_) {
        if (point.cue.index == 1 && point.cue.track != kLeadOutTrack) {
            const BcdTime time = ToBcdTime(point.cue.discFrames);
            toc_.push_back(TocPoint{point.cue.control, ToBcd(point.cue.track), time[0], time[1], time[2]});
            firstTrack = firstTrack != nullptr ? firstTrack : &point;
            lastTrack = &point;
        }
    }
    // The checker puts the lead-out last and requires an INDEX 1 for the first track, so leadOut
    // is the lead-out point and firstTrack is set.
    const Point& leadOut = points_.back();
    const BcdTime leadOutTime = ToBcdTime(leadOut.cue.discFrames);
    // A0 carries the first track number and the disc type code, A1 the last track number, A2 the
    // lead-out's start time.
    toc_.push_back(
        TocPoint{firstTrack->cue.control, 0xA0, ToBcd(sheet_.firstTrack), ToBcd(sheet_.discTypeCode), 0});
    toc_.push_back(TocPoint{lastTrack->cue.control, 0xA1, ToBcd(sheet_.lastTrack), 0, 0});
    toc_.push_back(TocPoint{leadOut.cue.control, 0xA2, leadOutTime[0], leadOutTime[1], leadOutTime[2]});
}

SubchannelFrame PqEncoder::FrameAt(std::int32_t lba) const
{
    // Sectors before the first cue point, LBA -150, belong to the lead-in.
    const Point* point = PointAt(lba);
    if (point == nullptr) {
        return LeadInFrame(lba);
    }
    SubchannelFrame frame;
    // A catalog frame wins when both kinds are due.
    if (CatalogDue(lba)) {
        frame = CatalogFrame(*point, lba);
    } else if (IsrcDue(lba)) {
        frame = IsrcFrame(*point, lba);
    } else {
        frame = PositionFrame(*point, lba);
    }
    frame.p = PAt(*point, lba);
    return frame;
}

SubchannelFrame PqEncoder::LeadInFrame(std::int32_t lba) const
{
    // Counts sectors from leadInStartLba_, clamped at 0; each TOC point fills 3 sectors in turn,
    // so with six TOC points sector 20 shows point 20 / 3 % 6 = 0.
    const std::int32_t running = std::max(0, lba - leadInStartLba_);
    const auto pointCount = static_cast<std::int32_t>(toc_.size());
    const TocPoint& point = toc_[static_cast<std::size_t>(running / kTocPointRepeat % pointCount)];
    SubchannelFrame frame;
    frame.q[0] = static_cast<std::uint8_t>(point.control | kAdrPosition);
    frame.q[1] = 0;
    frame.q[2] = point.point;
    PutTime(running, frame, 3);
    frame.q[6] = 0;
    frame.q[7] = point.pmin;
    frame.q[8] = point.psec;
    frame.q[9] = point.pframe;
    return frame;
}

SubchannelFrame PqEncoder::PositionFrame(const Point& point, std::int32_t lba) const
{
    SubchannelFrame frame;
    frame.q[0] = static_cast<std::uint8_t>(point.cue.control | kAdrPosition);
    frame.q[1] = TrackByte(point.cue.track);
    frame.q[2] = ToBcd(point.cue.index);
    // The relative time counts down through INDEX 0 to zero at INDEX 1 and up after it: INDEX 0 at
    // LBA 1000, INDEX 1 at 1150 and LBA 1100 give 00:00:50.
    PutTime(std::abs(lba - point.index1Lba), frame, 3);
    frame.q[6] = 0;
    PutTime(lba + kLbaZeroFrames, frame, 7);
    return frame;
}

SubchannelFrame PqEncoder::CatalogFrame(const Point& point, std::int32_t lba) const
{
    SubchannelFrame frame;
    frame.q[0] = static_cast<std::uint8_t>(point.cue.control | kAdrCatalog);
    const std::string& digits = *sheet_.catalogNumber;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const auto digit = static_cast<unsigned>(digits[i] - '0');
        // The thirteen digits go two per byte, high nibble first, into bytes 1-7, leaving the low
        // nibble of byte 7 zero.
        frame.q[1 + i / 2] |= static_cast<std::uint8_t>(i % 2 == 0 ? digit << 4 : digit);
    }
    // Byte 9 is the frame part of the absolute time: LBA 10 gives (10 + 150) % 75 = 10.
    frame.q[9] = ToBcd(FloorMod(lba + kLbaZeroFrames, kFramesPerSecond));
    return frame;
}

SubchannelFrame PqEncoder::IsrcFrame(const Point& point, std::int32_t lba) const
{
    SubchannelFrame frame;
    frame.q[0] = static_cast<std::uint8_t>(point.cue.control | kAdrIsrc);
    // IsrcDue returns true only when the sector's track has an ISRC.
    const std::string& isrc = *IsrcAt(lba);
    // Five 6-bit characters and two zero bits fill bytes 1-4.
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        code = code << 6 | SixBitCode(isrc[i]);
    }
    code <<= 2;
    for (std::size_t i = 0; i < 4; ++i) {
        // Byte 1 takes bits 31-24 of code and byte 4 takes bits 7-0.
        frame.q[1 + i] = static_cast<std::uint8_t>(code >> (24 - 8 * i));
    }
    // Year and serial number: seven BCD digits and a zero nibble in bytes 5-8.
    for (std::size_t i = 0; i < 7; ++i) {
        const auto digit = static_cast<unsigned>(isrc[5 + i] - '0');
        frame.q[5 + i / 2] |= static_cast<std::uint8_t>(i % 2 == 0 ? digit << 4 : digit);
    }
    frame.q[9] = ToBcd(FloorMod(lba + kLbaZeroFrames, kFramesPerSecond));
    return frame;
}

bool PqEncoder::PAt(const Point& point, std::int32_t lba) const
{
    if (lba >= leadOutLba_) {
        const std::int32_t intoLeadOut = lba - leadOutLba_;
        // Example: 150 sectors into the lead-out P is still set, at 169 it is clear, at 188 it is
        // set again.
        return intoLeadOut < kPauseMarkSectors ||
               (intoLeadOut - kPauseMarkSectors) % kLeadOutFlashPeriod < kLeadOutFlashPeriod / 2;
    }
    // P is set through INDEX 0 and on the INDEX 1 sector itself.
    if (lba - point.index1Lba <= 0) {
        return true;
    }
    // Otherwise P is set in the last 150 sectors before the next track start or the lead-out: a
    // start at 5000 sets sectors 4850-4999.
    const auto nextStart = std::lower_bound(trackStarts_.begin(), trackStarts_.end(), lba);
    return nextStart != trackStarts_.end() && *nextStart - lba <= kPauseMarkSectors;
}

const PqEncoder::Point* PqEncoder::PointAt(std::int32_t lba) const
{
    // Finds the last point whose LBA is at or before lba, or null before the first point.
    const auto after =
        std::upper_bound(points_.begin(), points_.end(), lba,
                         [](std::int32_t value, const Point& point) { return value < point.lba; });
    return after == points_.begin() ? nullptr : &*(after - 1);
}

bool PqEncoder::StartsEntry(std::int32_t lba) const
{
    const Point* point = PointAt(lba);
    return point != nullptr && point->lba == lba;
}

const std::optional<std::string>& PqEncoder::IsrcAt(std::int32_t lba) const
{
    // The static empty optional gives a reference that outlives the call.
    static const std::optional<std::string> none;
    const Point* point = PointAt(lba);
    if (point == nullptr || point->cue.track == kLeadOutTrack) {
        return none;
    }
    return sheet_.isrcs[point->cue.track];
}

// A mode-2 or mode-3 frame due on a sector that starts a cue entry is put
// off to the next sector, so the new position shows at once.
bool PqEncoder::CatalogDue(std::int32_t lba) const
{
    if (!sheet_.catalogNumber || StartsEntry(lba)) {
        return false;
    }
    // Walks back over sectors that start entries: if 900 is a phase sector and starts an entry,
    // 901 takes the deferred frame, and a run of consecutive entry starts pushes it further on.
    for (std::int32_t sector = lba;; --sector) {
        if (FloorMod(sector, kModeFramePeriod) == kCatalogPhase) {
            return true;
        }
        if (!StartsEntry(sector - 1)) {
            return false;
        }
    }
}

bool PqEncoder::IsrcDue(std::int32_t lba) const
{
    if (!IsrcAt(lba) || StartsEntry(lba)) {
        return false;
    }
    for (std::int32_t sector = lba;; --sector) {
        if (FloorMod(sector, kModeFramePeriod) == kIsrcPhase) {
            return true;
        }
        // The deferral also stops where the preceding sector has no ISRC.
        if (!StartsEntry(sector - 1) || !IsrcAt(sector - 1)) {
            return false;
        }
    }
}

// The cue bytes are checked first, so a PqEncoder is built only from a CheckedCueSheet; otherwise
// the diagnostic explains why.
PqEncoderSetup MakePqEncoder(std::span<const std::uint8_t> cueSheet, std::uint8_t discType,
                             std::int32_t leadInStartLba)
{
    CueSheetCheck check = CheckCueSheet(cueSheet, discType);
    if (!check.sheet) {
        return {std::nullopt, std::move(check.diagnostic)};
    }
    return {PqEncoder(std::move(*check.sheet), leadInStartLba), {}};
}

}  // namespace velomar::disc
