/*
 * Reads a FLAC, Ogg Vorbis or Opus file's title, artist and album through ReadCommentTagFields,
 * and cuts each to kId3TextLimit bytes with CutUtf8.
 */
#include "tags/CommentTrackTexts.h"

#include "platform/TextUtil.h"
#include "tags/CommentTagFields.h"

namespace velomar::tags {

namespace {

std::string Cut(const std::string& text)
{
    return std::string(platform::CutUtf8(text, kId3TextLimit));
}

}  // namespace

Id3TrackTexts ReadCommentTrackTexts(const std::filesystem::path& file)
{
    const Id3TagFields fields = ReadCommentTagFields(file);
    return Id3TrackTexts{Cut(fields.title), Cut(fields.artist), Cut(fields.album)};
}

}  // namespace velomar::tags
