#pragma once
// Control identifiers of the main window's language section, for the window
// and the panels it is made of.
#include <string_view>

namespace velomar::ui {

inline constexpr std::string_view kMainWindowSection = "MAIN_WINDOW";
// The narrowest the search panel gets.
inline constexpr int kMinimumSplit = 255;

enum ControlId : int {
    kTrackListId = 1000,
    kFolderTreeId = 1105,
    kSearchTextId = 1106,
    kSearchAllId = 1107,
    kSearchTitleId = 1108,
    kSearchArtistId = 1109,
    kSearchFrameId = 1111,
    kSearchForLabelId = 1112,
    kFolderLabelId = 1113,
};

}  // namespace velomar::ui
