#pragma once
// Whether a layout fits the blank disc in the recorder. A total beyond the
// disc's own capacity is refused; one beyond the standard length of its kind
// of disc (74 or 80 minutes) needs the user's yes to over-burn.
//
// A real 80-minute disc reports 359 846 sectors, so any disc reporting more
// than a 74-minute disc's 333 000 sectors is taken for an 80-minute one. A
// capacity of 0 means the drive does not know it: nothing can be refused
// then, and only the standard-length question is asked.
//
// What is judged is what the burn writes from LBA 0 on: every track padded
// to 4 seconds as the writer pads it, back to back, up to the lead-out the
// cue sheet gives. The pause before a track is the end of the track before
// it, not sectors of its own. Judging the audio alone let a layout of short
// tracks pass and then run out of disc while burning.
#include <cstdint>
#include <span>

namespace velomar::burn {

inline constexpr std::int64_t kSectorBytes = 2352;
inline constexpr std::int64_t kStandardSectors74 = 333000;
inline constexpr std::int64_t kStandardSectors80 = 360000;

enum class CapacityVerdict { Refuse, AskOverBurn, Go };

// The bytes the tracks of `trackBytes` (CD audio bytes each, in order) take
// on the disc.
std::int64_t LayoutDiscBytes(std::span<const std::int64_t> trackBytes);

// The standard length in bytes of the disc that reports `discSectors`.
std::int64_t StandardCapacityBytes(std::int64_t discSectors);

CapacityVerdict JudgeCapacity(std::int64_t discBytes, std::int64_t discSectors);

}  // namespace velomar::burn
