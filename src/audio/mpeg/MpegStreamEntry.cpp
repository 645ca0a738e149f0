/*
 * Builds a file's title, artist and album from its ID3 texts, using the file stem when the title
 * is empty.
 */
#include "audio/mpeg/MpegStreamEntry.h"

#include <string>

#include "platform/TextUtil.h"
#include "tags/Id3TrackTexts.h"

namespace velomar::audio::mpeg {

namespace {

std::string FieldText(std::string_view text)
{
    // Every field, the fallback stem included, is cut to the same limit.
    return std::string(platform::CutUtf8(text, platform::kTextFieldLimit));
}

}  // namespace

SourceTexts ReadMpegTexts(const std::filesystem::path& path)
{
    const tags::Id3TrackTexts texts = tags::ReadId3TrackTexts(path);
    return SourceTexts{FieldText(texts.title.empty() ? path.stem().string() : texts.title),
                       FieldText(texts.artist), FieldText(texts.album)};
}

}  // namespace velomar::audio::mpeg
