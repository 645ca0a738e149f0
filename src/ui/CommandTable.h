#pragma once
// The main window's commands: identifiers, the menus, the toolbar with its
// pictures and texts, and the track list's popup.
#include "app/TextIds.h"

#include <array>
#include <optional>
#include <string_view>

namespace velomar::ui {

enum CommandId : int {
    kNewLayout = 32809,
    kOpenLayout = 32810,
    kSaveLayout = 32811,
    kSaveLayoutAs = 32812,
    kCdTextInfo = 32818,
    kPrintCover = 32819,
    kShowLog = 32817,
    kExit = 32771,
    kAddFiles = 32772,
    kImportTracks = 32804,
    kDeleteSelected = 32775,
    kDeleteAll = 32795,
    kMoveUp = 32776,
    kMoveDown = 32777,
    kSelectAll = 32813,
    kSelectNone = 32808,
    kClearSearchResult = 32805,
    kProperty = 32778,
    kCopyToc = 32779,
    kBurnNow = 32773,
    kPlay = 32780,
    kErase = 32784,
    kEject = 32783,
    kCloseTray = 32796,
    kVolumeControl = 32797,
    kOptions = 32785,
    kEnglish = 32815,
    kSearchPanel = 32806,
    kNoSkins = 32821,
    kHelpContent = 32798,
    kHomePage = 32802,
    kCheckNewVersion = 32822,
    kAbout = 32774,
    kSearchNow = 34001,
    kStopSearch = 34002,
};

class MainWindow;

// What a command does to the track list afterwards: most leave it as it was,
// the layout's edits show it anew.
enum class AfterCommand { Nothing, ShowLayout };

// A command: its identifier, built-in menu label, key, and what it runs in
// the window. The table itself is MainWindow::Commands(), where the
// handlers may reach the window's own steps.
struct CommandInfo {
    int id;
    std::string_view label;
    std::string_view key;  // QKeySequence text; empty when none
    void (*run)(MainWindow& window);
    AfterCommand after = AfterCommand::Nothing;
};

// The menu bar: top-level labels and their commands in order; 0 is a
// separator, kLanguageMenu and kSkinMenu the two submenus.
inline constexpr int kLanguageMenu = -1;
inline constexpr int kSkinMenu = -2;

struct MenuInfo {
    std::string_view label;
    std::array<int, 16> commands;  // ends at the first unused (0 after the last entry is trimmed)
    int count;
};

inline constexpr std::array kMenus = std::to_array<MenuInfo>({
    {"&File",
     {kNewLayout, kOpenLayout, kSaveLayout, kSaveLayoutAs, 0, kCdTextInfo, kPrintCover, 0, kShowLog, 0,
      kExit},
     11},
    {"&Edit",
     {kAddFiles, kImportTracks, 0, kDeleteSelected, kDeleteAll, kMoveUp, kMoveDown, 0, kSelectAll,
      kSelectNone, kClearSearchResult, 0, kProperty, kCopyToc},
     14},
    {"&Disc", {kBurnNow, kPlay, kErase, 0, kEject, kCloseTray, 0, kVolumeControl}, 8},
    {"&Preference", {kOptions, kSearchPanel, kLanguageMenu, kSkinMenu}, 4},
    {"&Help", {kHelpContent, kHomePage, kCheckNewVersion, 0, kAbout}, 5},
});

// The toolbar in order; 0 is a separator. Pictures are
// data/Toolbar/<picture>.png with -disabled and -hot variants.
struct ToolInfo {
    int command;
    std::string_view picture;
    app::TextId label;
    std::optional<app::TextId> tooltip;
};

inline constexpr std::array kToolbar = std::to_array<ToolInfo>({
    {kNewLayout, "new", app::kTextToolNew, app::kTextTipNew},
    {kOpenLayout, "open", app::kTextToolOpen, app::kTextTipOpen},
    {kSaveLayout, "save", app::kTextToolSave, app::kTextTipSave},
    {0, "", {}, {}},
    {kAddFiles, "add", app::kTextToolAdd, app::kTextTipAdd},
    {kImportTracks, "import", app::kTextToolImport, app::kTextTipImport},
    {kDeleteSelected, "delete", app::kTextToolDelete, app::kTextTipDelete},
    {kMoveUp, "moveup", app::kTextToolMoveUp, app::kTextTipMoveUp},
    {kMoveDown, "movedown", app::kTextToolMoveDown, app::kTextTipMoveDown},
    {0, "", {}, {}},
    {kPlay, "play", app::kTextToolPlay, app::kTextTipPlay},
    {kProperty, "property", app::kTextToolProperty, app::kTextTipProperty},
    {0, "", {}, {}},
    {kBurnNow, "burn", app::kTextToolBurn, app::kTextTipBurn},
    {kPrintCover, "cdlabel", app::kTextToolCdLabel, std::nullopt},
});

// The track list's popup menu; 0 is a separator.
struct PopupInfo {
    int command;
    app::TextId label;
};

inline constexpr std::array kPopup = std::to_array<PopupInfo>({
    {kPlay, app::kTextPopupPlay},
    {kAddFiles, app::kTextPopupAddFiles},
    {kDeleteSelected, app::kTextPopupDelete},
    {kClearSearchResult, app::kTextPopupClearSearch},
    {0, {}},
    {kMoveUp, app::kTextPopupMoveUp},
    {kMoveDown, app::kTextPopupMoveDown},
    {kProperty, app::kTextPopupProperty},
});

}  // namespace velomar::ui
