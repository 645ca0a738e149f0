#pragma once
// Where finished images go when the setting ImageFolder is empty: a folder
// "Velomar" in the user's Music folder as the desktop names it, else in the
// home folder.
#include <filesystem>
#include <optional>
#include <string>

namespace velomar::platform {

struct UserFolders {
    std::filesystem::path home;
    std::filesystem::path configHome;         // $XDG_CONFIG_HOME, else home/.config
    std::optional<std::string> musicFromEnv;  // $XDG_MUSIC_DIR, which takes precedence
};

// The user's folders from the process environment.
UserFolders CurrentUserFolders();

// The Music folder from XDG_MUSIC_DIR, or from user-dirs.dirs with $HOME
// expanded; nullopt when none is named or it names the home folder itself
// (the desktop's way of saying there is none).
std::optional<std::filesystem::path> MusicFolder(const UserFolders& folders);

std::filesystem::path DefaultImageFolder(const UserFolders& folders);
std::filesystem::path DefaultImageFolder();

}  // namespace velomar::platform
