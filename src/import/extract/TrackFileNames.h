#pragma once
// The file names extraction gives its WAV or FLAC files. A track title can hold
// anything a CDDB server sends; the file name must be one name in the disc's
// folder, fit the file system, and never take the place of another track's
// file of the same job.
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace velomar::import {

// The title with every character a file name must not hold replaced by
// `replacement` (the setting replaceStr1): asterisk, colon, question mark,
// double quote, vertical bar, slash, backslash, less-than and greater-than
// sign, and the control characters. The replacement text is cleaned of the
// same characters first, so that no setting can make a name reach into
// another folder.
std::string ReplaceUnsafeCharacters(std::string_view title, std::string_view replacement);

// Names the files of one job. Each name is the cleaned title, or "Track %02d"
// with the row number when that is empty; it is cut at a character boundary
// so that the name with ".wav" fits `nameLimit` bytes, and a name already
// given in this job, or taken by a file in `folder`, gets " (2)", " (3)" ...
// before ".wav". Discs share a folder when their keys are equal (every disc
// of one track at 00:02:00 has the same key), so a file of an earlier
// extraction, which may be a track of the layout, is never replaced.
class TrackFileNames {
public:
    // `extension`: ".wav", or ".flac" for rips kept as FLAC.
    TrackFileNames(std::string replacement, std::size_t nameLimit, std::filesystem::path folder = {},
                   std::string extension = ".wav");

    // The file name with its extension for the track of row `index` (0-based).
    std::string Next(std::string_view title, int index);

private:
    std::string Fitted(std::string_view base, std::string_view suffix) const;
    bool Taken(const std::string& name) const;

    std::string replacement_;
    std::size_t nameLimit_;
    std::filesystem::path folder_;
    std::string extension_;
    std::set<std::string> given_;
};

// The longest file name the file system of `folder` takes, in bytes; 255
// when it does not say.
std::size_t FileNameLimit(const std::string& folder);

}  // namespace velomar::import
