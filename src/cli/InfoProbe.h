#pragma once
// What velomar-cli info reports on: a file probed as the add worker probes it
// when the user adds it, and the entries of a playlist in their order.
#include "layout/LayoutTrack.h"
#include "layout/playlist/LayoutFileReader.h"
#include "layout/playlist/PlaylistEntry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velomar::cli {

struct ProbedEntry {
    std::filesystem::path path;
    // Nothing when the file cannot be added; `error` then says why, in the
    // program's words.
    std::unique_ptr<layout::LayoutTrack> track;
    std::string error;
};

struct ProbeChoice {
    // Measure MP3 files to the sector, as the layout does when a row is checked.
    bool exact = false;
    // The setting "MP3DecoderWatchDog".
    std::uint32_t watchDog = 0;
};

// A file, or a playlist's entry (a CUE sheet's track with its stretch).
ProbedEntry ProbeEntry(const layout::add::AddRequest& request, const ProbeChoice& choice);

// True for the names the layout opens as layout files (".m3u", ".pls",
// ".cue").
bool IsPlaylist(const std::filesystem::path& path);

// The files a playlist names, in its order, or why it cannot be read.
layout::playlist::LayoutFileRead ReadPlaylist(const std::filesystem::path& playlist);

}  // namespace velomar::cli
