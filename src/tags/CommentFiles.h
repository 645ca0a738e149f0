#pragma once
// Opening a FLAC, Ogg Vorbis or Opus file through TagLib, by the name's
// ending, with its Vorbis comment block.
#include <taglib/tfile.h>
#include <taglib/xiphcomment.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace velomar::tags {

struct CommentFile {
    std::unique_ptr<TagLib::File> file;
    // The file's comment block, owned by `file`; for FLAC, made when the file
    // has none and `create` was asked for.
    TagLib::Ogg::XiphComment* comment = nullptr;
};

// nullopt for another kind of name, or a file TagLib cannot read as its kind.
std::optional<CommentFile> OpenCommentFile(const std::filesystem::path& file, bool create = false);

// Opens `file` as the kind the ending of `named` says: a copy of a file
// being changed has a name of its own.
std::optional<CommentFile> OpenCommentFileAs(const std::filesystem::path& file, const std::filesystem::path& named,
                                             bool create);

// True for the names OpenCommentFile takes.
bool HasCommentTags(const std::filesystem::path& file);

}  // namespace velomar::tags
