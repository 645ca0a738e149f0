#pragma once
// Which sound files a folder search lists: the text is looked for, without
// regard to case, in the file's path and tag texts.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "layout/add/AddQueueProbes.h"

namespace velomar::layout::search {

// The search panel's radio buttons; None when no button is selected.
enum class SearchField { All, Title, Artist, None };

struct SearchQuery {
    std::string text;
    SearchField field = SearchField::All;
};

// A search lists only files larger than this.
inline constexpr std::uintmax_t kSearchMinimumFileBytes = 64000;

// ASCII letters lower-cased; other bytes (UTF-8 sequences among them) kept.
std::string LowerCased(std::string_view text);

// True for an MP3, FLAC, Ogg Vorbis or Opus file: the compressed kinds a
// search lists (WAV files are seldom a collection's, and were never listed).
bool IsSearchedSource(const std::filesystem::path& file);

// Whether the file matches: an empty text matches every file; otherwise the
// text must occur in the path or any tag text (All), the title (Title) or the
// artist (Artist), and nothing matches with no field selected. The tags are
// read only when the answer depends on them.
bool MatchesSearch(const SearchQuery& query, const std::filesystem::path& file,
                   const std::function<add::TrackTags()>& readTags);

}  // namespace velomar::layout::search
