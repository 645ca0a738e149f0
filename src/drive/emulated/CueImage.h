#pragma once
// Turns a CUE file and its BIN files into a recorded disc for reading.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "drive/emulated/CueText.h"
#include "drive/emulated/Disc.h"

namespace velomar::drive::emulated {

struct DiscLoad {
    std::optional<Disc> disc;
    std::string error;
};

// Lays the tracks out on the disc given each file's length in sectors (a
// partial last sector counts as a whole one, read as silence past the end).
DiscLoad LayOutCue(const CueSheetText& sheet, const std::vector<std::filesystem::path>& files,
                   const std::vector<std::uint64_t>& fileSectors);

// Reads the CUE file, finds its BIN files beside it and its CD-Text file.
DiscLoad LoadCueImage(const std::filesystem::path& cueFile, MediumKind kind);

}  // namespace velomar::drive::emulated
