/*
 * Routes the Tag page's reading and writing to the tag code that fits the file. TagKindOf decides
 * by first asking HasCommentTags and only then checking for a ".mp3" ending, and ReadTagFields and
 * WriteTagFields each switch on its answer.
 */
#include "tags/TagFields.h"

#include "platform/TextUtil.h"
#include "tags/CommentFiles.h"
#include "tags/CommentTagFields.h"

namespace velomar::tags {

TagKind TagKindOf(const std::filesystem::path& file)
{
    if (HasCommentTags(file)) {
        return TagKind::Comments;
    }
    // The ending is lowered first, so "SONG.MP3" counts as ID3 just as "song.mp3" does.
    return platform::ToLowerAscii(file.extension().string()) == ".mp3" ? TagKind::Id3 : TagKind::None;
}

Id3TagFields ReadTagFields(const std::filesystem::path& file)
{
    switch (TagKindOf(file)) {
        case TagKind::Id3:
            return ReadId3TagFields(file);
        case TagKind::Comments:
            return ReadCommentTagFields(file);
        // A file of no tag kind reads as default-built fields.
        case TagKind::None:
            break;
    }
    return {};
}

std::optional<TagWriteFailure> WriteTagFields(const std::filesystem::path& file, const Id3TagChanges& changes)
{
    switch (TagKindOf(file)) {
        case TagKind::Id3:
            return WriteId3TagFields(file, changes);
        case TagKind::Comments:
            return WriteCommentTagFields(file, changes);
        case TagKind::None:
            break;
    }
    // Writing to a file of no tag kind is refused with NotMpeg, naming the file.
    return TagWriteFailure{TagWriteProblem::NotMpeg, file};
}

}  // namespace velomar::tags
