#pragma once
// The three tag texts a layout row shows for a FLAC, Ogg Vorbis or Opus file:
// the Vorbis comments TITLE, ARTIST and ALBUM.
#include <filesystem>

#include "tags/Id3TrackTexts.h"

namespace velomar::tags {

// Each text in UTF-8, at most kId3TextLimit bytes; a file without comments,
// or one that cannot be read, gives empty texts. The kind is chosen by the
// name's ending (".flac", ".ogg", ".oga", ".opus").
Id3TrackTexts ReadCommentTrackTexts(const std::filesystem::path& file);

}  // namespace velomar::tags
