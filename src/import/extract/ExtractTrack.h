#pragma once
// What extraction works on and what it hands back: the tracks the import
// dialog ticked, and one notice per finished WAV file for the main window.
#include <cstdint>
#include <filesystem>
#include <string>

namespace velomar::import {

// One track to read into a WAV or FLAC file: the sectors from `startSector` up to,
// not including, `endSector`.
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
