#pragma once
// The text of a CUE file as the image recorder reads it: BINARY files of
// audio tracks with their indexes, gaps, flags and CD-Text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velomar::drive::emulated {

struct CueIndex {
    int number = 0;
    std::int32_t frames = 0;  // position in the track's file
};

struct CueTrack {
    int number = 0;
    std::size_t file = 0;      // index into CueSheetText::files
    std::uint8_t control = 0;  // FLAGS: 4CH 8, DCP 2, PRE 1
    std::int32_t pregap = 0;   // PREGAP: silence not in the file
    std::int32_t postgap = 0;
    std::vector<CueIndex> indexes;
    std::string title;
    std::string performer;
    std::string isrc;
};

struct CueSheetText {
    std::vector<std::string> files;
    std::vector<CueTrack> tracks;
    std::string title;
    std::string performer;
    std::string catalog;
    std::string cdTextFile;
};

struct CueParse {
    std::optional<CueSheetText> sheet;
    std::string error;  // why the text was refused, naming the line
};

CueParse ParseCueText(std::string_view text);

}  // namespace velomar::drive::emulated
