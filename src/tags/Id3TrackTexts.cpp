/*
 * Reads an MP3's title, artist and album for a layout row: each comes from the ID3v2 frame when
 * that frame is non-empty, else from the ID3v1 tag, in UTF-8 and cut to kId3TextLimit bytes.
 * ReadTexts does the reading, and ReadId3TrackTexts turns any exception into empty texts.
 */
#include "tags/Id3TrackTexts.h"

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <string_view>

#include "platform/TextUtil.h"

namespace velomar::tags {

namespace {

std::string ToUtf8(const TagLib::String& text)
{
    return std::string(platform::CutUtf8(text.to8Bit(true), kId3TextLimit));
}

std::string FrameText(const TagLib::ID3v2::Tag* tag, std::string_view frameId)
{
    if (tag == nullptr) {
        return {};
    }
    // Only the first four bytes of frameId form the key, so the ids passed in must be four
    // characters long.
    const auto& frames = tag->frameListMap()[TagLib::ByteVector(frameId.data(), 4)];
    return frames.isEmpty() ? std::string() : ToUtf8(frames.front()->toString());
}

std::string FirstNonEmpty(std::string preferred, const TagLib::String& fallback)
{
    // The fallback is cut here; the preferred text was already cut when FrameText read it.
    return preferred.empty() ? ToUtf8(fallback) : preferred;
}

Id3TrackTexts ReadTexts(const std::filesystem::path& file)
{
    TagLib::MPEG::File mpeg(file.c_str(), false);
    if (!mpeg.isValid()) {
        return {};
    }
    const TagLib::ID3v2::Tag* v2 = mpeg.hasID3v2Tag() ? mpeg.ID3v2Tag() : nullptr;
    const TagLib::ID3v1::Tag* v1 = mpeg.hasID3v1Tag() ? mpeg.ID3v1Tag() : nullptr;
    Id3TrackTexts texts{FrameText(v2, "TIT2"), FrameText(v2, "TPE1"), FrameText(v2, "TALB")};
    if (v1 != nullptr) {
        texts.title = FirstNonEmpty(std::move(texts.title), v1->title());
        texts.artist = FirstNonEmpty(std::move(texts.artist), v1->artist());
        texts.album = FirstNonEmpty(std::move(texts.album), v1->album());
    }
    return texts;
}

}  // namespace

Id3TrackTexts ReadId3TrackTexts(const std::filesystem::path& file)
{
    // A damaged tag must not stop a file from being added: it reads as empty.
    try {
        return ReadTexts(file);
    } catch (...) {
        return {};
    }
}

}  // namespace velomar::tags
