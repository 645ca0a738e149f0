#pragma once
// The three tag texts a layout row shows for an MP3 file: title (TIT2), lead
// artist (TPE1) and album (TALB).
#include <cstddef>
#include <filesystem>
#include <string>

namespace velomar::tags {

struct Id3TrackTexts {
    std::string title;
    std::string artist;
    std::string album;
};

// Each text from the file's ID3v2 frame when it has a non-empty one, else
// from its ID3v1 tag, in UTF-8 and at most kId3TextLimit bytes. A file
// without tags, or one that cannot be read, gives empty texts.
Id3TrackTexts ReadId3TrackTexts(const std::filesystem::path& file);

// The tag texts are read through a buffer of this many bytes.
inline constexpr std::size_t kId3TextLimit = 1023;

}  // namespace velomar::tags
