#pragma once
// What extraction works on and what it hands back: the tracks the import
// dialog ticked, and one notice per finished file for the main window.
#include <cstdint>
#include <filesystem>
#include <string>
#include <optional>
#include <vector>

#include "import/accuraterip/AccurateRipDisc.h"
#include "import/accuraterip/AccurateRipLookup.h"
#include "import/accuraterip/AccurateRipVerdict.h"

namespace velomar::import {

// One track to read into a WAV or FLAC file: the sectors from `startSector`
// up to, not including, `endSector`.
struct ExtractTrack {
    int index = 0;  // row of the import list, 0-based
    std::int32_t startSector = 0;
    std::int32_t endSector = 0;
    std::string name;    // the title column
    std::string artist;  // disc artist, possibly empty
    std::string album;   // disc title, possibly empty
    // What a FLAC file keeps besides: the disc's track count, and the CDDB
    // entry's year and genre (possibly empty).
    int trackTotal = 0;
    std::string year;
    std::string genre;

    std::int64_t Sectors() const { return std::int64_t{endSector} - startSector; }
};

// A finished file, posted to the main window with WM_EXTRACTED_FILE; the
// main window queues it for adding to the CD layout.
struct ExtractedFileNotice {
    std::filesystem::path path;
    std::string artist;
    std::string album;
};

}  // namespace velomar::import

namespace velomar::import {

// How the disc is read.
struct ExtractReading {
    // The drive's read offset in samples (AccurateRip's sign), undone.
    int offsetSamples = 0;
    // Every range read until two reads agree (DiscReader.h).
    bool secure = false;
    int maxReads = 16;
    // Where the disc's audio ends (the lead-out, or where the session gap
    // before a data track begins); 0: the end of the last track given.
    std::int32_t audioEnd = 0;
    // The rows of the disc's first and last audio track, whose checksums
    // leave out the disc's ends.
    int firstAudioIndex = 0;
    int lastAudioIndex = -1;
    // The database check after the rip: the disc as the database knows it
    // and the way to ask it; either missing: no check.
    std::optional<accuraterip::DiscIdent> ident;
    accuraterip::DatabaseFetch fetch;
    // The first lines of rip.log (program, drive, disc); empty: no log.
    std::string logHead;
};

// What reading one track found, kept for the verdicts and the log.
struct ExtractedTrack {
    int index = 0;
    std::filesystem::path path;
    std::int64_t sectors = 0;
    std::uint32_t crc = 0;  // CRC-32 of the audio bytes as written
    // Sectors no two reads agreed on, as LBAs.
    std::vector<std::int32_t> suspicious;
    accuraterip::TrackChecksums checksums;
    accuraterip::TrackVerdict verdict;
    // The track's sectors 445 to 455, where other pressings' offsets are found.
    std::vector<std::uint8_t> aroundSector450;

    // Read with doubt left, or contradicted by the database.
    bool Inaccurate() const { return !suspicious.empty() || verdict.Disagrees(); }
};

// What the whole extraction found.
struct RipResult {
    std::vector<ExtractedTrack> tracks;
    // Why the database could not be asked; empty when it answered or was not asked.
    std::string databaseProblem;
    std::filesystem::path log;  // empty: none written
    // The drive reported C2 error pointers and the reads asked for them.
    bool errorPointers = false;

    // Every track read without doubt and not contradicted by the database.
    bool Accurate() const;
};

}  // namespace velomar::import
