#pragma once
// rip.log: a plain-text record of one rip that a user keeps with the files.
// It is written in English whatever the program's language, so that anyone
// it is shown to can read it:
//   the head the import session gives (program, drive, disc and its ids),
//   the read offset and the reading mode,
//   per track the file, the CRC-32 of its audio, the AccurateRip checksums
//   and verdict, and the suspicious positions with their disc times,
//   and a last line saying whether every track was read accurately.
#include <string>

#include "import/extract/ExtractTrack.h"

namespace velomar::import {

std::string RipLogText(const ExtractReading& reading, const RipResult& result);

// The verdict of a track in the language table's words (`english`: the
// built-in English ones, for the log).
std::string VerdictText(const ExtractedTrack& track, bool english = false);

// The suspicious positions of a track, or "" when it has none.
std::string SuspiciousText(const ExtractedTrack& track, bool english = false);

// The verdict followed by the suspicious positions, as a list shows a track.
std::string TrackVerdictText(const ExtractedTrack& track);

// How the disc is read: the read offset and the reading mode, a line each.
std::string ReadingText(const ExtractReading& reading, bool english = false);

}  // namespace velomar::import
