#pragma once
// The Tag page's six fields for a FLAC, Ogg Vorbis or Opus file, kept in its
// Vorbis comments: TITLE, ARTIST, ALBUM, DATE, COMMENT (DESCRIPTION where a
// file has no COMMENT) and GENRE, each its first value.
#include <filesystem>
#include <optional>

#include "tags/Id3TagFields.h"

namespace velomar::tags {

// Whole texts (nothing is cut); empty for a file without comments or one that
// cannot be read.
Id3TagFields ReadCommentTagFields(const std::filesystem::path& file);

// Writes the changed fields only: an empty value removes every value of the
// field, another replaces them with it; every other comment, the vendor text,
// pictures and the audio stay as they were. A FLAC file without a comment
// block gets one. The new file is made in memory and replaces the old one in
// one rename, keeping owner and mode; on failure the file is untouched.
std::optional<TagWriteFailure> WriteCommentTagFields(const std::filesystem::path& file,
                                                     const Id3TagChanges& changes);

}  // namespace velomar::tags
