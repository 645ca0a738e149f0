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

// Lays the tracks out on the disc given each file's length in whole sectors.
// A file, or all of them together, longer than a CD can be is refused before
// any address is worked out, so none can overflow.
DiscLoad LayOutCue(const CueSheetText& sheet, const std::vector<std::filesystem::path>& files,
                   const std::vector<std::uint64_t>& fileSectors);

// Reads the CUE file, finds its BIN files beside it and its CD-Text file.
// A BIN file that is not a whole number of sectors does not fit the sheet
// (it was cut or is no CD audio) and is refused.
DiscLoad LoadCueImage(const std::filesystem::path& cueFile, MediumKind kind);

}  // namespace velomar::drive::emulated
