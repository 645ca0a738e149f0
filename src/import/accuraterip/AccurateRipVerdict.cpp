/*
 * Judges ripped tracks against parsed database records and finds other pressings' offsets from
 * sector checksums. Every lookup keeps only records whose ident equals the disc's and reaches the
 * track's entry by its number from 1 through EntryOf. Judge first checks whether any such entry
 * exists, then tries the plain checksums and after them each shifted set in turn. PressingOffsets
 * tries every shift of up to five sectors and reports those whose sector checksum the database
 * keeps for the track.
 */
#include "import/accuraterip/AccurateRipVerdict.h"

#include <algorithm>

namespace velomar::import::accuraterip {
namespace {

constexpr std::size_t kSampleBytes = 4;
constexpr int kSamplesPerSector = 588;
// The sectors kept around sector 450 either way: offsets up to five sectors.
constexpr int kAroundSectors = 5;

// A record with fewer tracks than the number asked for has no entry for it, and the callers then
// skip that record.
const TrackEntry* EntryOf(const PressingRecord& record, int trackNumber)
{
    if (trackNumber < 1 || static_cast<std::size_t>(trackNumber) > record.tracks.size()) {
        return nullptr;
    }
    return &record.tracks[static_cast<std::size_t>(trackNumber - 1)];
}

// The matching entry's confidence and checksum version, or nothing.
std::optional<std::pair<int, int>> Match(const std::vector<PressingRecord>& records, const DiscIdent& disc,
                                         int trackNumber, const TrackChecksums& checksums)
{
    std::optional<std::pair<int, int>> best;
    for (const PressingRecord& record : records) {
        const TrackEntry* entry = record.ident == disc ? EntryOf(record, trackNumber) : nullptr;
        if (entry == nullptr) {
            continue;
        }
        // v2 is compared first, so an entry equal to both checksums reports version 2.
        const int version = entry->checksum == checksums.v2 ? 2 : entry->checksum == checksums.v1 ? 1 : 0;
        // Across records the highest confidence wins; because the comparison is strict, the first
        // record wins a tie.
        if (version != 0 && (!best || entry->confidence > best->first)) {
            best = std::pair(entry->confidence, version);
        }
    }
    return best;
}

}  // namespace

TrackVerdict Judge(const DiscIdent& disc, const std::vector<PressingRecord>& records, const RippedTrack& track)
{
    TrackVerdict verdict;
    // The verdict stays NotInDatabase only when no record of this disc has an entry for the track.
    verdict.verdict = Verdict::NotInDatabase;
    for (const PressingRecord& record : records) {
        const TrackEntry* entry = record.ident == disc ? EntryOf(record, track.number) : nullptr;
        if (entry != nullptr) {
            verdict.verdict = Verdict::NotAccurate;
            // Until a match is found, confidence holds the highest confidence of any entry for the
            // track, which Disagrees reads when nothing matches.
            verdict.confidence = std::max(verdict.confidence, entry->confidence);
        }
    }
    if (verdict.verdict == Verdict::NotInDatabase) {
        return verdict;
    }
    if (const auto match = Match(records, disc, track.number, track.checksums)) {
        return TrackVerdict{Verdict::Accurate, match->first, match->second, std::nullopt};
    }
    // The shifted sets are tried in their given order, and the first one that matches decides,
    // even when a later one would match with a higher confidence.
    for (const auto& [offset, checksums] : track.shifted) {
        if (const auto match = Match(records, disc, track.number, checksums)) {
            return TrackVerdict{Verdict::Accurate, match->first, match->second, offset};
        }
    }
    return verdict;
}

std::vector<int> PressingOffsets(const DiscIdent& disc, const std::vector<PressingRecord>& records, int trackNumber,
                                 std::span<const std::uint8_t> around)
{
    std::vector<std::uint32_t> wanted;
    for (const PressingRecord& record : records) {
        const TrackEntry* entry = record.ident == disc ? EntryOf(record, trackNumber) : nullptr;
        // Entries whose sector checksum is 0 are left out of the search.
        if (entry != nullptr && entry->sectorChecksum != 0) {
            wanted.push_back(entry->sectorChecksum);
        }
    }
    std::vector<int> offsets;
    const std::size_t sectorBytes = std::size_t{kSamplesPerSector} * kSampleBytes;
    // around must hold 11 sectors (five either side of sector 450, plus that sector), 11 * 2352 =
    // 25872 bytes; with less, no offset is reported.
    if (wanted.empty() || around.size() < (2 * kAroundSectors + 1) * sectorBytes) {
        return offsets;
    }
    const int reach = kAroundSectors * kSamplesPerSector;
    for (int offset = -reach; offset <= reach; ++offset) {
        if (offset == 0) {
            continue;
        }
        // Shift 0 starts reach (2940) samples into around, so a shift o starts (2940 + o) * 4
        // bytes in. At o = -2940 it reads the first sector, and at o = +2940 it reads bytes 23520
        // to 25872, the last sector. Shift 0 is skipped, so only shifted alignments are reported.
        const auto at = static_cast<std::size_t>(reach + offset) * kSampleBytes;
        const std::uint32_t checksum = SectorChecksum(around.subspan(at, sectorBytes));
        // Each offset is added once, however many records keep the matching checksum.
        if (std::find(wanted.begin(), wanted.end(), checksum) != wanted.end()) {
            offsets.push_back(offset);
        }
    }
    return offsets;
}

}  // namespace velomar::import::accuraterip
