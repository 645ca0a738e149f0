#pragma once
// What the cover dialog starts with: the album title and artist, the list of
// the checked tracks and the credit, and the settings of a new cover. The
// cover is built afresh from the layout each time; nothing of it is kept.
#include <filesystem>
#include <string>
#include <vector>

#include "layout/CdLayout.h"
#include "layout/cover/CoverModel.h"

namespace velomar::layout::cover {

inline constexpr std::string_view kAlbumTitleText = "Album Title";
inline constexpr std::string_view kAlbumArtistText = "Album Artist";
inline constexpr std::string_view kCreditText = "Made by Velomar\r\nhttps://www.velomar.org/";
// Where Insert Text puts a new block, and its size in tenths of a point.
inline constexpr CoverPoint kInsertPosition{10, 10};
inline constexpr int kInsertPointSize = 90;

// The titles of the checked rows, in list order.
std::vector<std::string> CheckedTitles(const CdLayout& layout);

// One "NN  Title" line per title, numbered from 01, joined with CR LF.
std::string TrackListText(const std::vector<std::string>& titles);

// Title (green), artist (yellow), the track list and the credit (white).
std::vector<CoverItem> DefaultCoverItems(const std::vector<std::string>& checkedTitles);

// Picture images/cover.jpg of the data folder, fit to width, top left, edge drawn.
CoverSettings DefaultCoverSettings(const std::filesystem::path& dataFolder);

// The block Insert Text appends.
CoverItem InsertedItem(std::string text, const CoverFont& font);

}  // namespace velomar::layout::cover
