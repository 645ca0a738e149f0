/*
 * Opens a file through TagLib as FLAC, Ogg Vorbis or Opus, chosen by the lowercased extension of a
 * name that may differ from the file read. Files are opened without reading audio properties. The
 * returned CommentFile owns the TagLib file, and its comment points into that file, so the comment
 * must not be used after the file is gone.
 */
#include "tags/CommentFiles.h"

#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>

#include <string>

#include "platform/TextUtil.h"

namespace velomar::tags {

namespace {

enum class CommentKind { Flac, Vorbis, Opus, None };

CommentKind KindOf(const std::filesystem::path& file)
{
    // Case is ignored, so ".FLAC" counts as FLAC.
    const std::string extension = platform::ToLowerAscii(file.extension().string());
    if (extension == ".flac") {
        return CommentKind::Flac;
    }
    if (extension == ".ogg" || extension == ".oga") {
        return CommentKind::Vorbis;
    }
    if (extension == ".opus") {
        return CommentKind::Opus;
    }
    return CommentKind::None;
}

std::optional<CommentFile> Opened(CommentKind kind, const char* source, bool create)
{
    CommentFile opened;
    switch (kind) {
        case CommentKind::Flac: {
            // Only FLAC passes `create` on, through xiphComment, so only FLAC can gain a missing
            // comment block.
            auto flac = std::make_unique<TagLib::FLAC::File>(source, TagLib::ID3v2::FrameFactory::instance(), false);
            if (flac->isValid()) {
                opened.comment = flac->xiphComment(create);
            }
            // The file is stored even when invalid, so one check after the switch rejects all
            // three kinds.
            opened.file = std::move(flac);
            break;
        }
        case CommentKind::Vorbis: {
            auto vorbis = std::make_unique<TagLib::Ogg::Vorbis::File>(source, false);
            opened.comment = vorbis->isValid() ? vorbis->tag() : nullptr;
            opened.file = std::move(vorbis);
            break;
        }
        case CommentKind::Opus: {
            auto opus = std::make_unique<TagLib::Ogg::Opus::File>(source, false);
            opened.comment = opus->isValid() ? opus->tag() : nullptr;
            opened.file = std::move(opus);
            break;
        }
        case CommentKind::None:
            return std::nullopt;
    }
    // An unreadable file gives nullopt, and its TagLib file is freed with `opened`.
    if (!opened.file->isValid()) {
        return std::nullopt;
    }
    return opened;
}

}  // namespace

bool HasCommentTags(const std::filesystem::path& file)
{
    return KindOf(file) != CommentKind::None;
}

std::optional<CommentFile> OpenCommentFile(const std::filesystem::path& file, bool create)
{
    return OpenCommentFileAs(file, file, create);
}

std::optional<CommentFile> OpenCommentFileAs(const std::filesystem::path& file, const std::filesystem::path& named,
                                             bool create)
{
    // The kind comes from `named` while the bytes come from `file`, so a copy with a name of its
    // own is still read as the original's kind.
    return Opened(KindOf(named), file.c_str(), create);
}

}  // namespace velomar::tags
