#pragma once
// What the database says of each ripped track: accurately ripped (with the
// confidence of the entry that matched), not accurate (no entry matched the
// checksums), or not in the database.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/accuraterip/AccurateRipChecksum.h"
#include "import/accuraterip/AccurateRipReply.h"

namespace velomar::import::accuraterip {

enum class Verdict { NotChecked, NotInDatabase, NotAccurate, Accurate };

struct TrackVerdict {
    Verdict verdict = Verdict::NotChecked;
    // Accurate: the confidence of the matching entry; not accurate: the
    // highest confidence others' entries for the track have.
    int confidence = 0;
    int version = 0;  // the checksum that matched: 1 or 2
    // Matched at another pressing's offset: that offset in samples
    // relative to this disc's.
    std::optional<int> pressingOffset;

    // A rip the database contradicts: entries from others exist, none matched.
    bool Disagrees() const { return verdict == Verdict::NotAccurate && confidence > 0; }
};

// A ripped track: its number among the disc's audio tracks (from 1) and
// its checksums.
struct RippedTrack {
    int number = 0;
    TrackChecksums checksums;
    // Its checksums at other pressings' offsets, searched when the plain
    // ones match nothing: offset in samples and checksums.
    std::vector<std::pair<int, TrackChecksums>> shifted;
};

// Only records of this disc (the same ident) count; none: not in the database.
TrackVerdict Judge(const DiscIdent& disc, const std::vector<PressingRecord>& records, const RippedTrack& track);

// The offsets that line up the track's sector 450 as read, `around` (the
// sectors 445 to 455 of the track, shifted by up to five sectors either way
// around sector 450) with a sector checksum the database keeps for it, other
// than 0: the offsets of other pressings.
std::vector<int> PressingOffsets(const DiscIdent& disc, const std::vector<PressingRecord>& records, int trackNumber,
                                 std::span<const std::uint8_t> around);

}  // namespace velomar::import::accuraterip
