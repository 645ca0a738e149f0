#pragma once
// The CUE file of a finished image.
#include <cstdint>
#include <string>
#include <vector>

#include "drive/emulated/CdTextPacks.h"

namespace velomar::drive::emulated {

struct ImageIndex {
    std::uint8_t number = 0;
    std::int32_t lba = 0;  // from LBA 0, the first sector of the BIN file
};

struct ImageTrack {
    std::uint8_t number = 0;
    std::uint8_t control = 0;
    std::vector<ImageIndex> indexes;
    std::string isrc;
};

struct ImageDescription {
    std::string binName;
    std::string cdTextName;  // empty without CD-Text
    std::string catalog;
    std::vector<ImageTrack> tracks;
    CdTextTitles titles;
};

// Indexes before LBA 0 (the pre-gap of track 1) are not in the BIN and are
// left out; the pre-gap of the first track is implied.
std::string CueFileText(const ImageDescription& image);

}  // namespace velomar::drive::emulated
