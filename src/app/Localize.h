#pragma once
// The lookups with which windows relabel themselves from the current language
// file: a dialog's section names its caption ("Title") and its controls by
// decimal identifier; "MAIN_MENU" names the top-level menu entries by
// position ("item_01", ...) and commands by decimal identifier. Each returns
// an empty text where the file has nothing, and the window keeps its
// built-in label.
#include <string>
#include <string_view>

namespace velomar::app {

inline constexpr std::string_view kMainMenuSection = "MAIN_MENU";
inline constexpr std::string_view kPopupMenuSection = "POPUP_MENU";
inline constexpr std::string_view kCoverMenuSection = "COVER_MENU";

std::string LocalizedCaption(std::string_view dialogSection);
std::string LocalizedControlLabel(std::string_view dialogSection, int controlId);
// position counts from 0, as menus do; the key counts from 1.
std::string LocalizedMenuBarEntry(int position);
std::string LocalizedMenuCommand(std::string_view menuSection, int commandId);

}  // namespace velomar::app
