#pragma once
// The Tag page's six fields whatever tag the file carries: ID3 for MP3 files,
// Vorbis comments for FLAC, Ogg Vorbis and Opus files.
#include <filesystem>
#include <optional>

#include "tags/Id3TagFields.h"

namespace velomar::tags {

enum class TagKind { Id3, Comments, None };

// By the name's ending, in any case: ".mp3" carries ID3; ".flac", ".ogg",
// ".oga" and ".opus" Vorbis comments; anything else no tag we edit.
TagKind TagKindOf(const std::filesystem::path& file);

Id3TagFields ReadTagFields(const std::filesystem::path& file);

// Only the changed fields are written, as WriteId3TagFields and
// WriteCommentTagFields say; a file of no tag kind is refused as unsupported.
std::optional<TagWriteFailure> WriteTagFields(const std::filesystem::path& file, const Id3TagChanges& changes);

}  // namespace velomar::tags
