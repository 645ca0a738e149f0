#pragma once
// Skins: small INI files in the data folder's Skins/ that name a picture for
// each of four areas of the main window. This is the part without pixels:
// the table of skins offered in the Skins menu, the keys in the order they
// are applied, and the pictures' files, found without regard to case.
#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AppPaths.h"

namespace velomar::app {

inline constexpr int kNoSkinsCommand = 32821;
inline constexpr int kFirstSkinCommand = 59000;
inline constexpr int kLastSkinCommand = 59120;

struct SkinEntry {
    int commandId = 0;
    std::filesystem::path file;
    std::string name;  // [General] Name, the menu label
};

// Every Skins/*.ini of the data folder with a non-empty [General] Name, in
// the order of their file names, numbered from 59000; at most 121 of them.
std::vector<SkinEntry> FindSkins(const platform::AppPaths& paths);

enum class SkinArea { MainWindow, TrackList, Toolbar, FolderTree };
inline constexpr std::size_t kSkinAreaCount = 4;

// The saved skin at start is applied window, toolbar, list, tree; a skin
// chosen from the menu window, list, toolbar, tree.
inline constexpr std::array kSavedSkinOrder = {SkinArea::MainWindow, SkinArea::Toolbar, SkinArea::TrackList,
                                               SkinArea::FolderTree};
inline constexpr std::array kChosenSkinOrder = {SkinArea::MainWindow, SkinArea::TrackList, SkinArea::Toolbar,
                                                SkinArea::FolderTree};

// The key of an area in the section "Background".
std::string_view SkinKey(SkinArea area);

struct SkinPictures {
    std::array<std::filesystem::path, kSkinAreaCount> files;

    const std::filesystem::path& File(SkinArea area) const { return files[static_cast<std::size_t>(area)]; }
};

// The skin's pictures, or why it cannot be used: the first key in `order`
// that is missing or empty, or the first picture that is not there.
struct SkinResolution {
    std::optional<SkinPictures> pictures;
    std::string problem;
};
SkinResolution ResolveSkin(const std::filesystem::path& skinFile, const platform::AppPaths& paths,
                           std::span<const SkinArea> order);

// The whole message for a skin that cannot be used (problem from
// ResolveSkin, or a picture that cannot be read: SkinPictureUnreadable).
std::string SkinRefusal(const std::filesystem::path& skinFile, const std::string& problem);
std::string SkinPictureUnreadable(const std::filesystem::path& picture);

// A relative name from a skin file ('\' or '/' between its parts) found in
// `folder`, each part compared without regard to case. None for an absolute
// name, a part "..", or a name that matches nothing.
std::optional<std::filesystem::path> FindIgnoringCase(const std::filesystem::path& folder,
                                                      std::string_view relativeName);

// The toolbar band's picture while no skin is on: Skins/ToolbarDefault.BMP.
std::optional<std::filesystem::path> DefaultToolbarPicture(const platform::AppPaths& paths);

}  // namespace velomar::app
