/*
 * Decides which sound files the folder search takes. IsSearchedSource accepts every supported
 * format except WAV. MatchesSearch looks for the lower-cased query text in the lower-cased path or
 * tags, and reads the tags only through the callback and only for the fields it needs.
 */
#include "layout/search/FolderSearchMatch.h"

#include <algorithm>

#include "audio/SourceFormats.h"

namespace velomar::layout::search {

namespace {

bool Contains(std::string_view haystack, std::string_view lowerNeedle)
{
    // Both sides are lower-cased by ASCII only, so non-ASCII letters match only in the same case.
    return LowerCased(haystack).find(lowerNeedle) != std::string::npos;
}

}  // namespace

std::string LowerCased(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

bool IsSearchedSource(const std::filesystem::path& file)
{
    const audio::SourceFormat format = audio::SourceFormatOf(file);
    return format != audio::SourceFormat::Wav && format != audio::SourceFormat::Unsupported;
}

bool MatchesSearch(const SearchQuery& query, const std::filesystem::path& file,
                   const std::function<add::TrackTags()>& readTags)
{
    // An empty text matches before the field is looked at, so it matches every file even with no
    // field selected.
    if (query.text.empty()) {
        return true;
    }
    const auto text = LowerCased(query.text);
    switch (query.field) {
        case SearchField::All: {
            // The whole path is searched, so a folder name that contains the text matches every
            // file below it, and the tags are then not read.
            if (Contains(file.string(), text)) {
                return true;
            }
            const auto tags = readTags();
            return Contains(tags.title, text) || Contains(tags.artist, text) || Contains(tags.album, text);
        }
        case SearchField::Title:
            return Contains(readTags().title, text);
        case SearchField::Artist:
            return Contains(readTags().artist, text);
        case SearchField::None:
            return false;
    }
    return false;
}

}  // namespace velomar::layout::search
