#pragma once
// The file names extraction gives its WAV files. A track title can hold
// anything a CDDB server sends; the file name must be one name in the disc's
// folder, fit the file system, and never take the place of another track's
// file of the same job.
#include <cstddef>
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
// given in this job gets " (2)", " (3)" ... before ".wav".
class TrackFileNames {
public:
    TrackFileNames(std::string replacement, std::size_t nameLimit);

    // The file name with ".wav" for the track of row `index` (0-based).
    std::string Next(std::string_view title, int index);

private:
    std::string Fitted(std::string_view base, std::string_view suffix) const;

    std::string replacement_;
    std::size_t nameLimit_;
    std::set<std::string> given_;
};

// The longest file name the file system of `folder` takes, in bytes; 255
// when it does not say.
std::size_t FileNameLimit(const std::string& folder);

}  // namespace velomar::import
