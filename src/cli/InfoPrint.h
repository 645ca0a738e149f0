#pragma once
// How velomar-cli info prints what it found: as text for people, or one JSON
// object a line for scripts.
#include "cli/InfoProbe.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace velomar::cli {

// Where an entry stands: in a playlist at a position counted from 1, or, with
// no playlist, named on the command line itself.
struct EntryPlace {
    const std::filesystem::path* playlist = nullptr;
    std::size_t position = 0;
};

class InfoPrinter {
public:
    virtual ~InfoPrinter() = default;
    // Comes before the playlist's entries.
    virtual void Playlist(const std::filesystem::path& playlist, std::size_t entries) = 0;
    virtual void Unreadable(const std::filesystem::path& playlist, const std::string& error) = 0;
    virtual void Entry(const ProbedEntry& entry, const EntryPlace& place) = 0;
};

std::unique_ptr<InfoPrinter> MakeInfoPrinter(bool json);

}  // namespace velomar::cli
