#pragma once
// The texts a track shows: in the layout's columns, in playlists and in the
// table of contents.
#include "layout/LayoutTrack.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace velomar::layout {

inline constexpr int kColumnCount = 6;
enum Column : int {
    kNumberColumn = 0,
    kTitleColumn,
    kArtistColumn,
    kAlbumColumn,
    kLengthColumn,
    kLocationColumn
};

// The file name without its folder and its extension, cut like a text field.
std::string FileTitleOf(const std::filesystem::path& path);

// Whole seconds of CD audio in a track.
std::int64_t SecondsOf(const LayoutTrack& track);

// The title column: the title, or the file's name when the track has none.
std::string TitleText(const LayoutTrack& track);

// "  mm:ss" for a measured length, "~mm:ss" for an estimate; minutes are not
// wrapped at 60.
std::string LengthText(const LayoutTrack& track);

// Column 0 of a checked track at disc position `number`, and of an unchecked one.
std::string NumberText(std::int64_t number);
inline constexpr std::string_view kUncheckedNumberText = " ";

// The text of columns 1 to 5 (column 0 depends on the row's position).
std::string TrackColumnText(const LayoutTrack& track, int column);

// The localized header of a column of the track list.
std::string ColumnHeader(int column);

// The title under which playlists list a track: "artist - title", or the
// unknown-artist form, or the file's name when the track has no title.
std::string DisplayTitle(const LayoutTrack& track);

}  // namespace velomar::layout
